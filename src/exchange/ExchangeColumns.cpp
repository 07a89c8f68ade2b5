/*
 * Works out how many characters each exchange file text may hold, from the database the file will
 * be written to. limits reads the character length of every text column in the tables named in its
 * query from the Firebird system tables, in a read-only transaction of its own. Each entry of
 * kTargets and each hazard rating column then maps an element key "GROUP/ELEMENT" to a
 * "TABLE.COLUMN" width, and where an element is written to several columns the smallest width is
 * kept. Columns with no character length give no limit.
 */
#include "exchange/ExchangeColumns.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <algorithm>

namespace {

// Where each checked element goes; a text must fit every column it is written to.
struct Target
{
    // group and element make the Limits key; table and column make the key into the widths read
    // from the database.
    const char *group, *element, *table, *column;
};
// An element can appear more than once, as DEPARTMENT_NAME does for RISK_ASSESSMENT and
// DEPARTMENT, and then gets the narrower of its columns.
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

ExchangeFormat::Limits ExchangeColumns::limits(fb::Attachment &att)
{
    // Text blobs have no character length and no limit.
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    // Widths keyed "TABLE.COLUMN"; the query trims the system names so these keys match the ones
    // built from kTargets.
    QHash<QString, int> widths;
    {
        // Any table in kTargets must also be in this IN list; a column from a table left out here
        // has no width, and its element stays unlimited.
        fb::Statement st(tx, QStringLiteral("select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), "
                                            "f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f on "
                                            "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where f.RDB$CHARACTER_LENGTH is "
                                            "not null and rf.RDB$RELATION_NAME in ('RISK_ASSESSMENT', 'DEPARTMENT', "
                                            "'LOCATION', 'PERSON', 'RA_HAZARD', 'HAZARD', 'RA_HAZ_PAR', "
                                            "'PEOPLE_AT_RISK', 'RA_HAZ_PPE', 'PPE', 'RA_PERMIT', 'PERMIT')"));
        st.open();
        while (st.fetch())
            widths.insert(st.value(0).toString() + QLatin1Char('.') + st.value(1).toString(), st.value(2).toInt());
        st.close();
    }
    tx.commit();
    const QStringList &ratings = ExchangeFormat::hazardRatingColumns();
    ExchangeFormat::Limits limits;
    // Keeps the smaller width per key: if RISK_ASSESSMENT.DEPARTMENT_NAME is 60 and
    // DEPARTMENT.DEPARTMENT_NAME is 40, the first call stores 60 and the second stores min(60, 40)
    // = 40.
    auto fit = [&](const QString &key, const QString &column) {
        const int w = widths.value(column, 0);
        // A column with no width read leaves the key as it is, so an element whose columns all
        // lack one is not limited.
        if (w <= 0) return;
        const int known = limits.value(key, 0);
        limits.insert(key, known > 0 ? std::min(known, w) : w);
    };
    for (const Target &t : kTargets)
        fit(QLatin1String(t.group) + QLatin1Char('/') + QLatin1String(t.element),
            QLatin1String(t.table) + QLatin1Char('.') + QLatin1String(t.column));
    // All rating elements go to RA_HAZARD; rating columns that are not text have no width and are
    // skipped by fit.
    for (const QString &c : ratings)
        fit(QStringLiteral("RA_HAZARD/") + c, QStringLiteral("RA_HAZARD.") + c);
    return limits;
}
