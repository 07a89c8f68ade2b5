/*
 * Sends each recipient the digest that is due and keeps a record of every send. run checks the
 * settings and locks the settings row so runs on one database do not overlap. It builds the plan
 * and decides each digest in a read-only transaction, then sends the due digests one by one. Each
 * send is recorded in its own committed transaction before the lock is finally released. Earlier
 * Sent rows, which record writes, decide what is due. sendTest sends one fixed mail through the
 * same settings and records it as a test.
 */
#include "mail/ReminderRun.h"

#include "data/Clock.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "mail/MailAddress.h"
#include "mail/MailMessage.h"
#include "mail/ReminderSettings.h"

namespace {

// Mailed a digest on or after the day: the frequency's guard, so running twice is harmless.
bool mailedSince(fb::Transaction &tx, const QString &recipient, const QDate &since)
{
    // Only successful digest sends count, so a failed one is tried again on the next run. The
    // recipient is matched without regard to case against its lower-cased key.
    fb::Statement st(tx, QStringLiteral("SELECT FIRST 1 1 FROM REMINDER_SENT WHERE LOWER(RECIPIENT) = :R "
                                        "AND STATUS = 'Sent' AND MAIL_KIND = 'Digest' AND CREATED_ON >= :SINCE"));
    st.setParameter(QStringLiteral("R"), MailAddress::key(recipient));
    // Midnight of since, so a send at any time that day or later counts.
    st.setParameter(QStringLiteral("SINCE"), QDateTime(since, QTime(0, 0)));
    st.open();
    const bool found = st.fetch();
    st.close();
    return found;
}

// One send on record, committed on its own so that what went out is kept whatever happens next.
void record(fb::Attachment &att, const QString &kind, const ReminderDigest &d, const QString &body, bool sent,
            const QString &reply)
{
    fb::Transaction tx(att);
    int nbr = 0;
    {
        fb::Statement st(tx, QStringLiteral("INSERT INTO REMINDER_SENT (RECIPIENT, RECIPIENT_NAME, MAIL_KIND, STATUS, "
                                            "ITEM_COUNT, ITEMS, SERVER_REPLY) VALUES (:R, :NAME, :KIND, :STATUS, :N, "
                                            ":ITEMS, :REPLY) RETURNING SENT_NBR"));
        st.setParameter(QStringLiteral("R"), d.address.left(254));
        st.setParameter(QStringLiteral("NAME"), d.name.left(120));
        st.setParameter(QStringLiteral("KIND"), kind);
        st.setParameter(QStringLiteral("STATUS"), sent ? QStringLiteral("Sent") : QStringLiteral("Failed"));
        st.setParameter(QStringLiteral("N"), int(d.items.size()));
        st.setParameter(QStringLiteral("ITEMS"), body);
        st.setParameter(QStringLiteral("REPLY"), reply.left(1000));
        st.execute();
        // RETURNING hands back the new SENT_NBR as the statement's first value, which ties each
        // item row to this send.
        nbr = st.value(0).toInt();
    }
    {
        fb::Statement st(tx, QStringLiteral("INSERT INTO REMINDER_SENT_ITEM (SENT_NBR, ITEM_NO, ITEM_KIND, RECORD_KEY, "
                                            "DUE_DATE, STAGE) VALUES (:S, :NO, :KIND, :KEY, :DUE, :STAGE)"));
        int no = 0;
        // One prepared insert is reused with fresh values per item. Items are numbered from 1 in
        // digest order, with null due date and stage when absent.
        for (const ReminderItem &i : d.items) {
            st.setParameter(QStringLiteral("S"), nbr);
            st.setParameter(QStringLiteral("NO"), ++no);
            st.setParameter(QStringLiteral("KIND"), i.itemKind.left(30));
            st.setParameter(QStringLiteral("KEY"), i.recordKey.left(130));
            st.setParameter(QStringLiteral("DUE"), i.due.isValid() ? QVariant(i.due) : QVariant());
            st.setParameter(QStringLiteral("STAGE"), i.stage.isEmpty() ? QVariant() : QVariant(i.stage));
            st.execute();
        }
    }
    tx.commit();
}

} // namespace

bool ReminderRun::Outcome::ok() const
{
    // AlreadyMailed digests are not failures; any problem or any failed send makes the outcome not
    // ok.
    return problems.isEmpty() && count(State::Failed) == 0;
}

int ReminderRun::Outcome::count(State state) const
{
    return int(std::count_if(mails.cbegin(), mails.cend(), [state](const Mail &m) { return m.state == state; }));
}

QString ReminderRun::missingSetting(const ReminderSettings &s)
{
    // The server is checked before the sender, so only the first gap is reported. An empty result
    // means both are set.
    if (s.server.trimmed().isEmpty())
        return QStringLiteral("no mail server is set (crvadmin remind --set server=HOST)");
    if (s.from.trimmed().isEmpty())
        return QStringLiteral("no sender address is set (crvadmin remind --set from=ADDRESS)");
    return {};
}

SmtpSender::Server ReminderRun::server(const ReminderSettings &s, const QString &password)
{
    SmtpSender::Server server;
    server.host = s.server.trimmed();
    server.port = s.effectivePort();
    server.security = s.security;
    server.user = s.user;
    server.password = password;
    server.caFile = s.caFile;
    return server;
}

