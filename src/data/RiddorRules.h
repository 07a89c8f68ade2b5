#pragma once

#include "crv_schema_export.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <QVector>

namespace fb {
class Attachment;
}

// The RIDDOR reporting categories, declared once: the accident editor's notice, the outstanding
// list (the OUTSTANDING_RIDDOR view is generated from this table), crvadmin and the charts all
// read them here.
namespace RiddorRules {

// Where a condition reads its answer: the accident itself or any one of its injured persons.
enum class Source
{
    Accident,
    InjuredPerson
};

struct Condition
{
    Source source;
    QString column;
    // The stored answer that meets the condition (blanks at either end do not count); empty:
    // the column is filled in at all.
    QString answer;
};

struct Category
{
    QString name;            // as the list, crvadmin and reports show it
    QString noticeName;      // as the editor's sentence names it: "a specified injury"
    int deadlineDays;        // after the incident date
    QString onlyIf;          // when the duty depends on what happens later; empty for none
    QString note;            // added to the editor's notice
    QVector<Condition> when; // any one of them puts the accident in the category
};

// In declaration order; where several apply, the earliest deadline counts, then this order.
CRV_SCHEMA_EXPORT const QVector<Category> &categories();

// What the list shows for an accident marked reportable that no rule classifies, and the
// deadline it gets: the shortest of the table, since nothing tells which applies.
CRV_SCHEMA_EXPORT QString markedOnlyName();
CRV_SCHEMA_EXPORT int markedOnlyDeadline();

// An accident's answers as stored: ACCIDENT columns and its ACCIDENT_INJURED_PERSON rows.
struct Accident
{
    QVariantHash values;
    QVector<QVariantHash> injured;
};

// The category with the earliest deadline that the answers meet, -1 for none.
CRV_SCHEMA_EXPORT int classify(const Accident &accident);

enum class Standing
{
    None,         // not reportable, or reported in time
    NotMarked,    // classified reportable while "RIDDOR Reportable" is not "Yes"
    Due,          // marked reportable, no report date yet
    ReportedLate, // the report date is after the deadline
};

struct Status
{
    Standing standing = Standing::None;
    int category = -1; // -1: none (or marked reportable without a category)
    QDate due;         // invalid when the incident date is missing
    int daysLeft = 0;  // Due: due - today (negative when overdue); ReportedLate: days late
};

CRV_SCHEMA_EXPORT Status status(const Accident &accident, const QDate &today);

// A stored answer as the database's TRIM gives it: blanks off both ends, other white space kept.
CRV_SCHEMA_EXPORT QString trimBlanks(const QString &s);

// Whether the stored RIDDOR_REPORTABLE answer says "Yes".
CRV_SCHEMA_EXPORT bool markedReportable(const QVariant &answer);

// The category of an accident aliased A as an SQL expression (NULL when no rule applies), so
// figures counted in the database classify exactly as the list does.
CRV_SCHEMA_EXPORT QString categorySql();
// Whether an accident aliased A is reportable: a rule applies or it is marked "Yes". It reads
// only A's own row and its injured persons, so a newest-first walk can stop at the first one.
CRV_SCHEMA_EXPORT QString reportableSql();
// The deadline in days for a category expression; a category no rule names gets the shortest.
CRV_SCHEMA_EXPORT QString deadlineDaysSql(const QString &category);
// Whether a stored RIDDOR_REPORTABLE expression says "Yes".
CRV_SCHEMA_EXPORT QString markedSql(const QString &answer);

// The OUTSTANDING_RIDDOR view: accidents with no report date that are marked reportable or that
// the table classifies. Columns ACCIDENT_NBR, INCIDENT_DATE, CATEGORY, DUE_DATE, DAYS_LEFT,
// RIDDOR_REPORTABLE.
CRV_SCHEMA_EXPORT QString viewSql();
// The view and its grants to the roles.
CRV_SCHEMA_EXPORT QStringList installStatements();
// Creates the view and grants it, committed.
CRV_SCHEMA_EXPORT void install(fb::Attachment &att);
// Makes an existing view follow the table again (its grants stay), committed.
CRV_SCHEMA_EXPORT void replaceView(fb::Attachment &att);

} // namespace RiddorRules
