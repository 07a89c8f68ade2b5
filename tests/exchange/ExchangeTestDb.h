#pragma once

// Reading the databases and files of the exchange tests: rows as texts, row counts, runs of
// crvadmin and xmllint.
#include "RunTool.h"
#include "ShellTestDb.h"
#include "fb/Statement.h"

#include <QFile>
#include <QProcess>

namespace exdb {

// Every row of a query, NULL as "<null>", so a NULL and an empty text differ.
inline QStringList select(const QString &db, const QString &sql)
{
    fb::Attachment att;
    att.attach(db, testenv::sysdba());
    QStringList out;
    {
        fb::Transaction tx(att);
        fb::Statement st(tx, sql);
        st.open();
        const int n = st.columns().size();
        while (st.fetch()) {
            QStringList row;
            for (int i = 0; i < n; ++i) {
                const QVariant v = st.value(i);
                row << (v.isNull() ? QStringLiteral("<null>")
                                   : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
            }
            out << row.join(QLatin1Char('|'));
        }
        st.close();
        tx.commit();
    }
    att.detach();
    return out;
}

inline int scalar(const QString &db, const QString &sql) { return select(db, sql).value(0).toInt(); }

// What an import may change: the rows of every table it writes and the number sequence.
inline QStringList counts(const QString &db)
{
    QStringList out;
    for (const char *table : {"RISK_ASSESSMENT", "RA_HAZARD", "RA_HAZ_PAR", "RA_HAZ_PPE", "RA_PERMIT", "HAZARD",
                              "PERMIT", "PPE", "PEOPLE_AT_RISK", "DEPARTMENT", "LOCATION", "PERSON"})
        out << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(scalar(db, QStringLiteral("select count(*) from ") + QLatin1String(table)));
    out << QStringLiteral("SEQ %1").arg(scalar(db, QStringLiteral("select gen_id(SEQ_RISK_ASSESSMENT, 0) from rdb$database")));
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
