/*
 * Lists every outstanding item for the due command. Each view in kKinds is read in one read-only
 * transaction, and when the database has skill requirements the competence matrix adds the missing
 * or expired skills. Each row becomes an Item with its kind, record key, due date, whether it is
 * outstanding whatever its date, a reason and the RIDDOR notify text. dueCommand checks the schema
 * version first, detaches after reading, drops items beyond --within, and writes a padded table or
 * CSV. Items keep kKinds order with Competence last, and each group is sorted by due date.
 */
#include "CrvAdmin.h"

#include "data/AuditLog.h"
#include "data/Clock.h"
#include "data/CompetenceMatrix.h"
#include "data/DatabaseCreator.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The oldest schema that has every outstanding list, and the first whose RIDDOR list says
// which accidents to notify without delay.
constexpr int kDueSchema = 3;
// Databases from kDueSchema up to kNotifySchema minus one read the RIDDOR list through
// kOlderRiddorSql instead.
constexpr int kNotifySchema = 7;

struct Item
{
    QString kind;
    // The key columns joined with '|'; a Skill row gives "FULL_NAME|SKILL_DESCRIPTION".
    QString record;
    // Invalid when the view gives NULL. Such items sort after dated ones and are never overdue.
    QDate due;
    bool now = false; // outstanding whatever its date says (not completed, failed a test)
    QString reason;
    QString notify; // "without delay" where the authority must be told at once
};

// One outstanding list: its view, the columns read (key parts, the due date, then what the
// reason is made from) and how a row becomes an item.
struct Kind
{
    const char *name;
    const char *sql;
    // The number of leading columns that form the record key. The due date is the column after
    // them, and the reason's source is the one after that.
    int keyParts;
    // Turns the reason column into Item::reason and, for some kinds, sets Item::now.
    void (*finish)(Item &, const QVariant &extra);
};

// The order here is the order of the groups in the listing.
const Kind kKinds[] = {
    {.name = "Action",
     .sql = "SELECT ACTION_NBR, COMPLETE_BY_DATE, '' FROM OUTSTANDING_ACTIONS",
     .keyParts = 1,
     .finish = [](Item &i, const QVariant &) { i.reason = QStringLiteral("exceeded the complete-by date"); }},
    {.name = "RiskAssessment",
     .sql = "SELECT RA_NBR, NEXT_REVIEW_DATE, STATUS FROM OUTSTANDING_RISK_ASSESSMENTS",
     .keyParts = 1,
     .finish =
         [](Item &i, const QVariant &status) {
             // Any status other than Completed, including an empty one, counts as outstanding now,
             // so --within never drops it.
             i.now = status.toString() != QLatin1String("Completed");
             i.reason = i.now ? QStringLiteral("not completed") : QStringLiteral("requires review");
         }},
    {.name = "Equipment",
     .sql = "SELECT EQUIPMENT_ID, NEXT_TEST_DATE, STATUS FROM OUTSTANDING_EQPT",
     .keyParts = 1,
     .finish =
         [](Item &i, const QVariant &status) {
             // Only a "Failed Test" status makes the item outstanding now; any other status is
             // kept or dropped by its date.
             i.now = status.toString() == QLatin1String("Failed Test");
             i.reason = i.now ? QStringLiteral("failed a test") : QStringLiteral("requires testing");
         }},
    {.name = "DSEAssessment",
     .sql = "SELECT DSE_ASSESSMENT_NBR, NEXT_DSE_ASSESSMENT_DATE, '' FROM OUTSTANDING_DSE",
     .keyParts = 1,
     .finish = [](Item &i, const QVariant &) { i.reason = QStringLiteral("due for re-assessment"); }},
    {.name = "Skill",
     .sql = "SELECT FULL_NAME, SKILL_DESCRIPTION, REQUALIFICATION_DATE, '' FROM OUTSTANDING_SKILLS",
     .keyParts = 2,
     .finish = [](Item &i, const QVariant &) { i.reason = QStringLiteral("needs re-qualification"); }},
    {.name = "RIDDOR",
     .sql = "SELECT ACCIDENT_NBR, DUE_DATE, CATEGORY, NOTIFY FROM OUTSTANDING_RIDDOR",
     .keyParts = 1,
     .finish = [](Item &i, const QVariant &category) { i.reason = category.toString(); }},
};

