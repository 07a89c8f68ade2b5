#pragma once

class TDMod;
class TRMod;
class TFrmMain;

// Joins the parts of the program that do not know each other: the report module behind the
// main window's and the editors' Print and Preview, the editors' reports in the catalogue,
// and the editor windows behind the main window's commands. Undone when it goes away.
class ProgramWiring
{
public:
    ProgramWiring(TDMod &dm, TRMod &rm, TFrmMain &w);
    ~ProgramWiring();
    ProgramWiring(const ProgramWiring &) = delete;
    ProgramWiring &operator=(const ProgramWiring &) = delete;
};
