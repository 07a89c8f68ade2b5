/*
 * Dialog that settles one missing department, location or author value. The constructor builds a
 * read-only summary of the record, three radio choices with a combo of existing values, and entry
 * fields; only the author kind shows the forename, middle name, surname and gender rows. Init
 * fills the combo and then runs EnableButtons, which keeps Save enabled only while the chosen
 * option is complete. save adds the value to the database if it is missing, stores the result and
 * accepts. ask runs all of this modally; the empty reject override means Save is the only way out.
 */
#include "wizards/TfrmValue.h"

#include "wizards/TdmDM.h"
#include "wizards/WizardLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Indexed by kind. The index is clamped at the title, so a kind above 2 gets the author caption
// and one below 0 gets the department caption.
const char *const kCaptions[] = {"Value for Department", "Value for Location", "Value for Author"};
} // namespace

TfrmValue::TfrmValue(TdmDM &dm, const Input &input, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_in(input), m_events{&dm.logger(), QStringLiteral("TfrmValue"), EventStyle::Wizard}
{
    setObjectName(QStringLiteral("TfrmValue"));
    // Closed only through Save.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    auto *v = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    auto readOnly = [this](const char *name, const QString &text) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    edNumber = readOnly("edNumber", QString::number(m_in.number));
    edType = readOnly("edType", m_in.type);
    edRAName = readOnly("edRAName", m_in.name);
    edValue = readOnly("edValue", m_in.value);
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"Number", edNumber}, {"Type", edType}, {"Risk Assessment name", edRAName}, {"Value", edValue}};
    int r = 0;
    for (const auto &[label, edit] : rows) {
        top->addWidget(new QLabel(QLatin1String(label), this), r, 0);
        top->addWidget(edit, r++, 1);
    }
    v->addLayout(top);

    auto *choices = new QGridLayout;
    rbExisting = new QRadioButton(QStringLiteral("Use existing"), this);
    rbExisting->setObjectName(QStringLiteral("rbExisting"));
    rbNew = new QRadioButton(QStringLiteral("Create new"), this);
    rbNew->setObjectName(QStringLiteral("rbNew"));
    rbUnknown = new QRadioButton(QStringLiteral("Set 'Unknown'"), this);
    rbUnknown->setObjectName(QStringLiteral("rbUnknown"));
    cbExisting = new QComboBox(this);
    cbExisting->setObjectName(QStringLiteral("cbExisting"));
    cbExisting->setMinimumWidth(260);
    choices->addWidget(rbExisting, 0, 0);
    choices->addWidget(cbExisting, 0, 1, 1, 2);

    auto entry = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        return e;
    };
    // For an author the first row is an optional Title of up to 80 characters. For a department or
    // location it is the required, bold Name of up to 60 characters.
    const bool author = m_in.kind == Author;
    choices->addWidget(rbNew, 1, 0);
    lblName = new QLabel(author ? QStringLiteral("Title") : QStringLiteral("Name"), this);
    edName = entry("edName", author ? 80 : 60);
    edName->setText(m_in.value);
    if (!author)
        WizardLayout::makeBold(lblName);
    lblForename = new QLabel(QStringLiteral("Forename"), this);
    edForename = entry("edForename", 20);
    edForename->setText(m_in.forename);
    lblMiddleName = new QLabel(QStringLiteral("Middlename"), this);
    edMiddleName = entry("edMiddleName", 20);
    edMiddleName->setText(m_in.middleName);
    lblSurname = new QLabel(QStringLiteral("Surname"), this);
    WizardLayout::makeBold(lblSurname);
    edSurname = entry("edSurname", 20);
    edSurname->setText(m_in.surname);
    lblGender = new QLabel(QStringLiteral("Gender"), this);
    WizardLayout::makeBold(lblGender);
    cbGender = new QComboBox(this);
    cbGender->setObjectName(QStringLiteral("cbGender"));
    cbGender->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    // findText gives -1 for a gender not in the list, and qMax turns that into 0. An empty or
    // unknown gender therefore shows Male.
    cbGender->setCurrentIndex(qMax(0, cbGender->findText(m_in.gender, Qt::MatchExactly)));
    const std::pair<QLabel *, QWidget *> entries[] = {
        {lblName, edName}, {lblForename, edForename}, {lblMiddleName, edMiddleName}, {lblSurname, edSurname},
        {lblGender, cbGender}};
    // The entry rows take grid rows 1 to 5 beside rbNew, which sits in row 1. After the loop r is
    // 6, the row for rbUnknown.
    r = 1;
    for (const auto &[label, edit] : entries) {
        label->setBuddy(edit);
        choices->addWidget(label, r, 1);
        choices->addWidget(edit, r++, 2);
        // For a department or location only the Name row stays visible. The hidden rows still take
        // grid rows, so rbUnknown stays in row 6.
        if (!author && label != lblName) {
            label->hide();
            edit->hide();
        }
    }
    choices->addWidget(rbUnknown, r, 0);
    choices->setColumnMinimumWidth(0, 110);
    choices->setColumnStretch(2, 1);
    v->addLayout(choices);

    btnSave = loggedButton(QStringLiteral("Save"), QStringLiteral("btnSave"), m_events, this);
    v->addLayout(WizardLayout::buttonRow({btnSave}));

    setWindowTitle(QLatin1String(kCaptions[qBound(0, m_in.kind, 2)]));
    // Existing starts selected. Which widgets are enabled is set by EnableButtons in Init, not
    // here.
    rbExisting->setChecked(true);
    for (QRadioButton *b : {rbExisting, rbNew, rbUnknown})
        connect(b, &QRadioButton::clicked, this, &TfrmValue::EnableButtons);
    connect(cbExisting, &QComboBox::currentIndexChanged, this, &TfrmValue::EnableButtons);
    connect(edName, &QLineEdit::textChanged, this, &TfrmValue::EnableButtons);
    connect(edSurname, &QLineEdit::textChanged, this, &TfrmValue::EnableButtons);
    connect(btnSave, &QPushButton::clicked, this, [this] { guarded(m_events, [this] { save(); }); });
    // The size is fixed from the size hint taken here, before Init fills the combo.
    setFixedSize(sizeHint());
}

