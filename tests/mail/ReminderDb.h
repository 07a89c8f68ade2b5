/*
 * Builds the database the reminder tests run against: a copy of the shell database filled with
 * people, departments, actions, RIDDOR-reportable accidents, assessments, equipment and skills.
 * Every date in it is an offset from today. date gives the ISO form written into the records and
 * shown gives the form the mails print, so a test can state its expectations with the same offsets
 * used here. make commits all rows in one transaction, then lets notifyColumn adjust the view, and
 * detaches before handing the path out for tests to copy.
 */
#pragma once

#include "ShellTestDb.h"
#include "data/RiddorRules.h"
#include "fb/Error.h"
#include "fb/Statement.h"

#include <QDate>
#include <QLocale>

// The records the reminder tests mail about, dates relative to today:
//   people: Ann Lee (Works, ann@), Mia Boss (manager of Works, boss@), Bob Nomail (Stores, no
//   address; Stores has stores@ and no manager), Cal Yard (Yard, cal@; Yard has no address);
//   the officer is the central address officer@.
//   actions: 1 Ann overdue 10 days, 2 Ann due in 5, 3 Ann due in 30, 4 Ann complete, 5 Bob
//   overdue 20, 6 Cal overdue 9, 7 Ann due tomorrow on an accident record, 8 no owner overdue 1.
//   accidents (reportable): 1 due in 3 (a death), 2 due tomorrow, 3 overdue 2 days, 4 due in 6,
//   5 due in 9 (a death).
namespace reminderdb {

// ISO yyyy-MM-dd text for a day relative to today, used inside SQL literals; date(-10) is ten days
// ago.
inline QString date(int days)
{
    return QDate::currentDate().addDays(days).toString(Qt::ISODate);
}
// The C locale keeps the month abbreviations English whatever the machine's locale, so
// expectations built from this match the mail text and parse back with QDate::fromString in the
// tests.
inline QString shown(int days)
{
    return QLocale::c().toString(QDate::currentDate().addDays(days), QStringLiteral("dd MMM yyyy"));
}

// All statements share one transaction, committed only after the last one succeeds. Any failure
// ends the process through qFatal with the server's error text and the statement, so a broken
// fixture stops the run instead of leaving partly filled data.
inline void exec(fb::Attachment &att, const QStringList &statements)
{
    fb::Transaction tx(att);
    for (const QString &sql : statements) {
        try {
            att.executeImmediate(tx, sql);
        } catch (const fb::Error &e) {
            qFatal("%s\n%s", qPrintable(e.text()), qPrintable(sql));
        }
    }
    tx.commit();
}

// Until the RIDDOR list says which items are to be notified without delay, the tests give it that
// column as the rules will fill it: a death is.
inline void notifyColumn(fb::Attachment &att)
{
    bool has = false;
    {
        fb::Transaction tx(att);
        {
            // The system table of fields tells whether the view already has the column; whether
            // the fetch returns a row is the whole answer.
            fb::Statement st(tx, "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'OUTSTANDING_RIDDOR' "
                                 "AND RDB$FIELD_NAME = 'NOTIFY'");
            st.open();
            has = st.fetch();
            st.close();
        }
        tx.commit();
    }
    // When the column exists the view is left exactly as RiddorRules built it.
    if (has) return;
    QString sql = RiddorRules::viewSql();
    // Both replacements must match the text of RiddorRules::viewSql exactly: this one adds NOTIFY
    // to the view's column list, the next adds the matching select expression. QString::replace
    // leaves the string unchanged when the text is absent, so a change in that layout needs both
    // patterns updated together.
    sql.replace("RIDDOR_REPORTABLE\n) AS", "RIDDOR_REPORTABLE, NOTIFY\n) AS");
    // The CASE has no ELSE, so every category other than Death gives NULL.
    sql.replace("       C.RIDDOR_REPORTABLE\nFROM (",
                "       C.RIDDOR_REPORTABLE, CASE WHEN C.CATEGORY = 'Death' THEN 'Without delay' END\nFROM (");
    exec(att, {sql});
}

inline QString make()
{
    const QString path = shelldb::copy(false, QStringLiteral("remind"));
    fb::Attachment att;
    att.attach(path, testenv::sysdba());
    // Departments go in before the people placed in them; Works gets its manager by an UPDATE once
    // Mia Boss exists. Full names use the two-space form ('Mia  Boss') that the owner, user and
    // skill name columns below also use.
    exec(att, {
                  "INSERT INTO OPTIONS (CENTRAL_REPORTING_EMAIL) VALUES ('officer@example.org')",
                  "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Works')",
                  "INSERT INTO DEPARTMENT (DEPARTMENT_NAME, EMAIL_ADDR1) VALUES ('Stores', 'stores@example.org')",
                  "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Yard')",
                  "INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME, EMAIL_ADDR) VALUES ('Ann', 'Lee', 'Works', "
                  "'ann@example.org')",
                  "INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME, EMAIL_ADDR) VALUES ('Mia', 'Boss', 'Works', "
                  "'boss@example.org')",
                  "INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME) VALUES ('Bob', 'Nomail', 'Stores')",
                  "INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME, EMAIL_ADDR) VALUES ('Cal', 'Yard', 'Yard', "
                  "'cal@example.org')",
                  "UPDATE DEPARTMENT SET DEPARTMENT_MANAGER = 'Mia  Boss' WHERE DEPARTMENT_NAME = 'Works'",
                  "INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Investigation')",
        "INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Ladder')",
        "INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Drill')",
        "INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Hoist')",
              });
    QStringList records;
    // Incident day of accidents 1 to 5 by index. With the report dates the tests expect, each
    // deadline lies ten days after the incident: accident 3, 12 days ago, is due 2 days ago, and
    // accident 2, 9 days ago, is due tomorrow.
    const int incident[] = {-7, -9, -12, -4, -1};
    for (int a = 1; a <= 5; ++a)
        records << QStringLiteral(
                       "INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, RIDDOR_REPORTABLE) VALUES (%1, '%2', 'Yes')")
                       .arg(a)
                       .arg(date(incident[a - 1]));
    // Accidents 1 and 5, the two the tests expect to be notified without delay, get an injured
    // person with a fatal injury; that name and wording are what the digest test checks never
    // appear in a mail.
    for (int a : {1, 5})
        records << QStringLiteral("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY) "
                                  "VALUES (%1, 'Jane Doe', 'A fatality')")
                       .arg(a);
    // due is days from today. A null owner or link becomes an unquoted SQL NULL. Text is put
    // between single quotes without escaping, so no value may contain a quote.
    const struct
    {
        int nbr;
        const char *what;
        int due;
        const char *owner;
        const char *status;
        const char *link; // associated accident
    } actions[] = {
        {1, "Fix guard on press", -10, "Ann  Lee", "Not Started", nullptr},
        {2, "Order gloves", 5, "Ann  Lee", "In Progress", nullptr},
        {3, "Repaint lines", 30, "Ann  Lee", "Not Started", nullptr},
        {4, "Done already", -3, "Ann  Lee", "Complete", nullptr},
        {5, "Label shelves", -20, "Bob  Nomail", "On Hold", nullptr},
        {6, "Clear the yard", -9, "Cal  Yard", "Not Started", nullptr},
        {7, "Visit Jane Doe about her broken arm", 1, "Ann  Lee", "Not Started", "1"},
        {8, "Nobody owns this", -1, nullptr, "Not Started", nullptr},
    };
    // The first arg fills only %1; the multi-argument arg then fills %2 to %8 in one pass. Only
    // action 7 has a link: it sets the category Investigation, the record type AR and accident 1,
    // and the other actions get NULL in all three.
    for (const auto &a : actions)
        records << QStringLiteral(
                       "INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_DESCRIPTION, COMPLETE_BY_DATE, OWNER_NAME, "
                       "STATUS, ACTION_CATEGORY, ASSOCIATED_RECORD_TYPE, ACCIDENT_NBR) "
                       "VALUES (%1, '%2', '%3', %4, '%5', %6, %7, %8)")
                       .arg(a.nbr)
                       .arg(QLatin1String(a.what), date(a.due),
                            a.owner ? QStringLiteral("'%1'").arg(QLatin1String(a.owner)) : QStringLiteral("NULL"),
                            QLatin1String(a.status),
                            a.link ? QStringLiteral("'Investigation'") : QStringLiteral("NULL"),
                            a.link ? QStringLiteral("'AR'") : QStringLiteral("NULL"),
                            a.link ? QLatin1String(a.link) : QStringLiteral("NULL"));
    // Dates straddle the reminder window. Risk assessment 1 is due in 10 days and 2 in 40; E1's
    // test is a day overdue, E2 five days overdue but Disposed, E3 due in 60; the DSE
    // re-assessment is due in 5; the re-qualifications in 7 and 3. The officer test expects RA 1,
    // E1, the DSE item and both re-qualifications, but not RA 2, E2 or E3.
    records << QStringLiteral("INSERT INTO RISK_ASSESSMENT (RA_NBR, RA_NAME, STATUS, NEXT_REVIEW_DATE) VALUES (1, "
                              "'Forklift use', 'Completed', '%1')")
                   .arg(date(10))
            << QStringLiteral("INSERT INTO RISK_ASSESSMENT (RA_NBR, RA_NAME, STATUS, NEXT_REVIEW_DATE) VALUES (2, "
                              "'Office', 'Completed', '%1')")
                   .arg(date(40))
            << QStringLiteral("INSERT INTO EQUIPMENT (EQUIPMENT_ID, EQUIPMENT_DESCRIPTION, STATUS, NEXT_TEST_DATE) "
                              "VALUES ('E1', 'Ladder', 'In Use', '%1')")
                   .arg(date(-1))
            << QStringLiteral("INSERT INTO EQUIPMENT (EQUIPMENT_ID, EQUIPMENT_DESCRIPTION, STATUS, NEXT_TEST_DATE) "
                              "VALUES ('E2', 'Drill', 'Disposed', '%1')")
                   .arg(date(-5))
            << QStringLiteral("INSERT INTO EQUIPMENT (EQUIPMENT_ID, EQUIPMENT_DESCRIPTION, STATUS, NEXT_TEST_DATE) "
                              "VALUES ('E3', 'Hoist', 'In Use', '%1')")
                   .arg(date(60))
            << QStringLiteral(
                   "INSERT INTO DSE_ASSESSMENT (DSE_ASSESSMENT_NBR, ASSESSMENT_DATE, EQUIPMENT_ID, DSE_USER_NAME, "
                   "NEXT_DSE_ASSESSMENT_DATE) VALUES (1, '%1', 'E1', 'Ann  Lee', '%2')")
                   .arg(date(-360), date(5))
            << QStringLiteral("INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('First aid at work')")
            << QStringLiteral("INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, REQUALIFICATION_DATE) VALUES "
                              "('Cal  Yard', 'First aid at work', '%1')")
                   .arg(date(7))
            << QStringLiteral("INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, REQUALIFICATION_DATE) VALUES "
                              "('Bob  Nomail', 'First aid at work', '%1')")
                   .arg(date(3));
    // The rows are committed first; notifyColumn then changes only the view.
    exec(att, records);
    notifyColumn(att);
    att.detach();
    return path;
}

} // namespace reminderdb
