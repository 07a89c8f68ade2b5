#pragma once

#include "crv_data_export.h"

#include "data/ConnectionSettings.h"
#include "data/Dataset.h"
#include "data/DatasetNames.h"
#include "data/RecentDatabases.h"
#include "data/Workspaces.h"
#include "data/WriteTransaction.h"
#include "fb/Attachment.h"
#include "fb/Service.h"
#include "fb/Transaction.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

// The main data module: the one connection, its transactions, the error reporter and the 55
// named datasets with their rules. Windows hold no datasets of their own.
//
// Lists are read in pFIBTransaction, read-only and read committed, which lives as long as the
// connection and never holds back the server's clean-up of old record versions; every post
// and delete runs in pFIBWriteTransaction, started for that one save and committed at its end.
class CRV_DATA_EXPORT TDMod : public QObject
{
    Q_OBJECT
public:
    explicit TDMod(QObject *parent = nullptr);
    ~TDMod() override;

    fb::Attachment pFIBDatabase;
    fb::Transaction pFIBTransaction;
    WriteTransaction pFIBWriteTransaction;
    fb::Service pFIBServerProperties;
    fb::Service pFIBSecurityService;

#define CRV_DECLARE_DATASET(n) Dataset *pFIBDataSet##n = nullptr;
    CRV_DATASETS(CRV_DECLARE_DATASET)
#undef CRV_DECLARE_DATASET

    // By "pFIBDataSet..." name, or by data source name ("DataSource..."; "DataSourceOutPersonnel"
    // is the outstanding skills list).
    Dataset *dataset(const QString &name) const;
    Dataset *dataSource(const QString &name) const;
    const QList<Dataset *> &datasets() const { return m_all; }

    // Attaches with the given parameters after closing every dataset and any open connection.
    // Database errors propagate as fb::Error; the caller reports them.
    void attach(const QString &connectionString, const fb::ConnectParams &params);
    // Closes every dataset (a pending row that cannot be written is dropped after its error
    // was shown), ends the transactions and detaches.
    void detach();
    bool isConnected() const { return pFIBDatabase.isAttached(); }

    // Posts what is pending, then closes every dataset. A dataset whose pending row cannot be
    // written is told to the user and stays open with it; false then.
    [[nodiscard]] bool closeAllDataSets();
    // Lets every pending row go, unsaved.
    void discardPendingEdits();
    // Writes every pending row with what is pending below it; false when one could not be
    // written (the reason has been shown).
    [[nodiscard]] bool postPendingEdits();
    // The question before another database replaces one whose changes could not be saved.
    static const QString &switchLossText();
    void OpenWorkspaceDataSets(Workspace::Code code);
    void OpenOutstandingDataSets();
    // The outstanding-item lists in the order of their workspaces, OutActions to OutRIDDOR.
    static constexpr int kOutstandingLists = 6;
    std::array<Dataset *, kOutstandingLists> outstandingDataSets() const
    {
        return {pFIBDataSetOutActions, pFIBDataSetOutRA, pFIBDataSetOutDSE, pFIBDataSetOutEqpt, pFIBDataSetOutPer,
                pFIBDataSetOutRIDDOR};
    }

    // Whether the open database has the current RIDDOR list. One made by an earlier release and
    // not upgraded has not: that list stays closed there and everything else works as before.
    bool hasRiddorList() const
    {
        return m_riddorList;
    }
    // True once after such a database was opened: the moment to say it needs an upgrade.
    bool takeRiddorUpgradeNotice();
    // The connection works under the VIEWER role, which the database lets read and nothing else.
    bool isViewer() const { return m_viewer; }

    // The datasets OpenWorkspaceDataSets opens for the workspace, by short name.
    static QStringList workspaceDatasets(Workspace::Code code);

    // Connecting (TDModConnect.cpp) ----------------------------------------------------------
    ConnectionMode connectionMode = ConnectionMode::Local;
    ConnectionSettings connectionSettings;
    // Server mode: the login window, filled from and writing to the settings; false = Cancel.
    std::function<bool(ConnectionSettings &)> showLogin;
    // The recent-databases list the disconnect rule adds to (owned by the main window).
    RecentDatabases *recentDatabases = nullptr;

