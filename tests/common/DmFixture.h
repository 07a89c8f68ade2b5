#pragma once

#include "ShellTestDb.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Statement.h"

#include <QFile>
#include <QVariantMap>

#include <memory>

// The data module attached to its own database made from the schema, with helpers to put rows
// in and read them back beside the datasets (committed at once, as the program does).
class DmFixture
{
public:
    // On its own copy of the empty or the sample database, deleted at the end.
    explicit DmFixture(bool demo = false) : m_path(shelldb::copy(demo, QStringLiteral("editors")))
    {
        dm = std::make_unique<TDMod>();
        dm->attach(m_path, testenv::sysdba());
    }
    ~DmFixture()
    {
        dm.reset();
        QFile::remove(m_path);
    }

    // Beside the data module's own transaction, which only reads.
    void exec(const QString &sql, const QVariantMap &params = {}) { beside().exec(sql, params); }
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) { return beside().scalar(sql, params); }
    int count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return beside().count(table + QStringLiteral(" WHERE ") + where);
    }
    void insert(const QString &table, const QVariantMap &row) { beside().insert(table, row); }

    // A person; FULL_NAME is built by the database.
    QString addPerson(const QString &forename, const QString &surname, const QVariantMap &more = {})
    {
        QVariantMap p = more;
        p.insert(QStringLiteral("FORENAME"), forename);
        p.insert(QStringLiteral("SURNAME"), surname);
        insert(QStringLiteral("PERSON"), p);
        return scalar(QStringLiteral("SELECT FULL_NAME FROM PERSON WHERE FORENAME = :F AND SURNAME = :S"),
                      {{QStringLiteral("F"), forename}, {QStringLiteral("S"), surname}})
            .toString();
    }

    std::unique_ptr<TDMod> dm;

private:
    // On the data module's attachment as it is now: a test may reconnect it.
    shelldb::Sql beside() { return shelldb::Sql(dm->pFIBDatabase); }

    QString m_path;
};
