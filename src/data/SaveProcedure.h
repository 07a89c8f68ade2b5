#pragma once

#include "crv_data_export.h"
#include "data/DatasetId.h"

#include <QString>
#include <QVector>

#include <span>

// A stored procedure that saves one row of a table the way its dataset writes it: it takes the
// dataset's columns, audit columns aside, in the dataset's order, each as a parameter named "A"
// and the column. The declarations say only where a procedure differs from its dataset.
struct SaveProcedure
{
    struct Renamed
    {
        const char *column;
        const char *parameter;
    };

    const char *name;                          // "P_RISK_ASSESSMENT_SAVE"
    DatasetId dataset;                         // whose columns it takes
    std::span<const char *const> without = {}; // the dataset's columns it leaves out
    std::span<const char *const> extra = {};   // columns it takes after the dataset's
    std::span<const Renamed> renamed = {};     // parameters not named "A" and the column

    struct Parameter
    {
        QString column;
        QString name;
    };
    // In the procedure's order.
    CRV_DATA_EXPORT QVector<Parameter> parameters() const;
    // "EXECUTE PROCEDURE P (:AX, :AY, ...)"
    CRV_DATA_EXPORT QString statement() const;
};

// The save procedures the wizards and the import write through.
namespace SaveProcedures {
CRV_DATA_EXPORT extern const SaveProcedure RiskAssessment;
CRV_DATA_EXPORT extern const SaveProcedure RAHazard;
CRV_DATA_EXPORT extern const SaveProcedure RAHazPPE;
CRV_DATA_EXPORT extern const SaveProcedure RAHazPAR;
CRV_DATA_EXPORT extern const SaveProcedure RAPermit;
CRV_DATA_EXPORT extern const SaveProcedure Accident;
CRV_DATA_EXPORT extern const SaveProcedure InjuredPerson;
CRV_DATA_EXPORT extern const SaveProcedure FirstAid;
CRV_DATA_EXPORT extern const SaveProcedure DSEAssessment;
CRV_DATA_EXPORT extern const SaveProcedure DSEAssessmentQuestion;
CRV_DATA_EXPORT extern const SaveProcedure Action;

CRV_DATA_EXPORT std::span<const SaveProcedure *const> all();
} // namespace SaveProcedures
