#pragma once

#include "data/ConnectionSettings.h"
#include "data/RecentDatabases.h"
#include "data/Workspaces.h"
#include "ui/widgets/WindowTable.h"

#include <QComboBox>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class Dataset;
class DatasetStateLabel;
class LinkLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class QToolButton;
class TDMod;
class TDModOther;
class TFrameHome;
class TFramePanel;

// The search field box: its list is filled afresh each time it drops down.
class SearchComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        emit aboutToShowPopup();
        QComboBox::showPopup();
    }
signals:
    void aboutToShowPopup();
};



// The main window: menus, toolbar with the search controls, group bar, status bar, and the
// workspace area showing one workspace panel at a time. It decides the current workspace and
// the current list, and what Insert, Edit, Print and Preview do for them.

class TFrmMain : public QMainWindow
{
    Q_OBJECT
public:
    TFrmMain(TDMod &dm, TDModOther &other, ConnectionMode mode, QWidget *parent = nullptr);
    ~TFrmMain() override;

    // Operations other parts call.
    void SwitchWorkspace(Workspace::Code code);
    void RefreshConnectionState();
    void OpenEditor();
    void InsertRecord();
    void OpenDatabase();
    void OpenRecentDatabase(const QString &path);
    void RemindOutstanding();
    void ViewAuditLog();
    void ToggleFind();
    void Print();
    void Preview();
    // The current list as its grid shows it, to a CSV file.
    void ExportList();
    void RunWizard(const QString &command);
    void RunMaintain(const QString &datasetName, const QString &windowName);
    // View ▸ Reset Layout: the window size, splitters and columns as the program first showed
    // them, and forgets what was kept for the user.
    void ResetLayout();

    // Search controls.
    QStringList searchFieldLabels() const;
    void fillSearchFields();
    void chooseSearchField(const QString &label);
    void sortCurrentList();
    void search(bool fromExecute);
    int searchField() const { return m_searchField; }

    Workspace::Code currentWorkspace() const { return m_current; }
    Dataset *currentList() const { return m_currentList; }
    TFramePanel *panel(Workspace::Code code) const;
    TFrameHome *homePanel() const { return m_home; }
    QWidget *currentPanel() const;
    RecentDatabases &recentDatabases() { return m_recent; }
    bool isShowingBackground() const;
    bool reminderTimerActive() const;
    bool trayIconHidden() const { return m_iconHidden; }

    // "There is 1 Outstanding Item awaiting Action." / "There are n ...", empty for none.
    static QString reminderText(int total);

    // The splash at first show; true for OK. Tests replace it.
    std::function<bool()> showSplash;

    // Menu entries.
    QMenu *MenuFile, *MenuRecent, *MenuEdit, *MenuView, *MenuOutstanding, *MenuMaintain, *MenuWizards, *MenuHelp;
    QAction *ActionHome, *ActionOpenDatabase, *ActionInsertNew, *ActionEditRecord, *ActionImportExport, *ActionPrint,
        *ActionPreview, *ActionExportList, *ActionExit, *ActionFind, *ActionHelp;
    QAction *ActionResetLayout;
    // File > Preview for Safety Representatives: the accidents with names only by consent.
    QAction *ActionPreviewSafetyReps = nullptr;
    QHash<int, QAction *> workspaceActions; // View menu (and File ▸ Home workspace) by code
    QHash<QString, QAction *> maintainActions;
    QHash<QString, QAction *> wizardActions;

    // Toolbar.
    QToolBar *ToolBar;
    QAction *RzToolButtonInsert, *RzToolButtonEdit, *RzToolButton4, *RzToolButton6, *RzToolButton1, *BtnFind;
    QLabel *Label1;
    SearchComboBox *RzComboBoxSearch;
    QCheckBox *RzCheckBoxSort;
    QLineEdit *RzEditSearch;
    QAction *RzToolButtonExecute;
    QList<QAction *> searchControls; // the five, shown and hidden together

    // Group bar and status bar.
    QWidget *GroupBar;
    QHash<int, QToolButton *> groupItems; // by workspace code
    QLabel *StatusVersionCaption, *StatusVersion, *StatusDatabase;
    DatasetStateLabel *StatusState;

    // Background.
    QLabel *ImageBackground;
    LinkLabel *LabelOpenDatabase;

    // Tray and reminder.
    QSystemTrayIcon *RzTrayIcon1;
    QMenu *TrayMenu;
    QTimer *Timer1;
    QAction *ActionToggleInfo, *ActionShowOutstanding, *ActionHideIcon;

signals:
    void workspaceSwitched(Workspace::Code code);
    // A Maintain command's window has closed: what the lists hold may have changed.
    void listMaintained(const QString &windowClass);
    void connectionStateRefreshed(bool connected);
    // Every reminder that has something to say; displayed is false where no balloon can be shown.
    void reminderShown(const QString &text, bool displayed);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildGroupBar();
    void buildStatusBar();
    void buildBackground();
    void buildTray();
    void rebuildRecentMenu();
    void afterFirstShow();
    void connectTo(const QString &path);
    void bindCurrentList(Dataset *ds);
    void updateDatasetCommands();
    void openWorkspaceData(Workspace::Code code);
    void fillHome();
    void applyDefaultGeometry();
    void saveLayout() const;
    QAction *addWorkspaceAction(QMenu *menu, const QString &caption, Workspace::Code code);

    TDMod &m_dm;
    TDModOther &m_other;
    ConnectionMode m_mode;
    RecentDatabases m_recent;
    Workspace::Code m_current = Workspace::None;
    QHash<int, QWidget *> m_panels;
    TFrameHome *m_home = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_background = nullptr;
    QPointer<Dataset> m_currentList;
    QMetaObject::Connection m_listConn;
    int m_searchField = 0;
    bool m_datasetCommandsAllowed = false;
    bool m_firstShown = false;
    bool m_shownConnected = false;
    bool m_iconHidden = false;
    bool m_closing = false;
};
