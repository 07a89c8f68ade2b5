/*
 * Edits the reminder mail settings in a modal dialog whose fields are filled from a copy of the
 * settings read. collect turns every control into a key and string value and passes each to
 * ReminderSettings::set on a copy of those settings, stopping at the first complaint. accept saves
 * through runCommand and closes only when the save reports success. A false result is shown as a
 * change made meanwhile by another user. reject asks whether to save when changed() finds any key
 * whose value differs from the settings the dialog was opened with.
 */
#include "app/TFrmReminderSettings.h"

#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// English day names from Monday to Sunday; each gives a caption and, lower-cased, a stored value
// such as "weekly:monday".
const char *const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Makes a day-count spin box from 0 to kMaxDays; the range is set before the value, so an
// out-of-range value is clamped.
QSpinBox *days(QWidget *parent, int value)
{
    auto *s = new QSpinBox(parent);
    s->setRange(0, ReminderSettings::kMaxDays);
    s->setSuffix(QStringLiteral(" days"));
    s->setValue(value);
    return s;
}

} // namespace

TFrmReminderSettings::TFrmReminderSettings(TDMod &dm, const ReminderSettings &settings, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_settings(settings)
{
    setObjectName(QStringLiteral("TFrmReminderSettings"));
    setWindowTitle(QStringLiteral("Reminder Settings"));
    auto *layout = new QVBoxLayout(this);

    auto *mail = new QGroupBox(QStringLiteral("Mail Server"), this);
    auto *mailForm = new QFormLayout(mail);
    m_server = new QLineEdit(settings.server, mail);
    m_server->setObjectName(QStringLiteral("server"));
    m_port = new QSpinBox(mail);
    m_port->setObjectName(QStringLiteral("port"));
    // Port 0 shows "Usual" and is passed on as an empty value by collect.
    m_port->setRange(0, 65535);
    m_port->setSpecialValueText(QStringLiteral("Usual"));
    m_port->setValue(settings.port);
    m_security = new QComboBox(mail);
    m_security->setObjectName(QStringLiteral("security"));
    // The visible text and the stored lower-case value differ; collect uses the stored value.
    m_security->addItem(QStringLiteral("STARTTLS"), QStringLiteral("starttls"));
    m_security->addItem(QStringLiteral("TLS"), QStringLiteral("tls"));
    m_security->addItem(QStringLiteral("None"), QStringLiteral("none"));
    m_security->setCurrentIndex(m_security->findData(settings.security));
    m_caFile = new QLineEdit(settings.caFile, mail);
    m_caFile->setObjectName(QStringLiteral("caFile"));
    m_caFile->setPlaceholderText(QStringLiteral("The system's certificate authorities"));
    m_user = new QLineEdit(settings.user, mail);
    m_user->setObjectName(QStringLiteral("user"));
    m_user->setPlaceholderText(QStringLiteral("No login"));
    mailForm->addRow(QStringLiteral("Server:"), m_server);
    mailForm->addRow(QStringLiteral("Port:"), m_port);
    mailForm->addRow(QStringLiteral("Security:"), m_security);
    mailForm->addRow(QStringLiteral("CA File:"), m_caFile);
    mailForm->addRow(QStringLiteral("User Name:"), m_user);
    layout->addWidget(mail);

    auto *who = new QGroupBox(QStringLiteral("Addresses"), this);
    auto *whoForm = new QFormLayout(who);
    m_from = new QLineEdit(settings.from, who);
    m_from->setObjectName(QStringLiteral("from"));
    m_officer = new QLineEdit(settings.officer, who);
    m_officer->setObjectName(QStringLiteral("officer"));
    // An empty officer field shows the central address as its placeholder, or a general phrase
    // when none is known.
    m_officer->setPlaceholderText(settings.centralAddress.isEmpty() ? QStringLiteral("The central e-mail address")
                                                                    : settings.centralAddress);
    whoForm->addRow(QStringLiteral("Sender:"), m_from);
    whoForm->addRow(QStringLiteral("Officer:"), m_officer);
    layout->addWidget(who);

    auto *when = new QGroupBox(QStringLiteral("When"), this);
    auto *whenForm = new QFormLayout(when);
    // This order must match captions, leadKinds() and the order of the lead-days string built in
    // collect.
    const int leads[] = {settings.leadActions, settings.leadReviews, settings.leadTests, settings.leadDse,
                         settings.leadRequalifications};
    const char *const captions[] = {"Actions due within:", "Reviews due within:", "Tests due within:",
                                    "DSE re-assessments due within:", "Re-qualifications due within:"};
    for (int i = 0; i < 5; ++i) {
        m_lead[i] = days(when, leads[i]);
        // Object names come from leadKinds(), whose first five entries are used.
        m_lead[i]->setObjectName(ReminderSettings::leadKinds().at(i));
        whenForm->addRow(QLatin1String(captions[i]), m_lead[i]);
    }
    m_escalate = days(when, settings.escalateAfter);
    m_escalate->setObjectName(QStringLiteral("escalateAfter"));
    whenForm->addRow(QStringLiteral("Escalate when overdue by:"), m_escalate);
    m_frequency = new QComboBox(when);
    m_frequency->setObjectName(QStringLiteral("frequency"));
    m_frequency->addItem(QStringLiteral("Daily"), QStringLiteral("daily"));
    for (const char *d : kDays)
        m_frequency->addItem(QStringLiteral("Weekly, on %1").arg(QLatin1String(d)),
                             QStringLiteral("weekly:") + QString::fromLatin1(d).toLower());
    // A stored frequency matching no item falls back to index 0, "Daily".
    m_frequency->setCurrentIndex(std::max(0, m_frequency->findData(settings.frequency)));
    whenForm->addRow(QStringLiteral("Mail each person:"), m_frequency);
    layout->addWidget(when);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmReminderSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFrmReminderSettings::reject);
    layout->addWidget(buttons);
    m_server->setMinimumWidth(320);
}

