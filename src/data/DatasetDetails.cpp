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
    connect(master, &Dataset::currentChanged, this, [this] { masterMoved(); });
    connect(master, &Dataset::opened, this, [this] {
        if (m_def.opensWithMaster && !isOpen())
            open();
    });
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

