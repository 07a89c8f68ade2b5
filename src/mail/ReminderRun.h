#pragma once

#include "crv_mail_export.h"

#include "data/Clock.h"
#include "mail/ReminderPlan.h"
#include "mail/SmtpSender.h"

#include <QDateTime>

namespace fb {
class Attachment;
}
class ReminderSettings;

// One run of the reminders: the plan, less those mailed within the frequency, each digest sent
// and put on record (REMINDER_SENT) whether it went or failed, so a failed one goes next time.
class CRV_MAIL_EXPORT ReminderRun
{
public:
    struct Options
    {
        bool dryRun = false; // plan and say, send and record nothing
        QString password;
        QDate today = Clock::today();
    };

    enum class State
    {
        Planned, // dry run: would be sent
        Sent,
        Failed,
        AlreadyMailed // mailed within the frequency: not again
    };

    struct Mail
    {
        ReminderDigest digest;
        State state = State::Planned;
        QString message; // the server's answer or the error
    };

    struct Outcome
    {
        QList<Mail> mails;
        // What kept the run or part of it from doing its work; each makes the run a failure.
        QStringList problems;
        bool ok() const;
        int count(State state) const;
    };

    static Outcome run(fb::Attachment &att, const ReminderSettings &settings, const Options &options);

    // A short mail to one address, to try the settings; on record as a test. recordError says
    // why the send could not be put on record (it went all the same). Throws nothing.
    static SmtpSender::Result sendTest(fb::Attachment &att, const ReminderSettings &settings, const QString &password,
                                       const QString &to, QString *recordError);

    // What the settings lack before anything can be sent; empty when they will do.
    static QString missingSetting(const ReminderSettings &settings);
    static SmtpSender::Server server(const ReminderSettings &settings, const QString &password);
};
