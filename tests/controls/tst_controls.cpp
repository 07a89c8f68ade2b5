// The data-aware controls on a real database: binding, following the row, writing back.
#include "DmFixture.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/controls/EditableGrid.h"
#include "ui/controls/FormTable.h"
#include "ui/widgets/DatasetTableModel.h"

#include <QAbstractItemModelTester>
#include <QGridLayout>
#include <QLabel>
#include <QTest>

class TstControls : public QObject
{
    Q_OBJECT
    std::unique_ptr<DmFixture> db;
    // The datasets belong to the fixture's data module, so these pointers are usable only between
    // initTestCase and cleanupTestCase.
    Dataset *haz() { return db->dm->pFIBDataSetHaz; }
    Dataset *action() { return db->dm->pFIBDataSetAction; }

private slots:
    // The fixture is built once for the whole class, so these rows stay in the database for every
    // test. "First" has a due date and PRIORITY 'Yes'; "Second" has no date and PRIORITY 'No '
    // with a trailing blank. checkBoxStoresItsTexts and dateEditShowsBlankAndWritesNull depend on
    // these values.
    void initTestCase()
    {
        db = std::make_unique<DmFixture>();
        for (const char *h : {"Asbestos", "Noise", "Scaffolding"})
            db->exec(QStringLiteral("INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES (:H)"), {{"H", QString::fromLatin1(h)}});
        db->exec("INSERT INTO ACTION_LIST (ACTION_DESCRIPTION, STATUS, PRIORITY, COMPLETE_BY_DATE) "
                 "VALUES ('First', 'Complete', 'Yes', '2024-03-01')");
        db->exec("INSERT INTO ACTION_LIST (ACTION_DESCRIPTION, STATUS, PRIORITY) VALUES ('Second', 'On Hold', 'No ')");
    }
    // Requerying picks up rows that earlier tests inserted or updated directly in the database.
    // The tests also expect the first row to be current afterwards;
    // editFollowsRowAndTypingStartsEditing checks that "Asbestos" is shown.
    void init()
    {
        Messages::clearLog();
        Messages::resetScript();
        haz()->requery();
        action()->requery();
    }
    // Cancels any edit left open when a check fails partway, so the pending change does not carry
    // into the next test's dataset.
    void cleanup()
    {
        for (Dataset *ds : {haz(), action()})
            if (ds->isEditing())
                ds->cancel();
    }
    void cleanupTestCase() { db.reset(); }

    void editFollowsRowAndTypingStartsEditing()
    {
        DBEdit edit;
        // Binding takes the text of the current row and a length limit, which the test expects to
        // be 60.
        edit.bind(haz(), "HAZARD_DESCRIPTION");
        QCOMPARE(edit.maxLength(), 60);
        QCOMPARE(edit.text(), QString("Asbestos"));
        haz()->next();
        QCOMPARE(edit.text(), QString("Noise"));

        QCOMPARE(haz()->state(), Dataset::State::Browse);
        edit.setFocus();
        // A single key typed in Browse state puts the dataset into Edit. "Noise" plus "s" gives
        // "Noises". The cursor stays at 6, the end, so writing back to the dataset does not reset
        // it.
        QTest::keyClicks(&edit, "s");
        QCOMPARE(haz()->state(), Dataset::State::Edit);
        QCOMPARE(haz()->value("HAZARD_DESCRIPTION").toString(), QString("Noises"));
        QCOMPARE(edit.cursorPosition(), 6);
        haz()->cancel();
        QCOMPARE(edit.text(), QString("Noise"));

        // Closing the dataset disables the bound control.
        haz()->close();
        QVERIFY(!edit.isEnabled());
    }

    void readOnlyFieldsAreNotWritable()
    {
        DBText number;
        // The test expects both columns to bind read-only, with a link that refuses writes, while
        // a value is still displayed.
        number.bind(action(), "ACTION_NBR");
        QVERIFY(number.isReadOnly());
        QVERIFY(!number.link().writable());
        QVERIFY(!number.text().isEmpty());
        DBEdit status;
        status.bind(action(), "STATUS_DATE");
        QVERIFY(status.isReadOnly());
    }

