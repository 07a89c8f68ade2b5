/*
 * Runs the DSE assessment wizard: the user and equipment, the assessment details, one Yes/No
 * answer per listed question, risk and problems, actions and notes. The constructor builds every
 * page and gives setFlow the page order and each page's Next check. LoadRec fills the person,
 * equipment and question lists from the database, and Init sets the dates. Each question row holds
 * its own TQuestion, and the panel under the list writes into the selected row. SaveDSEAssessment
 * takes a new number and saves the assessment. Only if that succeeds does it save each answer and
 * the actions under the same number.
 */
#include "wizards/TfrmASWizard.h"

#include "data/Clock.h"
#include "data/Messages.h"
#include "wizards/CheckedDateEdit.h"
#include "wizards/TdmDM.h"
#include "wizards/TframeActions.h"
#include "wizards/WizardLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Index 0 is "No" and index 1 is "Yes". Answer indexes are turned back into text with this list
// when saving, and problemsChanged treats index 1 as yes.
const QStringList kNoYes = {QStringLiteral("No"), QStringLiteral("Yes")};

// A question row owns its answer and comment.
class QuestionItem : public QTreeWidgetItem
{
public:
    // Column 0 shows the reference and column 1 the question. Column 2 stays empty until
    // answerChosen writes the chosen answer's text into it.
    explicit QuestionItem(const TQuestion &q) : question(q)
    {
        setText(0, q.refId);
        setText(1, q.question);
        WizardLayout::centreColumn(this, 2);
    }
    TQuestion question;
};

// A display-only box for equipment values. NoFocus keeps it out of the tab order. Its background
// is painted in the window colour so it does not look editable.
QLineEdit *readOnlyBox(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    e->setPalette(pal);
    return e;
}

// Tab moves focus to the next control instead of being typed into the text.
QPlainTextEdit *memo(const char *name, QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setTabChangesFocus(true);
    return m;
}

// One control with its label, passed to WizardLayout::addField at the given row, column and span.
struct Field
{
    const char *label;
    QWidget *control;
    int row, column, span;
};

QGridLayout *formGrid(std::initializer_list<Field> fields)
{
    auto *g = new QGridLayout;
    for (const Field &f : fields)
        WizardLayout::addField(g, QLatin1String(f.label), f.control, f.row, f.column, f.span);
    // Ten pixels separate the grid's columns.
    g->setHorizontalSpacing(10);
    return g;
}

} // namespace

TfrmASWizard::TfrmASWizard(TdmDM &dm, QWidget *host)
    : WizardShell(dm, QStringLiteral("TfrmASWizard"), EventStyle::None, host)
{
    setWindowTitle(QStringLiteral("DSE Assessment Wizard"));
    buildMain();
    buildDetails();
    buildQuestions();
    buildRest();
    // These four are exactly the controls whose empty state the Next checks refuse.
    WizardLayout::markRequired({cbAssessorName, cbDSEUserName, cbEquipmentId, cbAnswer});
    setRecordCaption(QStringLiteral("DSE Assessment No."));
    // tsRisk and tsResult have no Next check. finishStep ties SaveDSEAssessment to the notes page.
    setFlow({.steps = {{.page = "tsMain", .next = [this] { return checkMain(); }},
                       {.page = "tsDetails",
                        .next =
                            [this] {
                                // refuse always returns false, so this yields true only when an
                                // assessor is chosen.
                                return cbAssessorName->currentIndex() >= 0 ||
                                       refuse(cbAssessorName,
                                              QStringLiteral("Field 'Assessor Name' must have a value!"));
                            }},
                       {.page = "tsQuestions", .next = [this] { return checkQuestions(); }},
                       {.page = "tsRisk"},
                       {.page = "tshActions", .next = [this] { return frameActions->ValidData(); }},
                       finishStep("tsNotes", [this] { SaveDSEAssessment(); }),
                       {.page = "tsResult"}}});
    setInitialSize(QSize(760, 560));
}

