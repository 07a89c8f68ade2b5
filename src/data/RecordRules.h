#pragma once

#include "crv_data_export.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

// The small computations the editors share, free of windows so they can be checked on their own.
namespace RecordRules {

using Values = std::function<QVariant(const QString &field)>;

// PROPERTY_REFERENCE, STREET, LOCALITY, POSTAL_TOWN and COUNTY, each non-empty one followed by
// ", ", then POSTAL_CODE: the one-line address of a person or the organisation.
CRV_DATA_EXPORT QString joinAddress(const Values &record);

// Whole years on today; none without a date of birth or with one after today.
CRV_DATA_EXPORT std::optional<int> ageOn(const QDate &dob, const QDate &today);

// The date checks of the date controls. A chosen date has no time part.
CRV_DATA_EXPORT bool isFuture(const QDate &chosen, const QDateTime &now);
CRV_DATA_EXPORT bool isPast(const QDate &chosen, const QDateTime &now); // earlier than now less 24 hours
inline const QString kFutureQuestion = QStringLiteral("Date is in the future!  is this correct?");
inline const QString kFutureQuestionAccident = QStringLiteral("Date is in the future! is this correct?");
inline const QString kPastQuestion = QStringLiteral("Date is earlier than today, is this correct?");

// What each ASSOCIATED_RECORD_TYPE of an action names: the record's dataset (also the kind of
// its editor), the field that finds it there, and the action's column holding that value.
struct AssociatedRecord
{
    QString type;
    QString dataset;
    QString keyField;
    QString actionField;
};
CRV_DATA_EXPORT const QVector<AssociatedRecord> &associatedRecords();
CRV_DATA_EXPORT const AssociatedRecord *associatedRecord(const QString &type);

// The text naming the record an action belongs to, by ASSOCIATED_RECORD_TYPE (compared exactly);
// none for a type that names no record.
CRV_DATA_EXPORT std::optional<QString> associatedRecordText(const QString &type, const Values &action);

// The risk rating of one dimension of a hazard: the position of the likelihood ("Low" 1,
// "Medium" 2, "High" 3) times that of the severity ("Minor" 1, "Moderate" 2, "Severe" 3). Any
// other value counts 0 and gives no level (an empty text).
CRV_DATA_EXPORT QStringList likelihoods();
CRV_DATA_EXPORT QStringList severities();
CRV_DATA_EXPORT QStringList riskLevels(); // "Trivial" to "Intolerable"
CRV_DATA_EXPORT QString riskLevel(const QString &likelihood, const QString &severity);
// What a level asks of the user; empty for a text that is no level.
CRV_DATA_EXPORT QString riskLevelExplanation(const QString &level);

// The action lists' status filter: "Filter by" items and their condition lines.
CRV_DATA_EXPORT QStringList actionFilterItems();
CRV_DATA_EXPORT QString actionFilterLine(int item);
// The list statement for a base statement and a filter item, lines joined by line breaks.
CRV_DATA_EXPORT QString actionListStatement(const QString &baseStatement, int item);

} // namespace RecordRules