void TfrmValue::Init()
{
    OpenQueries();
    EnableButtons();
}

void TfrmValue::OpenQueries()
{
    QStringList values;
    switch (m_in.kind) {
    case Department: values = m_dm.qDepartments(); break;
    case Location:
        for (const auto &l : m_dm.qLocations())
            values << l.first;
        break;
    default:
        for (const auto &a : m_dm.qAuthors())
            values << a.first;
        break;
    }
    // The blocker keeps clear and addItems from calling EnableButtons before Init does. An empty
    // list leaves the index at -1, so Save stays disabled while Existing is chosen.
    const QSignalBlocker block(cbExisting);
    cbExisting->clear();
    cbExisting->addItems(values);
    cbExisting->setCurrentIndex(values.isEmpty() ? -1 : 0);
}

void TfrmValue::EnableButtons()
{
    const bool existing = rbExisting->isChecked(), create = rbNew->isChecked();
    cbExisting->setEnabled(existing);
    for (QWidget *w : {static_cast<QWidget *>(lblName), static_cast<QWidget *>(edName),
                       static_cast<QWidget *>(lblForename), static_cast<QWidget *>(edForename),
                       static_cast<QWidget *>(lblMiddleName), static_cast<QWidget *>(edMiddleName),
                       static_cast<QWidget *>(lblSurname), static_cast<QWidget *>(edSurname),
                       static_cast<QWidget *>(lblGender), static_cast<QWidget *>(cbGender)})
        w->setEnabled(create);
    // Existing needs a selected item. New needs Name, or Surname for an author. Unknown always
    // allows Save. For example, an author with only a forename typed keeps Save disabled.
    bool enable = false;
    if (existing)
        enable = cbExisting->currentIndex() >= 0;
    else if (create)
        enable = m_in.kind == Author ? !edSurname->text().isEmpty() : !edName->text().isEmpty();
    else
        enable = rbUnknown->isChecked();
    btnSave->setEnabled(enable);
}

void TfrmValue::save()
{
    if (m_in.kind != Author) {
        // This default stands when neither Existing nor New is chosen, that is, for Unknown.
        QString value = QStringLiteral("Unknown");
        if (rbExisting->isChecked())
            value = cbExisting->currentText();
        else if (rbNew->isChecked())
            value = edName->text();
        // The value is looked up with a filtered query, and an empty answer means it is missing. A
        // value picked from the combo is checked the same way.
        const bool exists =
            m_in.kind == Department ? !m_dm.qDepartments(value).isEmpty() : !m_dm.qLocations(value).isEmpty();
        if (!exists) {
            // A failed add is only logged: the import goes on with the value chosen, and the
            // assessment's own save, which the add is part of, then fails as a whole.
            if (m_in.kind == Department)
                (void)m_dm.DepartmentAdd(value);
            else
                (void)m_dm.LocationAdd(value, m_in.forename);
        }
        m_result = value;
    } else {
        // The two leading spaces match what the New branch builds from an empty forename and
        // middle name, for example "  Lee" for surname Lee.
        QString value = QStringLiteral("  Unknown");
        if (rbExisting->isChecked())
            value = cbExisting->currentText();
        else if (rbNew->isChecked())
            value = edForename->text() + QLatin1Char(' ') + edMiddleName->text() + QLatin1Char(' ') + edSurname->text();
        // "Unknown" becomes a person too, so the assessment's author refers to someone. A failed
        // add is handled as above.
        if (!rbExisting->isChecked() && m_dm.qAuthors(value).isEmpty()) {
            if (rbNew->isChecked())
                (void)m_dm.AuthorAdd(edSurname->text(), edMiddleName->text(), edForename->text(), edName->text(),
                                     cbGender->currentText());
            else
                (void)m_dm.AuthorAdd(QStringLiteral("Unknown"), QString(), QString(), QString(),
                                     cbGender->currentText());
        }
        m_result = value;
    }
    // accept is the only close, because reject does nothing.
    accept();
}

QString TfrmValue::ask(TdmDM &dm, const Input &input, QWidget *parent)
{
    // exec returns only after Save has accepted, so result is always set by save.
    TfrmValue w(dm, input, parent);
    w.Init();
    w.exec();
    return w.result();
}
