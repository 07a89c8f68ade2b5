#pragma once

#include "mail/ReminderSettings.h"

#include <QWidget>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDMod;

// The Options window's "Reminders" tab: the e-mail reminder settings (changed by a SUPERVISOR
// through their own window, read-only for others), a test mail, and a preview of what the next
// run would send to whom.
class ReminderOptionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReminderOptionsPage(TDMod &dm, QWidget *parent = nullptr);

    // Reads the settings and who may change them; false when the database has none yet.
    bool reload();
    void changeSettings();
    void sendTestMail();
    void preview();

    QPlainTextEdit *previewText() const { return m_preview; }
    QPushButton *changeButton() const { return m_change; }
    QPushButton *testButton() const { return m_test; }
    QLineEdit *testAddress() const { return m_testTo; }

private:
    void showSettings();

    TDMod &m_dm;
    ReminderSettings m_settings;
    bool m_available = false;
    bool m_mayChange = false;
    QLabel *m_notice;
    QList<QLabel *> m_values; // one per line of the summary, in its order
    QPushButton *m_change, *m_test, *m_previewButton;
    QLineEdit *m_testTo;
    QPlainTextEdit *m_preview;
};
