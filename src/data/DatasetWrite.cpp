// The write path: editing, inserting, posting, cancelling and deleting rows.
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/RowCheck.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QRegularExpression>

#include <cstring>

namespace {

// The row is gone or differs from what the dataset read: someone else wrote it meanwhile.
struct RowChanged
{
};

// The update without the "COLUMN = :COLUMN" items of the columns named. An update of another
// form stays whole: it writes those columns as they are, which the row check allows only when
// they are still the row's.
QString withoutAssignments(const QString &sql, const QStringList &columns)
{
    static const QRegularExpression form(QStringLiteral("^\\s*UPDATE\\s+(\\S+)\\s+SET\\s+(.*?)\\s+WHERE\\s+(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression plain(QStringLiteral("^\\s*\"?([A-Za-z0-9_$]+)\"?\\s*=\\s*:([A-Za-z0-9_$]+)\\s*$"));
    if (columns.isEmpty())
        return sql;
    const QRegularExpressionMatch m = form.match(sql);
    if (!m.hasMatch())
        return sql;
    QStringList kept;
    for (const QString &item : m.captured(2).split(QLatin1Char(','))) {
        const QRegularExpressionMatch a = plain.match(item);
        if (!a.hasMatch()) {
            if (item.contains(QLatin1Char('(')) || item.contains(QLatin1Char('\'')))
                return sql; // commas of its own: not split safely here
            kept << item.trimmed();
        } else if (!(columns.contains(a.captured(1), Qt::CaseInsensitive) &&
                     a.captured(1).compare(a.captured(2), Qt::CaseInsensitive) == 0)) {
            kept << item.trimmed();
        }
    }
    if (kept.isEmpty())
        return sql;
    return QStringLiteral("UPDATE ") + m.captured(1) + QStringLiteral(" SET ") + kept.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + m.captured(3);
}

} // namespace

// "COL = :OLD_COL" also matches when both are NULL, so rows with empty optional key columns
// are found by update, delete and refresh statements.
QString Dataset::withNullMatching(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("([A-Za-z_][A-Za-z0-9_$.]*)\\s*=\\s*:OLD_"));
    QString out = sql;
    out.replace(re, QStringLiteral("\\1 IS NOT DISTINCT FROM :OLD_"));
    return out;
}

const QString &Dataset::changedByOthersText(bool deleting)
{
    static const QString post = QStringLiteral(
        "Another user has changed or deleted this record since you opened it, so your changes have not been saved.\n\n"
        "Reload the record? Yes shows it as it is saved now and discards your changes; No keeps your changes on "
        "screen.");
    static const QString remove = QStringLiteral(
        "Another user has changed or deleted this record since you opened it, so it has not been deleted.\n\n"
        "Reload the record to see it as it is saved now?");
    return deleting ? remove : post;
}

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

