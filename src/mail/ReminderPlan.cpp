/*
 * Gathers what is due into one digest per recipient and renders each digest as mail text. build
 * runs one query per record kind in the caller's transaction. Actions and re-qualifications go to
 * people through Builder, while review, test and DSE items are kept in an officer list. finish
 * hands that list and the RIDDOR countdown candidates to every usable officer address, then sorts
 * each digest. Builder keys digests by the lower-cased, trimmed address and collects everyone
 * without a usable address for the officers' digests.
 */
#include "mail/ReminderPlan.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "mail/MailAddress.h"
#include "mail/ReminderSettings.h"
#include "mail/RiddorReminders.h"

#include <QHash>
#include <QLocale>
#include <QMap>

#include <algorithm>

namespace {

// A digest keeps the name of whoever created it first. An officer who also owns actions therefore
// keeps the owner's name, not this one.
const QString kOfficerName = QStringLiteral("Health and safety officer");

// Associated-record types whose records hold health details: an action on them is named by
// its category, never by its own description.
bool onHealthRecord(const QString &type)
{
    return type == QLatin1String("AR") || type == QLatin1String("FA") || type == QLatin1String("COD");
}

class Builder
{
public:
    void add(const QString &address, const QString &name, const ReminderItem &item)
    {
        const QString k = MailAddress::key(address);
        auto it = m_index.find(k);
        if (it == m_index.end()) {
            it = m_index.insert(k, int(m_digests.size()));
            m_digests.append(ReminderDigest{address.trimmed(), name, {}, {}, false});
        }
        ReminderDigest &d = m_digests[*it];
        // An item counts as already listed only when kind, key and note all match. So one action
        // can appear twice for one address: once overdue and once escalated.
        const bool known = std::any_of(d.items.cbegin(), d.items.cend(), [&](const ReminderItem &i) {
            return i.itemKind == item.itemKind && i.recordKey == item.recordKey && i.note == item.note;
        });
        if (!known) d.items << item;
    }

    // A person (or department) who would get items but has no usable address.
    void missing(const QString &who, const ReminderItem &item)
    {
        // QMap keeps the unmailable names sorted, which is the order the officer sees them in.
        // Each record shows once per name, as "Action 12".
        QStringList &what = m_missing[who];
        const QString shown = item.kind + QLatin1Char(' ') + item.record;
        if (!what.contains(shown)) what << shown;
    }

    // Sends to the person when the address is usable, else lists them for the officer.
    void addOrMissing(const QString &address, const QString &name, const ReminderItem &item)
    {
        // An empty address lists just the name. An unusable one adds the address, as "Ann Lee
        // (address ann@ not usable)".
        if (MailAddress::isUsable(address.trimmed()))
            add(address, name, item);
        else
            missing(address.trimmed().isEmpty()
                        ? name
                        : QStringLiteral("%1 (address %2 not usable)").arg(name, address.trimmed()),
                    item);
    }

    ReminderPlan finish(const QStringList &officers, const QList<ReminderItem> &officerItems,
                        const QList<ReminderItem> &riddor, fb::Transaction &tx)
    {
        ReminderPlan plan;
        QStringList noAddress;
        for (auto it = m_missing.cbegin(); it != m_missing.cend(); ++it)
            noAddress << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
        int usable = 0;
        for (const QString &o : officers) {
            // An officer address that fails isUsable gets nothing and is not counted.
            if (!MailAddress::isUsable(o)) continue;
            ++usable;
            for (const ReminderItem &i : officerItems)
                add(o, kOfficerName, i);
            // The stages already sent are looked up per officer, so each officer address decides
            // separately which candidates it gets.
            const QSet<QString> sent = RiddorReminders::stagesSent(tx, o);
            bool urgent = false;
            for (const ReminderItem &i : riddor) {
                if (!RiddorReminders::toMail(i, sent)) continue;
                add(o, kOfficerName, i);
                urgent = true;
            }
            if (!noAddress.isEmpty() || urgent) {
                // Makes the digest when the officer has nothing else.
                ReminderDigest &d = digestOf(o, kOfficerName);
                d.noAddress = noAddress;
                // urgent is only ever raised here, never cleared, so a digest shared by two
                // officer entries stays urgent.
                d.urgent = d.urgent || urgent;
            }
        }
        // With no usable officer, the count covers officer items, no-address lines and staged
        // RIDDOR candidates. For example, 3 items, 2 lines and 1 staged candidate give 6.
        if (usable == 0) {
            plan.unaddressedOfficerItems = int(officerItems.size()) + int(noAddress.size());
            for (const ReminderItem &i : riddor)
                plan.unaddressedOfficerItems += i.stage.isEmpty() ? 0 : 1;
        }
        for (ReminderDigest &d : m_digests) {
            std::stable_sort(d.items.begin(), d.items.end(), [](const ReminderItem &a, const ReminderItem &b) {
                // Dated items come first by date, then by kind, then by record as a string
                // compare, so record "10" sorts before "9". Items with no date go last.
                if (a.due.isValid() != b.due.isValid()) return a.due.isValid();
                if (a.due != b.due) return a.due < b.due;
                if (a.kind != b.kind) return a.kind < b.kind;
                return a.record < b.record;
            });
            // A digest with neither items nor no-address lines is left out of the plan.
            if (!d.items.isEmpty() || !d.noAddress.isEmpty()) plan.digests << d;
        }
        return plan;
    }

private:
    // Same lookup as add but without an item. An officer with nothing else still gets a digest to
    // carry the no-address list and the urgent mark.
    ReminderDigest &digestOf(const QString &address, const QString &name)
    {
        const QString k = MailAddress::key(address);
        auto it = m_index.find(k);
        if (it == m_index.end()) {
            it = m_index.insert(k, int(m_digests.size()));
            m_digests.append(ReminderDigest{address.trimmed(), name, {}, {}, false});
        }
        return m_digests[*it];
    }

