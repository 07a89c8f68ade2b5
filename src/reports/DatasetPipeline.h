#pragma once

#include "reports/ReportPipeline.h"

#include <QStringList>

#include <vector>

class Dataset;

namespace reports {

// A report's view of a data module dataset, read as its window shows it: the filter and order in
// force, and for CurrentRow the row that is current. Rows are read by position, so printing a
// list never moves the dataset; only a sub-list does, because the detail dataset follows its
// master's current row. A run keeps the current rows of the dataset and its details and puts
// them back afterwards, so the window stays where it was.
class DatasetPipeline : public ReportPipeline
{
public:
    explicit DatasetPipeline(Dataset *dataset);
    ~DatasetPipeline() override;
    DatasetPipeline(const DatasetPipeline &) = delete;
    DatasetPipeline &operator=(const DatasetPipeline &) = delete;

    Dataset *dataset() const { return m_ds; }

    // A detail pipeline that detail(name) hands out, positioned on this pipeline's row. When the
    // detail's dataset is a detail of this one's in the data module it already holds only the
    // row's records; otherwise linkFields name the columns whose values must equal this row's.
    void addDetail(const QString &name, DatasetPipeline *detail, const QStringList &linkFields = {});

    void first() override;
    void next() override;
    bool eof() const override { return m_row < 0; }
    QVariant value(const QString &field) const override;
    QString displayText(const QString &field) const override;
    ReportPipeline *detail(const QString &name) override;
    void beginRun() override;
    void endRun() override;

    // The dataset row the pipeline stands on, -1 at the end.
    int row() const { return m_row; }

    // A database error while reading was reported and ended the pipeline's rows; the report
    // may not throw through the preview's or printer's painting, so the caller asks afterwards.
    bool failed() const { return m_failed; }

private:
    struct Detail
    {
        QString name;
        DatasetPipeline *pipeline;
        QStringList linkFields;
    };

    bool usable() const;
    template <typename F> bool guarded(F &&read) const;
    void seek(int from);
    void restoreRow();
    bool linked(int row) const;

    Dataset *m_ds;
    int m_row = -1;
    mutable bool m_failed = false;
    // Set while a run is open: the row to return to, and whether this run moved the dataset.
    bool m_running = false;
    int m_savedRow = -1;
    std::vector<Detail> m_details;
    // Filled for a detail that matches by link fields: its master and the columns to compare.
    const DatasetPipeline *m_linkMaster = nullptr;
    QStringList m_linkFields;
};

} // namespace reports
