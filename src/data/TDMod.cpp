#include "data/TDMod.h"
#include "data/AuditSeal.h"
#include "data/DatasetDefs.h"
#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "data/Attachments.h"
#include "data/RiddorRules.h"
#include "data/SafetyRepAccidents.h"
#include "fb/Error.h"
#include "fb/Statement.h"

TDMod::TDMod(QObject *parent)
    : QObject(parent), pFIBTransaction(pFIBDatabase, fb::TransactionOptions{.readOnly = true}),
      pFIBWriteTransaction(pFIBDatabase)
{
    setObjectName(QStringLiteral("TDMod"));
    for (const DatasetDef &def : allDatasetDefinitions()) {
        auto *ds = new Dataset(def, pFIBTransaction, pFIBWriteTransaction, this);
        m_all.append(ds);
        m_byName.insert(def.name, ds);
    }
#define CRV_BIND_DATASET(n) pFIBDataSet##n = m_byName.value(ds::n);
    CRV_DATASETS(CRV_BIND_DATASET)
#undef CRV_BIND_DATASET
    for (Dataset *ds : m_all) {
        if (!ds->definition().master.isEmpty())
            ds->setMaster(m_byName.value(ds->definition().master));
        ds->setLookupResolver([this](const QString &name) { return dataset(name); });
    }
    bindRules();
}

TDMod::~TDMod()
{
    detach();
    // The datasets' statements refer to the transaction and the attachment, which are members:
    // the datasets go first.
    for (Dataset *ds : m_all)
        ds->unprepare();
    qDeleteAll(m_all);
    m_all.clear();
    m_byName.clear();
}

Dataset *TDMod::dataset(const QString &name) const
{
    if (Dataset *ds = m_byName.value(name))
        return ds;
    return m_byName.value(QStringLiteral("pFIBDataSet") + name);
}

Dataset *TDMod::dataSource(const QString &name) const
{
    if (name == QLatin1String("DataSourceOutPersonnel"))
        return pFIBDataSetOutPer;
    if (name.startsWith(QLatin1String("DataSource")))
        return dataset(name.mid(10));
    return nullptr;
}

void TDMod::attach(const QString &connectionString, const fb::ConnectParams &params)
{
    detach();
    pFIBDatabase.attach(connectionString, params);
    followSchema();
}

void TDMod::followSchema()
{
    bool riddorColumns = true;
    bool attachments = true;
    bool consentColumns = true;
    m_riddorList = true;
    m_riddorUpgradeTold = false;
    m_viewer = false;
    try {
        riddorColumns = RiddorRules::hasDecisions(pFIBDatabase);
        m_riddorList = RiddorRules::hasCurrentList(pFIBDatabase);
        fb::Transaction tx(pFIBDatabase, fb::TransactionOptions{.readOnly = true});
        {
            fb::Statement st(tx, QStringLiteral("SELECT CURRENT_ROLE FROM RDB$DATABASE"));
            st.open();
            m_viewer = st.fetch() && st.value(0).toString().trimmed() == QLatin1String("VIEWER");
            st.close();
        }
        tx.commit();
        attachments = Attachments::available(pFIBDatabase);
        consentColumns = SafetyRepAccidents::hasConsent(pFIBDatabase);
    } catch (const fb::Error &) {
        // Only a guide: a database whose catalogue cannot be read is taken as current, and the
        // database still refuses what the role may not write.
    }
    (void)closeAllDataSets();
    pFIBDataSetAR->setDefinition(accidentDefinition(riddorColumns));
    pFIBDataSetAccPer->setDefinition(injuredPersonDefinition(riddorColumns, consentColumns));
    pFIBDataSetFA->setDefinition(firstAidDefinition(consentColumns));
    pFIBDataSetPerson->setDefinition(personDefinition(consentColumns));
    pFIBDataSetOptions->setDefinition(optionsDefinition(attachments));
}

bool TDMod::takeRiddorUpgradeNotice()
{
    if (m_riddorList || m_riddorUpgradeTold) return false;
    m_riddorUpgradeTold = true;
    return true;
}

void TDMod::detach()
{
    if (!pFIBDatabase.isAttached())
        return;
    emit beforeDisconnect();
    if (!closeAllDataSets()) {
        discardPendingEdits();
        for (Dataset *ds : m_all)
            runCommand([ds] { ds->close(); });
    }
    for (Dataset *ds : m_all)
        ds->unprepare();
    // Every save is committed when it ends; the read transaction has nothing to keep.
    try {
        pFIBTransaction.commit();
    } catch (const fb::Error &) {
    }
    // What this session wrote to the trail is sealed as it leaves. A seal that cannot be made now
    // (a viewer, another seal at the same moment) is made by the next one.
    try {
        AuditSeal::seal(pFIBDatabase);
    } catch (const fb::Error &) {
    }
    pFIBDatabase.detach();
    emit afterDisconnect();
}

bool TDMod::postPendingEdits()
{
    // A row nobody changed holds nothing to keep: writing it could only fail (a new row's
    // required answers) or stamp an unchanged record.
    for (Dataset *ds : m_all)
        if (ds->isEditing() && !ds->isModified()) ds->cancel();
    bool all = true;
    for (Dataset *ds : m_all)
        if (ds->isEditing() && !runCommand([ds] { ds->settle(); }))
            all = false;
    return all;
}

const QString &TDMod::switchLossText()
{
    static const QString text =
        QStringLiteral("Your changes could not be saved.\n\nOpen the other database anyway and lose them?");
    return text;
}

void TDMod::discardPendingEdits()
{
    for (Dataset *ds : m_all)
        ds->cancel();
}

bool TDMod::closeAllDataSets()
{
    bool all = true;
    for (Dataset *ds : m_all) {
        if (!runCommand([ds] { ds->close(); }))
            all = false;
    }
    return all;
}

QStringList TDMod::workspaceDatasets(Workspace::Code code)
{
    const WorkspaceDef *w = Workspace::definition(code);
    return w ? w->datasets : QStringList();
}

void TDMod::OpenWorkspaceDataSets(Workspace::Code code)
{
    for (const QString &name : workspaceDatasets(code)) {
        if (Dataset *ds = dataset(name))
            ds->open();
    }
}

void TDMod::OpenOutstandingDataSets()
{
    for (Dataset *ds : outstandingDataSets())
        if (ds != pFIBDataSetOutRIDDOR || m_riddorList) ds->open();
}
