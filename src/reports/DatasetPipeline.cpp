#include "reports/DatasetPipeline.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"

namespace reports {

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return a.toString() == b.toString();
}

} // namespace

DatasetPipeline::DatasetPipeline(Dataset *dataset) : m_ds(dataset) {}

DatasetPipeline::~DatasetPipeline()
{
    // A run cut short still gives the window its row back.
    if (m_running) restoreRow();
}

void DatasetPipeline::restoreRow()
{
    if (!m_ds || !m_ds->isOpen() || m_savedRow < 0 || m_ds->currentRow() == m_savedRow) return;
    try {
        m_ds->setCurrentRow(m_savedRow);
    } catch (const Abort &) {
        // Reported already; the dataset stays where the failed read left it.
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    }
}

void DatasetPipeline::addDetail(const QString &name, DatasetPipeline *detail, const QStringList &linkFields)
{
    m_details.push_back({name, detail, linkFields});
}

bool DatasetPipeline::usable() const
{
    return !m_failed && m_ds && m_ds->isOpen();
}

// Reads that may reach the database: the error has been shown when Abort arrives here.
template <typename F> bool DatasetPipeline::guarded(F &&read) const
{
    if (m_failed) return false;
    try {
        read();
        return true;
    } catch (const Abort &) {
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    }
    m_failed = true;
    return false;
}

bool DatasetPipeline::linked(int row) const
{
    if (!m_linkMaster) return true;
    for (const QString &f : m_linkFields)
        if (!sameValue(m_ds->valueAt(row, m_ds->fieldIndex(f)), m_linkMaster->value(f))) return false;
    return true;
}

void DatasetPipeline::seek(int from)
{
    m_row = -1;
    int found = -1;
    guarded([&] {
        for (int r = from; r < m_ds->rowCount() && found < 0; ++r)
            if (linked(r)) found = r;
    });
    if (!m_failed) m_row = found;
}

void DatasetPipeline::first()
{
    m_row = -1;
    if (!usable()) return;
    if (range() == Range::CurrentRow) {
        m_row = m_ds->currentRow();
        return;
    }
    if (!guarded([&] { m_ds->fetchAll(); })) return;
    seek(0);
}

void DatasetPipeline::next()
{
    if (m_row < 0) return;
    if (range() == Range::CurrentRow || !usable())
        m_row = -1;
    else
        seek(m_row + 1);
}

QVariant DatasetPipeline::value(const QString &field) const
{
    QVariant v;
    if (m_row >= 0 && usable()) guarded([&] { v = m_ds->valueAt(m_row, m_ds->fieldIndex(field)); });
    return v;
}

QString DatasetPipeline::displayText(const QString &field) const
{
    QString text;
    if (m_row >= 0 && usable()) guarded([&] { text = m_ds->displayText(m_row, m_ds->fieldIndex(field)); });
    return text;
}

ReportPipeline *DatasetPipeline::detail(const QString &name)
{
    for (Detail &d : m_details) {
        if (d.name != name) continue;
        if (m_row < 0 || !usable()) return nullptr;
        DatasetPipeline *p = d.pipeline;
        if (p->m_ds && p->m_ds->master() == m_ds) {
            // The data module re-selects the detail when its master's current row changes.
            if (m_ds->currentRow() != m_row && !guarded([&] { m_ds->setCurrentRow(m_row); })) return nullptr;
            if (p->m_failed) return nullptr;
            p->m_linkMaster = nullptr;
        } else {
            p->m_linkMaster = d.linkFields.isEmpty() ? nullptr : this;
            p->m_linkFields = d.linkFields;
        }
        p->setRange(Range::AllRows);
        return p;
    }
    return nullptr;
}

void DatasetPipeline::beginRun()
{
    if (m_running) return;
    m_running = true;
    m_savedRow = usable() ? m_ds->currentRow() : -1;
    if (usable() && range() == Range::AllRows) guarded([&] { m_ds->fetchAll(); });
    for (Detail &d : m_details)
        d.pipeline->beginRun();
}

void DatasetPipeline::endRun()
{
    if (!m_running) return;
    m_running = false;
    // The master first: putting it back re-selects its details, whose rows are restored next.
    restoreRow();
    for (Detail &d : m_details)
        d.pipeline->endRun();
}

} // namespace reports
