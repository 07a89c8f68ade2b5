#include "data/Dataset.h"
#include "data/DisplayFormat.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

// Errors that are not the database's: the ordinary error box with the error's own text.
[[noreturn]] void fail(const QString &text)
{
    Messages::error(text);
    throw Abort{};
}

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

// "COL = :OLD_COL" also matches when both are NULL, so rows with empty optional key columns
// are found by update, delete and refresh statements.
QString withNullMatching(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("([A-Za-z_][A-Za-z0-9_$.]*)\\s*=\\s*:OLD_"));
    QString out = sql;
    out.replace(re, QStringLiteral("\\1 IS NOT DISTINCT FROM :OLD_"));
    return out;
}

int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    switch (a.typeId()) {
    case QMetaType::QString: return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case QMetaType::QDate: return a.toDate() < b.toDate() ? -1 : a.toDate() > b.toDate() ? 1 : 0;
    case QMetaType::QTime: return a.toTime() < b.toTime() ? -1 : a.toTime() > b.toTime() ? 1 : 0;
    case QMetaType::QDateTime: return a.toDateTime() < b.toDateTime() ? -1 : a.toDateTime() > b.toDateTime() ? 1 : 0;
    default: return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    }
}

constexpr int kFirstBatch = 64;

// Keys of lookups match as compareValues does: texts without regard to letter case.
QString lookupKeyText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? v.toString().toCaseFolded() : v.toString();
}

} // namespace

Dataset::Dataset(const DatasetDef &def, fb::Transaction &transaction, QObject *parent)
    : QObject(parent), m_def(def), m_tx(transaction), m_selectSql(def.selectSql)
{
    setObjectName(def.name);
}

Dataset::~Dataset() = default;

void Dataset::Arena::reset()
{
    blocks.clear();
    rows.clear();
    used = capacity = 0;
}

unsigned char *Dataset::Arena::allocate(size_t bytes)
{
    bytes = (bytes + 3) & ~size_t(3); // offsets stay aligned
    if (used + bytes > capacity) {
        capacity = std::max<size_t>(256 * 1024, bytes);
        blocks.emplace_back(new unsigned char[capacity]);
        used = 0;
    }
    unsigned char *p = blocks.back().get() + used;
    used += bytes;
    return p;
}

void Dataset::setMaster(Dataset *master)
{
    if (m_master) {
        disconnect(m_master, nullptr, this, nullptr);
        m_master->m_details.removeAll(this);
    }
    m_master = master;
    if (!master)
        return;
    master->m_details.append(this);
    connect(master, &Dataset::currentChanged, this, [this] { masterMoved(); });
    connect(master, &Dataset::opened, this, [this] {
        if (m_def.opensWithMaster && !isOpen())
            open();
    });
}

const Field *Dataset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_fields.at(i);
}

void Dataset::setSelectSql(const QString &sql)
{
    if (sql == m_selectSql)
        return;
    m_selectSql = sql;
    m_select.reset();
}

void Dataset::setParameter(const QString &name, const QVariant &value) { m_params.insert(name.toUpper(), value); }

void Dataset::unprepare()
{
    m_select.reset();
    m_insert.reset();
    m_update.reset();
    m_delete.reset();
    m_refresh.reset();
}

void Dataset::prepareSelect()
{
    if (m_select)
        return;
    m_select = std::make_unique<fb::Statement>(m_tx, m_selectSql);
    // A replaced statement may read other columns.
    buildFields();
}

void Dataset::buildFields()
{
    m_columns = m_select->columns();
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
        m_fieldIndex.insert(f.name.toUpper(), int(m_fields.size()));
        m_fields.append(f);
    }
}

void Dataset::bindSelectParameters()
{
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
    m_edit.clear();
    m_editSlot = -1;
    m_state = State::Browse;
    m_current = -1;
    m_eof = true;
    readFirstRows();
    emit rowsReset();
    emit stateChanged();
    setCurrentInternal(m_order.empty() ? -1 : 0, true);
    emit opened();
    if (afterOpen)
        afterOpen(*this);
}

void Dataset::readFirstRows()
{
    m_arena.reset();
    m_extra.clear();
    m_order.clear();
    m_blobCache.clear();
    m_live.clear();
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
    if (beforeClose)
        beforeClose(*this);
    if (m_select)
        m_select->close();
    m_arena.reset();
    m_extra.clear();
    m_live.clear();
    m_order.clear();
    m_blobCache.clear();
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
    fetchAll();
}