    QList<ReminderDigest> m_digests;
    QHash<QString, int> m_index;
    QMap<QString, QStringList> m_missing;
};

// The stored kind and key default to the shown kind and record. Callers change recordKey when the
// shown record is not unique.
ReminderItem item(const QString &kind, const QString &record, const QString &title, const QDate &due,
                  const QString &note = QString())
{
    ReminderItem i;
    i.kind = kind;
    i.record = record;
    i.title = title;
    i.due = due;
    i.note = note;
    i.itemKind = kind;
    i.recordKey = record;
    return i;
}

// The query's rows, each handed over as its values.
template <typename Row> void eachRow(fb::Transaction &tx, const QString &sql, const QDate &last, Row row)
{
    // Every query must take a :LAST parameter. Rows arrive as values by column index, so each
    // lambda depends on its SELECT's column order.
    fb::Statement st(tx, sql);
    st.setParameter(QStringLiteral("LAST"), last);
    st.open();
    while (st.fetch()) {
        QVariantList v;
        for (int c = 0; c < st.columns().size(); ++c)
            v << st.value(c);
        row(v);
    }
    st.close();
}

QString dateText(const QDate &d)
{
    // The C locale keeps month names in English whatever the machine's locale, as in "05 Mar
    // 2024".
    return d.isValid() ? QLocale::c().toString(d, QStringLiteral("dd MMM yyyy")) : QStringLiteral("no date");
}

} // namespace

