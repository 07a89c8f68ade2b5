#pragma once

#include "crv_mail_export.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace fb {
class Transaction;
}
class ReminderSettings;

// One line of a digest. Numbers, kinds, titles and dates only: never health details or an
// injured person's name.
struct ReminderItem
{
    QString kind;   // "Action", "Risk assessment review", ... as the digest shows it
    QString record; // the record's number or key as shown
    QString title;
    QDate due;    // invalid when the record has no date
    QString note; // "escalated", "notify without delay", ...
    // What the record of the send keeps: the kind, the record's key and, for a countdown, its stage.
    QString itemKind;
    QString recordKey;
    QString stage;
};

// What one recipient gets in one run.
struct ReminderDigest
{
    QString address;
    QString name;
    QList<ReminderItem> items;
    // "Ann Lee: Action 12, Action 14": who could not be mailed (officer only).
    QStringList noAddress;
    // Holds a RIDDOR countdown stage: mailed once that day even when the frequency says not.
    bool urgent = false;
};

// Who gets what today: one digest per recipient, items by due date.
class CRV_MAIL_EXPORT ReminderPlan
{
public:
    QList<ReminderDigest> digests;
    // Officer items that no one can be sent (no officer address at all).
    int unaddressedOfficerItems = 0;

    // Reads the records (and, for the countdowns, what each officer was already sent). Throws fb::Error.
    static ReminderPlan build(fb::Transaction &tx, const ReminderSettings &settings, const QDate &today);

    static QString subject(const ReminderDigest &digest, const QDate &today);
    static QString text(const ReminderDigest &digest, const QDate &today);
};
