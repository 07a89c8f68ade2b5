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

// Any program by its path, optionally started in a folder of its own.
inline ToolRun runProgram(const QString &path, const QStringList &args, const QProcessEnvironment &env,
                          const QString &workingDir = {}, int timeoutMs = 120000)
{
    QProcess proc;
    proc.setProcessEnvironment(env);
    if (!workingDir.isEmpty()) proc.setWorkingDirectory(workingDir);
    proc.start(path, args);
    if (!proc.waitForFinished(timeoutMs)) {
        proc.kill();
        proc.waitForFinished();
        return {};
    }
    return {proc.exitCode(), QString::fromUtf8(proc.readAllStandardOutput()),
            QString::fromUtf8(proc.readAllStandardError())};
}

inline QString binDir()
{
    return qEnvironmentVariable("CRV_BIN_DIR", QCoreApplication::applicationDirPath() + "/../bin");
}

inline ToolRun runTool(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                       int timeoutMs = 120000)
{
    return runProgram(binDir() + QLatin1Char('/') + program, args, env, QString(), timeoutMs);
}

} // namespace testenv
