// The competence workspace on the sample database: the matrix offscreen and from the keyboard,
// the person editor it opens, its printout read back, Export List, and the editors' notices.
#include "CsvReader.h"
#include "PdfText.h"
#include "RunTool.h"
#include "ShellTestDb.h"
#include "TestProgram.h"
#include "data/Dataset.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "reports/CompetenceReport.h"
#include "reports/TRMod.h"
#include "reports/competence/CompetenceModel.h"
#include "reports/competence/TFrameCompetence.h"
#include "ui/editors/QualificationNotice.h"
#include "ui/editors/LookupEditors.h"
#include "ui/editors/TFrmEditorBase.h"
#include "ui/main/TFrmMain.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The program is started on one database and waits until it is connected and showing the home
// workspace. The message log is then cleared, so each test sees only the messages it causes.
struct Program : testprog::Program
{
    explicit Program(const QString &db) : testprog::Program(db)
    {
        QTRY_VERIFY(dm.isConnected());
        QTRY_COMPARE(w.currentWorkspace(), int(Workspace::Home));
        Messages::clearLog();
    }
    // Returns the current panel as the competence frame, or null when the switch left another
    // panel current.
    TFrameCompetence *open()
    {
        w.SwitchWorkspace(Workspace::Competence);
        return qobject_cast<TFrameCompetence *>(w.currentPanel());
    }
};

// The row comes from the person's name and the column from the skill's position in the matrix. A
// skill not in the list gives column -1, an invalid index, and so an empty text.
QString cellText(TFrameCompetence *c, const QString &person, const QString &skill)
{
    const int row = c->matrix().personIndex(person);
    const int column = int(c->matrix().skills.indexOf(skill));
    return c->Model->index(row, column).data().toString();
}

// Runs trigger, and while the modal window it opens shows, calls inside(window); then closes it.
QString whileModal(const std::function<void()> &trigger, const std::function<void(QWidget *)> &inside)
{
    QString seen;
    // A timer poll is used because trigger may not return while the modal window it opens runs its
    // own event loop; the timer still fires inside that loop.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            poll.stop();
            // The class name is recorded before inside runs, so the caller can check which window
            // opened even when inside returns early.
            seen = QString::fromLatin1(m->metaObject()->className());
            inside(m);
            // The window is closed after inside, whether or not inside saved anything.
            m->close();
        }
    });
    poll.start();
    trigger();
    (void)QTest::qWaitFor([&] { return !seen.isEmpty(); });
    return seen;
}

} // namespace

// Each test works on its own copy of the sample database and removes the file only after its
// Program has gone out of scope, so the attachment is gone first.
class TestCompetenceWorkspace : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config, m_out;

