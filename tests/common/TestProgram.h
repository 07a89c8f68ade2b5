#pragma once

#include "DmFixture.h"
#include "ShellTestDb.h"
#include "app/ProgramWiring.h"
#include "data/SettingsNames.h"
#include "data/TDMod.h"
#include "reports/TRMod.h"
#include "ui/main/TFrmMain.h"
#include "ui/main/WizardLauncher.h"
#include "ui/shell/TDModOther.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTest>

namespace testprog {

// The program as main.cpp wires it, with the splash answered at once and the wizards library
// taken from build/bin (the tests run from build/tests).
struct Program
{
    TDMod dm;
    TDModOther other;
    TFrmMain w;
    TRMod rm;
    ProgramWiring wiring;
    QString path; // the database it was started on, if any
    int splashes = 0;

    explicit Program(ConnectionMode mode = ConnectionMode::Local) : w(dm, other, mode), rm(dm), wiring(dm, rm, w)
    {
        dm.connectionMode = mode;
        w.showSplash = [this] {
            ++splashes;
            return true;
        };
        wiring.wizards().setLibraryFolder(qEnvironmentVariable("CRV_BIN_DIR"));
    }

    // Started on database as the only recent one, as a user starts the program after using it.
    explicit Program(const QString &database) : Program()
    {
        path = database;
        QSettings s(SettingsNames::Organisation, SettingsNames::Crv);
        s.clear();
        s.setValue(QStringLiteral("MRU1"), path);
        start();
    }

    // Shown as at start-up: the splash, then in local mode the most recent database.
    void start()
    {
        w.show();
        QTRY_COMPARE(splashes, 1);
        QCoreApplication::processEvents();
    }

    void runWizard(const QString &command) { w.wizardActions.value(command)->trigger(); }

    // Statements beside the program's datasets, committed at once.
    void exec(const QString &sql) { shelldb::Sql(dm.pFIBDatabase).exec(sql); }
    int count(const QString &table, const QString &where, const QVariantMap &params = {})
    {
        return shelldb::Sql(dm.pFIBDatabase).count(table + QStringLiteral(" WHERE ") + where, params);
    }
};

} // namespace testprog
