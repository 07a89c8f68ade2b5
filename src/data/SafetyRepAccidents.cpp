/*
 * Reads the accidents for safety representatives in one read-only snapshot. Accidents are read
 * newest first, and the position of each is indexed by its number. Injured persons and first-aid
 * treatments are then attached to them by accident number, with personal details replaced by
 * withheld() unless the consent answer is Yes. hasConsent looks up the consent column in both
 * tables; without it the query selects NULL in its place, so consented() is false and every such
 * detail is withheld.
 */
#include "data/SafetyRepAccidents.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QHash>

namespace {

bool hasColumn(fb::Transaction &tx, const char *table, const char *column)
{
    // Looks the column up in the system table of table columns, with both names taken from
    // literals in this file.
    fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                                        "AND RDB$FIELD_NAME = '%2'")
                             .arg(QLatin1String(table), QLatin1String(column)));
    st.open();
    const bool found = st.fetch();
    st.close();
    return found;
}

} // namespace

bool SafetyRepAccidents::hasConsent(fb::Attachment &att)
{
    // Its own read-only transaction, committed before read() opens its snapshot.
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    // Details are shared only when both tables have the consent column.
    const bool found = hasColumn(tx, "ACCIDENT_INJURED_PERSON", "CONSENT_SAFETY_REPS") &&
                       hasColumn(tx, "FIRST_AID_TREATMENT", "CONSENT_SAFETY_REPS");
    tx.commit();
    return found;
}

QVector<SafetyRepAccidents::Accident> SafetyRepAccidents::read(fb::Attachment &att)
{
    const bool consent = hasConsent(att);
    // The NULL keeps the select's column count, so positions 10 and 4 are still read below.
    const QString answer = consent ? QStringLiteral("CONSENT_SAFETY_REPS") : QStringLiteral("CAST(NULL AS VARCHAR(3))");
    QVector<Accident> out;
    // Accident number to its index in out, to attach the persons and treatments.
    QHash<int, int> at;
    // One snapshot, so the persons belong to the accidents read.
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true, .isolation = fb::TransactionOptions::Isolation::Snapshot});
    {
        fb::Statement st(tx, QStringLiteral("SELECT ACCIDENT_NBR, INCIDENT_DATE, INCIDENT_TIME, WHICH_DEPARTMENT, "
                                            "WHERE_DID_INCIDENT_HAPPEN, WHAT_HAPPENED, RIDDOR_REPORTABLE FROM ACCIDENT "
                                            "ORDER BY ACCIDENT_NBR DESC"));
        st.open();
        while (st.fetch()) {
            Accident a;
            a.number = st.value(0).toInt();
            a.date = st.value(1).toDate();
            a.time = st.value(2).toTime();
            a.department = st.value(3).toString();
            a.where = st.value(4).toString();
            a.whatHappened = st.value(5).toString();
            // Trimmed, so that blanks around the stored answer do not count.
            a.riddorReportable = st.value(6).toString().trimmed();
            at.insert(a.number, int(out.size()));
            out.append(a);
        }
        st.close();
    }
    {
        fb::Statement st(tx, QStringLiteral("SELECT ACCIDENT_NBR, PERSON_NAME, PERSON_ADDR, AGE, GENDER, JOB_TITLE, "
                                            "DEPARTMENT_NAME, INJURY, PART_OF_BODY, WAS_THE_INJURY, %1 "
                                            "FROM ACCIDENT_INJURED_PERSON ORDER BY ACCIDENT_NBR, PERSON_NAME")
                                 .arg(answer));
        st.open();
        while (st.fetch()) {
            const auto it = at.constFind(st.value(0).toInt());
            // A person whose accident number is not among those read is skipped.
            if (it == at.constEnd()) continue;
            const bool shared = consented(st.value(10).toString());
            Injured p;
            // Name, address and age depend on consent; the other details are always shown.
            p.name = shared ? st.value(1).toString() : withheld();
            p.address = shared ? st.value(2).toString() : withheld();
            p.age = shared ? st.value(3).toString() : withheld();
            p.gender = st.value(4).toString();
            p.jobTitle = st.value(5).toString();
            p.department = st.value(6).toString();
            p.injury = st.value(7).toString();
            p.partOfBody = st.value(8).toString();
            p.wasTheInjury = st.value(9).toString();
            out[*it].injured.append(p);
        }
        st.close();
    }
    {
        // Only first-aid treatments linked to an accident are read.
        fb::Statement st(tx, QStringLiteral("SELECT CRV_ACCIDENT_NBR, FA_NBR, INCIDENT_DATE, PERSON_NAME, %1 "
                                            "FROM FIRST_AID_TREATMENT WHERE CRV_ACCIDENT_NBR IS NOT NULL "
                                            "ORDER BY CRV_ACCIDENT_NBR, FA_NBR")
                                 .arg(answer));
        st.open();
        while (st.fetch()) {
            const auto it = at.constFind(st.value(0).toInt());
            if (it == at.constEnd()) continue;
            const bool shared = consented(st.value(4).toString());
            out[*it].firstAid.append({st.value(1).toInt(), st.value(2).toDate(),
                                      shared ? st.value(3).toString() : withheld()});
        }
        st.close();
    }
    tx.commit();
    return out;
}
