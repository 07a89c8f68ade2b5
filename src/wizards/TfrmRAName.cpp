/*
 * Asks for a replacement risk assessment name when the given one is taken, proposing the old name
 * plus " - duplicate". Every edit runs CheckName, which asks TdmDM whether the name exists, shows
 * the verdict in red or green and enables OK only for a non-empty free name. The window has no
 * close button and reject is overridden to do nothing, so only OK or Skip can end exec. ask turns
 * that into ResultOk with the name, or ResultAbort.
 */
#include "wizards/TfrmRAName.h"

#include "wizards/TdmDM.h"
#include "wizards/WizardLayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRAName::TfrmRAName(TdmDM &dm, const QString &oldName, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_events{&dm.logger(), QStringLiteral("TfrmRAName"), EventStyle::Wizard}
{
    setObjectName(QStringLiteral("TfrmRAName"));
    setWindowTitle(QStringLiteral("Value for Risk Assessment Name"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    edOldName = new QLineEdit(oldName, this);
    edOldName->setObjectName(QStringLiteral("edOldName"));
    edOldName->setReadOnly(true);
    edNewName = new QLineEdit(this);
    edNewName->setObjectName(QStringLiteral("edNewName"));
    edNewName->setMaxLength(80);
    edNewName->setMinimumWidth(420);
    g->addWidget(new QLabel(QStringLiteral("Old name"), this), 0, 0);
    g->addWidget(edOldName, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("New name"), this), 1, 0);
    g->addWidget(edNewName, 1, 1);
    v->addLayout(g);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    v->addWidget(lblStatus);
    btnOK = loggedButton(QStringLiteral("OK"), QStringLiteral("btnOK"), m_events, this);
    btnSkip = loggedButton(QStringLiteral("Skip (don't add)"), QStringLiteral("btnSkip"), m_events, this);
    v->addLayout(WizardLayout::buttonRow({btnOK, btnSkip}));
    connect(edNewName, &QLineEdit::textChanged, this, [this] { guarded(m_events, [this] { CheckName(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { done(ResultOk); });
    connect(btnSkip, &QPushButton::clicked, this, [this] { done(ResultAbort); });
    {
        const QSignalBlocker block(edNewName);
        // Signals are blocked while the proposal is set, so the check runs once, explicitly,
        // below. left(80) matches the field's limit: a 75-character name plus the 12-character
        // suffix is cut to 80.
        edNewName->setText((oldName + QStringLiteral(" - duplicate")).left(80));
    }
    guarded(m_events, [this] { CheckName(); });
    setFixedSize(sizeHint());
}

QString TfrmRAName::newName() const { return edNewName->text(); }

void TfrmRAName::CheckName()
{
    // OK stays disabled while the database is asked, and is re-enabled only by the final line.
    btnOK->setEnabled(false);
    const QString name = newName();
    QString text, colour = QStringLiteral("red");
    if (name.isEmpty())
        text = QStringLiteral("New name is empty");
    else if (m_dm.qRANameCheck(name))
        text = QStringLiteral("New name exists");
    else {
        text = QStringLiteral("New name is correct");
        colour = QStringLiteral("green");
    }
    lblStatus->setText(text);
    lblStatus->setStyleSheet(QStringLiteral("color: ") + colour);
    // OK follows the colour, so it is enabled only on the third branch.
    btnOK->setEnabled(colour == QLatin1String("green"));
}

int TfrmRAName::ask(TdmDM &dm, const QString &oldName, QWidget *parent, QString *name)
{
    TfrmRAName w(dm, oldName, parent);
    const int result = w.exec();
    if (result == ResultOk && name)
        *name = w.newName();
    // With reject disabled, any result other than ResultOk is reported as ResultAbort.
    return result == ResultOk ? int(ResultOk) : int(ResultAbort);
}
