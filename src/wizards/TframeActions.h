#pragma once

#include "wizards/WizardEvents.h"
#include "wizards/WizardTypes.h"

#include <QDate>
#include <QWidget>

#include <functional>

class ActionDetails;
class ActionListView;
class QLabel;
class QPushButton;
class QTreeWidgetItem;
class TdmDM;
class TActionClass;

// The "Actions" page of the creating wizards: any number of corrective actions entered in a
// list with a detail panel, checked when the user leaves the page and saved, linked to the new
// record, after the wizard has saved its main record.
class TframeActions : public QWidget
{
    Q_OBJECT
public:
    TframeActions(TdmDM &dm, QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    // Fills the category and owner lists; hides the detail panel.
    void FrameInit();

    // The actions entered.
    int count() const;

    void AddAction();
    void DeleteAction();
    // True when every row has its category, owner, status, priority and action to be taken;
    // otherwise selects the first incomplete row, focuses the field and says which.
    bool ValidData();

    // Each saves every row as an action of the record; true only when all were saved.
    [[nodiscard]] bool SaveRAActions(int number, const QString &name);
    [[nodiscard]] bool SaveASActions(int number, const QString &userName, const QDate &date);
    [[nodiscard]] bool SaveFAActions(int number, const QString &personName, const QDate &date);
    [[nodiscard]] bool SaveARActions(int number);

    QLabel *lblCaption = nullptr;
    ActionListView *lvActions = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnDelete = nullptr;
    ActionDetails *pnlDetails = nullptr;

private:
    void SelectItem();
    void SaveActionDetails();
    [[nodiscard]] bool saveAll(const QString &tag, const QString &startDetail, const QString &description,
                               const QString &recordType, const std::function<void(TActionLinks &)> &link);

    TdmDM &m_dm;
    EventLog m_events;
    bool m_loading = false;
};