// out starts as a copy of the settings read, so anything not listed keeps its value. Each pair
// goes through set in list order, and the first non-empty reason is returned at once; later keys
// are then not applied and out is only partly updated.
QString TFrmReminderSettings::collect(ReminderSettings &out) const
{
    out = m_settings;
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("server"), m_server->text()},
        {QStringLiteral("port"), m_port->value() > 0 ? QString::number(m_port->value()) : QString()},
        {QStringLiteral("security"), m_security->currentData().toString()},
        {QStringLiteral("ca-file"), m_caFile->text()},
        {QStringLiteral("user"), m_user->text()},
        {QStringLiteral("from"), m_from->text()},
        {QStringLiteral("officer"), m_officer->text()},
        {QStringLiteral("lead-days"), QStringLiteral("actions:%1,reviews:%2,tests:%3,dse:%4,requalifications:%5")
                                          .arg(m_lead[0]->value())
                                          .arg(m_lead[1]->value())
                                          .arg(m_lead[2]->value())
                                          .arg(m_lead[3]->value())
                                          .arg(m_lead[4]->value())},
        {QStringLiteral("escalate-after"), QString::number(m_escalate->value())},
        {QStringLiteral("frequency"), m_frequency->currentData().toString()},
    };
    for (const auto &[key, value] : values) {
        const QString why = out.set(key, value);
        if (!why.isEmpty()) return why;
    }
    return {};
}

// A value that collect rejects counts as a change, so closing still asks; otherwise every key is
// compared with the settings read.
bool TFrmReminderSettings::changed() const
{
    ReminderSettings now;
    if (!collect(now).isEmpty()) return true;
    for (const QString &key : ReminderSettings::keys())
        if (now.value(key) != m_settings.value(key)) return true;
    return false;
}

void TFrmReminderSettings::accept()
{
    ReminderSettings next;
    const QString why = collect(next);
    if (!why.isEmpty()) {
        // Capitalises the reason and ends it with a full stop, e.g. "port is wrong" becomes "Port
        // is wrong."; the dialog stays open.
        Messages::warning(why.left(1).toUpper() + why.mid(1) + QLatin1Char('.'));
        return;
    }
    bool saved = false;
    // If the command fails the dialog stays open with the values typed.
    if (!runCommand([&] { saved = next.save(m_dm.pFIBDatabase); })) return;
    if (!saved) {
        // The values typed stay in the window; the user decides whether to write them over.
        Messages::warning(QStringLiteral("Another user has changed the reminder settings since this window opened. "
                                         "Your changes have not been saved; Cancel and open the settings again to "
                                         "see theirs."));
        return;
    }
    // Kept, so settings() returns what was saved.
    m_settings = next;
    QDialog::accept();
}

void TFrmReminderSettings::reject()
{
    // Yes goes through accept, which may itself keep the window open; No closes without saving;
    // any other answer keeps the window open.
    if (changed()) {
        const Messages::Answer a = Messages::askYesNoCancel(QStringLiteral("Do you want to Save changes?"));
        if (a == Messages::Answer::Yes) {
            accept();
            return;
        }
        if (a != Messages::Answer::No) return;
    }
    QDialog::reject();
}
