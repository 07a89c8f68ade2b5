/*
 * Reads rows from a prepared select into a row store, keeps a visible order of row slots over it,
 * and serves values through fields built from the statement's columns merged with the definition's
 * field and lookup entries. open prepares the select (which builds the fields), binds its
 * parameters, opens the cursor, reads a first batch of 64 rows or all of them, then makes the
 * first visible row current. A value comes from the edit buffer for the slot being edited, from
 * another dataset through a cached key index for a lookup, or from the stored row otherwise. close
 * posts pending edits before it resets anything, and setDefinition is only honoured while closed.
 */
#include "data/Dataset.h"
#include "data/DisplayFormat.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/RowCheck.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <algorithm>

namespace {

// Float and Double both become Float, and any engine type not listed here is treated as a string.
FieldKind kindOf(const fb::Column &c)
{
    switch (c.type) {
    case fb::ColumnType::Text: return FieldKind::String;
    case fb::ColumnType::SmallInt: return FieldKind::SmallInt;
    case fb::ColumnType::Integer: return FieldKind::Integer;
    case fb::ColumnType::BigInt: return FieldKind::BigInt;
    case fb::ColumnType::Float:
    case fb::ColumnType::Double: return FieldKind::Float;
    case fb::ColumnType::Date: return FieldKind::Date;
    case fb::ColumnType::Time: return FieldKind::Time;
    case fb::ColumnType::Timestamp: return FieldKind::Timestamp;
    case fb::ColumnType::TextBlob: return FieldKind::TextBlob;
    case fb::ColumnType::Blob: return FieldKind::Blob;
    case fb::ColumnType::Boolean: return FieldKind::Boolean;
    default: return FieldKind::String;
    }
}

// The number of visible rows open reads unless the definition asks for all; fetchUpTo and fetchAll
// read the rest later.
constexpr int kFirstBatch = 64;

// Covers binary blobs as well as text blobs: a stored value of either is a blob id, which rawValue
// turns into content through heldBlobText.
bool isText(const fb::Column &c) { return c.type == fb::ColumnType::TextBlob || c.type == fb::ColumnType::Blob; }

bool hasTexts(const QVector<fb::Column> &columns) { return std::any_of(columns.begin(), columns.end(), isText); }

// Keys of lookups match as compareValues does: texts without regard to letter case.
QString lookupKeyText(const QVariant &v)
{
    // Strings are case-folded, so "Smith" and "SMITH" share one key; other types use toString as
    // it is, so the integer 5 and the string "5" also share a key.
    return v.typeId() == QMetaType::QString ? v.toString().toCaseFolded() : v.toString();
}

} // namespace

// Errors that are not the database's: the ordinary error box with the error's own text.
void Dataset::fail(const QString &text)
{
    // Throws Abort after the message, so a caller never continues past a failure reported here.
    Messages::error(text);
    throw Abort{};
}

Dataset::Dataset(const DatasetDef &def, fb::Transaction &readTransaction, WriteTransaction &writes, QObject *parent)
    : QObject(parent), m_def(def), m_tx(readTransaction), m_writes(writes), m_selectSql(def.selectSql)
{
    setObjectName(def.name);
}

Dataset::~Dataset() = default;

const Field *Dataset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_fields.at(i);
}

// In a release build the assert is gone and an open dataset keeps its old definition; unprepare
// drops every statement so the next open prepares them and the fields anew.
void Dataset::setDefinition(const DatasetDef &def)
{
    Q_ASSERT(!isOpen());
    if (isOpen()) return;
    unprepare();
    m_def = def;
    m_selectSql = def.selectSql;
}

void Dataset::setSelectSql(const QString &sql)
{
    // Unchanged SQL keeps the prepared statement; different SQL drops it, so the next
    // prepareSelect prepares it and rebuilds the fields.
    if (sql == m_selectSql)
        return;
    m_selectSql = sql;
    m_select.reset();
}

// Kept under the upper-cased name, so setting the same name in another letter case replaces the
// earlier value.
void Dataset::setParameter(const QString &name, const QVariant &value) { m_params.insert(name.toUpper(), value); }

