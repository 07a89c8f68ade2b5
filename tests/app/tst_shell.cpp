// The shell's own windows and services: splash, shared edit actions, dialog presenters, the
// record grid over a real dataset, and the user guide beside the program.
#include "ShellTestDb.h"
#include "ui/shell/TDModOther.h"
#include "ui/shell/TFrmSplash.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/DatasetStateText.h"
#include "ui/widgets/QtMessagePresenter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Qt Test runs these private slots in the order they are declared. It calls initTestCase once,
// then init before each test function and before each data row of a data-driven test.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    // Settings of this run only: other test programs may run at the same time.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }
    // Runs before every test function and data row, so whatever the previous test left in the
    // Messages script does not decide the answers of the next one.
    void init() { Messages::resetScript(); }

    void splashOkAndTimer();
    void splashBackgroundCancels();
    void splashPictureDoesNothing();
    void editActions();
    void presenterCaptionsAndAnswers_data();
    void presenterCaptionsAndAnswers();
    void enterOnAQuestionThatLosesWork_data();
    void enterOnAQuestionThatLosesWork();
    void fileFilter();
    void boxWideEnoughForItsTitle();
    void gridFollowsDataset();
    void userGuideBesideProgram();

private:
    // Its path becomes XDG_CONFIG_HOME in initTestCase. The directory lives as long as the test
    // object and is removed when the object is destroyed.
    QTemporaryDir m_config;
};

// Each block builds its own dialog in its own scope, so one dialog is destroyed before the next
// one is created.
void TestShell::splashOkAndTimer()
{
    {
        TFrmSplash s;
        QCOMPARE(s.size(), QSize(541, 486));
        QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(s.Timer1->interval(), 15000);
        QVERIFY(s.Timer1->isSingleShot());
        QVERIFY(s.Timer1->isActive());
        // A zero-delay single shot fires only once exec has started its event loop. The click
        // therefore happens inside the modal loop, which exec would otherwise block.
        QTimer::singleShot(0, s.BtnOK, &QPushButton::click);
        QCOMPARE(s.exec(), int(QDialog::Accepted));
    }
    {
        // Left alone, the timer ends it with OK.
        TFrmSplash s;
        // Restarting the timer at 20 ms replaces its 15000 ms interval, so this case does not wait
        // fifteen seconds.
        s.Timer1->start(20);
        QCOMPARE(s.exec(), int(QDialog::Accepted));
    }
    {
        // Closed through the window manager: Cancel.
        TFrmSplash s;
        QTimer::singleShot(0, &s, &QWidget::close);
        QCOMPARE(s.exec(), int(QDialog::Rejected));
    }
}

void TestShell::splashBackgroundCancels()
{
    TFrmSplash s;
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    const QPoint bare(520, 300); // right of the picture, below the logo and the title
    // No child widget may sit at this point, so the click reaches the dialog itself. If the layout
    // moves a child there, this check fails before the result check does.
    QVERIFY(!s.childAt(bare));
    QTest::mouseClick(&s, Qt::LeftButton, {}, bare);
    // Without exec there is no return value to read, so the outcome is read from result().
    QCOMPARE(s.result(), int(QDialog::Rejected));
    QVERIFY(!s.isVisible());
}

