#pragma once

#include "data/CompetenceMatrix.h"
#include "ui/widgets/ExportablePanel.h"

#include <QWidget>

#include <array>

class CompetenceModel;
class QComboBox;
class QLabel;
class QTableView;
class TDMod;

// The competence workspace: people of a department and appointment down, skills across, each
// cell coloured and marked by its state. Arrows move; Enter (or a double click) opens the person
// on the skills tab, and the matrix reads again when the editor closes.
class TFrameCompetence : public QWidget, public ExportablePanel
{
    Q_OBJECT
public:
    explicit TFrameCompetence(TDMod &dm, QWidget *parent = nullptr);

    // Reads the matrix afresh for the filter shown, keeping the current cell; a database error
    // is reported and the last matrix stays.
    void refresh();
    CompetenceMatrix::Filter filter() const;
    const CompetenceMatrix &matrix() const;
    // Opens the person of a row in the person editor on the skills tab.
    void openPerson(int row);
    bool exportList() override;

    QComboBox *DepartmentBox, *AppointmentBox;
    std::array<QLabel *, 4> Counts{};
    QLabel *Summary;
    QTableView *Grid;
    CompetenceModel *Model;

signals:
    void filterChanged(const CompetenceMatrix::Filter &filter);

private:
    void fillChoices();

    TDMod &m_dm;
    bool m_filling = false;
};