TfrmASWizard::~TfrmASWizard() = default;

void TfrmASWizard::buildMain()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsMain"), QStringLiteral("DSE Assessment"));
    QWidget *p = page(QStringLiteral("tsMain"));
    cbDSEUserName = WizardLayout::dropDown("cbDSEUserName", {}, -1, p);
    cbEquipmentId = WizardLayout::dropDown("cbEquipmentId", {}, -1, p);
    edSerialNo = readOnlyBox("edSerialNo", p);
    edDescription = readOnlyBox("edDescription", p);
    edDepartment = readOnlyBox("edDepartment", p);
    edLocation = readOnlyBox("edLocation", p);
    edSubLocation = readOnlyBox("edSubLocation", p);
    QGridLayout *g = formGrid({{"DSE User Name", cbDSEUserName, 0, 0, 1},
                               {"Equipment Id", cbEquipmentId, 1, 0, 1},
                               {"Serial No.", edSerialNo, 2, 0, 1},
                               {"Description", edDescription, 3, 0, 1},
                               {"Department", edDepartment, 4, 0, 1},
                               {"Location", edLocation, 5, 0, 1},
                               {"Sub-location", edSubLocation, 6, 0, 1}});
    // Only the control column stretches; the labels keep their width.
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    v->addStretch(1);
    // Choosing equipment refills the read-only boxes from m_equipment.
    connect(cbEquipmentId, &QComboBox::currentIndexChanged, this,
            [this] { guarded(events(), [this] { LoadEquipment(); }); });
}

void TfrmASWizard::buildDetails()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsDetails"), QStringLiteral("Assessment Details"));
    QWidget *p = page(QStringLiteral("tsDetails"));
    dtAssessmentDate = new CheckedDateEdit(false, p);
    dtAssessmentDate->setObjectName(QStringLiteral("dtAssessmentDate"));
    cbAssessorName = WizardLayout::dropDown("cbAssessorName", {}, -1, p);
    cbOnlineAssessment = WizardLayout::dropDown("cbOnlineAssessment", kNoYes, 0, p);
    cbAttendedTraining = WizardLayout::dropDown("cbAttendedTraining", kNoYes, 0, p);
    dtTrainingDate = new CheckedDateEdit(false, p);
    dtTrainingDate->setObjectName(QStringLiteral("dtTrainingDate"));
    cbSentInfo = WizardLayout::dropDown("cbSentInfo", kNoYes, 0, p);
    dtNextAssessmentDate = new CheckedDateEdit(false, p);
    dtNextAssessmentDate->setObjectName(QStringLiteral("dtNextAssessmentDate"));
    // Computed from the assessment date and the assessment period of the options.
    dtNextAssessmentDate->setEnabled(false);
    QGridLayout *g = formGrid({{"Assessment Date", dtAssessmentDate, 0, 0, 1},
                               {"Assessor Name", cbAssessorName, 1, 0, 1},
                               {"On-line Assessment", cbOnlineAssessment, 2, 0, 1},
                               {"Attended Training", cbAttendedTraining, 3, 0, 1},
                               {"Training Date", dtTrainingDate, 4, 0, 1},
                               {"Sent Information on DSE", cbSentInfo, 5, 0, 1},
                               {"Next Assessment Date", dtNextAssessmentDate, 6, 0, 1}});
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    v->addStretch(1);
    // Each change of assessment date recomputes the next assessment date.
    connect(dtAssessmentDate, &CheckedDateEdit::changed, this,
            [this] { guarded(events(), [this] { CalcNextAssessmentDate(); }); });
}

