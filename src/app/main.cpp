#include "app/InstallationMode.h"
#include "app/ProgramWiring.h"
#include "ui/shell/ProductTitle.h"
#include "ui/shell/TDModOther.h"
#include "app/TFrmLogin.h"
#include "app/TerminationSignal.h"
#include "data/OutputFile.h"
#include "data/TDMod.h"
#include "fb/Client.h"
#include "reports/TRMod.h"
#include "ui/main/TFrmMain.h"
#include "ui/widgets/ModuleFolders.h"
#include "ui/widgets/QtMessagePresenter.h"

#include "crv_version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QStackedWidget>

namespace {

// Test runs only: where the window reports what it shows, so a test can watch the real
// program on a real display without reaching into it.
void reportStateForTests(TFrmMain &w, TDMod &dm)
{
    const QString file = qEnvironmentVariable("CRV_TEST_STATE_FILE");
    if (file.isEmpty())
        return;
    auto write = [&w, &dm, file] {
        QWidget *panel = w.currentPanel();
        const QString text = QStringLiteral("title=%1\nconnected=%2\nworkspace=%3\npanel=%4\npanelVisible=%5\n"
                                            "windowVisible=%6\ndatabase=%7\nmoduleFolders=%8\nhelpFile=%9\n")
                                 .arg(w.windowTitle())
                                 .arg(dm.isConnected() ? 1 : 0)
                                 .arg(w.currentWorkspace())
                                 .arg(panel ? panel->objectName() : QString())
                                 .arg(panel && panel->isVisible() ? 1 : 0)
                                 .arg(w.isVisible() ? 1 : 0)
                                 .arg(dm.connectionSettings.databasePath, ModuleFolders::folders().join(u':'),
                                      TDModOther::helpFile());
        if (const Result<> saved = OutputFile::save(file, text.toUtf8()); !saved)
            qWarning("The state file %s was not written: %s", qPrintable(file), qPrintable(saved.error()));
    };
    QObject::connect(&w, &TFrmMain::workspaceSwitched, &w, write);
    QObject::connect(&w, &TFrmMain::connectionStateRefreshed, &w, write);
}

// --help and --version answer without a display, so they are read before any window starts.
// Qt's own options (-platform, -style ...) are passed on to the application untouched.
void answerHelpOrVersion(int argc, char *argv[])
{
    static const char *const ours[] = {"-h", "--help", "-?", "-v", "--version"};
    bool asked = false;
    for (int i = 1; i < argc && !asked; ++i)
        for (const char *o : ours)
            asked = asked || qstrcmp(argv[i], o) == 0;
    if (!asked)
        return;
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(CRV_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Corvane health and safety records: the desktop program.\n"
                       "It opens the database used last in local mode, or asks for one."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    (void)parser.parse(core.arguments());
    if (parser.isSet(version))
        parser.showVersion();
    if (parser.isSet(help))
        parser.showHelp();
}

} // namespace

int main(int argc, char *argv[])
{
    answerHelpOrVersion(argc, argv);
    TerminationSignal::blockInAllThreads();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(CRV_VERSION));
    QApplication::setApplicationDisplayName(productTitle());
    // Ties the windows to the installed desktop entry (its name and icon in task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("corvane"));
    QtMessagePresenter::install(productTitle());

    int rc = 0;
    {
        TDMod dm;
        dm.connectionMode = InstallationMode::read(QCoreApplication::applicationDirPath());
        TDModOther other;
        TRMod rm(dm);
        TFrmMain w(dm, other, dm.connectionMode);
        ProgramWiring wiring(dm, rm, w);
        dm.showLogin = [&w](ConnectionSettings &s) { return TFrmLogin::execLogin(s, &w); };
        TerminationSignal::closeOnSignal(&w);
        reportStateForTests(w, dm);
        w.show();
        rc = app.exec();
        dm.showLogin = nullptr;
    }
    // Every attachment is gone: let the client library stop its threads before exit.
    fb::Client::shutdown();
    return rc;
}
