#pragma once

#include "data/Clock.h"

#include <QDate>
#include <QString>
#include <QTime>

// What the accident report wizard keeps for each row of its injured-person list, ticked or not:
// the person's details, the injury, and the first aid record to be made for it.
struct TIPStruct
{
    enum Gender { Male, Female };
    enum Ambulance { AmbulanceYes, AmbulanceNo };

    // An empty row: first aid on today's date at the time the row was made, no ambulance.
    TIPStruct();
    // A row for a person of the database: the age from the date of birth (empty without one).
    static TIPStruct fromPerson(const QString &empNbr, const QString &appointment, const QString &department,
                                const QDate &dob, const QString &gender, const QDate &today = Clock::today());

    // Whole years: the integer part of Y + M / 12 + D / 365, each the difference of today's and
    // the birth date's year, month and day numbers. Empty text without a date of birth.
    static QString ageText(const QDate &dob, const QDate &today);

    QString homeAddress;
    QString homeTel;
    QString age;
    int gender = Male;
    QString empNbr;
    QString jobTitle;
    QString department;
    int wasThePerson = -1;
    QString wasThePersonDetails;
    QString injury;
    QString partOfBody;
    int wasTheInjury = -1;
    bool unconscious = false;
    bool needResuscitation = false;
    bool hospital24hr = false;
    bool createFirstAid = false;
    QDate faDate;
    QTime faTime;
    QString treatment;
    int careProvider = -1;
    int ambulance = AmbulanceNo;
    QString hospital;
    QString faInformation;
};