    // The logged-in user's own password on the server, through pFIBSecurityService under the
    // current credentials; the settings hold the new one afterwards. Throws fb::Error.
    void changeOwnPassword(const QString &newPassword);

    // Opens the chosen database (login first in server mode). Returns when it is open or the
    // login was cancelled; otherwise shows its message and throws Abort.
    void ConnectDatabase(const QString &path);
    // A database of another schema version: a local one made by an earlier release is upgraded
    // if the user agrees; otherwise the user is told what to expect. It is open afterwards.
    void checkSchemaVersion(const ConnectionSettings &s);
    void pFIBDatabaseAfterConnect();
    // Whether the attached database has this program's tables (any Firebird database can be
    // attached). Database errors propagate as fb::Error.
    bool isRecordsDatabase();
    static QString notRecordsDatabaseText(const QString &path);
    void pFIBDatabaseBeforeDisconnect();
    static QString clientLibraryFor(ConnectionMode mode);

private:
    // Fits the datasets to the schema of the database just attached.
    void followSchema();

    // A database that failed while being opened is closed without entering the recent list.
    bool m_closingFailedOpen = false;
    bool m_riddorList = true;
    bool m_riddorUpgradeTold = false;
    bool m_viewer = false;
    // The path of the database that is open now, as it was chosen.
    QString m_openPath;

public:
    // --------------------------------------------------------------------------------------

signals:
    void beforeDisconnect();
    void afterDisconnect();
    void recentDatabasesChanged();

private:
    void bindRules();
    void requeryAfterPost(Dataset *posted, const QList<Dataset *> &targets);
    // Renames of departments, locations and people reach the rows held by the other datasets.
    void followRenames(Dataset &named, const QString &key, const QStringList &columns, const QList<Dataset *> &requeried);
    // Rows being edited take the new name inside the save that renames (the database has
    // cascaded it there); other lists are read again once it is committed.
    void renameInPendingRows(Dataset &renamed, const QString &oldName, const QString &newName, const QStringList &columns,
                             const QList<Dataset *> &requeried);
    void rereadRenamed(Dataset &renamed, const QStringList &columns, const QList<Dataset *> &requeried);
    bool hasPendingBelow(const Dataset *master) const;

public:
    // Record rules, named after their dataset and event.
    void pFIBDataSetPersonBeforePost(Dataset &ds);
    void pFIBDataSetARBeforePost(Dataset &ds);
    void pFIBDataSetCODBeforePost(Dataset &ds);
    void pFIBDataSetDSEAssBeforePost(Dataset &ds);
    void pFIBDataSetEqptTestBeforePost(Dataset &ds);
    // A requirement or a task's skill listed twice is refused in words that name it.
    void pFIBDataSetSkillReqBeforePost(Dataset &ds);
    void pFIBDataSetTaskSkillBeforePost(Dataset &ds);
    void pFIBDataSetDSEAssNewRecord(Dataset &ds);
    void pFIBDataSetEqptTestNewRecord(Dataset &ds);
    void pFIBDataSetDepartmentAfterOpen(Dataset &ds);
    void pFIBDataSetDepartmentBeforeClose(Dataset &ds);
    void pFIBDataSetLocationAfterOpen(Dataset &ds);
    void pFIBDataSetLocationBeforeClose(Dataset &ds);
    void pFIBDataSetPersonAfterOpen(Dataset &ds);
    void pFIBDataSetPersonBeforeClose(Dataset &ds);
    void copyOrganisationInto(Dataset &report);
    // Reads the equipment register again after a test was saved or deleted (the database moves
    // the item's next test date and status), keeping the current item.
    void rereadEquipment();
    // The text the delete confirmation of a dataset asks, for its current row.
    QString deleteQuestion(const Dataset &ds) const;

private:
    QList<Dataset *> m_all;
    QHash<QString, Dataset *> m_byName;
};