void TestShell::splashPictureDoesNothing()
{
    TFrmSplash s;
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // Both clicks fall inside the two image widgets. The dialog must stay open after them, unlike
    // a click on the bare background.
    QTest::mouseClick(s.ImagePicture, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseClick(s.ImageLogo, Qt::LeftButton, {}, QPoint(60, 60));
    QVERIFY(s.isVisible());
}

void TestShell::editActions()
{
    TDModOther other;
    struct Expect
    {
        QAction *action;
        const char *caption;
        QKeySequence key;
        const char *tip;
    };
    const Expect expected[] = {
        {other.EditCut1, "Cu&t", QKeySequence(QStringLiteral("Ctrl+X")), "Cut"},
        {other.EditCopy1, "&Copy", QKeySequence(QStringLiteral("Ctrl+C")), "Copy"},
        {other.EditPaste1, "&Paste", QKeySequence(QStringLiteral("Ctrl+V")), "Paste"},
        {other.EditUndo1, "&Undo", QKeySequence(QStringLiteral("Ctrl+Z")), "Undo"},
        {other.EditSelectAll1, "Select &All", QKeySequence(QStringLiteral("Ctrl+A")), "Select All"},
    };
    for (const Expect &e : expected) {
        // Each action's text, including its & mnemonic marker, must match exactly. So must its
        // shortcut and tooltip.
        QCOMPARE(e.action->text(), QLatin1String(e.caption));
        QCOMPARE(e.action->shortcut(), e.key);
        QCOMPARE(e.action->toolTip(), QLatin1String(e.tip));
    }
    QCOMPARE(other.EditCopy1->statusTip(), QStringLiteral("Copies the selection and puts it on the Clipboard"));
    QVERIFY(!other.EditUndo1->isEnabled());
    // The list named 24 reports 32x32 icons. icon(16) must still return a non-null icon from it.
    QCOMPARE(other.ImageListToolbar24.size(), QSize(32, 32));
    QCOMPARE(other.ImageListToolbar16.size(), QSize(16, 16));
    QVERIFY(!other.ImageListToolbar24.icon(16).isNull());

    // The actions work on the focused text control.
    QWidget host;
    auto *source = new QLineEdit(QStringLiteral("hazard"), &host);
    auto *target = new QLineEdit(&host);
    host.show();
    // The edit actions work on the focused control, so the host must be active before focus is
    // moved and the actions are triggered.
    QVERIFY(QTest::qWaitForWindowActive(&host));
    source->setFocus();
    other.EditSelectAll1->trigger();
    other.EditCopy1->trigger();
    target->setFocus();
    other.EditPaste1->trigger();
    QCOMPARE(target->text(), QStringLiteral("hazard"));
    source->setFocus();
    other.EditSelectAll1->trigger();
    // Select All followed by Cut removes the whole text, so the source ends up empty.
    other.EditCut1->trigger();
    QCOMPARE(source->text(), QString());
}

void TestShell::presenterCaptionsAndAnswers_data()
{
    // Each row gives the message kind, the button set, the button the timer presses, the caption
    // the box must carry and the answer show must return. For example, "plain" expects the name
    // passed to install as its caption.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("answer");
    QTest::newRow("information") << int(Messages::Kind::Information) << int(Messages::Buttons::Ok)
                                 << int(QMessageBox::Ok) << "Information" << int(Messages::Answer::Ok);
    QTest::newRow("plain") << int(Messages::Kind::Plain) << int(Messages::Buttons::Ok) << int(QMessageBox::Ok)
                           << "Corvane 2008" << int(Messages::Answer::Ok);
    QTest::newRow("question yes") << int(Messages::Kind::Question) << int(Messages::Buttons::YesNo)
                                  << int(QMessageBox::Yes) << "Confirm" << int(Messages::Answer::Yes);
    QTest::newRow("question no") << int(Messages::Kind::Question) << int(Messages::Buttons::YesNoCancel)
                                 << int(QMessageBox::No) << "Confirm" << int(Messages::Answer::No);
    QTest::newRow("question cancel") << int(Messages::Kind::Question) << int(Messages::Buttons::YesNoCancel)
                                     << int(QMessageBox::Cancel) << "Confirm" << int(Messages::Answer::Cancel);
    QTest::newRow("error") << int(Messages::Kind::Error) << int(Messages::Buttons::Ok) << int(QMessageBox::Ok)
                           << "Error" << int(Messages::Answer::Ok);
}

void TestShell::presenterCaptionsAndAnswers()
{
    QFETCH(int, kind);
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(QString, caption);
    QFETCH(int, answer);

    QtMessagePresenter::install(QStringLiteral("Corvane 2008"));
    QString seenCaption, seenText;
    // The lambda runs inside the modal loop that Messages::show starts. A failing QVERIFY here
    // returns only from the lambda. The caption comparison after show then fails because
    // seenCaption is still empty.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenCaption = box->windowTitle();
        seenText = box->text();
        // The int column is turned back into a StandardButton to find the button to click.
        box->button(QMessageBox::StandardButton(press))->click();
    });
    const Messages::Answer got =
        Messages::show(Messages::Kind(kind), QStringLiteral("Record already exists"), Messages::Buttons(buttons));
    // The presenter is removed before the comparisons. A failed QCOMPARE returns early, and this
    // order keeps the presenter from staying installed for the next row.
    Messages::setPresenter(nullptr);
    QCOMPARE(int(got), answer);
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenText, QStringLiteral("Record already exists"));
}

void TestShell::enterOnAQuestionThatLosesWork_data()
{
    QTest::addColumn<bool>("cautious");
    QTest::addColumn<int>("answer");
    // Return presses the box's default button. With the flag off that button answers Yes; with the
    // flag on it answers No.
    QTest::newRow("ordinary question") << false << int(Messages::Answer::Yes);
    QTest::newRow("yes loses the changes") << true << int(Messages::Answer::No);
}

void TestShell::enterOnAQuestionThatLosesWork()
{
    QFETCH(bool, cautious);
    QFETCH(int, answer);
    QtMessagePresenter::install(QStringLiteral("Corvane 2008"));
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Return);
    });
    const Messages::Answer got = Messages::show(
        Messages::Message{Messages::Kind::Warning, Messages::Buttons::YesNo, QStringLiteral("Reload the record?"), {}, cautious});
    Messages::setPresenter(nullptr);
    QCOMPARE(int(got), answer);
}