void TfrmASWizard::buildQuestions()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsQuestions"), QStringLiteral("Assessment Questions"));
    QWidget *p = page(QStringLiteral("tsQuestions"));
    lvQuestions = new QTreeWidget(p);
    lvQuestions->setObjectName(QStringLiteral("lvQuestions"));
    lvQuestions->setHeaderLabels({QStringLiteral("Ref."), QStringLiteral("Question"), QStringLiteral("Answer")});
    WizardLayout::centreColumn(lvQuestions->headerItem(), 2);
    lvQuestions->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvQuestions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvQuestions->setUniformRowHeights(true);
    WizardLayout::keepSortedByCaption(lvQuestions);
    QHeaderView *h = lvQuestions->header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(0, QHeaderView::Interactive);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    // The reference column is 90 pixels and can be resized by the user. The answer column is fixed
    // at 70 pixels. The question column takes the rest.
    h->setSectionResizeMode(2, QHeaderView::Fixed);
    h->resizeSection(0, 90);
    h->resizeSection(2, 70);
    v->addWidget(lvQuestions, 3);

    pnlQuestion = new QWidget(p);
    pnlQuestion->setObjectName(QStringLiteral("pnlQuestion"));
    mmQuestion = memo("mmQuestion", pnlQuestion);
    mmQuestion->setReadOnly(true);
    mmQuestion->setFocusPolicy(Qt::NoFocus);
    // This starts with no answer; LoadQuestion sets it from the selected row.
    cbAnswer = WizardLayout::dropDown("cbAnswer", kNoYes, -1, pnlQuestion);
    mmComments = memo("mmComments", pnlQuestion);
    // COMMENTS holds 80 characters.
    WizardLayout::limitLength(mmComments, 80);
    QGridLayout *g =
        formGrid({{"Question", mmQuestion, 0, 0, 3}, {"Answer", cbAnswer, 1, 0, 1}, {"Comments", mmComments, 2, 0, 3}});
    g->setContentsMargins(0, 0, 0, 0);
    g->setColumnStretch(3, 1);
    pnlQuestion->setLayout(g);
    for (QPlainTextEdit *m : {mmQuestion, mmComments})
        m->setFixedHeight(m->fontMetrics().lineSpacing() * 3 + 12);
    v->addWidget(pnlQuestion);
    // Hidden until a question is selected; SelectItem shows it.
    pnlQuestion->hide();

    connect(lvQuestions, &QTreeWidget::itemSelectionChanged, this,
            [this] { guarded(events(), [this] { SelectItem(); }); });
    connect(cbAnswer, &QComboBox::currentIndexChanged, this, [this] { guarded(events(), [this] { answerChosen(); }); });
    connect(mmComments, &QPlainTextEdit::textChanged, this,
            [this] { guarded(events(), [this] { commentsChanged(); }); });
}

