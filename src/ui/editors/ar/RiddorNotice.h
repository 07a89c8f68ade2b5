#pragma once

#include "data/RiddorRules.h"

#include <QFrame>
#include <QPointer>

class Dataset;
class QLabel;
class QPushButton;

// The accident editor's RIDDOR notice above the tabs: which category the answers put the
// accident in, whether the authority must be told without delay and by when it must be
// reported, how late it was reported, or the decision recorded that it is not reportable. It
// never blocks and saves nothing: its buttons change the record shown as the user's own answers
// would ("Mark as RIDDOR Reportable" asks for "Yes"; the decision is recorded or undone in the
// record), and the editor's OK saves it.
class RiddorNotice : public QFrame
{
    Q_OBJECT
public:
    // accident: the accident shown; injured: its injured persons (a detail of accident).
    RiddorNotice(Dataset *accident, Dataset *injured, QWidget *parent = nullptr);

    // Reads the accident shown, its injured persons and today's date again.
    void refresh();
    const RiddorRules::Status &status() const { return m_status; }
    QLabel *message() const { return m_text; }
    QPushButton *markButton() const { return m_mark; }
    QPushButton *decideButton() const { return m_decide; }
    QPushButton *undoButton() const { return m_undo; }
    bool isOverdue() const;

    // What the notice says; empty when it has nothing to say. accident: the answers the status
    // was read from (the decision's reason, who and when).
    static QString textFor(const RiddorRules::Status &status, const RiddorRules::Accident &accident = {});

    // The reasons offered for a decision that the accident is not reportable.
    static QStringList decisionReasons();

signals:
    void markRequested();

private:
    RiddorRules::Accident readAccident() const;
    void decide();
    void undoDecision();
    // Puts the accident being shown into editing and sets the decision's two columns.
    void setDecision(const QVariant &reason, const QVariant &category);

    QPointer<Dataset> m_accident;
    QPointer<Dataset> m_injured;
    QLabel *m_text = nullptr;
    QPushButton *m_mark = nullptr;
    QPushButton *m_decide = nullptr;
    QPushButton *m_undo = nullptr;
    RiddorRules::Status m_status;
};
