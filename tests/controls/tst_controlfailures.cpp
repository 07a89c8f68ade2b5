// Controls and grids whose database reads fail for real: nothing escapes into Qt, the error is
// reported once through the error reporter, and the window goes on working.
#include "DmFixture.h"
#include "data/ErrorHandler.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/controls/EditableGrid.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The engine's codes for the failures made below.
constexpr long kDivideByZero = fb::codes::arithmetic;
constexpr long kUnknownTable = 335544569;  // dynamic SQL error: the table does not exist
constexpr long kTextUnreadable = 335544321; // the texts' read divides by zero while made to fail

QStringList reportOf(long code) { return {pFibErrorHandler::messageFor(code).text}; }

// 100 items of which the 70th cannot be computed: the engine fails while the list is being read,
// after the first rows have arrived.
DatasetDef failingList()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetFailingList");
    d.selectSql = QStringLiteral("WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL "
                                 "SELECT I + 1 FROM N WHERE I < 100) "
                                 "SELECT 'Item ' || I AS ITEM, 1 / (70 - I) AS CHECK_VALUE FROM N");
    return d;
}

} // namespace

class TstControlFailures : public QObject
{
    Q_OBJECT
    std::unique_ptr<DmFixture> db;
    Dataset *action() { return db->dm->pFIBDataSetAction; }

    // A receiver doing database work that fails, as an editor's rule might.
    void queryMissingTable()
    {
        db->dm->pFIBTransaction.ensureStarted();
        fb::Statement st(db->dm->pFIBTransaction, QStringLiteral("SELECT NAME FROM NO_SUCH_LIST"));
        st.open();
    }

    // The actions list as a list computing its texts, which it reads when first needed, with
    // the row read again by its key. While TEST_UNREADABLE holds a row, that read fails.
    std::unique_ptr<Dataset> m_actions;
    Dataset *actions() { return m_actions.get(); }

    void makeTextsUnreadable() { db->exec("INSERT INTO TEST_UNREADABLE VALUES (1)"); }
    void makeTextsReadable() { db->exec("DELETE FROM TEST_UNREADABLE"); }

private slots:
    void initTestCase()
    {
        db = std::make_unique<DmFixture>();
        db->exec("INSERT INTO ACTION_LIST (ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, NOTES, STATUS) "
                 "VALUES ('First', 'Fit a guard', 'Seen on the walk round', 'On Hold')");
        db->exec("INSERT INTO ACTION_LIST (ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, NOTES, STATUS) "
                 "VALUES ('Second', 'Train the staff', 'Course booked', 'On Hold')");
        db->exec("CREATE TABLE TEST_UNREADABLE (X INTEGER)");
    }
    void init()
    {
        QCoreApplication::processEvents();
        Messages::resetScript();
        action()->requery();
        DatasetDef def = action()->definition();
        const QString columns = QStringLiteral(
            "SELECT ACTION_NBR, ACTION_DESCRIPTION, STATUS, "
            "CAST(CAST(ACTION_TO_BE_TAKEN AS VARCHAR(200)) AS BLOB SUB_TYPE TEXT) AS ACTION_TO_BE_TAKEN, "
            "CAST(CAST(NOTES AS VARCHAR(200)) AS BLOB SUB_TYPE TEXT) AS NOTES FROM ACTION_LIST ");
        def.selectSql = columns + QStringLiteral("ORDER BY ACTION_NBR DESC");
        def.refreshSql = columns + QStringLiteral("WHERE ACTION_NBR = :ACTION_NBR AND 1 / (SELECT COUNT(*) FROM "
                                                  "RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM TEST_UNREADABLE)) = 1");
        m_actions = std::make_unique<Dataset>(def, db->dm->pFIBTransaction, db->dm->pFIBWriteTransaction);
        m_actions->open();
    }
    void cleanup()
    {
        for (Dataset *d : {action(), actions()})
            if (d->isEditing())
                d->cancel();
        m_actions.reset();
        makeTextsReadable();
        QCoreApplication::processEvents();
    }
    void cleanupTestCase() { db.reset(); }

