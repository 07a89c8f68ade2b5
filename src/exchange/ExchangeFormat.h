#pragma once

#include "exchange/RiskAssessmentRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The risk assessment exchange file as other programs read it: the element names, and how
// dates and values are written.
//
// Dates are written yyyy-MM-dd; reading also takes the user's short date format, which older
// files hold.
namespace ExchangeFormat {

inline const QString kRoot = QStringLiteral("RISK_ASSESSMENTS");
inline const QString kAssessment = QStringLiteral("RISK_ASSESSMENT");
inline const QString kRecordCount = QStringLiteral("RECORDCOUNT");
inline const QString kHazards = QStringLiteral("RA_HAZARDS");
inline const QString kHazard = QStringLiteral("RA_HAZARD");
inline const QString kPars = QStringLiteral("RA_HAZ_PARS");
inline const QString kPar = QStringLiteral("RA_HAZ_PAR");
inline const QString kPpes = QStringLiteral("RA_HAZ_PPES");
inline const QString kPpe = QStringLiteral("RA_HAZ_PPE");
inline const QString kPermits = QStringLiteral("RA_PERMITS");
inline const QString kPermit = QStringLiteral("RA_PERMIT");

// The element names of an assessment's 21 fields, in file order.
const QStringList &assessmentColumns();
// The 24 rating elements of a hazard, in file order; the hazard table's columns of the same names.
const QStringList &hazardRatingColumns();

// Written yyyy-MM-dd, the same in every locale.
QString dateText(const QDate &date);
// A date as yyyy-MM-dd or in the user's short date format (older files); an empty text is
// no date. False when the text is neither.
bool parseDate(const QString &text, QDate *date);
QString valueText(const QVariant &value);

struct Hazard
{
    QString description;
    QStringList ratings; // the 24 rating values in hazardRatingColumns() order
    QStringList pars, ppes;
};

struct Assessment
{
    TRiskAssessment ra; // RA_NBR is the number in the source database, never reused
    QVector<Hazard> hazards;
    QStringList permits;
};

// The most characters each text may hold, by "GROUP/ELEMENT" (RISK_ASSESSMENT/RA_NAME,
// RA_HAZARD/HAZARD_DESCRIPTION, RA_HAZ_PAR/PAR_DESCRIPTION, RA_HAZ_PPE/PPE_DESCRIPTION,
// RA_PERMIT/PERMIT_DESCRIPTION); an element not named is not limited.
using Limits = QHash<QString, int>;

} // namespace ExchangeFormat
