#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDMod;

// "Change Password": the logged-in user's own password on the server, through its service
// manager. The checks run in order on OK; the first that fails keeps the window open.
class TFrmChangePassword : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmChangePassword(TDMod &dm, QWidget *parent = nullptr);

    QLineEdit *oldPassword() const { return m_old; }
    QLineEdit *newPassword() const { return m_new; }
    QLineEdit *confirmPassword() const { return m_confirm; }
    QPushButton *okButton() const { return m_ok; }

    static constexpr int kMaxLength = 32;

private:
    void accept() override;
    bool refuse(QLineEdit *field, const QString &text, bool warning);

    TDMod &m_dm;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_confirm;
    QPushButton *m_ok;
};

// The window's opener: in local mode the embedded engine checks no password, so there is none to
// change and the user is told so instead.
int openChangePassword(TDMod &dm, QWidget *parent);
inline const QString kLocalPasswordMessage =
    QStringLiteral("Passwords apply to server databases only. A database opened on this computer is not "
                   "protected by a password, so there is no password to change.");
