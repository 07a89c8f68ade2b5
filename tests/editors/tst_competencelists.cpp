// The two competence lists of the Maintain menu: who must hold which skill (appointment, one
// department or every department, skill) and which skills qualify for a task. Cells are picked
// from lists in the grid, a second equal row is refused in words, a delete is confirmed, VIEWER
// only reads; and two users of one database on the loopback server.
#include "DmFixture.h"
#include "ShellTestDb.h"
#include "TestEnv.h"
#include "data/CompetenceMatrix.h"
#include "data/ErrorHandler.h"
#include "fb/Error.h"
#include "ui/controls/ChoiceDelegate.h"
#include "ui/controls/EditableGrid.h"
#include "ui/editors/LookupEditors.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Messages::Answer;

namespace {

// The label a department cell shows when DEPARTMENT_NAME is empty; windows() types it to mean no
// department, and choicesAreReadWhenACellIsEdited expects it as the first choice of the department
// drop-down.
const QString kEvery = QStringLiteral("(every department)");

// The drop-down of the cell being edited.
QComboBox *cellEditor()
{
    // Starts at the widget with keyboard focus and climbs its parents, because focus can sit
    // inside an editable combo's line edit rather than on the combo itself; returns null when no
    // ancestor is a combo box, which callers turn into a failed check.
    QWidget *w = QApplication::focusWidget();
    while (w && !qobject_cast<QComboBox *>(w))
        w = w->parentWidget();
    return qobject_cast<QComboBox *>(w);
}

// Each value into the next cell of the row being typed, as a user picks or types it; Tab moves
// on, Return ends the row's last cell.
void typeRow(const QStringList &values)
{
    // The editor is looked up again on every pass, because each Tab closes the current cell's
    // drop-down and opens the next cell's.
    for (int i = 0; i < values.size(); ++i) {
        QComboBox *box = cellEditor();
        QVERIFY2(box, qPrintable(QStringLiteral("no drop-down for %1").arg(values.at(i))));
        // An editable drop-down takes free text, so a value not yet in the list (the new
        // appointment "Site Engineer") can be typed; a fixed list must already offer the value,
        // otherwise the check fails.
        if (box->isEditable()) {
            box->lineEdit()->clear();
            QTest::keyClicks(box, values.at(i));
        } else {
            const int at = box->findText(values.at(i));
            QVERIFY2(at >= 0, qPrintable(values.at(i) + QStringLiteral(" is not offered")));
            box->setCurrentIndex(at);
        }
        // Every value but the last ends with Tab; the last ends with Return, so three values give
        // Tab, Tab, Return and two give Tab, Return.
        QTest::keyClick(box, i + 1 < values.size() ? Qt::Key_Tab : Qt::Key_Return);
        // Lets the grid open the next cell's editor and move focus there before the next pass
        // looks for it.
        QCoreApplication::processEvents();
    }
}

// Counts matching rows through the given data module's own database; the where text is raw SQL, so
// "1=1" counts the whole table. The server tests use it where no DmFixture exists.
int rows(TDMod &dm, const QString &table, const QString &where)
{
    return shelldb::Sql(dm.pFIBDatabase).count(table + QStringLiteral(" WHERE ") + where);
}

} // namespace

