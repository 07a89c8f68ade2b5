#pragma once

#include "crv_data_export.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Whether a person holds a skill as needed on a given day: the one rule behind the competence
// matrix, the qualification notices of the editors and crvadmin's competence and due listings.
namespace CompetenceRule {

enum class State
{
    Valid,
    Expiring,
    Expired,
    Missing,
    NotRequired
};

// A PERSON_SKILL row's dates; either may be empty.
struct Held
{
    QDate qualifiedOn;
    QDate requalifyBy;
};

// held is null when the person has no row for the skill. Held but qualified only after day
// counts as not held. Valid: re-qualification empty or after day + reminderDays; expiring: after
// day and within the reminder period; expired: on or before day. A skill not held is missing
// when required, otherwise not required.
CRV_DATA_EXPORT State state(const Held *held, bool required, const QDate &day, int reminderDays);

// True for the states in which the person may do the work on that day.
inline bool qualifies(State s)
{
    return s == State::Valid || s == State::Expiring;
}

// "valid", "expiring", "expired", "missing", "not required".
CRV_DATA_EXPORT QString name(State s);
// A mark that reads without colour: on paper, and for users who cannot tell the colours apart.
CRV_DATA_EXPORT QString symbol(State s);
// Days from day to the re-qualification date (expiring cells show it).
CRV_DATA_EXPORT int daysLeft(const Held &held, const QDate &day);

// The tasks whose records name who did them, as TASK_SKILL.TASK stores them.
enum class Task
{
    EquipmentTest,
    DseAssessment,
    RiskAssessment,
    FirstAid
};
CRV_DATA_EXPORT QString taskName(Task t);   // "Equipment test"
CRV_DATA_EXPORT QString taskPhrase(Task t); // "equipment tests", as the notice says it
CRV_DATA_EXPORT QStringList taskNames();

} // namespace CompetenceRule
