#pragma once

#include "mail/ReminderSettings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;
class TDMod;

// "Reminder Settings": the mail server, addresses, lead times and frequency of the e-mail
// reminders, saved together on OK over the row as it was read.
class TFrmReminderSettings : public QDialog
{
    Q_OBJECT
public:
    TFrmReminderSettings(TDMod &dm, const ReminderSettings &settings, QWidget *parent = nullptr);

    const ReminderSettings &settings() const { return m_settings; }
    // The settings as the controls have them; what is wrong with a value, empty when all are good.
    QString collect(ReminderSettings &out) const;
    bool changed() const;

    void accept() override;
    void reject() override;

private:
    TDMod &m_dm;
    ReminderSettings m_settings;
    QLineEdit *m_server, *m_caFile, *m_user, *m_from, *m_officer;
    QSpinBox *m_port;
    QComboBox *m_security, *m_frequency;
    QSpinBox *m_lead[5];
    QSpinBox *m_escalate;
};
