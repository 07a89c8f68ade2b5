// What an installation relies on: the bundled pictures and the desktop theme's, where the
// program looks for its modules, and the manual pages against what crvadmin --help says.
#include "RunTool.h"
#include "data/TDMod.h"
#include "ui/main/TFrmMain.h"
#include "ui/shell/TDModOther.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/ModuleFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

QImage image(const QIcon &icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A desktop theme with a few pictures, all plain red.
struct RedTheme
{
    QTemporaryDir dir;
    explicit RedTheme(const QStringList &names)
    {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("crvtest/32x32/actions"));
        QFile index(root.filePath(QStringLiteral("crvtest/index.theme")));
        if (index.open(QIODevice::WriteOnly))
            index.write("[Icon Theme]\nName=crvtest\nDirectories=32x32/actions\n\n"
                        "[32x32/actions]\nSize=32\nType=Fixed\n");
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        for (const QString &name : names)
            red.save(root.filePath(QStringLiteral("crvtest/32x32/actions/%1.png").arg(name)));
        QIcon::setThemeSearchPaths({dir.path()});
        QIcon::setThemeName(QStringLiteral("crvtest"));
    }
};

// A machine without any icon theme.
void bareMachine()
{
    QIcon::setThemeSearchPaths({QStringLiteral("/nonexistent")});
    QIcon::setThemeName(QStringLiteral("crv-no-theme"));
}

// man's text of a page, with typographic hyphens and minus signs made plain.
QString renderPage(const QString &page, QString *warnings)
{
    QProcess man;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    man.setProcessEnvironment(env);
    man.start(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), page});
    if (!man.waitForFinished(60000) || man.exitCode() != 0)
        return {};
    *warnings = QString::fromUtf8(man.readAllStandardError()).trimmed();
    QString text = QString::fromUtf8(man.readAllStandardOutput());
    text.replace(QChar(0x2010), u'-').replace(QChar(0x2212), u'-');
    return text;
}

// The body of a man page section, up to the next heading.
QString section(const QString &text, const QString &heading)
{
    const QRegularExpression re(QStringLiteral("^%1\\n(.*?)(?=^\\S|\\z)").arg(QRegularExpression::escape(heading)),
                                QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).captured(1);
}

QSet<QString> matches(const QString &text, const QString &pattern,
                      QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption)
{
    QSet<QString> found;
    auto it = QRegularExpression(pattern, options).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void bundledPicturesAtEverySize();
    void themeFirstForCommands();
    void bareMachineShowsEveryPicture();
    void moduleFolders();
    void manPagesRenderWithoutWarnings_data();
    void manPagesRenderWithoutWarnings();
    void crvadminPageAgreesWithHelp();
    void crvadminCommandsDescribeThemselves();
};

void TestInstall::bundledPicturesAtEverySize()
{
    for (int id = 0; id < Icons::Count; ++id) {
        const QIcon icon = Icons::bundled(Icons::Id(id));
        for (int size : Icons::bundledSizes()) {
            const QPixmap pm = icon.pixmap(QSize(size, size));
            QVERIFY2(!pm.isNull() && pm.size() == QSize(size, size),
                     qPrintable(QStringLiteral("picture %1 at %2 pixels").arg(id).arg(size)));
        }
    }
}

// The desktop's picture for a command it knows by its freedesktop name; the bundled one for a
// command it does not know and for kinds of record, whose names would mean something else there.
void TestInstall::themeFirstForCommands()
{
    RedTheme theme({Icons::themeName(Icons::New), QStringLiteral("folder"), QStringLiteral("x-office-calendar")});
    QCOMPARE(image(Icons::icon(Icons::New), 32).pixelColor(16, 16), QColor(Qt::red));
    QCOMPARE(image(Icons::icon(Icons::Save), 32), image(Icons::bundled(Icons::Save), 32));
    QCOMPARE(image(Icons::icon(Icons::Departments), 32), image(Icons::bundled(Icons::Departments), 32));
    QCOMPARE(image(Icons::icon(Icons::Actions), 32), image(Icons::bundled(Icons::Actions), 32));
    QVERIFY(image(Icons::icon(Icons::Actions), 32).pixelColor(16, 16) != QColor(Qt::red));
}

