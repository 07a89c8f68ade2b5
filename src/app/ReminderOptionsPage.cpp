/*
 * Builds the Reminders tab of the options window and keeps it in step with the database. The
 * constructor lays out a notice, a read-only summary of seven rows, a change button, a test
 * address with its send button, and a preview pane, then calls reload. reload sets m_available and
 * m_mayChange from one read-only query and loads m_settings when the table exists. showSettings
 * then fills the summary and enables the controls from those two flags. changeSettings,
 * sendTestMail and preview each check the flags first, and changeSettings reloads once its dialog
 * closes.
 */
#include "app/ReminderOptionsPage.h"

#include "app/TFrmReminderSettings.h"
#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "mail/MailPassword.h"
#include "mail/ReminderRun.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Pairs of object name and row caption, in the same order as the lines showSettings builds. Row i
// is filled with lines.value(i), so a row added here without a matching line there stays empty
// rather than failing.
const char *const kSummary[][2] = {
    {"mailServer", "Mail Server:"}, {"userName", "User Name:"},    {"sender", "Sender:"},      {"officer", "Officer:"},
    {"leadTimes", "Lead Times:"},   {"escalation", "Escalation:"}, {"frequency", "Frequency:"}};
}

ReminderOptionsPage::ReminderOptionsPage(TDMod &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("ReminderOptionsPage"));
    auto *grid = new QGridLayout(this);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    grid->addWidget(m_notice, 0, 0, 1, 3);
    auto *summary = new QFormLayout;
    // Each label is both added to the form and appended to m_values, so an index into m_values is
    // the same as the kSummary row.
    for (const auto &line : kSummary) {
        auto *value = new QLabel(this);
        value->setObjectName(QLatin1String(line[0]));
        // Plain text, so a server name or address that contains markup characters shows exactly as
        // stored.
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        summary->addRow(QLatin1String(line[1]), value);
        m_values << value;
    }
    grid->addLayout(summary, 1, 0, 1, 3);

    m_change = new QPushButton(QStringLiteral("Change Settings..."), this);
    m_change->setObjectName(QStringLiteral("changeSettings"));
    connect(m_change, &QPushButton::clicked, this, &ReminderOptionsPage::changeSettings);
    grid->addWidget(m_change, 2, 0);

    auto *testLabel = new QLabel(QStringLiteral("Test Mail To:"), this);
    m_testTo = new QLineEdit(this);
    m_testTo->setObjectName(QStringLiteral("testAddress"));
    m_testTo->setMinimumWidth(260);
    testLabel->setBuddy(m_testTo);
    m_test = new QPushButton(QStringLiteral("Send a test mail"), this);
    m_test->setObjectName(QStringLiteral("sendTestMail"));
    connect(m_test, &QPushButton::clicked, this, &ReminderOptionsPage::sendTestMail);
    grid->addWidget(testLabel, 3, 0);
    grid->addWidget(m_testTo, 3, 1);
    grid->addWidget(m_test, 3, 2, Qt::AlignLeft);

    m_previewButton = new QPushButton(QStringLiteral("Preview Next Run"), this);
    m_previewButton->setObjectName(QStringLiteral("preview"));
    connect(m_previewButton, &QPushButton::clicked, this, &ReminderOptionsPage::preview);
    grid->addWidget(m_previewButton, 4, 0);
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("previewText"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-width font and no wrapping show each line of the rendered mails as one row of text.
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_preview->setPlaceholderText(QStringLiteral("What the next run would send to whom."));
    // Room for a digest, yet the window fits a small screen.
    m_preview->setMinimumHeight(120);
    grid->addWidget(m_preview, 5, 0, 1, 3);
    // Row 5, the preview, takes any spare height and column 2 takes any spare width, so the
    // buttons and labels keep their natural size.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);
    // The page is filled at once and never shows empty labels before the first read.
    reload();
}

