/*
 * Builds a person-by-skill matrix for one day from five reads in one snapshot: the reminder
 * period, the filtered people, every skill, every requirement and the held skills. Requirements
 * are matched to people in memory. Skills are ordered with the required columns first. The cells
 * sit in one flat vector indexed person * columns + skill. Each cell's state comes from
 * CompetenceRule::state once all reads are done. counts and csvRows walk that same layout. The
 * static list helpers each open their own short read-only transaction.
 */
#include "data/CompetenceMatrix.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QSet>

#include <algorithm>

using CompetenceRule::State;

namespace {

// Requirements are few; they are matched per person in memory rather than by a join per cell.
struct Requirement
{
    QString appointment;
    QString department; // empty: every department
    QString skill;
};

// An empty choice binds NULL, which the statements read as all.
void bindFilter(fb::Statement &st, const CompetenceMatrix::Filter &f)
{
    // Both the person and the held-skill statements bind the same filter, so both read the same
    // set of people.
    st.setParameter(QStringLiteral("DEP"), f.department.isEmpty() ? QVariant() : QVariant(f.department));
    st.setParameter(QStringLiteral("APP"), f.appointment.isEmpty() ? QVariant() : QVariant(f.appointment));
}

} // namespace

CompetenceMatrix CompetenceMatrix::read(fb::Attachment &att, const Filter &filter, const QDate &day)
{
    CompetenceMatrix m;
    m.day = day;
    m.filter = filter;
    // A snapshot makes all five reads see the same committed data, so the requirements and held
    // rows agree with the people read.
    fb::Transaction tx(
        att, fb::TransactionOptions{.readOnly = true, .isolation = fb::TransactionOptions::Isolation::Snapshot});
    {
        // The outstanding list takes the first options row, and none as no period; so does this.
        fb::Statement st(tx, QStringLiteral("SELECT FIRST 1 SKILL_QUAL_REMINDER_PERIOD FROM OPTIONS"));
        st.open();
        // No options row or a NULL period leaves reminderDays at 0, so only dates on or before day
        // count as expired and none as expiring.
        if (st.fetch() && !st.isNull(0)) m.reminderDays = st.value(0).toInt();
        st.close();
    }
    {
        fb::Statement st(tx, QStringLiteral("SELECT FULL_NAME, APPOINTMENT, DEPARTMENT_NAME FROM PERSON "
                                            "WHERE (CAST(:DEP AS VARCHAR(60)) IS NULL OR DEPARTMENT_NAME = :DEP) "
                                            "AND (CAST(:APP AS VARCHAR(80)) IS NULL OR APPOINTMENT = :APP) "
                                            "ORDER BY DEPARTMENT_NAME, FULL_NAME"));
        bindFilter(st, filter);
        st.open();
        while (st.fetch()) {
            // The index is taken before the append, so it equals the new person's row in people.
            m.m_personIndex.insert(st.value(0).toString(), int(m.people.size()));
            m.people.append(Person{st.value(0).toString(), st.value(1).toString(), st.value(2).toString()});
        }
        st.close();
    }
    QStringList allSkills;
    {
        fb::Statement st(tx, QStringLiteral("SELECT SKILL_DESCRIPTION FROM SKILL ORDER BY SKILL_DESCRIPTION"));
        st.open();
        while (st.fetch())
            allSkills << st.value(0).toString();
        st.close();
    }
    QVector<Requirement> requirements;
    {
        fb::Statement st(
            tx, QStringLiteral("SELECT APPOINTMENT, DEPARTMENT_NAME, SKILL_DESCRIPTION FROM SKILL_REQUIREMENT"));
        st.open();
        while (st.fetch())
            requirements.append(Requirement{st.value(0).toString(), st.value(1).toString(), st.value(2).toString()});
        st.close();
    }

    // Skills required of anyone shown come first.
    QHash<QString, QSet<QString>> requiredOf; // person -> skills
    QSet<QString> requiredAny;
    for (const Person &p : m.people) {
        for (const Requirement &r : requirements) {
            // Appointment must match exactly, while an empty requirement department matches
            // anyone. For example, a requirement with appointment "Nurse" and no department binds
            // every nurse shown.
            if (r.appointment == p.appointment && (r.department.isEmpty() || r.department == p.department)) {
                requiredOf[p.fullName].insert(r.skill);
                requiredAny.insert(r.skill);
            }
        }
    }
    // Two passes keep each group alphabetical. With skills A, B, C and only C required, the
    // columns become C, A, B and requiredSkills is 1.
    for (const QString &s : allSkills)
        if (requiredAny.contains(s)) m.skills << s;
    m.requiredSkills = int(m.skills.size());
    for (const QString &s : allSkills)
        if (!requiredAny.contains(s)) m.skills << s;
    QHash<QString, int> skillIndex;
    for (int i = 0; i < m.skills.size(); ++i)
        skillIndex.insert(m.skills.at(i), i);

    const int columns = int(m.skills.size());
    // Every cell starts not required, not held and NotRequired until the passes below set it.
    m.m_cells.resize(qsizetype(m.people.size()) * columns);
    for (int p = 0; p < m.people.size(); ++p) {
        const auto it = requiredOf.constFind(m.people.at(p).fullName);
        // People with no matching requirement keep every cell not required.
        if (it == requiredOf.constEnd()) continue;
        for (const QString &s : *it)
            m.m_cells[p * columns + skillIndex.value(s)].required = true;
    }
    {
        fb::Statement st(tx, QStringLiteral("SELECT S.FULL_NAME, S.SKILL_DESCRIPTION, S.QUALIFICATION_DATE, "
                                            "S.REQUALIFICATION_DATE FROM PERSON_SKILL S JOIN PERSON P "
                                            "ON P.FULL_NAME = S.FULL_NAME "
                                            "WHERE (CAST(:DEP AS VARCHAR(60)) IS NULL OR P.DEPARTMENT_NAME = :DEP) "
                                            "AND (CAST(:APP AS VARCHAR(80)) IS NULL OR P.APPOINTMENT = :APP)"));
        bindFilter(st, filter);
        st.open();
        while (st.fetch()) {
            const int p = m.m_personIndex.value(st.value(0).toString(), -1);
            const int s = skillIndex.value(st.value(1).toString(), -1);
            // Rows naming a skill absent from SKILL or a person outside the filter are dropped.
            if (p < 0 || s < 0) continue;
            Cell &c = m.m_cells[p * columns + s];
            c.held = true;
            // A row marks the skill held whatever its dates; whether it is current is decided by
            // the state.
            c.dates = CompetenceRule::Held{st.value(2).toDate(), st.value(3).toDate()};
        }
        st.close();
    }
    tx.commit();

    // Cells not held pass a null Held, which yields Missing when required and NotRequired
    // otherwise.
    for (Cell &c : m.m_cells)
        c.state = CompetenceRule::state(c.held ? &c.dates : nullptr, c.required, day, m.reminderDays);
    return m;
}

