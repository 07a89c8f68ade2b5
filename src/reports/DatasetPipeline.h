#pragma once

#include "reports/ReportPipeline.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

class Dataset;
class WriteTransaction;
namespace fb {
class Transaction;
}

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
    // A detail pipeline with a reading of its own: select reads the rows under the printed record
    // for every row of the master pipeline at once, and the link fields share them out. Its
    // parameters are the same-named fields of the record pipeline's row; the select runs again
    // only when they change. Fields and formats are those of the dataset it stands in for, which
    // holds one master row's rows only and would be re-selected for each of them.
    DatasetPipeline(const Dataset &like, const QString &select, fb::Transaction &transaction,
                    WriteTransaction &writes, const DatasetPipeline *record);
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
    void restoreRow();
    bool readOwnRows();
    void firstLinked();

    std::unique_ptr<Dataset> m_own; // the reading of its own, when it has one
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
    // The rows of each master row, by the link fields' values; built once per reading.
    QHash<QString, std::vector<int>> m_groups;
    QStringList m_groupedBy;
    bool m_grouped = false;
    const std::vector<int> *m_matches = nullptr;
    size_t m_match = 0;
    // The own reading's parameters and the values it was last read with.
    const DatasetPipeline *m_record = nullptr;
    QStringList m_params;
    QHash<QString, QVariant> m_readWith;
    bool m_read = false;
};

} // namespace reports
