#pragma once

// A workspace panel that is not a dataset list but can still be written out by Export List
// (the competence matrix). The main window asks its current panel for this.
class ExportablePanel
{
public:
    virtual ~ExportablePanel() = default;
    // Asks for the file and writes it; problems are shown through the messages service.
    virtual bool exportList() = 0;
};
