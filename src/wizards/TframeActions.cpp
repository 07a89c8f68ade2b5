/*
 * Builds a page with a caption, an action list with New and Delete buttons, and a detail panel
 * below, and keeps the panel and the selected row in step. Selecting a row loads its action into
 * the panel. Each change made in the panel is written back to that row and the row is redrawn,
 * while m_loading stops the load itself from being written back. FrameInit fills the panel's
 * category and owner lists from the data module before use. ValidData checks every row before the
 * wizard moves on. The four Save…Actions methods share saveAll and differ only in log text,
 * description, record type and the link field they set.
 */
#include "wizards/TframeActions.h"

#include "data/Messages.h"
#include "wizards/ActionDetails.h"
#include "wizards/ActionListView.h"
#include "wizards/TdmDM.h"
#include "wizards/WizardLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The list row gets stretch 2 and the panel stretch 3, so the panel takes the larger share of
// spare height.
TframeActions::TframeActions(TdmDM &dm, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_events{&dm.logger(), QStringLiteral("TframeActions"), EventStyle::Frame}
{
    setObjectName(QStringLiteral("TframeActions"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    WizardLayout::makeHeading(lblCaption);
    v->addWidget(lblCaption);
    v->addSpacing(6);

    auto *top = new QHBoxLayout;
    lvActions = new ActionListView(this);
    lvActions->setObjectName(QStringLiteral("lvActions"));
    top->addWidget(lvActions, 1);
    auto *buttons = new QVBoxLayout;
    btnNew = loggedButton(QStringLiteral("New"), QStringLiteral("btnNew"), m_events, this);
    btnDelete = loggedButton(QStringLiteral("Delete"), QStringLiteral("btnDelete"), m_events, this);
    buttons->addWidget(btnNew);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    top->addLayout(buttons);
    v->addLayout(top, 2);

    pnlDetails = new ActionDetails(this);
    pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    v->addWidget(pnlDetails, 3);

    // Button clicks run through guarded with this frame's event log, while the selection and panel
    // signals are connected directly.
    connect(btnNew, &QPushButton::clicked, this, [this] { guarded(m_events, [this] { AddAction(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { guarded(m_events, [this] { DeleteAction(); }); });
    // Selection changes drive SelectItem and panel edits drive SaveActionDetails; the two are tied
    // together by m_loading.
    connect(lvActions, &QTreeWidget::itemSelectionChanged, this, [this] { SelectItem(); });
    connect(pnlDetails, &ActionDetails::changed, this, [this] { SaveActionDetails(); });
}

void TframeActions::setCaption(const QString &caption) { lblCaption->setText(caption); }

void TframeActions::FrameInit()
{
    // The panel stays hidden until SelectItem finds a selected row to show.
    pnlDetails->hide();
    m_events.log(QStringLiteral("[LoadCategories] Start"));
    pnlDetails->LoadCategories(m_dm);
    m_events.log(QStringLiteral("[LoadCategories] Finish"));
    m_events.log(QStringLiteral("[LoadOwners] Start"));
    pnlDetails->LoadOwners(m_dm);
    m_events.log(QStringLiteral("[LoadOwners] Finish"));
}

int TframeActions::count() const { return lvActions->topLevelItemCount(); }

void TframeActions::AddAction()
{
    // The row starts from a default-constructed action, so its required fields stay empty until
    // the panel fills them; ValidData catches any left empty.
    QTreeWidgetItem *row = lvActions->addAction(TActionClass());
    lvActions->selectRow(row);
    lvActions->setFocus();
}

void TframeActions::SelectItem()
{
    // m_loading is held for the whole load, so any changed signal the panel emits while its fields
    // are being set is ignored by SaveActionDetails instead of writing half-loaded values into the
    // action.
    m_loading = true;
    const QList<QTreeWidgetItem *> selected = lvActions->selectedItems();
    // With nothing selected the panel is hidden, so it never shows an action that has no row.
    if (selected.isEmpty()) {
        pnlDetails->hide();
    } else {
        m_events.log(QStringLiteral("[LoadActionDetails] Start"));
        // Only the first selected row is used; the panel shows one action at a time.
        pnlDetails->load(*lvActions->action(selected.first()));
        pnlDetails->show();
        m_events.log(QStringLiteral("[LoadActionDetails] Finish"));
    }
    m_loading = false;
}

void TframeActions::SaveActionDetails()
{
    // Edits raised while SelectItem is loading the panel are dropped here.
    if (m_loading)
        return;
    const QList<QTreeWidgetItem *> selected = lvActions->selectedItems();
    if (selected.isEmpty())
        return;
    m_events.log(QStringLiteral("[SaveActionDetails] Start"));
    QTreeWidgetItem *row = selected.first();
    // The panel's values go into the row's own action, then refresh redraws the row so its columns
    // show them at once.
    pnlDetails->store(*lvActions->action(row), false);
    lvActions->refresh(row);
    m_events.log(QStringLiteral("[SaveActionDetails] Finish"));
}

void TframeActions::DeleteAction()
{
    const QList<QTreeWidgetItem *> selected = lvActions->selectedItems();
    // With no selection there is nothing to delete, so the user is told and nothing changes.
    if (selected.isEmpty()) {
        Messages::error(QStringLiteral("Select action to delete first!"));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Delete action?")))
        return;
    // Deleting the item takes it out of the tree, so rows(), count() and the saves no longer see
    // it; this happens only after the user confirms.
    delete selected.first();
}

// Rows are checked in list order and the first incomplete one ends the check. For example, with
// rows 1 and 3 incomplete only row 1 is reported. The row is selected before firstMissing is
// called, so the message refers to that row's action.
bool TframeActions::ValidData()
{
    for (QTreeWidgetItem *row : lvActions->rows()) {
        const TActionClass &a = *lvActions->action(row);
        if (a.category.isEmpty() || a.owner.isEmpty() || a.status.isEmpty() || a.priority.isEmpty() ||
            a.actionToBeTaken.isEmpty()) {
            lvActions->selectRow(row);
            const QString message = pnlDetails->firstMissing({ActionDetails::Category, ActionDetails::Owner,
                                                              ActionDetails::Status, ActionDetails::Priority,
                                                              ActionDetails::ActionToBeTaken});
            Messages::error(message);
            return false;
        }
    }
    return true;
}

// Each row gets its own number from GenALNBR and a fresh TActionLinks set by the caller's link
// function. All rows share the same description and record type. A failed row does not stop the
// loop: later rows are still saved and the result is false. With no rows nothing is saved and the
// result is true.
bool TframeActions::saveAll(const QString &tag, const QString &startDetail, const QString &description,
                            const QString &recordType, const std::function<void(TActionLinks &)> &link)
{
    m_events.log(QLatin1Char('[') + tag + QStringLiteral("] Start") + startDetail);
    bool all = true;
    for (QTreeWidgetItem *row : lvActions->rows()) {
        const int nbr = m_dm.GenALNBR();
        // links is rebuilt for each row, so every save starts from default links with only the
        // caller's field set.
        TActionLinks links;
        link(links);
        // The description column holds 80 characters; a long record name must not lose the action.
        if (!m_dm.ActionSave(nbr, lvActions->action(row)->toRec(), description.left(80), recordType, links))
            all = false;
    }
    m_events.log(QLatin1Char('[') + tag + QStringLiteral("] Finish"));
    return all;
}

// For example, number 12 and name Stores give the description "RA: 12 Stores" and record type RA,
// with raNbr 12 on every action.
bool TframeActions::SaveRAActions(int number, const QString &name)
{
    return saveAll(QStringLiteral("SaveRAActions"),
                   QStringLiteral(" (ANBR: ") + QString::number(number) + QStringLiteral(", AName: ") + name + ')',
                   QStringLiteral("RA: ") + QString::number(number) + QLatin1Char(' ') + name, QStringLiteral("RA"),
                   [number](TActionLinks &l) { l.raNbr = number; });
}

// The number only goes into dseAssessmentNbr and the start log; the description is built from the
// user name and the short date.
bool TframeActions::SaveASActions(int number, const QString &userName, const QDate &date)
{
    const QString d = ActionListView::shortDate(date);
    return saveAll(QStringLiteral("SaveASActions"),
                   QStringLiteral(" (ANBR: ") + QString::number(number) + QStringLiteral(", AUserName: ") + userName +
                       QStringLiteral(", ADate: ") + d + ')',
                   QStringLiteral("DSE Ass: ") + userName + QLatin1Char(' ') + d, QStringLiteral("DSE"),
                   [number](TActionLinks &l) { l.dseAssessmentNbr = number; });
}

// For example, number 7 for person Smith gives a description starting "FA: 7 Smith ", followed by
// the short date, and faNbr 7.
bool TframeActions::SaveFAActions(int number, const QString &personName, const QDate &date)
{
    const QString d = ActionListView::shortDate(date);
    return saveAll(QStringLiteral("SaveFAActions"),
                   QStringLiteral(" (ANBR: ") + QString::number(number) + QStringLiteral(", APersonName: ") +
                       personName + QStringLiteral(", ADate: ") + d + ')',
                   QStringLiteral("FA: ") + QString::number(number) + QLatin1Char(' ') + personName + QLatin1Char(' ') + d,
                   QStringLiteral("FA"), [number](TActionLinks &l) { l.faNbr = number; });
}

// Described as the accident editor describes its own new actions.
bool TframeActions::SaveARActions(int number)
{
    // For example, accident 42 gives "AR: Accident No. 42", record type AR and accidentNbr 42 on
    // each action.
    return saveAll(QStringLiteral("SaveARActions"), QStringLiteral(" (ANBR: ") + QString::number(number) + ')',
                   QStringLiteral("AR: Accident No. ") + QString::number(number), QStringLiteral("AR"),
                   [number](TActionLinks &l) { l.accidentNbr = number; });
}