void Dataset::takeCascadedValue(const QString &name, const QVariant &oldValue, const QVariant &newValue)
{
    const int f = fieldIndex(name);
    if (!isEditing() || f < 0 || m_fields.at(f).kind == FieldKind::Lookup)
        return;
    const int slot = m_editSlot;
    const int column = m_fields.at(f).column;
    const bool typedOld = m_edit[f].toString() == oldValue.toString();
    const bool asRead = m_state == State::Edit && rawValue(slot, column).toString() == oldValue.toString();
    if (!typedOld && !asRead)
        return; // the row names something else
    const QVector<QVariant> typed = m_edit;
    const RowStore::Saved before = m_rows.save(slot);
    if (typedOld) {
        m_edit[f] = newValue;
        emit rowChanged(m_current);
    }
    if (asRead) {
        QVector<QVariant> stored(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            stored[i] = i == column ? newValue : rawValue(slot, i);
        m_rows.setValues(slot, std::move(stored));
    }
    if (!m_writes.inSave()) {
        // The cascade ran the table's own triggers too (UPDATED_ON): take what they stamped.
        if (asRead && !m_def.refreshSql.isEmpty()) {
            if (!m_reread)
                m_reread = std::make_unique<fb::Statement>(m_tx, withNullMatching(m_def.refreshSql));
            bindRow(*m_reread, Bind::AsRead, slot);
            adoptStamps(slot, *m_reread);
        }
        return;
    }
    // Inside the save that renamed: the row is read in its transaction, and all of this is
    // undone with the save should it fail.
    m_writes.onRollback([this, slot, before, typed] {
        m_rows.restore(slot, before);
        m_edit = typed;
    });
    if (asRead && !m_def.refreshSql.isEmpty()) {
        fb::Statement &r = *statement(m_refresh, m_def.refreshSql, true);
        bindRow(r, Bind::AsRead, slot);
        adoptStamps(slot, r);
    }
}

void Dataset::adoptStamps(int slot, fb::Statement &r)
{
    // Written by the database on every write, never by a user.
    static const QStringList stamped{QStringLiteral("CREATED_BY"), QStringLiteral("CREATED_ON"),
                                     QStringLiteral("UPDATED_BY"), QStringLiteral("UPDATED_ON")};
    // Any other column that differs now was written by someone else since the row was read,
    // and the save must still find that out.
    r.open();
    if (r.fetch()) {
        QVector<QVariant> values(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i) {
            const int j = stamped.contains(m_columns.at(i).name) ? r.columnIndex(m_columns.at(i).name) : -1;
            values[i] = j < 0 ? rawValue(slot, i) : r.value(j);
        }
        m_rows.setValues(slot, std::move(values));
    }
    r.close();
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
    // Texts first: reading them reads the whole row again, which may bring its other values
    // up to date, and the edit must start from one version of the row.
    for (int i = 0; i < m_columns.size() && m_rows.isPacked(slot); ++i) {
        if (m_columns.at(i).type == fb::ColumnType::TextBlob || m_columns.at(i).type == fb::ColumnType::Blob)
            rawValue(slot, i);
    }
    m_edit.resize(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        m_edit[i] = m_fields[i].kind == FieldKind::Lookup ? QVariant() : rawValue(slot, m_fields[i].column);
    m_editSlot = slot;
    m_pristine = m_edit;
    setState(State::Edit);
}

void Dataset::insert()
{
    if (!isOpen())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
    settle();
    if (beforeInsert)
        beforeInsert(*this);
    const int slot = m_rows.appendEmpty(int(m_columns.size()));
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
    if (newRecord) newRecord(*this);
    // What the new row starts with, the rules' and the windows' presets included.
    if (m_state == State::Insert) m_pristine = m_edit;
}

std::unique_ptr<fb::Statement> &Dataset::statement(std::unique_ptr<fb::Statement> &slot, const QString &sql,
                                                   bool oldMatch)
{
    if (!slot)
        slot = std::make_unique<fb::Statement>(m_writes.transaction(), oldMatch ? withNullMatching(sql) : sql);
    return slot;
}

void Dataset::bindRow(fb::Statement &stmt, Bind how, int slot)
{
    for (const QString &p : stmt.parameterNames()) {
        const bool old = p.startsWith(QLatin1String("OLD_"));
        const QString name = old ? p.mid(4) : p;
        const int i = fieldIndex(name);
        if (i < 0 || m_fields.at(i).column < 0) {
            stmt.setParameter(p, m_params.value(p));
            continue;
        }
        // ":OLD_X" is X as read; a row not yet in the database has only its current values.
        const bool asRead = how == Bind::AsRead || (old && how == Bind::OldAsRead && m_state != State::Insert);
        const QVariant v = asRead ? rawValue(slot, m_fields.at(i).column) : m_edit.value(i);
        stmt.setParameter(p, normalised(m_fields.at(i), v));
    }
}

void Dataset::checkUnchanged(Check &check, const QString &writeSql, Bind how, int slot)
{
    if (!check.tried) {
        check.tried = true;
        check.check = RowCheck::create(m_writes.transaction(), withNullMatching(writeSql), m_columns);
    }
    if (!check.check)
        return; // nothing to re-read it by; the write's own row count still tells
    bindRow(check.check->statement(), how, slot);
    if (!check.check->rowUnchanged(m_rows, slot, m_columns))
        throw RowChanged{};
}

void Dataset::refreshWritten(int slot, bool inserting)
{
    if (!m_def.refreshSql.isEmpty()) {
        fb::Statement &r = *statement(m_refresh, m_def.refreshSql, true);
        // By the values the row was read with; a row whose key was changed is found by its new values.
        const Bind ways[] = {inserting ? Bind::Edited : Bind::OldAsRead, Bind::Edited};
        for (int i = 0; i < (inserting ? 1 : 2); ++i) {
            bindRow(r, ways[i], slot);
            if (adoptRow(slot, r))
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
    // A pending master the rules post first joins this save: both are written or neither.
    WriteTransaction::Scope save(m_writes);
    if (beforePost)
        beforePost(*this);
    if (!isEditing()) { // a rule settled it already
        commitSave(save);
        return;
    }
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field &f = m_fields.at(i);
        if (f.required && normalised(f, m_edit.value(i)).isNull()) {
            save.rollback();
            fail(QStringLiteral("Field '%1' must have a value").arg(f.displayLabel()));
        }
    }
    const bool inserting = m_state == State::Insert;
    const QString &sql = inserting ? m_def.insertSql : m_def.updateSql;
    if (sql.isEmpty()) {
        save.rollback();
        fail(inserting ? QStringLiteral("Cannot insert into %1").arg(name()) : QStringLiteral("Cannot modify %1").arg(name()));
    }
    const int slot = m_editSlot;
    const QVector<QVariant> typed = m_edit;
    const RowStore::Saved before = m_rows.save(slot);
    try {
        if (!inserting)
            checkUnchanged(m_checkUpdate, sql, Bind::OldAsRead, slot);
        if (!inserting) {
            // A text is written only when the user changed it: one left as it was is not
            // written back over the row (the row check has made sure it is still the row's).
            QStringList unchanged;
            for (int i = 0; i < m_fields.size(); ++i) {
                const Field &f = m_fields.at(i);
                if ((f.kind == FieldKind::TextBlob || f.kind == FieldKind::Blob) &&
                    normalised(f, m_edit.value(i)) == normalised(f, rawValue(slot, f.column)))
                    unchanged << f.name;
            }
            const QString update = withNullMatching(withoutAssignments(sql, unchanged));
            if (m_update && m_update->sql() != update)
                m_update.reset();
            if (!m_update)
                m_update = std::make_unique<fb::Statement>(m_writes.transaction(), update);
        }
        fb::Statement &w = inserting ? *statement(m_insert, sql, false) : *m_update;
        bindRow(w, inserting ? Bind::Edited : Bind::OldAsRead, slot);
        if (w.execute() == 0 && !inserting)
            throw RowChanged{};
        if (inserting && !m_def.numberField.isEmpty() && !w.columns().isEmpty()) {
            const int i = fieldIndex(m_def.numberField);
            if (i >= 0)
                m_edit[i] = w.value(0);
        }
        refreshWritten(slot, inserting);
    } catch (const RowChanged &) {
        save.rollback();
        m_edit = typed;
        m_rows.restore(slot, before);
        askReload(false);
        throw Abort{};
    } catch (const fb::Error &e) {
        save.rollback();
        m_edit = typed;
        m_rows.restore(slot, before);
        pFibErrorHandler::report(e);
    }

    // Written: the row shows what the database holds. Should a later part of the same save
    // fail, it is put back as the user left it.
    const State was = m_state;
    m_edit.clear();
    m_editSlot = -1;
    m_state = State::Browse;
    m_writes.onRollback([this, slot, before, typed, was] {
        m_rows.restore(slot, before);
        m_edit = typed;
        m_editSlot = slot;
        m_state = was;
    });
    if (afterWrite)
        afterWrite(*this);
    // Others hear of it once it is committed; lists re-read by the rules then see it.
    m_writes.afterCommit([this, slot] {
        if (const int row = rowOfSlot(slot); row >= 0)
            emit rowChanged(row);
        emit stateChanged();
        if (afterPost)
            afterPost(*this);
        // Details follow the (possibly renumbered) row.
        emit currentChanged(m_current);
    });
    commitSave(save);
}

void Dataset::commitSave(WriteTransaction::Scope &save)
{
    try {
        save.commit();
    } catch (const fb::Error &e) {
        pFibErrorHandler::report(e);
    }
}

void Dataset::askReload(bool deleting)
{
    const Messages::Message ask{Messages::Kind::Warning, Messages::Buttons::YesNo, changedByOthersText(deleting), {}, true};
    if (Messages::show(ask) == Messages::Answer::Yes)
        runCommand([this] { reloadCurrent(); });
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
    const int slot = m_order[size_t(m_current)];
    WriteTransaction::Scope save(m_writes);
    try {
        checkUnchanged(m_checkDelete, m_def.deleteSql, Bind::AsRead, slot);
        fb::Statement &d = *statement(m_delete, m_def.deleteSql, true);
        bindRow(d, Bind::AsRead, slot);
        if (d.execute() == 0)
            throw RowChanged{};
    } catch (const RowChanged &) {
        save.rollback();
        askReload(true);
        throw Abort{};
    } catch (const fb::Error &e) {
        save.rollback();
        pFibErrorHandler::report(e);
    }
    m_writes.afterCommit([this, slot] {
        const int row = rowOfSlot(slot);
        if (row < 0)
            return;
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
    });
    commitSave(save);
}
