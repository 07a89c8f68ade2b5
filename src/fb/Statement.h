#pragma once

#include "crv_fb_export.h"

#include "fb/Attachment.h"
#include "fb/Transaction.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace fb {

// The id of a blob as stored in a row; valid while the transaction that read it lives.
struct BlobId
{
    ISC_QUAD id{};
};

enum class ColumnType { Text, SmallInt, Integer, BigInt, Float, Double, Date, Time, Timestamp, TextBlob, Blob, Boolean, Other };

struct CRV_FB_EXPORT Column
{
    QString name;     // alias as the select names it
    QString field;    // underlying column name
    QString relation; // table or view, empty for expressions
    ColumnType type = ColumnType::Other;
    unsigned sqlType = 0;
    int subType = 0;
    unsigned length = 0; // bytes
    int scale = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    bool nullable = true;

    // Characters the column holds (the byte length divided by the character width).
    int charLength() const;
};

// A prepared statement. Parameters are written :NAME in the SQL (any number of places per
// name, mapped to positions once at prepare); values are set by name and stay until changed.
// It runs in the transaction it was prepared for, which may be ended and started again; a
// statement whose transaction object is gone fails as on a closed database.
class CRV_FB_EXPORT Statement
{
public:
    Statement(Transaction &tx, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    const QString &sql() const { return m_sql; }
    // Distinct parameter names in order of first appearance.
    const QStringList &parameterNames() const { return m_paramNames; }
    bool hasParameter(const QString &name) const { return m_paramIndex.contains(name); }
    // Sets every place of the parameter; a null QVariant means SQL NULL. Unknown names are ignored.
    void setParameter(const QString &name, const QVariant &value);
    void clearParameters();

    bool hasCursor() const { return m_hasCursor; }
    // Runs a statement without cursor. When it returns one row (EXECUTE PROCEDURE, RETURNING),
    // that row is readable through value() afterwards. Returns the number of rows affected.
    qint64 execute();
    void open();
    bool fetch();
    void close();
    bool isOpen() const { return m_cursor != nullptr; }

    const QVector<Column> &columns() const { return m_columns; }
    int columnIndex(const QString &name) const { return m_columnIndex.value(name, -1); }
    bool isNull(int column) const;
    // The column's value; text blobs are read into a QString.
    QVariant value(int column) const;
    QVariant value(const QString &name) const;

    // The current output row as the client delivered it, for row stores that decode on demand.
    const unsigned char *rowBuffer() const { return m_outBuffer.data(); }

    Transaction &transaction() const;

    // Decodes a column of a raw row. Blob columns yield a BlobId.
    static QVariant decode(const Column &c, const unsigned char *row);
    // The same for a value stored on its own (p points at the value, which is not NULL).
    static QVariant decodeValue(const Column &c, const unsigned char *p);
    // Bytes the column's value takes in a raw row (a VARCHAR only its length and its text).
    static unsigned valueSize(const Column &c, const unsigned char *row);
    static bool isNull(const Column &c, const unsigned char *row)
    {
        return *reinterpret_cast<const short *>(row + c.nullOffset) != 0;
    }
    static QString readTextBlob(Transaction &tx, const BlobId &id);
    static QByteArray readBlob(Transaction &tx, const BlobId &id);
    static BlobId writeBlob(Transaction &tx, const QByteArray &data);

private:
    friend class Transaction;
    // Frees the prepared statement (before a detach).
    void releaseHandles() noexcept;
    // Called by the transaction when it ends: its cursors are dead then.
    void dropCursor() noexcept;
    void prepare();
    void encodeParameters();
    void encode(unsigned position, const QVariant &value);

    Transaction *m_tx;
    QString m_sql;
    QString m_positional;
    QStringList m_paramNames;
    QHash<QString, QVector<unsigned>> m_paramIndex;
    QVector<QVariant> m_paramValues; // per distinct name

    Firebird::IStatement *m_stmt = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    Firebird::IMessageMetadata *m_inMeta = nullptr;
    Firebird::IMessageMetadata *m_outMeta = nullptr;
    QVector<Column> m_inColumns;
    QVector<Column> m_columns;
    QHash<QString, int> m_columnIndex;
    std::vector<unsigned char> m_inBuffer;
    std::vector<unsigned char> m_outBuffer;
    bool m_hasCursor = false;
    bool m_hasOutputRow = false;
};

// Replaces :NAME markers outside literals and comments by '?'; names holds each place's name.
CRV_FB_EXPORT QString toPositional(const QString &sql, QStringList *names);

} // namespace fb

Q_DECLARE_METATYPE(fb::BlobId)
