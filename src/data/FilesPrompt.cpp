/*
 * Answers a multi-file prompt from the first scripted list if there is one, else from the
 * installed presenter. Without either it uses the single-file prompt: its one name becomes a
 * one-element list, and its empty answer becomes an empty list. Presenter and script share one
 * function-local static.
 */
#include "data/FilesPrompt.h"

namespace Messages {

namespace {

struct FilesState
{
    FilesPresenter presenter;
    QList<QStringList> scripted;
};

FilesState &filesState()
{
    static FilesState s;
    return s;
}

} // namespace

QStringList askFileNames(const FilePrompt &prompt)
{
    FilesState &s = filesState();
    if (!s.scripted.isEmpty()) return s.scripted.takeFirst();
    if (s.presenter) return s.presenter(prompt);
    const QString one = askFileName(prompt);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

void setFilesPresenter(FilesPresenter presenter)
{
    filesState().presenter = std::move(presenter);
}

void answerNextFiles(const QStringList &fileNames)
{
    filesState().scripted.append(fileNames);
}

} // namespace Messages