// Without a theme the main window shows a picture on every toolbar button, menu entry and
// group-bar item that has one on a desktop.
void TestInstall::bareMachineShowsEveryPicture()
{
    bareMachine();
    for (int id = 0; id < Icons::Count; ++id)
        QCOMPARE(image(Icons::icon(Icons::Id(id)), 32), image(Icons::bundled(Icons::Id(id)), 32));

    TDMod dm;
    TDModOther other;
    TFrmMain w(dm, other, ConnectionMode::Local);
    for (QAction *a : w.ToolBar->actions()) {
        if (qobject_cast<QToolButton *>(w.ToolBar->widgetForAction(a)))
            QVERIFY2(!a->icon().pixmap(32, 32).isNull(), qPrintable(a->objectName()));
    }
    const QList<QToolButton *> groupItems = w.GroupBar->findChildren<QToolButton *>();
    QVERIFY(groupItems.size() >= 18);
    for (QToolButton *b : groupItems)
        QVERIFY2(!b->icon().pixmap(16, 16).isNull(), qPrintable(b->text()));
    std::function<void(QMenu *)> checkMenu = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || a->menu() == w.MenuRecent)
                continue;
            if (a->menu())
                checkMenu(a->menu());
            else
                QVERIFY2(!a->icon().pixmap(16, 16).isNull(), qPrintable(menu->title() + QLatin1Char('|') + a->text()));
        }
    };
    for (QMenu *menu : {w.MenuFile, w.MenuEdit, w.MenuView, w.MenuWizards, w.MenuHelp})
        checkMenu(menu);
}

// Beside the program first, then beside the program's shared libraries: in a build tree both
// are build/bin; an installed program's libraries are in its private library folder.
void TestInstall::moduleFolders()
{
    const QString bin = QFileInfo(qEnvironmentVariable("CRV_BIN_DIR")).canonicalFilePath();
    QVERIFY(!bin.isEmpty());
    const QStringList folders = ModuleFolders::folders();
    QCOMPARE(folders.value(0), QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    QVERIFY2(folders.contains(bin), qPrintable(folders.join(u':')));
    QCOMPARE(QSet<QString>(folders.begin(), folders.end()).size(), folders.size());

    QTemporaryDir empty;
    QLibrary lib;
    QVERIFY2(ModuleFolders::load(lib, QStringLiteral("crv_fb"), {empty.path(), bin}), qPrintable(lib.errorString()));
    QCOMPARE(QFileInfo(lib.fileName()).canonicalPath(), bin);
    QVERIFY(!ModuleFolders::load(lib, QStringLiteral("crv_fb"), {empty.path()}));
    // A library of that name elsewhere on the system is not one of ours.
    QVERIFY(!ModuleFolders::load(lib, QStringLiteral("Qt6Core")));
}

void TestInstall::manPagesRenderWithoutWarnings_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::newRow("CRV2008R1") << "CRV2008R1.1" << "CRV2008R1 - Corvane health and safety records";
    QTest::newRow("crvadmin") << "crvadmin.1" << "crvadmin - administer Corvane records databases";
}

void TestInstall::manPagesRenderWithoutWarnings()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QString warnings;
    const QString text = renderPage(QStringLiteral(CRV_MAN_DIR "/") + page, &warnings);
    QVERIFY2(!text.isEmpty(), "man -l did not render the page (is man-db installed?)");
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
    QCOMPARE(section(text, QStringLiteral("NAME")).trimmed(), name);
}

