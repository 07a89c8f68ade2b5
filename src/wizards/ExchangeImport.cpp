#include "wizards/ExchangeImport.h"

#include "fb/Error.h"
#include "wizards/ExchangeFile.h"
#include "wizards/ExchangeHost.h"
#include "wizards/TdmDM.h"

namespace {

const QString kSource = QStringLiteral("TfrmEIWizard");
const QString kRule = QStringLiteral("----------");

} // namespace

ExchangeImport::ExchangeImport(TdmDM &dm, ExchangeHost &host) : m_dm(dm), m_host(host) {}

void ExchangeImport::log(const QString &message) { m_dm.logger().Log(kSource, message); }

ExchangeImport::Counts ExchangeImport::XMLLoad(const ExchangeFile &file)
{
    m_counts = {};
    log(QStringLiteral("[XMLLoad] Start"));
    log(QStringLiteral("[XMLLoad] Try load XML document"));
    log(QStringLiteral("[XMLLoad] XML loaded"));
    const int total = file.assessments.size();
    m_host.progress(0, total);
    log(QStringLiteral("[XMLLoad] Load Risk Assessments Start"));
    for (int i = 0; i < total; ++i) {
        // Drawn before anything else: a skipped assessment uses up its number too.
        const int number = m_dm.GenRANBR();
        TRiskAssessment ra = file.assessments.at(i).ra;
        ra.RA_NBR = number;
        bool saved = false;
        if (number < 0) {
            m_host.summary(QStringLiteral("RISK ASSESSMENT ADD FAILED!!!"));
            ++m_counts.failed;
        } else if (!resolve(ra)) {
            m_host.summary(QStringLiteral("Risk Assessment: ") + ra.name);
            m_host.summary(QStringLiteral("Risk Assessment SKIPPED!"));
            m_host.summary(kRule);
            ++m_counts.skipped;
        } else if (!m_dm.RASave(ra)) {
            m_host.summary(QStringLiteral("RISK ASSESSMENT ADD FAILED!!!"));
            ++m_counts.failed;
        } else {
            saved = true;
        }
        if (saved) {
            ++m_counts.imported;
            m_host.summary(QStringLiteral("Risk Assessment: ") + ra.name);
            log(QStringLiteral("[XMLLoad] New RA_NBR: ") + QString::number(number));
            XMLLoadHazards(number, file, i);
            XMLLoadPermits(number, file, i);
            m_host.summary(kRule);
        }
        m_host.progress(i + 1, total);
    }
    log(QStringLiteral("[XMLLoad] Load Risk Assessments Finish"));
    log(QStringLiteral("[XMLLoad] Finish"));
    return m_counts;
}

bool ExchangeImport::resolve(TRiskAssessment &ra)
{
    try {
        if (m_dm.qRANameCheck(ra.name)) {
            QString newName;
            if (!m_host.renameClash(ra.name, &newName))
                return false;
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

void ExchangeImport::XMLLoadHazards(int number, const ExchangeFile &file, int index)
{
    log(QStringLiteral("[XMLLoadHazards] Start"));
    for (const ExchangeFile::Hazard &h : file.assessments.at(index).hazards) {
        if (!m_dm.RAHazardSave(number, h.description, h.ratings)) {
            m_host.summary(QStringLiteral("HAZARD ADD FAILED!!!"));
            ++m_counts.partsFailed;
            continue;
        }
        m_host.summary(QStringLiteral("Hazard: ") + h.description);
        log(QStringLiteral("[XMLLoadHazardPARs] Start"));
        for (const QString &par : h.pars) {
            const bool ok = m_dm.RAHazPARSave(number, h.description, par);
            m_host.summary(ok ? QStringLiteral("HazPAR: ") + par : QStringLiteral("HazPAR ADD FILED!!!"));
            m_counts.partsFailed += ok ? 0 : 1;
        }
        log(QStringLiteral("[XMLLoadHazardPARs] Finish"));
        log(QStringLiteral("[XMLLoadHazardPPEs] Start"));
        for (const QString &ppe : h.ppes) {
            const bool ok = m_dm.RAHazPPESave(number, h.description, ppe);
            m_host.summary(ok ? QStringLiteral("HazPPE: ") + ppe : QStringLiteral("HazPPE ADD FAILED!!!"));
            m_counts.partsFailed += ok ? 0 : 1;
        }
        log(QStringLiteral("[XMLLoadHazardPPEs] Finish"));
    }
    log(QStringLiteral("[XMLLoadHazards] Finish"));
}

void ExchangeImport::XMLLoadPermits(int number, const ExchangeFile &file, int index)
{
    log(QStringLiteral("[XMLLoadPermits] Start"));
    for (const QString &permit : file.assessments.at(index).permits) {
        const bool ok = m_dm.RAPermitSave(number, permit);
        m_host.summary(ok ? QStringLiteral("Permit: ") + permit : QStringLiteral("PERMIT ADD FAILED!!!"));
        m_counts.partsFailed += ok ? 0 : 1;
    }
    log(QStringLiteral("[XMLLoadPermits] Finish"));
}
