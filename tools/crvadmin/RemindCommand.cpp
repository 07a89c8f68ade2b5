/*
 * Runs the remind command, which either stores reminder settings or sends the reminder mails of a
 * records database. A path that looks like host:path or host/port:path and is not an existing
 * local file is attached directly as a server database. Any other path goes through attachRecords.
 * It then checks that the REMINDER_SETTINGS table exists. With --set, the settings are changed,
 * saved and printed. Otherwise a mail password is resolved when one is needed, ReminderRun::run
 * does the work, and each mail gets one line of output. Database errors after attaching end in one
 * message and status 1.
 */
#include "CrvAdmin.h"

#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "mail/MailPassword.h"
#include "mail/ReminderRun.h"
#include "mail/ReminderSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// By the table rather than the version number, which other changes may move.
bool hasReminders(fb::Attachment &att)
{
    // A read-only transaction is enough to look at the catalogue; it is committed before the
    // settings are loaded through the same attachment.
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    bool found = false;
    {
        // RDB$RELATIONS is the Firebird table catalogue. One fetched row means the table exists;
        // no row means the database lacks it.
        fb::Statement st(tx,
                         QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'REMINDER_SETTINGS'"));
        st.open();
        found = st.fetch();
        st.close();
    }
    tx.commit();
    return found;
}

// Prints every key in the order of ReminderSettings::keys() as key=value. An empty officer is
// shown with the central address, or with a hint when that is empty too. An empty port is shown as
// effectivePort() plus the security setting in parentheses.
void showSettings(const ReminderSettings &s, QTextStream &out)
{
    for (const QString &key : ReminderSettings::keys()) {
        QString v = s.value(key);
        if (key == QLatin1String("officer") && v.isEmpty())
            v = s.centralAddress.isEmpty() ? QStringLiteral("(none: set one, or the central e-mail address)")
                                           : s.centralAddress + QStringLiteral(" (the central e-mail address)");
        if (key == QLatin1String("port") && v.isEmpty())
            v = QString::number(s.effectivePort()) + QStringLiteral(" (the usual one for ") + s.security +
                QLatin1Char(')');
        out << key << "=" << v << "\n";
    }
}

// The switch has no default, so the empty string after it covers any value outside the four listed
// states.
const char *stateText(ReminderRun::State s)
{
    switch (s) {
    case ReminderRun::State::Planned:
        return "Would send";
    case ReminderRun::State::Sent:
        return "Sent";
    case ReminderRun::State::Failed:
        return "Failed";
    case ReminderRun::State::AlreadyMailed:
        return "Already mailed";
    }
    return "";
}

} // namespace

int remindCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString db, passwordFile;
    QStringList sets;
    bool dryRun = false, hasPasswordFile = false;
    // The callback returns an empty string to accept an option, or the message that readOptions
    // passes back as the problem.
    const QString problem =
        readOptions(args, {QStringLiteral("--dry-run")},
                    {QStringLiteral("--db"), QStringLiteral("--password-file"), QStringLiteral("--set")},
                    [&](const QString &option, const QString &value) {
                        if (option == QLatin1String("--dry-run")) {
                            dryRun = true;
                        } else if (option == QLatin1String("--db")) {
                            db = value;
                        } else if (option == QLatin1String("--set")) {
                            // Checked while reading so that a malformed --set fails before any
                            // database is opened.
                            if (!value.contains(u'=')) return QStringLiteral("--set needs KEY=VALUE");
                            sets << value;
                        } else {
                            // Only --password-file is left here. The flag records that it was
                            // given even with an empty value, so that case is refused below
                            // instead of falling back to the default lookup.
                            passwordFile = value;
                            hasPasswordFile = true;
                        }
                        return QString();
                    });
    if (!problem.isEmpty()) return usageError(err, problem);
    if (db.isEmpty()) return usageError(err, QStringLiteral("remind needs --db PATH"));
    // Storing settings is a run of its own, so --set together with --dry-run or --password-file is
    // refused rather than half done.
    if (!sets.isEmpty() && (dryRun || hasPasswordFile))
        return usageError(err, QStringLiteral("--set stores settings only; send in a run of its own"));
    if (hasPasswordFile && passwordFile.isEmpty())
        return usageError(err, QStringLiteral("--password-file needs a file name"));

    fb::Attachment att;
    // A server holds its database file for itself: there the reminders log in as a user of it.
    static const QRegularExpression remote(QStringLiteral("^[^/:]+(/[0-9]+)?:"));
    const bool onServer = remote.match(db).hasMatch() && !QFileInfo::exists(db);
    if (onServer) {
        try {
            // The user and password come from ISC_USER and ISC_PASSWORD; when these are unset they
            // are passed empty, and a failed attach ends with status 1.
            att.attach(db, fb::ConnectParams{qEnvironmentVariable("ISC_USER"), qEnvironmentVariable("ISC_PASSWORD"),
                                             QStringLiteral("SUPERVISOR")});
        } catch (const fb::Error &e) {
            err << "crvadmin: could not open " << db << ": " << e.text().simplified() << "\n";
            return 1;
        }
    } else if (!attachRecords(att, db, err)) {
        return 1;
    }
    // A remote name is shown as typed, and a local one as its absolute native path, in every later
    // message.
    const QString shown = onServer ? db : QDir::toNativeSeparators(QFileInfo(db).absoluteFilePath());
    try {
        if (!hasReminders(att)) {
            err << "crvadmin: " << shown << " has no reminder settings yet; run 'crvadmin upgrade " << shown
                << "' first\n";
            return 1;
        }
        ReminderSettings settings = ReminderSettings::load(att);
        if (!sets.isEmpty()) {
            for (const QString &kv : sets) {
                // The key is what precedes the first '=', trimmed; the value is everything after
                // it, untrimmed, so "port = 587" sets port to " 587" and "a=b=c" sets a to "b=c".
                const QString why = settings.set(kv.section(u'=', 0, 0).trimmed(), kv.section(u'=', 1));
                // The first rejected key ends the run before save, so none of the given values is
                // stored.
                if (!why.isEmpty()) return usageError(err, why);
            }
            // A false result means, as the message says, that another save came in between; the
            // settings are printed only after a successful save.
            if (!settings.save(att)) {
                err << "crvadmin: someone else saved the reminder settings meanwhile; nothing was changed, run it "
                       "again\n";
                return 1;
            }
            out << "Reminder settings of " << shown << ":\n";
            showSettings(settings, out);
            return 0;
        }

        ReminderRun::Options options;
        options.dryRun = dryRun;
        // A real send always resolves the password. A dry run resolves it only when a file was
        // named, so a bad file is still reported.
        if (!dryRun || hasPasswordFile) {
            const MailPassword p = MailPassword::resolve(passwordFile);
            if (!p.error.isEmpty()) {
                err << "crvadmin: " << p.error << "; nothing was sent\n";
                return 1;
            }
            // A missing password stops only a real send, and only when the settings name a mail
            // user; with no user the run goes on without one.
            if (!dryRun && !settings.user.isEmpty() && !p.found) {
                err << "crvadmin: the mail server's user " << settings.user
                    << " needs a password: give --password-file, "
                    << "set " << MailPassword::kEnvironment << " or write it to " << MailPassword::defaultFile()
                    << " (mode 600); nothing was sent\n";
                return 1;
            }
            options.password = p.password;
        }
        const ReminderRun::Outcome o = ReminderRun::run(att, settings, options);
        for (const ReminderRun::Mail &m : o.mails) {
            const ReminderDigest &d = m.digest;
            out << stateText(m.state) << ": " << d.address << " (" << d.name << "), " << d.items.size()
                << (d.items.size() == 1 ? " item" : " items");
            if (!d.noAddress.isEmpty()) out << ", " << d.noAddress.size() << " without an address";
            if (m.state == ReminderRun::State::Failed) out << ": " << m.message;
            out << "\n";
            // Only a dry run's planned mails show their subject and body. Body lines get a
            // two-space indent, and empty lines stay empty so no line ends in blanks.
            if (dryRun && m.state == ReminderRun::State::Planned) {
                out << "  Subject: " << ReminderPlan::subject(d, options.today) << "\n";
                for (const QString &line : ReminderPlan::text(d, options.today).split(u'\n'))
                    out << (line.isEmpty() ? QString() : QStringLiteral("  ") + line) << "\n";
            }
        }
        for (const QString &p : o.problems)
            err << "crvadmin: " << p << "\n";
        const int failed = o.count(ReminderRun::State::Failed);
        if (failed > 0)
            err << "crvadmin: " << failed << (failed == 1 ? " mail was" : " mails were")
                << " not sent; the next run tries again\n";
        // "Nothing to send" is printed only when the run produced neither mails nor problems.
        if (o.mails.isEmpty() && o.problems.isEmpty()) out << "Nothing to send\n";
        // The exit status follows o.ok(), whatever was printed above.
        return o.ok() ? 0 : 1;
    } catch (const fb::Error &e) {
        err << "crvadmin: the reminders of " << shown << " failed: " << e.text().simplified() << "\n";
        return 1;
    }
}
