// Reading single rows again: after a post, when the user reloads a record, and for the texts
// of a row read earlier.
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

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
    return adoptRow(slot, *m_reread);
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

// A packed row holds its texts as blob ids from the list's read-committed read. Such an id is
// good only until the version it came from is collected; after that the server may have given
// its place to another row's newer text, and reading it gives that text with no error. So the
// id is never read: the row is read again by its key in a short snapshot, whose ids stay good
// while it lives, and from then on holds its texts.
QString Dataset::heldBlobText(int slot, int column, const fb::BlobId &) const
{
    if (m_rereading || m_def.refreshSql.isEmpty())
        return QString(); // a key is never a text; without a key the texts came with the rows
    auto *self = const_cast<Dataset *>(this);
    const QScopedValueRollback<bool> once(self->m_rereading, true);
    // True when the row is no longer as it was held: changed, or gone (its texts stay empty).
    const bool changed = reportingErrors([&] {
        if (!self->m_textSnapshot)
            self->m_textSnapshot = std::make_unique<fb::Transaction>(
                m_tx.attachment(),
                fb::TransactionOptions{.readOnly = true, .isolation = fb::TransactionOptions::Isolation::Snapshot});
        fb::Transaction &snapshot = *self->m_textSnapshot;
        snapshot.start();
        // Never left open: a snapshot kept would show this row as it was at its start.
        struct EndSnapshot
        {
            fb::Transaction &tx;
            ~EndSnapshot()
            {
                if (tx.isActive()) {
                    try {
                        tx.rollback();
                    } catch (const fb::Error &) {
                    }
                }
            }
        } end{snapshot};
        if (!self->m_textReread)
            self->m_textReread = std::make_unique<fb::Statement>(snapshot, withNullMatching(m_def.refreshSql));
        fb::Statement &r = *self->m_textReread;
        self->bindRow(r, Bind::AsRead, slot);
        r.open();
        const bool found = r.fetch();
        bool differs = !found;
        QVector<QVariant> values(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i) {
            const fb::ColumnType type = m_columns.at(i).type;
            const bool text = type == fb::ColumnType::TextBlob || type == fb::ColumnType::Blob;
            const QVariant held = text ? QVariant() : rawValue(slot, i);
            const int j = found ? r.columnIndex(m_columns.at(i).name) : -1;
            values[i] = j < 0 ? held : r.value(j);
            differs = differs || (!text && values[i] != held);
        }
        r.close();
        snapshot.commit();
        self->m_rows.setValues(slot, std::move(values));
        return differs;
    });
    if (changed) {
        // Views of the row learn of its other new values once this read is over.
        QTimer::singleShot(0, self, [self, slot] {
            if (const int row = self->rowOfSlot(slot); row >= 0)
                emit self->rowChanged(row);
        });
    }
    const QVector<QVariant> *values = m_rows.values(slot);
    return values ? values->value(column).toString() : QString();
}

int Dataset::rowOfSlot(int slot) const
{
    if (m_current >= 0 && m_current < rowCount() && m_order[size_t(m_current)] == slot)
        return m_current;
    const auto it = std::find(m_order.begin(), m_order.end(), slot);
    return it == m_order.end() ? -1 : int(it - m_order.begin());
}