void Dataset::unprepare()
{
    m_select.reset();
    m_reread.reset();
    m_textReread.reset();
    m_textSnapshot.reset();
    m_insert.reset();
    m_update.reset();
    m_delete.reset();
    m_refresh.reset();
    // The check statements depend on the columns, so they are rebuilt on demand after any
    // re-prepare.
    m_checkUpdate = {};
    m_checkDelete = {};
}

void Dataset::prepareSelect()
{
    // Prepared once; later opens reuse it until setSelectSql or unprepare clears it.
    if (m_select)
        return;
    m_select = std::make_unique<fb::Statement>(m_tx, m_selectSql);
    // A replaced statement may read other columns.
    buildFields();
}

void Dataset::buildFields()
{
    // Fields follow the columns in order, then one per lookup, so for indices below the column
    // count the field index equals the column index.
    m_columns = m_select->columns();
    // Checks and re-reads compare and pack by these columns.
    m_checkUpdate = {};
    m_checkDelete = {};
    m_fields.clear();
    m_fieldIndex.clear();
    QHash<QString, const FieldDef *> defs;
    for (const FieldDef &d : m_def.fields)
        defs.insert(d.name.toUpper(), &d);
    for (int i = 0; i < m_columns.size(); ++i) {
        const fb::Column &c = m_columns.at(i);
        Field f;
        f.name = c.name;
        f.kind = kindOf(c);
        // Only text columns have a size, counted in characters; every other kind gets 0.
        f.size = c.type == fb::ColumnType::Text ? c.charLength() : 0;
        f.column = i;
        f.emptyToNull = !m_def.keepEmptyTexts;
        switch (f.kind) {
        case FieldKind::Date: f.format = m_def.dateFormat; break;
        case FieldKind::Time: f.format = m_def.timeFormat; break;
        case FieldKind::Timestamp: f.format = m_def.timestampFormat; break;
        case FieldKind::Float: f.format = m_def.numberFormat; break;
        default: break;
        }
        // Definitions match by name without regard to letter case; a column without one keeps the
        // Field defaults and the dataset-wide formats.
        if (const FieldDef *d = defs.value(f.name.toUpper())) {
            f.label = d->label;
            f.required = d->flags & Required;
            f.visible = !(d->flags & Hidden);
            if (d->flags & KeepEmpty)
                f.emptyToNull = false;
            f.readOnly = d->flags & ReadOnly;
            if (!d->format.isEmpty())
                f.format = d->format;
            f.width = d->width;
            f.defaultValue = d->defaultValue;
        }
        m_fieldIndex.insert(f.name.toUpper(), int(m_fields.size()));
        m_fields.append(f);
    }
    for (int i = 0; i < m_def.lookups.size(); ++i) {
        const LookupDef &l = m_def.lookups.at(i);
        Field f;
        f.name = l.name;
        f.kind = FieldKind::Lookup;
        f.label = l.label;
        f.width = l.width;
        f.readOnly = true;
        f.lookup = i;
        // A lookup whose name equals a column's replaces that column in the name index, though
        // both fields remain in m_fields.
        m_fieldIndex.insert(f.name.toUpper(), int(m_fields.size()));
        m_fields.append(f);
    }
}

void Dataset::bindSelectParameters()
{
    // Precedence: a value set with setParameter, then the open master's field of that name,
    // otherwise NULL.
    for (const QString &p : m_select->parameterNames()) {
        if (m_params.contains(p))
            m_select->setParameter(p, m_params.value(p));
        else if (m_master && m_master->isOpen() && m_master->fieldIndex(p) >= 0)
            m_select->setParameter(p, m_master->value(p));
        else
            m_select->setParameter(p, QVariant());
    }
}

void Dataset::open()
{
    if (isOpen())
        return;
    reportingErrors([&] {
        prepareSelect();
        bindSelectParameters();
        m_select->open();
    });
    // The state is reset only after the cursor opened inside reportingErrors.
    m_edit.clear();
    m_editSlot = -1;
    m_state = State::Browse;
    m_current = -1;
    m_eof = true;
    readFirstRows();
    emit rowsReset();
    emit stateChanged();
    // The first visible row becomes current, or -1 when no row was read or none passed the filter.
    setCurrentInternal(m_order.empty() ? -1 : 0, true);
    emit opened();
    if (afterOpen)
        afterOpen(*this);
}