    void lookupListThatFailsToLoad_data()
    {
        QTest::addColumn<bool>("tableDropped");
        QTest::addColumn<long>("code");
        QTest::newRow("list fails while it is read") << false << kDivideByZero;
        QTest::newRow("list table dropped") << true << kUnknownTable;
    }
    void lookupListThatFailsToLoad()
    {
        QFETCH(bool, tableDropped);
        QFETCH(long, code);
        Dataset list(failingList(), db->dm->pFIBTransaction, db->dm->pFIBWriteTransaction);
        DBComboBox box;
        box.makeEditable();
        if (tableDropped) {
            db->exec("CREATE TABLE TEST_NAMES (NAME VARCHAR(20))");
            db->exec("INSERT INTO TEST_NAMES VALUES ('Ann')");
            db->exec("INSERT INTO TEST_NAMES VALUES ('Bob')");
            box.setItemSource([this] {
                QStringList names;
                // A short transaction of its own, so the table can be dropped afterwards.
                fb::Transaction tx(db->dm->pFIBDatabase);
                {
                    fb::Statement st(tx, QStringLiteral("SELECT NAME FROM TEST_NAMES ORDER BY NAME"));
                    st.open();
                    while (st.fetch())
                        names << st.value(0).toString();
                }
                tx.commit();
                return names;
            });
            db->exec("DROP TABLE TEST_NAMES");
        } else {
            box.setLookup(&list, "ITEM");
            list.open();
            QCOMPARE(list.rowCount(), 64);
        }
        const int itemsBefore = box.count();
        QCOMPARE(itemsBefore, tableDropped ? 2 : 0);
        box.bind(action(), "ACTION_DESCRIPTION");
        box.show();
        QVERIFY(Messages::log().isEmpty());

        box.showPopup();
        QVERIFY(!box.view()->isVisible()); // a list that could not be read is not offered
        QVERIFY(Messages::log().isEmpty());
        QTRY_COMPARE(Messages::texts(), reportOf(code));
        QCOMPARE(box.count(), itemsBefore);

        // The box still follows the record and takes a typed name.
        QVERIFY(box.isEnabled());
        QVERIFY(action()->locate("ACTION_DESCRIPTION", "Second"));
        QCOMPARE(box.currentText(), QString("Second"));
        box.lineEdit()->selectAll();
        QTest::keyClicks(box.lineEdit(), "Third");
        QCOMPARE(action()->value("ACTION_DESCRIPTION").toString(), QString("Third"));
        QCoreApplication::processEvents();
        QCOMPARE(Messages::log().size(), 1);
    }

    void fieldControlsRereadingABlob()
    {
        // Actions list newest first: "Second" is current and read once the controls are bound.
        DBEdit description;
        description.bind(actions(), "ACTION_DESCRIPTION");
        DBMemo toDo;
        toDo.bind(actions(), "ACTION_TO_BE_TAKEN");
        DBMemo notes;
        notes.bind(actions(), "NOTES");
        QCOMPARE(description.text(), QString("Second"));
        QCOMPARE(toDo.toPlainText(), QString("Train the staff"));

        makeTextsUnreadable();
        QVERIFY(actions()->locate("ACTION_DESCRIPTION", "First"));
        // Not inside the dataset's move: the report follows it, once for both memos.
        QVERIFY(Messages::log().isEmpty());
        QTRY_COMPARE(Messages::texts(), reportOf(kTextUnreadable));
        QCOMPARE(description.text(), QString("First"));
        // Text that could not be read is not shown as the old row's, nor open to being overwritten.
        QVERIFY(toDo.toPlainText().isEmpty());
        QVERIFY(toDo.isReadOnly());
        QVERIFY(notes.isReadOnly());
        QVERIFY(!toDo.link().write("Typed over"));

        // Editing a row needs all its values: typing elsewhere on it is refused with its own
        // report, and the field shows the stored text again.
        description.setFocus();
        description.end(false);
        QTest::keyClicks(&description, "!");
        QCOMPARE(Messages::texts(), reportOf(kTextUnreadable) + reportOf(kTextUnreadable));
        QCOMPARE(actions()->state(), Dataset::State::Browse);
        QCOMPARE(description.text(), QString("First"));

        // Back on the row read before, the memo shows its text and the form takes typing again.
        QVERIFY(actions()->locate("ACTION_DESCRIPTION", "Second"));
        QCOMPARE(toDo.toPlainText(), QString("Train the staff"));
        QVERIFY(!toDo.isReadOnly());
        toDo.moveCursor(QTextCursor::End);
        QTest::keyClicks(&toDo, " now");
        QCOMPARE(actions()->value("ACTION_TO_BE_TAKEN").toString(), QString("Train the staff now"));
        description.end(false);
        QTest::keyClicks(&description, "!");
        QCOMPARE(actions()->value("ACTION_DESCRIPTION").toString(), QString("Second!"));
        actions()->cancel();

        // Once the texts can be read again, every text is there.
        makeTextsReadable();
        actions()->requery();
        QVERIFY(actions()->locate("ACTION_DESCRIPTION", "First"));
        QCOMPARE(notes.toPlainText(), QString("Seen on the walk round"));
        QVERIFY(!notes.isReadOnly());
        QCoreApplication::processEvents();
        QCOMPARE(Messages::log().size(), 2);
    }

