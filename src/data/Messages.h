#pragma once

#include "crv_data_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The one place every message box, question and file prompt of the program goes through.
// Windows and rules never show a box themselves: the UI layer installs a presenter that
// shows real dialogs, headless tools print to stderr, and tests answer in advance.
namespace Messages {

enum class Kind { Information, Warning, Error, Question, Plain };
enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Message
{
    Kind kind = Kind::Plain;
    Buttons buttons = Buttons::Ok;
    QString text;
    QString title;
    // Enter gives the cautious answer: for questions whose Yes throws work away.
    bool cautiousDefault = false;
};

using Presenter = std::function<Answer(const Message &)>;

// The answer taken when nobody chose one (headless, Escape, the close box): the one that changes nothing.
CRV_DATA_EXPORT Answer cautiousAnswer(Buttons buttons);

CRV_DATA_EXPORT Answer show(const Message &message);
CRV_DATA_EXPORT Answer show(Kind kind, const QString &text, Buttons buttons = Buttons::Ok, const QString &title = {});

inline void information(const QString &text) { show(Kind::Information, text); }
inline void warning(const QString &text) { show(Kind::Warning, text); }
inline void error(const QString &text) { show(Kind::Error, text); }
inline void plain(const QString &text) { show(Kind::Plain, text); }
// A Yes/No confirmation; true for Yes.
inline bool confirm(const QString &text) { return show(Kind::Question, text, Buttons::YesNo) == Answer::Yes; }
// A Yes/No question whose Yes loses the user's changes; No is the default button.
inline bool confirmLoss(const QString &text)
{
    return show(Message{Kind::Question, Buttons::YesNo, text, {}, true}) == Answer::Yes;
}
inline Answer askYesNoCancel(const QString &text) { return show(Kind::Question, text, Buttons::YesNoCancel); }

CRV_DATA_EXPORT void setPresenter(Presenter presenter);

// File prompts. An empty result means the user cancelled.
struct FilePrompt
{
    bool save = false;
    QString title;
    QString filter; // "Firebird Database|*.FDB" style, as the windows describe it
    QString directory;
    QString suggestedName;
    // For save prompts: added to a name typed without one, before the question whether to
    // replace an existing file, so the question is about the file that will be written.
    QString defaultSuffix;
};
using FilePresenter = std::function<QString(const FilePrompt &)>;
// A save prompt asks here, not in the dialog, before a chosen file that exists is replaced;
// No asks for another name.
CRV_DATA_EXPORT QString askFileName(const FilePrompt &prompt);
CRV_DATA_EXPORT void setFilePresenter(FilePresenter presenter);

// Work the user waits for (an upgrade, say): the program shows it is busy while a Busy lives.
// The UI layer shows a wait cursor; headless tools show nothing.
using BusyPresenter = std::function<void(const QString &what, bool busy)>;
CRV_DATA_EXPORT void setBusyPresenter(BusyPresenter presenter);
class CRV_DATA_EXPORT Busy
{
public:
    explicit Busy(const QString &what);
    ~Busy();
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    QString m_what;
};

// For tests: answers given in advance are used first, in order; every message shown is logged.
CRV_DATA_EXPORT void answerNext(Answer answer);
CRV_DATA_EXPORT void answerNextFile(const QString &fileName);
CRV_DATA_EXPORT QList<Message> log();
CRV_DATA_EXPORT QList<FilePrompt> fileLog();
CRV_DATA_EXPORT QStringList texts();
CRV_DATA_EXPORT void clearLog();
CRV_DATA_EXPORT void resetScript();

} // namespace Messages
