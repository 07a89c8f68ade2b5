/*
 * Shows and hides an editor's follow-up widgets according to the answer displayed in a question's
 * combo box. Rules are appended with add, each question's box is registered with setQuestion, and
 * each follow-up column's widgets with setWidgets. apply walks the rules for one question, sets
 * the visibility of the follow-up widgets, may clear their columns in the record and may focus the
 * first one. Choosing a text in a registered box runs apply for that column, and widgets
 * registered later are only touched by the next apply.
 */
#include "ui/editors/FollowUpRules.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "ui/controls/DBChoiceControls.h"

#include <QWidget>

FollowUpRules::FollowUpRules(Dataset *record, QObject *parent) : QObject(parent), m_record(record) {}

void FollowUpRules::add(const FollowUpRule &rule)
{
    m_rules.append(rule);
}

void FollowUpRules::setQuestion(const QString &column, DBComboBox *box)
{
    m_questions.insert(column, box);
    // The column is captured by value, so each box runs the rules of its own question, with
    // moveFocus left at true.
    connect(box, &DBComboBox::textChosen, this, [this, column] { apply(column); });
}

void FollowUpRules::setWidgets(const QString &column, const QList<QWidget *> &widgets)
{
    // QPointer lets apply skip a widget that has been deleted since it was registered.
    QList<QPointer<QWidget>> list;
    for (QWidget *w : widgets)
        list.append(w);
    // QHash::insert replaces any earlier list for the same column rather than adding to it.
    m_widgets.insert(column, list);
}

QString FollowUpRules::answer(const QString &question) const
{
    const DBComboBox *box = m_questions.value(question);
    // A question with no registered box, or whose box has been deleted, answers with a null
    // string.
    return box ? box->currentText() : QString();
}

void FollowUpRules::apply(const QString &question, bool moveFocus)
{
    const QString given = answer(question);
    for (const FollowUpRule &rule : std::as_const(m_rules)) {
        if (rule.question != question) continue;
        // This compares two booleans. For example, with answers {"Yes"}, showOnMatch false and the
        // answer "No", contains gives false, which equals showOnMatch, so show is true.
        const bool show = rule.answers.contains(given) == rule.showOnMatch;
        QWidget *first = nullptr;
        for (const QString &column : rule.followUps) {
            const QList<QPointer<QWidget>> widgets = m_widgets.value(column);
            for (const QPointer<QWidget> &w : widgets)
                if (w) w->setVisible(show);
            // first is the first widget registered for the first follow-up column that has any
            // widgets.
            if (!first && !widgets.isEmpty()) first = widgets.first();
            // Columns are cleared only while the record is being edited, and only when they are
            // not already null, so merely viewing a record leaves it unchanged.
            if (!show && rule.emptyWhenHidden && m_record && m_record->isEditing()) {
                runCommand([&] {
                    if (!m_record->isNull(column)) m_record->setValue(column, QVariant());
                });
            }
        }
        if (show && moveFocus && rule.focusWhenShown && first) first->setFocus();
    }
}
