#include "wizards/WizardShell.h"

#include "data/Messages.h"
#include "fb/Error.h"
#include "wizards/TdmDM.h"
#include "wizards/WizardLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

WizardShell::WizardShell(TdmDM &dm, const QString &className, EventStyle events, QWidget *host)
    : QDialog(host), m_dm(dm), m_events{&dm.logger(), className, events}
{
    setObjectName(className);
    setModal(true);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    auto *outer = new QVBoxLayout(this);
    pcWizard = new QStackedWidget(this);
    pcWizard->setObjectName(QStringLiteral("pcWizard"));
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
    btnBack->setEnabled(false);
    for (QPushButton *b : {btnBack, btnNext, btnExit}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    buttons->insertSpacing(3, 12);
    outer->addLayout(buttons);
    connect(btnNext, &QPushButton::clicked, this, &WizardShell::next);
    connect(btnBack, &QPushButton::clicked, this, &WizardShell::back);
    connect(btnExit, &QPushButton::clicked, this, &WizardShell::reject);
    log(QStringLiteral("Form created"));
}

WizardShell::~WizardShell()
{
    log(QStringLiteral("Form destroyed"));
}

QVBoxLayout *WizardShell::addPage(const QString &name, const QString &heading)
{
    auto *p = new QWidget(pcWizard);
    p->setObjectName(name);
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(12, 8, 12, 8);
    if (!heading.isEmpty()) {
        auto *h = new QLabel(heading, p);
        h->setObjectName(name + QStringLiteral("Heading"));
        WizardLayout::makeHeading(h);
        v->addWidget(h);
        v->addSpacing(6);
    }
    pcWizard->addWidget(p);
    return v;
}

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
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("lblResult"));
    WizardLayout::makeBold(label);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scroll->setWidget(label);
    v->addWidget(scroll, 1);
    setResultPage(name);
    m_resultLabel = label;
    m_resultText = text;
    return label;
}

QWidget *WizardShell::page(const QString &name) const
{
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
    for (QWidget *w = page->nextInFocusChain(); w && w != page && page->isAncestorOf(w); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) return w;
    }
    return nullptr;
}

} // namespace

void WizardShell::showPage(const QString &name)
{
    QWidget *p = page(name);
    if (!p) return;
    pcWizard->setCurrentWidget(p);
    if (QWidget *w = firstControl(p)) w->setFocus(Qt::OtherFocusReason);
}

void WizardShell::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        // The buttons were made before the pages: Tab reaches them after the page's controls.
        QWidget *last = this;
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            last = w;
        for (QPushButton *b : {btnBack, btnNext, btnExit}) {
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
    return !m_resultPage.isEmpty() && activePageName() == m_resultPage && btnBack->isHidden();
}

void WizardShell::startFinish()
{
    m_finishPage = activePageName();
    m_finishCaption = btnNext->text();
    m_canRetry = false;
    btnBack->hide();
    btnNext->setEnabled(false);
}

void WizardShell::runFinishSave(const std::function<void()> &save)
{
    m_failures.clear();
    m_created = 2;
    m_dm.beginSave();
    QString why;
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
    if (m_failures.isEmpty() && why.isEmpty())
        committed = m_dm.endSave(&why);
    else
        m_dm.cancelSave();
    if (!why.isEmpty()) m_dm.logger().LogError(objectName(), QStringLiteral("[Finish] Error: ") + why);
    if (committed) {
        m_created = 1;
        if (m_resultLabel) m_resultLabel->setText(m_resultText);
        return;
    }
    m_created = 2;
    QStringList lines = m_failures;
    if (!why.isEmpty()) lines << QStringLiteral("The save could not be completed: ") + why;
    if (lines.isEmpty()) lines << QStringLiteral("The save could not be completed.");
    lines << QString()
          << QStringLiteral("Nothing has been saved. Use Back to correct the entries and Finish again, or Exit to "
                            "leave without saving.");
    if (m_resultLabel) m_resultLabel->setText(lines.join(QLatin1Char('\n')));
    m_canRetry = true;
    btnBack->show();
    btnBack->setEnabled(true);
}

void WizardShell::setNextCaption(const QString &caption)
{
    btnNext->setText(caption);
}

void WizardShell::next()
{
    const QString tab = activePageName();
    log(QStringLiteral("[NextAction] Start (ActiveTab: ") + tab + QLatin1Char(')'));
    guarded(m_events, [&] { NextAction(tab); });
    if (m_logFinish) log(QStringLiteral("[NextAction] Finish"));
}

void WizardShell::back()
{
    const QString tab = activePageName();
    log(QStringLiteral("[BackAction] Start (ActiveTab: ") + tab + QLatin1Char(')'));
    if (m_canRetry && tab == m_resultPage) {
        // After a failed Finish: back to where it was pressed, to correct and press it again.
        m_canRetry = false;
        showPage(m_finishPage);
        setNextCaption(m_finishCaption);
        btnNext->setEnabled(true);
    } else {
        guarded(m_events, [&] { BackAction(tab); });
    }
    if (m_logFinish) log(QStringLiteral("[BackAction] Finish"));
}

void WizardShell::reject()
{
    if (m_closingGuard) return;
    if (!isFinished() && !Messages::confirm(QStringLiteral("Are you sure?"))) return;
    m_closingGuard = true;
    guarded(m_events, [this] { closing(); });
    QDialog::reject();
}
