/*
 * Shows a small fixed-size dialog asking for one new lookup value, with its title and label taken
 * from kKinds by kind. OK is enabled only while the text is non-empty. For kinds 1 to 4, ok()
 * saves the value through TdmDM and closes with ResultOk, or with ResultAbort if the save fails;
 * kind 5 closes with ResultOk without saving. execute runs the dialog modally and hands back the
 * typed value only on ResultOk.
 */
#include "wizards/TfrmNewValue.h"

#include "wizards/TdmDM.h"
#include "wizards/WizardLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct KindText
{
    const char *caption;
    const char *label;
};

const KindText kKinds[] = {
    {"Add new Hazard", "Hazard"},
    {"Add new Permit", "Permit"},
    {"Add new Personal Protection and Safety Equipment", "Personal Protection and Safety Equipment"},
    {"Add new People at Risk", "People at Risk"},
    {"Add new Person", "Person name"},
};

} // namespace

TfrmNewValue::TfrmNewValue(TdmDM &dm, int kind, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_kind(kind), m_events{&dm.logger(), QStringLiteral("TfrmNewValue"), EventStyle::Wizard}
{
    setObjectName(QStringLiteral("TfrmNewValue"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    // An out-of-range kind only picks the nearest texts: 0 shows the Hazard texts and 9 the Person
    // texts. m_kind keeps the raw kind.
    const KindText &k = kKinds[qBound(1, kind, 5) - 1];
    setWindowTitle(QLatin1String(k.caption));
    auto *v = new QVBoxLayout(this);
    lblValue = new QLabel(QLatin1String(k.label), this);
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setMaxLength(60);
    edValue->setMinimumWidth(360);
    lblValue->setBuddy(edValue);
    v->addWidget(lblValue);
    v->addWidget(edValue);
    btnOK = loggedButton(QStringLiteral("&OK"), QStringLiteral("btnOK"), m_events, this);
    btnCancel = loggedButton(QStringLiteral("Cancel"), QStringLiteral("btnCancel"), m_events, this);
    v->addLayout(WizardLayout::buttonRow({btnOK, btnCancel}));
    btnOK->setEnabled(false);
    connect(edValue, &QLineEdit::textChanged, this, [this] { btnOK->setEnabled(!edValue->text().isEmpty()); });
    connect(btnOK, &QPushButton::clicked, this, [this] { guarded(m_events, [this] { ok(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

QString TfrmNewValue::value() const { return edValue->text(); }

void TfrmNewValue::ok()
{
    const QString v = value();
    bool saved = true;
    switch (m_kind) {
    case Hazard: saved = m_dm.HazardSave(QString(), v); break;
    case Permit: saved = m_dm.PermitSave(QString(), v); break;
    case PPE: saved = m_dm.PPESave(QString(), v); break;
    case PAR: saved = m_dm.PARSave(QString(), v); break;
    default: break;
    }
    done(saved ? ResultOk : ResultAbort);
}

int TfrmNewValue::execute(TdmDM &dm, int kind, QWidget *parent, QString *value)
{
    TfrmNewValue w(dm, kind, parent);
    const int result = w.exec();
    if (result == ResultOk && value)
        *value = w.value();
    // Cancel, Escape or the close button end exec with QDialog::Rejected (0), which becomes
    // ResultCancel.
    return result == ResultOk || result == ResultAbort ? result : int(ResultCancel);
}
