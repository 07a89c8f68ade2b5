#pragma once

#include "ShellTestDb.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Statement.h"

#include <QFile>
#include <QVariantMap>

#include <memory>

// Statements beside the data module's datasets, on its transaction, committed at once as the
// program commits.
namespace dmsql {

inline void exec(TDMod &dm, const QString &sql, const QVariantMap &params = {})
{
    // Written beside the data module (whose own transaction only reads) and committed at once.
    fb::Transaction tx(dm.pFIBDatabase);
    {
        fb::Statement st(tx, sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            st.setParameter(it.key(), it.value());
        st.execute();
    }
    tx.commit();
}

inline QVariant scalar(TDMod &dm, const QString &sql, const QVariantMap &params = {})
{
    dm.pFIBTransaction.ensureStarted();
    fb::Statement st(dm.pFIBTransaction, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        st.setParameter(it.key(), it.value());
    st.open();
    const QVariant v = st.fetch() ? st.value(0) : QVariant();
    st.close();
    return v;
}

inline int count(TDMod &dm, const QString &table, const QString &where, const QVariantMap &params = {})
{
    return scalar(dm, QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where, params).toInt();
}

} // namespace dmsql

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

    void exec(const QString &sql, const QVariantMap &params = {}) { dmsql::exec(*dm, sql, params); }
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) { return dmsql::scalar(*dm, sql, params); }
    int count(const QString &table, const QString &where = QStringLiteral("1=1")) { return dmsql::count(*dm, table, where); }

    // A person; FULL_NAME is built by the database.
    QString addPerson(const QString &forename, const QString &surname, const QVariantMap &more = {})
    {
        QVariantMap p = more;
        p.insert(QStringLiteral("FORENAME"), forename);
        p.insert(QStringLiteral("SURNAME"), surname);
        QStringList cols = p.keys();
        QStringList marks;
        for (const QString &c : cols)
            marks << QLatin1Char(':') + c;
        exec(QStringLiteral("INSERT INTO PERSON (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), p);
        return scalar(QStringLiteral("SELECT FULL_NAME FROM PERSON WHERE FORENAME = :F AND SURNAME = :S"),
                      {{QStringLiteral("F"), forename}, {QStringLiteral("S"), surname}})
            .toString();
    }

    std::unique_ptr<TDMod> dm;

private:
    QString m_path;
};