bool Dataset::fetchOne()
{
    if (!m_select || !m_select->isOpen())
        return false;
    bool got = false;
    reportingErrors([&] { got = m_select->fetch(); });
    if (!got) {
        m_select->close();
        return false;
    }
    const unsigned char *buf = m_select->rowBuffer();
    const int n = int(m_columns.size());
    size_t bytes = size_t(n) * sizeof(quint32);
    for (const fb::Column &c : m_columns)
        if (!fb::Statement::isNull(c, buf))
            bytes += fb::Statement::valueSize(c, buf);
    unsigned char *row = m_arena.allocate(bytes);
    size_t pos = size_t(n) * sizeof(quint32);
    for (int i = 0; i < n; ++i) {
        const fb::Column &c = m_columns.at(i);
        quint32 offset = Arena::kNull;
        if (!fb::Statement::isNull(c, buf)) {
            const unsigned size = fb::Statement::valueSize(c, buf);
            std::memcpy(row + pos, buf + c.offset, size);
            offset = quint32(pos);
            pos += size;
        }
        std::memcpy(row + size_t(i) * sizeof(quint32), &offset, sizeof offset);
    }
    m_arena.rows.push_back(row);
    const int slot = int(m_extra.size());
    m_extra.emplace_back();
    m_live.push_back(1);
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
    if (rowCount() > before)
        emit rowsAppended(before, rowCount() - 1);
}

bool Dataset::fetchUpTo(int n)
{
    const int before = rowCount();
    while (rowCount() < n && fetchOne()) {
    }
    if (isOpen() && rowCount() > before && m_state != State::Closed)
        emit rowsAppended(before, rowCount() - 1);
    return !allRead();
}

QVariant Dataset::rawValue(int slot, int column) const
{
    if (const Slot *s = m_extra[size_t(slot)].get())
        return s->values.value(column);
    const fb::Column &c = m_columns.at(column);
    const unsigned char *row = m_arena.row(slot);
    quint32 offset;
    std::memcpy(&offset, row + size_t(column) * sizeof(quint32), sizeof offset);
    if (offset == Arena::kNull)
        return QVariant();
    const unsigned char *value = row + offset;
    if (c.type == fb::ColumnType::TextBlob || c.type == fb::ColumnType::Blob) {
        const quint64 key = (quint64(slot) << 16) | quint64(column);
        auto it = m_blobCache.constFind(key);
        if (it != m_blobCache.constEnd())
            return *it;
        QString text;
        reportingErrors([&] {
            text = fb::Statement::readTextBlob(m_tx, fb::Statement::decodeValue(c, value).value<fb::BlobId>());
        });
        m_blobCache.insert(key, text);
        return text;
    }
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
    if (m_lookupIndex.size() != size_t(m_def.lookups.size()))
        m_lookupIndex = std::vector<LookupIndex>(size_t(m_def.lookups.size()));
    LookupIndex &ix = m_lookupIndex[size_t(f.lookup)];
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
    return it == ix.rows.constEnd() ? QVariant() : ds->valueAt(*it, r);
}

QVariant Dataset::slotValue(int slot, int field) const
{
    const Field &f = m_fields.at(field);
    if (f.kind == FieldKind::Lookup)
        return lookupValue(slot, f);
    if (slot == m_editSlot)
        return m_edit.value(field);
    return rawValue(slot, f.column);
}

QVariant Dataset::valueAt(int row, int field) const
{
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
    case FieldKind::Float: return DisplayFormat::format(v, f.format);
    default: return v.toString();
    }
}

QVariant Dataset::originalValue(int field) const
{
    if (m_state == State::Insert)
        return m_edit.value(field);
    return rawValue(m_order[size_t(m_current)], m_fields.at(field).column);
}

void Dataset::setCurrentInternal(int row, bool force)
{
    if (!force && row == m_current)
        return;
    m_current = row;
    m_eof = row < 0;
    emit currentChanged(row);
}

bool Dataset::setCurrentRow(int row)
{
    if (!isOpen())
        return false;
    if (row >= rowCount())
        fetchUpTo(row + 1);
    if (row < 0 || row >= rowCount())
        return false;
    if (row == m_current)
        return true;
    settle();
    setCurrentInternal(row);
    return true;
}

void Dataset::discardPending()
{
    cancel();
    for (const QPointer<Dataset> &d : std::as_const(m_details))
        if (d)
            d->discardPending();
}

