// The overview on a real database: the workspace offscreen, its risk cells and their hazards,
// and the report it prints, from the window and from crvadmin.
#include "PdfText.h"
#include "RunTool.h"
#include "ShellTestDb.h"
#include "TestProgram.h"
#include "app/ProgramWiring.h"
#include "data/Clock.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "reports/TRMod.h"
#include "reports/overview/TFrameOverview.h"
#include "ui/main/TFrameHome.h"
#include "ui/main/TFrmMain.h"
#include "ui/main/WorkspaceDefs.h"
#include "ui/shell/TDModOther.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A database with one department, one person, a reportable accident five days ago and a minor
// one forty days ago, one hazard in the top corner of the grid and one overdue action.
QString fixture()
{
    const QString path = shelldb::copy(false, QStringLiteral("overview"));
    fb::Attachment att;
    att.attach(path, testenv::sysdba());
    {
        fb::Transaction tx(att);
        const QDate today = Clock::today();
        auto exec = [&tx](const QString &sql, const QVariantHash &params = {}) {
            fb::Statement st(tx, sql);
            for (auto it = params.begin(); it != params.end(); ++it)
                st.setParameter(it.key(), it.value());
            st.execute();
        };
        exec(QStringLiteral("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Works')"));
        exec(QStringLiteral("INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME) VALUES ('Ann', 'Lee', 'Works')"));
        exec(QStringLiteral(
                 "INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, WHICH_DEPARTMENT) VALUES (1, :D, 'Works')"),
             {{QStringLiteral("D"), today.addDays(-5)}});
        exec(QStringLiteral("INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY) VALUES "
                            "(1, 'Ann  Lee', 'A fatality')"));
        exec(QStringLiteral("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (2, :D)"),
             {{QStringLiteral("D"), today.addDays(-40)}});
        exec(QStringLiteral("INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Ladders')"));
        exec(QStringLiteral("INSERT INTO RISK_ASSESSMENT (RA_NBR, RA_NAME, DEPARTMENT_NAME, STATUS) VALUES "
                            "(1, 'Workshop', 'Works', 'Draft')"));
        exec(QStringLiteral("INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, "
                            "RISK_LEVEL_HTP, RESIDUAL_RISK_LEVEL_HTP) VALUES (1, 'Ladders', 'High', 'Severe', "
                            "'Intolerable', 'Moderate')"));
        exec(QStringLiteral("INSERT INTO ACTION_LIST (ACTION_NBR, PRIORITY, COMPLETE_BY_DATE, STATUS) VALUES "
                            "(1, 'High', :D, 'Not Started')"),
             {{QStringLiteral("D"), today.addDays(-10)}});
        tx.commit();
    }
    att.detach();
    return path;
}

const QStringList kSections{QStringLiteral("Accidents by month"), QStringLiteral("Risk profile"),
                            QStringLiteral("Actions"), QStringLiteral("Due in the next six months")};

// The program as at start-up on the fixture, settled on the home workspace.
struct Program : testprog::Program
{
    explicit Program(const QString &db) : testprog::Program(db)
    {
        QTRY_VERIFY(dm.isConnected());
        QTRY_COMPARE(w.currentWorkspace(), int(Workspace::Home));
        // A new database gets its organisation and options rows, and says so.
        Messages::clearLog();
    }
    TFrameOverview *overview() const { return qobject_cast<TFrameOverview *>(w.currentPanel()); }
};

// What a hazard's activation opened: the editor is modal, so it is noted while it shows (with
// the assessment it shows) and closed.
struct OpenedEditor
{
    QString windowClass;
    int raNbr = 0;
};
OpenedEditor editorOpenedBy(TDMod &dm, const std::function<void()> &trigger)
{
    OpenedEditor seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            seen.windowClass = QString::fromLatin1(m->metaObject()->className());
            seen.raNbr = dm.pFIBDataSetRA->value(QStringLiteral("RA_NBR")).toInt();
            poll.stop();
            m->close();
        }
    });
    poll.start();
    trigger();
    // An empty class tells the caller nothing opened in time.
    (void)QTest::qWaitFor([&] { return !seen.windowClass.isEmpty(); });
    return seen;
}

} // namespace

