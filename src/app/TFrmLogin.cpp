/*
 * Builds the server login dialog and moves its values into ConnectionSettings. The Local and
 * Remote radio buttons drive setLocationRemote, which fills and locks the host and protocol fields
 * or frees them. OK runs checkFields, stores the host, database and user name in their histories,
 * and accepts. execLogin shows the dialog with the database path filled in and copies the fields
 * into the settings only on OK, so Cancel leaves the settings as they were.
 */
#include "app/TFrmLogin.h"
#include "app/HistoryComboBox.h"
#include "ui/shell/ProductTitle.h"
#include "data/Messages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// User names are sent in upper case, whatever is typed.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Upper-cases the text as it is typed and accepts anything, empty included, so the field never
    // refuses a keystroke.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
    void fixup(QString &input) const override { input = input.toUpper(); }
};

} // namespace

TFrmLogin::TFrmLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmLogin"));
    setWindowTitle(productTitle() + QStringLiteral("Database Login"));
    setModal(true);

    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Please enter the following details (Case Sensative) to login:"), this));

    auto *server = new QGroupBox(QStringLiteral("Server Details:"), this);
    auto *sf = new QFormLayout(server);
    auto *location = new QWidget(server);
    auto *ll = new QHBoxLayout(location);
    ll->setContentsMargins(0, 0, 0, 0);
    RadioLocal = new QRadioButton(QStringLiteral("Local"), location);
    RadioRemote = new QRadioButton(QStringLiteral("Remote"), location);
    auto *group = new QButtonGroup(this);
    group->addButton(RadioLocal);
    group->addButton(RadioRemote);
    ll->addWidget(RadioLocal);
    ll->addWidget(RadioRemote);
    ll->addStretch();
    sf->addRow(QStringLiteral("Location:"), location);
    ComboHost = new HistoryComboBox(LoginHistory::host(), server);
    sf->addRow(QStringLiteral("Host:"), ComboHost);
    ComboProtocol = new QComboBox(server);
    // The items are the texts for indexes 0 up to TcpIp, so the combo's index is the same as the
    // protocol index that writeTo stores.
    for (int i = 0; i <= ConnectionSettings::TcpIp; ++i)
        ComboProtocol->addItem(ConnectionSettings::protocolText(i).toString());
    sf->addRow(QStringLiteral("Network Protocol:"), ComboProtocol);
    top->addWidget(server);

    auto *login = new QGroupBox(QStringLiteral("Login Details:"), this);
    auto *lf = new QFormLayout(login);
    auto *db = new QWidget(login);
    auto *dl = new QHBoxLayout(db);
    dl->setContentsMargins(0, 0, 0, 0);
    ComboDatabase = new HistoryComboBox(LoginHistory::database(), db);
    ComboDatabase->setMinimumWidth(280);
    BtnBrowse = new QPushButton(QStringLiteral("..."), db);
    BtnBrowse->setFixedWidth(28);
    dl->addWidget(ComboDatabase, 1);
    dl->addWidget(BtnBrowse);
    lf->addRow(QStringLiteral("Database:"), db);
    ComboUserName = new HistoryComboBox(LoginHistory::userName(), login);
    // The validator is parented to the combo and is destroyed with it.
    ComboUserName->lineEdit()->setValidator(new UpperCaseValidator(ComboUserName));
    lf->addRow(QStringLiteral("User Name:"), ComboUserName);
    EditPassword = new QLineEdit(login);
    EditPassword->setEchoMode(QLineEdit::Password);
    lf->addRow(QStringLiteral("Password:"), EditPassword);
    ComboRole = new QComboBox(login);
    ComboRole->addItems({QStringLiteral("SYSUSER"), QStringLiteral("SUPERVISOR"), QStringLiteral("VIEWER")});
    ComboRole->setCurrentText(QStringLiteral("SUPERVISOR"));
    lf->addRow(QStringLiteral("Role:"), ComboRole);
    top->addWidget(login);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    top->addLayout(buttons);

    // Only the button being switched on acts; the other button's toggle to off is ignored, so one
    // click gives one call.
    connect(RadioLocal, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setLocationRemote(false);
    });
    connect(RadioRemote, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setLocationRemote(true);
    });
    // Enter in the database field moves the focus on to the user name.
    connect(ComboDatabase, &HistoryComboBox::enterPressed, this, [this] { ComboUserName->setFocus(); });
    connect(BtnBrowse, &QPushButton::clicked, this, &TFrmLogin::browse);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmLogin::okClicked);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Checking Local fires its toggled handler, which calls setLocationRemote(false). The direct
    // call after it only sets the same values again.
    RadioLocal->setChecked(true);
    setLocationRemote(false);
}

