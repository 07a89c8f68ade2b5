#include "wizards/ExchangeImport.h"

#include "fb/Error.h"
#include "wizards/ExchangeHost.h"
#include "wizards/TdmDM.h"

#include <algorithm>

namespace {

const QString kSource = QStringLiteral("TfrmEIWizard");
const QString kRule = QStringLiteral("----------");

// Where each checked element goes; a text must fit every column it is written to.
struct Target
{
    const char *group, *element, *table, *column;
};
const Target kTargets[] = {
    {"RISK_ASSESSMENT", "RISK_ASSESSMENT_TYPE", "RISK_ASSESSMENT", "RISK_ASSESSMENT_TYPE"},
    {"RISK_ASSESSMENT", "RA_NAME", "RISK_ASSESSMENT", "RA_NAME"},
    {"RISK_ASSESSMENT", "RA_SCOPE", "RISK_ASSESSMENT", "RA_SCOPE"},
    {"RISK_ASSESSMENT", "DEPARTMENT_NAME", "RISK_ASSESSMENT", "DEPARTMENT_NAME"},
    {"RISK_ASSESSMENT", "DEPARTMENT_NAME", "DEPARTMENT", "DEPARTMENT_NAME"},
    {"RISK_ASSESSMENT", "LOCATION_NAME", "RISK_ASSESSMENT", "LOCATION_NAME"},
    {"RISK_ASSESSMENT", "LOCATION_NAME", "LOCATION", "LOCATION_NAME"},
    {"RISK_ASSESSMENT", "ACTIVITY_FREQUENCY", "RISK_ASSESSMENT", "ACTIVITY_FREQUENCY"},
    {"RISK_ASSESSMENT", "REFERENCE", "RISK_ASSESSMENT", "REFERENCE"},
    {"RISK_ASSESSMENT", "PROCESS", "RISK_ASSESSMENT", "PROCESS"},
    {"RISK_ASSESSMENT", "NOTES", "RISK_ASSESSMENT", "NOTES"},
    {"RISK_ASSESSMENT", "STATUS", "RISK_ASSESSMENT", "STATUS"},
    {"RISK_ASSESSMENT", "AUTHOR", "RISK_ASSESSMENT", "AUTHOR"},
    {"RISK_ASSESSMENT", "OUTSTANDING_ACTION", "RISK_ASSESSMENT", "OUTSTANDING_ACTION"},
    {"RISK_ASSESSMENT", "TITLE", "PERSON", "TITLE"},
    {"RISK_ASSESSMENT", "FORENAME", "PERSON", "FORENAME"},
    {"RISK_ASSESSMENT", "MIDDLE_NAME", "PERSON", "MIDDLE_NAME"},
    {"RISK_ASSESSMENT", "SURNAME", "PERSON", "SURNAME"},
    {"RA_HAZARD", "HAZARD_DESCRIPTION", "RA_HAZARD", "HAZARD_DESCRIPTION"},
    {"RA_HAZARD", "HAZARD_DESCRIPTION", "HAZARD", "HAZARD_DESCRIPTION"},
    {"RA_HAZ_PAR", "PAR_DESCRIPTION", "RA_HAZ_PAR", "PAR_DESCRIPTION"},
    {"RA_HAZ_PAR", "PAR_DESCRIPTION", "PEOPLE_AT_RISK", "PAR_DESCRIPTION"},
    {"RA_HAZ_PPE", "PPE_DESCRIPTION", "RA_HAZ_PPE", "PPE_DESCRIPTION"},
    {"RA_HAZ_PPE", "PPE_DESCRIPTION", "PPE", "PPE_DESCRIPTION"},
    {"RA_PERMIT", "PERMIT_DESCRIPTION", "RA_PERMIT", "PERMIT_DESCRIPTION"},
    {"RA_PERMIT", "PERMIT_DESCRIPTION", "PERMIT", "PERMIT_DESCRIPTION"},
};

} // namespace

ExchangeImport::ExchangeImport(TdmDM &dm, ExchangeHost &host) : m_dm(dm), m_host(host) {}

void ExchangeImport::log(const QString &message)
{
    m_dm.logger().Log(kSource, message);
}