// A short message still leaves the desktop room for the whole title beside its buttons.
void TestShell::boxWideEnoughForItsTitle()
{
    QtMessagePresenter::install(QStringLiteral("Corvane 2008"));
    const QString title = QStringLiteral("Confirm deletion - Corvane 2008");
    int width = 0, need = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QFont bold = box->font();
        bold.setBold(true);
        // This is the bold width of the title plus 3 * 24 pixels. For example, a title 200 pixels
        // wide makes need 272.
        need = QFontMetrics(bold).horizontalAdvance(title) + 3 * 24;
        width = box->width();
        // The width is read while the box still exists, and clicking No then ends show's modal
        // loop.
        box->button(QMessageBox::No)->click();
    });
    Messages::show(
        Messages::Message{Messages::Kind::Question, Messages::Buttons::YesNo, QStringLiteral("Delete?"), title});
    Messages::setPresenter(nullptr);
    // On failure the message shows both numbers, as "width < need".
    QVERIFY2(width >= need, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(need)));
}

void TestShell::fileFilter()
{
    // Each "name|pattern" pair becomes "name (patterns)", with pairs joined by ";;". The
    // other-case form of a pattern is added, so *.FDB gains *.fdb and *.xml gains *.XML, while *.*
    // stays as it is.
    QCOMPARE(QtMessagePresenter::toQtFilter(QStringLiteral("Firebird Database|*.FDB")),
             QStringLiteral("Firebird Database (*.FDB *.fdb)"));
    QCOMPARE(QtMessagePresenter::toQtFilter(QStringLiteral("XML|*.xml|All|*.*")),
             QStringLiteral("XML (*.xml *.XML);;All (*.*)"));
}

void TestShell::gridFollowsDataset()
{
    const QString path = shelldb::copy(true);
    TDMod dm;
    QVERIFY(runCommand([&] { dm.ConnectDatabase(path); }));
    Dataset *ds = dm.pFIBDataSetPerson;
    QVERIFY(runCommand([&] { dm.OpenWorkspaceDataSets(Workspace::Personnel); }));
    QVERIFY(ds->rowCount() >= 3);

    DatasetGrid grid;
    // Each entry gives the field name, the header (empty for the first column, "Job" for the
    // second) and the width. The 194 is checked below.
    grid.setColumns({{QStringLiteral("FULL_NAME"), QString(), 194}, {QStringLiteral("APPOINTMENT"), QStringLiteral("Job"), 0}});
    grid.setDataset(ds);
    // Room for both columns: a narrower grid would take width from the names.
    grid.resize(600, 300);
    grid.show();
    // The grid's model mirrors the dataset's rows, and its first cell shows the dataset's display
    // text for that field.
    QCOMPARE(grid.model()->rowCount(), ds->rowCount());
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Job"));
    QCOMPARE(grid.columnWidth(0), 194);
    QCOMPARE(grid.model()->index(0, 0).data().toString(), ds->displayText(0, ds->fieldIndex("FULL_NAME")));

    // Moving in the grid moves the dataset, and the other way round.
    grid.setCurrentIndex(grid.model()->index(2, 0));
    QCOMPARE(ds->currentRow(), 2);
    // The current row's vertical header shows the U+25B6 marker.
    QCOMPARE(grid.model()->headerData(2, Qt::Vertical).toString(), QString(QChar(0x25B6)));
    ds->setCurrentRow(1);
    QCOMPARE(grid.currentIndex().row(), 1);
    QCOMPARE(grid.selectedRows(), QList<int>{1});

    // A column the user widened keeps its width when the list is read again.
    grid.setColumnWidth(1, 150);
    ds->requery();
    // requery rereads the rows but keeps the 150 set just before, and the row count still follows
    // the dataset.
    QCOMPARE(grid.columnWidth(1), 150);
    QCOMPARE(grid.model()->rowCount(), ds->rowCount());

    // The label's text follows the dataset's state: Browse while open, Insert during an insert and
    // Inactive once closed.
    DatasetStateLabel state;
    state.setDataset(ds);
    QCOMPARE(state.text(), QStringLiteral("Browse"));
    ds->insert();
    QCOMPARE(state.text(), QStringLiteral("Insert"));
    QCOMPARE(grid.model()->rowCount(), ds->rowCount());
    // The row being inserted is marked "*" in its vertical header.
    QCOMPARE(grid.model()->headerData(ds->currentRow(), Qt::Vertical).toString(), QStringLiteral("*"));
    ds->cancel();
    QCOMPARE(grid.model()->rowCount(), ds->rowCount());
    ds->close();
    QCOMPARE(state.text(), QStringLiteral("Inactive"));
    // Closing the dataset empties the model.
    QCOMPARE(grid.model()->rowCount(), 0);
}

void TestShell::userGuideBesideProgram()
{
    // CRV_BIN_DIR names the program's directory. If the guide is missing, the failure message
    // gives the path that was tried.
    QFile f(QDir(qEnvironmentVariable("CRV_BIN_DIR")).filePath(QStringLiteral("help/index.html")));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QString html = QString::fromUtf8(f.readAll());
    // Each topic must appear in the page, and a failure names the topic that is missing.
    for (const char *topic : {"Risk Assessments", "Accident Reports", "Outstanding", "Print", "Find", "Insert"})
        QVERIFY2(html.contains(QLatin1String(topic)), topic);
}

// QTEST_MAIN creates the application object that the widget tests need and runs every slot. The
// moc include supplies the code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