    // With either row, the stored 'No ' on "Second" shows unchecked, and a click writes exactly
    // the configured unchecked text.
    void checkBoxStoresItsTexts_data()
    {
        QTest::addColumn<QString>("unchecked");
        QTest::newRow("No") << "No";
        QTest::newRow("No with blank") << "No ";
    }
    void checkBoxStoresItsTexts()
    {
        QFETCH(QString, unchecked);
        // Any text column shows the behaviour; PRIORITY holds "Yes" and "No " here.
        DBCheckBox box("Done");
        box.setValues("Yes", unchecked);
        box.bind(action(), "PRIORITY");
        QVERIFY(action()->locate("ACTION_DESCRIPTION", "First"));
        QVERIFY(box.isChecked());
        QVERIFY(action()->locate("ACTION_DESCRIPTION", "Second"));
        QVERIFY(!box.isChecked());
        // The first click writes "Yes". The second writes the unchecked text byte for byte,
        // trailing blank included. The dataset stays in Edit after both.
        box.click();
        QCOMPARE(action()->value("PRIORITY").toString(), QString("Yes"));
        box.click();
        QCOMPARE(action()->value("PRIORITY").toString(), unchecked);
        QCOMPARE(action()->state(), Dataset::State::Edit);
    }

    void dateEditShowsBlankAndWritesNull()
    {
        DBDateEdit date;
        date.bind(action(), "COMPLETE_BY_DATE");
        QVERIFY(action()->locate("ACTION_DESCRIPTION", "First"));
        QCOMPARE(date.chosenDate(), QDate(2024, 3, 1));
        // The control displays dates as day/month/year.
        QCOMPARE(date.text(), QString("01/03/2024"));
        QVERIFY(action()->locate("ACTION_DESCRIPTION", "Second"));
        QVERIFY(date.chosenDate().isNull());
        QVERIFY(date.allowEmpty());

        QList<QDate> chosen;
        connect(&date, &DBDateEdit::dateChosen, this, [&](const QDate &d) { chosen << d; });
        date.chooseDate(QDate(2025, 7, 9));
        QCOMPARE(action()->value("COMPLETE_BY_DATE").toDate(), QDate(2025, 7, 9));
        // A choice equal to the current value emits dateChosen no second time, so the list holds
        // one date.
        date.chooseDate(QDate(2025, 7, 9)); // the same date again is no new choice
        QCOMPARE(chosen, QList<QDate>{QDate(2025, 7, 9)});
        date.setFocus();
        // Selecting the first section and pressing Delete clears the whole date, which writes NULL
        // rather than a default date.
        date.setCurrentSectionIndex(0);
        QTest::keyClick(&date, Qt::Key_Delete);
        QVERIFY(action()->value("COMPLETE_BY_DATE").isNull());
        QVERIFY(date.chosenDate().isNull());

        // A blank date takes a typed one; typed without its year, it is in this year.
        date.show();
        date.setCurrentSection(QDateTimeEdit::DaySection);
        // Typed from the day section, "15062025" fills day 15, month 06 and year 2025 in turn.
        QTest::keyClicks(&date, "15062025");
        QCOMPARE(action()->value("COMPLETE_BY_DATE").toDate(), QDate(2025, 6, 15));
        QCOMPARE(date.text(), QString("15/06/2025"));
        date.chooseDate(QDate());
        QCOMPARE(date.text().trimmed(), QString());
        // Only day and month are typed here, so the year is taken from the current date.
        QTest::keyClicks(&date, "1506");
        QCOMPARE(action()->value("COMPLETE_BY_DATE").toDate(), QDate(QDate::currentDate().year(), 6, 15));
        action()->cancel();
        QCOMPARE(date.text().trimmed(), QString());
    }

