/*
 * Builds the dialog every wizard shares: a stack of pages above a sunken line and the Back, Next
 * and Exit buttons, with Next and Back driven by the declared WizardFlow. Next finds the step of
 * the active page, runs its next check and moves to the nearest later step whose when() holds;
 * Back moves to the nearest earlier one, or, after a failed Finish, returns to the page Finish was
 * pressed on. runFinishSave wraps a wizard's save in the data module's beginSave and then endSave
 * or cancelSave, and fills the result page with either what was saved or the lines that failed.
 * showEvent fixes the tab order once, at the first show, so pages added later would come after the
 * buttons in it.
 */
#include "wizards/WizardShell.h"

#include "data/Messages.h"
#include "fb/Error.h"
#include "wizards/TdmDM.h"
#include "wizards/WizardLayout.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

// m_events is built from the data module's logger, the class name and the style before the body
// runs, so the "Form created" line at the end already goes through it.
WizardShell::WizardShell(TdmDM &dm, const QString &className, EventStyle events, QWidget *host)
    : QDialog(host), m_dm(dm), m_events{&dm.logger(), className, events}
{
    setObjectName(className);
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *outer = new QVBoxLayout(this);
    pcWizard = new QStackedWidget(this);
    pcWizard->setObjectName(QStringLiteral("pcWizard"));
    // Stretch 1 gives the pages all the spare height; the line and the button row keep their own.
    outer->addWidget(pcWizard, 1);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnBack = loggedButton(QStringLiteral("< &Back"), QStringLiteral("btnBack"), m_events, this);
    btnNext = loggedButton(QStringLiteral("&Next >"), QStringLiteral("btnNext"), m_events, this);
    btnExit = loggedButton(QStringLiteral("E&xit"), QStringLiteral("btnExit"), m_events, this);
    btnNext->setDefault(true);
    // Back starts disabled: the first step has nothing before it, and setFlow and goBack keep this
    // in step later.
    btnBack->setEnabled(false);
    for (QPushButton *b : {btnBack, btnNext, btnExit}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    // The row holds the stretch at index 0, then Back, Next and Exit at 1 to 3, so a spacing
    // inserted at 3 puts 12 pixels between Next and Exit only.
    buttons->insertSpacing(3, 12);
    outer->addLayout(buttons);
    connect(btnNext, &QPushButton::clicked, this, &WizardShell::next);
    connect(btnBack, &QPushButton::clicked, this, &WizardShell::back);
    // Exit goes through the overridden reject, so it asks the same confirmation as Escape or
    // closing the window.
    connect(btnExit, &QPushButton::clicked, this, &WizardShell::reject);
    log(QStringLiteral("Form created"));
}

WizardShell::~WizardShell()
{
    log(QStringLiteral("Form destroyed"));
}

// The title row holds either the heading or a stretch, so the step label stays at the right either
// way; that label is filed under the page widget for updateStep to find, and pages join the stack
// in the order of these calls.
QVBoxLayout *WizardShell::addPage(const QString &name, const QString &heading)
{
    auto *p = new QWidget(pcWizard);
    p->setObjectName(name);
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(12, 8, 12, 8);
    auto *title = new QHBoxLayout;
    if (!heading.isEmpty()) {
        auto *h = new QLabel(heading, p);
        h->setObjectName(name + QStringLiteral("Heading"));
        WizardLayout::makeHeading(h);
        title->addWidget(h, 1);
    } else {
        title->addStretch(1);
    }
    auto *step = new QLabel(p);
    step->setObjectName(name + QStringLiteral("Step"));
    step->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    title->addWidget(step);
    m_stepLabels.insert(p, step);
    v->addLayout(title);
    // The gap under the title only follows a real heading; a page without one starts its content
    // right below the step label.
    if (!heading.isEmpty()) v->addSpacing(6);
    pcWizard->addWidget(p);
    return v;
}

// Adds the page "tsResult" as the last page so far and registers it as the result page; the labels
// and the text are kept so runFinishSave can write into them later.
QLabel *WizardShell::addResultPage(const QString &text)
{
    const QString name = QStringLiteral("tsResult");
    QVBoxLayout *v = addPage(name);
    // A failed Finish can list many lines: they scroll instead of growing the window.
    auto *scroll = new QScrollArea(page(name));
    scroll->setObjectName(QStringLiteral("sbResult"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *lines = new QWidget;
    auto *column = new QVBoxLayout(lines);
    auto *label = new QLabel(text, lines);
    label->setObjectName(QStringLiteral("lblResult"));
    WizardLayout::makeBold(label);
    auto *savedLabel = new QLabel(lines);
    savedLabel->setObjectName(QStringLiteral("lblSaved"));
    for (QLabel *l : {label, savedLabel}) {
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    column->addStretch(1);
    column->addWidget(label);
    column->addWidget(savedLabel);
    column->addStretch(1);
    scroll->setWidget(lines);
    v->addWidget(scroll, 1);
    setResultPage(name);
    m_resultLabel = label;
    m_savedLabel = savedLabel;
    // The first text is kept so that a successful save after a failed one shows it again in place
    // of the failure lines.
    m_resultText = text;
    return label;
}

QWidget *WizardShell::page(const QString &name) const
{
    // findChild searches recursively, so this returns the first descendant of the stack with that
    // object name, or null when none has it.
    return pcWizard->findChild<QWidget *>(name);
}

QWidget *WizardShell::activePage() const
{
    return pcWizard->currentWidget();
}

QString WizardShell::activePageName() const
{
    return activePage() ? activePage()->objectName() : QString();
}

namespace {

// The first control of a page the user can type into, in tab order.
QWidget *firstControl(QWidget *page)
{
    // Walks the focus chain from the widget after the page, stopping at null, at the page itself
    // or at the first widget outside it, so the loop ends even when the chain comes full circle.
    for (QWidget *w = page->nextInFocusChain(); w && w != page && page->isAncestorOf(w); w = w->nextInFocusChain()) {
        // isVisibleTo(page) rather than isVisible lets this work on a page before the dialog is
        // shown.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) return w;
    }
    return nullptr;
}

} // namespace

void WizardShell::showPage(const QString &name)
{
    QWidget *p = page(name);
    // An unknown name leaves the current page and focus as they were.
    if (!p) return;
    pcWizard->setCurrentWidget(p);
    if (QWidget *w = firstControl(p)) w->setFocus(Qt::OtherFocusReason);
}

void WizardShell::showEvent(QShowEvent *event)
{
    // Runs only on the first show; later shows of the same dialog keep the order already set.
    if (!m_shown) {
        m_shown = true;
        // The buttons were made before the pages: Tab reaches them after the page's controls.
        QWidget *last = this;
        // Finds the widget that currently ends the focus chain, so the buttons can be moved after
        // everything the pages added.
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            last = w;
        for (QPushButton *b : {btnBack, btnNext, btnExit}) {
            // setTabOrder(last, b) places b right after last; a button already last in the chain
            // is not ordered after itself.
            if (b != last) setTabOrder(last, b);
            last = b;
        }
        if (QWidget *p = activePage()) {
            if (QWidget *w = firstControl(p)) w->setFocus(Qt::OtherFocusReason);
        }
    }
    QDialog::showEvent(event);
}

bool WizardShell::isFinished() const
{
    // Back is hidden from startFinish until a failed save shows it again, so only a result page
    // reached by a committed save counts as finished; after a failure Exit still asks for
    // confirmation.
    return !m_resultPage.isEmpty() && activePageName() == m_resultPage && btnBack->isHidden();
}

void WizardShell::startFinish()
{
    // The page and the Next caption are remembered for goBack's retry path after a failed save.
    m_finishPage = activePageName();
    m_finishCaption = btnNext->text();
    m_canRetry = false;
    btnBack->hide();
    btnNext->setEnabled(false);
}

void WizardShell::runFinishSave(const std::function<void()> &save)
{
    m_failures.clear();
    m_saved.clear();
    // Not created until the commit below succeeds, whatever an earlier attempt left.
    m_created = 2;
    m_dm.beginSave();
    QString why;
    // Any exception from save ends it and becomes the reason text; the lines save passed to
    // failed() stop the commit just the same.
    try {
        save();
    } catch (const fb::Error &e) {
        why = e.text();
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    } catch (...) {
        why = QStringLiteral("unknown failure");
    }
    bool committed = false;
    // Commits only with no failed line and no exception; endSave can still fail, and then its
    // error becomes the reason and the result stays not created.
    if (m_failures.isEmpty() && why.isEmpty()) {
        const Result<> ended = m_dm.endSave();
        committed = ended.ok();
        why = ended.error();
    } else {
        m_dm.cancelSave();
    }
    if (!why.isEmpty()) m_dm.logger().LogError(objectName(), QStringLiteral("[Finish] Error: ") + why);
    if (committed) {
        m_created = 1;
        if (m_resultLabel) m_resultLabel->setText(m_resultText);
        if (m_savedLabel) m_savedLabel->setText(savedText());
        return;
    }
    // Example: two failed lines and no exception give those two lines, an empty line and the
    // advice to use Back or Exit, joined with newlines.
    m_created = 2;
    QStringList lines = m_failures;
    if (!why.isEmpty()) lines << QStringLiteral("The save could not be completed: ") + why;
    // A failure with neither a line nor a reason, such as an endSave that fails with empty error
    // text, still gets one line to show.
    if (lines.isEmpty()) lines << QStringLiteral("The save could not be completed.");
    lines << QString()
          << QStringLiteral("Nothing has been saved. Use Back to correct the entries and Finish again, or Exit to "
                            "leave without saving.");
    if (m_resultLabel) m_resultLabel->setText(lines.join(QLatin1Char('\n')));
    if (m_savedLabel) m_savedLabel->clear();
    // Back is shown again and enabled so goBack can take its retry path; isFinished turns false
    // with it.
    m_canRetry = true;
    btnBack->show();
    btnBack->setEnabled(true);
}

// next always returns true, so goNext moves on to the result page whether the save committed or
// not; finish set to true makes goNext call startFinish before the save runs.
WizardStep WizardShell::finishStep(const char *page, std::function<void()> save)
{
    return {.page = page,
            .next =
                [this, save = std::move(save)] {
                    runFinishSave(save);
                    return true;
                },
            .finish = true};
}

void WizardShell::setNextCaption(const QString &caption)
{
    btnNext->setText(caption);
}

void WizardShell::setInitialSize(const QSize &preferred)
{
    QSize room = preferred;
    // Without a screen the preferred size is used as it is.
    if (QScreen *s = screen()) {
        // What the window frame and title take on most desktops.
        room = s->availableGeometry().size() - QSize(16, 40);
    }
    // Example: preferred 1000x800 with 1280x720 free gives room 1264x680 and a size of 1000x680,
    // then raised wherever minimumSizeHint needs more.
    resize(preferred.boundedTo(room).expandedTo(minimumSizeHint()));
}

void WizardShell::saved(const QString &one, const QString &many, int count)
{
    // Zero or negative counts add nothing and create no entry.
    if (count <= 0) return;
    for (Saved &s : m_saved) {
        // Entries merge by their singular name: saved("action", "actions") twice yields one entry
        // counting 2.
        if (s.one == one) {
            s.count += count;
            return;
        }
    }
    m_saved.append({one, many, count});
}

QString WizardShell::savedText() const
{
    QStringList things;
    for (const Saved &s : m_saved)
        things << QString::number(s.count) + QLatin1Char(' ') + (s.count == 1 ? s.one : s.many);
    QString text = m_recordCaption + QLatin1Char(' ') + QString::number(m_newNumber);
    if (!things.isEmpty()) text += QStringLiteral("\nSaved: ") + things.join(QStringLiteral(", "));
    return text;
}

void WizardShell::setFlow(WizardFlow flow)
{
    m_flow = std::move(flow);
    // Captions are set only when the flow asks for them; an empty flow shows no page at all.
    if (!m_flow.steps.empty()) enterStep(0, m_flow.finishCaption);
    btnBack->setEnabled(false);
}

int WizardShell::stepIndex(const QString &page) const
{
    for (std::size_t i = 0; i < m_flow.steps.size(); ++i) {
        if (page == QLatin1String(m_flow.steps[i].page)) return int(i);
    }
    return -1;
}

int WizardShell::neighbour(int index, int direction) const
{
    // An index of -1, from a page outside the flow, has no neighbour either way.
    if (index < 0) return -1;
    for (int i = index + direction; i >= 0 && i < int(m_flow.steps.size()); i += direction) {
        const WizardStep &s = m_flow.steps[std::size_t(i)];
        // A step without when() is always on the way; one whose when() returns false is skipped,
        // and further steps are tried in the same direction.
        if (!s.when || s.when()) return i;
    }
    return -1;
}

void WizardShell::enterStep(int index, bool setCaption)
{
    const WizardStep &s = m_flow.steps[std::size_t(index)];
    showPage(QLatin1String(s.page));
    // A flow without finishCaption leaves the Next caption to the wizard.
    if (setCaption && m_flow.finishCaption)
        setNextCaption(s.finish ? QStringLiteral("Finish") : QStringLiteral("&Next >"));
    updateStep();
}

void WizardShell::updateStep()
{
    QLabel *label = m_stepLabels.value(activePage());
    // Pages not made through addPage have no step label, and nothing is shown for them.
    if (!label) return;
    const int current = stepIndex(activePageName());
    int number = 0, count = 0;
    for (std::size_t i = 0; i < m_flow.steps.size(); ++i) {
        const WizardStep &s = m_flow.steps[i];
        // Example: steps A, B and C with B's when() false and C current count 2 and number 2,
        // giving "Step 2 of 2"; a page outside the flow gets empty text.
        if (s.when && !s.when()) continue;
        ++count;
        if (int(i) <= current) number = count;
    }
    label->setText(current < 0 ? QString() : QStringLiteral("Step %1 of %2").arg(number).arg(count));
    // New texts are laid out before the page is painted or measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void WizardShell::next()
{
    const QString tab = activePageName();
    log(QStringLiteral("[NextAction] Start (ActiveTab: ") + tab + QLatin1Char(')'));
    guarded(m_events, [&] { goNext(tab); });
    // The closing log line appears only after setLogActionFinish(true).
    if (m_logFinish) log(QStringLiteral("[NextAction] Finish"));
}

void WizardShell::goNext(const QString &tab)
{
    const int i = stepIndex(tab);
    if (i < 0) return;
    const WizardStep &step = m_flow.steps[std::size_t(i)];
    // Back is hidden and Next disabled before next runs, so the user cannot move while the save
    // works.
    if (step.finish) startFinish();
    // A next that returns false keeps the user on this page with the buttons as they are.
    if (step.next && !step.next()) return;
    const int to = neighbour(i, 1);
    if (to < 0) return;
    // After Finish the result page keeps the buttons as the save left them.
    enterStep(to, !step.finish);
    // Back becomes usable once a page is left, except after Finish, where runFinishSave alone
    // decides it.
    if (!step.finish) btnBack->setEnabled(true);
}

void WizardShell::back()
{
    const QString tab = activePageName();
    log(QStringLiteral("[BackAction] Start (ActiveTab: ") + tab + QLatin1Char(')'));
    guarded(m_events, [&] { goBack(tab); });
    if (m_logFinish) log(QStringLiteral("[BackAction] Finish"));
}

void WizardShell::goBack(const QString &tab)
{
    if (m_canRetry && tab == m_resultPage) {
        // After a failed Finish: back to where it was pressed, to correct and press it again.
        m_canRetry = false;
        // Returns to the page Finish was pressed on, with its caption, and Next enabled again;
        // m_canRetry is cleared so a second Back there takes the ordinary path.
        showPage(m_finishPage);
        setNextCaption(m_finishCaption);
        btnNext->setEnabled(true);
        updateStep();
        return;
    }
    // A page outside the flow gives index -1, hence no neighbour, and Back does nothing.
    const int to = neighbour(stepIndex(tab), -1);
    if (to < 0) return;
    enterStep(to, true);
    // Back is disabled on the first step the answers lead through.
    btnBack->setEnabled(neighbour(to, -1) >= 0);
}

void WizardShell::reject()
{
    // m_closingGuard stops a second reject, one arriving while closing() or QDialog::reject runs,
    // from asking or closing again.
    if (m_closingGuard) return;
    if (!isFinished() && !Messages::confirm(QStringLiteral("Are you sure?"))) return;
    m_closingGuard = true;
    // closing() runs before QDialog::reject, while the window and its fields still exist.
    guarded(m_events, [this] { closing(); });
    QDialog::reject();
}
