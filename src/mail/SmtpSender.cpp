/*
 * Sends one message to one recipient over SMTP with libcurl and turns the result into a failure
 * kind and a readable message. Two callbacks share a Transfer: readBody feeds the message body to
 * curl, and trace records the commands sent and the server's replies, keeping no login text. After
 * the transfer, the curl code, the last command and the reply together choose the failure kind and
 * the wording. The port, the TLS mode and the EHLO name all come from the Server and the sender
 * address.
 */
#include "mail/SmtpSender.h"

#include <QStringList>
#include <QSysInfo>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>

namespace {

// State for one send, shared by readBody and trace through curl's user pointer.
struct Transfer
{
    QByteArray message;
    qsizetype sent = 0;
    QByteArray lastCommand;
    QByteArray lastReply;    // the last reply line from the server
    QByteArray commandReply; // the reply to the last command, all its lines
    bool quitting = false;
};

// Copies as much of the rest of the message as curl has room for. It returns 0 once everything has
// been handed over, which ends the upload.
size_t readBody(char *buffer, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t room = size * count;
    const size_t left = size_t(t->message.size() - t->sent);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, t->message.constData() + t->sent, n);
    t->sent += qsizetype(n);
    return n;
}

int trace(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const QByteArray text = QByteArray(data, qsizetype(size)).trimmed();
    // The goodbye after a failure would hide the answer that matters.
    if (t->quitting) return 0;
    if (type == CURLINFO_HEADER_OUT) {
        if (text.startsWith("QUIT")) {
            t->quitting = true;
            return 0;
        }
        // A password must never reach the record: of a login only that it was one is kept.
        static const char *const verbs[] = {"EHLO", "HELO", "STARTTLS", "MAIL", "RCPT", "DATA", "RSET", "NOOP"};
        const bool command =
            std::any_of(std::begin(verbs), std::end(verbs), [&](const char *v) { return text.startsWith(v); });
        // After "AUTH LOGIN", the credential lines that follow match no known verb, so lastCommand
        // stays "AUTH" and their text is never stored. The next real command, such as MAIL,
        // replaces it.
        const bool login = text.startsWith("AUTH") || (t->lastCommand == "AUTH" && !command);
        t->lastCommand = login ? QByteArray("AUTH") : text;
        // Cleared on each command, so commandReply holds only the replies that come after it.
        t->commandReply.clear();
    } else if (type == CURLINFO_HEADER_IN) {
        const QList<QByteArray> lines = text.split('\n');
        for (const QByteArray &l : lines) {
            if (l.trimmed().isEmpty()) continue;
            t->lastReply = l.trimmed();
            // Reply lines are joined with spaces, so "250-host" and "250 SIZE" become "250-host
            // 250 SIZE". lastReply keeps only the final line.
            t->commandReply += (t->commandReply.isEmpty() ? "" : " ") + l.trimmed();
        }
    }
    // curl expects its debug callback to return 0.
    return 0;
}

void initOnce()
{
    static std::once_flag once;
    // curl_global_init is not thread-safe, so call_once makes it run once per process.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString where(const SmtpSender::Server &s, int port)
{
    return QStringLiteral("%1:%2").arg(s.host).arg(port);
}

} // namespace

