#pragma once

#include "data/RiddorRules.h"

#include <QFrame>
#include <QPointer>

class Dataset;
class QLabel;
class QPushButton;

// The accident editor's RIDDOR notice above the tabs: which category the answers put the
// accident in and by when it must be reported, or how late it was reported. It never blocks and
// changes nothing itself; its button asks for "RIDDOR Reportable" to be set to "Yes".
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
    bool isOverdue() const;

    // What the notice says; empty when it has nothing to say.
    static QString textFor(const RiddorRules::Status &status);

signals:
    void markRequested();

private:
    RiddorRules::Accident readAccident() const;

    QPointer<Dataset> m_accident;
    QPointer<Dataset> m_injured;
    QLabel *m_text = nullptr;
    QPushButton *m_mark = nullptr;
    RiddorRules::Status m_status;
};