void Dataset::readFirstRows()
{
    // Reset with the current columns, so a re-prepared statement with other columns gets a
    // matching store; any sort is dropped.
    m_rows.reset(m_columns);
    m_order.clear();
    m_sortField = -1;
    if (m_def.fetchAll)
        fetchAll();
    else
        fetchUpTo(kFirstBatch);
}

void Dataset::close()
{
    if (!isOpen())
        return;
    // Closing never drops what the user typed: it is written first, or the close is refused.
    postIfEditing();
    if (beforeClose)
        beforeClose(*this);
    if (m_select)
        m_select->close();
    m_rows.reset();
    m_order.clear();
    m_edit.clear();
    m_editSlot = -1;
    m_current = -1;
    m_state = State::Closed;
    emit rowsReset();
    emit stateChanged();
    emit currentChanged(-1);
    emit closed();
}

void Dataset::requery()
{
    close();
    open();
    // Unlike open, which may stop at the first batch, requery leaves every row read.
    fetchAll();
}

bool Dataset::fetchOne()
{
    if (!m_select || !m_select->isOpen())
        return false;
    bool got = false;
    reportingErrors([&] { got = m_select->fetch(); });
    // At the end of the cursor the statement is closed, so every later call returns false without
    // touching the engine.
    if (!got) {
        m_select->close();
        return false;
    }
    const int slot = m_rows.append(m_select->rowBuffer());
    if (m_def.refreshSql.isEmpty() && hasTexts(m_columns)) {
        // No way to read the row again later: its texts are read now, while the version the
        // cursor delivered is the row's. An id kept for later may name another row's text by then.
        QVector<QVariant> values(m_columns.size());
        reportingErrors([&] {
            for (int i = 0; i < m_columns.size(); ++i)
                values[i] = m_select->value(i);
        });
        m_rows.setValues(slot, std::move(values));
    }
    // A row that fails the filter stays in the store but not in m_order, so rowCount and row
    // numbers count passing rows only.
    if (rowPasses(slot))
        m_order.push_back(slot);
    return true;
}

void Dataset::fetchAll()
{
    if (!isOpen())
        return;
    const int before = rowCount();
    while (fetchOne()) {
    }
    // The range is in visible row numbers, from the first new row to the last.
    if (rowCount() > before)
        emit rowsAppended(before, rowCount() - 1);
}

bool Dataset::fetchUpTo(int n)
{
    const int before = rowCount();
    // Filtered rows do not count: with 20 visible rows and n = 64, reading goes on until 64 rows
    // pass or the cursor ends, possibly fetching far more than 44; true while rows remain unread.
    while (rowCount() < n && fetchOne()) {
    }
    if (isOpen() && rowCount() > before && m_state != State::Closed)
        emit rowsAppended(before, rowCount() - 1);
    return !allRead();
}

QVariant Dataset::rawValue(int slot, int column) const
{
    // Values taken at fetch time win over the raw bytes; a missing raw value reads as NULL.
    if (const QVector<QVariant> *values = m_rows.values(slot))
        return values->value(column);
    const unsigned char *value = m_rows.raw(slot, column);
    if (!value)
        return QVariant();
    const fb::Column &c = m_columns.at(column);
    if (isText(c))
        return heldBlobText(slot, column, fb::Statement::decodeValue(c, value).value<fb::BlobId>());
    return fb::Statement::decodeValue(c, value);
}