void TFrmLogin::setLocationRemote(bool remote)
{
    // When called with the other button checked, the method checks the wanted button instead. That
    // button's toggled handler calls back with matching state and does the work, and returning
    // here keeps it from being done twice.
    if (RadioRemote->isChecked() != remote) {
        (remote ? RadioRemote : RadioLocal)->setChecked(true);
        return; // the toggle comes back here
    }
    if (remote) {
        // Remote clears the host and leaves no protocol chosen (index -1), so checkFields makes
        // the user supply both.
        ComboHost->setEditText(QString());
        ComboHost->setEnabled(true);
        ComboProtocol->setCurrentIndex(-1);
        ComboProtocol->setEnabled(true);
    } else {
        // Local fills in fixed host text and the Local protocol, and disables both fields so they
        // cannot be edited.
        ComboHost->setEditText(QStringLiteral("Local Host"));
        ComboHost->setEnabled(false);
        ComboProtocol->setCurrentIndex(ConnectionSettings::Local);
        ComboProtocol->setEnabled(false);
    }
}

void TFrmLogin::setDatabasePath(const QString &path) { ComboDatabase->setEditText(path); }

bool TFrmLogin::checkFields()
{
    auto refuse = [](const QString &text, QWidget *field) {
        Messages::information(text);
        field->setFocus();
        return false;
    };
    // Host and protocol are checked only for Remote, since Local fills them itself. The order of
    // the checks sets which missing field is reported first.
    if (RadioRemote->isChecked()) {
        if (ComboHost->currentText().isEmpty())
            return refuse(QStringLiteral("Please enter the Host Server "), ComboHost);
        if (ComboProtocol->currentText().isEmpty())
            return refuse(QStringLiteral("Please enter a Network Protocol"), ComboProtocol);
    }
    if (ComboDatabase->currentText().isEmpty())
        return refuse(QStringLiteral("Please enter a Database Path"), ComboDatabase);
    if (ComboUserName->currentText().isEmpty())
        return refuse(QStringLiteral("Please enter a User Name"), ComboUserName);
    if (EditPassword->text().isEmpty())
        return refuse(QStringLiteral("Please enter a Password"), EditPassword);
    return true;
}

void TFrmLogin::writeTo(ConnectionSettings &s) const
{
    s.host = ComboHost->currentText();
    s.protocolIndex = ComboProtocol->currentIndex();
    // Upper-cased again, so the stored name is upper case however the text reached the field.
    s.userName = ComboUserName->currentText().toUpper();
    s.password = EditPassword->text();
    s.role = ComboRole->currentText();
    s.databasePath = ComboDatabase->currentText();
}

void TFrmLogin::okClicked()
{
    if (!checkFields())
        return;
    // The histories are updated only after every check has passed, so refused entries are not
    // remembered.
    ComboHost->rememberText();
    ComboDatabase->rememberText();
    ComboUserName->rememberText();
    accept();
}

void TFrmLogin::browse()
{
    Messages::FilePrompt p;
    p.title = QStringLiteral("Open Database");
    p.filter = QStringLiteral("Firebird Database|*.FDB");
    const QString file = Messages::askFileName(p);
    if (!file.isEmpty())
        ComboDatabase->setEditText(file);
}

// The dialog is local to this call. On Cancel or close, settings is left untouched and the result
// is false.
bool TFrmLogin::execLogin(ConnectionSettings &settings, QWidget *parent)
{
    TFrmLogin w(parent);
    w.setDatabasePath(settings.databasePath);
    if (w.exec() != QDialog::Accepted)
        return false;
    w.writeTo(settings);
    return true;
}