bool ReminderOptionsPage::reload()
{
    // Both flags are cleared first, so if runCommand fails the page shows as unavailable with
    // every control off, instead of keeping an earlier state.
    m_available = false;
    m_mayChange = false;
    runCommand([this] {
        fb::Transaction tx(m_dm.pFIBDatabase, fb::TransactionOptions{.readOnly = true});
        {
            // One row from RDB$DATABASE gives three things at once: whether the REMINDER_SETTINGS
            // table exists (a count of 0 or 1 from the system relations), the current role and the
            // current user.
            fb::Statement st(tx, QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                                "'REMINDER_SETTINGS'), CURRENT_ROLE, CURRENT_USER FROM RDB$DATABASE"));
            st.open();
            if (st.fetch()) {
                m_available = st.value(0).toInt() > 0;
                // Only the SUPERVISOR role or the SYSDBA user may change settings. Both values are
                // trimmed so that trailing padding cannot spoil the comparison.
                m_mayChange = st.value(1).toString().trimmed() == QLatin1String("SUPERVISOR") ||
                              st.value(2).toString().trimmed() == QLatin1String("SYSDBA");
            }
            st.close();
        }
        // The check's transaction ends before ReminderSettings::load, which is given the database
        // rather than this transaction.
        tx.commit();
        // Settings are read only when the table exists. Otherwise m_settings keeps what it held,
        // and showSettings clears the labels instead of showing it.
        if (m_available) m_settings = ReminderSettings::load(m_dm.pFIBDatabase);
    });
    // Called outside runCommand, so the page is redrawn from the cleared flags even when the query
    // failed.
    showSettings();
    return m_available;
}

void ReminderOptionsPage::showSettings()
{
    // The notice is hidden only when the table exists and the user may change it. Otherwise it
    // explains which of the two is missing.
    m_notice->setVisible(!m_available || !m_mayChange);
    if (!m_available) {
        m_notice->setText(
            QStringLiteral("This database has no e-mail reminders yet: upgrade it with crvadmin upgrade."));
        for (QLabel *v : std::as_const(m_values))
            v->clear();
    } else {
        m_notice->setText(QStringLiteral("Only a SUPERVISOR can change these settings or send a test mail."));
        const ReminderSettings &s = m_settings;
        const QString none = QStringLiteral("(not set)");
        // One line per kSummary row, in the same order. Frequency "daily" shows as is; any other
        // value counts as weekly and shows the text after its first colon, e.g. "weekly:Monday"
        // becomes "weekly, on Monday".
        const QStringList lines{
            QStringLiteral("%1, port %2, %3")
                .arg(s.server.isEmpty() ? none : s.server)
                .arg(s.effectivePort())
                .arg(s.security == QLatin1String("none") ? QStringLiteral("not encrypted") : s.security.toUpper()),
            s.user.isEmpty() ? QStringLiteral("(no login)") : s.user,
            s.from.isEmpty() ? none : s.from,
            s.officerAddresses().isEmpty() ? none : s.officerAddresses().join(QStringLiteral(", ")),
            QStringLiteral("actions %1, reviews %2, tests %3, DSE %4, re-qualifications %5 days")
                .arg(s.leadActions)
                .arg(s.leadReviews)
                .arg(s.leadTests)
                .arg(s.leadDse)
                .arg(s.leadRequalifications),
            QStringLiteral("after %1 days overdue").arg(s.escalateAfter),
            s.frequency == QLatin1String("daily") ? QStringLiteral("daily")
                                                  : QStringLiteral("weekly, on ") + s.frequency.section(u':', 1),
        };
        for (int i = 0; i < m_values.size(); ++i)
            m_values.at(i)->setText(lines.value(i));
        // The first officer address is offered only when the field is empty, so an address the
        // user typed survives a reload. value(0) yields an empty string when there are no
        // officers.
        if (m_testTo->text().isEmpty()) m_testTo->setText(s.officerAddresses().value(0));
    }
    // Changing settings and sending a test need both flags, but preview needs only the table, so a
    // user without the right role can still preview.
    m_change->setEnabled(m_available && m_mayChange);
    m_test->setEnabled(m_available && m_mayChange);
    m_testTo->setEnabled(m_available && m_mayChange);
    m_previewButton->setEnabled(m_available);
}

