/*
 * Holds the fixed layout of every list panel and answers lookups about workspaces. buildPanels()
 * makes one PanelDef per workspace code, with its grid columns, detail boxes and filters, using
 * the short helpers C, L, B, M and F. panels() builds that table on its first use and only reads
 * it afterwards. panel() looks codes up in that table, while exists() and workspace() ask
 * Workspace::definition() instead, so the two can disagree for a code. isSortable(), picture() and
 * wizardPicture() are fixed lookups used by the main window's sort, group bar and wizard commands.
 */
#include "ui/main/WorkspaceDefs.h"

#include "data/DatasetId.h"
#include "ui/widgets/FixedLists.h"

#include <QHash>

namespace WorkspaceDefs {

using namespace Workspace;

namespace {

using Cols = QVector<GridColumn>;

// A plain grid column: it has no title of its own and its value list is left empty (the explicit
// {}), so the column is not tied to a fixed list; width defaults to 0 when not given.
GridColumn C(const char *field, int width = 0)
{
    return GridColumn{QLatin1String(field), QString(), width, {}};
}
// The same column with its own title, as in C("PERSON_NAME", "Injured Person Name", 224); the
// fourth member is left to aggregate initialisation, which leaves the value list empty just as the
// first overload does.
GridColumn C(const char *field, const char *title, int width = 0)
{
    return GridColumn{QLatin1String(field), QLatin1String(title), width};
}
// A column whose values come from a fixed list.
GridColumn L(const char *field, const QStringList &values, int width = 0)
{
    // Overloads are told apart by the second argument: a QStringList picks this one, a string
    // title picks the next, e.g. L("GENDER", FixedLists::genders()) versus L("ONLINE_ASSESSMENT",
    // "Online", FixedLists::yesNo()).
    return GridColumn{QLatin1String(field), QString(), width, values};
}
GridColumn L(const char *field, const char *title, const QStringList &values, int width = 0)
{
    return GridColumn{QLatin1String(field), QLatin1String(title), width, values};
}
// A one-line detail box; it and M differ only in the third member, false here and true in M, which
// this table uses for NOTES and other free text.
DetailBox B(const char *field, const char *label = "") { return DetailBox{QLatin1String(field), QLatin1String(label), false}; }
DetailBox M(const char *field, const char *label = "") { return DetailBox{QLatin1String(field), QLatin1String(label), true}; }
// An item with no expression is how each "All" entry is written; the others carry a condition on a
// column, such as "STATUS = 'Draft'".
FilterItem F(const char *caption, const char *expression = "")
{
    return FilterItem{QLatin1String(caption), QLatin1String(expression)};
}

// Returns a new vector on each call, so a panel can extend its own copy (Personnel adds an email
// box) without changing the Organisation, Department or any other panel's address group.
QVector<DetailBox> address()
{
    return {B("PROPERTY_REFERENCE"), B("STREET"), B("LOCALITY"), B("POSTAL_TOWN"), B("COUNTY"), B("POSTAL_CODE")};
}

// Shared by the DSE Assessment and Equipment Test panels; it reads the Lkup fields, not the
// assessment's or test's own columns.
DetailGroup equipmentDetails()
{
    return {QStringLiteral("Equipment Details:"),
            {B("LkupEqptSerial", "Serial No."), B("LkupEqptDescription"), B("LkupEqptSubLoc"),
             B("LkupEqptLoc", "Location:"), B("LkupEqptDep")}};
}

// Shared by the Equipment and Outstanding Equipment panels so both offer the same seven status
// choices, "All" first.
QVector<FilterItem> equipmentStatusFilters()
{
    return {F("All"), F("In Use", "STATUS = 'In Use'"), F("Withdrawn", "STATUS = 'Withdrawn'"),
            F("Temp. Withdrawn", "STATUS = 'Temp. Withdrawn'"), F("For Disposal", "STATUS = 'For Disposal'"),
            F("Disposed", "STATUS = 'Disposed'"), F("Failed Test", "STATUS = 'Failed Test'")};
}

// Each braced block builds one panel: designated initialisers set code, class name, title and
// dataset, then columns, details and filters are filled in before add() stores it under its code.
QHash<int, PanelDef> buildPanels()
{
    QHash<int, PanelDef> p;
    // d is taken by value, so add(d) copies the local definition and that copy is moved into the
    // hash; a second definition with the same code would replace the first.
    auto add = [&](PanelDef d) { p.insert(d.code, std::move(d)); };

    {
        // hasGrid is false only here: the organisation panel is detail groups alone, which fits
        // TFrmMain::ExportList exporting it field by field rather than through a grid.
        PanelDef d{.code = Organisation,
                   .className = "TFrameOrg",
                   .title = "Organisation",
                   .dataset = ds::Org,
                   .hasGrid = false};
        // The first group has no title, so the name and type of work stand above the titled
        // groups.
        DetailGroup main{QString(), {B("ORG_NAME", "Organisation Name:"), B("TYPE_OF_WORK", "Type of Work:")}};
        d.details = {main,
                     {QStringLiteral("Address:"), address()},
                     {QStringLiteral("Contact Details:"),
                      {B("TEL_NBR1", "Tel. No. (1):"), B("TEL_NBR2", "Tel No. (2):"), B("FAX_NBR", "Fax:"),
                       B("EMAIL_ADDR1", "Email (1):"), B("EMAIL_ADDR2", "Email (2):"), B("WEB_SITE", "Web:")}},
                     {QStringLiteral("Emergency:"),
                      {B("FIRE_TEL_NBR", "Fire:"), B("AMBULANCE_TEL_NBR", "Ambulance:"), B("POLICE_TEL_NBR", "Police:"),
                       B("SECURITY_TEL_NBR", "Security:")}},
                     {QStringLiteral("Notes:"), {M("NOTES")}}};
        add(d);
    }
    {
        PanelDef d{
            .code = Departments, .className = "TFrameDep", .title = "Departments", .dataset = ds::Department};
        d.columns = Cols{C("DEPARTMENT_NAME", 247), C("DEPARTMENT_MANAGER", 203), C("TEL_NBR1", 156), C("TEL_NBR2", 132)};
        d.details = {{QStringLiteral("Address"), address()},
                     {QStringLiteral("Contact Details"),
                      {B("FAX_NBR", "Fax:"), B("EMAIL_ADDR1", "eMail (1):"), B("EMAIL_ADDR2", "eMail (2):"),
                       B("WEB_SITE", "Web:")}},
                     {QStringLiteral("Notes"), {M("NOTES")}}};
        add(d);
    }
    {
        PanelDef d{.code = Locations, .className = "TFrameLoc", .title = "Locations", .dataset = ds::Location};
        d.columns = Cols{C("LOCATION_NAME", 301), C("DEPARTMENT_NAME", 342), C("TEL_NBR", 109)};
        d.details = {{QStringLiteral("Notes:"), {M("NOTES")}},
                     {QStringLiteral("How to get there:"), {M("HOW_TO_GET_THERE")}}};
        add(d);
    }
    {
        PanelDef d{.code = Personnel, .className = "TFramePer", .title = "Personnel", .dataset = ds::Person};
        d.columns = Cols{C("FULL_NAME", 194), C("APPOINTMENT", 129), C("DEPARTMENT_NAME", 141),
                         C("TEL_NBR"),        C("MOBILE_NBR"),       C("PAGER_NBR")};
        // Seven boxes: the six of address() followed by the email box.
        QVector<DetailBox> addr = address();
        addr.append(B("EMAIL_ADDR", "Email:"));
        d.details = {{QStringLiteral("Address:"), addr}, {QStringLiteral("Notes:"), {M("NOTES")}}};
        add(d);
    }
    {
        PanelDef d{
            .code = Equipment, .className = "TFrameEqpt", .title = "Equipment/Assets", .dataset = ds::Eqpt};
        d.columns = Cols{C("EQUIPMENT_ID", 79),
                         C("SERIAL_NUMBER", 90),
                         C("EQUIPMENT_DESCRIPTION", 214),
                         L("STATUS", FixedLists::equipmentStatuses()),
                         C("NEXT_TEST_DATE"),
                         L("DSE_IND", FixedLists::yesNo()),
                         C("DEPARTMENT_NAME"),
                         C("LOCATION_NAME")};
        // Equipment is the only base list here with filters, taken from equipmentStatusFilters().
        d.details = {{QStringLiteral("Location Details:"), {B("DEPARTMENT_NAME"), B("LOCATION_NAME"), B("SUB_LOCATION")}},
                     {QStringLiteral("Notes:"), {M("NOTES")}}};
        d.filters = equipmentStatusFilters();
        add(d);
    }
    {
        PanelDef d{
            .code = RiskAssessments, .className = "TFrameRA", .title = "Risk Assessments", .dataset = ds::RA};
        d.columns = Cols{C("RA_NBR"),
                         L("RISK_ASSESSMENT_TYPE", FixedLists::raTypes(), 77),
                         C("RA_NAME", 207),
                         C("LAST_REVIEW_DATE"),
                         C("NEXT_REVIEW_DATE"),
                         L("STATUS", FixedLists::raStatuses(), 57),
                         C("STATUS_DATE"),
                         C("DEPARTMENT_NAME", 207),
                         C("LOCATION_NAME", 123),
                         C("AUTHOR")};
        d.details = {{QStringLiteral("RA Details:"),
                      {B("DEPARTMENT_NAME", "Department:"), B("LOCATION_NAME", "Location Name:"),
                       B("ACTIVITY_FREQUENCY", "Frequency:"), B("AUTHOR", "Author:")}},
                     {QStringLiteral("Notes:"), {M("NOTES")}},
                     {QStringLiteral("Scope:"), {M("RA_SCOPE")}},
                     {QStringLiteral("Reference:"), {B("REFERENCE")}}};
        d.filters = {F("All "), F("Draft", "STATUS = 'Draft'"), F("Under Review", "STATUS = 'Under Review'"),
                     F("Completed", "STATUS = 'Completed'")};
        add(d);
    }
    {
        PanelDef d{.code = Actions, .className = "TFrameAct", .title = "Actions", .dataset = ds::Action};
        d.columns = Cols{C("ACTION_NBR", 53),
                         C("ACTION_CATEGORY", 60),
                         C("ACTION_DESCRIPTION", 308),
                         L("PRIORITY", FixedLists::actionPriorities()),
                         C("COMPLETE_BY_DATE"),
                         C("OWNER_NAME", 131),
                         L("STATUS", FixedLists::actionStatuses()),
                         L("ASSOCIATED_RECORD_TYPE", "Assoc. Rec. Type", FixedLists::recordTypes())};
        d.details = {{QStringLiteral("Notes:"), {M("NOTES")}},
                     {QStringLiteral("Action to be taken:"), {M("ACTION_TO_BE_TAKEN")}}};
        // Unlike the outstanding list below, this one starts with "All" and also offers
        // "Complete".
        d.filters = {F("All"), F("All Outstanding", "STATUS <> 'Complete'"), F("Not Started", "STATUS = 'Not Started'"),
                     F("In Progress", "STATUS = 'In Progress'"), F("On Hold", "STATUS = 'On Hold'"),
                     F("Complete", "STATUS = 'Complete'")};
        add(d);
    }
    {
        PanelDef d{
            .code = AccidentReports, .className = "TFrameAR", .title = "Accident Reports", .dataset = ds::AR};
        d.columns = Cols{C("ACCIDENT_NBR"),
                         C("AUTHOR_NAME", 342),
                         C("INCIDENT_DATE", 64),
                         C("INCIDENT_TIME", 64),
                         L("RIDDOR_REPORTABLE", FixedLists::yesNo(), 64),
                         C("REPORT_DATE")};
        // Only Accident Reports sets a second dataset; its injured persons show in a second grid,
        // which TFrmMain::ExportList checks through secondGrid(). This panel defines no detail
        // boxes.
        d.secondDataset = ds::AccPer;
        d.secondColumns = Cols{C("PERSON_NAME", "Injured Person Name", 224), C("TEL_NBR", 125),   C("AGE", 56),
                               L("GENDER", FixedLists::genders()),           C("JOB_TITLE", 167), C("DEPARTMENT_NAME")};
        add(d);
    }
    {
        PanelDef d{.code = DiseaseReports,
                   .className = "TFrameCOD",
                   .title = "Case of Disease Reports",
                   .dataset = ds::COD};
        d.columns = Cols{C("COD_NBR", 47),
                         C("AUTHOR_NAME", 194),
                         C("REPORT_DATE"),
                         C("PERSON_NAME", 167),
                         C("DOB"),
                         C("JOB_TITLE", 132),
                         L("GENDER", FixedLists::genders())};
        d.details = {{QStringLiteral("Disease Details:"),
                      {M("DISEASE_REPORTING", "Disease:"), B("DR_STATEMENT_DATE", "Doctors Statement Date:"),
                       M("DR_NAME_AND_ADDR", "Doctors Name and Address:")}}};
        add(d);
    }
    {
        PanelDef d{
            .code = FirstAidReports, .className = "TFrameFA", .title = "First Aid Reports", .dataset = ds::FA};
        d.columns = Cols{C("FA_NBR"), C("CRV_ACCIDENT_NBR"), C("INCIDENT_TIME"), C("INCIDENT_DATE"), C("PERSON_NAME", 240),
                         C("NAME_OF_CARE_PROVIDER")};
        d.details = {{QStringLiteral("Person Details:"),
                      {B("TEL_NBR", "Tel. No."), M("PERSON_ADDR", "Address:"), B("AGE", "Age:"), B("GENDER", "Gender:")}},
                     {QStringLiteral("First Aid Details:"),
                      {B("AMBULANCE_REQUIRED", "Ambulance Require:"), M("INJURY_OR_CONDITION", "Injury/Condition:"),
                       M("TREATMENT", "Treatment:")}}};
        add(d);
    }
    {
        PanelDef d{.code = DSEAssessments,
                   .className = "TFrameDSE",
                   .title = "Display Sceen Equipment Assessments",
                   .dataset = ds::DSEAss};
        d.columns = Cols{C("DSE_USER_NAME", 156),
                         C("EQUIPMENT_ID", 148),
                         C("ASSESSMENT_DATE", "Date", 62),
                         C("DSE_ASSESSMENT_NBR", "Assess. No."),
                         L("ONLINE_ASSESSMENT", "Online", FixedLists::yesNo()),
                         L("ATTENDED_TRG", "Training", FixedLists::yesNo(), 44),
                         L("RECEIVED_INFO", "Info.", FixedLists::yesNo(), 32),
                         L("RISK_STATUS", FixedLists::dseRisks(), 75),
                         L("OUTSTANDING_PROBLEMS", "Outstanding Probs.", FixedLists::yesNo()),
                         C("NEXT_DSE_ASSESSMENT_DATE")};
        d.details = {{QStringLiteral("Notes:"), {M("NOTES")}},
                     equipmentDetails(),
                     {QStringLiteral("Assessment:"),
                      {B("ASSESSOR_NAME", "Assessor:"), B("DOCUMENTATION_LOCATION", "Documents:"),
                       M("PROBLEM_DETAILS", "Outstanding Problem:")}}};
        d.filters = {F("All"),
                     F("Minimal Risk", "RISK_STATUS = 'Minimal'"),
                     F("Low Risk", "RISK_STATUS = 'Low'"),
                     F("Medium Risk", "RISK_STATUS = 'Medium'"),
                     F("High Risk", "RISK_STATUS = 'High'"),
                     F("Outstanding Problems", "OUTSTANDING_PROBLEMS = 'Yes'")};
        add(d);
    }
    {
        PanelDef d{.code = EquipmentTests,
                   .className = "TFrameEqptTest",
                   .title = "Equipment Tests",
                   .dataset = ds::EqptTest};
        d.columns = Cols{C("EQUIPMENT_TEST_NBR"),
                         C("TEST_DATE", 74),
                         L("TEST_RESULT", FixedLists::testResults(), 119),
                         C("EQUIPMENT_ID", 121),
                         C("LkupEqptDescription", 225),
                         C("LkupEqptSerial", 169)};
        d.details = {equipmentDetails(),
                     {QStringLiteral("Notes:"), {M("NOTES")}},
                     {QStringLiteral("Test:"),
                      {B("TESTER_NAME", "Tester:"), B("DOCUMENTATION_LOCATION", "Documentation Location:"),
                       M("FAIL_DETAILS", "Fail Details:")}}};
        add(d);
    }

    // Outstanding items: a grid and a filter, no detail boxes.
    {
        // Its filters start at "All Outstanding" and have neither "All" nor "Complete", so every
        // choice hides completed actions.
        PanelDef d{.code = OutActions,
                   .className = "TFrameOutAction",
                   .title = "Actions that have exceeded the 'Complete by Date'.",
                   .dataset = ds::OutActions};
        d.columns = Cols{C("ACTION_NBR"),
                         C("ACTION_CATEGORY"),
                         C("ACTION_DESCRIPTION"),
                         L("PRIORITY", FixedLists::actionPriorities()),
                         C("OWNER_NAME"),
                         C("COMPLETE_BY_DATE"),
                         L("STATUS", FixedLists::actionStatuses()),
                         L("ASSOCIATED_RECORD_TYPE", FixedLists::recordTypes())};
        d.filters = {F("All Outstanding", "STATUS <> 'Complete'"), F("Not Started", "STATUS = 'Not Started'"),
                     F("In Progress", "STATUS = 'In Progress'"), F("On Hold", "STATUS = 'On Hold'")};
        add(d);
    }
    {
        PanelDef d{.code = OutRA,
                   .className = "TFrameOutRA",
                   .title = "Risk Assessments that require Review or have not been completed",
                   .dataset = ds::OutRA};
        d.columns = Cols{C("RA_NBR", 48),
                         C("RA_NAME", 304),
                         C("LAST_REVIEW_DATE", 99),
                         C("NEXT_REVIEW_DATE"),
                         L("STATUS", FixedLists::raStatuses(), 87),
                         C("STATUS_DATE")};
        // A completed assessment is listed only because its review is due.
        d.filters = {F("All "), F("Draft", "STATUS = 'Draft'"), F("Under Review", "STATUS = 'Under Review'"),
                     F("Requires Review", "STATUS = 'Completed'")};
        add(d);
    }
    {
        PanelDef d{.code = OutDSE,
                   .className = "TFrameOutDSE",
                   .title = "DSE Assessments that are due for Re-Assessment",
                   .dataset = ds::OutDSE};
        d.columns = Cols{C("DSE_USER_NAME", 165),
                         C("DSE_ASSESSMENT_NBR"),
                         C("ASSESSMENT_DATE"),
                         C("EQUIPMENT_ID", 177),
                         C("EQUIPMENT_DESCRIPTION", 187),
                         C("NEXT_DSE_ASSESSMENT_DATE"),
                         L("OUTSTANDING_PROBLEMS", FixedLists::yesNo())};
        add(d);
    }
    {
        PanelDef d{.code = OutEqpt,
                   .className = "TFrameOutEqpt",
                   .title = "Equipment that require Testing or have Failed a Test",
                   .dataset = ds::OutEqpt};
        d.columns = Cols{C("EQUIPMENT_ID", 123),
                         C("SERIAL_NUMBER", 123),
                         C("EQUIPMENT_DESCRIPTION", 197),
                         L("DSE_IND", FixedLists::yesNo()),
                         L("STATUS", FixedLists::equipmentStatuses()),
                         C("NEXT_TEST_DATE"),
                         C("DEPARTMENT_NAME", 216),
                         C("LOCATION_NAME")};
        d.filters = equipmentStatusFilters();
        add(d);
    }
    {
        PanelDef d{.code = OutSkills,
                   .className = "TFrameOutPer",
                   .title = "Personnel who have Skills which need Re-Qualification",
                   .dataset = ds::OutPer};
        d.columns = Cols{C("FULL_NAME", 263), C("SKILL_DESCRIPTION", 352), C("QUALIFICATION_DATE", 73),
                         C("REQUALIFICATION_DATE")};
        add(d);
    }
    {
        PanelDef d{.code = OutRIDDOR,
                   .className = "TFrameOutRIDDOR",
                   .title = "Accidents that must be reported under RIDDOR, and by when",
                   .dataset = ds::OutRIDDOR};
        d.columns = Cols{C("ACCIDENT_NBR", 80), C("INCIDENT_DATE", 99), C("CATEGORY", 304),
                         C("NOTIFY", 99),       C("DUE_DATE", 99),      C("DAYS_LEFT", 80)};
        // Set on no other panel: DAYS_LEFT is the column named as the overdue one for the RIDDOR
        // list.
        d.overdueField = QStringLiteral("DAYS_LEFT");
        add(d);
    }
    return p;
}

// A function-local static, built on the first call (C++ makes that first initialisation
// thread-safe) and never changed afterwards, so pointers handed out by panel() stay valid for the
// program's life.
const QHash<int, PanelDef> &panels()
{
    static const QHash<int, PanelDef> p = buildPanels();
    return p;
}

} // namespace

// Answers from Workspace::definition(), not from the panel table: TFrmMain::SwitchWorkspace
// dereferences panel(code) for every existing workspace that has no panelClass and is not Home, so
// each such code needs an entry in buildPanels().
bool exists(Workspace::Code code)
{
    return Workspace::definition(code) != nullptr;
}

// nullptr for any code without a PanelDef, Home for one, since buildPanels() adds none for it.
const PanelDef *panel(Workspace::Code code)
{
    // Both calls return the same static hash, so the iterator from constFind can be compared with
    // constEnd.
    auto it = panels().constFind(code);
    return it == panels().constEnd() ? nullptr : &*it;
}

const WorkspaceDef *workspace(Workspace::Code code)
{
    return Workspace::definition(code);
}

// Names of datasets whose lists sortCurrentList() may reorder; ds::Org is not among them, so
// choosing a search field on the organisation changes no order.
bool isSortable(const QString &name)
{
    static const QStringList sortable = {
        ds::OutActions, ds::OutDSE, ds::OutRA, ds::OutEqpt, ds::OutPer, ds::Action,     ds::RA,       ds::DSEAss, ds::Eqpt,
        ds::EqptTest,   ds::AR,     ds::FA,    ds::COD,     ds::Department, ds::Location, ds::Person, ds::OutRIDDOR};
    return sortable.contains(name);
}

// Each outstanding list shares its base workspace's icon, e.g. OutRIDDOR with AccidentReports and
// OutSkills and Competence with Personnel; Overview gets Preview and Home or any code not named
// falls to the Home icon.
Icons::Id picture(Workspace::Code code)
{
    switch (code) {
    case Organisation: return Icons::Organisation;
    case Departments: return Icons::Departments;
    case Locations: return Icons::Locations;
    case Personnel:
    case OutSkills:
    case Competence:
        return Icons::Personnel;
    case Equipment:
    case OutEqpt: return Icons::Equipment;
    case RiskAssessments:
    case OutRA: return Icons::RiskAssessments;
    case Actions:
    case OutActions: return Icons::Actions;
    case AccidentReports:
    case OutRIDDOR: return Icons::Accidents;
    case DiseaseReports: return Icons::Diseases;
    case FirstAidReports: return Icons::FirstAid;
    case DSEAssessments:
    case OutDSE: return Icons::DSEAssessments;
    case EquipmentTests: return Icons::EquipmentTests;
    case Overview:
        return Icons::Preview;
    default: return Icons::Home;
    }
}

// The four keys are the creating wizard commands of WizardLauncher::commands(); any other name,
// ActionWizIE included, gets the ImportExport icon through the default of value().
Icons::Id wizardPicture(const QString &command)
{
    static const QHash<QString, Icons::Id> pictures{{QStringLiteral("ActionWizRA"), Icons::RiskAssessments},
                                                    {QStringLiteral("ActionWizDSE"), Icons::DSEAssessments},
                                                    {QStringLiteral("ActionWizAcc"), Icons::Accidents},
                                                    {QStringLiteral("ActionWizFA"), Icons::FirstAid}};
    return pictures.value(command, Icons::ImportExport);
}

} // namespace WorkspaceDefs
