/*
 * Makes the tests' database files. Each kind of template is created once per test program and then
 * copied for every test, so the slow creation runs at most twice. olderSchema instead builds its
 * file from nothing, and serverUser works through the loopback server as SYSDBA with the password
 * the environment gives.
 */
#include "ShellTestDb.h"

#include "data/DatabaseCreator.h"
#include "fb/Attachment.h"
#include "fb/Transaction.h"

#include <QFile>

namespace shelldb {

QString templatePath(bool demo)
{
    struct Template
    {
        QString path;
        ~Template()
        {
            if (!path.isEmpty()) QFile::remove(path);
        }
    };
    // These are function-local statics: each is made on its first use and destroyed at exit, and
    // its destructor removes the template file.
    static Template plain, sample;
    Template &t = demo ? sample : plain;
    // An empty path means this kind has not been made yet. Only the first call for each kind pays
    // for the creation.
    if (t.path.isEmpty()) {
        const QString path =
            testenv::newDatabasePath(demo ? QStringLiteral("tmpl-demo") : QStringLiteral("tmpl-empty"));
        DatabaseCreator::createFile(path, demo);
        t.path = path;
    }
    return t.path;
}

QString copy(bool demo, const QString &stem)
{
    const QString path = testenv::newDatabasePath(stem);
    if (!QFile::copy(templatePath(demo), path)) qFatal("cannot copy the template database");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

QString serverCopy()
{
    const QString file = copy(true, QStringLiteral("server"));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    return file;
}

QString olderSchema(int version, const QString &stem)
{
    const QString path = testenv::newDatabasePath(stem);
    // The file is created empty rather than copied from a template, so only the schema steps up to
    // version are applied.
    fb::Attachment att;
    att.create(path, testenv::sysdba());
    DatabaseCreator::applySchema(att, version);
    att.detach();
    return path;
}

void serverUser(const QString &file, const QString &user, const QString &password, const QString &role)
{
    fb::Attachment att;
    att.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
    fb::Transaction tx(att);
    // Because of CREATE OR ALTER, a user left over from an earlier run gets the new password
    // instead of failing. The name and password go into the statement text as given.
    att.executeImmediate(tx, QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2'").arg(user, password));
    att.executeImmediate(tx, QStringLiteral("GRANT %1 TO %2").arg(role, user));
    tx.commit();
    att.detach();
}

} // namespace shelldb
