#include "CrvAdmin.h"

#include "fb/Client.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("crvadmin"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runCrvAdmin(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    fb::Client::shutdown();
    return status;
}
