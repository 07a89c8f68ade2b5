#pragma once

#include "exchange/RiskAssessmentRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

// Records the wizards hand to the data module's save operations. A null QDate is "no date"
// (passed as NULL where the operation says so); -1 is "no number".

struct TActionRec
{
    QString category, owner, status;
    QDate statusDate;
    QString priority;
    QDate completeByDate;
    QString actionToBeTaken, notes;
};
using TActionsRec = QVector<TActionRec>;
using TIds = QStringList;

// The record an action belongs to: every link left at -1 or empty is stored as NULL.
struct TActionLinks
{
    int accidentNbr = -1;
    int codNbr = -1;
    int dseAssessmentNbr = -1;
    QString equipmentId;
    int equipmentTestNbr = -1;
    int faNbr = -1;
    int raHazRaNbr = -1;
    QString raHazHazDescription;
    QString locationName;
    QString personFullName;
    int raNbr = -1;
};

// One person the first aid record wizard offers.
struct TFirstAid
{
    QString fullName, empNbr, appointment, departmentName;
    int age = 0;
    QString gender;
};

struct TAccidentRec
{
    int accidentNbr = -1;
    QString authorName, authorJobTitle, authorTelNbr;
    QDate incidentDate;
    QTime incidentTime;
    QString didIncidentHappenAtOrg, whereDidIncidentHappen, incidentAddr, localAuthority, whichDepartment,
        whatHappened, dangerousOccurrenceNbr, heightOfFall, describeWhatHappened, riddorReportable;
    QDate reportDate;
    QString riddorHowReported, additionalInformation;
};

struct TInjuredPersonRec
{
    int accidentNbr = -1;
    QString personName, empNbr, personAddr, telNbr, age, gender, jobTitle, departmentName, wasThePerson,
        wasThePersonDetails, injury, partOfBody, wasTheInjury;
    bool unconscious = false;
    bool needResuscitation = false;
    bool hospital24hr = false;
};

struct TFirstAidTreatmentRec
{
    int faNbr = -1;
    int crvAccidentNbr = -1;
    QDate incidentDate;
    QTime incidentTime;
    QString personName, empNbr, personAddr, telNbr, age, gender, jobTitle, departmentName, injuryOrCondition,
        treatment, nameOfCareProvider, ambulanceRequired, nameAndAddrOfHospital, anyOtherInformation;
};

struct TDSEAssessmentRec
{
    int dseAssessmentNbr = -1;
    QDate assessmentDate;
    QString equipmentId, assessorName, dseUserName, onlineAssessment, documentationLocation, attendedTrg;
    QDate trgDate;
    QString receivedInfo, riskStatus, outstandingProblems, problemDetails;
    QDate nextDSEAssessmentDate;
    QString notes;
};
