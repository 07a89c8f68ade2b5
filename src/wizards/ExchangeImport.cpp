/*
 * Imports an exchange file into the database one assessment at a time and tells the host how each
 * one went. XMLLoad has the reader check the whole file, then hands each assessment to importOne.
 * importOne opens a user save on TdmDM and draws a new number. It lets resolve settle the name and
 * any missing lookup values through the host, then writes the assessment, its hazards with their
 * people at risk and PPE, and its permits. The save is committed only when no part failed and is
 * cancelled otherwise. Summary lines wait in m_lines or m_failedLines until the outcome is known,
 * and m_counts totals the whole run.
 */
#include "wizards/ExchangeImport.h"

#include "fb/Error.h"
#include "wizards/ExchangeHost.h"
#include "wizards/TdmDM.h"

#include <algorithm>

using namespace ExchangeFormat;

namespace {

// The source name that every log line of the import carries.
const QString kSource = QStringLiteral("TfrmEIWizard");
// Ends each assessment's block in the host's summary.
const QString kRule = QStringLiteral("----------");

} // namespace

ExchangeImport::ExchangeImport(TdmDM &dm, ExchangeHost &host) : m_dm(dm), m_host(host) {}

void ExchangeImport::log(const QString &message)
{
    m_dm.logger().Log(kSource, message);
}

ExchangeImport::Counts ExchangeImport::XMLLoad(ExchangeReader &file)
{
    // Counts and progress start over, so one object can run several imports in turn.
    m_counts = {};
    m_done = 0;
    log(QStringLiteral("[XMLLoad] Start"));
    log(QStringLiteral("[XMLLoad] Try load XML document"));
    // The whole file is checked before the first assessment is written: a file refused here
    // changes nothing.
    const Result<int> checked = file.check();
    if (!checked) {
        m_dm.logger().LogError(kSource, QStringLiteral("[XMLLoad] Error: ") + checked.error());
        m_counts.error = checked.error();
        return m_counts;
    }
    m_counts.loaded = true;
    // m_total is also the denominator that importOne reports progress against.
    m_counts.total = m_total = *checked;
    log(QStringLiteral("[XMLLoad] XML loaded"));
    m_host.progress(0, m_total);
    log(QStringLiteral("[XMLLoad] Load Risk Assessments Start"));
    // Each assessment is imported and then committed or cancelled inside this call, before the
    // reader moves on to the next one.
    const Result<> whole = file.read([this](Assessment &&a) { importOne(std::move(a)); });
    // For example, a check that counted 10 assessments and a read that stops after 4 adds 6 to
    // failed; max keeps the sum from going negative if more were handed over than counted.
    if (!whole) {
        // A save still open at this point is rolled back; cancelSave does nothing when none is
        // open, and assessments already committed stay.
        m_dm.cancelSave();
        m_dm.logger().LogError(kSource, QStringLiteral("[XMLLoad] Error: ") + whole.error());
        m_counts.error = whole.error();
        // What the file promised and did not deliver is not imported.
        m_counts.failed += std::max(0, m_total - m_done);
    }
    log(QStringLiteral("[XMLLoad] Load Risk Assessments Finish"));
    log(QStringLiteral("[XMLLoad] Finish"));
    return m_counts;
}

void ExchangeImport::partFailed(const QString &line, const QString &what)
{
    // A failed part is recorded as "LINE (what)": a permit named Hot Work gives "PERMIT ADD
    // FAILED!!! (Hot Work)". Any such line keeps the whole assessment out.
    m_failedLines << line + QStringLiteral(" (") + what + QLatin1Char(')');
    ++m_counts.partsFailed;
}

