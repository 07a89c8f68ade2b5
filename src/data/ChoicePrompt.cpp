/*
 * Answers each prompt from a queue of scripted answers first, then the installed presenter, and
 * otherwise prints the prompt's text to stderr and cancels. All state sits in one function-local
 * static, and every prompt is logged before it is answered, so the log holds cancelled prompts
 * too.
 */
#include "data/ChoicePrompt.h"

#include <QTextStream>

namespace Messages {

namespace {

struct ChoiceState
{
    ChoicePresenter presenter;
    QList<std::optional<QString>> scripted;
    QList<ChoicePrompt> log;
};

ChoiceState &choiceState()
{
    static ChoiceState s;
    return s;
}

} // namespace

std::optional<QString> askChoice(const ChoicePrompt &prompt)
{
    ChoiceState &s = choiceState();
    s.log.append(prompt);
    std::optional<QString> answer;
    if (!s.scripted.isEmpty()) {
        answer = s.scripted.takeFirst();
    } else if (s.presenter) {
        answer = s.presenter(prompt);
    } else {
        QTextStream(stderr) << prompt.text << '\n';
        return std::nullopt;
    }
    if (!answer) return std::nullopt;
    QString text = answer->trimmed();
    // Truncation follows trimming: with maxLength 3, "  abcd " becomes "abcd", then "abc".
    if (prompt.maxLength > 0) text.truncate(prompt.maxLength);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

void setChoicePresenter(ChoicePresenter presenter)
{
    choiceState().presenter = std::move(presenter);
}

void answerNextChoice(const std::optional<QString> &answer)
{
    choiceState().scripted.append(answer);
}

QList<ChoicePrompt> choiceLog()
{
    return choiceState().log;
}

// The presenter stays installed.
void resetChoices()
{
    choiceState().scripted.clear();
    choiceState().log.clear();
}

} // namespace Messages
