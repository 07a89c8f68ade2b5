// The layout a user leaves behind (window size and position, splitter, column widths) comes back
// at the next start; View > Reset Layout brings back the program's own and forgets the user's.
#include "HeadlessScreen.h"
#include "ShellTestDb.h"
#include "data/Messages.h"
#include "data/SettingsNames.h"
#include "data/TDMod.h"
#include "ui/main/TFramePanel.h"
#include "ui/main/TFrmMain.h"
#include "ui/shell/TDModOther.h"
#include "ui/widgets/DatasetGrid.h"

#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>

namespace {

constexpr Workspace::Code kAccidents = Workspace::AccidentReports;

struct Program
{
    TDMod dm;
    TDModOther other;
    TFrmMain w;
    int splashes = 0;
    Program() : w(dm, other, ConnectionMode::Local)
    {
        dm.connectionMode = ConnectionMode::Local;
        w.showSplash = [this] {
            ++splashes;
            return true;
        };
        w.show();
        QTRY_COMPARE(splashes, 1);
        QTRY_VERIFY(dm.isConnected());
    }
    TFramePanel *accidents()
    {
        w.SwitchWorkspace(kAccidents);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return w.panel(kAccidents);
    }
};


QStringList storedLayoutKeys()
{
    QSettings s(SettingsNames::Organisation, SettingsNames::Crv);
    s.beginGroup(QStringLiteral("Layout"));
    return s.allKeys();
}

} // namespace

class TestMainLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QSettings s(SettingsNames::Organisation, SettingsNames::Crv);
        s.clear();
        s.setValue(QStringLiteral("MRU1"), shelldb::copy(true, QStringLiteral("layout")));
    }
    void init() { Messages::resetScript(); }

    void keptBetweenRunsAndReset();
    void declaredWidthIsAMinimum();
    void drawnInTahoma();
    void menuLettersOpenMenusAtOnce_data();
    void menuLettersOpenMenusAtOnce();
    void groupBarLettersWhileItHasTheFocus();
    void overviewLeavesNoGroupItemHighlighted();

private:
    QTemporaryDir m_config;
};

void TestMainLayout::keptBetweenRunsAndReset()
{
    const QRect userGeometry(40, 30, 1000, 640);
    int userWidth = 0;
    QList<int> userSplit;
    QSize defaultSize;
    int programWidth = 0; // the author column as the program first shows it
    {
        Program p;
        defaultSize = p.w.size();
        TFramePanel *panel = p.accidents();
        QVERIFY(panel && panel->grid() && panel->secondGrid());
        programWidth = panel->grid()->columnWidth(1);
        QVERIFY(storedLayoutKeys().isEmpty());
        p.w.setGeometry(userGeometry);
        QCoreApplication::processEvents();
        // What a user does with the mouse: a wider author column, a lower splitter bar.
        userWidth = panel->grid()->columnWidth(1) + 45;
        panel->grid()->horizontalHeader()->resizeSection(1, userWidth);
        const QList<int> sizes = panel->splitter()->sizes();
        panel->splitter()->setSizes({sizes.at(0) - 60, sizes.at(1) + 60});
        userSplit = panel->splitter()->sizes();
        p.w.close();
    }
    QVERIFY(!storedLayoutKeys().isEmpty());

    {
        Program p;
        QCOMPARE(p.w.geometry(), userGeometry);
        TFramePanel *panel = p.accidents();
        QTRY_COMPARE(panel->grid()->columnWidth(1), userWidth);
        QTRY_COMPARE(panel->splitter()->sizes(), userSplit);
        // Reading the list again keeps them.
        p.w.SwitchWorkspace(kAccidents);
        QCOMPARE(panel->grid()->columnWidth(1), userWidth);

        p.w.ActionResetLayout->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(p.w.size(), defaultSize);
        QCOMPARE(panel->grid()->columnWidth(1), programWidth);
        const QList<int> reset = panel->splitter()->sizes();
        QVERIFY2(reset != userSplit && reset.at(0) > reset.at(1), qPrintable(QStringLiteral("%1 / %2").arg(reset.at(0)).arg(reset.at(1))));
        QVERIFY(storedLayoutKeys().isEmpty());
        // Reset does not stop the program remembering what the user does next.
        p.w.close();
    }
    QVERIFY(!storedLayoutKeys().isEmpty());
    {
        Program p;
        QCOMPARE(p.w.size(), defaultSize);
        TFramePanel *panel = p.accidents();
        QCoreApplication::processEvents();
        QCOMPARE(panel->grid()->columnWidth(1), programWidth);
        // A stored layout that no longer matches the columns is ignored, not applied in part.
        QSettings s(SettingsNames::Organisation, SettingsNames::Crv);
        s.setValue(QStringLiteral("Layout/TFrameAR/Grid"), QByteArray("not a header state"));
    }
    {
        Program p;
        TFramePanel *panel = p.accidents();
        QCoreApplication::processEvents();
        QCOMPARE(panel->grid()->columnWidth(1), programWidth);
    }
}

