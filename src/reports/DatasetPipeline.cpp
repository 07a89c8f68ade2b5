#include "reports/DatasetPipeline.h"

#include "data/Dataset.h"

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
    // A run cut short by a database error still gives the window its row back.
    if (m_running && usable() && m_savedRow >= 0 && m_ds->currentRow() != m_savedRow) m_ds->setCurrentRow(m_savedRow);
}

void DatasetPipeline::addDetail(const QString &name, DatasetPipeline *detail, const QStringList &linkFields)
{
    m_details.push_back({name, detail, linkFields});
}

bool DatasetPipeline::usable() const
{
    return m_ds && m_ds->isOpen();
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
    for (int r = from; r < m_ds->rowCount(); ++r) {
        if (linked(r)) {
            m_row = r;
            return;
        }
    }
}

void DatasetPipeline::first()
{
    m_row = -1;
    if (!usable()) return;
    if (range() == Range::CurrentRow) {
        m_row = m_ds->currentRow();
        return;
    }
    m_ds->fetchAll();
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
    if (m_row < 0 || !usable()) return {};
    return m_ds->valueAt(m_row, m_ds->fieldIndex(field));
}

QString DatasetPipeline::displayText(const QString &field) const
{
    if (m_row < 0 || !usable()) return {};
    return m_ds->displayText(m_row, m_ds->fieldIndex(field));
}

ReportPipeline *DatasetPipeline::detail(const QString &name)
{
    for (Detail &d : m_details) {
        if (d.name != name) continue;
        if (m_row < 0 || !usable()) return nullptr;
        DatasetPipeline *p = d.pipeline;
        if (p->m_ds && p->m_ds->master() == m_ds) {
            // The data module re-selects the detail when its master's current row changes.
            if (m_ds->currentRow() != m_row) m_ds->setCurrentRow(m_row);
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
    if (usable() && range() == Range::AllRows) m_ds->fetchAll();
    for (Detail &d : m_details)
        d.pipeline->beginRun();
}

void DatasetPipeline::endRun()
{
    if (!m_running) return;
    m_running = false;
    // The master first: putting it back re-selects its details, whose rows are restored next.
    if (usable() && m_savedRow >= 0 && m_ds->currentRow() != m_savedRow) m_ds->setCurrentRow(m_savedRow);
    for (Detail &d : m_details)
        d.pipeline->endRun();
}

} // namespace reports
