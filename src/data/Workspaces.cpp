#include "data/Workspaces.h"

#include <QHash>

#include <algorithm>

namespace Workspace {

namespace {

// The datasets of the workspaces that share them with an outstanding list.
const QStringList kPersonnel{"Department", "Skill", "Person", "PersonSkill", "Action", "ActionCat"};
const QStringList kEquipment{"Department", "Location", "EqptList", "Eqpt", "Action", "ActionCat", "Person"};
const QStringList kRiskAssessments{"Department",  "Location",    "Person",    "PersonSkill", "Haz",
                                   "PPE",         "Permit",      "PAR",       "RA",          "RAHaz",
                                   "RAPermit",    "NotRAPermit", "RAHazPPE",  "NotRAHazPPE", "RAHazPAR",
                                   "NotRAHazPAR", "Action",      "ActionCat", "RAActions",   "RAHazActions"};
const QStringList kActions{"Action", "ActionCat", "Person"};
const QStringList kAccidents{"Department", "Location", "Person", "PersonSkill", "AR",
                             "AccPer",     "FA",       "Action", "ActionCat"};
const QStringList kDSEAssessments{"Department", "Location",     "Person",  "PersonSkill", "Eqpt",     "EqptList",
                                  "DSEAss",     "DSEQuestions", "DSEAssQ", "Action",      "ActionCat"};

// The actions workspace also serves the editors of every kind of record an action may belong to.
const QList<Code> kActionsOpen{Actions,        Locations,      Personnel,       Equipment,       RiskAssessments,
                               DSEAssessments, EquipmentTests, AccidentReports, FirstAidReports, DiseaseReports};

const QHash<int, WorkspaceDef> &table()
{
    static const QHash<int, WorkspaceDef> byCode = [] {
        const WorkspaceDef rows[] = {
            {.code = Organisation,
             .currentList = "pFIBDataSetOrg",
             .editor = "TFrmOrg",
             .printReport = "ppReportOrg",
             .previewReport = "ppReportOrg"},
            {.code = Departments,
             .currentList = "pFIBDataSetDepartment",
             .editor = "TFrmDep",
             .printReport = "ppReportDepList",
             .previewReport = "ppReportDepList",
             .datasets = {"Department", "DepLocView", "Person", "Skill", "PersonSkill", "Action"},
             .opens = {Departments}},
            {.code = Locations,
             .currentList = "pFIBDataSetLocation",
             .editor = "TFrmLoc",
             .printReport = "ppReportLocList",
             .previewReport = "ppReportLocList",
             .datasets = {"Department", "Location", "LocRAView", "Action", "ActionCat", "Person"},
             .opens = {Locations}},
            {.code = Personnel,
             .currentList = "pFIBDataSetPerson",
             .editor = "TFrmPer",
             .printReport = "ppReportPerList",
             .previewReport = "ppReportPerList",
             .datasets = kPersonnel,
             .opens = {Personnel}},
            {.code = Equipment,
             .currentList = "pFIBDataSetEqpt",
             .editor = "TFrmEqpt",
             .printReport = "ppReportEqptList",
             .previewReport = "ppReportEqptList",
             .datasets = kEquipment,
             .opens = {Equipment}},
            {.code = RiskAssessments,
             .currentList = "pFIBDataSetRA",
             .editor = "TFrmRA",
             .printReport = "ppReportRAList",
             .previewReport = "ppReportRAList",
             .datasets = kRiskAssessments,
             .opens = {RiskAssessments}},
            {.code = Actions,
             .currentList = "pFIBDataSetAction",
             .editor = "TFrmAction",
             .printReport = "ppReportActList",
             .previewReport = "ppReportActList",
             .datasets = kActions,
             .opens = kActionsOpen},
            {.code = AccidentReports,
             .currentList = "pFIBDataSetAR",
             .editor = "TFrmAR",
             .printReport = "ppReportAccList",
             .previewReport = "ppReportAccList",
             .datasets = kAccidents,
             .opens = {AccidentReports}},
            {.code = DiseaseReports,
             .currentList = "pFIBDataSetCOD",
             .editor = "TFrmCOD",
             .printReport = "ppReportCODList",
             .previewReport = "ppReportCODList",
             .datasets = {"Department", "Location", "Person", "COD", "Action", "ActionCat"},
             .opens = {DiseaseReports}},
            {.code = FirstAidReports,
             .currentList = "pFIBDataSetFA",
             .editor = "TFrmFA",
             .printReport = "ppReportFAList",
             .previewReport = "ppReportFAList",
             .datasets = {"Department", "Person", "FA", "Action", "ActionCat"},
             .opens = {FirstAidReports}},
            {.code = DSEAssessments,
             .currentList = "pFIBDataSetDSEAss",
             .editor = "TFrmDSEAss",
             .printReport = "ppReportDSEAssList",
             .previewReport = "ppReportDSEAssList",
             .datasets = kDSEAssessments,
             .opens = {DSEAssessments}},
            // Print gives the current test alone, Preview the list of all tests.
            {.code = EquipmentTests,
             .currentList = "pFIBDataSetEqptTest",
             .editor = "TFrmEqptTest",
             .printReport = "ppReportET",
             .previewReport = "ppReportETList",
             .datasets = {"Department", "Location", "Person", "PersonSkill", "Eqpt", "EqptList", "EqptTest", "Action",
                          "ActionCat"},
             .opens = {EquipmentTests}},
            {.code = Home, .opensOutstanding = true},
            {.code = OutActions,
             .currentList = "pFIBDataSetOutActions",
             .editor = "TFrmAction",
             .baseDataset = "pFIBDataSetAction",
             .keyField = "ACTION_NBR",
             .printReport = "ppReportOutActions",
             .previewReport = "ppReportOutActions",
             .datasets = kActions,
             .opensOutstanding = true,
             .opens = kActionsOpen},
            {.code = OutRA,
             .currentList = "pFIBDataSetOutRA",
             .editor = "TFrmRA",
             .baseDataset = "pFIBDataSetRA",
             .keyField = "RA_NBR",
             .printReport = "ppReportOutRA",
             .previewReport = "ppReportOutRA",
             .datasets = kRiskAssessments,
             .opensOutstanding = true,
             .opens = {RiskAssessments}},
            {.code = OutDSE,
             .currentList = "pFIBDataSetOutDSE",
             .editor = "TFrmDSEAss",
             .baseDataset = "pFIBDataSetDSEAss",
             .keyField = "DSE_ASSESSMENT_NBR",
             .printReport = "ppReportOutDSE",
             .previewReport = "ppReportOutDSE",
             .datasets = kDSEAssessments,
             .opensOutstanding = true,
             .opens = {DSEAssessments}},
            {.code = OutEqpt,
             .currentList = "pFIBDataSetOutEqpt",
             .editor = "TFrmEqpt",
             .baseDataset = "pFIBDataSetEqpt",
             .keyField = "EQUIPMENT_ID",
             .keyAsText = true,
             .printReport = "ppReportOutEqpt",
             .previewReport = "ppReportOutEqpt",
             .datasets = kEquipment,
             .opensOutstanding = true,
             .opens = {Equipment}},
            {.code = OutSkills,
             .currentList = "pFIBDataSetOutPer",
             .editor = "TFrmPer",
             .baseDataset = "pFIBDataSetPerson",
             .keyField = "FULL_NAME",
             .keyAsText = true,
             .printReport = "ppReportOutSkill",
             .previewReport = "ppReportOutSkill",
             .datasets = kPersonnel,
             .opensOutstanding = true,
             .opens = {Personnel}},
            {.code = OutRIDDOR,
             .currentList = "pFIBDataSetOutRIDDOR",
             .editor = "TFrmAR",
             .baseDataset = "pFIBDataSetAR",
             .keyField = "ACCIDENT_NBR",
             .printReport = "ppReportOutRIDDOR",
             .previewReport = "ppReportOutRIDDOR",
             .datasets = kAccidents,
             .opensOutstanding = true,
             .opens = {AccidentReports}},
            // The figures are counted by the database; no list is read.
            {.code = Overview,
             .printReport = "ppReportOverview",
             .previewReport = "ppReportOverview",
             .panelClass = "TFrameOverview"},
            // The matrix is read by the panel itself; the person editor opens what it needs.
            {.code = Competence,
             .printReport = "ppReportCompetence",
             .previewReport = "ppReportCompetence",
             .panelClass = "TFrameCompetence"},
        };
        QHash<int, WorkspaceDef> out;
        for (const WorkspaceDef &w : rows)
            out.insert(w.code, w);
        return out;
    }();
    return byCode;
}

} // namespace

const WorkspaceDef *definition(int code)
{
    auto it = table().constFind(code);
    return it == table().constEnd() ? nullptr : &*it;
}

QList<Code> codes()
{
    QList<Code> c;
    for (auto it = table().cbegin(); it != table().cend(); ++it)
        c << it->code;
    std::sort(c.begin(), c.end());
    return c;
}

Code fromNumber(int number)
{
    const WorkspaceDef *w = definition(number);
    return w ? w->code : None;
}

} // namespace Workspace
