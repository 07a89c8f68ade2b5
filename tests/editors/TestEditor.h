#pragma once

#include "ui/editors/ActionListPart.h"
#include "ui/editors/PersonDetails.h"
#include "ui/editors/TFrmEditorBase.h"
#include "ui/widgets/WindowTable.h"

// A record editor as the later editors declare one: a location with its action list, or any
// dataset with a save order, and the shared helpers opened up for the tests.
class TestEditor : public TFrmEditorBase
{
    Q_OBJECT
public:
    TestEditor(TDMod &dm, Dataset *main, const QList<Dataset *> &order, const QString &kind = QStringLiteral("Test"))
        : TFrmEditorBase(dm, main, kind), people(new PersonDetails(dm, this))
    {
        setSaveOrder(order);
    }

    // The location editor's shape: name at the top, actions, properties.
    static TestEditor *location(TDMod &dm)
    {
        auto *e = new TestEditor(dm, dm.pFIBDataSetLocation, {dm.pFIBDataSetLocation}, WindowTable::Location);
        e->setHeader({}, {}, QStringLiteral("Location:"), QStringLiteral("LOCATION_NAME"));
        e->actions = new ActionListPart(*e, dm.pFIBDataSetLocActions, [e] {
            const QString name = e->mainDataset()->value(QStringLiteral("LOCATION_NAME")).toString();
            return ActionPreset{QStringLiteral("LOC"), {{QStringLiteral("LOCATION_NAME"), name}},
                                QStringLiteral("LOC: ") + name};
        });
        e->addPropertiesTab();
        e->m_report = QStringLiteral("ppReportLoc");
        return e;
    }

    using TFrmEditorBase::addFutureCheck;
    using TFrmEditorBase::addPastCheck;

    ActionListPart *actions = nullptr;
    PersonDetails *people = nullptr;

protected:
    QString reportName() const override { return m_report; }

private:
    QString m_report;
};
