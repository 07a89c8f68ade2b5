/*
 * Runs the Python test mail server as a child process and reads back what it recorded. start
 * launches it and waits for a "ready <port>" line on its standard output, keeping the port. mails
 * re-reads the JSON-lines output file on each call, and recipients and mailTo are built on it. One
 * process runs at a time, because start stops any earlier one first. The output file keeps
 * everything recorded since the last clear, even across restarts with the same path.
 */
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTest>

// The test mail server (smtp_server.py, aiosmtpd) on loopback: each mail it takes is one JSON
// line in a file the test reads.
class SmtpTestServer
{
public:
    // One recorded mail; a field absent from its JSON line stays empty or false.
    struct Mail
    {
        QString from;
        QStringList to;
        QString subject;
        QString body;
        QString contentType;
        QString charset;
        bool tls = false;
        QString login;
    };

    explicit SmtpTestServer(const QString &outFile) : m_out(outFile) {}
    ~SmtpTestServer() { stop(); }
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    // Starts it on port (0: a free one) and waits until it takes connections.
    bool start(const QStringList &args = {}, int port = 0)
    {
        stop();
        m_proc = std::make_unique<QProcess>();
        // The server's stderr goes straight to the test's stderr; stdout is kept for the ready
        // line.
        m_proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList all{QStringLiteral(CRV_SMTP_SERVER), QStringLiteral("--out"), m_out};
        if (port > 0) all << QStringLiteral("--port") << QString::number(port);
        // The Debian interpreter, which python3-aiosmtpd installs for, whatever else PATH offers.
        m_proc->start(QStringLiteral("/usr/bin/python3"), all + args);
        if (!m_proc->waitForStarted(10000)) return false;
        // The server gets 10 s to start, then up to 20 s for each read until a whole line has
        // arrived.
        while (!m_proc->canReadLine()) {
            if (!m_proc->waitForReadyRead(20000)) return false;
        }
        const QString line = QString::fromUtf8(m_proc->readLine()).trimmed();
        if (!line.startsWith(QLatin1String("ready "))) return false;
        // "ready 2525" gives 2525; text that is not a number gives 0, which counts as a failed
        // start.
        m_port = line.section(u' ', 1).toInt();
        return m_port > 0;
    }

    void stop()
    {
        if (!m_proc) return;
        // Closing its input, the server gets five seconds to exit before it is killed. m_port is
        // not reset, so a test can start it again on the same port.
        m_proc->closeWriteChannel();
        if (!m_proc->waitForFinished(5000)) {
            m_proc->kill();
            m_proc->waitForFinished();
        }
        m_proc.reset();
    }

    int port() const { return m_port; }

    QList<Mail> mails() const
    {
        QList<Mail> out;
        QFile f(m_out);
        // Before the first mail, or after clear, there is no file and the list is empty.
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            // A line that is not a JSON object still yields a Mail, with all fields empty, rather
            // than being skipped.
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            Mail m;
            m.from = o.value(QStringLiteral("from")).toString();
            for (const QJsonValue &v : o.value(QStringLiteral("to")).toArray())
                m.to << v.toString();
            m.subject = o.value(QStringLiteral("subject")).toString();
            m.body = o.value(QStringLiteral("body")).toString();
            m.contentType = o.value(QStringLiteral("content_type")).toString();
            m.charset = o.value(QStringLiteral("charset")).toString();
            m.tls = o.value(QStringLiteral("tls")).toBool();
            m.login = o.value(QStringLiteral("login")).toString();
            out << m;
        }
        return out;
    }

    QStringList recipients() const
    {
        QStringList r;
        for (const Mail &m : mails())
            r += m.to;
        // Sorting lets comparisons ignore arrival order; an address mailed twice appears twice.
        r.sort();
        return r;
    }

    Mail mailTo(const QString &address) const
    {
        for (const Mail &m : mails())
            if (m.to.contains(address, Qt::CaseInsensitive)) return m;
        return {};
    }

    void clear() { QFile::remove(m_out); }

private:
    QString m_out;
    std::unique_ptr<QProcess> m_proc;
    int m_port = 0;
};
