#pragma once

#include "wizards/WizardEvents.h"

#include <QDialog>

#include <QHash>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TdmDM;

// One page of a wizard's way through: whether the answers lead through it, and what Next does
// when the user leaves it.
struct WizardStep
{
    const char *page;
    // Whether the answers given so far lead through this page; none: always.
    std::function<bool()> when = {};
    // The checks and the work of Next on this page; false keeps the user on it.
    std::function<bool()> next = {};
    // Next here is the wizard's Finish: Back is hidden and Next disabled before next runs.
    bool finish = false;
};

// A wizard's pages in their order. The shell reads it for Next and Back, for the step shown
// beside each page's title and for the Finish caption.
struct WizardFlow
{
    std::vector<WizardStep> steps;
    // Next reads "Finish" on the finish page.
    bool finishCaption = false;
};

// What every wizard window shares: pages without tab headers, the buttons "< &Back",
// "&Next >" (default) and "E&xit" (cancel), the confirmation before leaving an unfinished
// wizard, the "created" flag the export reads, and the log lines of the window's life and of
// Next and Back. A wizard adds its pages and declares its way through them (WizardFlow).
class WizardShell : public QDialog
{
    Q_OBJECT
public:
    // className: the window's class name as the log shows it ("TfrmRAWizard").
    WizardShell(TdmDM &dm, const QString &className, EventStyle events, QWidget *host);
    ~WizardShell() override;

    // 1 once the main record is saved, 2 (not created) until then.
    int created() const { return m_created; }
    int newNumber() const { return m_newNumber; }
    bool isFinished() const;

    QStackedWidget *pcWizard = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnExit = nullptr;

    void reject() override;

protected:
    // A page named after its component ("tsDetails"), with its bold heading (none when empty)
    // and beside it "Step n of m"; the wizard fills the returned layout.
    QVBoxLayout *addPage(const QString &name, const QString &heading = {});
    QWidget *page(const QString &name) const;
    QWidget *activePage() const;
    QString activePageName() const;
    void showPage(const QString &name);
    // The result page: shown after the wizard's work, closing it needs no confirmation.
    void setResultPage(const QString &name) { m_resultPage = name; }
    // The record wizards' result page "tsResult": one bold centred line (lblResult) that the
    // save replaces with what failed.
    QLabel *addResultPage(const QString &text);

    // The size the wizard opens at: the size given, within the screen's free area and never
    // below what the pages need. The user may make it larger, and the memos grow with it.
    void setInitialSize(const QSize &preferred);
    // The wizard's pages, declared once; shows the first.
    void setFlow(WizardFlow flow);
    // Shows the step again after an answer that changes the way through the wizard.
    void updateStep();
    // Whether Next and Back also log their " Finish" line.
    void setLogActionFinish(bool on) { m_logFinish = on; }
    // Called once the window has agreed to close, before it goes.
    virtual void closing() {}
    // A record wizard's Finish is one user save: save writes everything and calls failed() for
    // each line the result page must show; then it is committed whole or not at all. Created
    // only when committed; otherwise the result page lists every failed line and Back returns
    // to the page Finish was pressed on, with everything entered still there.
    void runFinishSave(const std::function<void()> &save);
    // A record wizard's last input page: its Next is Finish, which runs save as above.
    WizardStep finishStep(const char *page, std::function<void()> save);
    void failed(const QString &line) { m_failures.append(line); }
    // A failed line naming what failed, so the user knows what to correct: "message (what)".
    void failed(const char *message, const QString &what)
    {
        failed(what.isEmpty() ? QString::fromLatin1(message)
                              : QString::fromLatin1(message) + QStringLiteral(" (") + what + QLatin1Char(')'));
    }
    // What the save wrote, for the result page: count more of the thing named.
    void saved(const QString &one, const QString &many, int count = 1);
    // What the result page puts before the new record's number ("Risk Assessment No.").
    void setRecordCaption(const QString &caption) { m_recordCaption = caption; }
    void setNextCaption(const QString &caption);
    void showEvent(QShowEvent *event) override;

    TdmDM &dm() const { return m_dm; }
    const EventLog &events() const { return m_events; }
    void log(const QString &message) const { m_events.log(message); }
    // Loaders and savers: "[Name] Start" ... "[Name] Finish".
    void logStart(const QString &name) const { log(QLatin1Char('[') + name + QStringLiteral("] Start")); }
    void logFinish(const QString &name) const { log(QLatin1Char('[') + name + QStringLiteral("] Finish")); }

    int m_created = 2;
    int m_newNumber = -1;
    // Set while the window closes: edits then write back nothing.
    bool m_closingGuard = false;

private:
    void next();
    void back();
    void goNext(const QString &tab);
    void goBack(const QString &tab);
    void enterStep(int index, bool setCaption);
    int stepIndex(const QString &page) const;
    // The nearest step before (-1) or after (+1) the one given that the answers lead through.
    int neighbour(int index, int direction) const;
    // Hides Back and disables Next before the work of Finish starts.
    void startFinish();
    QString savedText() const;

    TdmDM &m_dm;
    EventLog m_events;
    QString m_resultPage;
    QLabel *m_resultLabel = nullptr;
    QLabel *m_savedLabel = nullptr;
    QHash<QWidget *, QLabel *> m_stepLabels;
    WizardFlow m_flow;
    QString m_recordCaption;
    // What the save wrote: each thing in the order first saved, with its count.
    struct Saved
    {
        QString one, many;
        int count = 0;
    };
    QList<Saved> m_saved;
    QString m_resultText;
    QString m_finishPage, m_finishCaption;
    QStringList m_failures;
    bool m_canRetry = false;
    bool m_logFinish = false;
    bool m_shown = false;
};
