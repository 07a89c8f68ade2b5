/*
 * Builds and runs the modal dialog that edits one action: an ActionDetails panel holds the fields,
 * with Save and Cancel below it. The static edit call keeps the order the dialog needs. FormInit
 * fills the category and owner lists and the default dates. LoadAction then lays the action's own
 * values over those defaults. exec shows the window, and SaveAction copies the panel back into the
 * action only after Save has passed ValidData and accepted.
 */
#include "wizards/TfrmAction.h"

#include "data/Clock.h"
#include "data/Messages.h"
#include "wizards/ActionDetails.h"
#include "wizards/CheckedDateEdit.h"
#include "wizards/TActionClass.h"
#include "wizards/TdmDM.h"
#include "wizards/WizardLayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAction::TfrmAction(TdmDM &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_events{&dm.logger(), QStringLiteral("TfrmAction"), EventStyle::Frame}
{
    setObjectName(QStringLiteral("TfrmAction"));
    setWindowTitle(QStringLiteral("Action"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *v = new QVBoxLayout(this);
    pnlDetails = new ActionDetails(this);
    v->addWidget(pnlDetails, 1);
    btnSave = loggedButton(QStringLiteral("Save"), QStringLiteral("btnSave"), m_events, this);
    btnCancel = loggedButton(QStringLiteral("Cancel"), QStringLiteral("btnCancel"), m_events, this);
    v->addLayout(WizardLayout::buttonRow({btnSave, btnCancel}));
    // Save closes the dialog only when ValidData passes; otherwise the error is shown and the
    // window stays open with the values as entered.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (ValidData())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAction::FormInit()
{
    m_events.log(QStringLiteral("[FormInit] Start"));
    pnlDetails->LoadCategories(m_dm);
    pnlDetails->LoadOwners(m_dm);
    pnlDetails->dtStatusDate->setDate(Clock::today());
    // Complete-by defaults to one day after today's status date, so a new action is not due on the
    // day it is raised; LoadAction may replace both dates.
    pnlDetails->dtCompleteBy->setDate(Clock::today().addDays(1));
    m_events.log(QStringLiteral("[FormInit] Finish"));
}

void TfrmAction::LoadAction(const TActionClass &a)
{
    m_events.log(QStringLiteral("[LoadAction] Start"));
    pnlDetails->load(a);
    m_events.log(QStringLiteral("[LoadAction] Finish"));
}

void TfrmAction::SaveAction(TActionClass &a) const
{
    m_events.log(QStringLiteral("[SaveAction] Start"));
    pnlDetails->store(a, true);
    m_events.log(QStringLiteral("[SaveAction] Finish"));
}

bool TfrmAction::ValidData()
{
    const QString message =
        pnlDetails->firstMissing({ActionDetails::Category, ActionDetails::Owner, ActionDetails::Priority,
                                  ActionDetails::Status, ActionDetails::ActionToBeTaken});
    // An empty message means none of the five listed fields is missing; any other text is shown as
    // the error.
    if (message.isEmpty())
        return true;
    Messages::error(message);
    return false;
}

bool TfrmAction::edit(TdmDM &dm, QWidget *parent, TActionClass &a)
{
    TfrmAction w(dm, parent);
    w.FormInit();
    w.LoadAction(a);
    // As wide as the categories and names need; the memos take what the window adds.
    w.resize(qMax(w.sizeHint().width(), 620), qMax(w.minimumSizeHint().height(), 360));
    // Cancel, or closing the window, rejects the dialog, so the action is left untouched and false
    // is returned.
    if (w.exec() != QDialog::Accepted)
        return false;
    w.SaveAction(a);
    return true;
}