ReminderPlan ReminderPlan::build(fb::Transaction &tx, const ReminderSettings &s, const QDate &today)
{
    Builder b;
    QList<ReminderItem> officer;

    // Actions: to the owner when overdue or due within the lead time; to the owner's department's
    // manager too once overdue longer than the escalation setting.
    eachRow(tx,
            QStringLiteral("SELECT A.ACTION_NBR, A.ACTION_DESCRIPTION, A.ACTION_CATEGORY, A.COMPLETE_BY_DATE, "
                           "A.ASSOCIATED_RECORD_TYPE, "
                           "A.OWNER_NAME, P.DISPLAY_NAME, P.EMAIL_ADDR, P.DEPARTMENT_NAME, "
                           "(SELECT FIRST 1 M.EMAIL_ADDR FROM PERSON M WHERE (M.FULL_NAME = D.DEPARTMENT_MANAGER "
                           "  OR M.DISPLAY_NAME = D.DEPARTMENT_MANAGER OR TRIM(M.FORENAME) || ' ' || TRIM(M.SURNAME) = "
                           "D.DEPARTMENT_MANAGER) "
                           "  AND TRIM(COALESCE(M.EMAIL_ADDR, '')) <> '' ORDER BY M.FULL_NAME), "
                           "D.DEPARTMENT_MANAGER, NULLIF(TRIM(D.EMAIL_ADDR1), ''), NULLIF(TRIM(D.EMAIL_ADDR2), '') "
                           "FROM ACTION_LIST A LEFT JOIN PERSON P ON P.FULL_NAME = A.OWNER_NAME "
                           "LEFT JOIN DEPARTMENT D ON D.DEPARTMENT_NAME = P.DEPARTMENT_NAME "
                           "WHERE A.STATUS IS DISTINCT FROM 'Complete' AND A.COMPLETE_BY_DATE <= :LAST"),
            today.addDays(s.leadActions), [&](const QVariantList &v) {
                // Columns: 0 number, 1 description, 2 category, 3 due date, 4 associated record
                // type, 5 owner name on the action, 6 and 7 the owner's display name and address,
                // 8 department, 9 the first manager person with an address, 11 and 12 the
                // department's own addresses.
                const QString nbr = v.at(0).toString();
                const QString category = v.at(2).toString();
                QString title = v.at(1).toString();
                // An action on a health record is named only by its category. "Training" gives
                // "Training (on an incident record)", and no category gives "Action (on an
                // incident record)".
                if (onHealthRecord(v.at(4).toString()))
                    title = (category.isEmpty() ? QStringLiteral("Action") : category) +
                            QStringLiteral(" (on an incident record)");
                const QDate due = v.at(3).toDate();
                // The owner is shown by display name, falling back to the name stored on the
                // action when no person row matched.
                const QString owner = v.at(6).toString().isEmpty() ? v.at(5).toString() : v.at(6).toString();
                // Only a date before today is marked overdue; one due today or within the lead
                // time has no note.
                const ReminderItem own = item(QStringLiteral("Action"), nbr, title, due,
                                              due < today ? QStringLiteral("overdue") : QString());
                // A null owner is listed as "(no owner)". An owner with no person row has an empty
                // address and is listed under the owner's name.
                if (v.at(5).isNull())
                    b.missing(QStringLiteral("(no owner)"), own);
                else
                    b.addOrMissing(v.at(7).toString(), owner, own);
                // daysTo is negative once an action is late. With escalateAfter 7, an action 7
                // days late returns here and one 8 days late escalates.
                if (today.daysTo(due) >= -s.escalateAfter) return;
                const QString department = v.at(8).toString();
                ReminderItem up = item(QStringLiteral("Action"), nbr,
                                       title + (owner.isEmpty() ? QString() : QStringLiteral(" (owner %1)").arg(owner)),
                                       due, QStringLiteral("escalated"));
                // The manager's address is the matching person's, else the department's first
                // address, else its second.
                const QString manager = !v.at(9).isNull()    ? v.at(9).toString()
                                        : !v.at(11).isNull() ? v.at(11).toString()
                                                             : v.at(12).toString();
                // An owner with no person row or no department has no manager to reach, so the
                // escalation is listed for the officer instead.
                if (department.isEmpty())
                    b.missing(QStringLiteral("the manager of %1 (no department)")
                                  .arg(owner.isEmpty() ? QStringLiteral("(no owner)") : owner),
                              up);
                else
                    b.addOrMissing(manager, QStringLiteral("Manager of %1").arg(department), up);
            });

    eachRow(
        tx,
        QStringLiteral("SELECT RA_NBR, RA_NAME, NEXT_REVIEW_DATE FROM RISK_ASSESSMENT WHERE NEXT_REVIEW_DATE <= :LAST"),
        today.addDays(s.leadReviews), [&](const QVariantList &v) {
            // Reviews, tests and DSE re-assessments go to the officers only, through the officer
            // list.
            officer << item(QStringLiteral("Risk assessment review"), v.at(0).toString(), v.at(1).toString(),
                            v.at(2).toDate());
        });
    eachRow(tx,
            QStringLiteral("SELECT EQUIPMENT_ID, EQUIPMENT_DESCRIPTION, NEXT_TEST_DATE FROM EQUIPMENT "
                           "WHERE NEXT_TEST_DATE <= :LAST AND STATUS IS DISTINCT FROM 'Disposed'"),
            today.addDays(s.leadTests), [&](const QVariantList &v) {
                // Disposed equipment is excluded, while a null status still passes IS DISTINCT
                // FROM.
                officer << item(QStringLiteral("Equipment test"), v.at(0).toString(), v.at(1).toString(),
                                v.at(2).toDate());
            });
    // As the outstanding list: an assessment a later one of the same user at the same equipment
    // replaced is no longer due. The user is not named: the equipment tells the officer where.
    eachRow(
        tx,
        QStringLiteral(
            "SELECT D.DSE_ASSESSMENT_NBR, TRIM(COALESCE(D.EQUIPMENT_ID, '') || ' ' || "
            "COALESCE(E.EQUIPMENT_DESCRIPTION, '')), "
            "D.NEXT_DSE_ASSESSMENT_DATE FROM DSE_ASSESSMENT D LEFT JOIN EQUIPMENT E ON E.EQUIPMENT_ID = D.EQUIPMENT_ID "
            "WHERE D.NEXT_DSE_ASSESSMENT_DATE <= :LAST AND NOT EXISTS (SELECT 1 FROM DSE_ASSESSMENT L "
            "  WHERE L.DSE_USER_NAME = D.DSE_USER_NAME AND L.EQUIPMENT_ID = D.EQUIPMENT_ID "
            "  AND (L.ASSESSMENT_DATE > D.ASSESSMENT_DATE OR (L.ASSESSMENT_DATE = D.ASSESSMENT_DATE "
            "       AND L.DSE_ASSESSMENT_NBR > D.DSE_ASSESSMENT_NBR)))"),
        today.addDays(s.leadDse), [&](const QVariantList &v) {
            // In SQL a null EQUIPMENT_ID never equals another, so an assessment without equipment
            // is never treated as replaced.
            officer << item(QStringLiteral("DSE re-assessment"), v.at(0).toString(), v.at(1).toString(),
                            v.at(2).toDate());
        });
    // Re-qualifications: to the person, with a copy to the officer.
    eachRow(tx,
            QStringLiteral("SELECT S.FULL_NAME, COALESCE(P.DISPLAY_NAME, S.FULL_NAME), S.SKILL_DESCRIPTION, "
                           "S.REQUALIFICATION_DATE, P.EMAIL_ADDR FROM PERSON_SKILL S "
                           "LEFT JOIN PERSON P ON P.FULL_NAME = S.FULL_NAME WHERE S.REQUALIFICATION_DATE <= :LAST"),
            today.addDays(s.leadRequalifications), [&](const QVariantList &v) {
                ReminderItem i =
                    item(QStringLiteral("Re-qualification"), v.at(1).toString(), v.at(2).toString(), v.at(3).toDate());
                // The record shown is the display name, but the stored key joins full name and
                // skill. Two skills of one person therefore stay separate items.
                i.recordKey = v.at(0).toString() + QLatin1Char('|') + v.at(2).toString();
                officer << i;
                // The person gets the same item as the officer list. If their address is also an
                // officer's, the duplicate check keeps it once.
                b.addOrMissing(v.at(4).toString(), v.at(1).toString(), i);
            });

    const QList<ReminderItem> riddor = RiddorReminders::candidates(tx, today);
    return b.finish(s.officerAddresses(), officer, riddor, tx);
}

