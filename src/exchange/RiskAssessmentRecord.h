#pragma once

#include <QDate>
#include <QString>

// A risk assessment as the wizard saves it and the exchange file carries it. A null QDate is
// "no date"; -1 is "no number".
struct TRiskAssessment
{
    int RA_NBR = -1;
    QString riskAssessmentType, name, scope, departmentName, locationName, activityFrequency, reference, process, notes,
        status;
    QDate statusDate;
    QString author;
    QDate lastReviewDate, nextReviewDate;
    QString outstandingAction;
    // The author's person record, carried by the exchange file.
    QString authorTitle, authorForename, authorMiddleName, authorSurname, authorGender;
};