void Dataset::settle()
{
    postIfEditing();
    for (const QPointer<Dataset> &d : std::as_const(m_details))
        if (d && d->isOpen())
            d->settle();
}

bool Dataset::first()
{
    m_eof = isEmpty();
    return setCurrentRow(0);
}

bool Dataset::next()
{
    if (!isOpen())
        return false;
    if (!setCurrentRow(m_current + 1)) {
        m_eof = true;
        return false;
    }
    return true;
}

bool Dataset::prior() { return setCurrentRow(m_current - 1); }

bool Dataset::last()
{
    fetchAll();
    return setCurrentRow(rowCount() - 1);
}

QVariant Dataset::normalised(const Field &f, const QVariant &v) const
{
    if (f.isText() && f.emptyToNull && v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return QVariant();
    return v;
}

int Dataset::findRow(int field, const QVariant &value, int options) const
{
    const Field &f = m_fields.at(field);
    for (int row = 0; row < rowCount(); ++row) {
        const QVariant v = valueAt(row, field);
        if (v.isNull() || value.isNull()) {
            if (v.isNull() && value.isNull())
                return row;
            continue;
        }
        switch (f.kind) {
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::BigInt: {
            bool ok = false;
            const qlonglong want = value.toString().trimmed().toLongLong(&ok);
            if (ok && v.toLongLong() == want)
                return row;
            break;
        }
        case FieldKind::Date:
        case FieldKind::Timestamp: {
            QDate want = value.toDate();
            if (!want.isValid())
                want = QDate::fromString(value.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
            const QDate have = f.kind == FieldKind::Date ? v.toDate() : v.toDateTime().date();
            if (want.isValid() && have == want)
                return row;
            break;
        }
        default: {
            const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString have = v.toString();
            const QString want = value.toString();
            if ((options & PartialKey) ? have.startsWith(want, cs) : have.compare(want, cs) == 0)
                return row;
        }
        }
    }
    return -1;
}

bool Dataset::locate(const QString &fieldName, const QVariant &value, int options)
{
    const int field = fieldIndex(fieldName);
    if (field < 0 || !isOpen())
        return false;
    fetchAll();
    const int row = findRow(field, value, options);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

void Dataset::setValue(const QString &name, const QVariant &v)
{
    const int i = fieldIndex(name);
    if (i < 0)
        fail(QStringLiteral("Field '%1' not found").arg(name));
    setValue(i, v);
}

void Dataset::setValue(int field, const QVariant &v)
{
    if (!isOpen())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (m_state == State::Browse)
        edit();
    if (!isEditing())
        return;
    if (m_fields.at(field).kind == FieldKind::Lookup)
        return;
    m_edit[field] = v;
    emit rowChanged(m_current);
}

void Dataset::edit()
{
    if (!isOpen())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (isEditing())
        return;
    if (m_current < 0)
        fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const int slot = m_order[size_t(m_current)];
    m_edit.resize(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        m_edit[i] = m_fields[i].kind == FieldKind::Lookup ? QVariant() : rawValue(slot, m_fields[i].column);
    m_editSlot = slot;
    setState(State::Edit);
}

void Dataset::insert()
{
    if (!isOpen())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
    settle();
    if (beforeInsert)
        beforeInsert(*this);
    const int slot = int(m_extra.size());
    m_arena.rows.push_back(nullptr); // materialised: no raw bytes
    auto s = std::make_unique<Slot>();
    s->values.resize(m_columns.size());
    m_extra.push_back(std::move(s));
    m_live.push_back(1);
    const int row = m_current < 0 ? 0 : m_current;
    m_order.insert(m_order.begin() + row, slot);
    m_edit = QVector<QVariant>(m_fields.size());
    m_editSlot = slot;
    if (m_master && m_master->isOpen()) {
        for (const QString &link : m_def.links) {
            const int i = fieldIndex(link);
            if (i >= 0)
                m_edit[i] = m_master->value(link);
        }
    }
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        if (f.defaultValue.isNull() || !m_edit[i].isNull())
            continue;
        switch (f.kind) {
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::BigInt: m_edit[i] = f.defaultValue.toLongLong(); break;
        case FieldKind::Float: m_edit[i] = f.defaultValue.toDouble(); break;
        default: m_edit[i] = f.defaultValue;
        }
    }
    m_state = State::Insert;
    emit rowInserted(row);
    emit stateChanged();
    setCurrentInternal(row, true);
    if (newRecord)
        newRecord(*this);
}

void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

std::unique_ptr<fb::Statement> &Dataset::statement(std::unique_ptr<fb::Statement> &slot, const QString &sql,
                                                   bool oldMatch)
{
    if (!slot)
        slot = std::make_unique<fb::Statement>(m_tx, oldMatch ? withNullMatching(sql) : sql);
    return slot;
}

void Dataset::bindWrite(fb::Statement &stmt, bool fromOld)
{
    for (const QString &p : stmt.parameterNames()) {
        const bool old = p.startsWith(QLatin1String("OLD_"));
        const QString name = old ? p.mid(4) : p;
        const int i = fieldIndex(name);
        if (i < 0) {
            stmt.setParameter(p, m_params.value(p));
            continue;
        }
        const QVariant v = (old && fromOld) ? originalValue(i) : m_edit.value(i);
        stmt.setParameter(p, normalised(m_fields.at(i), v));
    }
}

void Dataset::materialize(int slot, const fb::Statement &stmt)
{
    auto s = std::make_unique<Slot>();
    s->values.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const int c = stmt.columnIndex(m_columns.at(i).name);
        s->values[i] = c < 0 ? m_edit.value(fieldIndex(m_columns.at(i).name)) : stmt.value(c);
    }
    m_extra[size_t(slot)] = std::move(s);
}

void Dataset::refreshCurrent()
{
    const int slot = m_order[size_t(m_current)];
    if (!m_def.refreshSql.isEmpty()) {
        fb::Statement &r = *statement(m_refresh, m_def.refreshSql, true);
        // By the values the row was read with; a row whose key was changed is found by its new values.
        const std::initializer_list<bool> edited{true, false}, inserted{false};
        for (bool fromOld : m_state == State::Edit ? edited : inserted) {
            bindWrite(r, fromOld);
            r.open();
            const bool found = r.fetch();
            if (found)
                materialize(slot, r);
            r.close();
            if (found)
                return;
        }
    }
    // Nothing to re-read it by: the row holds what was written.
    auto s = std::make_unique<Slot>();
    s->values.resize(m_columns.size());
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].column >= 0)
            s->values[m_fields[i].column] = normalised(m_fields[i], m_edit.value(i));
    }
    m_extra[size_t(slot)] = std::move(s);
}

