#pragma once

#include "data/TDMod.h"
#include "reports/TRMod.h"

#include <QFile>
#include <QString>
#include <QTest>

#include <memory>

namespace catalogue {

// A database file attached through the data module, with the report module over it; the file
// goes when the fixture does.
struct ReportDb
{
    QString path;
    std::unique_ptr<TDMod> dm;
    std::unique_ptr<TRMod> rm;

    explicit ReportDb(const QString &file) : path(file)
    {
        dm = std::make_unique<TDMod>();
        dm->attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
        rm = std::make_unique<TRMod>(*dm);
    }
    ~ReportDb()
    {
        rm.reset();
        dm.reset();
        QFile::remove(path);
    }
    // As switching to the report's workspace does: every list re-read.
    void openFor(const QString &report)
    {
        QVERIFY(dm->closeAllDataSets());
        rm->openDatasetsFor(report);
    }
};

} // namespace catalogue
