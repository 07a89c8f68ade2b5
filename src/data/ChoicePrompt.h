#pragma once

#include "crv_data_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A question answered by picking one of a list or typing an answer of one's own (a reason, say),
// beside the message service and answered the same way: the UI installs a real dialog, headless
// tools and tests take what was answered in advance, and without either it is cancelled.
namespace Messages {

struct ChoicePrompt
{
    QString title;
    QString text;
    QStringList choices;
    int maxLength = 0; // 0: no limit
};

using ChoicePresenter = std::function<std::optional<QString>(const ChoicePrompt &)>;

// The answer, trimmed; nullopt when cancelled or left empty.
CRV_DATA_EXPORT std::optional<QString> askChoice(const ChoicePrompt &prompt);
CRV_DATA_EXPORT void setChoicePresenter(ChoicePresenter presenter);

// For tests: answers used first, in order (nullopt cancels); every prompt shown is logged.
CRV_DATA_EXPORT void answerNextChoice(const std::optional<QString> &answer);
CRV_DATA_EXPORT QList<ChoicePrompt> choiceLog();
CRV_DATA_EXPORT void resetChoices();

} // namespace Messages
