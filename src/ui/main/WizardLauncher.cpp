#include "ui/main/WizardLauncher.h"

#include "data/RecordKind.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "modules/WizardExports.h"
#include "ui/main/TFrmMain.h"
#include "ui/widgets/ModuleFolders.h"

#include <QApplication>
#include <QLibrary>

namespace {

// A creating wizard: its record is found and shown as its kind declares.
WizardLauncher::Command creating(const char *command, const char *entryPoint, RecordKindId id, const char *notCreated)
{
    const RecordKind &k = RecordKinds::kind(id);
    return {.command = QLatin1String(command),
            .entryPoint = QLatin1String(entryPoint),
            .workspace = k.workspace,
            .dataset = k.dataset(),
            .keyField = QLatin1String(k.key()),
            .kindText = QLatin1String(k.name),
            .notCreated = QLatin1String(notCreated)};
}

} // namespace

const QVector<WizardLauncher::Command> &WizardLauncher::commands()
{
    static const QVector<Command> t{
        creating("ActionWizRA", "RAWizardCall", RecordKindId::RiskAssessment, "Risk Assessment was NOT created"),
        creating("ActionWizDSE", "ASWizardCall", RecordKindId::DSEAssessment, "DSE Assessment was NOT created"),
        creating("ActionWizAcc", "ARWizardCall", RecordKindId::Accident, "Accident Report No. was NOT created"),
        creating("ActionWizFA", "FAWizardCall", RecordKindId::FirstAid, "First Aid Record was NOT created"),
        {.command = "ActionWizIE", .entryPoint = "EIWizardCall", .workspace = Workspace::None},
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

QStringList WizardLauncher::libraryFolders() const
{
    return m_folder.isEmpty() ? ModuleFolders::folders() : QStringList{m_folder};
}

void WizardLauncher::run(const QString &name)
{
    const Command *c = command(name);
    if (!c)
        return;
    // Only the program's module folders: a library of that name elsewhere on the search path is
    // not ours. The library stays loaded after its first use: Qt keeps records of the types it
    // used, which would point into unmapped memory after an unload.
    QLibrary lib;
    QFunctionPointer entry = ModuleFolders::load(lib, QLatin1String(WizardLibrary::kName), libraryFolders())
                                 ? lib.resolve(c->entryPoint.toLatin1().constData())
                                 : nullptr;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    Firebird::IAttachment *connection = m_dm.pFIBDatabase.raw();

    if (c->workspace == Workspace::None) {
        if (entry)
            reinterpret_cast<EIWizardCallFunction>(entry)(app, &m_w, connection);
        return;
    }

    const std::int32_t number = entry ? reinterpret_cast<CreatingWizardCall>(entry)(app, &m_w, connection) : -1;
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
