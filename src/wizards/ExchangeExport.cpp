/*
 * Exports risk assessments by walking database queries and passing each row to ExchangeWriter as
 * nested elements. Each assessment gets its fields, then a group of hazards, each holding groups
 * of people at risk and protective equipment, then a group of permits. Every begin call leaves an
 * element open and is matched by an end call in reverse order. Progress and a readable summary go
 * to the host; start, items and errors go to the logger under kSource.
 */
#include "wizards/ExchangeExport.h"

#include "data/Clock.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeWriter.h"
#include "fb/Error.h"
#include "wizards/ExchangeHost.h"
#include "wizards/TdmDM.h"

using namespace ExchangeFormat;

namespace {

const QString kSource = QStringLiteral("TfrmEIWizard");
const QString kRule = QStringLiteral("----------");

// Built once: the two key columns followed by the rating columns. The values of a hazard row are
// written against these names by position.
const QStringList &hazardColumns()
{
    static const QStringList columns =
        QStringList{QStringLiteral("RA_NBR"), QStringLiteral("HAZARD_DESCRIPTION")} + hazardRatingColumns();
    return columns;
}

} // namespace

ExchangeExport::ExchangeExport(TdmDM &dm, ExchangeHost &host) : m_dm(dm), m_host(host) {}

void ExchangeExport::log(const QString &message) { m_dm.logger().Log(kSource, message); }

QString ExchangeExport::defaultFileName(const QVector<int> &numbers)
{
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMddhhmm"));
    // An empty list also takes the count form, giving CRVRA_R0_<stamp>.xml; first() is only
    // reached when there is exactly one number.
    const QString which = numbers.size() == 1 ? QString::number(numbers.first())
                                              : QLatin1Char('R') + QString::number(numbers.size());
    return QStringLiteral("CRVRA_") + which + QLatin1Char('_') + stamp + QStringLiteral(".xml");
}

Result<> ExchangeExport::XMLCreate(const QVector<int> &numbers, const QString &path)
{
    ExchangeWriter xml(path);
    // A file that cannot be opened stops the export before anything is logged as started.
    if (Result<> opened = xml.open(numbers.size()); !opened) return logged(opened);
    log(QStringLiteral("[XMLCreate] Start"));
    log(QStringLiteral("[XMLCreate] Risk Assessment count: ") + QString::number(numbers.size()));
    try {
        for (int n = 0; n < numbers.size(); ++n) {
            const int number = numbers.at(n);
            // An assessment whose author is no person is written whole, with the person fields empty.
            const TdmDM::Rows ra = m_dm.qRA(number);
            const TdmDM::Row fields = ra.value(0);
            xml.beginAssessment(n, fields);
            // The third field of the assessment row labels it in the summary.
            m_host.summary(QStringLiteral("Risk Assesment: ") + fields.value(2).toString());

            const TdmDM::Rows hazards = m_dm.qHazards(number);
            xml.beginGroup(kHazards, hazards.size());
            for (int m = 0; m < hazards.size(); ++m) {
                // The hazard description is the second value of the hazard row. It also selects
                // that hazard's people at risk and equipment.
                const QString hazard = hazards.at(m).value(1).toString();
                xml.beginRow(kHazard, m, hazardColumns(), hazards.at(m));
                log(QStringLiteral("[XMLCreateHazards] Hazard: ") + hazard);
                m_host.summary(QStringLiteral("Hazard: ") + hazard);
                struct Group
                {
                    const QString &group, &row;
                    const char *column, *tag, *label;
                    TdmDM::Rows rows;
                };
                // Both child groups run through the same loop. Each entry names its group and row
                // elements, its text column, and the prefixes for the log and the summary.
                Group groups[] = {{kPars, kPar, "PAR_DESCRIPTION", "[XMLCreateHazardPARs] HazPAR: ",
                                   "HazPAR: ", m_dm.qHazardPARs(number, hazard)},
                                  {kPpes, kPpe, "PPE_DESCRIPTION", "[XMLCreateHazardPPEs] HazPPE: ",
                                   "HazPPE: ", m_dm.qHazardPPEs(number, hazard)}};
                for (const Group &g : groups) {
                    const QStringList columns = {QStringLiteral("RA_NBR"), QStringLiteral("HAZARD_DESCRIPTION"),
                                                 QLatin1String(g.column)};
                    xml.beginGroup(g.group, g.rows.size());
                    for (int k = 0; k < g.rows.size(); ++k) {
                        // The text is the third value, matching column, the third name in columns.
                        const QString text = g.rows.at(k).value(2).toString();
                        xml.beginRow(g.row, k, columns, g.rows.at(k));
                        xml.end();
                        log(QLatin1String(g.tag) + text);
                        m_host.summary(QLatin1String(g.label) + text);
                    }
                    xml.end();
                }
                // Closes the hazard row; the end after the loop closes the hazard group.
                xml.end();
            }
            xml.end();

            const TdmDM::Rows permits = m_dm.qPermits(number);
            static const QStringList permitColumns = {QStringLiteral("RA_NBR"), QStringLiteral("PERMIT_DESCRIPTION")};
            xml.beginGroup(kPermits, permits.size());
            for (int k = 0; k < permits.size(); ++k) {
                const QString text = permits.at(k).value(1).toString();
                xml.beginRow(kPermit, k, permitColumns, permits.at(k));
                xml.end();
                log(QStringLiteral("[XMLCreatePermits] Permit: ") + text);
                m_host.summary(QStringLiteral("Permit: ") + text);
            }
            // The first end closes the permit group, the second closes the assessment opened by
            // beginAssessment.
            xml.end();
            xml.end();
            log(QStringLiteral("[XMLCreate] Finish write Risk Assessment"));
            m_host.summary(kRule);
            // Reported after each whole assessment: with three numbers the host sees 1 of 3, then
            // 2 of 3, then 3 of 3.
            m_host.progress(n + 1, numbers.size());
        }
    } catch (const fb::Error &e) {
        // A database error in any query ends the export at once and is logged through logged.
        return logged(ResultError(e.text()));
    }
    // Success rests on commit: a failure there is logged and returned like any other.
    return logged(xml.commit());
}

Result<> ExchangeExport::logged(Result<> result)
{
    if (!result) m_dm.logger().LogError(kSource, QStringLiteral("[XMLCreate] Error: ") + result.error());
    return result;
}
