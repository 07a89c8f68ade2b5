/*
 * Builds the "Incident Details" page of an accident report over the report dataset, in two
 * columns: the author, incident and RIDDOR groups on the left, the kind of accident and the
 * description on the right. Every built control is collected into one FormControls, which
 * control() and caption() look up by column. A FollowUpRules object is given this page's rules,
 * the combo of each question and the widgets of each follow-up row, and it shows or hides rows by
 * the answers. The "where" answer changes only the address caption. An event filter puts today's
 * date into the report date on a click while that field is writable.
 */
#include "ui/editors/ar/ARIncidentPage.h"

#include "data/DatasetId.h"
#include "data/AccidentAnswers.h"
#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/TDMod.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/editors/FollowUpRules.h"
#include "ui/editors/PersonDetails.h"

#include <algorithm>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace formlayout;

const QString ARIncidentPage::kAtYourAddress = QStringLiteral("DID_INCIDENT_HAPPEN_AT_ORG_ADDR");
const QString ARIncidentPage::kWhere = QStringLiteral("WHERE_DID_INCIDENT_HAPPEN");
const QString ARIncidentPage::kWhatHappened = QStringLiteral("WHAT_HAPPENED");
const QString ARIncidentPage::kReportable = QStringLiteral("RIDDOR_REPORTABLE");

namespace {

using AccidentAnswers::Question;

const QStringList kYesNo = AccidentAnswers::answers(Question::AtYourAddress);
const QStringList kWhereItems = AccidentAnswers::answers(Question::Where);
const QStringList kWhatHappenedItems = AccidentAnswers::answers(Question::WhatHappened);
const QStringList kHowReported = AccidentAnswers::answers(Question::HowReported);

// These are two wordings of the same caption. The first is built into the form; once a "where"
// answer is chosen, applyAddressCaption replaces it with the second, or with the public-place
// caption.
const QString kAddressCaption = QStringLiteral("Give the name, address and \npostcode:");
const QString kAddressCaptionAfter = QStringLiteral("Give the name,\naddress and postcode:");
const QString kPublicPlaceCaption = QStringLiteral("Give details of where it happened:");

// The follow-up questions of this page.
const QVector<FollowUpRule> kRules{
    {ARIncidentPage::kAtYourAddress,
     {QStringLiteral("No")},
     true,
     {ARIncidentPage::kWhere, QStringLiteral("INCIDENT_ADDR"), QStringLiteral("LOCAL_AUTHORITY")},
     true,
     true},
    {ARIncidentPage::kAtYourAddress, {QStringLiteral("No")}, false, {QStringLiteral("WHICH_DEPARTMENT")}, true, true},
    {ARIncidentPage::kWhatHappened,
     {QStringLiteral("Fell from a height")},
     true,
     {QStringLiteral("HEIGHT_OF_FALL")},
     true,
     true},
    {ARIncidentPage::kReportable,
     {QStringLiteral("No")},
     false,
     {QStringLiteral("RIDDOR_HOW_REPORTED"), QStringLiteral("REPORT_DATE"), QStringLiteral("HSE_REFERENCE"),
      QStringLiteral("DEATH_REPORT_DATE")},
     true,
     false},
};

const QString kHseReference = QStringLiteral("HSE_REFERENCE");
const QString kDeathReportDate = QStringLiteral("DEATH_REPORT_DATE");

// The match is by exact name over the dataset definition's field list; the result is false when no
// field has that name.
bool hasColumn(const Dataset *ds, const QString &column)
{
    const QVector<FieldDef> &fields = ds->definition().fields;
    return std::any_of(fields.begin(), fields.end(), [&column](const FieldDef &f) { return f.name == column; });
}

// Returns the group box and passes back its new grid through the out-parameter; the grid becomes
// the box's layout.
QGroupBox *group(const QString &title, QWidget *parent, QGridLayout **grid)
{
    auto *g = new QGroupBox(title, parent);
    *grid = new QGridLayout(g);
    return g;
}

} // namespace

