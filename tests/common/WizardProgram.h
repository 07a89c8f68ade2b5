#pragma once

// The program as the wizard tests run it, with the real library from build/bin; and reading and
// filling the library's widgets by their component names.
#include "HeadlessScreen.h"
#include "TestProgram.h"
#include "WizardDriver.h"
#include "WizardLog.h"
#include "data/Messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

namespace wizdrv {

// Settings and the documents folder (where the wizards log) of this test program only: other
// test programs may run at the same time.
struct PrivateHome
{
    QTemporaryDir config, home;
    void enter()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("HOME", home.path().toLocal8Bit());
    }
    // Before each test: no answers left over, no log of an earlier run.
    static void reset()
    {
        Messages::resetScript();
        QFile::remove(wizlog::path());
    }
};

using testprog::Program;

inline bool containsInOrder(const QStringList &lines, const QStringList &wanted)
{
    int from = 0;
    for (const QString &w : wanted) {
        from = lines.indexOf(w, from);
        if (from < 0) {
            qWarning("missing log line, or out of order: %s\nthe log:\n%s", qPrintable(w),
                     qPrintable(lines.join(QLatin1Char('\n'))));
            return false;
        }
        ++from;
    }
    return true;
}

inline bool libraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libCRVW80.so");
}

inline void setText(QWidget *wiz, const QString &name, const QString &text)
{
    if (auto *e = wiz->findChild<QLineEdit *>(name))
        e->setText(text);
    else if (auto *m = child<QPlainTextEdit>(wiz, name))
        m->setPlainText(text);
}

inline QString text(QWidget *wiz, const QString &name)
{
    if (auto *e = wiz->findChild<QLineEdit *>(name)) return e->text();
    if (auto *c = wiz->findChild<QComboBox *>(name)) return c->currentText();
    if (auto *l = wiz->findChild<QLabel *>(name)) return l->text();
    return QStringLiteral("<no %1>").arg(name);
}

inline QString activePage(QWidget *wiz)
{
    return child<QStackedWidget>(wiz, "pcWizard")->currentWidget()->objectName();
}

// A new row in an action frame with every required field filled.
inline void enterFrameAction(QWidget *frame, const QString &status, const QString &priority, const QString &what)
{
    click(frame, "btnNew");
    chooseIndex(frame, "cbCategory", 0);
    chooseIndex(frame, "cbOwner", 0);
    choose(frame, "cbStatus", status);
    choose(frame, "cbPriority", priority);
    setText(frame, "mmActionToBeTaken", what);
}

// With CRV_WIZARD_SHOTS naming a folder, the window as the user sees it goes there as a PNG.
inline void shot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("CRV_WIZARD_SHOTS");
    if (!folder.isEmpty()) w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The wizard is centred on the main window when the screen has room for it: the headless
// screen gets the size of an office monitor.
template <typename TestClass> int wizardTestMain(int argc, char *argv[])
{
    return testMainOnScreen<TestClass>(argc, argv, "office", 1920, 1080);
}

} // namespace wizdrv