void ExchangeImport::importOne(Assessment &&a)
{
    // Both line lists hold the lines of the current assessment only.
    m_lines.clear();
    m_failedLines.clear();
    // One transaction for everything of this assessment, the number drawn first in it: a skipped
    // or failed assessment uses up its number too.
    m_dm.beginSave();
    const int number = m_dm.GenRANBR();
    TRiskAssessment &ra = a.ra;
    // Set before resolve, so the host is told the new number of the assessment it is asked about.
    ra.RA_NBR = number;
    bool saved = false;
    bool skipped = false;
    try {
        // A number below zero is how GenRANBR reports that no number could be drawn.
        if (number < 0) {
            m_failedLines << QStringLiteral("RISK ASSESSMENT ADD FAILED!!!");
        } else if (!resolve(ra)) {
            // resolve returns false only when the host declines to give a new name at a name
            // clash.
            skipped = true;
        } else if (!m_dm.RASave(ra)) {
            m_failedLines << QStringLiteral("RISK ASSESSMENT ADD FAILED!!!");
        } else {
            m_lines << QStringLiteral("Risk Assessment: ") + ra.name;
            log(QStringLiteral("[XMLLoad] New RA_NBR: ") + QString::number(number));
            XMLLoadHazards(number, a);
            XMLLoadPermits(number, a);
            // A hazard, person at risk, PPE or permit that failed has left a line in
            // m_failedLines, so the assessment is not saved even though RASave succeeded.
            saved = m_failedLines.isEmpty();
        }
    } catch (const fb::Error &e) {
        m_dm.logger().LogError(kSource, QStringLiteral("[XMLLoad] Error: ") + e.text());
        // An exception leaves saved false, so the save is cancelled below and the assessment is
        // counted as failed.
        saved = false;
    }
    if (saved && m_dm.saveFailures() > 0) {
        // Only the values the host added while resolving can fail without a line of their own.
        saved = false;
        m_failedLines << QStringLiteral("A department, location or author it needs could not be added.");
    }
    // Committed only now, after every part has been written; a commit error still turns the
    // assessment into a failure.
    if (saved) {
        const Result<> committed = m_dm.endSave();
        if (!committed) {
            saved = false;
            m_failedLines << QStringLiteral("The assessment could not be committed: ") + committed.error();
        }
    }
    // Every path that did not commit rolls back, so a skipped or failed assessment leaves none of
    // its rows behind.
    if (!saved) m_dm.cancelSave();

    // Skipped, imported and failed exclude one another, so each assessment adds one to exactly one
    // of these counts.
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
        // The add-failed line is shown once, whether the assessment itself failed or only one of
        // its parts.
        if (!m_failedLines.contains(QStringLiteral("RISK ASSESSMENT ADD FAILED!!!")))
            m_host.summary(QStringLiteral("RISK ASSESSMENT ADD FAILED!!!"));
        m_host.summary(QStringLiteral("Nothing of this risk assessment was imported."));
        m_host.summary(kRule);
        ++m_counts.failed;
    }
    // Progress moves on for every assessment, whatever its outcome.
    ++m_done;
    m_host.progress(m_done, m_total);
}

bool ExchangeImport::resolve(TRiskAssessment &ra)
{
    try {
        // A name already in the database goes to the host for renaming; the new name is not
        // checked again here.
        if (m_dm.qRANameCheck(ra.name)) {
            QString newName;
            if (!m_host.renameClash(ra.name, &newName)) return false;
            ra.name = newName;
        }
        // One Missing record is reused for all three questions, so a field set for an earlier
        // question stays filled when a later one is asked.
        ExchangeHost::Missing m;
        m.number = ra.RA_NBR;
        m.type = ra.riskAssessmentType;
        m.name = ra.name;
        // An empty name is left as it is, since the lookup query matches every row for an empty
        // text.
        if (!ra.departmentName.isEmpty() && m_dm.qDepartments(ra.departmentName).isEmpty()) {
            m.kind = ExchangeHost::Missing::Department;
            m.value = ra.departmentName;
            ra.departmentName = m_host.resolveMissing(m);
        }
        if (!ra.locationName.isEmpty() && m_dm.qLocations(ra.locationName).isEmpty()) {
            m.kind = ExchangeHost::Missing::Location;
            m.value = ra.locationName;
            // For a location, forename carries the department name as already resolved above.
            m.forename = ra.departmentName;
            ra.locationName = m_host.resolveMissing(m);
        }
        if (!ra.author.isEmpty() && m_dm.qAuthors(ra.author).isEmpty()) {
            m.kind = ExchangeHost::Missing::Author;
            // For an author, value carries the title and the remaining fields carry the parts of
            // the person's name.
            m.value = ra.authorTitle;
            m.forename = ra.authorForename;
            m.middleName = ra.authorMiddleName;
            m.surname = ra.authorSurname;
            m.gender = ra.authorGender;
            // Whatever the host returns replaces the value, an empty text included.
            ra.author = m_host.resolveMissing(m);
        }
    } catch (const fb::Error &e) {
        // Left to the save, which reports the assessment as failed.
        m_dm.logger().LogError(kSource, QStringLiteral("[XMLLoad] Error: ") + e.text());
    }
    return true;
}

void ExchangeImport::XMLLoadHazards(int number, const Assessment &a)
{
    log(QStringLiteral("[XMLLoadHazards] Start"));
    // A hazard that cannot be saved is not followed by its people at risk or PPE, which refer to
    // it by its description.
    for (const Hazard &h : a.hazards) {
        if (!m_dm.RAHazardSave(number, h.description, h.ratings)) {
            partFailed(QStringLiteral("HAZARD ADD FAILED!!!"), h.description);
            continue;
        }
        m_lines << QStringLiteral("Hazard: ") + h.description;
        log(QStringLiteral("[XMLLoadHazardPARs] Start"));
        for (const QString &par : h.pars) {
            // Parts are keyed by the new number and the hazard's description, the same key the
            // hazard was saved under.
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

void ExchangeImport::XMLLoadPermits(int number, const Assessment &a)
{
    log(QStringLiteral("[XMLLoadPermits] Start"));
    // Each permit is saved on its own; a failure is recorded and the remaining permits are still
    // tried.
    for (const QString &permit : a.permits) {
        if (m_dm.RAPermitSave(number, permit))
            m_lines << QStringLiteral("Permit: ") + permit;
        else
            partFailed(QStringLiteral("PERMIT ADD FAILED!!!"), permit);
    }
    log(QStringLiteral("[XMLLoadPermits] Finish"));
}
