/*
 * Builds the action editor in three parts. The top holds the number, the description and the
 * category, with a button that opens the category list. An action group holds the owner, status,
 * dates and priority, and an associated-record group shows the record type, its identifier and a
 * "..." button. refresh runs on cursor change and on every main state change. It presets a new
 * action's status and priority, enables "..." and sets the identifier. openAssociatedRecord finds
 * the owning record in its dataset and opens that record's editor.
 */
#include "ui/editors/TFrmAction.h"

#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/RecordRules.h"
#include "data/WindowId.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/editors/EditorHelpers.h"
#include "ui/widgets/WindowTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFrmAction::TFrmAction(TDMod &dm, QWidget *parent) : TFrmEditorBase(dm, dm.pFIBDataSetAction, WindowTable::Action, parent)
{
    setObjectName(QStringLiteral("TFrmAction"));
    setWindowTitle(QStringLiteral("Action"));
    Dataset *ds = mainDataset();

    // Top: number, description and category with its list editor button.
    auto *top = new QWidget(this);
    auto *topGrid = new QGridLayout(top);
    Form head = FormTable::build(topGrid, ds,
                                 {{"Action No.", "ACTION_NBR", ControlKind::ReadOnly},
                                  {"Action Description:", "ACTION_DESCRIPTION", ControlKind::Text},
                                  {"Category:", "ACTION_CATEGORY", ControlKind::Lookup, {}, ds::ActionCat}},
                                 resolver());
    auto *category = new QToolButton(top);
    category->setText(QStringLiteral("..."));
    category->setObjectName(QStringLiteral("CategoryButton"));
    category->setToolTip(QStringLiteral("Maintain Action Categories"));
    connect(category, &QToolButton::clicked, this,
            [this] { runCommand([this] { WindowTable::open(win::ActCat, dataModule(), this); }); });
    topGrid->addWidget(category, 2, 2);
    body()->addWidget(top);

    // "Action Details": the action group and the associated record group.
    auto *details = new QWidget;
    auto *dv = new QVBoxLayout(details);
    auto *actionBox = new QGroupBox(QStringLiteral("Action:"), details);
    auto *actionGrid = new QGridLayout(actionBox);
    m_form = FormTable::build(actionGrid, ds,
                              {{"Action to be Taken:", "ACTION_TO_BE_TAKEN", ControlKind::Memo},
                               {"Owner:", "OWNER_NAME", ControlKind::Lookup, {}, ds::LUPer, "FULL_NAME"},
                               {"Status:", "STATUS", ControlKind::List, {"Not Started", "In Progress", "Complete", "On Hold"}},
                               {"Status Date:", "STATUS_DATE", ControlKind::ReadOnly},
                               {"To be Completed by:", "COMPLETE_BY_DATE", ControlKind::Date},
                               {"Priority:", "PRIORITY", ControlKind::List, {"High", "Medium", "Low", "None"}}},
                              resolver());
    QToolButton *createPerson = createButton(WindowTable::Person, QStringLiteral("Create Person"));
    createPerson->setObjectName(QStringLiteral("CreatePerson"));
    actionGrid->addWidget(createPerson, 1, 2);
    m_completeBy = m_form.control<DBDateEdit>(QStringLiteral("COMPLETE_BY_DATE"));
    // The completion date is checked against the past.
    addPastCheck(m_completeBy);
    // Stretch 1 lets the action group take the spare height, leaving the associated-record group
    // at its natural size.
    dv->addWidget(actionBox, 1);

    auto *assocBox = new QGroupBox(QStringLiteral("Associated Record:"), details);
    auto *assocGrid = new QGridLayout(assocBox);
    FormTable::build(assocGrid, ds, {{"Record Type:", "ASSOCIATED_RECORD_TYPE", ControlKind::ReadOnly}}, resolver());
    assocGrid->addWidget(new QLabel(QStringLiteral("Record Identifier:"), assocBox), 1, 0, Qt::AlignRight);
    m_identifier = new QLineEdit(assocBox);
    m_identifier->setObjectName(QStringLiteral("RecordIdentifier"));
    // The identifier is not bound to a field; only refresh writes it.
    m_identifier->setReadOnly(true);
    assocGrid->addWidget(m_identifier, 1, 1);
    m_openRecord = new QPushButton(QStringLiteral("..."), assocBox);
    m_openRecord->setObjectName(QStringLiteral("OpenRecord"));
    m_openRecord->setAutoDefault(false);
    connect(m_openRecord, &QPushButton::clicked, this, &TFrmAction::openAssociatedRecord);
    assocGrid->addWidget(m_openRecord, 1, 2);
    dv->addWidget(assocBox);
    tabs()->addTab(scrolling(details), QStringLiteral("Action Details"));

    addNotesTab();
    addPropertiesTab();
    resize(620, 560);

    // The identifier follows the record shown.
    connect(ds, &Dataset::currentChanged, this, &TFrmAction::refresh);
}

void TFrmAction::refresh()
{
    Dataset *ds = mainDataset();
    // With the dataset closed nothing changes, not even the identifier.
    if (!ds->isOpen())
        return;
    // refresh also runs on each state change, so entering insert presets STATUS to "Not Started"
    // and PRIORITY to "High".
    if (ds->state() == Dataset::State::Insert) {
        runCommand([ds] {
            ds->setValue(QStringLiteral("STATUS"), QStringLiteral("Not Started"));
            ds->setValue(QStringLiteral("PRIORITY"), QStringLiteral("High"));
        });
    }
    const QString type = ds->value(QStringLiteral("ASSOCIATED_RECORD_TYPE")).toString();
    bool recordEditorOpen = false;
    // Any open editor of any associated record kind counts, not only the one for this type. An
    // open accident editor also disables "..." on an action whose type is LOC.
    for (const RecordRules::AssociatedRecord &r : RecordRules::associatedRecords())
        recordEditorOpen = recordEditorOpen || WindowTable::openWindows(r.dataset) > 0;
    // An empty type also disables the button.
    m_openRecord->setEnabled(!type.isEmpty() && !recordEditorOpen);
    const auto text = RecordRules::associatedRecordText(type, [ds](const QString &f) { return ds->value(f); });
    // An unknown, non-empty type leaves the identifier's previous text unchanged.
    if (text)
        m_identifier->setText(*text);
    else if (type.isEmpty())
        m_identifier->clear();
}

void TFrmAction::openAssociatedRecord()
{
    Dataset *action = mainDataset();
    const QString type = action->value(QStringLiteral("ASSOCIATED_RECORD_TYPE")).toString();
    // An unknown type does nothing, and refresh is not run.
    if (const RecordRules::AssociatedRecord *t = RecordRules::associatedRecord(type)) {
        runCommand([&] {
            Dataset *ds = dataModule().dataset(t->dataset);
            // The actions workspaces do not open the other records' datasets.
            ds->open();
            // Matches the record's key field against the action's field that holds that key. A
            // miss shows the message and opens nothing.
            if (!ds->locate(t->keyField, action->value(t->actionField))) {
                Messages::information(QStringLiteral("The record this action belongs to no longer exists."));
                return;
            }
            QVariantMap options;
            // For a hazard row, the hazard description is passed as the "hazard" option to the
            // window being opened.
            if (type == QLatin1String("RAH"))
                options.insert(QStringLiteral("hazard"), action->value(QStringLiteral("RA_HAZ_HAZ_DESCRIPTION")));
            WindowTable::openKind(t->dataset, dataModule(), this, options);
        });
        // Reruns after the attempt, so the button's state reflects the windows open by then.
        refresh();
    }
}