void ReminderOptionsPage::changeSettings()
{
    // The guard repeats the enabling rule because these methods are public and can be called
    // without the buttons.
    if (!m_available || !m_mayChange) return;
    TFrmReminderSettings dialog(m_dm, m_settings, this);
    dialog.exec();
    // Rereads from the database whether the dialog was accepted or cancelled, so the summary shows
    // what is stored.
    reload();
}

void ReminderOptionsPage::sendTestMail()
{
    if (!m_available || !m_mayChange) return;
    // The password is resolved anew for each send and passed apart from m_settings.
    const MailPassword p = MailPassword::resolve();
    if (!p.error.isEmpty()) {
        // The resolver's message gets a capital first letter and a full stop, e.g. "cannot read
        // file" becomes "Cannot read file.".
        Messages::warning(p.error.left(1).toUpper() + p.error.mid(1) + QLatin1Char('.'));
        return;
    }
    // A missing password is refused only when a login user is set. With no user, the send goes
    // ahead with whatever resolve returned.
    if (!m_settings.user.isEmpty() && !p.found) {
        Messages::warning(
            QStringLiteral("The mail server's user %1 needs a password: set %2 or write it to %3 (mode 600).")
                .arg(m_settings.user, QLatin1String(MailPassword::kEnvironment), MailPassword::defaultFile()));
        return;
    }
    SmtpSender::Result r;
    QString recordError;
    {
        // The busy indicator lives only for this block, so it is gone before the result message
        // appears.
        Messages::Busy busy(QStringLiteral("Sending a test mail"));
        r = ReminderRun::sendTest(m_dm.pFIBDatabase, m_settings, p.password, m_testTo->text().trimmed(), &recordError);
    }
    QString text = r.ok ? QStringLiteral("The test mail to %1 was sent: %2").arg(m_testTo->text().trimmed(), r.message)
                        : QStringLiteral("The test mail was not sent: %1").arg(r.message);
    // Sending and recording are reported apart: a mail that was sent but could not be put on
    // record still ends in a warning.
    if (!recordError.isEmpty()) text += QStringLiteral("\n\nIt could not be put on record: %1").arg(recordError);
    if (r.ok && recordError.isEmpty())
        Messages::information(text);
    else
        Messages::warning(text);
}

void ReminderOptionsPage::preview()
{
    if (!m_available) return;
    ReminderRun::Outcome o;
    // If runCommand reports failure, the preview pane keeps its previous text.
    if (!runCommand([&] {
            ReminderRun::Options options;
            // The run is made with dryRun set, and its mails are only turned into text here.
            options.dryRun = true;
            o = ReminderRun::run(m_dm.pFIBDatabase, m_settings, options);
        }))
        return;
    QString text;
    const QDate today = Clock::today();
    for (const ReminderRun::Mail &m : o.mails) {
        // A mail already sent shows its header with a note but no body, so the preview still lists
        // who is skipped this time.
        const bool again = m.state == ReminderRun::State::AlreadyMailed;
        text += QStringLiteral("To: %1 (%2)%3\nSubject: %4\n\n")
                    .arg(m.digest.address, m.digest.name,
                         again ? QStringLiteral(" - already mailed, not again this time") : QString(),
                         ReminderPlan::subject(m.digest, today));
        if (!again) text += ReminderPlan::text(m.digest, today);
        text += QStringLiteral("\n----\n\n");
    }
    // Problems the run reported follow the mails, one per line.
    for (const QString &p : o.problems)
        text += p + QLatin1Char('\n');
    // The text is empty only when the run gave no mails and no problems.
    if (text.isEmpty()) text = QStringLiteral("Nothing to send.");
    m_preview->setPlainText(text);
}
