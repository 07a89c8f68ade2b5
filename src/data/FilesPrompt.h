#pragma once

#include "crv_data_export.h"
#include "data/Messages.h"

#include <QStringList>

#include <functional>

// Several files picked at once (files to attach), beside the message service and answered the
// same way: the UI installs a real dialog, tests take what was answered in advance, and without
// either it is the single-file prompt's answer.
namespace Messages {

using FilesPresenter = std::function<QStringList(const FilePrompt &)>;

// Empty when the user cancelled.
CRV_DATA_EXPORT QStringList askFileNames(const FilePrompt &prompt);
CRV_DATA_EXPORT void setFilesPresenter(FilesPresenter presenter);
// For tests: answers used first, in order (an empty list cancels).
CRV_DATA_EXPORT void answerNextFiles(const QStringList &fileNames);

} // namespace Messages