void Dataset::post()
{
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        if (f.required && normalised(f, m_edit.value(i)).isNull())
            fail(QStringLiteral("Field '%1' must have a value").arg(f.displayLabel()));
    }
    const bool inserting = m_state == State::Insert;
    const QString &sql = inserting ? m_def.insertSql : m_def.updateSql;
    if (sql.isEmpty())
        fail(inserting ? QStringLiteral("Cannot insert into %1").arg(name()) : QStringLiteral("Cannot modify %1").arg(name()));
    fb::Attachment &att = m_tx.attachment();
    reportingErrors([&] {
        m_tx.ensureStarted();
        att.executeImmediate(m_tx, QStringLiteral("SAVEPOINT CRV_POST"));
        try {
            fb::Statement &w = *statement(inserting ? m_insert : m_update, sql, !inserting);
            bindWrite(w, !inserting);
            w.execute();
            if (inserting && !m_def.numberField.isEmpty() && !w.columns().isEmpty()) {
                const int i = fieldIndex(m_def.numberField);
                if (i >= 0)
                    m_edit[i] = w.value(0);
            }
            refreshCurrent();
            att.executeImmediate(m_tx, QStringLiteral("RELEASE SAVEPOINT CRV_POST"));
            if (m_def.autoCommit)
                m_tx.commitRetaining();
        } catch (const fb::Error &) {
            try {
                att.executeImmediate(m_tx, QStringLiteral("ROLLBACK TO SAVEPOINT CRV_POST"));
                att.executeImmediate(m_tx, QStringLiteral("RELEASE SAVEPOINT CRV_POST"));
            } catch (const fb::Error &) {
            }
            throw;
        }
    });
    const int row = m_current;
    m_blobCache.clear();
    m_edit.clear();
    m_editSlot = -1;
    m_state = State::Browse;
    emit rowChanged(row);
    emit stateChanged();
    if (afterPost)
        afterPost(*this);
    // Details follow the (possibly renumbered) row.
    emit currentChanged(m_current);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const int row = m_current;
    if (m_state == State::Insert) {
        m_live[size_t(m_editSlot)] = 0;
        m_order.erase(m_order.begin() + row);
        m_edit.clear();
        m_editSlot = -1;
        m_state = State::Browse;
        emit rowRemoved(row);
        emit stateChanged();
        setCurrentInternal(m_order.empty() ? -1 : qMin(row, rowCount() - 1), true);
        return;
    }
    m_edit.clear();
    m_editSlot = -1;
    m_state = State::Browse;
    emit rowChanged(row);
    emit stateChanged();
}