    // A time nobody entered shows blank, not midnight; midnight itself can be entered and shows.
    void timeEditShowsBlankForNoTime()
    {
        // Row 1 has a NULL time and row 2 has midnight. fetchAll reads both at once. The update
        // statement never matches a row, and the test only cancels.
        DatasetDef def;
        def.name = QStringLiteral("pFIBDataSetTimes");
        def.selectSql = QStringLiteral("SELECT 1 AS ID, CAST(NULL AS TIME) AS T FROM RDB$DATABASE UNION ALL "
                                       "SELECT 2, CAST('00:00' AS TIME) FROM RDB$DATABASE");
        def.updateSql = QStringLiteral("UPDATE RDB$DATABASE SET RDB$DESCRIPTION = NULL WHERE 1 = 0"); // never posted
        def.fetchAll = true;
        Dataset times(def, db->dm->pFIBTransaction, db->dm->pFIBWriteTransaction);
        times.open();
        DBTimeEdit edit;
        edit.bind(&times, "T");
        QCOMPARE(edit.text().trimmed(), QString());
        QVERIFY(times.locate("ID", 2));
        QCOMPARE(edit.text(), QString("00:00"));
        QVERIFY(times.locate("ID", 1));
        QCOMPARE(edit.text().trimmed(), QString());

        edit.show();
        edit.setFocus();
        edit.setCurrentSection(QDateTimeEdit::HourSection);
        // Typing midnight into a blank field shows 00:00 but leaves T NULL until editingFinished
        // fires, emitted here by invokeMethod.
        QTest::keyClicks(&edit, "0000");
        QCOMPARE(edit.text(), QString("00:00"));
        QVERIFY(times.value("T").isNull());
        QMetaObject::invokeMethod(&edit, "editingFinished");
        QCOMPARE(times.value("T").toTime(), QTime(0, 0));
        QCOMPARE(edit.text(), QString("00:00"));
        times.cancel();
        QCOMPARE(edit.text().trimmed(), QString());
        edit.setCurrentSection(QDateTimeEdit::HourSection);
        // After the cancel, a non-midnight time is written as it is typed, with no editingFinished
        // needed.
        QTest::keyClicks(&edit, "0930");
        QCOMPARE(times.value("T").toTime(), QTime(9, 30));
        QCOMPARE(edit.text(), QString("09:30"));
    }

    void comboBoxes()
    {
        DBComboBox status;
        status.setItems({"Not Started", "In Progress", "Complete", "On Hold"});
        status.bind(action(), "STATUS");
        QVERIFY(action()->locate("ACTION_DESCRIPTION", "Second"));
        QCOMPARE(status.currentText(), QString("On Hold"));
        // chooseText writes the chosen item to the field, and cancel puts the displayed text back.
        status.chooseText("Complete");
        QCOMPARE(action()->value("STATUS").toString(), QString("Complete"));
        action()->cancel();
        QCOMPARE(status.currentText(), QString("On Hold"));

        // A stored value the list lacks shows as it is, and only while its row is shown.
        DBComboBox priority;
        priority.setItems({"High", "Medium", "Low"});
        // "On Hold" is not among the three items, so it is added while its row is shown: 3 + 1
        // gives 4.
        priority.bind(action(), "STATUS");
        QCOMPARE(priority.currentText(), QString("On Hold"));
        QCOMPARE(priority.count(), 4);
        priority.chooseText("Low");
        QCOMPARE(action()->value("STATUS").toString(), QString("Low"));
        action()->cancel();
        QCOMPARE(priority.currentText(), QString("On Hold"));
        // On "First", the stored "Complete" takes the extra slot in place of "On Hold", so the
        // count stays 4.
        QVERIFY(action()->locate("ACTION_DESCRIPTION", "First"));
        QCOMPARE(priority.currentText(), QString("Complete"));
        QCOMPARE(priority.findText("On Hold"), -1);
        QCOMPARE(priority.count(), 4);

        // A lookup list is rebuilt each time it drops down.
        DBComboBox lookup;
        lookup.setLookup(haz(), "HAZARD_DESCRIPTION");
        lookup.bind(action(), "ACTION_DESCRIPTION");
        // The lookup's items come from the hazard dataset's column, plus the bound row's own value
        // when it is missing.
        QCOMPARE(lookup.count(), 3 + 1); // the hazards, and the stored "First"
        db->exec("INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Vibration')");
        haz()->requery();
        // Opening the popup rebuilds the list from the requeried hazards: 4 hazards + "First" = 5.
        lookup.showPopup();
        lookup.hidePopup();
        QCOMPARE(lookup.count(), 4 + 1);
        QCOMPARE(lookup.currentText(), QString("First"));
        // The extra hazard is removed because later tests count three hazards.
        db->exec("DELETE FROM HAZARD WHERE HAZARD_DESCRIPTION = 'Vibration'");

        // An editable box takes a typed text that is not in the list.
        DBComboBox editable;
        editable.makeEditable();
        editable.setItems({"Alpha", "Beta"});
        editable.bind(action(), "ACTION_DESCRIPTION");
        QStringList seen;
        connect(&editable, &DBComboBox::textChosen, this, [&](const QString &t) { seen << t; });
        editable.lineEdit()->selectAll();
        // Each keystroke writes and emits textChosen: "G", "Ga", "Gam" gives three signals.
        QTest::keyClicks(editable.lineEdit(), "Gam");
        QCOMPARE(action()->value("ACTION_DESCRIPTION").toString(), QString("Gam"));
        QCOMPARE(seen.last(), QString("Gam"));
        QCOMPARE(seen.size(), 3);
    }

