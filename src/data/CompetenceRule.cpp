/*
 * Derives a skill's state from its dates, the required flag, the day and the reminder period. It
 * also maps states and tasks to the words and marks that the matrix, notices and listings print.
 */
#include "data/CompetenceRule.h"

#include <algorithm>

namespace CompetenceRule {

State state(const Held *held, bool required, const QDate &day, int reminderDays)
{
    // An empty qualification date counts as held from any day.
    const bool holds = held && (!held->qualifiedOn.isValid() || held->qualifiedOn <= day);
    if (!holds) return required ? State::Missing : State::NotRequired;
    const QDate &by = held->requalifyBy;
    if (!by.isValid()) return State::Valid;
    // With day 1 March and reminderDays 30, a requalifyBy of 1 March is expired, 31 March is
    // expiring and 1 April is valid.
    if (by <= day) return State::Expired;
    // A negative period (a bad options row) is taken as none.
    return by <= day.addDays(std::max(reminderDays, 0)) ? State::Expiring : State::Valid;
}

QString name(State s)
{
    switch (s) {
    case State::Valid:
        return QStringLiteral("valid");
    case State::Expiring:
        return QStringLiteral("expiring");
    case State::Expired:
        return QStringLiteral("expired");
    case State::Missing:
        return QStringLiteral("missing");
    case State::NotRequired:
        // NotRequired, and any value outside the enum, falls through to the text after the switch.
        break;
    }
    return QStringLiteral("not required");
}

QString symbol(State s)
{
    switch (s) {
    case State::Valid:
        return QStringLiteral("\u2713");
    case State::Expiring:
        return QStringLiteral("!");
    case State::Expired:
        return QStringLiteral("\u2717");
    case State::Missing:
        return QStringLiteral("?");
    case State::NotRequired:
        break;
    }
    // Not required cells get no mark at all.
    return QString();
}

int daysLeft(const Held &held, const QDate &day)
{
    // The result is negative once the date has passed. No date also gives 0, the same as due
    // today.
    return held.requalifyBy.isValid() ? int(day.daysTo(held.requalifyBy)) : 0;
}

QString taskName(Task t)
{
    switch (t) {
    case Task::EquipmentTest:
        return QStringLiteral("Equipment test");
    case Task::DseAssessment:
        return QStringLiteral("DSE assessment");
    case Task::RiskAssessment:
        return QStringLiteral("Risk assessment");
    case Task::FirstAid:
        break;
    }
    return QStringLiteral("First aid");
}

QString taskPhrase(Task t)
{
    switch (t) {
    case Task::EquipmentTest:
        return QStringLiteral("equipment tests");
    case Task::DseAssessment:
        return QStringLiteral("DSE assessments");
    case Task::RiskAssessment:
        return QStringLiteral("risk assessments");
    case Task::FirstAid:
        break;
    }
    return QStringLiteral("first aid");
}

QStringList taskNames()
{
    // The list follows the enum's order.
    return {taskName(Task::EquipmentTest), taskName(Task::DseAssessment), taskName(Task::RiskAssessment),
            taskName(Task::FirstAid)};
}

} // namespace CompetenceRule