CompetenceMatrix::Counts CompetenceMatrix::counts() const
{
    Counts n;
    n.people = int(people.size());
    const int columns = int(skills.size());
    for (int p = 0; p < people.size(); ++p) {
        // Flags are per person, so someone with two expired skills adds 1 to expired, not 2.
        bool expiring = false, expired = false, missing = false;
        for (int s = 0; s < columns; ++s) {
            const Cell &c = m_cells.at(p * columns + s);
            // Only required cells count, so an expired skill that nobody requires changes nothing.
            if (!c.required) continue;
            expiring |= c.state == State::Expiring;
            expired |= c.state == State::Expired;
            missing |= c.state == State::Missing;
        }
        n.expiring += expiring;
        n.expired += expired;
        n.missing += missing;
        // Expiring skills still count as qualified: a person with one expiring and one valid skill
        // adds 1 to expiring and 1 to fullyQualified.
        n.fullyQualified += !expired && !missing;
    }
    return n;
}

QStringList CompetenceMatrix::departments() const
{
    QStringList out;
    // People are sorted by department, so equal names are adjacent and comparing with the last
    // entry removes duplicates.
    for (const Person &p : people)
        if (out.isEmpty() || out.last() != p.department) out << p.department;
    return out;
}

QStringList CompetenceMatrix::departments(fb::Attachment &att)
{
    QStringList out;
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    {
        fb::Statement st(tx, QStringLiteral("SELECT DEPARTMENT_NAME FROM DEPARTMENT ORDER BY DEPARTMENT_NAME"));
        st.open();
        while (st.fetch())
            out << st.value(0).toString();
        st.close();
    }
    tx.commit();
    return out;
}

bool CompetenceMatrix::departmentExists(fb::Attachment &att, const QString &name)
{
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    bool found = false;
    {
        fb::Statement st(tx, QStringLiteral("SELECT 1 FROM DEPARTMENT WHERE DEPARTMENT_NAME = :D"));
        st.setParameter(QStringLiteral("D"), name);
        st.open();
        // A single fetched row is enough to report the department as existing.
        found = st.fetch();
        st.close();
    }
    tx.commit();
    return found;
}

namespace {

QStringList firstColumn(fb::Attachment &att, const QString &sql)
{
    QStringList out;
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    {
        fb::Statement st(tx, sql);
        st.open();
        while (st.fetch())
            out << st.value(0).toString();
        st.close();
    }
    tx.commit();
    return out;
}

} // namespace

QStringList CompetenceMatrix::appointments(fb::Attachment &att)
{
    // Rows with an empty appointment are left out, and NULL appointments fail the comparison too.
    return firstColumn(att, QStringLiteral("SELECT DISTINCT APPOINTMENT FROM PERSON WHERE APPOINTMENT <> '' "
                                           "ORDER BY APPOINTMENT"));
}

QStringList CompetenceMatrix::skillNames(fb::Attachment &att)
{
    return firstColumn(att, QStringLiteral("SELECT SKILL_DESCRIPTION FROM SKILL ORDER BY SKILL_DESCRIPTION"));
}

QStringList CompetenceMatrix::csvHeading()
{
    return {"person", "appointment", "department", "skill", "required", "state", "qualified_on", "requalify_by"};
}

QList<QStringList> CompetenceMatrix::csvRows() const
{
    QList<QStringList> rows;
    const int columns = int(skills.size());
    for (int p = 0; p < people.size(); ++p) {
        const Person &who = people.at(p);
        for (int s = 0; s < columns; ++s) {
            const Cell &c = m_cells.at(p * columns + s);
            // Cells neither required nor held are skipped. For held-less required cells, the
            // invalid dates print as empty strings.
            if (!c.required && !c.held) continue;
            rows << QStringList{who.fullName,
                                who.appointment,
                                who.department,
                                skills.at(s),
                                c.required ? QStringLiteral("yes") : QStringLiteral("no"),
                                CompetenceRule::name(c.state),
                                c.dates.qualifiedOn.toString(Qt::ISODate),
                                c.dates.requalifyBy.toString(Qt::ISODate)};
        }
    }
    return rows;
}