    void radioGroup()
    {
        DBRadioGroup group("Status");
        // The items take two columns. Index 0 stores "On Hold" and index 1 stores "Complete",
        // which may differ from the captions.
        group.setItems({"Open", "Shut"}, 2, {"On Hold", "Complete"});
        group.bind(action(), "STATUS");
        QVERIFY(action()->locate("ACTION_DESCRIPTION", "Second"));
        QCOMPARE(group.itemIndex(), 0);
        group.clickItem(1);
        QCOMPARE(action()->value("STATUS").toString(), QString("Complete"));
        action()->cancel();
        QVERIFY(action()->locate("ACTION_DESCRIPTION", "First"));
        QCOMPARE(group.itemIndex(), 1);
        // A stored value matching neither stored text leaves no item selected, shown as -1. The
        // next statement restores 'Complete' for later tests.
        db->exec("UPDATE ACTION_LIST SET STATUS = 'Unknown' WHERE ACTION_DESCRIPTION = 'First'");
        action()->requery();
        QVERIFY(action()->locate("ACTION_DESCRIPTION", "First"));
        QCOMPARE(group.itemIndex(), -1);
        db->exec("UPDATE ACTION_LIST SET STATUS = 'Complete' WHERE ACTION_DESCRIPTION = 'First'");
    }

    void formTableLaysOutCaptionsAndControls()
    {
        QWidget host;
        auto *grid = new QGridLayout(&host);
        // Each entry gives a caption, field, control kind and, for a list, its items; entries are
        // laid out one grid row each, in order.
        const Form form = FormTable::build(grid, action(),
                                           {{"Action No.", "ACTION_NBR", ControlKind::ReadOnly},
                                            {"Action to be Taken:", "ACTION_TO_BE_TAKEN", ControlKind::Memo},
                                            {"Status:", "STATUS", ControlKind::List, {"Complete", "On Hold"}},
                                            {"Done", "PRIORITY", ControlKind::Check},
                                            {"Due:", "COMPLETE_BY_DATE", ControlKind::Date}});
        QVERIFY(form.control<DBText>("ACTION_NBR"));
        QVERIFY(form.control<DBMemo>("ACTION_TO_BE_TAKEN"));
        QVERIFY(form.control<DBComboBox>("STATUS"));
        QVERIFY(form.control<DBCheckBox>("PRIORITY"));
        QVERIFY(form.control<DBDateEdit>("COMPLETE_BY_DATE"));
        QCOMPARE(form.columns().size(), 5);
        auto *caption = qobject_cast<QLabel *>(form.caption("STATUS"));
        QVERIFY(caption);
        QCOMPARE(caption->text(), QString("Status:"));
        QCOMPARE(caption->buddy(), form.control("STATUS"));
        QVERIFY(!form.caption("PRIORITY")); // a check box carries its own caption
        // STATUS is the third entry, so it sits on grid row 2, with its caption in column 0 and
        // its control in column 1.
        QCOMPARE(grid->itemAtPosition(2, 1)->widget(), form.control("STATUS"));
        QCOMPARE(grid->itemAtPosition(2, 0)->widget(), caption);
    }

