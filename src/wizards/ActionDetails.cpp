/*
 * A form widget holds an action's category, owner, status, status date, priority, complete-by date
 * and two memo fields. LoadCategories and LoadOwners fill two lists from the database and should
 * run before load(), which selects the stored texts by exact match; store() copies the controls
 * back into a TActionClass. Edits to the four combos, the complete-by date and both memos emit
 * changed. firstMissing() checks the required fields in the caller's order and focuses the first
 * empty one.
 */
#include "wizards/ActionDetails.h"

#include "wizards/CheckedDateEdit.h"
#include "wizards/TdmDM.h"
#include "wizards/WizardLayout.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

// findText returns -1 for a text not in the list, which clears the selection, so a value missing
// from the loaded list shows as blank.
void selectText(QComboBox *box, const QString &text) { box->setCurrentIndex(box->findText(text, Qt::MatchExactly)); }

const QStringList &ActionDetails::statuses()
{
    // These four, in this order, are the only items the status box holds.
    static const QStringList s = {QStringLiteral("Not Started"), QStringLiteral("Complete"),
                                  QStringLiteral("In Progress"), QStringLiteral("On Hold")};
    return s;
}

const QStringList &ActionDetails::priorities()
{
    static const QStringList s = {QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low"),
                                  QStringLiteral("None")};
    return s;
}

ActionDetails::ActionDetails(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ActionDetails"));
    auto *g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setMinimumWidth(180);
        return c;
    };
    cbCategory = combo("cbCategory");
    cbOwner = combo("cbOwner");
    cbStatus = combo("cbStatus");
    cbStatus->addItems(statuses());
    // Index -1 leaves no status selected until the user picks one; firstMissing treats this as
    // missing.
    cbStatus->setCurrentIndex(-1);
    cbPriority = combo("cbPriority");
    cbPriority->addItems(priorities());
    cbPriority->setCurrentIndex(-1);
    dtStatusDate = new CheckedDateEdit(false, this);
    dtStatusDate->setObjectName(QStringLiteral("dtStatusDate"));
    // The status date is shown but cannot be edited here. store() writes it back only when asked
    // to.
    dtStatusDate->setEnabled(false);
    dtCompleteBy = new CheckedDateEdit(false, this);
    dtCompleteBy->setObjectName(QStringLiteral("dtCompleteBy"));
    mmActionToBeTaken = new QPlainTextEdit(this);
    mmActionToBeTaken->setObjectName(QStringLiteral("mmActionToBeTaken"));
    mmNotes = new QPlainTextEdit(this);
    mmNotes->setObjectName(QStringLiteral("mmNotes"));
    for (QPlainTextEdit *m : {mmActionToBeTaken, mmNotes}) {
        // With Tab changing focus, Tab moves to the next field instead of inserting a tab
        // character into the memo.
        m->setTabChangesFocus(true);
        m->setMinimumHeight(54);
    }

    // Two columns of short fields, then the two memos across.
    WizardLayout::addField(g, QStringLiteral("Category"), cbCategory, 0, 0);
    WizardLayout::addField(g, QStringLiteral("Owner"), cbOwner, 0, 2);
    WizardLayout::addField(g, QStringLiteral("Status"), cbStatus, 1, 0);
    WizardLayout::addField(g, QStringLiteral("Status Date"), dtStatusDate, 1, 2);
    WizardLayout::addField(g, QStringLiteral("Priority"), cbPriority, 2, 0);
    WizardLayout::addField(g, QStringLiteral("To be Completed by"), dtCompleteBy, 2, 2);
    WizardLayout::addField(g, QStringLiteral("Action to be Taken"), mmActionToBeTaken, 3, 0, 3);
    WizardLayout::addField(g, QStringLiteral("Notes"), mmNotes, 4, 0, 3);
    WizardLayout::markRequired({cbCategory, cbOwner, cbStatus, cbPriority, mmActionToBeTaken});
    // Columns 1 and 3 take spare width; columns 0 and 2 do not.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // Extra height goes to the two memo rows.
    g->setRowStretch(3, 1);
    g->setRowStretch(4, 1);
    setTabOrder(cbCategory, cbOwner);
    setTabOrder(cbOwner, cbStatus);
    setTabOrder(cbStatus, cbPriority);
    // The disabled status date is left out of the tab chain. Tab lands on the date edit inside the
    // complete-by control, not on its wrapper.
    setTabOrder(cbPriority, dtCompleteBy->dateEdit());
    setTabOrder(dtCompleteBy->dateEdit(), mmActionToBeTaken);
    setTabOrder(mmActionToBeTaken, mmNotes);

    // currentIndexChanged also fires when load() selects a text, so loading an action emits
    // changed.
    for (QComboBox *c : {cbCategory, cbOwner, cbStatus, cbPriority})
        connect(c, &QComboBox::currentIndexChanged, this, &ActionDetails::changed);
    connect(dtCompleteBy, &CheckedDateEdit::changed, this, &ActionDetails::changed);
    connect(mmActionToBeTaken, &QPlainTextEdit::textChanged, this, &ActionDetails::changed);
    connect(mmNotes, &QPlainTextEdit::textChanged, this, &ActionDetails::changed);
}

