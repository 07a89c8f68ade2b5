/*
 * Holds the reminder settings and moves them between the single REMINDER_SETTINGS row, the text
 * form that "--set KEY=VALUE" takes, and the values the sender needs. `set` checks one key's text
 * and changes the object only when the text is accepted; `value` gives back text that `set`
 * accepts again. `load` reads the row, together with the central address from OPTIONS, in a
 * read-only transaction. `save` writes every field, but only over the row as `load` (or the last
 * `save`) saw it, and then takes the row's new UPDATED_ON so that a later save from the same
 * object matches.
 */
#include "mail/ReminderSettings.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "mail/MailAddress.h"

namespace {

// The order starts at Monday, so index + 1 gives 1..7, the numbering that QDate::dayOfWeek uses.
// The same names are used to check and to decode the frequency.
const char *const kDays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

// Accepts a whole number from 0 to kMaxDays, spaces allowed around it. It writes `out` only on
// success, so a rejected value leaves the target field as it was; escalate-after relies on this.
bool days(const QString &text, int &out)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > ReminderSettings::kMaxDays) return false;
    out = n;
    return true;
}

// A blank value goes to the database as NULL rather than as an empty string; any other value goes
// trimmed.
QVariant textOrNull(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}

} // namespace

QStringList ReminderSettings::keys()
{
    return {QStringLiteral("server"),   QStringLiteral("port"),      QStringLiteral("security"),
            QStringLiteral("user"),     QStringLiteral("from"),      QStringLiteral("officer"),
            QStringLiteral("ca-file"),  QStringLiteral("lead-days"), QStringLiteral("escalate-after"),
            QStringLiteral("frequency")};
}

QStringList ReminderSettings::leadKinds()
{
    return {QStringLiteral("actions"), QStringLiteral("reviews"), QStringLiteral("tests"), QStringLiteral("dse"),
            QStringLiteral("requalifications")};
}

// Each key checks the trimmed text before it assigns anything. A rejected value returns the
// message and leaves the object unchanged, lead-days included.
QString ReminderSettings::set(const QString &key, const QString &rawValue)
{
    const QString v = rawValue.trimmed();
    if (key == QLatin1String("server")) {
        if (v.contains(u'/') || v.contains(u' ') || v.contains(u':'))
            return QStringLiteral("server needs a host name or address, without port or scheme");
        server = v;
    } else if (key == QLatin1String("port")) {
        bool ok = false;
        const int p = v.toInt(&ok);
        // An empty port goes back to 0, which means the default port for the security (see
        // effectivePort).
        if (v.isEmpty()) {
            port = 0;
        } else if (!ok || p < 1 || p > 65535) {
            return QStringLiteral("port needs a number from 1 to 65535");
        } else {
            port = p;
        }
    } else if (key == QLatin1String("security")) {
        if (v != QLatin1String("none") && v != QLatin1String("starttls") && v != QLatin1String("tls"))
            return QStringLiteral("security is none, starttls or tls");
        security = v;
    } else if (key == QLatin1String("user")) {
        if (v.contains(u'\n') || v.contains(u'\r')) return QStringLiteral("user must be one line");
        user = v;
    } else if (key == QLatin1String("from")) {
        if (!v.isEmpty() && !MailAddress::isUsable(v))
            return QStringLiteral("from needs one e-mail address (name@example.org)");
        from = v;
    } else if (key == QLatin1String("officer")) {
        // Every address is checked before any of them is stored. The stored form is the split list
        // joined by ", ".
        for (const QString &a : MailAddress::split(v))
            if (!MailAddress::isUsable(a)) return QStringLiteral("officer: %1 is not an e-mail address").arg(a);
        officer = MailAddress::split(v).join(QStringLiteral(", "));
    } else if (key == QLatin1String("ca-file")) {
        caFile = v;
    } else if (key == QLatin1String("lead-days")) {
        // "N" for every kind, or "KIND:N,KIND:N" for some.
        int n = 0;
        // A single number such as "10" sets all five kinds at once.
        if (days(v, n)) {
            leadActions = leadReviews = leadTests = leadDse = leadRequalifications = n;
            return {};
        }
        // The changes are made on a copy, so a bad part anywhere leaves every lead unchanged. For
        // example, "tests:5,foo:3" fails on "foo" and tests keeps its old value.
        ReminderSettings copy = *this;
        for (const QString &part : v.split(u',', Qt::SkipEmptyParts)) {
            const QString kind = part.section(u':', 0, 0).trimmed();
            const int index = int(leadKinds().indexOf(kind));
            if (index < 0 || !part.contains(u':') || !days(part.section(u':', 1), n))
                return QStringLiteral(
                           "lead-days needs days (0 to %1) for all kinds, or KIND:DAYS,... with KIND one of %2")
                    .arg(kMaxDays)
                    .arg(leadKinds().join(QStringLiteral(", ")));
            // The pointers follow the order of leadKinds(), so the index of the kind's name picks
            // its field. For example, "dse" is index 3, which is leadDse.
            int *fields[] = {&copy.leadActions, &copy.leadReviews, &copy.leadTests, &copy.leadDse,
                             &copy.leadRequalifications};
            *fields[index] = n;
        }
        // An empty value fails days() and has no parts to loop over, so without this check it
        // would be accepted and change nothing.
        if (v.isEmpty()) return QStringLiteral("lead-days needs a value");
        *this = copy;
    } else if (key == QLatin1String("escalate-after")) {
        if (!days(v, escalateAfter)) return QStringLiteral("escalate-after needs days from 0 to %1").arg(kMaxDays);
    } else if (key == QLatin1String("frequency")) {
        bool known = v == QLatin1String("daily");
        for (const char *d : kDays)
            known = known || v == QStringLiteral("weekly:") + QLatin1String(d);
        if (!known) return QStringLiteral("frequency is daily or weekly:DAY (weekly:monday ... weekly:sunday)");
        frequency = v;
    } else {
        return QStringLiteral("unknown setting %1 (one of %2)").arg(key, keys().join(QStringLiteral(", ")));
    }
    return {};
}

