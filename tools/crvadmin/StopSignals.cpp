#include "StopSignals.h"

#include "data/OutputFile.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <thread>
#include <unistd.h>

void StopSignals::install()
{
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Blocked everywhere, the signals wait for sigwait: no handler of the engine takes them,
    // and a write blocked on a pipe nobody reads does not keep the command alive.
    if (pthread_sigmask(SIG_BLOCK, &stop, nullptr) != 0)
        return;
    std::thread([stop] {
        int signal = 0;
        while (sigwait(&stop, &signal) != 0) {
        }
        OutputFile::removeUnfinished();
        char line[96];
        const int n = std::snprintf(line, sizeof line, "crvadmin: stopped by %s; what was saved before stays saved\n",
                                    signal == SIGINT ? "SIGINT" : "SIGTERM");
        if (n > 0)
            (void)!::write(STDERR_FILENO, line, size_t(n));
        ::_exit(128 + signal);
    }).detach();
}