    void gridPaintingAnUnreadableBlob_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("record grid") << false;
        QTest::newRow("editable grid") << true;
    }
    void gridPaintingAnUnreadableBlob()
    {
        QFETCH(bool, editable);
        std::unique_ptr<DatasetGrid> grid(editable ? new EditableGrid : new DatasetGrid);
        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid->setColumns({{"ACTION_DESCRIPTION"}, {"ACTION_TO_BE_TAKEN"}});
        grid->setDataset(actions());
        grid->resize(500, 200);
        makeTextsUnreadable();

        grid->grab();
        QVERIFY(Messages::log().isEmpty()); // nothing opened while painting
        QTRY_COMPARE(Messages::texts(), reportOf(kTextUnreadable));
        grid->grab();
        QCoreApplication::processEvents();
        QCOMPARE(Messages::log().size(), 1); // both rows failed; one report

        // Newest first.
        QAbstractItemModel *m = grid->model();
        QCOMPARE(m->data(m->index(0, 0)).toString(), QString("Second"));
        QCOMPARE(m->data(m->index(0, 1)).toString(), QString());
        if (editable) {
            QVERIFY(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
            QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
            QVERIFY(!m->setData(m->index(0, 1), "Typed over"));
        }

        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(1, 0)).center());
        QCOMPARE(actions()->currentRow(), 1);

        makeTextsReadable();
        actions()->requery();
        QCOMPARE(m->data(m->index(0, 1)).toString(), QString("Train the staff"));
        QCOMPARE(m->data(m->index(1, 1)).toString(), QString("Fit a guard"));
        QCoreApplication::processEvents();
        QCOMPARE(Messages::log().size(), 1);
    }

    void gridScrollingIntoRowsThatFail()
    {
        Dataset list(failingList(), db->dm->pFIBTransaction, db->dm->pFIBWriteTransaction);
        DatasetGrid grid;
        grid.setDataset(&list);
        list.open();
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.model()->rowCount(), 64);

        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QTRY_COMPARE(Messages::texts(), reportOf(kDivideByZero));
        // The rows read before the failure are shown; reading stops instead of failing on every scroll.
        QCOMPARE(grid.model()->rowCount(), 69);
        QCOMPARE(grid.model()->data(grid.model()->index(68, 0)).toString(), QString("Item 69"));
        QVERIFY(!grid.model()->canFetchMore({}));
        grid.verticalScrollBar()->setValue(0);
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(Messages::log().size(), 1);

        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(grid.rowAt(10), 0)).center());
        QCOMPARE(list.currentRow(), grid.rowAt(10));
    }

    void signalReceiverThatFails_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("grid double-click") << "grid";
        QTest::newRow("drop-down choice") << "choice";
        QTest::newRow("drop-down closing up") << "closeUp";
        QTest::newRow("radio click") << "radio";
        QTest::newRow("date choice") << "date";
    }
    void signalReceiverThatFails()
    {
        QFETCH(QString, control);
        QWidget host;
        std::function<void()> userAction;
        const auto fail = [this] { queryMissingTable(); };
        if (control == "grid") {
            auto *grid = new DatasetGrid(&host);
            grid->resize(400, 150);
            grid->setDataset(action());
            connect(grid, &DatasetGrid::recordActivated, this, fail);
            userAction = [grid] {
                const QPoint firstRow = grid->visualRect(grid->model()->index(0, 0)).center();
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, firstRow);
            };
        } else if (control == "choice" || control == "closeUp") {
            auto *box = new DBComboBox(&host);
            box->setItems({"Not Started", "In Progress", "Complete", "On Hold"});
            box->bind(action(), "STATUS");
            if (control == "choice") {
                connect(box, &DBComboBox::textChosen, this, fail);
                userAction = [box] { QTest::keyClick(box, Qt::Key_Up); };
            } else {
                connect(box, &DBComboBox::closedUp, this, fail);
                userAction = [box] {
                    box->showPopup();
                    box->hidePopup();
                };
            }
        } else if (control == "radio") {
            auto *group = new DBRadioGroup("Status", &host);
            group->setItems({"Open", "Done"}, 2, {"On Hold", "Complete"});
            group->bind(action(), "STATUS");
            connect(group, &DBRadioGroup::itemClicked, this, fail);
            userAction = [group] { QTest::mouseClick(group->findChildren<QRadioButton *>().at(1), Qt::LeftButton); };
        } else {
            auto *date = new DBDateEdit(&host);
            date->bind(action(), "COMPLETE_BY_DATE");
            connect(date, &DBDateEdit::dateChosen, this, fail);
            userAction = [date] { date->chooseDate(QDate(2030, 1, 1)); };
        }
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        userAction();
        QCOMPARE(Messages::texts(), reportOf(kUnknownTable));
        // The control still answers the next action, again with one report.
        if (action()->isEditing())
            action()->cancel();
        userAction();
        QCoreApplication::processEvents();
        QCOMPARE(Messages::texts(), reportOf(kUnknownTable) + reportOf(kUnknownTable));
    }
};

QTEST_MAIN(TstControlFailures)
#include "tst_controlfailures.moc"
