/*
 * Builds a small accident-report database on DmFixture. The constructor stores two people, kept in
 * ann and bob, plus an organisation, one department with two locations and one action category.
 * Tests then call openWorkspace to reopen the data module's datasets, add accidents, injured
 * persons and first aid rows, and call makeCurrent to place the accident list on one record before
 * an editor opens. addAccident and addInjured lay the caller's columns over complete defaults
 * through insertRow.
 */
#pragma once

#include "DmFixture.h"

#include <QDate>
#include <QTime>

// A database for the accident report editor: the organisation, two people, a department with
// two locations and an action category; accidents, injured persons and first aid added by tests.
class AccidentDb : public DmFixture
{
public:
    AccidentDb()
    {
        const QDate today = QDate::currentDate();
        // Ann's birth date is exactly 30 years before today, so she turns 30 today. Bob's is 40
        // years back plus one day, so his 40th birthday is tomorrow and an age worked out today
        // gives 39.
        ann = addPerson("Ann", "Lee",
                        {{"STREET", "1 High St"},
                         {"POSTAL_TOWN", "Leeds"},
                         {"POSTAL_CODE", "LS1 1AA"},
                         {"TEL_NBR", "0113 1"},
                         {"GENDER", "Female"},
                         {"APPOINTMENT", "Fitter"},
                         {"EMP_NBR", "E1"},
                         {"DOB", today.addYears(-30)}});
        // Bob gets only a birth date and an appointment, with no address, phone, gender or
        // employee number.
        bob = addPerson("Bob", "Lyle", {{"DOB", today.addYears(-40).addDays(1)}, {"APPOINTMENT", "Clerk"}});
        exec("INSERT INTO ORGANISATION (ORG_NAME, TYPE_OF_WORK, STREET, POSTAL_TOWN, POSTAL_CODE) "
             "VALUES ('Harbour Ltd', 'Welding', '1 Quay', 'Poole', 'BH1 1AA')");
        exec("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Workshop')");
        exec("INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME) VALUES ('Bay 1', 'Workshop')");
        exec("INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME) VALUES ('Bay 2', 'Workshop')");
        exec("INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Safety')");
    }

    // The data module as the accidents workspace leaves it before an editor opens.
    void openWorkspace()
    {
        // QVERIFY returns from this void method when closing fails, so the opens below are skipped
        // and the test is marked failed.
        QVERIFY(dm->closeAllDataSets());
        dm->pFIBDataSetOrg->open();
        dm->OpenWorkspaceDataSets(Workspace::AccidentReports); // Department, Location, Person, PersonSkill, AR, AccPer, FA, Action, ActionCat
    }

    // The accident current in its list, as the workspace leaves it before opening the editor.
    bool makeCurrent(int accident)
    {
        // Requerying first lets locate find accidents inserted after the list was opened; locate
        // returns false when the number is absent.
        dm->pFIBDataSetAR->requery();
        return dm->pFIBDataSetAR->locate(QStringLiteral("ACCIDENT_NBR"), accident);
    }

    // A stored accident with every required answer; more overrides or adds columns.
    int addAccident(const QVariantMap &more = {})
    {
        insertRow("ACCIDENT",
                  {{"AUTHOR_NAME", ann},
                   {"AUTHOR_JOB_TITLE", "Fitter"},
                   {"AUTHOR_TEL_NBR", "0113 1"},
                   {"NAME_OF_ORG", "Old name"},
                   {"ORG_ADDR", "Old address"},
                   {"WHAT_DOES_ORG_DO", "Old work"},
                   {"INCIDENT_DATE", QDate(2024, 3, 5)},
                   {"INCIDENT_TIME", QTime(7, 45)},
                   {"DID_INCIDENT_HAPPEN_AT_ORG_ADDR", "Yes"},
                   {"WHAT_HAPPENED", "Hit by a moving vehicle"},
                   {"DESCRIBE_WHAT_HAPPENED", "A forklift reversed into the racking."},
                   {"RIDDOR_REPORTABLE", "No"}},
                  more);
        // The new row's number is read back as the largest ACCIDENT_NBR, which relies on each
        // insert getting a higher number than every earlier one.
        return scalar("SELECT MAX(ACCIDENT_NBR) FROM ACCIDENT").toInt();
    }

    void addInjured(int accident, const QString &name, const QVariantMap &more = {})
    {
        insertRow("ACCIDENT_INJURED_PERSON",
                  {{"ACCIDENT_NBR", accident},
                   {"PERSON_NAME", name},
                   {"PERSON_ADDR", "2 Dock Rd, Poole"},
                   {"TEL_NBR", "0200"},
                   {"AGE", "41"},
                   {"GENDER", "Male"},
                   {"JOB_TITLE", "Driver"},
                   {"WAS_THE_PERSON", "one of your employees"},
                   {"INJURY", "Cut"},
                   {"PART_OF_BODY", "Hand"},
                   {"WAS_THE_INJURY", "A major injury or condition"},
                   {"UNCONSIOUS", "No"},
                   {"NEED_RESUSCITATION", "No"},
                   {"HOSPITAL_24HR", "No"}},
                  more);
    }

    void addFirstAid(int accident, const QString &name, const QString &treatment)
    {
        // The first aid row is tied to the accident through CRV_ACCIDENT_NBR, with a fixed date
        // and time. A, P and T are bound by name from the map.
        exec("INSERT INTO FIRST_AID_TREATMENT (CRV_ACCIDENT_NBR, INCIDENT_DATE, INCIDENT_TIME, PERSON_NAME, "
             "PERSON_ADDR, TEL_NBR, AGE, GENDER, INJURY_OR_CONDITION, TREATMENT, NAME_OF_CARE_PROVIDER, "
             "AMBULANCE_REQUIRED) VALUES (:A, DATE '2024-03-05', TIME '07:50:00', :P, 'x', '1', '41', 'Male', "
             "'Cut Hand', :T, 'Nurse Pat', 'No')",
             {{"A", accident}, {"P", name}, {"T", treatment}});
    }

    // These hold what addPerson returned; addAccident stores ann as the author name.
    QString ann, bob;

private:
    void insertRow(const QString &table, QVariantMap row, const QVariantMap &more)
    {
        // Keys in more replace the defaults and new keys are added. For example,
        // {"RIDDOR_REPORTABLE", "Yes"} turns the default "No" into "Yes".
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            row.insert(it.key(), it.value());
        insert(table, row);
    }
};
