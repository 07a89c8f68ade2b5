/*
 * Builds the RIDDOR items of the officer's digest from the OUTSTANDING_RIDDOR list. `candidates`
 * gives each accident a stage for today. `stagesSent` gathers the record/stage pairs already
 * mailed to a recipient. `toMail` combines the two so that each countdown stage goes only once,
 * while an overdue item goes on every run. All the queries run in the caller's transaction.
 */
#include "mail/RiddorReminders.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "mail/MailAddress.h"

namespace RiddorReminders {

namespace {

// The list says which items are to be notified without delay once it has that column.
bool hasNotifyColumn(fb::Transaction &tx)
{
    // Looks in the Firebird system table for a NOTIFY column on OUTSTANDING_RIDDOR.
    fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                        "'OUTSTANDING_RIDDOR' AND RDB$FIELD_NAME = 'NOTIFY'"));
    st.open();
    const bool found = st.fetch();
    st.close();
    return found;
}

} // namespace

QList<ReminderItem> candidates(fb::Transaction &tx, const QDate &today)
{
    const bool notify = hasNotifyColumn(tx);
    QList<ReminderItem> out;
    // Without that column the query selects the literal '', so no item reads as one to notify
    // without delay.
    fb::Statement st(tx, QStringLiteral("SELECT ACCIDENT_NBR, DUE_DATE, %1 FROM OUTSTANDING_RIDDOR")
                             .arg(notify ? QStringLiteral("TRIM(NOTIFY)") : QStringLiteral("''")));
    st.open();
    while (st.fetch()) {
        ReminderItem i;
        i.kind = kItemKind;
        i.itemKind = kItemKind;
        i.record = st.value(0).toString();
        i.recordKey = i.record;
        i.due = st.value(1).toDate();
        const bool withoutDelay = !st.value(2).toString().isEmpty();
        // Stages by the days left. Due in 2 days gives "3 days"; due today or tomorrow gives "1
        // day"; any past date gives "overdue". Due in 5 days gives "notify" when the item must be
        // notified without delay, and otherwise an empty stage, which is not mailed.
        const qint64 left = i.due.isValid() ? today.daysTo(i.due) : 0;
        if (!i.due.isValid())
            i.stage = QStringLiteral("no date");
        else if (left < 0)
            i.stage = QStringLiteral("overdue");
        else if (left <= 1)
            i.stage = QStringLiteral("1 day");
        else if (left <= 3)
            i.stage = QStringLiteral("3 days");
        else if (withoutDelay)
            i.stage = QStringLiteral("notify");
        // The accident's category would tell of the injury: the mail names the duty and the date only.
        if (withoutDelay) {
            i.note = QStringLiteral("notify without delay");
            i.title = QStringLiteral("Accident %1: notify the enforcing authority without delay, report by the date")
                          .arg(i.record);
        } else {
            i.title = QStringLiteral("Accident %1: report to the enforcing authority by the date").arg(i.record);
        }
        if (!i.due.isValid())
            i.title = QStringLiteral("Accident %1: reportable, but the incident date is missing").arg(i.record);
        out << i;
    }
    st.close();
    return out;
}

QSet<QString> stagesSent(fb::Transaction &tx, const QString &recipient)
{
    QSet<QString> sent;
    // Only mails with the status 'Sent' count here. A stage whose mail failed is not in the set,
    // so it is offered again on the next run.
    fb::Statement st(tx, QStringLiteral("SELECT I.RECORD_KEY, I.STAGE FROM REMINDER_SENT S "
                                        "JOIN REMINDER_SENT_ITEM I ON I.SENT_NBR = S.SENT_NBR "
                                        "WHERE LOWER(S.RECIPIENT) = :R AND S.STATUS = 'Sent' "
                                        "AND I.ITEM_KIND = :KIND AND I.STAGE IS NOT NULL"));
    st.setParameter(QStringLiteral("R"), MailAddress::key(recipient));
    st.setParameter(QStringLiteral("KIND"), kItemKind);
    st.open();
    while (st.fetch())
        sent.insert(st.value(0).toString() + QLatin1Char('|') + st.value(1).toString());
    st.close();
    return sent;
}

bool toMail(const ReminderItem &item, const QSet<QString> &sent)
{
    if (item.stage.isEmpty()) return false;
    // An overdue item goes on every run whatever was sent before. A "no date" item goes through
    // the history check, so it is mailed once.
    if (item.stage == QLatin1String("overdue")) return true;
    return !sent.contains(item.recordKey + QLatin1Char('|') + item.stage);
}

} // namespace RiddorReminders
