#pragma once

#include <memory>

class TDMod;
class TRMod;
class TFrmMain;
class WizardLauncher;

// Joins the parts of the program that do not know each other: the report module behind the
// main window's and the editors' Print and Preview, the editors' reports in the catalogue,
// the editor windows behind the main window's commands, and the wizards library behind the
// wizard commands. Undone when it goes away.
class ProgramWiring
{
public:
    ProgramWiring(TDMod &dm, TRMod &rm, TFrmMain &w);
    ~ProgramWiring();
    ProgramWiring(const ProgramWiring &) = delete;
    ProgramWiring &operator=(const ProgramWiring &) = delete;

    WizardLauncher &wizards() { return *m_wizards; }

private:
    std::unique_ptr<WizardLauncher> m_wizards;
};
