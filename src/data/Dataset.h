#pragma once

#include "crv_data_export.h"

#include "data/DatasetDef.h"
#include "data/RowStore.h"
#include "data/WriteTransaction.h"
#include "fb/Statement.h"

#include <QBitArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace fb {
class Transaction;
}
class RowCheck;

enum class FieldKind { String, SmallInt, Integer, BigInt, Float, Date, Time, Timestamp, TextBlob, Blob, Boolean, Lookup };

// One field of an open dataset: the database's kind and size merged with its declaration.
struct Field
{
    QString name;
    FieldKind kind = FieldKind::String;
    int size = 0; // characters, for strings
    QString label;
    QString format;
    int width = 0;
    bool required = false;
    bool visible = true;
    bool emptyToNull = true;
    bool readOnly = false;
    QString defaultValue;
    int column = -1; // position in the select, -1 for lookups
    int lookup = -1; // index into the lookup declarations

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    bool isText() const { return kind == FieldKind::String || kind == FieldKind::TextBlob || kind == FieldKind::Blob; }
};

// A named cursor over one select statement with optional write statements, master/detail
// links, a filter, an in-memory sort and the rules bound to its events.
//
// Rows stream from the cursor into one byte arena (the client's row buffers, decoded on
// access); text blobs are read on first access. Fetch-all datasets read every row at open,
// the others as the user or the program moves through them.
//
// Reading happens in a long-lived read-only transaction; every post and delete is a save of
// its own in a short write transaction (shared with the pending master or the details it
// posts), and writes a row only if it still holds what was read.
class CRV_DATA_EXPORT Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Closed, Browse, Edit, Insert };
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };
    using Rule = std::function<void(Dataset &)>;

    // Rows are read in readTransaction; writes go through writes.
    Dataset(const DatasetDef &def, fb::Transaction &readTransaction, WriteTransaction &writes,
            QObject *parent = nullptr);
    ~Dataset() override;

    const QString &name() const { return m_def.name; }
    const DatasetDef &definition() const { return m_def; }
    State state() const { return m_state; }
    bool isOpen() const { return m_state != State::Closed; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    // Master/detail and lookups are wired by the data module.
    void setMaster(Dataset *master);
    Dataset *master() const { return m_master; }
    void setLookupResolver(std::function<Dataset *(const QString &)> resolver) { m_resolveLookup = std::move(resolver); }

    // Rules (may show messages; throw Abort to stop the operation).
    Rule beforeInsert, newRecord, beforePost, afterPost, beforeDelete, afterOpen, beforeClose;
    // Inside the save, once the row is written and before the save is committed: what it
    // writes is kept or undone with the save. afterPost runs after the commit.
    Rule afterWrite;

    void open();
    // A pending edit is posted first; when that fails the dataset stays open with it (Abort).
    void close();
    // Close if open, open, read all rows; the first row is current. A pending edit is posted
    // first, as close() does.
    void requery();
    // Drops prepared statements (before the connection goes away).
    void unprepare();

    // The same dataset over another shape of its table (a database of an older schema lacks
    // columns); only while closed.
    void setDefinition(const DatasetDef &def);

    // The select can be replaced at run time (the editors' action lists rebuild it).
    void setSelectSql(const QString &sql);
    const QString &selectSql() const { return m_selectSql; }
    // Explicit values for :NAME parameters of the select (a detail takes the rest from its master).
    void setParameter(const QString &name, const QVariant &value);

    // Rows (after filter and sort). rowCount() is exact for fetch-all datasets and after fetchAll().
    int rowCount() const { return int(m_order.size()); }
    bool allRead() const { return !m_select || !m_select->isOpen(); }
    void fetchAll();
    // Reads until at least n rows are visible or the cursor ends; true when more may follow.
    bool fetchUpTo(int n);
    int currentRow() const { return m_current; }
    bool isEmpty() const { return m_order.empty(); }
    bool first();
    bool next();
    bool prior();
    bool last();
    bool eof() const { return m_eof; }
    bool setCurrentRow(int row);
    bool locate(const QString &field, const QVariant &value, int options = 0);

    // Fields.
    const QVector<Field> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const { return m_fieldIndex.value(name.toUpper(), -1); }
    const Field *field(const QString &name) const;
    QVariant value(const QString &field) const;
    QVariant value(int field) const;
    QVariant valueAt(int row, int field) const;
    QString text(const QString &field) const;
    QString displayText(int row, int field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    // Writing starts editing a browsed row.
    void setValue(const QString &field, const QVariant &value);
    void setValue(int field, const QVariant &value);

    // Editing.
    void insert();
    void edit();
    // Whether the row being edited or inserted holds anything but what it started with (an
    // inserted row's defaults and presets do not count).
    bool isModified() const { return isEditing() && m_edit != m_pristine; }
    // The current row's value as it was read, whatever is pending; null for a new row.
    QVariant storedValue(const QString &field) const;
    // Writes the row; an update or delete only if the row still holds what was read, else
    // changedByOthersText() is shown (Yes reloads the record) and the values stay.
    void post();
    void cancel();
    void remove();
    // Drops the pending changes of the current row and reads it as it is saved now; a row
    // that no longer exists (deleted or renumbered by someone else) leaves the dataset.
    void reloadCurrent();
    // A rename this program saved has been cascaded by the database into the row being
    // edited: the edit takes the new value where it still holds the old one, and the row "as
    // read" takes it and the audit stamps the cascade wrote, nothing more, so the save is not
    // taken for someone else's change and someone else's change is not taken for read.
    void takeCascadedValue(const QString &field, const QVariant &oldValue, const QVariant &newValue);
    static const QString &changedByOthersText(bool deleting);
    // Posts when editing; used by "pending master saved first".
    void postIfEditing()
    {
        if (isEditing())
            post();
    }
    // Writes what is pending here and in the details below, before this row is left.
    void settle();
    // Drops what is pending here and in the details below.
    void discardPending();

    // Filter "FIELD = 'value'" or "FIELD <> 'value'"; survives close and reopen.
    void setFilter(const QString &expression);
    void setFiltered(bool on);
    const QString &filter() const { return m_filter; }
    bool isFiltered() const { return m_filtered; }
    // In-memory sort by one field; cleared when the dataset is reopened.
    void sort(const QString &field, bool ascending);
    void clearSort();

    // Bytes held for the rows read, for measurements.
    size_t memoryUsed() const;

signals:
    void stateChanged();
    void currentChanged(int row);
    void rowsReset();
    void rowsAppended(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void opened();
    void closed();
    // reloadCurrent() found the row no longer saved (deleted or renumbered by someone else);
    // it has left the dataset and another row is current.
    void currentRecordGone();

private:
    // How a statement's parameters take the row's values: all as typed; ":OLD_" ones as read
    // from the database and the rest as typed; or all as read.
    enum class Bind { Edited, OldAsRead, AsRead };
    struct Check
    {
        std::unique_ptr<RowCheck> check;
        bool tried = false;
    };

    [[noreturn]] static void fail(const QString &text);
    static quint64 blobKey(int slot, int column) { return (quint64(slot) << 16) | quint64(column); }
    static QString withNullMatching(const QString &sql);
    void prepareSelect();
    void bindSelectParameters();
    bool fetchOne();
    // Drops the rows held and reads the first ones of the open cursor.
    void readFirstRows();
    bool rowPasses(int slot) const;
    void rebuildOrder();
    QVariant slotValue(int slot, int field) const;
    QVariant rawValue(int slot, int column) const;
    QVariant lookupValue(int slot, const Field &f) const;
    QString heldBlobText(int slot, int column, const fb::BlobId &id) const;
    void bindRow(fb::Statement &stmt, Bind how, int slot);
    std::unique_ptr<fb::Statement> &statement(std::unique_ptr<fb::Statement> &slot, const QString &sql, bool oldMatch);
    void checkUnchanged(Check &check, const QString &writeSql, Bind how, int slot);
    void refreshWritten(int slot, bool inserting);
    bool adoptRow(int slot, fb::Statement &r);
    void materialize(int slot, const fb::Statement &stmt);
    bool rereadSlot(int slot);
    // After a cascade this program ran: the database's stamps from the row as it is now.
    void adoptStamps(int slot, fb::Statement &r);
    void askReload(bool deleting);
    void commitSave(WriteTransaction::Scope &save);
    int rowOfSlot(int slot) const;
    void buildFields();
    void setState(State s);
    void masterMoved();
    void followMaster() noexcept;
    void checkDetailsFollowed() const;
    void setCurrentInternal(int row, bool force = false);
    int findRow(int field, const QVariant &value, int options) const;
    QVariant normalised(const Field &f, const QVariant &v) const;

    DatasetDef m_def;
    fb::Transaction &m_tx; // reads
    WriteTransaction &m_writes;
    QString m_selectSql;
    QHash<QString, QVariant> m_params;
    QPointer<Dataset> m_master;
    QList<QPointer<Dataset>> m_details;
    std::function<Dataset *(const QString &)> m_resolveLookup;

    std::unique_ptr<fb::Statement> m_select, m_reread;                 // read transaction
    std::unique_ptr<fb::Statement> m_insert, m_update, m_delete, m_refresh; // write transaction
    // Texts of rows read earlier: one short snapshot per read, the statement prepared once.
    std::unique_ptr<fb::Transaction> m_textSnapshot;
    std::unique_ptr<fb::Statement> m_textReread;
    Check m_checkUpdate, m_checkDelete;
    bool m_rereading = false;
    bool m_followFailed = false; // the last move of the master could not be followed
    QVector<fb::Column> m_columns;
    QVector<Field> m_fields;
    QHash<QString, int> m_fieldIndex;

    RowStore m_rows;
    std::vector<int> m_order;
    mutable QHash<quint64, QString> m_blobCache;
    // Per lookup field: the lookup dataset's rows by key, rebuilt after that dataset changes.
    struct LookupIndex
    {
        QPointer<Dataset> source;
        QMetaObject::Connection reset, inserted, removed, changed, appended, closed;
        bool valid = false;
        QHash<QString, int> rows;
    };
    mutable std::vector<LookupIndex> m_lookupIndex;

    State m_state = State::Closed;
    int m_current = -1;
    bool m_eof = true;
    QVector<QVariant> m_edit;     // values of the row being edited or inserted
    QVector<QVariant> m_pristine; // m_edit as the edit or insert (with its defaults) began
    int m_editSlot = -1;

    QString m_filter;
    bool m_filtered = false;
    QString m_filterField;
    QString m_filterValue;
    bool m_filterEquals = true;
    int m_sortField = -1;
    bool m_sortAscending = true;
};
