/*
 * Builds the table of workspace definitions, keyed by code, on first use, and answers lookups on
 * it. Rows for record kinds come from kindList and outstanding, which fill the editor, dataset,
 * key and reports from the kind's registry entry. Everything else is given inline as designated
 * initialisers. The home, overview and competence rows are written out whole. definition, codes
 * and fromNumber all read that same static table.
 */
#include "data/Workspaces.h"

#include "data/RecordKind.h"
#include "data/ReportId.h"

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
// Shared lists keep a kind's workspace and its outstanding workspace opening the same datasets,
// for example Actions and OutActions.
const QStringList kActions{"Action", "ActionCat", "Person"};
const QStringList kAccidents{"Department", "Location", "Person", "PersonSkill", "AR",
                             "AccPer",     "FA",       "Action", "ActionCat"};
const QStringList kDSEAssessments{"Department", "Location",     "Person",  "PersonSkill", "Eqpt",     "EqptList",
                                  "DSEAss",     "DSEQuestions", "DSEAssQ", "Action",      "ActionCat"};

// The actions workspace also serves the editors of every kind of record an action may belong to.
const QList<Code> kActionsOpen{Actions,        Locations,      Personnel,       Equipment,       RiskAssessments,
                               DSEAssessments, EquipmentTests, AccidentReports, FirstAidReports, DiseaseReports};

// A kind's own workspace: its list, its editor and, unless given, its list report.
WorkspaceDef kindList(RecordKindId id, WorkspaceDef w)
{
    // Code, current list and editor always overwrite what the caller passed; the reports fall back
    // to the list report only when left empty.
    const RecordKind &k = RecordKinds::kind(id);
    w.code = k.workspace;
    w.currentList = k.dataset();
    w.editor = k.editor.toString();
    // EquipmentTest sets printReport, so only its preview takes the list report.
    if (w.printReport.isEmpty())
        w.printReport = k.listReport.toString();
    if (w.previewReport.isEmpty())
        w.previewReport = k.listReport.toString();
    return w;
}

// An outstanding list of a kind: its records are located in, and inserted into, the kind's list.
WorkspaceDef outstanding(RecordKindId id, WorkspaceDef w)
{
    // Unlike kindList, this keeps the caller's code, list and reports and adds only where a picked
    // row is found: the kind's dataset and key column.
    const RecordKind &k = RecordKinds::kind(id);
    w.editor = k.editor.toString();
    w.baseDataset = k.dataset();
    w.keyField = QLatin1String(k.key());
    w.opensOutstanding = true;
    return w;
}

const QHash<int, WorkspaceDef> &table()
{
    // A function-local static, so the lambda runs once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static const QHash<int, WorkspaceDef> byCode = [] {
        using K = RecordKindId;
        // Row order does not matter to lookups, which go by code; codes sorts its own result.
        const WorkspaceDef rows[] = {
            kindList(K::Organisation, {}),
            kindList(K::Department,
                     {.datasets = {"Department", "DepLocView", "Person", "Skill", "PersonSkill", "Action"},
                      .opens = {Departments}}),
            kindList(K::Location,
                     {.datasets = {"Department", "Location", "LocRAView", "Action", "ActionCat", "Person"},
                      .opens = {Locations}}),
            kindList(K::Person, {.datasets = kPersonnel, .opens = {Personnel}}),
            kindList(K::Equipment, {.datasets = kEquipment, .opens = {Equipment}}),
            kindList(K::RiskAssessment, {.datasets = kRiskAssessments, .opens = {RiskAssessments}}),
            kindList(K::Action, {.datasets = kActions, .opens = kActionsOpen}),
            kindList(K::Accident, {.datasets = kAccidents, .opens = {AccidentReports}}),
            kindList(K::CaseOfDisease,
                     {.datasets = {"Department", "Location", "Person", "COD", "Action", "ActionCat"},
                      .opens = {DiseaseReports}}),
            kindList(K::FirstAid,
                     {.datasets = {"Department", "Person", "FA", "Action", "ActionCat"}, .opens = {FirstAidReports}}),
            kindList(K::DSEAssessment, {.datasets = kDSEAssessments, .opens = {DSEAssessments}}),
            // Print gives the current test alone, Preview the list of all tests.
            kindList(K::EquipmentTest,
                     {.printReport = rpt::ET,
                      .datasets = {"Department", "Location", "Person", "PersonSkill", "Eqpt", "EqptList", "EqptTest",
                                   "Action", "ActionCat"},
                      .opens = {EquipmentTests}}),
            {.code = Home, .opensOutstanding = true},
            outstanding(K::Action,
                        {.code = OutActions,
                         .currentList = ds::OutActions,
                         .printReport = rpt::OutActions,
                         .previewReport = rpt::OutActions,
                         .datasets = kActions,
                         .opens = kActionsOpen}),
            outstanding(K::RiskAssessment,
                        {.code = OutRA,
                         .currentList = ds::OutRA,
                         .printReport = rpt::OutRA,
                         .previewReport = rpt::OutRA,
                         .datasets = kRiskAssessments,
                         .opens = {RiskAssessments}}),
            outstanding(K::DSEAssessment,
                        {.code = OutDSE,
                         .currentList = ds::OutDSE,
                         .printReport = rpt::OutDSE,
                         .previewReport = rpt::OutDSE,
                         .datasets = kDSEAssessments,
                         .opens = {DSEAssessments}}),
            outstanding(K::Equipment,
                        {.code = OutEqpt,
                         .currentList = ds::OutEqpt,
                         .keyAsText = true,
                         .printReport = rpt::OutEqpt,
                         .previewReport = rpt::OutEqpt,
                         .datasets = kEquipment,
                         .opens = {Equipment}}),
            outstanding(K::Person,
                        {.code = OutSkills,
                         .currentList = ds::OutPer,
                         .keyAsText = true,
                         .printReport = rpt::OutSkill,
                         .previewReport = rpt::OutSkill,
                         .datasets = kPersonnel,
                         .opens = {Personnel}}),
            outstanding(K::Accident,
                        {.code = OutRIDDOR,
                         .currentList = ds::OutRIDDOR,
                         .printReport = rpt::OutRIDDOR,
                         .previewReport = rpt::OutRIDDOR,
                         .datasets = kAccidents,
                         .opens = {AccidentReports}}),
            // The figures are counted by the database; no list is read.
            {.code = Overview,
             .printReport = rpt::Overview,
             .previewReport = rpt::Overview,
             .panelClass = "TFrameOverview"},
            // The matrix is read by the panel itself; the person editor opens what it needs.
            {.code = Competence,
             .printReport = rpt::Competence,
             .previewReport = rpt::Competence,
             .panelClass = "TFrameCompetence"},
        };
        QHash<int, WorkspaceDef> out;
        // QHash::insert replaces an existing entry, so two rows sharing a code would leave only
        // the later one.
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
    // The pointer refers into the static hash, which is never changed after it is built, so it
    // stays valid.
    return it == table().constEnd() ? nullptr : &*it;
}

QList<Code> codes()
{
    QList<Code> c;
    for (auto it = table().cbegin(); it != table().cend(); ++it)
        c << it->code;
    // QHash iterates in no set order; sorting gives ascending codes, e.g. 1 to 12, then 20 to 28.
    std::sort(c.begin(), c.end());
    return c;
}

Code fromNumber(int number)
{
    // A number with no row, such as 13, gives None; 27 gives Overview.
    const WorkspaceDef *w = definition(number);
    return w ? w->code : None;
}

} // namespace Workspace
