#pragma once

#include "wizards/WizardTypes.h"

// One action being entered in a wizard: its status date is the day it was begun, and it is to
// be completed by the day after unless the user says otherwise.
class TActionClass
{
public:
    TActionClass();
    explicit TActionClass(const TActionRec &rec);

    TActionRec toRec() const;

    QString category;
    QString owner; // a person's full name
    QString status;
    QDate statusDate;
    QString priority;
    QDate completeByDate;
    QString actionToBeTaken;
    QString notes;
};
