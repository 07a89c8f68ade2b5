#pragma once

#include "crv_mail_export.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace fb {
class Attachment;
}

// The reminders' settings: the one REMINDER_SETTINGS row, shared by every machine that sends.
class CRV_MAIL_EXPORT ReminderSettings
{
public:
    QString server;
    int port = 0; // 0: the usual port of the security
    QString security = QStringLiteral("starttls");
    QString user;
    QString from;
    QString officer; // empty: the options' central e-mail address
    QString caFile;
    int leadActions = 14;
    int leadReviews = 14;
    int leadTests = 14;
    int leadDse = 14;
    int leadRequalifications = 14;
    int escalateAfter = 7;
    QString frequency = QStringLiteral("daily"); // or "weekly:monday" ... "weekly:sunday"

    // Read with the row; a save writes only over the row as it was read.
    QDateTime updatedOn;
    // The options' central address, for the officer when no officer is set.
    QString centralAddress;

    // Whole days from none to three years, as the other periods.
    static constexpr int kMaxDays = 1095;
    // The keys of "crvadmin remind --set KEY=VALUE", in the order help shows them.
    static QStringList keys();
    // The kinds "lead-days=KIND:N,..." names.
    static QStringList leadKinds();

    // Sets one key; returns what is wrong with the value, empty when it was taken.
    QString set(const QString &key, const QString &value);
    // The value of a key as --set takes it.
    QString value(const QString &key) const;

    int effectivePort() const;
    QStringList officerAddresses() const;
    // The day of the week a weekly frequency names (1 Monday .. 7 Sunday); 0 for daily.
    int weeklyDay() const;
    // The first day of the current period: today when daily, else the last chosen weekday on or
    // before today. A recipient mailed on or after it is not mailed again.
    QDate periodStart(const QDate &today) const;

    // Throws fb::Error.
    static ReminderSettings load(fb::Attachment &att);
    // Writes every setting over the row as it was read; false when someone else saved it since
    // (nothing written then). Throws fb::Error (a role that may not change settings, a value
    // the database refuses).
    bool save(fb::Attachment &att);
};