private slots:
    // The user guide's picture, saved where CRV_COMPETENCE_GRAB names.
    void guidePicture()
    {
        const QString grab = qEnvironmentVariable("CRV_COMPETENCE_GRAB");
        // Normal runs set no such variable, so no picture is written.
        if (grab.isEmpty()) QSKIP("CRV_COMPETENCE_GRAB names no file");
        Program p(shelldb::copy(true));
        TFrameCompetence *c = p.open();
        QVERIFY(c);
        // A fixed window size keeps the picture the same from run to run.
        p.w.resize(1366, 768);
        QCoreApplication::processEvents();
        c->Grid->setFocus();
        // Column 3 of Sarah's row is made current, so the picture shows a selected cell.
        c->Grid->setCurrentIndex(c->Model->index(c->matrix().personIndex("Sarah Jane Collins"), 3));
        QCoreApplication::processEvents();
        QVERIFY(p.w.grab().save(grab));
    }

    // Settings go to a temporary folder, so the tests neither read nor change the user's own.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }
    // No scripted answer is carried over from an earlier test.
    void init() { Messages::resetScript(); }

    // The headline counts and the cells of the sample; the filter narrows both; arrows move and
    // Enter opens the person on the skills tab; a skill added there shows when the editor closes.
    void matrixFromTheKeyboard()
    {
        const QString db = shelldb::copy(true, "competence-ui");
        {
            // The inner block destroys the program before the message log is checked and the file
            // removed.
            Program p(db);
            TFrameCompetence *c = p.open();
            QVERIFY(c);
            QVERIFY(p.w.ActionPrint->isEnabled());
            QVERIFY(p.w.ActionExportList->isEnabled());
            QVERIFY(!p.w.ActionInsertNew->isEnabled());
            QCOMPARE(c->Counts[0]->text(), QString("4")); // fully qualified
            QCOMPARE(c->Counts[1]->text(), QString("1")); // expiring
            QCOMPARE(c->Counts[2]->text(), QString("1")); // expired
            QCOMPARE(c->Counts[3]->text(), QString("1")); // missing
            // Cell texts: '! n' is an expiring skill with n days left, '?' a required skill the
            // person lacks, a cross an expired skill, a tick a valid one, and empty a skill
            // neither held nor required.
            QCOMPARE(cellText(c, "Sarah Jane Collins", "First Aid at Work"), QString("! 10"));
            QCOMPARE(cellText(c, "David   Hughes", "First Aid at Work"), QString("?"));
            QCOMPARE(cellText(c, "Mark Anthony Reid", "Counterbalance Forklift"), QString::fromUtf8("\u2717"));
            QCOMPARE(cellText(c, "Helen   Marsh", "Coded Welder"), QString::fromUtf8("\u2713"));
            QCOMPARE(cellText(c, "Priya   Patel", "Coded Welder"), QString());
            const QModelIndex tipAt = c->Model->index(c->matrix().personIndex("Sarah Jane Collins"),
                                                      int(c->matrix().skills.indexOf("First Aid at Work")));
            const QString tip = tipAt.data(Qt::ToolTipRole).toString();
            // Sarah's cell reads '! 10', so the re-qualify date in its tooltip is ten days from
            // today, in dd/MM/yyyy.
            QVERIFY2(tip.contains("Re-qualify by: " + QDate::currentDate().addDays(10).toString("dd/MM/yyyy")),
                     qPrintable(tip));

            // Choosing an appointment narrows the matrix to one person and is kept in the report
            // module's filter, which the printout then uses.
            c->AppointmentBox->setCurrentText("Workshop Supervisor");
            QCOMPARE(c->Model->rowCount(), 1);
            QCOMPARE(p.rm.competenceFilter().appointment, QString("Workshop Supervisor"));
            // Index 0 undoes the appointment choice, so the count of 2 below comes from the
            // department filter alone.
            c->AppointmentBox->setCurrentIndex(0);
            c->DepartmentBox->setCurrentText("Workshop");
            QCOMPARE(c->Model->rowCount(), 2);

            // Workshop: David, then Helen; the required skills lead.
            c->Grid->setFocus();
            c->Grid->setCurrentIndex(c->Model->index(0, 0));
            // With this order, column 2 is First Aid at Work, the skill David lacks.
            QCOMPARE(c->matrix().skills.mid(0, 3), (QStringList{"Coded Welder", "Fire Warden", "First Aid at Work"}));
            // Right twice moves to column 2, and Down then Up returns to row 0, so the keys end on
            // David's First Aid cell.
            QTest::keyClick(c->Grid, Qt::Key_Right);
            QTest::keyClick(c->Grid, Qt::Key_Right);
            QTest::keyClick(c->Grid, Qt::Key_Down);
            QTest::keyClick(c->Grid, Qt::Key_Up);
            QCOMPARE(c->Grid->currentIndex(), c->Model->index(0, 2));

            QString tab;
            const QString opened =
                whileModal([&] { QTest::keyClick(c->Grid, Qt::Key_Return); },
                           [&](QWidget *m) {
                               auto *editor = qobject_cast<TFrmEditorBase *>(m);
                               // Any other modal window leaves tab empty, and the comparison below
                               // then fails.
                               if (!editor) return;
                               tab = editor->tabs()->tabText(editor->tabs()->currentIndex());
                               Dataset *skills = p.dm.pFIBDataSetPersonSkill;
                               skills->insert();
                               skills->setValue("SKILL_DESCRIPTION", "First Aid at Work");
                               skills->setValue("QUALIFICATION_DATE", QDate::currentDate());
                               skills->setValue("REQUALIFICATION_DATE", QDate::currentDate().addYears(3));
                               skills->post();
                           });
            QCOMPARE(opened, QString("TFrmPer"));
            QCOMPARE(tab, QString("Skills and Qualifications"));
            // The cell and the missing count change as soon as the editor closes, with no manual
            // refresh, and the current cell stays where it was.
            QCOMPARE(cellText(c, "David   Hughes", "First Aid at Work"), QString::fromUtf8("\u2713"));
            QCOMPARE(c->Counts[3]->text(), QString("0"));
            QCOMPARE(c->Grid->currentIndex(), c->Model->index(0, 2));
        }
        // The log cleared at start-up must still be empty once the program has gone.
        QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join(u'\n')));
        QFile::remove(db);
    }

    // The Maintain menu's lists over the matrix: a requirement added there shows as soon as the
    // window closes.
    void matrixFollowsTheMaintainedLists()
    {
        const QString db = shelldb::copy(true, "competence-lists");
        {
            Program p(db);
            TFrameCompetence *c = p.open();
            QVERIFY(c);
            // Before the change, Fire Warden is neither held by Tom nor required for his
            // appointment. The Storekeeper requirement added below turns the cell into '?'.
            QCOMPARE(cellText(c, "Tom   Baker", "Fire Warden"), QString());
            // The missing count is kept as text and compared afterwards: one new requirement must
            // add exactly one missing cell.
            const QString missing = c->Counts[3]->text();
            QAction *menu = p.w.maintainActions.value("TFrmSkillReq");
            QVERIFY(menu);
            // The '&' marks the menu's access key.
            QCOMPARE(menu->text(), QString("Skill Req&uirements"));
            QString opened;
            whileModal([&] { menu->trigger(); },
                       [&](QWidget *m) {
                           auto *list = qobject_cast<TFrmLookupList *>(m);
                           if (!list) return;
                           opened = list->objectName();
                           Dataset *req = list->mainDataset();
                           req->insert();
                           req->setValue("APPOINTMENT", "Storekeeper");
                           req->setValue("SKILL_DESCRIPTION", "Fire Warden");
                           // The row is not posted here; clicking OK is left to save it, as a
                           // user's click would.
                           list->okButton()->click();
                       });
            QCOMPARE(opened, QString("TFrmSkillReq"));
            QCOMPARE(cellText(c, "Tom   Baker", "Fire Warden"), QString("?"));
            QCOMPARE(c->Counts[3]->text(), QString::number(missing.toInt() + 1));
            // The list's dataset is closed again once its window has gone.
            QVERIFY(!p.dm.pFIBDataSetSkillReq->isOpen());
        }
        QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join(u'\n')));
        QFile::remove(db);
    }

    // One page per department on A4 landscape; with more skills than a page holds the names
    // come again on the next page of skills. crvadmin prints the same.
    void printout()
    {
        const QString db = shelldb::copy(true, "competence-print");
        {
            Program p(db);
            TFrameCompetence *c = p.open();
            QVERIFY(c);
            const QString pdf = m_out.filePath("matrix.pdf");
            // The report is rendered with the workspace's current filters, none at this point,
            // which gives one page for each of the sample's three departments.
            QVERIFY(p.rm.renderPdf(reports::CompetenceReport::name(), pdf));
            QCOMPARE(pdftext::info(pdf, "Pages"), QString("3"));
            const QString office = pdftext::page(pdf, 1);
            QVERIFY2(office.contains("Competence Matrix") && office.contains("Office") &&
                         office.contains("Sarah Jane Collins") && office.contains("Priya Patel") &&
                         office.contains("! 10") && office.contains("expiring (days left)"),
                     qPrintable(office));
            // Helen is in Workshop, so she must not appear on the Office page.
            QVERIFY2(!office.contains("Helen Marsh"), qPrintable(office));
            QVERIFY2(pdftext::page(pdf, 3).contains("Workshop"), qPrintable(pdftext::page(pdf, 3)));
            const QStringList size = pdftext::info(pdf, "Page size").split(u' ');
            // The first field is the page width in points; a width of 842 is A4 on its side.
            QVERIFY2(size.size() >= 3 && qRound(size.at(0).toDouble()) == 842, qPrintable(size.join(u' ')));

            // What the workspace filters is what prints.
            c->DepartmentBox->setCurrentText("Workshop");
            QVERIFY(p.rm.renderPdf(reports::CompetenceReport::name(), pdf));
            QCOMPARE(pdftext::info(pdf, "Pages"), QString("1"));

            // capacity().skills is the number of skill columns one page holds. Adding that many
            // new skills makes the Workshop's skills spill onto a second page.
            const int room = reports::CompetenceReport::capacity().skills;
            QVERIFY(room > 10);
            // Names are zero-padded to two digits, e.g. i = 7 gives 'Extra 07'.
            for (int i = 0; i < room; ++i)
                p.exec(QStringLiteral("INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Extra %1')")
                           .arg(i, 2, 10, QChar('0')));
            // refresh re-reads the matrix, since p.exec writes beside the frame's datasets.
            c->refresh();
            QVERIFY(p.rm.renderPdf(reports::CompetenceReport::name(), pdf));
            QCOMPARE(pdftext::info(pdf, "Pages"), QString("2"));
            for (int page : {1, 2}) {
                const QString text = pdftext::page(pdf, page);
                // Both pages repeat the person names and title the department 'Workshop (1 of 2)'
                // and 'Workshop (2 of 2)'.
                QVERIFY2(text.contains("David Hughes") && text.contains(QStringLiteral("Workshop (%1 of 2)").arg(page)),
                         qPrintable(text));
            }
        }
        // crvadmin runs once the program has been destroyed, on the same database file.
        const QString pdf = m_out.filePath("crvadmin.pdf");
        const testenv::ToolRun run =
            testenv::runTool("crvadmin", {"report", "ppReportCompetence", "--db", db, "--out", pdf},
                             QProcessEnvironment::systemEnvironment());
        // The tool's error output is shown on failure. An exit code of -1 means it ran past the
        // time limit.
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(pdftext::page(pdf).contains("Mark Anthony Reid"));
        QFile::remove(db);
    }

    // Export List writes the matrix's lines, as crvadmin competence --csv does.
    void exportList()
    {
        const QString db = shelldb::copy(true, "competence-export");
        {
            Program p(db);
            QVERIFY(p.open());
            const QString csv = m_out.filePath("matrix.csv");
            // The next file question is answered with csv, so no save dialog waits for a user.
            Messages::answerNextFile(csv);
            p.w.ActionExportList->trigger();
            QFile f(csv);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const testcsv::Table t = testcsv::read(f.readAll());
            QVERIFY2(t.problem.isEmpty(), qPrintable(t.problem));
            QVERIFY(t.byteOrderMark);
            QCOMPARE(t.records.value(0), CompetenceMatrix::csvHeading());
            // Seven records: the heading and six data lines.
            QCOMPARE(t.records.size(), 7);
            // This is David's missing First Aid line: required 'yes', state 'missing', the last
            // two fields empty, and the name keeping the inner spaces it is stored with.
            QVERIFY(t.records.contains(QStringList{"David   Hughes", "Workshop Supervisor", "Workshop",
                                                   "First Aid at Work", "yes", "missing", "", ""}));
        }
        QFile::remove(db);
    }

    // Each editor that names who did the work says when that person held no qualifying skill on
    // the record's date; another person or date takes it away, and the record still saves.
    void editorNotices_data()
    {
        // Each row names a window kind, the task its qualification rule hangs on, the person and
        // date columns the notice reads, the words the notice uses for the role and the work, the
        // workspace that opens the dataset, and the table the saved row lands in.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("personColumn");
        QTest::addColumn<QString>("dateColumn");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("workspace");
        QTest::addColumn<QString>("table");
        QTest::newRow("equipment test") << WindowTable::EquipmentTest << "Equipment test"
                                        << "TESTER_NAME"
                                        << "TEST_DATE"
                                        << "Tester"
                                        << "equipment tests" << int(Workspace::EquipmentTests) << "EQUIPMENT_TEST";
        QTest::newRow("DSE assessment") << WindowTable::DSEAssessment << "DSE assessment"
                                        << "ASSESSOR_NAME"
                                        << "ASSESSMENT_DATE"
                                        << "Assessor"
                                        << "DSE assessments" << int(Workspace::DSEAssessments) << "DSE_ASSESSMENT";
        QTest::newRow("first aid") << WindowTable::FirstAid << "First aid"
                                   << "NAME_OF_CARE_PROVIDER"
                                   << "INCIDENT_DATE"
                                   << "Care provider"
                                   << "first aid" << int(Workspace::FirstAidReports) << "FIRST_AID_TREATMENT";
        QTest::newRow("risk assessment") << WindowTable::RiskAssessment << "Risk assessment"
                                         << "AUTHOR"
                                         << "LAST_REVIEW_DATE"
                                         << "Author"
                                         << "risk assessments" << int(Workspace::RiskAssessments) << "RISK_ASSESSMENT";
    }
    void editorNotices()
    {
        QFETCH(QString, kind);
        QFETCH(QString, task);
        QFETCH(QString, personColumn);
        QFETCH(QString, dateColumn);
        QFETCH(QString, role);
        QFETCH(QString, phrase);
        QFETCH(int, workspace);
        QFETCH(QString, table);
        const QString db = shelldb::copy(true, "competence-notice");
        {
            Program p(db);
            // Only the forklift certificate qualifies, and Mark's expired 20 days ago.
            p.exec("DELETE FROM TASK_SKILL");
            p.exec(QStringLiteral("INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) VALUES ('%1', "
                                  "'Counterbalance Forklift')")
                       .arg(task));
            const WindowTable::WindowDecl *decl = WindowTable::byKind(kind);
            QVERIFY(decl);
            // The window's dataset is the data module's own, so the values set below reach the
            // open editor and its notice.
            Dataset *ds = p.dm.dataset(decl->dataset);
            QVERIFY(ds);
            // Switching workspace opens the dataset with rows, and the editor works on its current
            // row.
            p.w.SwitchWorkspace(Workspace::Code(workspace));
            QVERIFY(ds->isOpen() && ds->rowCount() > 0);
            // Three days ago Mark's certificate, which expired 20 days ago, was already out of
            // date.
            const QDate day = QDate::currentDate().addDays(-3);
            QString shown, later, other;
            const QString opened = whileModal([&] { WindowTable::open(decl->windowClass, p.dm, &p.w); },
                                              [&](QWidget *m) {
                                                  auto *notice = m->findChild<QualificationNotice *>();
                                                  if (!notice) return;
                                                  ds->setValue(personColumn, "Mark Anthony Reid");
                                                  ds->setValue(dateColumn, day);
                                                  // isVisibleTo(m) tells whether the notice would show
                                                  // with its window, whether or not the window is on
                                                  // screen yet.
                                                  shown =
                                                      notice->isVisibleTo(m) ? notice->message()->text() : QString();
                                                  // Thirty days before that, 33 days ago, the
                                                  // certificate was still valid, so the notice must
                                                  // hide.
                                                  ds->setValue(dateColumn, day.addDays(-30));
                                                  later = notice->isVisibleTo(m) ? notice->message()->text() : "hidden";
                                                  ds->setValue(dateColumn, day);
                                                  ds->setValue(personColumn, "Sarah Jane Collins");
                                                  // Sarah's text is read without the visibility check.
                                                  // She holds no forklift certificate at all, so the
                                                  // message has no expiry clause.
                                                  other = notice->message()->text();
                                                  ds->setValue(personColumn, "Mark Anthony Reid");
                                                  // The row is posted while the notice shows, since a
                                                  // notice does not stop the save.
                                                  ds->post();
                                              });
            QCOMPARE(opened, decl->windowClass);
            QCOMPARE(shown, QStringLiteral("%1 Mark Anthony Reid held no valid qualification for %2 on %3 "
                                           "(Counterbalance Forklift expired %4).")
                                .arg(role, phrase, day.toString("dd/MM/yyyy"),
                                     QDate::currentDate().addDays(-20).toString("dd/MM/yyyy")));
            QCOMPARE(later, QString("hidden")); // still valid 33 days ago
            // Sarah holds no forklift certificate at all.
            QCOMPARE(other, QStringLiteral("%1 Sarah Jane Collins held no valid qualification for %2 on %3.")
                                .arg(role, phrase, day.toString("dd/MM/yyyy")));
            // The post reached the table: one row now names Mark.
            QCOMPARE(p.count(table, personColumn + " = 'Mark Anthony Reid'"), 1);
        }
        QFile::remove(db);
    }
};

// QTEST_MAIN makes a QApplication here, which the main window and its modal windows need.
QTEST_MAIN(TestCompetenceWorkspace)
#include "tst_competenceworkspace.moc"