void TfrmASWizard::buildRest()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsRisk"), QStringLiteral("Risk Status and Outstanding Problems"));
    QWidget *p = page(QStringLiteral("tsRisk"));
    cbRiskStatus = WizardLayout::dropDown(
        "cbRiskStatus",
        {QStringLiteral("Minimal"), QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")}, 1, p);
    cbOutstandingProblems = WizardLayout::dropDown("cbOutstandingProblems", kNoYes, 0, p);
    mmProblemDetails = memo("mmProblemDetails", p);
    edDocuments = new QLineEdit(p);
    edDocuments->setObjectName(QStringLiteral("edDocuments"));
    edDocuments->setMaxLength(500);
    QGridLayout *g = formGrid({{"Risk Status", cbRiskStatus, 0, 0, 1},
                               {"Outstanding Problems", cbOutstandingProblems, 1, 0, 1},
                               {"Problem Details", mmProblemDetails, 2, 0, 2},
                               {"Documents", edDocuments, 3, 0, 2}});
    // The label formGrid placed at row 2, column 0 is kept so problemsChanged can hide it together
    // with its memo.
    lblProblemDetails = qobject_cast<QLabel *>(g->itemAtPosition(2, 0)->widget());
    g->setColumnStretch(2, 1);
    g->setRowStretch(2, 1);
    v->addLayout(g, 1);
    connect(cbOutstandingProblems, &QComboBox::currentIndexChanged, this,
            [this] { guarded(events(), [this] { problemsChanged(); }); });

    v = addPage(QStringLiteral("tshActions"));
    frameActions = new TframeActions(dm(), page(QStringLiteral("tshActions")));
    frameActions->setCaption(QStringLiteral("Create Actions for DSE Assessment"));
    v->addWidget(frameActions, 1);

    v = addPage(QStringLiteral("tsNotes"), QStringLiteral("Notes"));
    mmNotes = memo("mmNotes", page(QStringLiteral("tsNotes")));
    v->addWidget(mmNotes, 1);

    lblResult = addResultPage(QStringLiteral("DSE Assessment sucessfully added"));
}

// Both dates start at today, and the next date is derived from the assessment date. The problem
// details are hidden to match the "No" default of cbOutstandingProblems.
void TfrmASWizard::Init()
{
    m_created = 2;
    dtAssessmentDate->setDate(Clock::today());
    dtTrainingDate->setDate(Clock::today());
    CalcNextAssessmentDate();
    lblProblemDetails->hide();
    mmProblemDetails->hide();
    frameActions->FrameInit();
}

// Persons come first, then equipment, then questions. Each list is rebuilt from the database.
void TfrmASWizard::LoadRec()
{
    logStart(QStringLiteral("LoadRec"));
    LoadPersons();
    LoadEquipments();
    LoadQuestions();
    logFinish(QStringLiteral("LoadRec"));
}

// The same names fill both boxes with nothing chosen, so checkMain and the details check force the
// user to choose.
void TfrmASWizard::LoadPersons()
{
    logStart(QStringLiteral("LoadPersons"));
    const QStringList persons = dm().listQuery(QStringLiteral("select FULL_NAME from PERSON order by FULL_NAME"));
    for (QComboBox *box : {cbDSEUserName, cbAssessorName}) {
        box->clear();
        box->addItems(persons);
        box->setCurrentIndex(-1);
    }
    logFinish(QStringLiteral("LoadPersons"));
}

// m_equipment and the combo items are built from the same ordered rows. Item i of the combo
// therefore describes m_equipment[i], which LoadEquipment relies on.
void TfrmASWizard::LoadEquipments()
{
    logStart(QStringLiteral("LoadEquipments"));
    m_equipment.clear();
    QStringList ids;
    const TdmDM::Rows rows = dm().rows(
        QStringLiteral("select EQUIPMENT_ID, SERIAL_NUMBER, EQUIPMENT_DESCRIPTION, DEPARTMENT_NAME, LOCATION_NAME, "
                       "SUB_LOCATION from EQUIPMENT order by EQUIPMENT_ID"));
    for (const TdmDM::Row &r : rows) {
        m_equipment.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                            r.value(4).toString(), r.value(5).toString()});
        ids << r.value(0).toString();
    }
    // Blocking signals stops each clear or add from running LoadEquipment while the lists are half
    // rebuilt.
    const QSignalBlocker block(cbEquipmentId);
    cbEquipmentId->clear();
    cbEquipmentId->addItems(ids);
    cbEquipmentId->setCurrentIndex(-1);
    logFinish(QStringLiteral("LoadEquipments"));
}

void TfrmASWizard::LoadEquipment()
{
    const int i = cbEquipmentId->currentIndex();
    // An index of -1 or one out of range gives an empty TEquipmentId, which blanks every box.
    const TEquipmentId e = i >= 0 && i < m_equipment.size() ? m_equipment.at(i) : TEquipmentId();
    edSerialNo->setText(e.serialNumber);
    edDescription->setText(e.description);
    edDepartment->setText(e.departmentName);
    edLocation->setText(e.locationName);
    edSubLocation->setText(e.subLocation);
    // Moving the cursor to the start makes long values show their beginning rather than their end.
    for (QLineEdit *box : {edSerialNo, edDescription, edDepartment, edLocation, edSubLocation})
        box->setCursorPosition(0);
}