ARIncidentPage::ARIncidentPage(TDMod &dm, PersonDetails &people, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_ar(dm.pFIBDataSetAR)
{
    setObjectName(QStringLiteral("IncidentDetails"));
    // The resolver maps a lookup's dataset name to the data module's dataset, for example
    // ds::Person for the author name.
    const FormTable::Resolver resolve = [&dm](const QString &name) { return dm.dataset(name); };
    auto *columns = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    QGridLayout *grid = nullptr;
    QGroupBox *author = group(QStringLiteral("About you (the Author):"), this, &grid);
    // Each built form's controls are moved into m_controls, so one lookup serves the whole page.
    m_controls.take(FormTable::build(
        grid, m_ar,
        {{"What is your name:", "AUTHOR_NAME", ControlKind::Lookup, {}, ds::Person, "FULL_NAME"},
         {"What is your job title:", "AUTHOR_JOB_TITLE", ControlKind::Text},
         {"What is your telephone number:", "AUTHOR_TEL_NBR", ControlKind::Text}},
        resolve));
    // This must follow the build, because authorBox() looks the control up in m_controls.
    people.bindAuthorBox(authorBox(), m_ar);
    left->addWidget(author);

    QGridLayout *incidentGrid = nullptr;
    QGroupBox *incident = group(QStringLiteral("About the incident:"), this, &incidentGrid);
    m_controls.take(FormTable::build(
        incidentGrid, m_ar,
        {{"On what date did the incident happen:", "INCIDENT_DATE", ControlKind::Date},
         {"At what time did the incident happen:", "INCIDENT_TIME", ControlKind::Time},
         {"Did the incident happen at your address:", kAtYourAddress, ControlKind::List, kYesNo},
         {"In which department, or where on the\npremises, did the incident happen:", "WHICH_DEPARTMENT",
          ControlKind::EditableList}},
        resolve));
    auto *department = control<DBComboBox>(QStringLiteral("WHICH_DEPARTMENT"));
    // The department list is asked of departmentItems whenever the box wants its items, not fixed
    // at build time.
    department->setItemSource([this] { return departmentItems(); });
    limitTyping(department);
    fitLongList(department);

    // The address questions sit in a frame of their own that hides with them.
    auto *frame = new QFrame(incident);
    frame->setObjectName(QStringLiteral("WhereFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *frameGrid = new QGridLayout(frame);
    frameGrid->setContentsMargins(4, 4, 4, 4);
    m_controls.take(FormTable::build(frameGrid, m_ar,
                                     {{"Where did the incident happen:", kWhere, ControlKind::List, kWhereItems},
                                      {kAddressCaption, "INCIDENT_ADDR", ControlKind::Memo},
                                      {"If you don't know the postcode, \ngive the name of the local authority:",
                                       "LOCAL_AUTHORITY", ControlKind::Text}},
                                     resolve));
    // The frame takes the next free row across both columns, and that row (rowCount() - 1 after
    // the add) gets the vertical stretch.
    incidentGrid->addWidget(frame, incidentGrid->rowCount(), 0, 1, 2);
    incidentGrid->setRowStretch(incidentGrid->rowCount() - 1, 1);
    m_whereFrame = frame;
    // The caption label is kept so applyAddressCaption can swap its text.
    m_addressCaption = qobject_cast<QLabel *>(m_controls.caption(QStringLiteral("INCIDENT_ADDR")));
    memoLines(control(QStringLiteral("INCIDENT_ADDR")), 3);
    left->addWidget(incident);

    QGridLayout *kindGrid = nullptr;
    QGroupBox *kind = group(QStringLiteral("About the kind of accident or dangerous occurrence:"), this, &kindGrid);
    m_controls.take(
        FormTable::build(kindGrid, m_ar,
                         {{"Which best describes what happened:", kWhatHappened, ControlKind::List, kWhatHappenedItems},
                          {"Dangerous occurrence No.", "DANGEROUS_OCCURRENCE_NBR", ControlKind::Text},
                          {"How high was the fall:", "HEIGHT_OF_FALL", ControlKind::Text}},
                         resolve));
    fitLongList(control<QComboBox>(kWhatHappened));
    auto *metres = new QLabel(QStringLiteral("(Metres)"), kind);
    // The "(Metres)" label goes on the last row built, the height of fall, in column 2; the
    // guidance link goes on the row after it, across columns 1 and 2.
    kindGrid->addWidget(metres, kindGrid->rowCount() - 1, 2);
    kindGrid->addWidget(guidanceLink(QStringLiteral("F2508"), kind), kindGrid->rowCount(), 1, 1, 2);
    right->addWidget(kind);

    auto *describe = new QGroupBox(QStringLiteral("Describe what happened:"), this);
    auto *describeLayout = new QVBoxLayout(describe);
    Form describeForm;
    describeLayout->addWidget(
        FormTable::page(m_ar, {{{}, "DESCRIBE_WHAT_HAPPENED", ControlKind::Memo}}, describeForm, resolve, describe));
    // The description's controls join m_controls like the other groups' do.
    m_controls.take(describeForm);
    memoLines(control(QStringLiteral("DESCRIBE_WHAT_HAPPENED")), 5);
    right->addWidget(describe, 1);

    QGridLayout *riddorGrid = nullptr;
    QGroupBox *riddor = group(QStringLiteral("RIDDOR:"), this, &riddorGrid);
    QVector<FormField> riddorFields{{"RIDDOR Reportable:", kReportable, ControlKind::List, kYesNo},
                                    {"How was it reported:", "RIDDOR_HOW_REPORTED", ControlKind::List, kHowReported},
                                    {"Report Date:", "REPORT_DATE", ControlKind::Date}};
    // A database of an older schema has neither column.
    if (hasColumn(m_ar, kHseReference))
        riddorFields << FormField{"HSE Reference:", kHseReference}
                     // A death within a year of a reported accident is notified again.
                     << FormField{"Death Report Date:", kDeathReportDate, ControlKind::Date};
    // The RIDDOR group is built with three or five rows, depending on the schema check above.
    m_controls.take(FormTable::build(riddorGrid, m_ar, riddorFields, resolve));
    // Under the incident, so the two columns are of a height and the description gets the room.
    left->addWidget(riddor);
    left->addStretch(1);

    // Captions of the two address grids line up.
    int captionWidth = 0;
    for (QGridLayout *g : {incidentGrid, frameGrid})
        for (int r = 0; r < g->rowCount(); ++r)
            if (QLayoutItem *item = g->itemAtPosition(r, 0); item && item->widget() && item->widget() != frame)
                captionWidth = qMax(captionWidth, item->widget()->sizeHint().width());
    incidentGrid->setColumnMinimumWidth(0, captionWidth);
    frameGrid->setColumnMinimumWidth(0, captionWidth - frameGrid->contentsMargins().left() - 1);

    // Clicking into the report date puts today's date in.
    reportDate()->installEventFilter(this);
    // The filter also goes on the inner line edit, because a click on it is delivered to that
    // child rather than to the date widget.
    if (auto *edit = reportDate()->findChild<QLineEdit *>()) edit->installEventFilter(this);

    m_rules = new FollowUpRules(m_ar, this);
    for (const FollowUpRule &r : kRules)
        m_rules->add(r);
    // Each of the four questions is bound to its own combo box.
    for (const QString &q : {kAtYourAddress, kWhere, kWhatHappened, kReportable})
        m_rules->setQuestion(q, control<DBComboBox>(q));
    auto row = [this](const QString &column) { return QList<QWidget *>{control(column), m_controls.caption(column)}; };
    // The where-row hides together with its whole frame, so the address and local authority rows
    // go with it.
    m_rules->setWidgets(kWhere, {control(kWhere), frame});
    for (const QString &c : {QStringLiteral("WHICH_DEPARTMENT"), QStringLiteral("RIDDOR_HOW_REPORTED"),
                             QStringLiteral("REPORT_DATE"), kHseReference, kDeathReportDate})
        if (control(c)) m_rules->setWidgets(c, row(c));
    // The "(Metres)" label hides along with the height row.
    m_rules->setWidgets(QStringLiteral("HEIGHT_OF_FALL"), row(QStringLiteral("HEIGHT_OF_FALL")) << metres);
    // Choosing a "where" answer updates the caption at once, without waiting for applyRule.
    connect(control<DBComboBox>(kWhere), &DBComboBox::textChosen, this, [this] { applyAddressCaption(); });
}

QWidget *ARIncidentPage::control(const QString &column) const
{
    return m_controls.control(column);
}

DBComboBox *ARIncidentPage::authorBox() const
{
    return control<DBComboBox>(QStringLiteral("AUTHOR_NAME"));
}
DBDateEdit *ARIncidentPage::incidentDate() const
{
    return control<DBDateEdit>(QStringLiteral("INCIDENT_DATE"));
}
DBDateEdit *ARIncidentPage::reportDate() const
{
    return control<DBDateEdit>(QStringLiteral("REPORT_DATE"));
}

QStringList ARIncidentPage::departmentItems() const
{
    QStringList items;
    Dataset *loc = m_dm.pFIBDataSetLocation;
    // If the location list is not open, the result is empty and nothing is fetched.
    if (!loc->isOpen()) return items;
    runCommand([&] {
        // All rows are fetched first, so rowCount() covers the whole list. A department "A" with
        // location "B" gives the item "A - B".
        loc->fetchAll();
        const int dep = loc->fieldIndex(QStringLiteral("DEPARTMENT_NAME"));
        const int name = loc->fieldIndex(QStringLiteral("LOCATION_NAME"));
        for (int r = 0; r < loc->rowCount(); ++r)
            items << loc->valueAt(r, dep).toString() + QStringLiteral(" - ") + loc->valueAt(r, name).toString();
    });
    return items;
}

void ARIncidentPage::applyRule(const QString &question, bool moveFocus)
{
    // No rule is keyed on kWhere, so that question goes to the caption instead, and moveFocus does
    // not apply.
    if (question == kWhere)
        applyAddressCaption();
    else
        m_rules->apply(question, moveFocus);
}

void ARIncidentPage::applyAddressCaption()
{
    // The comparison is exact; any other answer, including none, gives the second address caption.
    const bool publicPlace = m_rules->answer(kWhere) == QLatin1String("in a public place");
    m_addressCaption->setText(publicPlace ? kPublicPlaceCaption : kAddressCaptionAfter);
}

bool ARIncidentPage::eventFilter(QObject *watched, QEvent *event)
{
    // Both watched objects come here, and only a mouse press acts. The event is then still passed
    // on, so the click works as usual after the date is set.
    if (event->type() == QEvent::MouseButtonPress && reportDate()->link().writable())
        reportDate()->chooseDate(Clock::today());
    return QWidget::eventFilter(watched, event);
}