    // Every change a dataset goes through reaches the grid's model as Qt's rules for models ask.
    void gridModelFollowsTheDatasetLawfully()
    {
        DatasetTableModel model;
        // The tester checks every signal and reply of the model against Qt's model rules while the
        // dataset below edits, filters, sorts, closes and swaps.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns({{"HAZARD_DESCRIPTION", "Hazard"}});
        model.setDataset(haz());
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(haz()->locate("HAZARD_DESCRIPTION", "Noise"));
        haz()->setValue("HAZARD_DESCRIPTION", "Noise at work");
        haz()->post();
        QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QString("Noise at work"));
        haz()->setValue("HAZARD_DESCRIPTION", "Noise");
        haz()->post();
        // Filtering through the dataset shrinks the model to the one matching row.
        haz()->setFilter("HAZARD_DESCRIPTION = 'Noise'");
        haz()->setFiltered(true);
        QCOMPARE(model.rowCount(), 1);
        haz()->setFiltered(false);
        // A descending sort puts "Scaffolding" first.
        haz()->sort("HAZARD_DESCRIPTION", false);
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QString("Scaffolding"));
        // An empty column list still leaves the model with columns.
        model.setColumns({});
        QVERIFY(model.columnCount() > 0);
        // Closing empties the model and reopening refills it. Swapping the dataset, or setting
        // none, resets the row count to match.
        haz()->close();
        QCOMPARE(model.rowCount(), 0);
        haz()->open();
        QCOMPARE(model.rowCount(), 3);
        model.setDataset(action());
        QCOMPARE(model.rowCount(), 2);
        model.setDataset(nullptr);
        QCOMPARE(model.rowCount(), 0);
        haz()->setFilter(QString());
    }

    void editableGridWritesThroughTheDataset()
    {
        EditableGrid grid;
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setColumns({{"HAZARD_DESCRIPTION"}});
        grid.setDataset(haz());
        QCOMPARE(grid.model()->rowCount(), 3);
        const QModelIndex second = grid.model()->index(1, 0);
        QVERIFY(grid.model()->flags(second) & Qt::ItemIsEditable);
        // setData moves the dataset to the edited row and starts Edit. After the post, the change
        // is in the database, and the grid's current index follows later row moves.
        QVERIFY(grid.model()->setData(second, "Noise at work"));
        QCOMPARE(haz()->currentRow(), 1);
        QCOMPARE(haz()->state(), Dataset::State::Edit);
        haz()->post();
        QCOMPARE(db->count("HAZARD", "HAZARD_DESCRIPTION = 'Noise at work'"), 1);
        QCOMPARE(grid.currentIndex().row(), 1);
        haz()->setCurrentRow(2);
        QCOMPARE(grid.currentIndex().row(), 2);
        // Restores the original text for later tests.
        db->exec("UPDATE HAZARD SET HAZARD_DESCRIPTION = 'Noise' WHERE HAZARD_DESCRIPTION = 'Noise at work'");

        EditableGrid readOnly;
        // The model is attached before the dataset opens. The test expects the cells of this
        // dataset not to be editable.
        readOnly.setDataset(db->dm->pFIBDataSetOutActions);
        db->dm->pFIBDataSetOutActions->open();
        QVERIFY(!(readOnly.model()->flags(readOnly.model()->index(0, 0)) & Qt::ItemIsEditable));
    }
};

// Runs every private slot in order, with init and cleanup around each test.
QTEST_MAIN(TstControls)
#include "tst_controls.moc"