// Rebuilds one row per listed question, carrying that question's stored comment. Any answers
// chosen earlier are dropped with the old rows.
void TfrmASWizard::LoadQuestions()
{
    logStart(QStringLiteral("LoadQuestions"));
    lvQuestions->clear();
    const TdmDM::Rows rows = dm().rows(
        QStringLiteral("select REF_ID, QUESTION, COMMENTS from DSE_ASSESSMENT_QUESTION_LIST order by REF_ID"));
    for (const TdmDM::Row &r : rows) {
        TQuestion q;
        q.refId = r.value(0).toString();
        q.question = r.value(1).toString();
        q.comments = r.value(2).toString();
        lvQuestions->addTopLevelItem(new QuestionItem(q));
    }
    // Making the first row current selects it, which shows it in the question panel.
    if (lvQuestions->topLevelItemCount() > 0) lvQuestions->setCurrentItem(lvQuestions->topLevelItem(0));
    logFinish(QStringLiteral("LoadQuestions"));
}

void TfrmASWizard::CalcNextAssessmentDate()
{
    // No options row counts as a period of 0 days.
    const TdmDM::Rows rows = dm().rows(QStringLiteral("select DSE_ASSESSMENT_PERIOD from OPTIONS"));
    // The period is read again on every call. A period of 365 moves the next date 365 days past
    // the assessment date.
    const int days = rows.isEmpty() ? 0 : rows.first().value(0).toInt();
    dtNextAssessmentDate->setDate(dtAssessmentDate->date().addDays(days));
}

// --- Questions -------------------------------------------------------------------------------

TQuestion &TfrmASWizard::questionOf(QTreeWidgetItem *row)
{
    // Every row in lvQuestions is a QuestionItem built by LoadQuestions. The reference returned
    // lets writes reach the row's own TQuestion.
    return static_cast<QuestionItem *>(row)->question;
}

TQuestion *TfrmASWizard::selectedQuestion() const
{
    const QList<QTreeWidgetItem *> selected = lvQuestions->selectedItems();
    // Returns the first selected row's question, or null when nothing is selected.
    return selected.isEmpty() ? nullptr : &questionOf(selected.first());
}

// With no selection the panel is hidden and left unchanged.
void TfrmASWizard::SelectItem()
{
    const TQuestion *q = selectedQuestion();
    pnlQuestion->setVisible(q != nullptr);
    if (q) LoadQuestion(*q);
}

void TfrmASWizard::LoadQuestion(const TQuestion &q)
{
    // m_loading stops answerChosen and commentsChanged from writing back while the panel is
    // filled. An answer of -1 leaves cbAnswer empty.
    m_loading = true;
    mmQuestion->setPlainText(q.question);
    cbAnswer->setCurrentIndex(q.answer);
    mmComments->setPlainText(q.comments);
    m_loading = false;
}

// Stores the chosen index in the selected row and shows its text in column 2. The sort by caption
// is handled by WizardLayout.
void TfrmASWizard::answerChosen()
{
    const QList<QTreeWidgetItem *> selected = lvQuestions->selectedItems();
    if (m_loading || selected.isEmpty()) return;
    questionOf(selected.first()).answer = cbAnswer->currentIndex();
    selected.first()->setText(2, cbAnswer->currentText());
}

void TfrmASWizard::commentsChanged()
{
    // Comments go into the selected question only when the change came from the user, not from
    // LoadQuestion.
    if (TQuestion *q = selectedQuestion(); q && !m_loading) q->comments = mmComments->toPlainText();
}

void TfrmASWizard::problemsChanged()
{
    // Index 1 is "Yes" in kNoYes. Choosing "No" clears the details, so hidden text is not saved.
    const bool yes = cbOutstandingProblems->currentIndex() == 1;
    lblProblemDetails->setVisible(yes);
    mmProblemDetails->setVisible(yes);
    if (!yes) mmProblemDetails->clear();
}

