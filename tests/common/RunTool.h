#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace testenv {

// One run of a program from build/bin, as a user would start it.
struct ToolRun
{
    int exitCode = -1; // -1: it did not finish in time
    QString out;
    QString err;
};

inline ToolRun runTool(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                       int timeoutMs = 120000)
{
    QProcess proc;
    proc.setProcessEnvironment(env);
    const QString bin = qEnvironmentVariable("CRV_BIN_DIR", QCoreApplication::applicationDirPath() + "/../bin");
    proc.start(bin + QLatin1Char('/') + program, args);
    if (!proc.waitForFinished(timeoutMs)) {
        proc.kill();
        proc.waitForFinished();
        return {};
    }
    return {proc.exitCode(), QString::fromUtf8(proc.readAllStandardOutput()),
            QString::fromUtf8(proc.readAllStandardError())};
}

} // namespace testenv
