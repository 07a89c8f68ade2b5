// Export List: a grid's rows as the user sees them, to a CSV file read back by a strict
// RFC 4180 reader; the File menu's entry on the main window's current list.
#include "CsvReader.h"
#include "DmFixture.h"
#include "ShellTestDb.h"
#include "TestProgram.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "ui/main/TFramePanel.h"
#include "ui/main/TFrmMain.h"
#include "ui/shell/TDModOther.h"
#include "ui/widgets/DatasetGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Actions on a new database: one category, one owner whose name is not ASCII.
struct Actions : DmFixture
{
    QString owner;
    Actions() : DmFixture(false)
    {
        exec(QStringLiteral("INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Safety')"));
        owner = addPerson(QString::fromUtf8("Zoë"), QString::fromUtf8("Brontë"));
    }
    void add(int number, const QString &description, const QString &status, const QDate &due = {},
             const QString &notes = {})
    {
        exec(QStringLiteral("INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, ACTION_DESCRIPTION, "
                            "ACTION_TO_BE_TAKEN, OWNER_NAME, STATUS, COMPLETE_BY_DATE, NOTES) "
                            "VALUES (:N, 'Safety', :D, 'Do it', :O, :S, :DUE, :NOTES)"),
             {{"N", number},
              {"D", description},
              {"O", owner},
              {"S", status},
              {"DUE", due.isValid() ? QVariant(due) : QVariant()},
              {"NOTES", notes.isEmpty() ? QVariant() : QVariant(notes)}});
    }
    Dataset *list()
    {
        dm->pFIBDataSetAction->open();
        return dm->pFIBDataSetAction;
    }
};

// Export List from the grid into path; the CSV read back.
testcsv::Table exportGrid(DatasetGrid &grid, const QString &path)
{
    Messages::answerNextFile(path);
    grid.exportAction()->trigger();
    return testcsv::read(readAll(path));
}

} // namespace

class TstListExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_out.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    void init() { Messages::resetScript(); }

    // A value with a comma, quotes, a line break and letters outside ASCII comes back whole;
    // dates are ISO, numbers and times plain, whatever the grid shows.
    void valuesComeBackWhole()
    {
        Actions f;
        const QString awkward = QString::fromUtf8("Rail, \"north\" stair\nthen Łódź café");
        const QString notes = QStringLiteral("line one\r\nline two, \"quoted\"");
        f.add(12345, awkward, QStringLiteral("Not Started"), QDate(2008, 2, 1), notes);
        f.add(7, QStringLiteral("plain"), QStringLiteral("Complete"));
        DatasetGrid grid;
        grid.setDataset(f.list());
        grid.setColumns({{"ACTION_NBR", {}, 0},
                         {"ACTION_DESCRIPTION", {}, 0},
                         {"COMPLETE_BY_DATE", {}, 0},
                         {"OWNER_NAME", {}, 0},
                         {"NOTES", "Remarks", 0},
                         {"CREATED_ON", {}, 0}});
        QVERIFY(grid.model()->data(grid.model()->index(0, 2)).toString() != QStringLiteral("2008-02-01"));

        const testcsv::Table t = exportGrid(grid, m_out.filePath("awkward.csv"));
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        QVERIFY(t.byteOrderMark);
        QCOMPARE(t.records.size(), 3);
        QCOMPARE(t.records.at(0), (QStringList{"Action No.", "Action Description", "Complete by Date", "Owner",
                                               "Remarks", "Created on"}));
        const QStringList first = t.records.at(1);
        QCOMPARE(first.mid(0, 5), (QStringList{"12345", awkward, "2008-02-01", f.owner, notes}));
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(first.at(5)).hasMatch(),
                 qPrintable(first.at(5)));
        // An empty date and an empty memo are empty fields.
        QCOMPARE(t.records.at(2).mid(0, 5), (QStringList{"7", "plain", "", f.owner, ""}));
        QVERIFY(Messages::log().isEmpty());
    }

    // Text a spreadsheet would run as a formula is written with a leading apostrophe; other
    // text, and numbers (a negative one too), as they are.
    void formulaTextIsGuarded_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        QTest::newRow("equals") << "=HYPERLINK(\"http://example.com\",\"Ann\")"
                                << "'=HYPERLINK(\"http://example.com\",\"Ann\")";
        QTest::newRow("plus") << "+44 20 7946 0000"
                              << "'+44 20 7946 0000";
        QTest::newRow("minus") << "-2+3"
                               << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1"
                             << "'\t=1";
        QTest::newRow("carriage return") << "\r=1"
                                         << "'\r=1";
        QTest::newRow("sign inside") << "a=b-c"
                                     << "a=b-c";
        QTest::newRow("apostrophe already") << "'quoted"
                                            << "'quoted";
    }
    void formulaTextIsGuarded()
    {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        Actions f;
        f.add(3, stored, QStringLiteral("Not Started"));
        DatasetGrid grid;
        grid.setDataset(f.list());
        grid.setColumns({{"ACTION_NBR", {}, 0}, {"ACTION_DESCRIPTION", {}, 0}});
        const testcsv::Table t =
            exportGrid(grid, m_out.filePath(QStringLiteral("formula-%1.csv").arg(QTest::currentDataTag())));
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        QCOMPARE(t.records.size(), 2);
        QCOMPARE(t.records.at(1), (QStringList{"3", written}));
    }

    // The rows as filtered and sorted, also those the grid has not read yet; the columns left
    // visible, in the order the user moved them to, under their titles.
    void followsFilterSortAndColumns()
    {
        Actions f;
        // More rows than a list reads when it opens.
        for (int n = 1; n <= 150; ++n)
            f.add(100 + n, QStringLiteral("Bulk %1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("Complete"));
        f.add(1, QStringLiteral("Bravo"), QStringLiteral("Not Started"));
        f.add(2, QStringLiteral("Delta"), QStringLiteral("On Hold"));
        f.add(3, QStringLiteral("Charlie"), QStringLiteral("In Progress"));
        Dataset *ds = f.list();
        DatasetGrid grid;
        grid.setDataset(ds);
        grid.setColumns({{"ACTION_NBR", {}, 0},
                         {"ACTION_DESCRIPTION", {}, 0},
                         {"STATUS", {}, 0},
                         {"ASSOCIATED_RECORD_TYPE", "Assoc. Rec. Type", 0}});
        grid.setColumnHidden(0, true);
        grid.horizontalHeader()->moveSection(2, 0);

        // Unfiltered and unsorted: every row, also those not read yet, in the query's order.
        QVERIFY(!ds->allRead());
        testcsv::Table t = exportGrid(grid, m_out.filePath("all.csv"));
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        QCOMPARE(t.records.value(0), (QStringList{"Status", "Action Description", "Assoc. Rec. Type"}));
        QCOMPARE(t.records.size(), 1 + 153);
        QCOMPARE(t.records.at(1).at(1), QStringLiteral("Bulk 150"));
        QCOMPARE(t.records.last().at(1), QStringLiteral("Bravo"));

        ds->setFilter(QStringLiteral("STATUS <> 'Complete'"));
        ds->setFiltered(true);
        ds->sort(QStringLiteral("ACTION_DESCRIPTION"), false);
        t = exportGrid(grid, m_out.filePath("filtered.csv"));
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        QCOMPARE(t.records, (QList<QStringList>{{"Status", "Action Description", "Assoc. Rec. Type"},
                                                {"On Hold", "Delta", ""},
                                                {"In Progress", "Charlie", ""},
                                                {"Not Started", "Bravo", ""}}));
    }

    // The context menu offers the export; the save prompt asks for CSV; Cancel writes nothing;
    // a file that cannot be written is said through the messages service; a row being edited
    // is neither posted nor dropped.
    void promptCancelAndFailure()
    {
        Actions f;
        f.add(1, QStringLiteral("Bravo"), QStringLiteral("Not Started"));
        Dataset *ds = f.list();
        DatasetGrid grid;
        grid.setDataset(ds);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QStringList offered;
        QTimer::singleShot(0, [&offered] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    offered << a->text().remove(u'&') + (a->isEnabled() ? "" : " (disabled)");
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 30), grid.viewport()->mapToGlobal(QPoint(10, 30)));
        QApplication::sendEvent(grid.viewport(), &event);
        QCOMPARE(offered, QStringList{QString::fromUtf8("Export List…")});

        ds->edit();
        ds->setValue(QStringLiteral("ACTION_DESCRIPTION"), QStringLiteral("Bravo, pending"));
        const QStringList before = QDir(m_out.path()).entryList(QDir::Files);
        grid.exportAction()->trigger(); // no answer given: the prompt is cancelled
        QCOMPARE(Messages::fileLog().size(), 1);
        const Messages::FilePrompt prompt = Messages::fileLog().constFirst();
        QVERIFY(prompt.save);
        QCOMPARE(prompt.defaultSuffix, QStringLiteral("csv"));
        QVERIFY(prompt.filter.contains(QStringLiteral("*.csv")));
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Files), before);
        QVERIFY(Messages::log().isEmpty());

        // A name typed without a suffix gets .csv; the pending edit goes out as shown and stays pending.
        Messages::answerNextFile(m_out.filePath("typed"));
        grid.exportAction()->trigger();
        const testcsv::Table typed = testcsv::read(readAll(m_out.filePath("typed.csv")));
        QVERIFY2(typed.problem.isEmpty(), qPrintable(typed.problem));
        QVERIFY(
            testcsv::column(typed, QStringLiteral("Action Description")).contains(QStringLiteral("Bravo, pending")));
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QCOMPARE(ds->value(QStringLiteral("ACTION_DESCRIPTION")).toString(), QStringLiteral("Bravo, pending"));
        QCOMPARE(f.scalar(QStringLiteral("SELECT ACTION_DESCRIPTION FROM ACTION_LIST WHERE ACTION_NBR = 1")).toString(),
                 QStringLiteral("Bravo"));

        Messages::clearLog();
        const QString nowhere = m_out.filePath("missing/folder/list.csv");
        Messages::answerNextFile(nowhere);
        grid.exportAction()->trigger();
        QVERIFY(!QFile::exists(nowhere));
        QCOMPARE(Messages::log().size(), 1);
        QCOMPARE(Messages::log().constFirst().kind, Messages::Kind::Error);
        QVERIFY2(Messages::log().constFirst().text.contains(QStringLiteral("could not be written")),
                 qPrintable(Messages::log().constFirst().text));
        ds->cancel();
    }

    // File ▸ Export List… writes the current workspace's grid as shown (an outstanding list too),
    // the organisation (no grid) in its fields, and is off on the home page and the overview.
    void fileMenuExportsTheCurrentList()
    {
        testprog::Program p(shelldb::copy(true, QStringLiteral("export")));
        QVERIFY(!p.w.ActionExportList->isEnabled());
        QCOMPARE(p.w.ActionExportList->text().remove(u'&'), QString::fromUtf8("Export List…"));
        QVERIFY(p.w.MenuFile->actions().contains(p.w.ActionExportList));

        p.w.SwitchWorkspace(Workspace::Actions);
        TFramePanel *panel = p.w.panel(Workspace::Actions);
        QVERIFY(p.w.ActionExportList->isEnabled());
        panel->filterGroup()->button(1)->click(); // "All Outstanding"
        Dataset *ds = p.dm.pFIBDataSetAction;
        QVERIFY(ds->rowCount() > 0);
        Messages::answerNextFile(m_out.filePath("workspace.csv"));
        p.w.ActionExportList->trigger();
        testcsv::Table t = testcsv::read(readAll(m_out.filePath("workspace.csv")));
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        QCOMPARE(t.records.value(0), (QStringList{"Action No.", "Category", "Action Description", "Priority",
                                                  "Complete by Date", "Owner", "Status", "Assoc. Rec. Type"}));
        QCOMPARE(t.records.size(), 1 + ds->rowCount());
        QVERIFY(!testcsv::column(t, QStringLiteral("Status")).contains(QStringLiteral("Complete")));

        p.w.SwitchWorkspace(Workspace::OutActions);
        Messages::answerNextFile(m_out.filePath("outstanding.csv"));
        p.w.ActionExportList->trigger();
        t = testcsv::read(readAll(m_out.filePath("outstanding.csv")));
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        QCOMPARE(t.records.value(0).size(), p.w.panel(Workspace::OutActions)->grid()->model()->columnCount());
        QCOMPARE(t.records.size(), 1 + p.dm.pFIBDataSetOutActions->rowCount());

        p.w.SwitchWorkspace(Workspace::Organisation);
        Messages::answerNextFile(m_out.filePath("organisation.csv"));
        p.w.ActionExportList->trigger();
        t = testcsv::read(readAll(m_out.filePath("organisation.csv")));
        QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
        QVERIFY(t.records.value(0).contains(QStringLiteral("Organisation Name")));
        QCOMPARE(t.records.size(), 2);

        p.w.SwitchWorkspace(Workspace::Home);
        QVERIFY(!p.w.ActionExportList->isEnabled());
        // The overview's figures are no list.
        p.w.SwitchWorkspace(Workspace::Overview);
        QVERIFY(!p.w.ActionExportList->isEnabled());
    }
};

QTEST_MAIN(TstListExport)
#include "tst_listexport.moc"
