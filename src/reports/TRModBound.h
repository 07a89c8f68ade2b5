#pragma once

#include "reports/DatasetPipeline.h"
#include "reports/TRMod.h"

#include <memory>
#include <vector>

// The pipelines of one run. Ending the run first puts every dataset back on its row, also when
// a database error cut the run short.
struct TRMod::Bound
{
    std::vector<std::unique_ptr<reports::DatasetPipeline>> pipelines;
    // Pipelines over computed rows rather than a dataset (the overview's figures).
    std::vector<std::unique_ptr<reports::ReportPipeline>> computed;
    reports::ReportData data;

    ~Bound()
    {
        for (auto &p : pipelines)
            p->endRun();
    }

    bool failed() const
    {
        for (const auto &p : pipelines)
            if (p->failed()) return true;
        return false;
    }
};