// Every command, option and exit status that crvadmin --help shows is on the manual page, and
// the page shows no other.
void TestInstall::crvadminPageAgreesWithHelp()
{
    const testenv::ToolRun run = testenv::runTool(QStringLiteral("crvadmin"), {QStringLiteral("--help")},
                                                  QProcessEnvironment::systemEnvironment());
    QCOMPARE(run.exitCode, 0);
    const QString help = run.out;
    QString warnings;
    const QString page = renderPage(QStringLiteral(CRV_MAN_DIR "/crvadmin.1"), &warnings);
    QVERIFY(!page.isEmpty());

    const QString command = QStringLiteral("crvadmin ([a-z][\\w-]*)");
    const QSet<QString> helpCommands = matches(help.section(QStringLiteral("\n\n"), 0, 0), command);
    QVERIFY(helpCommands.contains(QStringLiteral("create")));
    QCOMPARE(sorted(matches(section(page, QStringLiteral("SYNOPSIS")), command)), sorted(helpCommands));
    QCOMPARE(sorted(matches(section(page, QStringLiteral("COMMANDS")), QStringLiteral("^ {7}([a-z][\\w-]*)"),
                            QRegularExpression::MultilineOption)),
             sorted(helpCommands));

    // Options as the headings of their descriptions: "  --db PATH", "  -h, --help".
    auto optionHeadings = [](const QString &text, const QString &indent) {
        QSet<QString> found;
        const QString heading = QStringLiteral("^%1(-.*)$").arg(indent);
        for (const QString &line : matches(text, heading, QRegularExpression::MultilineOption))
            found += matches(line, QStringLiteral("(?<![\\w-])(--?[a-z][\\w-]*)"));
        return found;
    };
    const QSet<QString> helpOptions = optionHeadings(help, QStringLiteral("  "));
    QVERIFY(helpOptions.contains(QStringLiteral("--demo")));
    QCOMPARE(sorted(optionHeadings(section(page, QStringLiteral("OPTIONS")), QStringLiteral(" {7}"))),
             sorted(helpOptions));

    const QString exitHelp = help.mid(help.indexOf(QStringLiteral("Exit status:")));
    const QSet<QString> helpCodes = matches(exitHelp, QStringLiteral("(?:status:|,)\\s+(\\d+)\\s"));
    QVERIFY(helpCodes.contains(QStringLiteral("2")));
    QCOMPARE(sorted(matches(section(page, QStringLiteral("EXIT STATUS")), QStringLiteral("^ {7}(\\d+)\\s"),
                            QRegularExpression::MultilineOption)),
             sorted(helpCodes));
}

// Each command's entry on the page describes that command: what a purge writes to the audit
// trail belongs to the audit commands alone.
void TestInstall::crvadminCommandsDescribeThemselves()
{
    QString warnings;
    const QString commands = section(renderPage(QStringLiteral(CRV_MAN_DIR "/crvadmin.1"), &warnings),
                                     QStringLiteral("COMMANDS"));
    QVERIFY(!commands.isEmpty());
    static const QRegularExpression heading(QStringLiteral("^ {7}([a-z][\\w-]*(?: [a-z][\\w-]*)?)"),
                                            QRegularExpression::MultilineOption);
    QStringList names;
    QList<qsizetype> starts;
    for (const QRegularExpressionMatch &m : heading.globalMatch(commands)) {
        names << m.captured(1);
        starts << m.capturedStart();
    }
    QVERIFY(names.contains(QStringLiteral("due")));
    for (int i = 0; i < names.size(); ++i) {
        const QString entry = commands.mid(starts[i], (i + 1 < starts.size() ? starts[i + 1] : commands.size()) - starts[i])
                                  .simplified();
        if (!names[i].startsWith(QLatin1String("audit")))
            QVERIFY2(!entry.contains(QLatin1String("removal")) && !entry.contains(QLatin1String("to the trail")),
                     qPrintable(entry));
    }
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
