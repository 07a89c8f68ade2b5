#pragma once

#include "wizards/WizardEvents.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TdmDM;

// What every wizard window shares: pages without tab headers, the buttons "< &Back",
// "&Next >" (default) and "E&xit" (cancel), the confirmation before leaving an unfinished
// wizard, the "created" flag the export reads, and the log lines of the window's life and of
// Next and Back. A wizard adds its pages and says what Next and Back do on each.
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
    // A page named after its component ("tsDetails"), with its bold heading (none when empty);
    // the wizard fills the returned layout.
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

    // Next on the page named; the wizard moves on or stays (its checks failed).
    virtual void NextAction(const QString &page) = 0;
    virtual void BackAction(const QString &page) = 0;
    // Whether Next and Back also log their " Finish" line.
    void setLogActionFinish(bool on) { m_logFinish = on; }
    // Called once the window has agreed to close, before it goes.
    virtual void closing() {}
    // Hides Back and disables Next before the work of Finish starts.
    void startFinish();
    // A record wizard's Finish is one user save: save writes everything and calls failed() for
    // each line the result page must show; then it is committed whole or not at all. Created
    // only when committed; otherwise the result page lists every failed line and Back returns
    // to the page Finish was pressed on, with everything entered still there.
    void runFinishSave(const std::function<void()> &save);
    void failed(const QString &line) { m_failures.append(line); }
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

    TdmDM &m_dm;
    EventLog m_events;
    QString m_resultPage;
    QLabel *m_resultLabel = nullptr;
    QString m_resultText;
    QString m_finishPage, m_finishCaption;
    QStringList m_failures;
    bool m_canRetry = false;
    bool m_logFinish = false;
    bool m_shown = false;
};
