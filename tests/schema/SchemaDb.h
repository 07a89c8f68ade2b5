#pragma once

#include "ShellTestDb.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// A database made by the same code as "crvadmin create", attached as SYSDBA. Every
// statement is committed at once, as the program does.
class SchemaDb
{
public:
    explicit SchemaDb(bool demo = false) : m_path(shelldb::copy(demo, QStringLiteral("schema")))
    {
        m_att = std::make_unique<fb::Attachment>();
        m_att->attach(m_path, testenv::sysdba());
        m_tx = std::make_unique<fb::Transaction>(*m_att);
    }
    ~SchemaDb()
    {
        m_tx.reset();
        m_att->detach();
        QFile::remove(m_path);
    }
    SchemaDb(const SchemaDb &) = delete;
    SchemaDb &operator=(const SchemaDb &) = delete;

    const QString &path() const { return m_path; }
    fb::Attachment &attachment() { return *m_att; }

    qint64 exec(const QString &sql, const QVariantMap &params = {})
    {
        qint64 n = 0;
        {
            fb::Statement st(*m_tx, sql);
            bind(st, params);
            n = st.execute();
        }
        m_tx->commitRetaining();
        return n;
    }

    QList<QVariantList> rows(const QString &sql, const QVariantMap &params = {})
    {
        QList<QVariantList> result;
        fb::Statement st(*m_tx, sql);
        bind(st, params);
        if (!st.hasCursor()) {
            st.execute();
            QVariantList row;
            for (int i = 0; i < st.columns().size(); ++i)
                row.append(st.value(i));
            result.append(row);
            m_tx->commitRetaining();
            return result;
        }
        st.open();
        while (st.fetch()) {
            QVariantList row;
            for (int i = 0; i < st.columns().size(); ++i)
                row.append(st.value(i));
            result.append(row);
        }
        st.close();
        return result;
    }

    // First column of the first row; an invalid QVariant when there is no row.
    QVariant value(const QString &sql, const QVariantMap &params = {})
    {
        const auto r = rows(sql, params);
        return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
    }

    int count(const QString &from, const QVariantMap &params = {})
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + from, params).toInt();
    }

    // Runs a statement that should fail and returns the first error code (0 when it ran, and
    // was committed). The failed work is undone.
    long failure(const QString &sql, const QVariantMap &params = {})
    {
        try {
            exec(sql, params);
            return 0;
        } catch (const fb::Error &e) {
            m_tx->rollbackRetaining();
            return e.code();
        }
    }

private:
    static void bind(fb::Statement &st, const QVariantMap &params)
    {
        for (auto it = params.begin(); it != params.end(); ++it)
            st.setParameter(it.key(), it.value());
    }

    QString m_path;
    std::unique_ptr<fb::Attachment> m_att;
    std::unique_ptr<fb::Transaction> m_tx;
};