void ActionDetails::LoadCategories(TdmDM &dm)
{
    const QStringList categories =
        dm.listQuery(QStringLiteral("select ACTION_CATEGORY from ACTION_CATEGORY order by ACTION_CATEGORY"));
    // Blocking signals keeps clearing and refilling the list from emitting changed; they are
    // unblocked when the blocker goes out of scope.
    const QSignalBlocker block(cbCategory);
    cbCategory->clear();
    cbCategory->addItems(categories);
    // Any earlier selection is lost after the refill, so load() must run after this to show a
    // stored category.
    cbCategory->setCurrentIndex(-1);
}

void ActionDetails::LoadOwners(TdmDM &dm)
{
    const QStringList owners = dm.listQuery(QStringLiteral("select FULL_NAME from PERSON order by FULL_NAME"));
    const QSignalBlocker block(cbOwner);
    cbOwner->clear();
    cbOwner->addItems(owners);
    cbOwner->setCurrentIndex(-1);
}

void ActionDetails::load(const TActionClass &a)
{
    selectText(cbCategory, a.category);
    selectText(cbOwner, a.owner);
    selectText(cbStatus, a.status);
    selectText(cbPriority, a.priority);
    dtStatusDate->setDate(a.statusDate);
    dtCompleteBy->setDate(a.completeByDate);
    mmActionToBeTaken->setPlainText(a.actionToBeTaken);
    mmNotes->setPlainText(a.notes);
}

void ActionDetails::store(TActionClass &a, bool withStatusDate) const
{
    // currentText() is empty while nothing is selected, so an unchosen field is stored as an empty
    // string.
    a.category = cbCategory->currentText();
    a.owner = cbOwner->currentText();
    a.status = cbStatus->currentText();
    a.priority = cbPriority->currentText();
    if (withStatusDate)
        a.statusDate = dtStatusDate->date();
    a.completeByDate = dtCompleteBy->date();
    a.actionToBeTaken = mmActionToBeTaken->toPlainText();
    a.notes = mmNotes->toPlainText();
}

QString ActionDetails::firstMissing(const QList<Field> &order)
{
    // The fields are checked in the caller's order. With order {Status, Category} and both empty,
    // cbStatus gets focus and the result is "Field 'Status' must have a value!". If every field
    // has a value, the result is an empty string.
    for (Field f : order) {
        QWidget *control = nullptr;
        QString name;
        switch (f) {
        case Category: control = cbCategory->currentIndex() < 0 ? cbCategory : nullptr; name = QStringLiteral("Category"); break;
        case Owner: control = cbOwner->currentIndex() < 0 ? cbOwner : nullptr; name = QStringLiteral("Owner"); break;
        case Status: control = cbStatus->currentIndex() < 0 ? cbStatus : nullptr; name = QStringLiteral("Status"); break;
        case Priority: control = cbPriority->currentIndex() < 0 ? cbPriority : nullptr; name = QStringLiteral("Priority"); break;
        case ActionToBeTaken:
            // Only an empty memo counts as missing; text made only of spaces passes.
            control = mmActionToBeTaken->toPlainText().isEmpty() ? mmActionToBeTaken : nullptr;
            name = QStringLiteral("Action to be Taken");
            break;
        }
        if (control) {
            control->setFocus();
            return QStringLiteral("Field '") + name + QStringLiteral("' must have a value!");
        }
    }
    return QString();
}
