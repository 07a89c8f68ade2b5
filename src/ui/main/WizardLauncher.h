#pragma once

#include "data/Workspaces.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TDMod;
class TFrmMain;

// The program's side of the wizards: each wizard command loads the wizards library from the
// program's module folders (beside the program, or its installed library folder) and calls the
// command's entry point with the application, the main window and the open connection; the
// library stays loaded for the rest of the program's life. A creating wizard
// that made its record is announced, its workspace shown and the record made current;
// otherwise the command says the record was not created.
class WizardLauncher
{
public:
    struct Command
    {
        QString command;    // "ActionWizRA"
        QString entryPoint; // "RAWizardCall"
        Workspace::Code workspace = Workspace::None; // None: export/import, which creates nothing
        QString dataset;    // where the new record is located
        QString keyField;
        QString kindText;   // "Risk Assessment"
        QString notCreated;
    };
    static const QVector<Command> &commands();
    static const Command *command(const QString &name);
    // "Risk Assessment No. 57 was successfully created"
    static QString successText(const Command &c, int number);

    WizardLauncher(TDMod &dm, TFrmMain &w);

    void run(const QString &command);

    // Where the library is looked for; the program's module folders unless set.
    void setLibraryFolder(const QString &folder) { m_folder = folder; }
    QStringList libraryFolders() const;

private:
    TDMod &m_dm;
    TFrmMain &m_w;
    QString m_folder;
};
