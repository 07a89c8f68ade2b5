#pragma once

#include "crv_data_export.h"
#include "data/Messages.h"

#include <functional>

// A folder picked (where to write a pack of files), beside the message service and answered the
// same way: the UI installs a real dialog, tests take what was answered in advance, and without
// either it is the file prompt's answer.
namespace Messages {

using FolderPresenter = std::function<QString(const FilePrompt &)>;

// Empty when the user cancelled.
CRV_DATA_EXPORT QString askFolder(const FilePrompt &prompt);
CRV_DATA_EXPORT void setFolderPresenter(FolderPresenter presenter);
// For tests: answers used first, in order (an empty text cancels).
CRV_DATA_EXPORT void answerNextFolder(const QString &folder);

} // namespace Messages