// --- Pages -----------------------------------------------------------------------------------

bool TfrmASWizard::refuse(QWidget *control, const QString &message)
{
    // Always returns false, so a Next check can return its result directly.
    control->setFocus();
    Messages::error(message);
    return false;
}

bool TfrmASWizard::checkMain()
{
    if (cbDSEUserName->currentIndex() < 0)
        return refuse(cbDSEUserName, QStringLiteral("Field 'DSE User Name' must have a value!"));
    if (cbEquipmentId->currentIndex() < 0)
        return refuse(cbEquipmentId, QStringLiteral("Field 'Equipment Id' must have a value!"));
    return true;
}

bool TfrmASWizard::checkQuestions()
{
    // Questions are checked in list order. The first unanswered row is selected and scrolled into
    // view, which loads it into the panel, before focus goes to cbAnswer.
    for (int i = 0; i < lvQuestions->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvQuestions->topLevelItem(i);
        if (questionOf(row).answer < 0) {
            lvQuestions->setCurrentItem(row);
            lvQuestions->scrollToItem(row);
            return refuse(cbAnswer, QStringLiteral("Field 'Answer' must have a value!"));
        }
    }
    return true;
}

// --- Finish ----------------------------------------------------------------------------------

void TfrmASWizard::SaveDSEAssessment()
{
    logStart(QStringLiteral("SaveDSEAssessment"));
    // The same number identifies the assessment, each of its answers and its actions. It is also
    // kept in m_newNumber.
    const int number = dm().GenASNBR();
    m_newNumber = number;

    TDSEAssessmentRec d;
    d.dseAssessmentNbr = number;
    d.assessmentDate = dtAssessmentDate->date();
    d.equipmentId = cbEquipmentId->currentText();
    d.assessorName = cbAssessorName->currentText();
    d.dseUserName = cbDSEUserName->currentText();
    d.onlineAssessment = cbOnlineAssessment->currentText();
    d.documentationLocation = edDocuments->text();
    d.attendedTrg = cbAttendedTraining->currentText();
    d.trgDate = dtTrainingDate->date();
    d.receivedInfo = cbSentInfo->currentText();
    d.riskStatus = cbRiskStatus->currentText();
    d.outstandingProblems = cbOutstandingProblems->currentText();
    d.problemDetails = mmProblemDetails->toPlainText();
    d.nextDSEAssessmentDate = dtNextAssessmentDate->date();
    d.notes = mmNotes->toPlainText();
    // If the assessment record fails, nothing else is saved.
    if (!dm().DSEAssessmentSave(d)) {
        failed(QStringLiteral("DSE Assessment has not been saved!"));
        logFinish(QStringLiteral("SaveDSEAssessment"));
        return;
    }
    saved(QStringLiteral("DSE assessment"), QStringLiteral("DSE assessments"));

    for (int i = 0; i < lvQuestions->topLevelItemCount(); ++i) {
        const TQuestion &q = questionOf(lvQuestions->topLevelItem(i));
        // Each answer is saved on its own. A failure is reported with its reference, and the loop
        // goes on to the rest.
        if (dm().DSEAssessmentQSave(number, q.refId, q.question, kNoYes.value(q.answer), q.comments))
            saved(QStringLiteral("answer"), QStringLiteral("answers"));
        else
            failed(QStringLiteral("One of Answers has not been saved! (") + q.refId + QLatin1Char(')'));
    }
    // Actions are saved under the new number with the DSE user name and the assessment date.
    if (frameActions->SaveASActions(number, d.dseUserName, d.assessmentDate))
        saved(QStringLiteral("action"), QStringLiteral("actions"), frameActions->count());
    else
        failed(QStringLiteral("One of Actions has not been saved!"));
    logFinish(QStringLiteral("SaveDSEAssessment"));
}