// The design's widths were set for a narrower font: they are kept where they are wide enough and
// widened to the column's title (and to a date) where they are not. Where the columns would end
// beyond the grid's edge, free text gives up width first.
void TestMainLayout::declaredWidthIsAMinimum()
{
    QSettings(SettingsNames::Organisation, SettingsNames::Crv).remove(QStringLiteral("Layout"));
    Program p;
    DatasetGrid *grid = p.accidents()->grid();
    QCOMPARE(grid->defaultColumnWidth(1), 342);
    p.w.resize(p.w.width() + 200, p.w.height());
    QCoreApplication::processEvents();
    QCOMPARE(grid->columnWidthOf(QStringLiteral("AUTHOR_NAME")), 342);
    const QFontMetrics header = grid->horizontalHeader()->fontMetrics();
    for (const char *field : {"INCIDENT_DATE", "INCIDENT_TIME", "RIDDOR_REPORTABLE"}) {
        const int width = grid->columnWidthOf(QLatin1String(field));
        QVERIFY2(width > 64, field);
        int column = 0;
        while (grid->datasetModel()->fieldNameOfColumn(column) != QLatin1String(field))
            ++column;
        const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(width >= header.horizontalAdvance(title), qPrintable(title));
    }
}

// The widths were made for Tahoma; scripts/deps installs the metric-compatible one.
void TestMainLayout::drawnInTahoma()
{
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        QSKIP("fonts-wine is not installed: run scripts/deps");
    Program p;
    QCOMPARE(QFontInfo(p.w.font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(p.accidents()->grid()->font()).family(), QStringLiteral("Tahoma"));
    // Every other window (editors, wizards, menus, message boxes) reads in the same font.
    QDialog other;
    QCOMPARE(QFontInfo(other.font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(other.font().pointSize(), p.w.font().pointSize());
    QCOMPARE(QFontInfo(p.w.MenuFile->font()).family(), QStringLiteral("Tahoma"));
}

// One press of Alt and a menu's letter opens the menu, wherever the focus is in the window,
// even where the group bar has an item with the same letter.
void TestMainLayout::menuLettersOpenMenusAtOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F, also First Aid Reports") << int(Qt::Key_F) << "&File";
    QTest::newRow("Alt+E, also Equipment Tests") << int(Qt::Key_E) << "&Edit";
    QTest::newRow("Alt+V") << int(Qt::Key_V) << "&View";
}

void TestMainLayout::menuLettersOpenMenusAtOnce()
{
    QFETCH(int, key);
    QFETCH(QString, menu);
    Program p;
    TFramePanel *panel = p.accidents();
    p.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.w));
    panel->grid()->setFocus();
    QTest::keyClick(panel->grid(), Qt::Key(key), Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(open);
    QCOMPARE(open->title(), menu);
    open->close();
    QCOMPARE(p.w.currentWorkspace(), kAccidents);
}

// With the focus in the group bar its letters are its own: one item opens, two with the same
// letter take the focus in turn.
void TestMainLayout::groupBarLettersWhileItHasTheFocus()
{
    Program p;
    p.accidents();
    p.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.w));
    QToolButton *accidents = p.w.groupItems.value(kAccidents);
    accidents->setFocus();
    QTest::keyClick(accidents, Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(p.w.currentWorkspace(), Workspace::FirstAidReports);
    QVERIFY(!QApplication::activePopupWidget());
    // "&Actions" is both the outstanding actions and the actions list.
    p.w.groupItems.value(Workspace::FirstAidReports)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), p.w.groupItems.value(Workspace::OutActions));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), p.w.groupItems.value(Workspace::Actions));
    QCOMPARE(p.w.currentWorkspace(), Workspace::FirstAidReports);
}

void TestMainLayout::overviewLeavesNoGroupItemHighlighted()
{
    Program p;
    p.accidents();
    QVERIFY(p.w.groupItems.value(kAccidents)->isChecked());
    p.w.SwitchWorkspace(Workspace::Overview);
    for (QToolButton *item : std::as_const(p.w.groupItems))
        QVERIFY2(!item->isChecked(), qPrintable(item->text()));
    p.w.SwitchWorkspace(kAccidents);
    QVERIFY(p.w.groupItems.value(kAccidents)->isChecked());
}

int main(int argc, char *argv[])
{
    return testMainOnScreen<TestMainLayout>(argc, argv, "laptop", 1366, 768);
}

#include "tst_mainlayout.moc"