void Dataset::remove()
{
    if (!isOpen())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        return;
    if (beforeDelete)
        beforeDelete(*this);
    if (m_def.deleteSql.isEmpty())
        fail(QStringLiteral("Cannot delete from %1").arg(name()));
    const int row = m_current;
    const int slot = m_order[size_t(row)];
    reportingErrors([&] {
        fb::Statement &d = *statement(m_delete, m_def.deleteSql, true);
        for (const QString &p : d.parameterNames()) {
            const QString n = p.startsWith(QLatin1String("OLD_")) ? p.mid(4) : p;
            const int i = fieldIndex(n);
            d.setParameter(p, i < 0 ? m_params.value(p) : normalised(m_fields.at(i), rawValue(slot, m_fields.at(i).column)));
        }
        m_tx.ensureStarted();
        d.execute();
        if (m_def.autoCommit)
            m_tx.commitRetaining();
    });
    m_live[size_t(slot)] = 0;
    m_order.erase(m_order.begin() + row);
    emit rowRemoved(row);
    // Rows still being entered under the deleted row went with it.
    for (const QPointer<Dataset> &d : std::as_const(m_details))
        if (d)
            d->discardPending();
    if (m_order.empty() && !allRead())
        fetchUpTo(1);
    setCurrentInternal(m_order.empty() ? -1 : qMin(row, rowCount() - 1), true);
}

bool Dataset::rowPasses(int slot) const
{
    if (!m_filtered || m_filterField.isEmpty())
        return true;
    const int field = fieldIndex(m_filterField);
    if (field < 0)
        return true;
    const QString v = slotValue(slot, field).toString();
    return (v == m_filterValue) == m_filterEquals;
}

void Dataset::setFilter(const QString &expression)
{
    m_filter = expression;
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(=|<>)\\s*'((?:[^']|'')*)'\\s*$"));
    const auto m = re.match(expression);
    if (expression.trimmed().isEmpty()) {
        m_filterField.clear();
    } else if (!m.hasMatch()) {
        m_filterField.clear();
        fail(QStringLiteral("Invalid filter expression: %1").arg(expression));
    } else {
        m_filterField = m.captured(1).toUpper();
        m_filterEquals = m.captured(2) == QLatin1String("=");
        m_filterValue = m.captured(3).replace(QLatin1String("''"), QLatin1String("'"));
    }
    if (m_filtered && isOpen())
        rebuildOrder();
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isOpen())
        rebuildOrder();
}

void Dataset::rebuildOrder()
{
    settle();
    m_order.clear();
    for (int slot = 0; slot < int(m_extra.size()); ++slot) {
        if (m_live[size_t(slot)] && rowPasses(slot))
            m_order.push_back(slot);
    }
    if (m_sortField >= 0)
        sort(m_fields.at(m_sortField).name, m_sortAscending);
    emit rowsReset();
    setCurrentInternal(m_order.empty() ? -1 : 0, true);
}

void Dataset::sort(const QString &fieldName, bool ascending)
{
    const int field = fieldIndex(fieldName);
    if (field < 0 || !isOpen())
        return;
    settle();
    fetchAll();
    m_sortField = field;
    m_sortAscending = ascending;
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int c = compareValues(slotValue(a, field), slotValue(b, field));
        return ascending ? c < 0 : c > 0;
    });
    emit rowsReset();
    setCurrentInternal(m_order.empty() ? -1 : 0, true);
}

void Dataset::clearSort()
{
    if (m_sortField < 0)
        return;
    m_sortField = -1;
    rebuildOrder();
}

void Dataset::masterMoved()
{
    // A row being written here stays: the master is only saving itself (pending master first),
    // and moves to another row settle their details beforehand.
    if (!isOpen() || !m_select || isEditing())
        return;
    reportingErrors([&] {
        m_select->close();
        bindSelectParameters();
        m_select->open();
    });
    readFirstRows();
    emit rowsReset();
    setCurrentInternal(m_order.empty() ? -1 : 0, true);
}
