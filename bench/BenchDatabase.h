#pragma once

#include "data/DatabaseCreator.h"
#include "fb/Attachment.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <functional>

// Benchmark databases are made once and kept between runs (CRV_BENCH_TMP, or crv-bench in the
// temporary folder): filling them takes a while. A database is made under a temporary name and
// renamed when full, so an interrupted fill is never taken for a finished one.
inline QString keptDatabase(const QString &fileName, const std::function<void(fb::Attachment &, fb::Transaction &)> &fill)
{
    // Kept per schema version, so a newer schema never measures an older database.
    const QString dir = qEnvironmentVariable("CRV_BENCH_TMP", QDir::tempPath() + QStringLiteral("/crv-bench")) +
                        QStringLiteral("/schema-%1").arg(DatabaseCreator::kSchemaVersion);
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(fileName);
    if (QFile::exists(path))
        return path;
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    DatabaseCreator::createFile(partial);
    fb::Attachment att;
    att.attach(partial, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QString()});
    {
        fb::Transaction tx(att);
        fill(att, tx);
        tx.commit();
    }
    att.detach();
    QFile::rename(partial, path);
    return path;
}
