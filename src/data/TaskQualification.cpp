/*
 * Decides whether one person held a skill qualifying for a task on a given day, and builds the
 * notice text when they did not. Each method reads in its own short read-only transaction,
 * committed before it returns. available lets callers skip the skill query on a database that
 * lacks TASK_SKILL. notice first confirms that the name is on PERSON. It then walks the task's
 * required skills joined to that person's held skills, stopping at the first one that qualifies
 * and otherwise gathering a reason for each held skill that fails.
 */
#include "data/TaskQualification.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QStringList>

bool TaskQualification::available(fb::Attachment &att)
{
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    bool found = false;
    {
        // RDB$RELATIONS is Firebird's catalogue of tables, so a fetched row means TASK_SKILL
        // exists.
        fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TASK_SKILL'"));
        st.open();
        found = st.fetch();
        st.close();
    }
    tx.commit();
    return found;
}

QString TaskQualification::notice(fb::Attachment &att, CompetenceRule::Task task, const QString &role,
                                  const QString &person, const QDate &day)
{
    using CompetenceRule::State;
    // A blank name or an invalid date returns before any transaction starts.
    if (person.trimmed().isEmpty() || !day.isValid()) return {};
    bool anyRule = false, known = false, qualified = false;
    QStringList why;
    const auto date = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    {
        fb::Statement st(tx, QStringLiteral("SELECT 1 FROM PERSON WHERE FULL_NAME = :P"));
        st.setParameter(QStringLiteral("P"), person);
        st.open();
        known = st.fetch();
        st.close();
    }
    // For an unknown name the skill query is skipped, and the check after commit returns empty
    // because known stays false.
    if (known) {
        fb::Statement st(tx, QStringLiteral("SELECT T.SKILL_DESCRIPTION, S.FULL_NAME, S.QUALIFICATION_DATE, "
                                            "S.REQUALIFICATION_DATE FROM TASK_SKILL T LEFT JOIN PERSON_SKILL S "
                                            "ON S.SKILL_DESCRIPTION = T.SKILL_DESCRIPTION AND S.FULL_NAME = :P "
                                            "WHERE T.TASK = :TASK ORDER BY T.SKILL_DESCRIPTION"));
        st.setParameter(QStringLiteral("P"), person);
        st.setParameter(QStringLiteral("TASK"), CompetenceRule::taskName(task));
        st.open();
        // Each row is one skill the task requires; the LEFT JOIN leaves the holder columns NULL
        // where the person lacks it.
        while (st.fetch()) {
            anyRule = true;
            // Column 1 is the holder's name, so NULL means the skill is not held: the row counts
            // as a rule but gives no reason.
            if (st.isNull(1)) continue;
            const CompetenceRule::Held held{st.value(2).toDate(), st.value(3).toDate()};
            // The reminder period plays no part on a past day: expiring is still qualified.
            const State s = CompetenceRule::state(&held, true, day, 0);
            if (CompetenceRule::qualifies(s)) {
                qualified = true;
                break;
            }
            const QString skill = st.value(0).toString();
            // An expired skill cites its requalify-by date; any other failing state cites the date
            // it was first qualified on.
            if (s == State::Expired)
                why << QStringLiteral("%1 expired %2").arg(skill, date(held.requalifyBy));
            else
                why << QStringLiteral("%1 qualified %2").arg(skill, date(held.qualifiedOn));
        }
        st.close();
    }
    tx.commit();
    // Text is produced only when a known person faced at least one rule and none qualified.
    if (!known || !anyRule || qualified) return {};
    QString text = QStringLiteral("%1 %2 held no valid qualification for %3 on %4")
                       .arg(role, person.simplified(), CompetenceRule::taskPhrase(task), date(day));
    // Reasons can be empty when the person held none of the required skills; the sentence then
    // ends without brackets.
    if (!why.isEmpty()) text += QStringLiteral(" (%1)").arg(why.join(QStringLiteral(", ")));
    return text + QLatin1Char('.');
}
