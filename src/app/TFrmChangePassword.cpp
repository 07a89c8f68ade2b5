/*
 * Implements the change-password dialog and its opener. accept runs four checks in order; a
 * failing check shows its message, focuses its field and leaves the dialog open. Once the checks
 * pass, accept asks TDMod to change the password and closes the dialog whether or not the change
 * worked. openChangePassword turns away local mode before the dialog is built.
 */
#include "app/TFrmChangePassword.h"

#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "ui/widgets/WindowTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFrmChangePassword::TFrmChangePassword(TDMod &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TFrmChangePassword"));
    setWindowTitle(QStringLiteral("Change Password"));
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Password Details:"), this);
    auto *form = new QFormLayout(group);
    // Makes a masked field. A maxLength of 0 leaves Qt's default limit, so the old password is not
    // cut short at kMaxLength.
    auto masked = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(200);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    m_old = masked("OldPassword", 0);
    m_new = masked("NewPassword", kMaxLength);
    m_confirm = masked("ConfirmPassword", kMaxLength);
    form->addRow(QStringLiteral("Old Password:"), m_old);
    form->addRow(QStringLiteral("New Password:"), m_new);
    form->addRow(QStringLiteral("C&onfirm New Password:"), m_confirm);
    outer->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmChangePassword::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    // Centres on the parent's screen rather than on the parent. With no parent or screen, Qt
    // chooses the place.
    if (parent && parent->screen())
        move(parent->screen()->availableGeometry().center() - rect().center());
}

bool TFrmChangePassword::refuse(QLineEdit *field, const QString &text, bool warning)
{
    // The flag picks a warning for a wrong value and an error for an empty one; either way the
    // field is focused and the dialog stays open.
    warning ? Messages::warning(text) : Messages::error(text);
    field->setFocus();
    return false;
}

void TFrmChangePassword::accept()
{
    // Checked against what the program holds; the server checks it again when the service attaches.
    if (m_old->text().isEmpty())
        return void(refuse(m_old, QStringLiteral("Please enter your Old Password"), false));
    // Compared with the password held in connectionSettings for the current connection.
    if (m_old->text() != m_dm.connectionSettings.password)
        return void(refuse(m_old,
                           QStringLiteral("Old Password does not match that held on record for this User, change of "
                                          "password is not allowed."),
                           true));
    if (m_new->text().isEmpty())
        return void(refuse(m_new, QStringLiteral("Please enter a New Password"), false));
    // On a mismatch the focus goes to the new password field, not to the confirmation.
    if (m_new->text() != m_confirm->text())
        return void(refuse(m_new, QStringLiteral("Password confirmation failed, please try again."), true));

    bool changed = false;
    // An fb::Error goes to the shared error handler and an Abort is swallowed. Both leave changed
    // false, so the failure message follows; other exceptions pass through.
    try {
        m_dm.changeOwnPassword(m_new->text());
        changed = true;
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    } catch (const Abort &) {
    }
    if (changed)
        Messages::information(QStringLiteral("Password Changed Successfully"));
    else
        Messages::plain(QStringLiteral("An Error occurred, Password could not be changed."));
    // Closes as Accepted even after a failed change, so the opener returns kModalOk in both cases.
    QDialog::accept();
}

int openChangePassword(TDMod &dm, QWidget *parent)
{
    // In local mode the user gets the message instead of the dialog, and the result is
    // kModalCancel.
    if (dm.connectionMode == ConnectionMode::Local) {
        Messages::information(kLocalPasswordMessage);
        return WindowTable::kModalCancel;
    }
    TFrmChangePassword window(dm, parent);
    return window.exec() == QDialog::Accepted ? WindowTable::kModalOk : WindowTable::kModalCancel;
}
