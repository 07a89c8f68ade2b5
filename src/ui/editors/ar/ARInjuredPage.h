#pragma once

#include "ui/editors/DetailToolBar.h"
#include "ui/editors/FormLayout.h"

#include <QWidget>

class Dataset;
class DatasetGrid;
class DatasetStateLabel;
class DBComboBox;
class FollowUpRules;
class PersonDetails;
class QAction;
class QPushButton;
class QTabWidget;
class TDMod;

// "Injured Persons" of the accident report: the grid of the accident's injured persons with
// the commands on its rows, the current person's injury and the first aid given to them.
class ARInjuredPage : public QWidget
{
    Q_OBJECT
public:
    ARInjuredPage(TDMod &dm, PersonDetails &people, QWidget *parent = nullptr);

    DatasetGrid *grid() const { return m_grid; }
    DetailToolBar *commands() const { return m_bar; }
    QAction *insertAction() const { return m_bar->insertAction(); }
    QAction *deleteAction() const { return m_bar->deleteAction(); }
    QAction *saveAction() const { return m_bar->saveAction(); }
    QAction *cancelAction() const { return m_bar->cancelAction(); }
    QPushButton *createFirstAidButton() const { return m_createFirstAid; }
    DatasetStateLabel *stateLabel() const { return m_bar->stateLabel(); }
    QTabWidget *personTabs() const { return m_personTabs; }
    bool firstAidShown() const;
    DBComboBox *personBox() const;
    QWidget *control(const QString &column) const;
    template <typename T> T *control(const QString &column) const { return qobject_cast<T *>(control(column)); }
    QWidget *caption(const QString &column) const { return m_controls.caption(column); }
    FollowUpRules *rules() const { return m_rules; }

    static const QString kWasThePerson;
    void applyRule();

    // The first aid view, the create button and the name box follow the current injured person.
    void updateFirstAidLink();
    // Saves the accident and the injured person, then opens the first aid editor on a new record
    // made from them; the injured persons are read again afterwards.
    void createFirstAidRecord();

private:
    TDMod &m_dm;
    Dataset *m_ar;
    Dataset *m_people;
    Dataset *m_firstAid;
    formlayout::FormControls m_controls;
    FollowUpRules *m_rules = nullptr;
    DatasetGrid *m_grid = nullptr;
    DetailToolBar *m_bar = nullptr;
    QPushButton *m_createFirstAid = nullptr;
    QTabWidget *m_personTabs = nullptr;
    int m_firstAidTab = -1;
};
