/*
 * Holds one action entered in a wizard and converts it to and from a TActionRec, field by field in
 * the record's order.
 */
#include "wizards/TActionClass.h"

#include "data/Clock.h"

TActionClass::TActionClass() : statusDate(Clock::today()), completeByDate(Clock::today().addDays(1)) {}

TActionClass::TActionClass(const TActionRec &r)
    : category(r.category), owner(r.owner), status(r.status), statusDate(r.statusDate), priority(r.priority),
      completeByDate(r.completeByDate), actionToBeTaken(r.actionToBeTaken), notes(r.notes)
{
}

TActionRec TActionClass::toRec() const
{
    // Same field order as the constructor reads from the record.
    return {category, owner, status, statusDate, priority, completeByDate, actionToBeTaken, notes};
}
