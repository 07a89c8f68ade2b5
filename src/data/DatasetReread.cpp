// Reading single rows again: after a post, when the user reloads a record, and when a held
// blob has gone because someone else saved the row since the list was read.
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "fb/Error.h"
#include "fb/Statement.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

bool Dataset::adoptRow(int slot, fb::Statement &r)
{
    r.open();
    const bool found = r.fetch();
    if (found) {
        // Packed like a fetched row when the statement reads the select's columns as they are.
        QVector<int> map(m_columns.size());
        bool same = true;
        for (int i = 0; same && i < m_columns.size(); ++i) {
            const fb::Column &c = m_columns.at(i);
            const int j = r.columnIndex(c.name);
            const fb::Column *d = j < 0 ? nullptr : &r.columns().at(j);
            same = d && d->sqlType == c.sqlType && d->length == c.length && d->scale == c.scale &&
                   d->subType == c.subType && d->charSet == c.charSet;
            map[i] = j;
        }
        if (same)
            m_rows.setPacked(slot, m_rows.pack(r.rowBuffer(), r.columns(), map));
        else
            materialize(slot, r);
    }
    r.close();
    return found;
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

bool Dataset::rereadSlot(int slot)
{
    if (!m_reread)
        m_reread = std::make_unique<fb::Statement>(m_tx, withNullMatching(m_def.refreshSql));
    bindRow(*m_reread, Bind::AsRead, slot);
    const bool found = adoptRow(slot, *m_reread);
    m_blobCache.clear();
    return found;
}

void Dataset::reloadCurrent()
{
    if (!isOpen() || m_current < 0)
        return;
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // The user chose to let his changes go.
    cancel();
    if (m_def.refreshSql.isEmpty())
        return;
    const int row = m_current;
    const int slot = m_order[size_t(row)];
    const bool found = reportingErrors([&] { return rereadSlot(slot); });
    if (found) {
        emit rowChanged(row);
        emit currentChanged(row); // details follow the row as it is now
        return;
    }
    // Deleted, or renumbered, by someone else: no longer a row of this list.
    m_rows.setLive(slot, false);
    m_order.erase(m_order.begin() + row);
    emit rowRemoved(row);
    if (m_order.empty() && !allRead())
        fetchUpTo(1);
    setCurrentInternal(m_order.empty() ? -1 : qMin(row, rowCount() - 1), true);
    emit currentRecordGone();
}

QString Dataset::heldBlobText(int slot, int column, const fb::BlobId &id) const
{
    try {
        return fb::Statement::readTextBlob(m_tx, id);
    } catch (const fb::Error &e) {
        // The list was read before someone else saved this row, and the server has collected
        // the blob it held then: read the row as it is saved now.
        if (m_def.refreshSql.isEmpty() || m_rereading)
            pFibErrorHandler::report(e);
        auto *self = const_cast<Dataset *>(this);
        const QScopedValueRollback<bool> once(self->m_rereading, true);
        if (!reportingErrors([&] { return self->rereadSlot(slot); }))
            return QString(); // gone too; writing it will say so
        // Views of the row learn of its other new values once this read is over.
        QTimer::singleShot(0, self, [self, slot] {
            if (const int row = self->rowOfSlot(slot); row >= 0)
                emit self->rowChanged(row);
        });
        return rawValue(slot, column).toString();
    }
}

int Dataset::rowOfSlot(int slot) const
{
    if (m_current >= 0 && m_current < rowCount() && m_order[size_t(m_current)] == slot)
        return m_current;
    const auto it = std::find(m_order.begin(), m_order.end(), slot);
    return it == m_order.end() ? -1 : int(it - m_order.begin());
}
