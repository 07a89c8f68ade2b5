// Master and detail: details follow their master's row; pending rows are written or dropped with it.
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "fb/Statement.h"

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
    // Slots: a failure is reported here once and goes no further than this dataset.
    connect(master, &Dataset::currentChanged, this, [this] { followMaster(); });
    connect(master, &Dataset::opened, this, [this] {
        if (m_def.opensWithMaster && !isOpen())
            runCommand([this] { open(); });
    });
}

void Dataset::followMaster() noexcept
{
    m_followFailed = !runCommand([this] {
        masterMoved();
        checkDetailsFollowed();
    });
    if (!m_followFailed)
        return;
    // The rows of the master's previous row must not stay under its new one: show none. The
    // next move of the master reads again.
    if (m_select)
        m_select->close();
    m_rows.reset(m_columns);
    m_order.clear();
    emit rowsReset();
    setCurrentInternal(-1, true);
}

void Dataset::checkDetailsFollowed() const
{
    // Reported where it happened; the move that caused it ends too, for its caller to see.
    for (const QPointer<Dataset> &d : std::as_const(m_details))
        if (d && d->m_followFailed)
            throw Abort{};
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
    // The row and what is pending under it are one save.
    WriteTransaction::Scope save(m_writes);
    postIfEditing();
    for (const QPointer<Dataset> &d : std::as_const(m_details))
        if (d && d->isOpen())
            d->settle();
    commitSave(save);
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

