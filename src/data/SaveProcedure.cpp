/*
 * Builds each save procedure's parameter list and its EXECUTE PROCEDURE text from the dataset
 * definitions. The parameters are the dataset's fields without the audit columns and those the
 * procedure lists in without, followed by its extra columns. Each parameter is named "A" plus its
 * column unless renamed gives another name. The SaveProcedures namespace declares the procedures,
 * and all() lists them.
 */
#include "data/SaveProcedure.h"

#include "data/DatasetDefs.h"

#include <QHash>

#include <algorithm>

namespace {

const DatasetDef *definition(DatasetId id)
{
    // Built once, at the first lookup.
    static const QVector<DatasetDef> defs = allDatasetDefinitions();
    const auto it = std::find_if(defs.begin(), defs.end(), [id](const DatasetDef &d) { return id == d.name; });
    // A dataset without a definition gives null, and the procedure then has only its extra
    // columns.
    return it == defs.end() ? nullptr : &*it;
}

bool isAuditColumn(const QString &c)
{
    // These columns are never passed as parameters.
    return c == QLatin1String("CREATED_BY") || c == QLatin1String("CREATED_ON") || c == QLatin1String("UPDATED_BY") ||
           c == QLatin1String("UPDATED_ON");
}

bool listed(std::span<const char *const> names, const QString &column)
{
    return std::any_of(names.begin(), names.end(), [&column](const char *n) { return column == QLatin1String(n); });
}

} // namespace

QVector<SaveProcedure::Parameter> SaveProcedure::parameters() const
{
    QStringList columns;
    if (const DatasetDef *def = definition(dataset)) {
        for (const FieldDef &f : def->fields) {
            // Parameters keep the order of the definition's fields.
            if (!isAuditColumn(f.name) && !listed(without, f.name)) columns << f.name;
        }
    }
    // Extra columns follow the fields.
    for (const char *c : extra)
        columns << QLatin1String(c);
    QVector<Parameter> out;
    for (const QString &c : columns) {
        const auto r = std::find_if(renamed.begin(), renamed.end(),
                                    [&c](const Renamed &n) { return c == QLatin1String(n.column); });
        // WHAT_HAPPENED becomes AWHAT_HAPPENED. A renamed column takes its given name instead.
        out.append({c, r == renamed.end() ? QLatin1Char('A') + c : QLatin1String(r->parameter)});
    }
    return out;
}

QString SaveProcedure::statement() const
{
    QStringList names;
    for (const Parameter &p : parameters())
        names << QLatin1Char(':') + p.name;
    // For columns X and Y this gives "EXECUTE PROCEDURE P_RA_PERMIT_SAVE (:AX, :AY)".
    return QStringLiteral("EXECUTE PROCEDURE ") + QLatin1String(name) + QStringLiteral(" (") +
           names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

namespace SaveProcedures {

namespace {
// Passed after the risk assessment's own fields.
constexpr const char *kRAExtra[] = {"OUTSTANDING_ACTION"};
// The organisation's details come from the organisation row; the RIDDOR decision, the HSE
// reference and the death report are recorded in the editor afterwards.
constexpr const char *kAccidentWithout[] = {"NAME_OF_ORG",
                                            "ORG_ADDR",
                                            "WHAT_DOES_ORG_DO",
                                            "HSE_REFERENCE",
                                            "DEATH_REPORT_DATE",
                                            "RIDDOR_DECISION_REASON",
                                            "RIDDOR_DECIDED_CATEGORY",
                                            "RIDDOR_DECIDED_BY",
                                            "RIDDOR_DECIDED_ON"};
// Firebird names are at most 31 characters.
constexpr SaveProcedure::Renamed kAccidentRenamed[] = {
    {"DID_INCIDENT_HAPPEN_AT_ORG_ADDR", "ADID_INCIDENT_HAPPEN_AT_ORG"}};
// The consent to share with safety representatives is asked in the editors, not the wizards.
constexpr const char *kInjuredPersonWithout[] = {"DEATH_NOTED_ON", "CONSENT_SAFETY_REPS"};
constexpr const char *kFirstAidWithout[] = {"CONSENT_SAFETY_REPS"};
} // namespace

// Each procedure names its dataset; without, renamed and extra default to empty.
const SaveProcedure RiskAssessment{.name = "P_RISK_ASSESSMENT_SAVE", .dataset = ds::RA, .extra = kRAExtra};
const SaveProcedure RAHazard{.name = "P_RA_HAZARD_SAVE", .dataset = ds::RAHaz};
const SaveProcedure RAHazPPE{.name = "P_RA_HAZ_PPE_SAVE", .dataset = ds::RAHazPPE};
const SaveProcedure RAHazPAR{.name = "P_RA_HAZ_PAR_SAVE", .dataset = ds::RAHazPAR};
const SaveProcedure RAPermit{.name = "P_RA_PERMIT_SAVE", .dataset = ds::RAPermit};
const SaveProcedure Accident{
    .name = "P_ACCIDENT_SAVE", .dataset = ds::AR, .without = kAccidentWithout, .renamed = kAccidentRenamed};
const SaveProcedure InjuredPerson{
    .name = "P_ACCIDENT_INJURED_PERSON_SAVE", .dataset = ds::AccPer, .without = kInjuredPersonWithout};
const SaveProcedure FirstAid{.name = "P_FIRST_AID_TREATMENT_SAVE", .dataset = ds::FA, .without = kFirstAidWithout};
const SaveProcedure DSEAssessment{.name = "P_DSE_ASSESSMENT_SAVE", .dataset = ds::DSEAss};
const SaveProcedure DSEAssessmentQuestion{.name = "P_DSE_ASSESSMENT_QUESTION_SAVE", .dataset = ds::DSEAssQ};
const SaveProcedure Action{.name = "P_ACTION_LIST_SAVE", .dataset = ds::Action};

std::span<const SaveProcedure *const> all()
{
    static const SaveProcedure *const procedures[] = {
        &RiskAssessment, &RAHazard,      &RAHazPPE, &RAHazPAR,      &RAPermit,
        &Accident,       &InjuredPerson, &FirstAid, &DSEAssessment, &DSEAssessmentQuestion,
        &Action};
    // The span views a static array, so it stays valid for the whole program.
    return procedures;
}

} // namespace SaveProcedures
