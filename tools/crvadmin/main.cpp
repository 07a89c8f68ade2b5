#include "CrvAdmin.h"

#include "data/SettingsNames.h"
#include "fb/Client.h"

#include "crv_version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    // Reports are laid out with fonts and painters, which need a GUI application; headless
    // printing must work without a display, so it takes the offscreen platform unless told otherwise.
    const bool gui = argc > 1 && std::strcmp(argv[1], "report") == 0;
    if (gui && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> appHolder;
    if (gui)
        appHolder = std::make_unique<QGuiApplication>(argc, argv);
    else
        appHolder = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *appHolder;
    QCoreApplication::setOrganizationName(SettingsNames::Organisation);
    QCoreApplication::setApplicationName(QStringLiteral("crvadmin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CRV_VERSION));
    {
        // Only the options before the command are the tool's own; the commands read theirs.
        QCommandLineParser parser;
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
        const QCommandLineOption version = parser.addVersionOption();
        if (parser.parse(app.arguments()) && parser.isSet(version) && parser.positionalArguments().isEmpty())
            parser.showVersion();
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runCrvAdmin(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    fb::Client::shutdown();
    return status;
}
