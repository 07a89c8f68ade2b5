// Stands in for an upgrade killed part-way: runs "crvadmin upgrade"'s work on PATH and ends the
// process without any clean-up right after step K.
#include "data/DatabaseCreator.h"

#include <QCoreApplication>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const int stopAfter = std::atoi(argv[2]);
    DatabaseCreator::setUpgradeStepHook([stopAfter](int step) {
        if (step == stopAfter)
            ::_exit(3);
    });
    try {
        DatabaseCreator::upgradeFile(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &) {
        return 1;
    }
    return 0;
}
