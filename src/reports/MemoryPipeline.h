#pragma once

#include "crv_reports_core_export.h"

#include "reports/ReportPipeline.h"

#include <QVariantMap>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace reports {

struct CRV_REPORTS_CORE_EXPORT MemoryRow
{
    QVariantMap values;
    // Detail rows of this row, by detail pipeline name.
    std::vector<std::pair<QString, std::vector<MemoryRow>>> details;

    MemoryRow() = default;
    MemoryRow(QVariantMap v) : values(std::move(v)) {}
    MemoryRow &withDetail(const QString &name, std::vector<MemoryRow> rows)
    {
        details.emplace_back(name, std::move(rows));
        return *this;
    }
};

// Rows held in memory, with optional detail rows per row. Used for fixed data and in tests.
class CRV_REPORTS_CORE_EXPORT MemoryPipeline : public ReportPipeline
{
public:
    MemoryPipeline() = default;
    explicit MemoryPipeline(std::vector<MemoryRow> rows);

    void setRows(std::vector<MemoryRow> rows);
    void append(MemoryRow row) { m_own.push_back(std::move(row)); }
    int size() const { return int(rows().size()); }

    // The row a CurrentRow range delivers.
    void setCurrentRow(int row) { m_current = row; }
    int currentRow() const { return m_current; }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &field) const override;
    ReportPipeline *detail(const QString &name) override;

private:
    const std::vector<MemoryRow> &rows() const { return m_shared ? *m_shared : m_own; }

    std::vector<MemoryRow> m_own;
    const std::vector<MemoryRow> *m_shared = nullptr; // a detail borrows its master's rows
    int m_current = 0;
    int m_pos = 0;
    int m_end = 0;
    std::map<QString, std::unique_ptr<MemoryPipeline>> m_details;
};

} // namespace reports
