#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

class Dataset;
class DBComboBox;
class QWidget;

// One question of a report whose answer shows or hides follow-up fields.
struct FollowUpRule
{
    QString question;            // the column whose displayed answer decides
    QStringList answers;         // the answers compared with
    bool showOnMatch = true;     // follow-ups shown for one of the answers, or else for any other
    QStringList followUps;       // the follow-up columns
    bool emptyWhenHidden = true; // hidden boxes are emptied (their columns, while the record is being edited)
    bool focusWhenShown = false; // the cursor goes into the first follow-up when shown
};

// The follow-up fields of an editor, declared as rows of rules: a question's rules run when the
// user answers it and whenever the editor asks (window shown, tab brought to the front).
class FollowUpRules : public QObject
{
    Q_OBJECT
public:
    FollowUpRules(Dataset *record, QObject *parent);

    void add(const FollowUpRule &rule);
    // The question's answer box: an answer the user gives runs its rules.
    void setQuestion(const QString &column, DBComboBox *box);
    // What shows and hides with a follow-up column: its box first (it takes the cursor and is
    // emptied), then its caption and whatever else belongs to it.
    void setWidgets(const QString &column, const QList<QWidget *> &widgets);

    // moveFocus: a follow-up shown takes the cursor where its rule says so.
    void apply(const QString &question, bool moveFocus = true);
    QString answer(const QString &question) const;

private:
    Dataset *m_record;
    QVector<FollowUpRule> m_rules;
    QHash<QString, QPointer<DBComboBox>> m_questions;
    QHash<QString, QList<QPointer<QWidget>>> m_widgets;
};