QString ReminderSettings::value(const QString &key) const
{
    if (key == QLatin1String("server")) return server;
    // Port 0 is shown as empty, which `set` takes back as 0.
    if (key == QLatin1String("port")) return port > 0 ? QString::number(port) : QString();
    if (key == QLatin1String("security")) return security;
    if (key == QLatin1String("user")) return user;
    if (key == QLatin1String("from")) return from;
    if (key == QLatin1String("officer")) return officer;
    if (key == QLatin1String("ca-file")) return caFile;
    // Always the full KIND:N list, which `set` accepts again as it is.
    if (key == QLatin1String("lead-days"))
        return QStringLiteral("actions:%1,reviews:%2,tests:%3,dse:%4,requalifications:%5")
            .arg(leadActions)
            .arg(leadReviews)
            .arg(leadTests)
            .arg(leadDse)
            .arg(leadRequalifications);
    if (key == QLatin1String("escalate-after")) return QString::number(escalateAfter);
    if (key == QLatin1String("frequency")) return frequency;
    return {};
}

int ReminderSettings::effectivePort() const
{
    if (port > 0) return port;
    // The same defaults that SmtpSender::send uses when no port is given: 465 for tls, 587 for
    // starttls, 25 otherwise.
    return security == QLatin1String("tls") ? 465 : security == QLatin1String("starttls") ? 587 : 25;
}

QStringList ReminderSettings::officerAddresses() const
{
    // When no officer is set, the central address that was loaded with the settings is used.
    return MailAddress::split(officer.trimmed().isEmpty() ? centralAddress : officer);
}

int ReminderSettings::weeklyDay() const
{
    for (int d = 0; d < 7; ++d)
        if (frequency == QStringLiteral("weekly:") + QLatin1String(kDays[d])) return d + 1;
    return 0;
}

QDate ReminderSettings::periodStart(const QDate &today) const
{
    const int day = weeklyDay();
    if (day == 0) return today;
    // The result steps back to the chosen weekday. For weekly:monday (1) on a Wednesday (3), (3 -
    // 1 + 7) % 7 = 2, so it gives the Monday two days earlier. For weekly:friday (5) on a Monday
    // (1), the step is 3 days, back to the last Friday. On the chosen day itself the step is 0.
    return today.addDays(-((today.dayOfWeek() - day + 7) % 7));
}

