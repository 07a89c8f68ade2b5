#pragma once

#include "ui/editors/EditorRegistry.h"
#include "ui/editors/TFrmEditorBase.h"

// A record editor as the later editors declare one: a location with its action list, or any
// dataset with a save order, and the shared helpers opened up for the tests.
class TestEditor : public TFrmEditorBase
{
    Q_OBJECT
public:
    TestEditor(TDMod &dm, Dataset *main, const QList<Dataset *> &order, const QString &kind = QStringLiteral("Test"))
        : TFrmEditorBase(dm, main, kind)
    {
        setSaveOrder(order);
    }

    // The location editor's shape: name at the top, actions, properties.
    static TestEditor *location(TDMod &dm)
    {
        auto *e = new TestEditor(dm, dm.pFIBDataSetLocation, {dm.pFIBDataSetLocation}, EditorRegistry::Location);
        e->setHeader({}, {}, QStringLiteral("Location:"), QStringLiteral("LOCATION_NAME"));
        e->addActionsTab(dm.pFIBDataSetLocActions);
        e->addPropertiesTab();
        e->m_report = QStringLiteral("ppReportLoc");
        e->m_preset = true;
        return e;
    }

    using TFrmEditorBase::addFutureCheck;
    using TFrmEditorBase::addPastCheck;
    using TFrmEditorBase::copyAuthorDetails;
    using TFrmEditorBase::copyPersonDetails;

protected:
    QString reportName() const override { return m_report; }
    ActionPreset actionPreset() const override
    {
        if (!m_preset)
            return {};
        const QString name = mainDataset()->value(QStringLiteral("LOCATION_NAME")).toString();
        return {QStringLiteral("LOC"), {{QStringLiteral("LOCATION_NAME"), name}}, QStringLiteral("LOC: ") + name};
    }

private:
    QString m_report;
    bool m_preset = false;
};
