#pragma once

// Reading the databases and files of the exchange tests: row counts, runs of crvadmin and xmllint.
#include "RunTool.h"
#include "ShellTestDb.h"

#include <QFile>
#include <QProcess>

namespace exdb {

// What an import may change: the rows of every table it writes and the number sequence.
inline QStringList counts(const QString &db)
{
    shelldb::Sql sql(db);
    QStringList out;
    for (const char *table : {"RISK_ASSESSMENT", "RA_HAZARD", "RA_HAZ_PAR", "RA_HAZ_PPE", "RA_PERMIT", "HAZARD",
                              "PERMIT", "PPE", "PEOPLE_AT_RISK", "DEPARTMENT", "LOCATION", "PERSON"})
        out << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(sql.count(QLatin1String(table)));
    out << QStringLiteral("SEQ %1").arg(
        sql.scalar(QStringLiteral("select gen_id(SEQ_RISK_ASSESSMENT, 0) from rdb$database")).toInt());
    return out;
}

inline QProcessEnvironment toolEnv()
{
    return QProcessEnvironment::systemEnvironment();
}

inline testenv::ToolRun crvadmin(const QStringList &args) { return testenv::runTool(QStringLiteral("crvadmin"), args, toolEnv()); }

// xmllint's verdict on a file against the published schema; empty when it validates.
inline QString schemaErrors(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                        QStringLiteral(CRV_SOURCE_DIR "/docs/exchange/risk-assessments.xsd"), file});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    if (p.exitCode() == 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardError());
}

inline QString readText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline void writeText(const QString &file, const QString &text)
{
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

} // namespace exdb
