#pragma once

#include "crv_reports_core_export.h"

#include <QString>
#include <QVariant>

namespace reports {

// A report's view of one data source. The renderer walks it with first()/next()/eof() and reads
// values of the current row; it never asks for a row count, so an implementation may stream.
//
// An implementation over a dataset must honour range(): AllRows walks the rows as the window
// shows them (filter and order), CurrentRow delivers only the row that is current. beginRun()
// and endRun() bracket one rendering so the implementation can keep and restore the dataset's
// current row.
class CRV_REPORTS_CORE_EXPORT ReportPipeline
{
public:
    enum class Range
    {
        AllRows,
        CurrentRow
    };

    virtual ~ReportPipeline() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QVariant value(const QString &field) const = 0;

    // The value as the data source presents it when the layout sets no format.
    virtual QString displayText(const QString &field) const;

    // A detail pipeline named by a sub-list, holding the rows of this pipeline's current row.
    // The renderer calls it each time it prints the sub-list for a row and walks the result
    // before it moves this pipeline on. Null when this pipeline has no such detail.
    virtual ReportPipeline *detail(const QString &name);

    virtual void beginRun() {}
    virtual void endRun() {}

    Range range() const { return m_range; }
    void setRange(Range r) { m_range = r; }
    // Sets the range and tells whether a run over it delivers a row.
    bool hasRows(Range r);

private:
    Range m_range = Range::AllRows;
};

} // namespace reports
