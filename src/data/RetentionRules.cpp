/*
 * Keeps the fixed table of record kinds that may carry a retention period, stores how many years
 * each kind is kept in RETENTION_RULE, and lists the records kept longer than that. available()
 * and mayChange() are read-only probes of the catalogue and the login, and each opens and commits
 * its own transaction on the given attachment. due() calls read() first, then builds one query per
 * kind from the kinds() table. It skips kinds without a positive rule and, where AUDIT_REDACTED
 * exists, records already anonymised. csvHeading() and csvRow() turn each Due into four text
 * columns with ISO dates.
 */
#include "data/RetentionRules.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <stdexcept>

namespace {

// Citation texts joined into the source fields of kinds() below.
const QString kRegs1979 = QStringLiteral("Social Security (Claims and Payments) Regulations 1979 reg 25");
const QString kRiddor = QStringLiteral("RIDDOR 2013 reg 12");
const QString kCoshh = QStringLiteral("COSHH 2002 reg 11 (health surveillance)");

// ISO form, yyyy-MM-dd, so CSV rows read the same whatever the locale; an invalid date gives an
// empty text.
QString isoDate(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

} // namespace

const QVector<RetentionRules::Kind> &RetentionRules::kinds()
{
    // Built once on the first call, and kind() hands out pointers into it, which stay valid for
    // the program's life. The table and column names here are pasted straight into the SQL text of
    // due(), so they must stay plain identifiers.
    static const QVector<Kind> k{
        {"accident", "Accidents", "ACCIDENT", "ACCIDENT_NBR", "INCIDENT_DATE", "incident date", 3,
         kRegs1979 + QStringLiteral("; ") + kRiddor},
        {"first-aid", "First aid treatments", "FIRST_AID_TREATMENT", "FA_NBR", "INCIDENT_DATE", "incident date", 3,
         kRegs1979 + QStringLiteral(" (accident book entries)")},
        {"disease", "Cases of disease", "CASE_OF_DISEASE", "COD_NBR", "DR_STATEMENT_DATE", "doctor's statement date",
         3, kRiddor + QStringLiteral("; 40 years where health surveillance applies, ") + kCoshh},
        {"dse-assessment", "DSE assessments", "DSE_ASSESSMENT", "DSE_ASSESSMENT_NBR", "ASSESSMENT_DATE",
         "assessment date", 0, QStringLiteral("No minimum set by law")},
        {"person", "Personnel", "PERSON", "FULL_NAME", "LEFT_ON", "date marked as left", 40,
         QStringLiteral("Where health surveillance applies to the person, ") + kCoshh},
    };
    return k;
}

// Linear search with an exact, case-sensitive match on the lower-case name; nullptr for any other
// name, which write() uses to refuse the whole map.
const RetentionRules::Kind *RetentionRules::kind(const QString &name)
{
    for (const Kind &k : kinds())
        if (k.kind == name) return &k;
    return nullptr;
}

bool RetentionRules::available(fb::Attachment &att)
{
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    bool found = false;
    {
        // Reads the system catalogue, so it runs even on a database without RETENTION_RULE; a
        // fetched row means the table exists.
        fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'RETENTION_RULE'"));
        st.open();
        found = st.fetch();
        st.close();
    }
    tx.commit();
    return found;
}

bool RetentionRules::mayChange(fb::Attachment &att)
{
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    bool may = false;
    {
        fb::Statement st(tx, QStringLiteral("SELECT CURRENT_ROLE, CURRENT_USER FROM RDB$DATABASE"));
        st.open();
        // Both names are trimmed so that padding in the returned values cannot stop the match;
        // either the SUPERVISOR role or the SYSDBA user is enough.
        if (st.fetch())
            may = st.value(0).toString().trimmed() == QLatin1String("SUPERVISOR") ||
                  st.value(1).toString().trimmed() == QLatin1String("SYSDBA");
        st.close();
    }
    tx.commit();
    return may;
}

QMap<QString, int> RetentionRules::read(fb::Attachment &att)
{
    QMap<QString, int> out;
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    {
        // Kinds with no row are absent from the map; due() reads them through QMap::value, which
        // gives 0 and so counts as no rule.
        fb::Statement st(tx, QStringLiteral("SELECT KIND, YEARS FROM RETENTION_RULE"));
        st.open();
        while (st.fetch())
            out.insert(st.value(0).toString(), st.value(1).toInt());
        st.close();
    }
    tx.commit();
    return out;
}

void RetentionRules::write(fb::Attachment &att, const QMap<QString, int> &years)
{
    // Every entry is checked before the transaction starts, so one bad entry stores nothing:
    // {accident: 6, disease: 250} throws on disease without writing accident's 6.
    for (auto it = years.cbegin(); it != years.cend(); ++it) {
        if (!kind(it.key())) throw std::invalid_argument("unknown kind of record: " + it.key().toStdString());
        if (it.value() < 0 || it.value() > kMaxYears)
            throw std::invalid_argument("years out of range for " + it.key().toStdString());
    }
    fb::Transaction tx(att);
    for (auto it = years.cbegin(); it != years.cend(); ++it) {
        // Zero deletes the row instead of storing 0, so read() only ever reports kinds with a real
        // rule; deleting an absent row is not an error.
        if (it.value() == 0) {
            fb::Statement st(tx, QStringLiteral("DELETE FROM RETENTION_RULE WHERE KIND = :KIND"));
            st.setParameter(QStringLiteral("KIND"), it.key());
            st.execute();
        } else {
            fb::Statement st(tx, QStringLiteral("UPDATE OR INSERT INTO RETENTION_RULE (KIND, YEARS) "
                                                "VALUES (:KIND, :YEARS) MATCHING (KIND)"));
            st.setParameter(QStringLiteral("KIND"), it.key());
            st.setParameter(QStringLiteral("YEARS"), it.value());
            // UPDATE OR INSERT ... MATCHING (KIND) keeps one row per kind; any other count of
            // affected rows throws before tx.commit() is reached.
            if (st.execute() != 1)
                throw fb::Error(0, QStringLiteral("The rule for %1 was not stored.").arg(it.key()));
        }
    }
    tx.commit();
}

QVector<RetentionRules::Due> RetentionRules::due(fb::Attachment &att, const QDate &today)
{
    // read() commits its own transaction before this one opens, so the rules and the records are
    // read in two separate transactions.
    const QMap<QString, int> rules = read(att);
    QVector<Due> out;
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    bool redactions = false;
    {
        // AUDIT_REDACTED may be absent from the schema; the anonymised-record filter is added only
        // when the catalogue shows it.
        fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AUDIT_REDACTED'"));
        st.open();
        redactions = st.fetch();
        st.close();
    }
    for (const Kind &k : kinds()) {
        // A kind with no rule gets 0 here, so it is skipped like a kind whose rule was removed.
        const int years = rules.value(k.kind);
        if (years <= 0) continue;
        // Names come from the table above. Today is moved back rather than each date forward, so a
        // mistyped date near the end of the calendar cannot overflow and fail the whole list.
        // A record anonymised already keeps its date but is done with.
        const QString done = redactions ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM AUDIT_REDACTED R WHERE "
                                                         "R.RECORD_KIND = '%1' AND "
                                                         "R.RECORD_KEY = CAST(%2 AS VARCHAR(250)))")
                                              .arg(k.kind, k.keyColumn)
                                        : QString();
        // %4 receives -years, so for a 3-year rule the test is DATEADD(-3 YEAR TO today): a date
        // strictly earlier than today less 3 years. %5 is the anonymised filter or nothing; the
        // order is by date and then by key.
        fb::Statement st(tx, QStringLiteral("SELECT %1, %2 FROM %3 WHERE "
                                            "%2 < DATEADD(%4 YEAR TO CAST(:TODAY AS DATE))%5 ORDER BY %2, %1")
                                 .arg(k.keyColumn, k.dateColumn, k.table)
                                 .arg(-years)
                                 .arg(done));
        // Today is bound as a parameter and cast to DATE in the statement, not pasted into its
        // text.
        st.setParameter(QStringLiteral("TODAY"), today);
        st.open();
        while (st.fetch()) {
            const QDate date = st.value(1).toDate();
            // record is the key column as text, for instance FULL_NAME for personnel;
            // retainedUntil is the date plus the rule's years, which is earlier than today for
            // every row listed.
            out.append({k.kind, st.value(0).toString(), date, date.addYears(years)});
        }
        st.close();
    }
    tx.commit();
    return out;
}

QStringList RetentionRules::csvHeading()
{
    // Same four columns, in the same order, as csvRow().
    return {QStringLiteral("kind"), QStringLiteral("record"), QStringLiteral("date"), QStringLiteral("retained_until")};
}

QStringList RetentionRules::csvRow(const Due &d)
{
    return {d.kind, d.record, isoDate(d.date), isoDate(d.retainedUntil)};
}
