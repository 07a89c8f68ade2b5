#pragma once

#include "data/TDMod.h"
#include "ui/controls/FormTable.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariantMap>

class DBDateEdit;
class DBMemo;
class DatasetStateLabel;
class KeyStatePanes;
class QAction;
class QGridLayout;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;

// The shell every record editor shares: caption, key and name at the top, tabs, the record
// commands with their enabling, File/Edit/Help menus, status bar, OK/Cancel and the save
// prompt over the editor's datasets, the Properties tab, create and maintain buttons, date
// checks, Print/Preview. A record editor declares its pages, overrides what is its own and
// composes the parts it needs (the action list, person details).
class TFrmEditorBase : public QDialog
{
    Q_OBJECT
public:
    // kind: the WindowTable kind this window counts as while it is open.
    TFrmEditorBase(TDMod &dm, Dataset *main, const QString &kind, QWidget *parent = nullptr);
    ~TFrmEditorBase() override;

    TDMod &dataModule() const { return m_dm; }
    Dataset *mainDataset() const { return m_main; }
    // Datasets in their order of saving; the main one first.
    const QList<Dataset *> &saveOrder() const { return m_saveOrder; }
    void setSaveOrder(const QList<Dataset *> &datasets) { m_saveOrder = datasets; }

    // OK: saves every dataset being edited, in order; closes with OK unless a save fails.
    [[nodiscard]] bool saveAndClose();
    // Cancel: discards every pending change and closes with Cancel.
    void cancelAndClose();
    // Closes unsaved when the record shown no longer exists (found on reloading it).
    void closeOnRecordGone();
    // Saves the datasets being edited, in order, as one save (all written or none); false when
    // one fails.
    [[nodiscard]] bool saveAll();
    void discardAll();
    bool anyEditing() const;
    // Offers no record commands, whatever the dataset could write (a role that may only read).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    QAction *newAction() const { return m_actNew; }
    QAction *editAction() const { return m_actEdit; }
    QAction *saveAction() const { return m_actSave; }
    QAction *deleteAction() const { return m_actDelete; }
    QAction *printAction() const { return m_actPrint; }
    QAction *previewAction() const { return m_actPreview; }
    QAction *closeAction() const { return m_actClose; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QTabWidget *tabs();
    QStatusBar *statusBar() const { return m_status; }
    DatasetStateLabel *stateLabel() const { return m_stateLabel; }
    QToolBar *toolBar() const { return m_toolBar; }

    // Print and Preview: the editor's report on "Printer" or "Screen".
    virtual void print();
    virtual void preview();

signals:
    // Before the editor's report runs over its datasets (parts bring their lists up to date).
    void reportStarting();

protected:
    // Declarations used by the record editors.
    // The key (read-only) and name shown above the tabs.
    void setHeader(const QString &keyCaption, const QString &keyColumn, const QString &nameCaption,
                   const QString &nameColumn);
    QVBoxLayout *body() const { return m_body; }
    QMenu *fileMenu() const { return m_fileMenu; }
    Form addFormTab(const QString &title, const QVector<FormField> &rows, Dataset *ds = nullptr);
    // A memo filling a tab of its own.
    DBMemo *addNotesTab(const QString &column = QStringLiteral("NOTES"), const QString &title = QStringLiteral("Notes"));
    void addPropertiesTab();
    FormTable::Resolver resolver() const;

    // The lists the workspace of the given code opens beside the editor's own, and the
    // organisation its reports print, for an opener that has not opened them (an action's "...",
    // another editor). The editor's dataset stays as the opener left it.
    void openWorkspaceDatasets(Workspace::Code workspace);

    // Create buttons beside lookup fields: start inserting in the kind's dataset and open its editor.
    QToolButton *createButton(const QString &kind, const QString &hint);
    void refreshDropDowns();
    // Maintain buttons: open a lookup list editor (by window class name) on its list as it is.
    QToolButton *maintainButton(const QString &windowClass, const QString &hint);

    // Runs one of the editor's reports on device; announce first lets the parts bring their
    // lists up to date (reportStarting).
    void runReport(const QString &report, const QString &device, bool announce = true);

    // Date checks on a date control; the accident report uses the one-blank wording.
    void addFutureCheck(DBDateEdit *date, bool accidentWording = false);
    void addPastCheck(DBDateEdit *date);

    // What an editor says about itself.
    virtual QString reportName() const { return {}; }
    // Runs when the main dataset changes its editing state, and once when the window is shown.
    virtual void mainStateChanged() {}
    // Text still being typed in a control that writes on leaving (a grid cell): kept or dropped
    // before the datasets are saved, discarded or asked about.
    virtual void finishPendingInput(bool /*keep*/) {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildShell();
    void updateCommands();
    void onMainState();
    void placeButtonsLastInTabOrder();
    QWidget *focusedText() const;

    TDMod &m_dm;
    Dataset *m_main;
    QString m_kind;
    QList<Dataset *> m_saveOrder;
    bool m_counted = false;
    bool m_shownOnce = false;
    bool m_readOnly = false;
    Dataset::State m_lastState = Dataset::State::Closed;

    QMenuBar *m_menuBar = nullptr;
    QMenu *m_fileMenu = nullptr;
    QToolBar *m_toolBar = nullptr;
    QVBoxLayout *m_body = nullptr;
    QGridLayout *m_header = nullptr;
    QTabWidget *m_tabs = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QStatusBar *m_status = nullptr;
    DatasetStateLabel *m_stateLabel = nullptr;
    KeyStatePanes *m_keys = nullptr;
    QAction *m_actNew = nullptr, *m_actEdit = nullptr, *m_actSave = nullptr, *m_actDelete = nullptr;
    QAction *m_actPrint = nullptr, *m_actPreview = nullptr, *m_actClose = nullptr;
};
