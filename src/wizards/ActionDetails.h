#pragma once

#include "wizards/TActionClass.h"

#include <QWidget>

class CheckedDateEdit;
class QComboBox;
class QPlainTextEdit;
class TdmDM;

// The eight fields of an action, as the action list frame's detail panel and the action window
// show them: "Category", "Owner", "Status", "Status Date" (read-only), "Priority",
// "To be Completed by", "Action to be Taken" and "Notes". The lists cannot take other values.
class ActionDetails : public QWidget
{
    Q_OBJECT
public:
    explicit ActionDetails(QWidget *parent = nullptr);

    // Categories and owners from the database, through the wizard's read transaction.
    void LoadCategories(TdmDM &dm);
    void LoadOwners(TdmDM &dm);
    // Each list selects the entry equal to the text, or none.
    void load(const TActionClass &a);
    // Copies the fields into the action; the status date only when asked.
    void store(TActionClass &a, bool withStatusDate) const;

    enum Field { Category, Owner, Status, Priority, ActionToBeTaken };
    // The first empty field in the order given, with its message; the control gets the focus.
    // Empty when all are filled.
    QString firstMissing(const QList<Field> &order);

    QComboBox *cbCategory, *cbOwner, *cbStatus, *cbPriority;
    CheckedDateEdit *dtStatusDate, *dtCompleteBy;
    QPlainTextEdit *mmActionToBeTaken, *mmNotes;

    static const QStringList &statuses();
    static const QStringList &priorities();

signals:
    // The user changed a field (not the status date, which is never edited).
    void changed();
};

// Selects the entry whose text equals the text exactly, or none.
void selectText(QComboBox *box, const QString &text);
