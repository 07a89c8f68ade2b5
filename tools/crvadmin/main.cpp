#include "CrvAdmin.h"
#include "StopSignals.h"

#include "data/SettingsNames.h"
#include "fb/Client.h"

#include "crv_version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

int main(int argc, char *argv[])
{
    StopSignals::install();
    // Reports are laid out with fonts and painters, which need a GUI application; headless
    // printing must work without a display, so it takes the offscreen platform unless told otherwise.
    const bool gui = argc > 1 && (std::strcmp(argv[1], "report") == 0 || std::strcmp(argv[1], "sar") == 0);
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
    int status = runCrvAdmin(app.arguments().mid(1), out, err);
    // What went to standard output must have arrived, to its close: a full disk or a device
    // that takes nothing fails the command as a full disk fails --out.
    errno = 0;
    out.flush();
    int e = errno;
    bool written = out.status() == QTextStream::Ok;
    if (written) {
        errno = 0;
        written = std::fflush(stdout) == 0 && !std::ferror(stdout);
        e = errno;
    }
    // The descriptor, not the stream: Qt's stream object still flushes it (empty) on its way out.
    if (::close(STDOUT_FILENO) != 0 && errno != EBADF && written) {
        written = false;
        e = errno;
    }
    if (!written) {
        QString why = e ? QString::fromLocal8Bit(std::strerror(e)) : QString();
        // A long output is written by the stream on its own before the flush; the reason stays with its file.
        if (why.isEmpty() && out.status() != QTextStream::Ok && out.device()) why = out.device()->errorString();
        if (why.isEmpty()) why = QStringLiteral("the output was not taken");
        err << "crvadmin: could not write to standard output: " << why << "\n";
        if (status != 2)
            status = 1;
    }
    err.flush();
    fb::Client::shutdown();
    return status;
}
