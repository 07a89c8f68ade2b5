/*
 * Keeps one process-wide State that every prompt goes through. show() logs each message, then
 * answers from the scripted queue if it has any, else from the installed presenter, else prints
 * the text to stderr and returns cautiousAnswer. File prompts take the same order in askOnce, with
 * an empty name standing for cancel. askFileName adds the save rules on top and asks its replace
 * question through show() itself. Busy reports its start and end to the busy presenter when one is
 * installed.
 */
#include "data/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace Messages {

namespace {

struct State
{
    Presenter presenter;
    FilePresenter filePresenter;
    BusyPresenter busyPresenter;
    QList<Answer> scripted;
    QStringList scriptedFiles;
    bool hasScriptedFiles = false;
    QList<Message> log;
    QList<FilePrompt> fileLog;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

// The answer that changes nothing for each button set: YesNo gives No and OkCancel gives Cancel,
// while a lone Ok can only be Ok.
Answer cautiousAnswer(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    // Reached only for a value outside the enum.
    return Answer::Ok;
}

Answer show(const Message &message)
{
    State &s = state();
    // Logged before an answer is chosen, so scripted and headless runs log the same messages as
    // interactive ones.
    s.log.append(message);
    if (!s.scripted.isEmpty())
        return s.scripted.takeFirst();
    if (s.presenter)
        return s.presenter(message);
    // Headless: say it where an administrator sees it, and take the cautious answer.
    QTextStream(stderr) << message.text << '\n';
    return cautiousAnswer(message.buttons);
}

Answer show(Kind kind, const QString &text, Buttons buttons, const QString &title)
{
    return show(Message{kind, buttons, text, title});
}

void setPresenter(Presenter presenter) { state().presenter = std::move(presenter); }

void setBusyPresenter(BusyPresenter presenter) { state().busyPresenter = std::move(presenter); }

Busy::Busy(const QString &what) : m_what(what)
{
    if (state().busyPresenter) state().busyPresenter(m_what, true);
}

Busy::~Busy()
{
    if (state().busyPresenter) state().busyPresenter(m_what, false);
}

namespace {
QString askOnce(const FilePrompt &prompt)
{
    State &s = state();
    s.fileLog.append(prompt);
    if (!s.scriptedFiles.isEmpty())
        return s.scriptedFiles.takeFirst();
    if (s.filePresenter)
        return s.filePresenter(prompt);
    return QString();
}
} // namespace

QString askFileName(const FilePrompt &prompt)
{
    for (;;) {
        QString name = askOnce(prompt);
        // Open prompts and cancellations return at once; only a chosen save name goes through the
        // checks below.
        if (name.isEmpty() || !prompt.save)
            return name;
        // With defaultSuffix pdf, report becomes report.pdf, while report.txt stays as typed.
        if (!prompt.defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QLatin1Char('.') + prompt.defaultSuffix;
        if (!QFileInfo::exists(name))
            return name;
        const Message replace{Kind::Question, Buttons::YesNo,
                              QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                  .arg(QDir::toNativeSeparators(name)),
                              prompt.title, true};
        // Any answer but Yes asks for another name. With no presenter the question gives No, so a
        // scripted run moves to its next scripted file name or ends with an empty one.
        if (show(replace) == Answer::Yes)
            return name;
    }
}

void setFilePresenter(FilePresenter presenter) { state().filePresenter = std::move(presenter); }

void answerNext(Answer answer) { state().scripted.append(answer); }
void answerNextFile(const QString &fileName) { state().scriptedFiles.append(fileName); }
QList<Message> log() { return state().log; }
QList<FilePrompt> fileLog() { return state().fileLog; }

QStringList texts()
{
    QStringList out;
    for (const Message &m : state().log)
        out.append(m.text);
    return out;
}

void clearLog()
{
    state().log.clear();
    state().fileLog.clear();
}

// Presenters stay installed; only the scripted answers and both logs are cleared.
void resetScript()
{
    state().scripted.clear();
    state().scriptedFiles.clear();
    clearLog();
}

} // namespace Messages