ExchangeFile::Limits ExchangeImport::columnLimits(TdmDM &dm)
{
    // Text blobs have no character length and no limit.
    const TdmDM::Rows rows = dm.rows(QStringLiteral(
        "select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS "
        "rf "
        "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where f.RDB$CHARACTER_LENGTH is not null and "
        "rf.RDB$RELATION_NAME in ('RISK_ASSESSMENT', 'DEPARTMENT', 'LOCATION', 'PERSON', 'RA_HAZARD', 'HAZARD', "
        "'RA_HAZ_PAR', 'PEOPLE_AT_RISK', 'RA_HAZ_PPE', 'PPE', 'RA_PERMIT', 'PERMIT')"));
    QHash<QString, int> widths;
    for (const TdmDM::Row &r : rows)
        widths.insert(r.value(0).toString() + QLatin1Char('.') + r.value(1).toString(), r.value(2).toInt());
    const QStringList &ratings = TdmDM::hazardRatingColumns();
    ExchangeFile::Limits limits;
    auto fit = [&](const QString &key, const QString &column) {
        const int w = widths.value(column, 0);
        if (w <= 0) return;
        const int known = limits.value(key, 0);
        limits.insert(key, known > 0 ? std::min(known, w) : w);
    };
    for (const Target &t : kTargets)
        fit(QLatin1String(t.group) + QLatin1Char('/') + QLatin1String(t.element),
            QLatin1String(t.table) + QLatin1Char('.') + QLatin1String(t.column));
    for (const QString &c : ratings)
        fit(QStringLiteral("RA_HAZARD/") + c, QStringLiteral("RA_HAZARD.") + c);
    return limits;
}

ExchangeImport::Counts ExchangeImport::XMLLoad(ExchangeFile::Reader &file, int total, QString *error)
{
    m_counts = {};
    m_done = 0;
    m_total = total;
    error->clear();
    log(QStringLiteral("[XMLLoad] Start"));
    log(QStringLiteral("[XMLLoad] Try load XML document"));
    log(QStringLiteral("[XMLLoad] XML loaded"));
    m_host.progress(0, total);
    log(QStringLiteral("[XMLLoad] Load Risk Assessments Start"));
    const bool whole = file.read(
        [this](ExchangeFile::Assessment &&a) {
            importOne(std::move(a));
            return true;
        },
        error);
    if (!whole) {
        m_dm.cancelSave();
        m_dm.logger().LogError(kSource, QStringLiteral("[XMLLoad] Error: ") + *error);
        // What the file promised and did not deliver is not imported.
        m_counts.failed += std::max(0, total - m_done);
    }
    log(QStringLiteral("[XMLLoad] Load Risk Assessments Finish"));
    log(QStringLiteral("[XMLLoad] Finish"));
    return m_counts;
}

void ExchangeImport::partFailed(const QString &line, const QString &what)
{
    m_failedLines << line + QStringLiteral(" (") + what + QLatin1Char(')');
    ++m_counts.partsFailed;
}

void ExchangeImport::importOne(ExchangeFile::Assessment &&a)
{
    m_lines.clear();
    m_failedLines.clear();
    // One transaction for everything of this assessment, the number drawn first in it: a skipped
    // or failed assessment uses up its number too.
    m_dm.beginSave();
    const int number = m_dm.GenRANBR();
    TRiskAssessment &ra = a.ra;
    ra.RA_NBR = number;
    bool saved = false;
    bool skipped = false;
    try {
        if (number < 0) {
            m_failedLines << QStringLiteral("RISK ASSESSMENT ADD FAILED!!!");
        } else if (!resolve(ra)) {
            skipped = true;
        } else if (!m_dm.RASave(ra)) {
            m_failedLines << QStringLiteral("RISK ASSESSMENT ADD FAILED!!!");
        } else {
            m_lines << QStringLiteral("Risk Assessment: ") + ra.name;
            log(QStringLiteral("[XMLLoad] New RA_NBR: ") + QString::number(number));
            XMLLoadHazards(number, a);
            XMLLoadPermits(number, a);
            saved = m_failedLines.isEmpty();
        }
    } catch (const fb::Error &e) {
        m_dm.logger().LogError(kSource, QStringLiteral("[XMLLoad] Error: ") + e.text());
        saved = false;
    }
    if (saved && m_dm.saveFailures() > 0) {
        // Only the values the host added while resolving can fail without a line of their own.
        saved = false;
        m_failedLines << QStringLiteral("A department, location or author it needs could not be added.");
    }
    QString why;
    if (saved && !m_dm.endSave(&why)) {
        saved = false;
        m_failedLines << QStringLiteral("The assessment could not be committed: ") + why;
    }
    if (!saved) m_dm.cancelSave();

    if (skipped) {
        m_host.summary(QStringLiteral("Risk Assessment: ") + ra.name);
        m_host.summary(QStringLiteral("Risk Assessment SKIPPED!"));
        m_host.summary(kRule);
        ++m_counts.skipped;
    } else if (saved) {
        for (const QString &line : m_lines)
            m_host.summary(line);
        m_host.summary(kRule);
        ++m_counts.imported;
    } else {
        m_host.summary(QStringLiteral("Risk Assessment: ") + ra.name);
        for (const QString &line : m_failedLines)
            m_host.summary(line);
        if (!m_failedLines.contains(QStringLiteral("RISK ASSESSMENT ADD FAILED!!!")))
            m_host.summary(QStringLiteral("RISK ASSESSMENT ADD FAILED!!!"));
        m_host.summary(QStringLiteral("Nothing of this risk assessment was imported."));
        m_host.summary(kRule);
        ++m_counts.failed;
    }
    ++m_done;
    m_host.progress(m_done, m_total);
}