// Each slot builds its own fixture or server copy and attaches its own data modules, so no data
// carries from one slot to the next.
class TstCompetenceLists : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Starts each test with an empty message log and no queued answers, so checks on
        // Messages::texts() see only this test's messages and an answer left over from a failed
        // test is not consumed.
        Messages::clearLog();
        Messages::resetScript();
    }

    // One row per window: the lookup-list class, its expected title, the values typed cell by
    // cell, the table and SQL condition that must match exactly the saved row, and the delete
    // question expected for it.
    void windows_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("question");
        // The department typed is kEvery, so the saved row must have DEPARTMENT_NAME IS NULL and
        // the question ends "in every department".
        QTest::newRow("requirement in every department")
            << "TFrmSkillReq" << "Maintain Skill Requirements" << QStringList{"Storekeeper", kEvery, "Fire Warden"}
            << "SKILL_REQUIREMENT"
            << "APPOINTMENT = 'Storekeeper' AND DEPARTMENT_NAME IS NULL AND SKILL_DESCRIPTION = 'Fire Warden'"
            << "Are you sure you want to delete Fire Warden for Storekeeper in every department ?";
        // An appointment nobody holds yet is typed.
        QTest::newRow("requirement of a new appointment in one department")
            << "TFrmSkillReq" << "Maintain Skill Requirements"
            << QStringList{"Site Engineer", "Warehouse", "Counterbalance Forklift"} << "SKILL_REQUIREMENT"
            << "APPOINTMENT = 'Site Engineer' AND DEPARTMENT_NAME = 'Warehouse' AND "
               "SKILL_DESCRIPTION = 'Counterbalance Forklift'"
            << "Are you sure you want to delete Counterbalance Forklift for Site Engineer in Warehouse ?";
        // A task's skill row has only two cells, so typeRow sends Tab and then Return.
        QTest::newRow("skill for a task") << "TFrmTaskSkill" << "Maintain Skills for Tasks"
                                          << QStringList{"Equipment test", "Coded Welder"} << "TASK_SKILL"
                                          << "TASK = 'Equipment test' AND SKILL_DESCRIPTION = 'Coded Welder'"
                                          << "Are you sure you want to delete Coded Welder for Equipment test ?";
    }
    // New puts the cursor into the new row's first drop-down; what is picked and typed there is
    // saved by OK; the empty department reads "(every department)"; Delete asks first.
    void windows()
    {
        QFETCH(QString, windowClass);
        QFETCH(QString, caption);
        QFETCH(QStringList, typed);
        QFETCH(QString, table);
        QFETCH(QString, where);
        QFETCH(QString, question);
        DmFixture db(true);
        // The definition found by window class names the dataset the window edits; that dataset is
        // opened here so the row count can be compared after the save.
        const LookupListDef *def = lookupListDef(windowClass);
        QVERIFY(def);
        Dataset *ds = db.dm->dataset(def->dataset);
        ds->open();
        const int before = ds->rowCount();
        {
            // The window lives in this inner block, so it is destroyed after OK and before a
            // second window opens on the same dataset.
            TFrmLookupList w(*db.dm, *def);
            QCOMPARE(w.windowTitle(), caption);
            QVERIFY(!w.printAction()->isVisible());
            w.resize(1000, 420);
            w.show();
            // Activating the window gives it keyboard focus; cellEditor relies on
            // QApplication::focusWidget, which stays null without it.
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.newAction()->trigger();
            QCoreApplication::processEvents();
            // New must leave the first cell open for editing, or typeRow finds no drop-down.
            QVERIFY(w.grid()->isEditingCell());
            typeRow(typed);
            // A failed check inside typeRow only returns from typeRow, so the test stops here
            // instead of clicking OK on a half-typed row.
            if (QTest::currentTestFailed())
                return;
            w.okButton()->click();
            QVERIFY(!w.isVisible());
            QCOMPARE(w.result(), WindowTable::kModalOk);
        }
        // Exactly one row matches the typed values, and the open dataset gained one row too, so
        // both the table and what the grid shows were updated.
        QCOMPARE(db.count(table, where), 1);
        QCOMPARE(ds->rowCount(), before + 1);
        // An empty log means no refusal or error was shown during the save.
        QVERIFY(Messages::texts().isEmpty());

        TFrmLookupList again(*db.dm, *def);
        again.show();
        // Moves the dataset's cursor onto the saved row, which is the row the later delete acts
        // on; for requirements the appointment is located too.
        QVERIFY(ds->locate(QStringLiteral("SKILL_DESCRIPTION"), typed.last()));
        if (windowClass == QLatin1String("TFrmSkillReq")) {
            QVERIFY(ds->locate(QStringLiteral("APPOINTMENT"), typed.first()));
            // Column 1 is the department; its delegate turns an empty stored value into kEvery, so
            // for the first row the empty DEPARTMENT_NAME must read "(every department)" and for
            // the second "Warehouse".
            auto *department = qobject_cast<ChoiceDelegate *>(again.grid()->itemDelegateForColumn(1));
            QVERIFY(department);
            const QModelIndex cell = again.grid()->model()->index(ds->currentRow(), 1);
            QCOMPARE(department->displayText(cell.data(), QLocale()), typed.at(1));
        }
        // The first delete is answered No and must leave the row in place; the second, answered
        // Yes, removes it. Only the first question is compared, since the log then holds just that
        // one text.
        Messages::answerNext(Answer::No);
        again.deleteAction()->trigger();
        QCOMPARE(Messages::texts(), QStringList{question});
        QCOMPARE(db.count(table, where), 1);
        Messages::answerNext(Answer::Yes);
        again.deleteAction()->trigger();
        QCOMPARE(db.count(table, where), 0);
        again.close();
    }

    // A department that is renamed or gone is not offered; one a row still names stays its value
    // until another is picked. Skills come from the skills list as it is now.
    void choicesAreReadWhenACellIsEdited()
    {
        DmFixture db(true);
        Dataset *ds = db.dm->pFIBDataSetSkillReq;
        ds->open();
        TFrmSkillReq w(*db.dm);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The skill is inserted straight into the database after the window is open; finding it
        // offered below shows the list is read when the cell is edited, not when the window opens.
        db.exec("INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Abrasive Wheels')");
        // In the sample this appointment's row is Workshop / Coded Welder, which the two
        // drop-downs must show as their current text.
        QVERIFY(ds->locate(QStringLiteral("APPOINTMENT"), QStringLiteral("Welder Fabricator")));
        w.grid()->setFocus();
        // Column 2 is the skill, column 1 the department.
        const QModelIndex skill = w.grid()->model()->index(ds->currentRow(), 2);
        w.grid()->setCurrentIndex(skill);
        w.grid()->edit(skill);
        QComboBox *box = cellEditor();
        QVERIFY(box);
        QCOMPARE(box->currentText(), QString("Coded Welder"));
        QVERIFY(box->findText("Abrasive Wheels") >= 0);
        // Skills can only be picked from the list, unlike the appointment, which can be typed.
        QVERIFY(!box->isEditable());
        // Escape leaves the skill cell unchanged before the department cell is opened.
        QTest::keyClick(box, Qt::Key_Escape);

        const QModelIndex department = w.grid()->model()->index(ds->currentRow(), 1);
        w.grid()->setCurrentIndex(department);
        w.grid()->edit(department);
        box = cellEditor();
        QVERIFY(box);
        QCOMPARE(box->currentText(), QString("Workshop"));
        QCOMPARE(box->itemText(0), kEvery);
        // Four entries: kEvery first, then the three departments, none of them renamed or removed
        // ones.
        QCOMPARE(box->count(), 4); // every department, Office, Warehouse, Workshop
        // Picked from the list, the cell is the row's at once; saved as every department.
        box->setCurrentIndex(0);
        emit box->activated(0);
        // The pick already puts the dataset into Edit with an empty department, before Return
        // closes the cell.
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QVERIFY(ds->value(QStringLiteral("DEPARTMENT_NAME")).toString().isEmpty());
        QTest::keyClick(box, Qt::Key_Return);
        w.okButton()->click();
        // The empty department is stored as NULL, so the row now counts as every department.
        QCOMPARE(db.count("SKILL_REQUIREMENT", "APPOINTMENT = 'Welder Fabricator' AND DEPARTMENT_NAME IS NULL"), 1);
        QVERIFY(Messages::texts().isEmpty());
    }

    void duplicatesRefused_data()
    {
        // A row gives the dataset name, the row to change as FIELD=value (empty for a new row),
        // the field values to set, and the expected refusal text (empty when the save must
        // succeed).
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("editWhere"); // FIELD=value of the row changed; empty: a new row
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("refusal"); // empty: saved
        // Builds the three fields of a requirement; an empty department string is what the refusal
        // text calls "every department".
        const auto req = [](const char *a, const char *d, const char *s) {
            return QVariantMap{{"APPOINTMENT", a}, {"DEPARTMENT_NAME", d}, {"SKILL_DESCRIPTION", s}};
        };
        QTest::newRow("every department again")
            << "SkillReq" << "" << req("Workshop Supervisor", "", "First Aid at Work")
            << "This requirement is already listed: First Aid at Work for Workshop Supervisor in every department.";
        QTest::newRow("one department again")
            << "SkillReq" << "" << req("Welder Fabricator", "Workshop", "Coded Welder")
            << "This requirement is already listed: Coded Welder for Welder Fabricator in Workshop.";
        // Every department next to an existing Workshop row with the same appointment and skill is
        // a different row, so it is saved.
        QTest::newRow("every department beside one")
            << "SkillReq" << "" << req("Welder Fabricator", "", "Coded Welder") << "";
        // The located Workshop Supervisor row is given First Aid at Work; the expected refusal
        // means another row of that appointment already holds it for every department.
        QTest::newRow("edited into another")
            << "SkillReq" << "APPOINTMENT=Workshop Supervisor"
            << QVariantMap{{"SKILL_DESCRIPTION", "First Aid at Work"}}
            << "This requirement is already listed: First Aid at Work for Workshop Supervisor in every department.";
        // A change that leaves a row matching only itself is not a duplicate.
        QTest::newRow("edited, its own row") << "SkillReq" << "APPOINTMENT=Forklift Driver"
                                             << QVariantMap{{"DEPARTMENT_NAME", "Warehouse"}} << "";
        // Task skills are refused with their own wording, which names the skill and then the task.
        QTest::newRow("task again") << "TaskSkill" << ""
                                    << QVariantMap{{"TASK", "First aid"}, {"SKILL_DESCRIPTION", "First Aid at Work"}}
                                    << "This skill is already listed for the task: First Aid at Work for First aid.";
        // Risk assessment already has Managing Safely Certificate, so moving the DSE assessment
        // row to that task collides.
        QTest::newRow("task edited into another")
            << "TaskSkill" << "TASK=DSE assessment" << QVariantMap{{"TASK", "Risk assessment"}}
            << "This skill is already listed for the task: Managing Safely Certificate for Risk assessment.";
        QTest::newRow("task edited, its own row")
            << "TaskSkill" << "TASK=DSE assessment" << QVariantMap{{"SKILL_DESCRIPTION", "Fire Warden"}} << "";
    }
    // The sample has Workshop Supervisor / every department / First Aid at Work and Fire Warden,
    // Welder Fabricator / Workshop / Coded Welder, and Managing Safely Certificate for risk and
    // DSE assessments. A refused row stays on screen as typed; nothing is written.
    void duplicatesRefused()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, editWhere);
        QFETCH(QVariantMap, values);
        QFETCH(QString, refusal);
        DmFixture db(true);
        Dataset *ds = db.dm->dataset(dataset);
        ds->open();
        // Only two dataset names occur, so anything other than SkillReq counts rows of TASK_SKILL.
        const QString table = dataset == QLatin1String("SkillReq") ? "SKILL_REQUIREMENT" : "TASK_SKILL";
        const int before = db.count(table);
        if (!editWhere.isEmpty()) {
            // Splits "FIELD=value" into the field to locate on and the value sought.
            const QStringList at = editWhere.split(u'=');
            QVERIFY(ds->locate(at.at(0), at.at(1)));
        }
        // The result is taken as whether the post went through; any refusal is read from the
        // message log.
        const bool saved = runCommand([&] {
            // A new row is inserted, or the located row is edited; only the listed fields are set,
            // so the others keep their values.
            if (editWhere.isEmpty())
                ds->insert();
            else
                ds->edit();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                ds->setValue(it.key(), it.value());
            ds->post();
        });
        if (refusal.isEmpty()) {
            // On failure the logged messages are printed to show why the save was refused.
            QVERIFY2(saved, qPrintable(Messages::texts().join(u'\n')));
            // An insert adds one row and an edit leaves the count unchanged.
            QCOMPARE(db.count(table), before + (editWhere.isEmpty() ? 1 : 0));
            QCOMPARE(Messages::texts(), QStringList());
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(Messages::texts(), QStringList{refusal});
        // The refused row stays in editing with every typed value, so the user can correct it; the
        // count shows nothing was written.
        QVERIFY(ds->isEditing());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QCOMPARE(ds->value(it.key()).toString(), it.value().toString());
        QCOMPARE(db.count(table), before);
    }

    // Two users on the server add the same requirement: the second is told so in words, also
    // when the first has not committed yet (then the database refuses it); one row in the end,
    // and the other user's matrix shows it required.
    void sameRequirementByTwoUsers()
    {
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        const fb::ConnectParams sysdba = testenv::sysdba(testenv::sysdbaPassword());
        // Both data modules attach to one server copy of the database, so each is a separate user
        // of the same data.
        TDMod a, b;
        a.attach(testenv::serverPath(file), sysdba);
        b.attach(testenv::serverPath(file), sysdba);
        const QString where = "APPOINTMENT = 'Storekeeper' AND SKILL_DESCRIPTION = 'Fire Warden'";
        // Reuses a row already being inserted, so a dataset left in Insert by an earlier refusal
        // is filled again rather than starting a second new row.
        auto add = [](TDMod &dm) {
            return runCommand([&] {
                Dataset *ds = dm.pFIBDataSetSkillReq;
                if (!ds->isEditing())
                    ds->insert();
                ds->setValue("APPOINTMENT", "Storekeeper");
                ds->setValue("SKILL_DESCRIPTION", "Fire Warden");
                ds->post();
            });
        };
        a.pFIBDataSetSkillReq->open();
        b.pFIBDataSetSkillReq->open();
        // b's post has gone through before a posts, so a is refused with the worded message.
        QVERIFY(add(b));
        QVERIFY(!add(a));
        QCOMPARE(Messages::texts(),
                 QStringList{"This requirement is already listed: Fire Warden for Storekeeper in every department."});
        // a's refused row stays in Insert, and through a's connection the table holds just b's
        // row.
        QCOMPARE(a.pFIBDataSetSkillReq->state(), Dataset::State::Insert);
        QCOMPARE(rows(a, "SKILL_REQUIREMENT", where), 1);
        // Read through a's connection, the matrix counts b's requirement: for the person found
        // below, Fire Warden is Missing.
        const CompetenceMatrix m = CompetenceMatrix::read(a.pFIBDatabase, {}, QDate::currentDate());
        // The name is looked up with its spacing as the matrix holds it.
        const int tom = m.personIndex("Tom   Baker");
        QVERIFY(tom >= 0);
        QCOMPARE(m.cell(tom, int(m.skills.indexOf("Fire Warden"))).state, CompetenceRule::State::Missing);
        // Drops a's refused insert before the second case starts a new one.
        a.pFIBDataSetSkillReq->cancel();

        // Not yet committed by the other user: the database holds the row back from a second.
        Messages::clearLog();
        const QString where2 = "APPOINTMENT = 'Storekeeper' AND SKILL_DESCRIPTION = 'Coded Welder'";
        // The transaction stays open, so b's row is written but not committed while a posts the
        // same requirement.
        fb::Transaction pending(b.pFIBDatabase);
        b.pFIBDatabase.executeImmediate(pending, "INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, SKILL_DESCRIPTION) "
                                                 "VALUES ('Storekeeper', 'Coded Welder')");
        const bool saved = runCommand([&] {
            Dataset *ds = a.pFIBDataSetSkillReq;
            ds->insert();
            ds->setValue("APPOINTMENT", "Storekeeper");
            ds->setValue("SKILL_DESCRIPTION", "Coded Welder");
            ds->post();
        });
        QVERIFY(!saved);
        // The pending row is not visible to a, so the refusal comes from the database rather than
        // the worded check; a keeps its typed row in Insert.
        QCOMPARE(Messages::texts(), QStringList{"Record already exists"});
        QCOMPARE(a.pFIBDataSetSkillReq->state(), Dataset::State::Insert);
        QCOMPARE(a.pFIBDataSetSkillReq->value("SKILL_DESCRIPTION").toString(), QString("Coded Welder"));
        // Once b commits there is one row, so a's attempt wrote nothing.
        pending.commit();
        QCOMPARE(rows(a, "SKILL_REQUIREMENT", where2), 1);
        a.pFIBDataSetSkillReq->cancel();
    }

    void deleteWhileTheOtherEdits_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("locate"); // FIELD=value
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // True: the other user deletes while this one edits, then this one posts. False: the other
        // user changes and posts the row, then this one deletes.
        QTest::addColumn<bool>("otherDeletes"); // else the other changes the row and this one deletes
        QTest::newRow("requirement deleted meanwhile")
            << "SkillReq" << "APPOINTMENT=Forklift Driver" << "DEPARTMENT_NAME" << "Warehouse" << true;
        QTest::newRow("requirement of every department changed meanwhile")
            << "SkillReq" << "APPOINTMENT=Forklift Driver" << "DEPARTMENT_NAME" << "Warehouse" << false;
        QTest::newRow("task's skill deleted meanwhile")
            << "TaskSkill" << "TASK=First aid" << "SKILL_DESCRIPTION" << "Fire Warden" << true;
        QTest::newRow("task's skill changed meanwhile")
            << "TaskSkill" << "TASK=First aid" << "SKILL_DESCRIPTION" << "Fire Warden" << false;
    }
    // One user deletes a row while the other edits it, through the data module on both sides:
    // the later one is refused with the usual message and keeps what he typed; nothing else is
    // written or lost.
    void deleteWhileTheOtherEdits()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, locate);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, otherDeletes);
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        const fb::ConnectParams sysdba = testenv::sysdba(testenv::sysdbaPassword());
        TDMod a, b;
        a.attach(testenv::serverPath(file), sysdba);
        b.attach(testenv::serverPath(file), sysdba);
        const QStringList at = locate.split(u'=');
        Dataset *mine = a.dataset(dataset);
        Dataset *theirs = b.dataset(dataset);
        mine->open();
        theirs->open();
        QVERIFY(mine->locate(at.at(0), at.at(1)));
        QVERIFY(theirs->locate(at.at(0), at.at(1)));
        const QString table = dataset == QLatin1String("SkillReq") ? "SKILL_REQUIREMENT" : "TASK_SKILL";
        // Counted through a's connection, which sees what both users have committed.
        const int before = rows(a, table, "1=1");
        // With otherDeletes, a edits and b deletes; otherwise b edits and a deletes.
        Dataset *editing = otherDeletes ? mine : theirs;
        Dataset *deleting = otherDeletes ? theirs : mine;
        // The value is set before the other side acts, so one user's change is in progress while
        // the other's lands.
        editing->setValue(field, value);
        // In the second case the change is posted first, so the row a later deletes no longer
        // matches what a read.
        if (!otherDeletes)
            QVERIFY(runCommand([&] { editing->post(); }));
        // Consumed by the confirmation remove asks for.
        Messages::answerNext(Answer::Yes); // the delete's confirmation
        if (otherDeletes) {
            QVERIFY(runCommand([&] { deleting->remove(); }));
            QCOMPARE(rows(a, table, "1=1"), before - 1);
            Messages::clearLog();
            // No to the changed-by-others question keeps the typed row on screen rather than
            // reloading it.
            Messages::answerNext(Answer::No); // keep the typed row on screen
            QVERIFY(!runCommand([&] { editing->post(); }));
            // The message text depends on the bool passed; false is expected after a failed post,
            // true after a failed delete.
            QCOMPARE(Messages::texts(), QStringList{Dataset::changedByOthersText(false)});
            QCOMPARE(editing->state(), Dataset::State::Edit);
            QCOMPARE(editing->value(field).toString(), value);
            // The failed post wrote nothing back, so the deleted row stays gone.
            QCOMPARE(rows(a, table, "1=1"), before - 1);
            editing->cancel();
        } else {
            Messages::answerNext(Answer::No); // do not reload
            QVERIFY(!runCommand([&] { deleting->remove(); }));
            // Compared with the last message, because the delete's confirmation is logged before
            // the refusal.
            QCOMPARE(Messages::texts().last(), Dataset::changedByOthersText(true));
            QCOMPARE(rows(a, table, "1=1"), before);
            // With the first data row this reads "APPOINTMENT = 'Forklift Driver' AND
            // DEPARTMENT_NAME = 'Warehouse'": the other user's change survives the refused delete.
            const QString changed = QStringLiteral("%1 = '%2' AND %3 = '%4'").arg(at.at(0), at.at(1), field, value);
            QCOMPARE(rows(a, table, changed), 1);
        }
    }

    // VIEWER sees the lists and changes nothing; SUPERVISOR has the commands.
    void viewerOnlyReads_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("writes");
        QTest::newRow("viewer") << "VIEWER" << false;
        QTest::newRow("supervisor") << "SUPERVISOR" << true;
    }
    void viewerOnlyReads()
    {
        QFETCH(QString, role);
        QFETCH(bool, writes);
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        // The user name takes the role's first three letters, giving CL_VIE and CL_SUP.
        const QString user = QStringLiteral("CL_") + role.left(3);
        // Creates the server user with that role, so the data module below attaches as it.
        shelldb::serverUser(file, user, QStringLiteral("pw"), role);
        TDMod dm;
        dm.attach(testenv::serverPath(file), fb::ConnectParams{user, QStringLiteral("pw"), role});
        QCOMPARE(dm.isViewer(), !writes);
        // The hazard list is checked too, since it is another lookup list shown by the same window
        // type.
        for (const char *windowClass : {"TFrmSkillReq", "TFrmTaskSkill", "TFrmHazard"}) {
            const LookupListDef *def = lookupListDef(QLatin1String(windowClass));
            Dataset *ds = dm.dataset(def->dataset);
            ds->open();
            TFrmLookupList w(dm, *def);
            w.show();
            // Rows are read for both roles, so the viewer still sees the list.
            QVERIFY2(ds->rowCount() > 0, windowClass);
            QCOMPARE(w.newAction()->isEnabled(), writes);
            QCOMPARE(w.editAction()->isEnabled(), writes);
            QCOMPARE(w.deleteAction()->isEnabled(), writes);
            // A grid with no edit triggers is what stops a viewer from opening a cell by click or
            // key.
            QCOMPARE(w.grid()->editTriggers() == QAbstractItemView::NoEditTriggers, !writes);
            // A cell counts as editable only when the model flag and the edit triggers both allow
            // it; that must hold exactly for the supervisor.
            QCOMPARE(bool(w.grid()->model()->flags(w.grid()->model()->index(0, 0)) & Qt::ItemIsEditable) &&
                         w.grid()->editTriggers() != QAbstractItemView::NoEditTriggers,
                     writes);
            w.close();
            // Closes the dataset before the next window class opens its own.
            ds->close();
        }
        // Neither role sees any message while the lists open and close.
        QVERIFY(Messages::texts().isEmpty());
    }
};

QTEST_MAIN(TstCompetenceLists)
#include "tst_competencelists.moc"
