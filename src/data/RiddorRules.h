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

// Whom a condition on an injured person counts for, by the answer "Was the injured person". A
// blank answer counts as a worker: the stricter reading.
enum class Who
{
    Anyone,
    Worker,
    NotAtWork
};

struct Condition
{
    Source source;
    QString column;
    // The stored answer that meets the condition (blanks at either end do not count); empty:
    // the column is filled in at all.
    QString answer;
    Who who = Who::Anyone;
};

struct Category
{
    QString name;              // as the list, crvadmin and reports show it
    QString noticeName;        // as the editor's sentence names it: "a specified injury"
    int deadlineDays;          // after the incident date
    QString onlyIf;            // when the duty depends on what happens later; empty for none
    QString note;              // added to the editor's notice
    QVector<Condition> when;   // any one of them puts the accident in the category
    bool withoutDelay = false; // the enforcing authority is told at once, the report follows
    bool possible = false;     // the answers cannot tell whether it is reportable; note says what would
};

// What the list and crvadmin show for a category that must be notified without delay.
CRV_SCHEMA_EXPORT QString withoutDelayText();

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
    None,          // not reportable, or reported in time
    NotMarked,     // classified reportable while "RIDDOR Reportable" is not "Yes"
    Due,           // marked reportable, no report date yet
    ReportedLate,  // the report date is after the deadline
    Decided,       // classified reportable, and a recorded decision says it is not
    DeathToNotify, // reported, and an injured person died since: notify again without delay
};

// The list's category for a death that came to light after the accident was reported.
CRV_SCHEMA_EXPORT QString deathAfterReportName();

// The ACCIDENT columns that hold a decision that the accident is not reportable.
CRV_SCHEMA_EXPORT const QStringList &decisionColumns();

struct Status
{
    Standing standing = Standing::None;
    int category = -1; // -1: none (or marked reportable without a category)
    QDate due;         // invalid when the incident date is missing
    int daysLeft = 0;  // Due: due - today (negative when overdue); ReportedLate: days late
};

// An injured person's DEATH_NOTED_ON (the day an injury was changed to a fatality after the
// report), and the accident's DEATH_REPORT_DATE, decide DeathToNotify; a due date then is the
// day it was noted.

CRV_SCHEMA_EXPORT Status status(const Accident &accident, const QDate &today);

// A stored answer as the database's TRIM gives it: blanks off both ends, other white space kept.
CRV_SCHEMA_EXPORT QString trimBlanks(const QString &s);

// Whether the stored RIDDOR_REPORTABLE answer says "Yes".
CRV_SCHEMA_EXPORT bool markedReportable(const QVariant &answer);

// The category of an accident aliased A as an SQL expression (NULL when no rule applies), so
// figures counted in the database classify exactly as the list does.
CRV_SCHEMA_EXPORT QString categorySql();
// Whether an accident aliased A is reportable: a rule applies and no decision answers it, or it
// is marked "Yes". It reads only A's own row and its injured persons, so a newest-first walk can
// stop at the first one. decisions: whether the table has the decision columns.
CRV_SCHEMA_EXPORT QString reportableSql(bool decisions);
// Whether a row aliased row with its category expression still counts: no decision, or one that
// answered another category, or the accident is marked "Yes". Never NULL.
CRV_SCHEMA_EXPORT QString undecidedSql(const QString &row, const QString &category);
// "Without delay" for a category expression whose category needs it, else NULL.
CRV_SCHEMA_EXPORT QString notifySql(const QString &category);
// The deadline in days for a category expression; a category no rule names gets the shortest.
CRV_SCHEMA_EXPORT QString deadlineDaysSql(const QString &category);
// Whether a stored RIDDOR_REPORTABLE expression says "Yes".
CRV_SCHEMA_EXPORT QString markedSql(const QString &answer);

// Whether the attached database's ACCIDENT table has the decision columns (an older schema lacks
// them; the view and the figures then count every classified accident).
CRV_SCHEMA_EXPORT bool hasDecisions(fb::Attachment &att);
// Whether the attached database's OUTSTANDING_RIDDOR view has the columns the list reads
// (NOTIFY came last); an older one lacks the view or that column.
CRV_SCHEMA_EXPORT bool hasCurrentList(fb::Attachment &att);

// The OUTSTANDING_RIDDOR view: accidents with no report date that are marked reportable or that
// the table classifies, less those a recorded decision answers. Columns ACCIDENT_NBR,
// INCIDENT_DATE, CATEGORY, DUE_DATE, DAYS_LEFT, RIDDOR_REPORTABLE, NOTIFY. Without decisions (a
// schema before them) the view has neither NOTIFY nor decisions, as older releases made it.
CRV_SCHEMA_EXPORT QString viewSql(bool decisions = true);
// The view and its grants to the roles.
CRV_SCHEMA_EXPORT QStringList installStatements(bool decisions = true);
// Creates the view (as far as the table's columns allow) and grants it, committed.
CRV_SCHEMA_EXPORT void install(fb::Attachment &att);
// Makes an existing view follow the table again (its grants stay), committed.
CRV_SCHEMA_EXPORT void replaceView(fb::Attachment &att);

} // namespace RiddorRules