// The RIDDOR list of a database that predates its NOTIFY column.
const char *const kOlderRiddorSql =
    "SELECT ACCIDENT_NBR, DUE_DATE, CATEGORY, CAST(NULL AS VARCHAR(20)) FROM OUTSTANDING_RIDDOR";

QList<Item> readItems(fb::Attachment &att, int version)
{
    QList<Item> items;
    // One read-only transaction for all the views gives them a single snapshot. It is committed
    // once every view has been read.
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    for (const Kind &k : kKinds) {
        QList<Item> ofKind;
        // RIDDOR is found by name because it alone has a fourth column and an older query.
        const bool riddor = qstrcmp(k.name, "RIDDOR") == 0;
        fb::Statement st(tx, QLatin1String(riddor && version < kNotifySchema ? kOlderRiddorSql : k.sql));
        st.open();
        while (st.fetch()) {
            Item i;
            i.kind = QLatin1String(k.name);
            QStringList key;
            for (int p = 0; p < k.keyParts; ++p)
                key << st.value(p).toString();
            i.record = key.join(QLatin1Char('|'));
            i.due = st.value(k.keyParts).toDate();
            k.finish(i, st.value(k.keyParts + 1));
            // A NULL NOTIFY, which the older query always gives, leaves notify empty. Any other
            // value is lower-cased, so "Without delay" prints as "without delay".
            if (riddor && !st.isNull(k.keyParts + 2)) i.notify = st.value(k.keyParts + 2).toString().toLower();
            ofKind << i;
        }
        st.close();
        // Soonest first; items without a date after those with one.
        std::stable_sort(ofKind.begin(), ofKind.end(), [](const Item &a, const Item &b) {
            // Sorting within each kind keeps the kinds grouped. stable_sort keeps the fetch order
            // among equal dates and among undated items.
            if (a.due.isValid() != b.due.isValid()) return a.due.isValid();
            return a.due < b.due;
        });
        items << ofKind;
    }
    tx.commit();
    return items;
}

// Required skills missing or expired, by the same rule as the competence matrix; listed
// whatever --within says, since the person is not qualified now.
QList<Item> competenceItems(fb::Attachment &att, const QDate &today)
{
    using CompetenceRule::State;
    QList<Item> items;
    // The matrix is read with the same today as the listing, so expiry is judged on the day the
    // listing uses.
    const CompetenceMatrix m = CompetenceMatrix::read(att, {}, today);
    for (int p = 0; p < m.people.size(); ++p) {
        for (int s = 0; s < m.requiredSkills; ++s) {
            const CompetenceMatrix::Cell &c = m.cell(p, s);
            // Only cells of required skills that are Missing or Expired become items; every other
            // state is skipped.
            if (!c.required || (c.state != State::Missing && c.state != State::Expired)) continue;
            Item i;
            i.kind = QStringLiteral("Competence");
            i.record = m.people.at(p).fullName + QLatin1Char('|') + m.skills.at(s);
            i.now = true;
            // An expired skill is dated by its requalify-by date, so it can show as overdue. A
            // missing skill has no date and always shows "no".
            if (c.state == State::Expired) {
                i.due = c.dates.requalifyBy;
                i.reason = QStringLiteral("required skill expired");
            } else {
                i.reason = QStringLiteral("required skill missing");
            }
            items << i;
        }
    }
    // The same ordering as readItems, applied once over all competence items rather than per
    // person.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        if (a.due.isValid() != b.due.isValid()) return a.due.isValid();
        return a.due < b.due;
    });
    return items;
}

bool overdue(const Item &i, const QDate &today)
{
    // Strictly before today: an item due today is not yet overdue, while one due yesterday is.
    return i.due.isValid() && i.due < today;
}

