#pragma once

#include "mail/ReminderPlan.h"

#include <QSet>

// The RIDDOR part of the officer's digest, read from the outstanding RIDDOR list so that it
// follows the rules table: an item is mailed at once when it must be notified without delay,
// then 3 days and 1 day before its deadline, and every run once overdue.
namespace RiddorReminders {

inline const QString kItemKind = QStringLiteral("RIDDOR report");

// Every reportable accident with the stage it is at today; an item with an empty stage is not
// to be mailed today.
QList<ReminderItem> candidates(fb::Transaction &tx, const QDate &today);

// "record|stage" of the countdown stages already sent to the recipient.
QSet<QString> stagesSent(fb::Transaction &tx, const QString &recipient);

// Whether an item is to be mailed to a recipient who was sent those stages.
bool toMail(const ReminderItem &item, const QSet<QString> &sent);

} // namespace RiddorReminders