QVariant Dataset::lookupValue(int slot, const Field &f) const
{
    const LookupDef &l = m_def.lookups.at(f.lookup);
    const int keyField = fieldIndex(l.keyField);
    if (keyField < 0 || !m_resolveLookup)
        return QVariant();
    const QVariant key = slot == m_editSlot ? m_edit.value(keyField) : slotValue(slot, keyField);
    Dataset *ds = m_resolveLookup(l.lookupDataset);
    if (!ds || !ds->isOpen() || key.isNull())
        return QVariant();
    const int k = ds->fieldIndex(l.lookupKey);
    const int r = ds->fieldIndex(l.resultField);
    if (k < 0 || r < 0)
        return QVariant();
    // Sized lazily to the number of lookups, one index per lookup.
    if (m_lookupIndex.size() != size_t(m_def.lookups.size()))
        m_lookupIndex = std::vector<LookupIndex>(size_t(m_def.lookups.size()));
    LookupIndex &ix = m_lookupIndex[size_t(f.lookup)];
    // A new source dataset drops the old connections; any reset, insert, removal, change, append
    // or close of the source marks this index stale.
    if (ix.source != ds) {
        for (const auto &c : {ix.reset, ix.inserted, ix.removed, ix.changed, ix.appended, ix.closed})
            QObject::disconnect(c);
        ix.source = ds;
        ix.valid = false;
        auto *self = const_cast<Dataset *>(this);
        const size_t i = size_t(f.lookup);
        auto invalidate = [self, i] { self->m_lookupIndex[i].valid = false; };
        ix.reset = connect(ds, &Dataset::rowsReset, self, invalidate);
        ix.inserted = connect(ds, &Dataset::rowInserted, self, invalidate);
        ix.removed = connect(ds, &Dataset::rowRemoved, self, invalidate);
        ix.changed = connect(ds, &Dataset::rowChanged, self, invalidate);
        ix.appended = connect(ds, &Dataset::rowsAppended, self, invalidate);
        ix.closed = connect(ds, &Dataset::closed, self, invalidate);
    }
    if (!ix.valid) {
        // Rebuilding reads every source row first, so each key row is indexed.
        ds->fetchAll();
        ix.rows.clear();
        for (int row = 0; row < ds->rowCount(); ++row) {
            const QString text = lookupKeyText(ds->valueAt(row, k));
            if (!ix.rows.contains(text)) // the first row of a key is the one shown
                ix.rows.insert(text, row);
        }
        ix.valid = true;
    }
    const auto it = ix.rows.constFind(lookupKeyText(key));
    // A key with no matching source row shows as NULL.
    return it == ix.rows.constEnd() ? QVariant() : ds->valueAt(*it, r);
}

QVariant Dataset::slotValue(int slot, int field) const
{
    const Field &f = m_fields.at(field);
    if (f.kind == FieldKind::Lookup)
        return lookupValue(slot, f);
    // The row being edited shows the edit buffer, not what was read.
    if (slot == m_editSlot)
        return m_edit.value(field);
    return rawValue(slot, f.column);
}

QVariant Dataset::valueAt(int row, int field) const
{
    // An out-of-range row or field, including -1 for no current row, gives NULL.
    if (row < 0 || row >= rowCount() || field < 0 || field >= m_fields.size())
        return QVariant();
    return slotValue(m_order[size_t(row)], field);
}

QVariant Dataset::value(int field) const { return valueAt(m_current, field); }

QVariant Dataset::value(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? QVariant() : value(i);
}

QVariant Dataset::storedValue(const QString &field) const
{
    const int i = fieldIndex(field);
    // The value as read, ignoring edits: NULL while inserting, with no current row, or for a
    // lookup.
    if (i < 0 || m_current < 0 || m_current >= rowCount() || m_state == State::Insert) return QVariant();
    const Field &f = m_fields.at(i);
    return f.kind == FieldKind::Lookup ? QVariant() : rawValue(m_order[size_t(m_current)], f.column);
}

QString Dataset::text(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? QString() : displayText(m_current, i);
}

QString Dataset::displayText(int row, int field) const
{
    const QVariant v = valueAt(row, field);
    if (v.isNull())
        return QString();
    const Field &f = m_fields.at(field);
    switch (f.kind) {
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::Timestamp:
    // Only dates, times and floating numbers go through the display format; integers and texts use
    // toString.
    case FieldKind::Float: return DisplayFormat::format(v, f.format);
    default: return v.toString();
    }
}

void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

size_t Dataset::memoryUsed() const
{
    // Counts the order vector's capacity, not its size, so the figure includes room reserved but
    // unused.
    return m_rows.bytesHeld() + m_order.capacity() * sizeof(int);
}
