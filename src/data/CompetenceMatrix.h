#pragma once

#include "crv_data_export.h"

#include "data/CompetenceRule.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace fb {
class Attachment;
}

// Who must hold which skill and who does, on one day: people by department and name, every skill
// as a column (those required of anyone shown first), one cell per person and skill.
class CRV_DATA_EXPORT CompetenceMatrix
{
public:
    struct Filter
    {
        QString department;  // empty: all
        QString appointment; // empty: all
    };
    struct Person
    {
        QString fullName;
        QString appointment;
        QString department;
    };
    struct Cell
    {
        CompetenceRule::State state = CompetenceRule::State::NotRequired;
        bool required = false;
        bool held = false; // a PERSON_SKILL row exists, whatever its dates
        CompetenceRule::Held dates;
    };
    // People counted once each, over their required skills.
    struct Counts
    {
        int people = 0;
        int fullyQualified = 0; // no required skill missing or expired
        int expiring = 0;
        int expired = 0;
        int missing = 0;
    };

    QDate day;
    int reminderDays = 0;
    Filter filter;
    QVector<Person> people;
    QStringList skills;
    int requiredSkills = 0; // the first columns are those required of someone shown

    const Cell &cell(int person, int skill) const { return m_cells.at(person * skills.size() + skill); }
    Counts counts() const;
    int personIndex(const QString &fullName) const { return m_personIndex.value(fullName, -1); }
    // The departments of the people shown, in order.
    QStringList departments() const;

    // Reads the matrix in one read-only snapshot. Throws fb::Error.
    static CompetenceMatrix read(fb::Attachment &att, const Filter &filter, const QDate &day);
    // Every department, for the filter's choices.
    static QStringList departments(fb::Attachment &att);
    static bool departmentExists(fb::Attachment &att, const QString &name);
    // The appointments people have, for the filter's choices.
    static QStringList appointments(fb::Attachment &att);
    // Every skill, for the requirement lists' choices.
    static QStringList skillNames(fb::Attachment &att);

    // One line per person and skill that is required or held: person, appointment, department,
    // skill, required (yes/no), state, qualified_on, requalify_by (dates yyyy-mm-dd).
    static QStringList csvHeading();
    QList<QStringList> csvRows() const;

private:
    QVector<Cell> m_cells;
    QHash<QString, int> m_personIndex;
};