ReminderRun::Outcome ReminderRun::run(fb::Attachment &att, const ReminderSettings &s, const Options &o)
{
    Outcome out;
    if (!o.dryRun) {
        const QString missing = missingSetting(s);
        if (!missing.isEmpty()) {
            out.problems << missing + QStringLiteral("; nothing was sent");
            return out;
        }
    }
    // One run at a time per database: a second one, from another machine, would mail the same
    // people before the first has put its sends on record.
    fb::Transaction lock(att);
    // Kept alive while the sends go on, and reset before the lock transaction rolls back.
    std::unique_ptr<fb::Statement> lockRow;
    // A dry run neither checks the settings nor takes the lock, since it sends nothing.
    if (!o.dryRun) {
        try {
            lockRow = std::make_unique<fb::Statement>(
                lock, QStringLiteral("SELECT SETTINGS_ID FROM REMINDER_SETTINGS WHERE SETTINGS_ID = 1 WITH LOCK"));
            lockRow->open();
            lockRow->fetch();
        } catch (const fb::Error &e) {
            // Only a lock or update conflict ends the run as a reported problem; any other error
            // propagates to the caller.
            if (e.code() == fb::codes::lockConflict || e.code() == fb::codes::updateConflict) {
                out.problems << QStringLiteral("another reminder run, or a change of the settings, is under way on "
                                               "this database; nothing was sent");
                return out;
            }
            throw;
        }
    }

    // Read-only, since the plan and the already-mailed checks change nothing. It is committed
    // before any mail goes out.
    fb::Transaction read(att, fb::TransactionOptions{.readOnly = true});
    const ReminderPlan plan = ReminderPlan::build(read, s, o.today);
    if (plan.unaddressedOfficerItems > 0)
        out.problems << QStringLiteral("no officer address is set (the central e-mail address of the options, or "
                                       "--set officer=ADDRESS): %1 of the officer's items were not mailed")
                            .arg(plan.unaddressedOfficerItems);
    const QDate start = s.periodStart(o.today);
    for (const ReminderDigest &d : plan.digests) {
        Mail m;
        m.digest = d;
        const bool mailed = mailedSince(read, d.address, start);
        // A RIDDOR countdown does not wait for the weekly day, but is never mailed twice a day.
        const bool due = !mailed || (d.urgent && !mailedSince(read, d.address, o.today));
        // A digest sent earlier in the period but not today is still due when urgent. One sent
        // today is marked AlreadyMailed either way.
        if (!due) m.state = State::AlreadyMailed;
        out.mails << m;
    }
    read.commit();
    // A dry run returns the classified mails without sending or recording anything.
    if (o.dryRun) return out;

    const SmtpSender::Server server = ReminderRun::server(s, o.password);
    // One timestamp serves as the Date header of every mail in the run.
    const QDateTime now = Clock::now();
    for (Mail &m : out.mails) {
        if (m.state == State::AlreadyMailed) continue;
        const QString body = ReminderPlan::text(m.digest, o.today);
        const QByteArray message = MailMessage::compose(s.from.trimmed(), m.digest.address,
                                                        ReminderPlan::subject(m.digest, o.today), body, now);
        const SmtpSender::Result r = SmtpSender::send(server, s.from.trimmed(), m.digest.address, message);
        // A failed send is noted and the loop goes on to the next digest.
        m.state = r.ok ? State::Sent : State::Failed;
        m.message = r.message;
        try {
            // The record holds the server's reply on success and the failure message otherwise. A
            // record error becomes a problem and does not stop the remaining sends.
            record(att, QStringLiteral("Digest"), m.digest, body, r.ok, r.ok ? r.reply : r.message);
        } catch (const fb::Error &e) {
            out.problems << QStringLiteral("the mail to %1 was %2 but could not be put on record: %3")
                                .arg(m.digest.address, r.ok ? QStringLiteral("sent") : QStringLiteral("not sent"),
                                     e.text().simplified());
        }
    }
    lockRow.reset();
    // Rolling back ends the lock transaction, which made no changes, so the settings row is free
    // for the next run.
    lock.rollback();
    return out;
}

SmtpSender::Result ReminderRun::sendTest(fb::Attachment &att, const ReminderSettings &s, const QString &password,
                                         const QString &to, QString *recordError)
{
    SmtpSender::Result r;
    const QString missing = missingSetting(s);
    // Nothing is sent when a setting is missing or the address fails isUsable. The missing setting
    // is reported first.
    if (!missing.isEmpty() || !MailAddress::isUsable(to)) {
        r.failure = SmtpSender::Failure::Other;
        r.message = missing.isEmpty() ? QStringLiteral("%1 is not an e-mail address").arg(to) : missing;
        return r;
    }
    const QString body = QStringLiteral("This is a test mail from Corvane: the reminder settings of this database "
                                        "reach you through %1.\n")
                             .arg(s.server.trimmed());
    const QByteArray message = MailMessage::compose(s.from.trimmed(), to, QStringLiteral("Corvane test mail"), body,
                                                    Clock::now());
    r = SmtpSender::send(server(s, password), s.from.trimmed(), to, message);
    ReminderDigest d;
    d.address = to;
    d.name = QStringLiteral("Test mail");
    try {
        // A test is recorded with kind Test and no items. A record failure goes to recordError
        // when one is given and never changes the send's result.
        record(att, QStringLiteral("Test"), d, body, r.ok, r.ok ? r.reply : r.message);
    } catch (const fb::Error &e) {
        if (recordError) *recordError = e.text().simplified();
    }
    return r;
}