// The one place the listing is written (standard output today).
void writeItems(QTextStream &out, const QList<Item> &items, bool csv, const QDate &today)
{
    const QStringList heading{"kind", "record", "due", "overdue", "reason", "notify"};
    QList<QStringList> rows;
    for (const Item &i : items)
        rows << QStringList{i.kind,
                            i.record,
                            i.due.toString(Qt::ISODate),
                            overdue(i, today) ? QStringLiteral("yes") : QStringLiteral("no"),
                            i.reason,
                            i.notify};
    // CSV gets the heading and the rows only, with no summary line. An undated item's due field is
    // written empty.
    if (csv) {
        out << AuditLog::csvLine(heading);
        for (const QStringList &r : rows)
            out << AuditLog::csvLine(r);
        return;
    }
    writeTable(out, heading, rows);
    const auto late = std::count_if(items.begin(), items.end(), [&](const Item &i) { return overdue(i, today); });
    // A summary such as "1 item, 0 overdue" follows the table.
    out << items.size() << (items.size() == 1 ? " item" : " items") << ", " << late << " overdue\n";
}

} // namespace

int dueCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString db;
    // -1 means no --within was given, so nothing is dropped by date.
    int within = -1;
    bool csv = false, check = false;
    const QString problem = readOptions(args, {QStringLiteral("--csv"), QStringLiteral("--check")},
                                        {QStringLiteral("--db"), QStringLiteral("--within")},
                                        [&](const QString &option, const QString &value) {
                                            if (option == QLatin1String("--csv")) {
                                                csv = true;
                                            } else if (option == QLatin1String("--check")) {
                                                check = true;
                                            } else if (option == QLatin1String("--db")) {
                                                db = value;
                                            } else {
                                                bool ok = false;
                                                within = value.toInt(&ok);
                                                // Negative or non-numeric days are refused as a
                                                // usage error, for example "--within -1" or
                                                // "--within week".
                                                if (!ok || within < 0)
                                                    return QStringLiteral("--within needs a number of days (0 or more)");
                                            }
                                            return QString();
                                        });
    if (!problem.isEmpty()) return usageError(err, problem);
    if (db.isEmpty()) return usageError(err, QStringLiteral("due needs --db PATH"));

    fb::Attachment att;
    // attachRecords has already said why on err.
    if (!attachRecords(att, db, err)) return 1;
    const QString shown = QDir::toNativeSeparators(QFileInfo(db).absoluteFilePath());
    QList<Item> items;
    try {
        const int version = DatabaseCreator::schemaVersion(att);
        // Older databases lack the views, so reading them would fail. The message points to the
        // upgrade command instead.
        if (version < kDueSchema) {
            err << "crvadmin: " << shown << " has schema version " << version
                << ", which lacks the RIDDOR list; run 'crvadmin upgrade " << shown << "' first\n";
            return 1;
        }
        items = readItems(att, version);
        // hasCompetence runs inside the try, so its engine errors are reported the same way as the
        // views' errors.
        if (hasCompetence(att))
            items << competenceItems(att, Clock::today());
    } catch (const fb::Error &e) {
        err << "crvadmin: could not read the outstanding items of " << shown << ": " << e.text().simplified() << "\n";
        return 1;
    }
    // All reading is done, so the database is released before filtering and writing.
    att.detach();

    // The views count days from the database's today; the embedded engine's is this machine's.
    const QDate today = Clock::today();
    // With --within 7, items due up to seven days from today are kept. One due eight days out is
    // dropped unless now is set, and undated items are always kept.
    if (within >= 0) {
        const QDate last = today.addDays(within);
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const Item &i) { return !i.now && i.due.isValid() && i.due > last; }),
                    items.end());
    }
    writeItems(out, items, csv, today);
    const bool anyOverdue = std::any_of(items.begin(), items.end(), [&](const Item &i) { return overdue(i, today); });
    // Exit 3 only with --check and at least one overdue item. Without --check, overdue items still
    // give 0.
    return check && anyOverdue ? 3 : 0;
}
