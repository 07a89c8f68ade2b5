#pragma once

#include "crv_data_export.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

namespace fb {
class Attachment;
}

// The figures of the overview: how the organisation is doing over a period, for all departments
// or one. Every figure is counted by the database (grouped selects), so opening the overview
// costs the same on a large database as on a small one; only the hazards of one risk cell are
// read as rows, on demand.
class CRV_DATA_EXPORT OverviewFigures
{
public:
    enum class PeriodKind
    {
        Last12Months,
        CalendarYear,
        FinancialYear // from 1 April
    };

    struct Period
    {
        PeriodKind kind = PeriodKind::Last12Months;
        QDate first;
        QDate last; // inclusive; never after the day it was made for
        QDate end;  // the period's own end (a year not over yet ends after last)

        // The same span one year earlier, to compare with.
        Period previous() const;
        int months() const;
        QDate monthStart(int index) const;
        QString text() const; // "01 Jan 2026 to 13 Dec 2026"
    };
    // year: the calendar year, or the year in which the financial year starts; ignored for the
    // last 12 months (the current month and the eleven before it).
    static Period period(PeriodKind kind, int year, const QDate &today);

    enum class Dimension
    {
        HarmToPeople,
        AssetDamage,
        EnvironmentalEffect,
        Reputation
    };
    static QStringList dimensionNames();         // "Harm to People", ...
    static QString dimensionSuffix(Dimension d); // "HTP", ...

    struct Query
    {
        Period period;
        QString department; // empty: all
        Dimension dimension = Dimension::HarmToPeople;
        QDate today;
    };
    static Query defaultQuery(const QDate &today); // last 12 months, all departments, harm to people

    // Accidents and first aid treatments per month of the period.
    struct Month
    {
        QDate start;
        int reportable = 0;
        int notReportable = 0;
        int firstAid = 0;
    };

    // Likelihood and severity in RecordRules' order ("Low".."High", "Minor".."Severe").
    static constexpr int kRatings = 3;
    static constexpr int kLevels = 5; // "Trivial".."Intolerable"
    struct RiskProfile
    {
        std::array<std::array<int, kRatings>, kRatings> current{}; // [likelihood][severity]
        std::array<int, kLevels> residual{};
        int currentUnrated = 0;  // hazards whose likelihood or severity is not one of the choices
        int residualUnrated = 0; // hazards without a residual level
    };

    static QStringList priorities(); // "High", "Medium", "Low", "None"
    static QStringList ageBuckets(); // not due, due within 30 days, overdue by up to 30 / 90 / more days
    struct Actions
    {
        // [priority][age]; a priority not among the four counts as "None".
        std::array<std::array<int, 5>, 4> count{};
        int total() const;
        int ofPriority(int priority) const;
        int ofAge(int age) const;
    };

    static QStringList
    dueKinds(); // "Risk assessment reviews", "Equipment tests", "DSE assessments", "Re-qualifications"
    struct DueMonth
    {
        QDate start;
        std::array<int, 4> count{}; // by dueKinds()
        int total() const;
    };

    struct Headline
    {
        QString caption;
        QString value;
        QString how; // how the value was computed, with the numbers that went in
    };

    Query query;
    QVector<Month> months;
    RiskProfile risk;
    Actions actions;
    QVector<DueMonth> due; // six months from the current one, from today on
    // Accidents in the period, against the previous; days since the last reportable accident;
    // reported by the deadline; incidence rate.
    QVector<Headline> headlines;

    // Counts that the headlines are made of, kept for the figures' readers and tests.
    int accidents = 0;
    int previousAccidents = 0;
    int reportable = 0;
    int judged = 0; // reportable accidents reported, or whose deadline has passed
    int reportedInTime = 0;
    int daysSinceReportable = -1; // -1: none on record
    int people = 0;

    // Reads every figure in one read-only snapshot. Throws fb::Error.
    static OverviewFigures read(fb::Attachment &att, const Query &query);

    struct HazardRef
    {
        int raNbr = 0;
        QString raName;
        QString hazard;
    };
    // The hazards in a cell of the current grid, or with a residual level (likelihood -1,
    // severity = level index). Ordered by assessment and hazard.
    static QVector<HazardRef> hazards(fb::Attachment &att, const Query &query, int likelihood, int severity);

    // The departments one may choose, by name.
    static QStringList departments(fb::Attachment &att);

    static QString dateText(const QDate &d); // dd MMM yyyy
};

Q_DECLARE_METATYPE(OverviewFigures)
