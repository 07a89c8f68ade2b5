#pragma once

#include "TestEnv.h"
#include "data/DatabaseCreator.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QVariant>

#include <memory>

// The tests' databases: one empty and one sample database are made per test program by the same
// code as "crvadmin create", and each test works on its own copy, which is much faster than
// making every one afresh.
namespace shelldb {

// Removed when the test program ends.
inline QString templatePath(bool demo)
{
    struct Template
    {
        QString path;
        ~Template()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    };
    static Template plain, sample;
    Template &t = demo ? sample : plain;
    if (t.path.isEmpty()) {
        const QString path = testenv::newDatabasePath(demo ? QStringLiteral("tmpl-demo") : QStringLiteral("tmpl-empty"));
        DatabaseCreator::createFile(path, demo);
        t.path = path;
    }
    return t.path;
}

// A copy only this account may open, as a new database is.
inline QString copy(bool demo, const QString &stem = QStringLiteral("shell"))
{
    const QString path = testenv::newDatabasePath(stem);
    if (!QFile::copy(templatePath(demo), path))
        qFatal("cannot copy the template database");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// A demo database the loopback server can open: it runs as another account.
inline QString serverCopy()
{
    const QString file = copy(true, QStringLiteral("server"));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    return file;
}

// A database as an older release made it: the schema up to version, no rows.
inline QString olderSchema(int version, const QString &stem = QStringLiteral("old"))
{
    const QString path = testenv::newDatabasePath(stem);
    fb::Attachment att;
    att.create(path, testenv::sysdba());
    DatabaseCreator::applySchema(att, version);
    att.detach();
    return path;
}

// Creates or resets a server user with one role; users outlive a run in the security database.
inline void serverUser(const QString &file, const QString &user, const QString &password, const QString &role)
{
    fb::Attachment att;
    att.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
    fb::Transaction tx(att);
    att.executeImmediate(tx, QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2'").arg(user, password));
    att.executeImmediate(tx, QStringLiteral("GRANT %1 TO %2").arg(role, user));
    tx.commit();
    att.detach();
}

// Runs statements on a database through an attachment of its own (several attachments in one
// process share the embedded engine), committing each at once.
class Sql
{
public:
    explicit Sql(const QString &database, const fb::ConnectParams &params = testenv::sysdba())
    {
        m_att.attach(database, params);
        m_tx = std::make_unique<fb::Transaction>(m_att);
    }
    ~Sql()
    {
        m_tx.reset();
        m_att.detach();
    }
    void exec(const QString &sql)
    {
        {
            fb::Statement st(*m_tx, sql);
            st.execute();
        }
        m_tx->commit();
    }
    QVariant scalar(const QString &sql)
    {
        QVariant v;
        {
            fb::Statement st(*m_tx, sql);
            st.open();
            if (st.fetch())
                v = st.value(0);
            st.close();
        }
        m_tx->commit();
        return v;
    }

private:
    fb::Attachment m_att;
    std::unique_ptr<fb::Transaction> m_tx;
};

} // namespace shelldb
