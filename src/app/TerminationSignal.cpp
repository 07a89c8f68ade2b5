/*
 * Routes SIGTERM, SIGINT and SIGHUP to the event loop. blockInAllThreads masks them in the calling
 * thread. closeOnSignal then reads them from a signalfd watched by a QSocketNotifier and closes
 * the window.
 */
#include "app/TerminationSignal.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {
sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}
} // namespace

namespace TerminationSignal {

void blockInAllThreads()
{
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void closeOnSignal(QWidget *mainWindow)
{
    const sigset_t set = terminationSignals();
    const int fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    // If the descriptor cannot be made, the signals stay blocked and are never acted on.
    if (fd < 0)
        return;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, mainWindow);
    QPointer<QWidget> window(mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, mainWindow, [window, fd] {
        signalfd_siginfo info;
        // Reads every pending signal, so the notifier does not fire again for ones already seen.
        while (::read(fd, &info, sizeof info) == sizeof info) {
        }
        if (window)
            window->close();
    });
    // The notifier is a child of the window, so the descriptor is closed when the window is
    // destroyed.
    QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
}

} // namespace TerminationSignal
