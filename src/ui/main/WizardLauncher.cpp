#include "ui/main/WizardLauncher.h"

#include "data/Messages.h"
#include "data/TDMod.h"
#include "ui/main/TFrmMain.h"
#include "wizards/WizardExports.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>

const QVector<WizardLauncher::Command> &WizardLauncher::commands()
{
    static const QVector<Command> t{
        {"ActionWizRA", "RAWizardCall", 6, "pFIBDataSetRA", "RA_NBR", "Risk Assessment",
         "Risk Assessment was NOT created"},
        {"ActionWizDSE", "ASWizardCall", 11, "pFIBDataSetDSEAss", "DSE_ASSESSMENT_NBR", "DSE Assessment",
         "DSE Assessment was NOT created"},
        {"ActionWizAcc", "ARWizardCall", 8, "pFIBDataSetAR", "ACCIDENT_NBR", "Accident Report",
         "Accident Report No. was NOT created"},
        {"ActionWizFA", "FAWizardCall", 10, "pFIBDataSetFA", "FA_NBR", "First Aid Record",
         "First Aid Record was NOT created"},
        {"ActionWizIE", "EIWizardCall", 0, {}, {}, {}, {}},
    };
    return t;
}

const WizardLauncher::Command *WizardLauncher::command(const QString &name)
{
    for (const Command &c : commands()) {
        if (c.command == name)
            return &c;
    }
    return nullptr;
}

QString WizardLauncher::successText(const Command &c, int number)
{
    return c.kindText + QStringLiteral(" No. ") + QString::number(number) + QStringLiteral(" was successfully created");
}

WizardLauncher::WizardLauncher(TDMod &dm, TFrmMain &w) : m_dm(dm), m_w(w) {}

QString WizardLauncher::libraryFolder() const
{
    return m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
}

void WizardLauncher::run(const QString &name)
{
    const Command *c = command(name);
    if (!c)
        return;
    // Only the program's own folder: a library of that name elsewhere on the search path is
    // not ours.
    QLibrary lib(QDir(libraryFolder()).filePath(QLatin1String(WizardLibrary::kName)));
    QFunctionPointer entry = lib.load() ? lib.resolve(c->entryPoint.toLatin1().constData()) : nullptr;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    Firebird::IAttachment *connection = m_dm.pFIBDatabase.raw();

    if (c->workspace == 0) {
        if (entry)
            reinterpret_cast<EIWizardCallFunction>(entry)(app, &m_w, connection);
        lib.unload();
        return;
    }

    const std::int32_t number = entry ? reinterpret_cast<CreatingWizardCall>(entry)(app, &m_w, connection) : -1;
    // Everything the library made is gone once its entry point has returned.
    lib.unload();
    if (number < 0) {
        Messages::plain(c->notCreated);
        return;
    }
    Messages::plain(successText(*c, number));
    m_w.SwitchWorkspace(c->workspace);
    // As the search box locates; a record the list's filter hides leaves the first row current.
    if (Dataset *ds = m_dm.dataset(c->dataset))
        ds->locate(c->keyField, QString::number(number), Dataset::CaseInsensitive | Dataset::PartialKey);
}
