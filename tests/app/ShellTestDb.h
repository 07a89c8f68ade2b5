#pragma once

#include "TestEnv.h"
#include "data/ConnectionSettings.h"
#include "data/DatabaseCreator.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QHash>
#include <QVariant>

// Real databases for the shell tests: one empty and one demo database are made per run by the
// same code as "crvadmin create"; each test works on its own copy.
namespace shelldb {

inline QString templatePath(bool demo)
{
    static QHash<bool, QString> made;
    if (!made.contains(demo)) {
        const QString path = testenv::newDatabasePath(demo ? QStringLiteral("tmpl-demo") : QStringLiteral("tmpl-empty"));
        DatabaseCreator::createFile(path, demo);
        made.insert(demo, path);
    }
    return made.value(demo);
}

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

// What the login window returns for the loopback server over TCP/IP.
inline ConnectionSettings serverSettings(const QString &user, const QString &password, const QString &role)
{
    ConnectionSettings s;
    s.host = testenv::serverHost();
    s.protocolIndex = ConnectionSettings::TcpIp;
    s.userName = user;
    s.password = password;
    s.role = role;
    return s;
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