QString ReminderPlan::subject(const ReminderDigest &d, const QDate &today)
{
    // Overdue means a valid date before today, as in "3 items, 1 overdue". A digest with only
    // no-address lines reads "0 items".
    const auto late = std::count_if(d.items.cbegin(), d.items.cend(),
                                    [&](const ReminderItem &i) { return i.due.isValid() && i.due < today; });
    QString s =
        QStringLiteral("Corvane reminders: %1 %2").arg(d.items.size()).arg(d.items.size() == 1 ? "item" : "items");
    if (late > 0) s += QStringLiteral(", %1 overdue").arg(late);
    return s;
}

QString ReminderPlan::text(const ReminderDigest &d, const QDate &today)
{
    QString t = QStringLiteral("Reminders from Corvane for %1, %2.\n").arg(d.name, dateText(today));
    if (!d.items.isEmpty()) {
        t += QStringLiteral("\nDue by date, overdue first:\n\n");
        QList<QStringList> rows{
            {QStringLiteral("Due"), QStringLiteral("Kind"), QStringLiteral("Record"), QStringLiteral("Title")}};
        for (const ReminderItem &i : d.items) {
            QString kind = i.kind;
            if (!i.note.isEmpty()) kind += QStringLiteral(" (") + i.note + QLatin1Char(')');
            rows << QStringList{dateText(i.due), kind, i.record, i.title};
        }
        // Widths cover the first three columns, header included. Each is padded by two blanks and
        // the title follows unpadded.
        QList<qsizetype> width(3, 0);
        for (const QStringList &r : rows)
            for (int c = 0; c < 3; ++c)
                width[c] = std::max(width[c], r.at(c).size());
        for (const QStringList &r : rows) {
            QString line;
            for (int c = 0; c < 3; ++c)
                line += r.at(c).leftJustified(width[c] + 2);
            // trimmed drops the padding left behind when a title is empty.
            t += (line + r.at(3)).trimmed() + QLatin1Char('\n');
        }
    }
    if (!d.noAddress.isEmpty()) {
        t += QStringLiteral("\nNo e-mail address for:\n");
        for (const QString &n : d.noAddress)
            t += QStringLiteral("  ") + n + QLatin1Char('\n');
    }
    t += QStringLiteral("\nOpen Corvane to see or update these records. This mail was sent automatically.\n");
    return t;
}
