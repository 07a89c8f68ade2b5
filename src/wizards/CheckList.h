#pragma once

#include "wizards/WizardEvents.h"

#include <QStringList>
#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// A list of texts with check boxes (one column, sorted, several rows selectable) and the
// buttons "Check selected", "Uncheck selected", "Invert selected" and "New" beside it. Used
// for people at risk, protective equipment and permits.
class CheckList : public QWidget
{
    Q_OBJECT
public:
    // name: prefix of the component names ("PAR" gives lvPAR, btnCheckPAR, ...).
    CheckList(const QString &name, const QString &column, const EventLog &log, QWidget *parent = nullptr);

    // Replaces the rows: all unticked, the first selected.
    void load(const QStringList &texts);
    // The first load as load(); after it only adds the texts not yet listed, keeping every
    // row, its tick and the selection: going Back and Next again keeps what was entered.
    void reload(const QStringList &texts);
    // Adds a row unticked (or finds the row already holding the text) and selects it.
    void addText(const QString &text);
    // Texts of the ticked rows, in list order.
    QStringList checkedTexts() const;
    // Unticks every row, then ticks the rows whose text is one of these.
    void setCheckedTexts(const QStringList &texts);
    QStringList texts() const;

    void checkSelected(Qt::CheckState state);
    void invertSelected();

    QTreeWidget *list() const { return m_list; }
    QPushButton *btnCheck = nullptr;
    QPushButton *btnUncheck = nullptr;
    QPushButton *btnInvert = nullptr;
    QPushButton *btnNew = nullptr;

signals:
    // A tick changed by the user (clicking a box or a button), not by load or setCheckedTexts.
    void ticksChanged();
    void inverted();
    void newRequested();

private:
    QTreeWidgetItem *find(const QString &text) const;

    QTreeWidget *m_list = nullptr;
    bool m_loading = false;
    bool m_loaded = false;
};
