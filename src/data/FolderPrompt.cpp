/*
 * Answers a folder prompt from the first scripted text if there is one, else from the installed
 * presenter, else from Messages::askFileName with the same prompt; presenter and script live in
 * one function-local static.
 */
#include "data/FolderPrompt.h"

namespace Messages {

namespace {

struct FolderState
{
    FolderPresenter presenter;
    QStringList scripted;
};

FolderState &folderState()
{
    static FolderState s;
    return s;
}

} // namespace

QString askFolder(const FilePrompt &prompt)
{
    FolderState &s = folderState();
    if (!s.scripted.isEmpty()) return s.scripted.takeFirst();
    if (s.presenter) return s.presenter(prompt);
    return askFileName(prompt);
}

void setFolderPresenter(FolderPresenter presenter)
{
    folderState().presenter = std::move(presenter);
}

void answerNextFolder(const QString &folder)
{
    folderState().scripted.append(folder);
}

} // namespace Messages