class TestOverview : public QObject
{
    Q_OBJECT

private slots:
private slots:
    // The user guide's picture: the sample database's overview on a 1366 x 768 screen, saved
    // where CRV_OVERVIEW_GRAB names.
    void guidePicture()
    {
        const QString grab = qEnvironmentVariable("CRV_OVERVIEW_GRAB");
        if (grab.isEmpty()) QSKIP("CRV_OVERVIEW_GRAB names no file");
        Program p(shelldb::copy(true));
        p.w.SwitchWorkspace(Workspace::Overview);
        p.w.resize(1366, 768);
        QCoreApplication::processEvents();
        // With the hazards of one cell listed, as after a click on it.
        p.overview()->showCell({1, 2});
        QVERIFY(p.overview()->HazardList->topLevelItemCount() > 0);
        QVERIFY(p.w.grab().save(grab));
    }

    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }
    void init() { Messages::resetScript(); }

    // crvadmin prints the last 12 months of all departments without a window.
    void reportFromCrvadmin()
    {
        const QString db = fixture();
        const QString pdf = m_out.filePath(QStringLiteral("overview.pdf"));
        const testenv::ToolRun run = testenv::runTool(QStringLiteral("crvadmin"),
                                                      {QStringLiteral("report"), QStringLiteral("ppReportOverview"),
                                                       QStringLiteral("--db"), db, QStringLiteral("--out"), pdf},
                                                      QProcessEnvironment::systemEnvironment());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString text = pdftext::page(pdf);
        QVERIFY2(text.contains(QStringLiteral("Health and Safety Overview")), qPrintable(text));
        for (const QString &s : kSections)
            QVERIFY2(text.contains(s), qPrintable(s + QLatin1Char('\n') + text));
        QVERIFY2(text.contains(QStringLiteral("Last 12 months")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("all departments")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Accidents in the period: 2 (previous period: 0)")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Days since the last reportable accident: 5")), qPrintable(text));
        // A4 landscape: about 842 by 595 points.
        const QStringList size = pdftext::info(pdf, QStringLiteral("Page size")).split(u' ');
        QVERIFY2(size.size() >= 3 && qRound(size.at(0).toDouble()) == 842 && qRound(size.at(2).toDouble()) == 595,
                 qPrintable(size.join(u' ')));
        // Figures, not a list: nothing to filter.
        const testenv::ToolRun filtered =
            testenv::runTool(QStringLiteral("crvadmin"),
                             {QStringLiteral("report"), QStringLiteral("ppReportOverview"), QStringLiteral("--db"), db,
                              QStringLiteral("--out"), pdf, QStringLiteral("--filter"), QStringLiteral("STATUS = 'x'")},
                             QProcessEnvironment::systemEnvironment());
        QCOMPARE(filtered.exitCode, 2);
        QVERIFY2(filtered.err.contains(QStringLiteral("prints figures, not a list")), qPrintable(filtered.err));
        QFile::remove(db);
    }

    // From the home page's link: figures shown, no list commands, and Print prints the choice made.
    // Early in January, so that the last 12 months and the calendar year differ.
    void workspaceShowsAndPrintsItsChoice()
    {
        const Clock::Fixed day(QDate(2026, 1, 4));
        const QString db = fixture();
        {
            Program p(db);
            p.w.homePanel()->overviewLink()->clicked();
            QCOMPARE(p.w.currentWorkspace(), int(Workspace::Overview));
            TFrameOverview *o = p.overview();
            QVERIFY(o);
            QCOMPARE(o->HeadlineValues[0]->text(), QStringLiteral("2 (previous period: 0)"));
            QVERIFY(o->HeadlineCaptions[0]->parentWidget()->toolTip().contains(QStringLiteral("2 accidents from")));
            QVERIFY(p.w.ActionPrint->isEnabled());
            QVERIFY(p.w.ActionPreview->isEnabled());
            QVERIFY(!p.w.ActionFind->isEnabled());
            QVERIFY(!p.w.RzToolButtonInsert->isEnabled());
            QVERIFY(!p.w.RzToolButtonEdit->isEnabled());
            QVERIFY(!p.w.ActionInsertNew->isEnabled());

            o->DepartmentBox->setCurrentIndex(o->DepartmentBox->findData(QStringLiteral("Works")));
            QCOMPARE(o->figures().accidents, 1);
            QCOMPARE(p.rm.overviewQuery().department, QStringLiteral("Works"));
            o->PeriodBox->setCurrentIndex(1);
            QCOMPARE(o->figures().query.period.first, QDate(2026, 1, 1));
            const QString pdf = m_out.filePath(QStringLiteral("window.pdf"));
            QVERIFY(p.rm.renderPdf(QStringLiteral("ppReportOverview"), pdf));
            const QString text = pdftext::page(pdf);
            QVERIFY2(text.contains(QStringLiteral("Calendar year 2026")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("department Works")), qPrintable(text));

            // Every switch reads afresh, keeping the choice: another user's accident shows.
            o->PeriodBox->setCurrentIndex(0);
            {
                fb::Attachment other;
                other.attach(db, testenv::sysdba());
                fb::Transaction tx(other);
                {
                    fb::Statement st(tx, QStringLiteral("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, "
                                                        "WHICH_DEPARTMENT) VALUES (3, :D, 'Works')"));
                    st.setParameter(QStringLiteral("D"), Clock::today());
                    st.execute();
                }
                tx.commit();
                other.detach();
            }
            QCOMPARE(o->figures().accidents, 1);
            p.w.SwitchWorkspace(Workspace::Overview);
            QCOMPARE(o->DepartmentBox->currentData().toString(), QStringLiteral("Works"));
            QCOMPARE(o->figures().accidents, 2);
        }
        QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join(u'\n')));
        QFile::remove(db);
    }

    // A click on a cell lists its hazards; a double click opens the assessment on that hazard.
    // The same without a mouse: arrows move over the cells (into the residual column and back),
    // Enter goes to the hazards listed and Enter there opens the assessment.
    void keyboardReachesTheHazards()
    {
        const QString db = fixture();
        {
            Program p(db);
            p.w.SwitchWorkspace(Workspace::Overview);
            TFrameOverview *o = p.overview();
            QVERIFY(o);
            QCoreApplication::processEvents();
            QVERIFY(o->ChartRisk->focusPolicy() & Qt::TabFocus);
            o->ChartRisk->setFocus();
            using Cell = std::pair<int, int>;
            auto cell = [o] {
                const auto c = o->currentCell();
                return c ? Cell{c->likelihood, c->severity} : Cell{-9, -9};
            };
            const struct
            {
                Qt::Key key;
                Cell cell;
                int hazards;
            } steps[] = {
                {Qt::Key_Right, {2, 2}, 1}, // the first arrow: the highest risk, Ladders
                {Qt::Key_Up, {2, 2}, 1},    // already the top row
                {Qt::Key_Down, {1, 2}, 0},
                {Qt::Key_Right, {-1, 4}, 0}, // into the residual column: Intolerable
                {Qt::Key_Down, {-1, 3}, 0},
                {Qt::Key_Down, {-1, 2}, 1}, // residual Moderate: Ladders
                {Qt::Key_Left, {2, 2}, 1},  // back into the grid
                {Qt::Key_Left, {2, 1}, 0},
                {Qt::Key_Right, {2, 2}, 1},
            };
            for (const auto &s : steps) {
                QTest::keyClick(o->ChartRisk, s.key);
                QCOMPARE(cell(), s.cell);
                QCOMPARE(o->HazardList->topLevelItemCount(), s.hazards);
            }
            QTest::keyClick(o->ChartRisk, Qt::Key_Return);
            QVERIFY(o->HazardList->hasFocus());
            QCOMPARE(o->HazardList->currentItem(), o->HazardList->topLevelItem(0));

            const OpenedEditor e =
                editorOpenedBy(p.dm, [&] { QTest::keyClick(o->HazardList, Qt::Key_Return); });
            QVERIFY2(e.windowClass == QStringLiteral("TFrmRA"),
                     qPrintable(e.windowClass + Messages::texts().join(u'\n')));
            QCOMPARE(e.raNbr, 1);
        }
        QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join(u'\n')));
        QFile::remove(db);
    }

    // The kind of period, the department and the dimension are there again next time; a
    // department no longer in the database falls back to all.
    void choiceIsRemembered()
    {
        const QString db = fixture();
        {
            Program p(db);
            p.w.SwitchWorkspace(Workspace::Overview);
            TFrameOverview *o = p.overview();
            QVERIFY(o);
            o->PeriodBox->setCurrentIndex(2);
            o->DepartmentBox->setCurrentIndex(o->DepartmentBox->findData(QStringLiteral("Works")));
            o->DimensionBox->setCurrentText(QStringLiteral("Asset Damage"));

            TFrameOverview again(p.dm);
            again.refresh();
            QCOMPARE(again.PeriodBox->currentIndex(), 2);
            QCOMPARE(again.DepartmentBox->currentData().toString(), QStringLiteral("Works"));
            QCOMPARE(again.DimensionBox->currentText(), QStringLiteral("Asset Damage"));
            QCOMPARE(again.figures().query.department, QStringLiteral("Works"));
            QCOMPARE(again.figures().query.period.kind, OverviewFigures::PeriodKind::FinancialYear);
            QCOMPARE(again.figures().query.dimension, OverviewFigures::Dimension::AssetDamage);

            p.exec(QStringLiteral("UPDATE PERSON SET DEPARTMENT_NAME = NULL"));
            p.exec(QStringLiteral("UPDATE ACCIDENT SET WHICH_DEPARTMENT = NULL"));
            p.exec(QStringLiteral("UPDATE RISK_ASSESSMENT SET DEPARTMENT_NAME = NULL"));
            p.exec(QStringLiteral("DELETE FROM DEPARTMENT WHERE DEPARTMENT_NAME = 'Works'"));
            TFrameOverview gone(p.dm);
            gone.refresh();
            QCOMPARE(gone.DepartmentBox->currentIndex(), 0);
            QVERIFY(gone.figures().query.department.isEmpty());
        }
        QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join(u'\n')));
        QFile::remove(db);
    }

    void riskCellListsAndOpensItsHazards()
    {
        const QString db = fixture();
        {
            Program p(db);
            p.w.SwitchWorkspace(Workspace::Overview);
            TFrameOverview *o = p.overview();
            QVERIFY(o);
            p.w.resize(1366, 768);
            QCoreApplication::processEvents();
            const auto layout =
                reports::OverviewCharts::RiskLayout::of(o->ChartRisk->chartRect(), o->ChartRisk->logicalDpiY());
            // Between the grid and the residual column nothing is listed.
            QTest::mouseClick(o->ChartRisk, Qt::LeftButton, {},
                              QPointF(layout.current[2][2].right() + 2, layout.current[2][2].center().y()).toPoint());
            QCOMPARE(o->HazardList->topLevelItemCount(), 0);
            QTest::mouseClick(o->ChartRisk, Qt::LeftButton, {}, layout.current[2][2].center().toPoint());
            QCOMPARE(o->HazardList->topLevelItemCount(), 1);
            QCOMPARE(o->HazardList->topLevelItem(0)->text(2), QStringLiteral("Ladders"));
            QVERIFY2(o->HazardCaption->text().contains(QStringLiteral("Intolerable, 1 hazard")),
                     qPrintable(o->HazardCaption->text()));
            QCOMPARE(o->ChartRisk->tipAt(layout.current[2][2].center()), o->HazardCaption->text());
            QTest::mouseClick(o->ChartRisk, Qt::LeftButton, {}, layout.residual[0].center().toPoint());
            QCOMPARE(o->HazardList->topLevelItemCount(), 0);
            QTest::mouseClick(o->ChartRisk, Qt::LeftButton, {}, layout.residual[2].center().toPoint());
            QCOMPARE(o->HazardList->topLevelItemCount(), 1);

            QTreeWidgetItem *item = o->HazardList->topLevelItem(0);
            const OpenedEditor e = editorOpenedBy(p.dm, [&] {
                // The first press of a double click selects the row.
                QTest::mouseClick(o->HazardList->viewport(), Qt::LeftButton, {},
                                  o->HazardList->visualItemRect(item).center());
                QTest::mouseDClick(o->HazardList->viewport(), Qt::LeftButton, {},
                                   o->HazardList->visualItemRect(item).center());
            });
            QVERIFY2(e.windowClass == QStringLiteral("TFrmRA"),
                     qPrintable(e.windowClass + Messages::texts().join(u'\n')));
            QCOMPARE(e.raNbr, 1);
        }
        QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join(u'\n')));
        QFile::remove(db);
    }

private:
    QTemporaryDir m_config;
    QTemporaryDir m_out;
};

QTEST_MAIN(TestOverview)
#include "tst_overview.moc"