SmtpSender::Result SmtpSender::send(const Server &server, const QString &from, const QString &to,
                                    const QByteArray &message)
{
    initOnce();
    Result r;
    const bool tls = server.security == QLatin1String("tls");
    const bool starttls = server.security == QLatin1String("starttls");
    // With no port set, security "starttls" gives 587, "tls" gives 465, and anything else gives
    // 25.
    const int port = server.port > 0 ? server.port : (tls ? 465 : starttls ? 587 : 25);
    if (server.host.isEmpty()) {
        r.failure = Failure::Other;
        r.message = QStringLiteral("no mail server is set");
        return r;
    }
    CURL *curl = curl_easy_init();
    if (!curl) {
        r.failure = Failure::Other;
        r.message = QStringLiteral("the mail library could not start");
        return r;
    }
    Transfer t;
    t.message = message;
    char errors[CURL_ERROR_SIZE] = {};
    // The URL's path is what EHLO names: this machine where it has a full name, else the sender's domain.
    const QString self = QSysInfo::machineHostName();
    const QString ehlo = self.contains(u'.') ? self : from.section(u'@', 1);
    const QByteArray url = QStringLiteral("%1://%2:%3/%4")
                               .arg(tls ? QStringLiteral("smtps") : QStringLiteral("smtp"), server.host)
                               .arg(port)
                               .arg(QString::fromLatin1(QUrl::toPercentEncoding(ehlo)))
                               .toUtf8();
    const QByteArray mailFrom = ('<' + from + '>').toUtf8();
    const QByteArray rcpt = ('<' + to + '>').toUtf8();
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray caFile = server.caFile.toUtf8();
    // The recipient list and the error buffer must stay alive until curl_easy_perform returns; the
    // list is freed only after it.
    curl_slist *recipients = curl_slist_append(nullptr, rcpt.constData());

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // With starttls or tls, CURLUSESSL_ALL makes the send fail rather than continue without
    // encryption.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(starttls || tls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &t);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(server.timeoutSeconds));
    // Keeps curl from using signals for its timeouts, which would disturb other threads of the
    // process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, trace);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &t);
    // The debug callback is called only while verbose is on, so trace depends on this option.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);

    // A failure reports the replies to the last command when there are any, and otherwise the last
    // reply line seen.
    const QString reply = QString::fromUtf8(t.commandReply.isEmpty() ? t.lastReply : t.commandReply);
    r.reply = reply;
    if (code == CURLE_OK) {
        r.ok = true;
        // On success only the final reply line is kept.
        r.reply = QString::fromUtf8(t.lastReply);
        r.message = QStringLiteral("accepted by %1: %2").arg(where(server, port), r.reply);
        return r;
    }
    // The error buffer curl filled in is preferred; when it is empty, the generic text for the
    // code is used.
    const QString detail = errors[0] ? QString::fromUtf8(errors) : QString::fromUtf8(curl_easy_strerror(code));
    const QString answer = reply.isEmpty() ? detail : reply;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        r.failure = Failure::Unreachable;
        r.message = QStringLiteral("the mail server %1 cannot be reached: %2").arg(where(server, port), detail);
        break;
    case CURLE_LOGIN_DENIED:
        r.failure = Failure::Login;
        r.message = QStringLiteral("the mail server %1 refused the login of %2: %3")
                        .arg(where(server, port), server.user, answer);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        r.failure = Failure::Tls;
        r.message = QStringLiteral("no secure connection to the mail server %1 (its certificate was not "
                                   "accepted; set the CA file for a private certificate authority): %2")
                        .arg(where(server, port), detail);
        break;
    case CURLE_USE_SSL_FAILED:
        r.failure = Failure::Tls;
        r.message = QStringLiteral("the mail server %1 does not offer STARTTLS: %2").arg(where(server, port), answer);
        break;
    default:
        // Other codes are classified by what was happening: a failed RCPT is a refused recipient,
        // and an AUTH command or a 535 reply is a refused login.
        if (t.lastCommand.startsWith("RCPT")) {
            r.failure = Failure::Recipient;
            r.message =
                QStringLiteral("the mail server %1 refused the recipient %2: %3").arg(where(server, port), to, answer);
        } else if (t.lastCommand.startsWith("AUTH") || (t.lastReply.startsWith("535"))) {
            r.failure = Failure::Login;
            r.message = QStringLiteral("the mail server %1 refused the login of %2: %3")
                            .arg(where(server, port), server.user, answer);
        } else {
            r.failure = Failure::Other;
            r.message = QStringLiteral("the mail server %1 did not take the mail: %2").arg(where(server, port), answer);
        }
        break;
    }
    return r;
}