ReminderSettings ReminderSettings::load(fb::Attachment &att)
{
    ReminderSettings s;
    // When the row is missing, fetch finds nothing and the defaults set in the class are returned.
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    {
        // The subquery brings the central reporting address from OPTIONS in the same fetch.
        fb::Statement st(
            tx,
            QStringLiteral("SELECT SMTP_SERVER, SMTP_PORT, SMTP_SECURITY, SMTP_USER, SENDER, OFFICER, CA_FILE, "
                           "LEAD_ACTIONS, LEAD_REVIEWS, LEAD_TESTS, LEAD_DSE, LEAD_REQUALIFICATIONS, ESCALATE_AFTER, "
                           "FREQUENCY, UPDATED_ON, (SELECT FIRST 1 O.CENTRAL_REPORTING_EMAIL FROM OPTIONS O) "
                           "FROM REMINDER_SETTINGS WHERE SETTINGS_ID = 1"));
        st.open();
        if (st.fetch()) {
            s.server = st.value(0).toString();
            s.port = st.value(1).toInt();
            s.security = st.value(2).toString();
            s.user = st.value(3).toString();
            s.from = st.value(4).toString();
            s.officer = st.value(5).toString();
            s.caFile = st.value(6).toString();
            s.leadActions = st.value(7).toInt();
            s.leadReviews = st.value(8).toInt();
            s.leadTests = st.value(9).toInt();
            s.leadDse = st.value(10).toInt();
            s.leadRequalifications = st.value(11).toInt();
            s.escalateAfter = st.value(12).toInt();
            s.frequency = st.value(13).toString();
            s.updatedOn = st.value(14).toDateTime();
            s.centralAddress = st.value(15).toString();
        }
        st.close();
    }
    tx.commit();
    return s;
}

bool ReminderSettings::save(fb::Attachment &att)
{
    fb::Transaction tx(att);
    qint64 changed = 0;
    {
        // The update matches only while UPDATED_ON still holds the value that was read. IS NOT
        // DISTINCT FROM lets a NULL on the row match the NULL sent when updatedOn is invalid.
        fb::Statement st(
            tx,
            QStringLiteral("UPDATE REMINDER_SETTINGS SET SMTP_SERVER = :SERVER, SMTP_PORT = :PORT, "
                           "SMTP_SECURITY = :SECURITY, SMTP_USER = :USR, SENDER = :SENDER, OFFICER = :OFFICER, "
                           "CA_FILE = :CA, LEAD_ACTIONS = :LA, LEAD_REVIEWS = :LR, LEAD_TESTS = :LT, LEAD_DSE = :LD, "
                           "LEAD_REQUALIFICATIONS = :LQ, ESCALATE_AFTER = :ESC, FREQUENCY = :FREQ "
                           "WHERE SETTINGS_ID = 1 AND UPDATED_ON IS NOT DISTINCT FROM :SEEN"));
        st.setParameter(QStringLiteral("SERVER"), textOrNull(server));
        // Port 0 is stored as NULL, just as blank text is.
        st.setParameter(QStringLiteral("PORT"), port > 0 ? QVariant(port) : QVariant());
        st.setParameter(QStringLiteral("SECURITY"), security);
        st.setParameter(QStringLiteral("USR"), textOrNull(user));
        st.setParameter(QStringLiteral("SENDER"), textOrNull(from));
        st.setParameter(QStringLiteral("OFFICER"), textOrNull(officer));
        st.setParameter(QStringLiteral("CA"), textOrNull(caFile));
        st.setParameter(QStringLiteral("LA"), leadActions);
        st.setParameter(QStringLiteral("LR"), leadReviews);
        st.setParameter(QStringLiteral("LT"), leadTests);
        st.setParameter(QStringLiteral("LD"), leadDse);
        st.setParameter(QStringLiteral("LQ"), leadRequalifications);
        st.setParameter(QStringLiteral("ESC"), escalateAfter);
        st.setParameter(QStringLiteral("FREQ"), frequency);
        st.setParameter(QStringLiteral("SEEN"), updatedOn.isValid() ? QVariant(updatedOn) : QVariant());
        changed = st.execute();
    }
    // No matched row means the row changed since it was read, or is not there. The rollback leaves
    // everything as it was.
    if (changed != 1) {
        tx.rollback();
        return false;
    }
    {
        // Reads back the row's UPDATED_ON, so that a second save from this object matches the row
        // again.
        fb::Statement st(tx, QStringLiteral("SELECT UPDATED_ON FROM REMINDER_SETTINGS WHERE SETTINGS_ID = 1"));
        st.open();
        if (st.fetch()) updatedOn = st.value(0).toDateTime();
        st.close();
    }
    tx.commit();
    return true;
}
