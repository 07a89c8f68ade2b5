// The write path: editing, inserting, posting, cancelling and deleting rows.
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QRegularExpression>

namespace {

// "COL = :OLD_COL" also matches when both are NULL, so rows with empty optional key columns
// are found by update, delete and refresh statements.
QString withNullMatching(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("([A-Za-z_][A-Za-z0-9_$.]*)\\s*=\\s*:OLD_"));
    QString out = sql;
    out.replace(re, QStringLiteral("\\1 IS NOT DISTINCT FROM :OLD_"));
    return out;
}

} // namespace

QVariant Dataset::normalised(const Field &f, const QVariant &v) const
{
    if (f.isText() && f.emptyToNull && v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return QVariant();
    return v;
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
    const int slot = m_rows.appendEmpty();
    m_rows.setValues(slot, QVector<QVariant>(m_columns.size()));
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
    QVector<QVariant> values(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const int c = stmt.columnIndex(m_columns.at(i).name);
        values[i] = c < 0 ? m_edit.value(fieldIndex(m_columns.at(i).name)) : stmt.value(c);
    }
    m_rows.setValues(slot, std::move(values));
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
    QVector<QVariant> values(m_columns.size());
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].column >= 0)
            values[m_fields[i].column] = normalised(m_fields[i], m_edit.value(i));
    }
    m_rows.setValues(slot, std::move(values));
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
        m_rows.setLive(m_editSlot, false);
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
    m_rows.setLive(slot, false);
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
