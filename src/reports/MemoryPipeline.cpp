/*
 * Serves rows held in memory through the ReportPipeline cursor interface, either every row or only
 * the current row. A detail is a child MemoryPipeline kept per name, which borrows the current
 * master row's detail rows. detail() must therefore be called again after each move of the master.
 */
#include "reports/MemoryPipeline.h"

namespace reports {

MemoryPipeline::MemoryPipeline(std::vector<MemoryRow> rows) : m_own(std::move(rows)) {}

void MemoryPipeline::setRows(std::vector<MemoryRow> rows)
{
    m_own = std::move(rows);
    m_shared = nullptr;
}

void MemoryPipeline::first()
{
    const int n = size();
    if (range() == Range::CurrentRow) {
        m_pos = m_current;
        // An out-of-range current row sets end equal to pos, leaving the range empty.
        m_end = (m_current >= 0 && m_current < n) ? m_current + 1 : m_current;
    } else {
        m_pos = 0;
        m_end = n;
    }
}

void MemoryPipeline::next()
{
    if (m_pos < m_end) ++m_pos;
}

bool MemoryPipeline::eof() const
{
    return m_pos >= m_end || m_pos < 0 || m_pos >= size();
}

QVariant MemoryPipeline::value(const QString &field) const
{
    if (eof()) return {};
    return rows()[size_t(m_pos)].values.value(field);
}

ReportPipeline *MemoryPipeline::detail(const QString &name)
{
    static const std::vector<MemoryRow> none;
    // Only details some row carries exist here, so other names can resolve elsewhere.
    bool known = false;
    for (const auto &row : rows()) {
        for (const auto &d : row.details)
            known = known || d.first == name;
        if (known) break;
    }
    if (!known) return nullptr;
    auto &child = m_details[name];
    if (!child) child = std::make_unique<MemoryPipeline>();
    // Reset to an empty list first, so a row lacking this detail yields no rows instead of the
    // previous row's.
    child->m_shared = &none;
    if (!eof()) {
        for (const auto &[detailName, detailRows] : rows()[size_t(m_pos)].details) {
            if (detailName == name) {
                child->m_shared = &detailRows;
                break;
            }
        }
    }
    child->first();
    return child.get();
}

} // namespace reports