bool ExchangeImport::resolve(TRiskAssessment &ra)
{
    try {
        if (m_dm.qRANameCheck(ra.name)) {
            QString newName;
            if (!m_host.renameClash(ra.name, &newName)) return false;
            ra.name = newName;
        }
        ExchangeHost::Missing m;
        m.number = ra.RA_NBR;
        m.type = ra.riskAssessmentType;
        m.name = ra.name;
        if (!ra.departmentName.isEmpty() && m_dm.qDepartments(ra.departmentName).isEmpty()) {
            m.kind = ExchangeHost::Missing::Department;
            m.value = ra.departmentName;
            ra.departmentName = m_host.resolveMissing(m);
        }
        if (!ra.locationName.isEmpty() && m_dm.qLocations(ra.locationName).isEmpty()) {
            m.kind = ExchangeHost::Missing::Location;
            m.value = ra.locationName;
            m.forename = ra.departmentName;
            ra.locationName = m_host.resolveMissing(m);
        }
        if (!ra.author.isEmpty() && m_dm.qAuthors(ra.author).isEmpty()) {
            m.kind = ExchangeHost::Missing::Author;
            m.value = ra.authorTitle;
            m.forename = ra.authorForename;
            m.middleName = ra.authorMiddleName;
            m.surname = ra.authorSurname;
            m.gender = ra.authorGender;
            ra.author = m_host.resolveMissing(m);
        }
    } catch (const fb::Error &e) {
        // Left to the save, which reports the assessment as failed.
        m_dm.logger().LogError(kSource, QStringLiteral("[XMLLoad] Error: ") + e.text());
    }
    return true;
}

void ExchangeImport::XMLLoadHazards(int number, const ExchangeFile::Assessment &a)
{
    log(QStringLiteral("[XMLLoadHazards] Start"));
    for (const ExchangeFile::Hazard &h : a.hazards) {
        if (!m_dm.RAHazardSave(number, h.description, h.ratings)) {
            partFailed(QStringLiteral("HAZARD ADD FAILED!!!"), h.description);
            continue;
        }
        m_lines << QStringLiteral("Hazard: ") + h.description;
        log(QStringLiteral("[XMLLoadHazardPARs] Start"));
        for (const QString &par : h.pars) {
            if (m_dm.RAHazPARSave(number, h.description, par))
                m_lines << QStringLiteral("HazPAR: ") + par;
            else
                partFailed(QStringLiteral("HazPAR ADD FILED!!!"), h.description + QStringLiteral(": ") + par);
        }
        log(QStringLiteral("[XMLLoadHazardPARs] Finish"));
        log(QStringLiteral("[XMLLoadHazardPPEs] Start"));
        for (const QString &ppe : h.ppes) {
            if (m_dm.RAHazPPESave(number, h.description, ppe))
                m_lines << QStringLiteral("HazPPE: ") + ppe;
            else
                partFailed(QStringLiteral("HazPPE ADD FAILED!!!"), h.description + QStringLiteral(": ") + ppe);
        }
        log(QStringLiteral("[XMLLoadHazardPPEs] Finish"));
    }
    log(QStringLiteral("[XMLLoadHazards] Finish"));
}

void ExchangeImport::XMLLoadPermits(int number, const ExchangeFile::Assessment &a)
{
    log(QStringLiteral("[XMLLoadPermits] Start"));
    for (const QString &permit : a.permits) {
        if (m_dm.RAPermitSave(number, permit))
            m_lines << QStringLiteral("Permit: ") + permit;
        else
            partFailed(QStringLiteral("PERMIT ADD FAILED!!!"), permit);
    }
    log(QStringLiteral("[XMLLoadPermits] Finish"));
}
