/*
 * Shows each row of the answers dataset as a framed panel holding the read-only question, a Yes/No
 * check box and editable comments, inside a scroll area that moves a whole panel at a time.
 * Dataset signals drive the view: a change in row count, or the dataset opening or closing,
 * rebuilds the panel list; a changed row reloads its panel; a new current row recolours the
 * panels; and a state change reloads the current row. Edits go through write, which first makes
 * that row current and then sets the field. m_loading stops programmatic text changes from being
 * written back and stops rebuilds from nesting.
 */
#include "ui/editors/dse/DSEQuestionList.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "ui/controls/FieldLink.h"
#include "ui/editors/EditorHelpers.h"
#include "ui/widgets/DatasetStateText.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kAnswer = QStringLiteral("ANSWER");
const QString kComments = QStringLiteral("COMMENTS");
const QString kQuestion = QStringLiteral("QUESTION");
// Ticked stores "Yes"; unticked "No" with a trailing blank, as the database's new rows have it.
const QString kYes = QStringLiteral("Yes");
// loadPanel trims the stored answer before comparing it with kYes, so "No ", "No" or an empty
// value all show unticked.
const QString kNo = QStringLiteral("No ");

// Used both for panel height (viewport height divided by it) and for the page step (that many
// panel heights).
constexpr int kPanelsInSight = 2;

} // namespace

DSEQuestionList::DSEQuestionList(Dataset *answers, QWidget *parent) : QWidget(parent), m_ds(answers)
{
    setObjectName(QStringLiteral("AssessmentQuestions"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);

    // The answers toolbar offers only Save and Cancel; rows come from the database, so there is no
    // New or Delete.
    m_bar = new DetailToolBar(answers, DetailToolBar::Save | DetailToolBar::Cancel,
                              {{}, {}, QStringLiteral("Save Answer"), QStringLiteral("Cancel Answer")}, this);
    m_bar->stateLabel()->setObjectName(QStringLiteral("AnswerState"));
    v->addWidget(m_bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_list = new QVBoxLayout(m_content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // The trailing stretch keeps panels packed at the top; rebuild inserts new panels just before
    // it (count() - 1).
    m_list->addStretch(1);
    m_scroll->setWidget(m_content);
    // Viewport resizes reach eventFilter, which recomputes panel heights.
    m_scroll->viewport()->installEventFilter(this);
    // The list moves a whole panel at a time, as two rows of a grid would.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        const int step = m_scroll->verticalScrollBar()->singleStep();
        // Rounds to the nearest multiple of the step (the panel height); for example, with a step
        // of 200, a value of 290 becomes 200 and 310 becomes 400. The result is capped at the
        // maximum so that the last panel can still be reached.
        const int snapped = step > 0 ? (v + step / 2) / step * step : v;
        if (snapped != v)
            m_scroll->verticalScrollBar()->setValue(qMin(snapped, m_scroll->verticalScrollBar()->maximum()));
    });
    v->addWidget(m_scroll, 1);

    // A change in row count, or the dataset opening or closing, means the panel count may differ,
    // so all of these rebuild.
    for (auto signal : {&Dataset::rowsReset, &Dataset::opened, &Dataset::closed})
        connect(answers, signal, this, &DSEQuestionList::rebuild);
    for (auto signal : {&Dataset::rowInserted, &Dataset::rowRemoved})
        connect(answers, signal, this, &DSEQuestionList::rebuild);
    connect(answers, &Dataset::rowsAppended, this, &DSEQuestionList::rebuild);
    connect(answers, &Dataset::rowChanged, this, &DSEQuestionList::loadPanel);
    connect(answers, &Dataset::currentChanged, this, &DSEQuestionList::markCurrent);
    connect(answers, &Dataset::stateChanged, this, &DSEQuestionList::updateCommands);
    rebuild();
}

void DSEQuestionList::rebuild()
{
    // Guards against nesting: fetchAll or a panel removal can emit signals that lead back here.
    if (m_loading) return;
    m_loading = true;
    // A handful of standard questions: all of them are listed at once.
    if (m_ds->isOpen() && !m_ds->allRead()) runHoldingErrors([this] { m_ds->fetchAll(); });
    // A closed dataset yields no panels, so every existing panel is removed.
    const int rows = m_ds->isOpen() ? m_ds->rowCount() : 0;
    // Panels go later: this may run inside one of their own signals.
    while (m_panels.size() > rows) {
        QFrame *gone = m_panels.takeLast().frame;
        m_list->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    while (m_panels.size() < rows) {
        const Panel p = makePanel(int(m_panels.size()));
        // Panels are created in row order, so the index captured by makePanel's lambdas equals the
        // panel's position in m_panels.
        m_list->insertWidget(m_list->count() - 1, p.frame);
        m_panels.append(p);
    }
    // Cleared before loading because loadPanel does nothing while m_loading is set.
    m_loading = false;
    for (int r = 0; r < rows; ++r)
        loadPanel(r);
    markCurrent();
    updateCommands();
    sizePanels();
}

// Two panels fill the list's height, however tall the window.
void DSEQuestionList::sizePanels()
{
    // Each panel gets half the viewport height, but never less than 110; for example, a 500-pixel
    // viewport gives 250, while a 180-pixel viewport gives 110 rather than 90.
    const int h = qMax(110, m_scroll->viewport()->height() / kPanelsInSight);
    for (const Panel &p : std::as_const(m_panels))
        p.frame->setFixedHeight(h);
    m_scroll->verticalScrollBar()->setSingleStep(h);
    m_scroll->verticalScrollBar()->setPageStep(h * kPanelsInSight);
}

DSEQuestionList::Panel DSEQuestionList::makePanel(int row)
{
    Panel p;
    p.frame = new QFrame(m_content);
    p.frame->setObjectName(QStringLiteral("QuestionPanel%1").arg(row));
    p.frame->setFrameShape(QFrame::StyledPanel);
    p.frame->setAutoFillBackground(true);
    auto *grid = new QGridLayout(p.frame);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);

    auto caption = [&](const char *text, int r, QWidget *buddy) {
        auto *label = new QLabel(QLatin1String(text), p.frame);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setBuddy(buddy);
        grid->addWidget(label, r, 0);
    };
    p.question = new QPlainTextEdit(p.frame);
    p.question->setReadOnly(true);
    p.question->setFocusPolicy(Qt::ClickFocus);
    p.question->setTabChangesFocus(true);
    // A question wraps to the panel's width; it is never scrolled sideways.
    p.question->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    p.question->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caption("Question:", 0, p.question);
    grid->addWidget(p.question, 0, 1, 1, 2);

    p.answer = new QCheckBox(QStringLiteral("Yes or No"), p.frame);
    grid->addWidget(p.answer, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("(Checked = Yes)"), p.frame), 1, 2);

    p.comments = new QPlainTextEdit(p.frame);
    p.comments->setTabChangesFocus(true);
    p.comments->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    p.comments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caption("Comments:", 2, p.comments);
    grid->addWidget(p.comments, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);

    // clicked fires only on user interaction, unlike toggled, so loadPanel's setChecked does not
    // write back.
    connect(p.answer, &QCheckBox::clicked, this, [this, row](bool on) { setAnswer(row, on); });
    connect(p.comments, &QPlainTextEdit::textChanged, this, [this, row] {
        // The m_loading check stops loadPanel and setComments from echoing their own setPlainText
        // calls into the dataset.
        if (!m_loading) setComments(row, m_panels.value(row).comments->toPlainText());
    });
    // Tabbing through the list brings the panel into sight.
    p.answer->installEventFilter(this);
    p.comments->installEventFilter(this);
    return p;
}

bool DSEQuestionList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        sizePanels();
    } else if (event->type() == QEvent::FocusIn) {
        // The watched widget's parent is the panel frame, so the whole panel is scrolled into
        // view, not just the focused control.
        if (auto *w = qobject_cast<QWidget *>(watched)) m_scroll->ensureWidgetVisible(w->parentWidget(), 0, 0);
    }
    return QWidget::eventFilter(watched, event);
}

void DSEQuestionList::loadPanel(int row)
{
    // Skips rows without a panel or beyond the dataset, and calls made while another load is
    // running.
    if (row < 0 || row >= m_panels.size() || m_loading || !m_ds->isOpen() || row >= m_ds->rowCount()) return;
    m_loading = true;
    // A row being edited shows what is being typed.
    auto value = [&](const QString &field) {
        QVariant v;
        runHoldingErrors([&] { v = m_ds->valueAt(row, m_ds->fieldIndex(field)); });
        return v.toString();
    };
    const Panel &p = m_panels.at(row);
    const QString question = value(kQuestion);
    // Text is replaced only when it differs, so a refresh does not reset the cursor of the box
    // being typed in.
    if (p.question->toPlainText() != question) p.question->setPlainText(question);
    p.answer->setChecked(value(kAnswer).trimmed() == kYes);
    const QString comments = value(kComments);
    if (p.comments->toPlainText() != comments) p.comments->setPlainText(comments);
    // Whether the dataset can be modified controls both the check box and the comments, each time
    // the row is loaded.
    const bool writable = isModifiable(m_ds);
    p.answer->setEnabled(writable);
    p.comments->setReadOnly(!writable);
    m_loading = false;
}

void DSEQuestionList::markCurrent()
{
    const int current = m_ds->isOpen() ? m_ds->currentRow() : -1;
    for (int r = 0; r < m_panels.size(); ++r) {
        QFrame *f = m_panels.at(r).frame;
        QPalette pal = palette();
        // Only the current row's panel gets a lightened highlight as its background; every other
        // panel is reset to the widget's plain palette.
        if (r == current) pal.setColor(QPalette::Window, pal.color(QPalette::Highlight).lighter(185));
        f->setPalette(pal);
    }
}

void DSEQuestionList::updateCommands()
{
    // After a Save or Cancel, the current row's panel is reloaded so it shows what the dataset now
    // holds.
    const bool editing = m_ds->isEditing();
    // Cancel brings back the stored values.
    if (!editing && m_ds->isOpen()) loadPanel(m_ds->currentRow());
}

bool DSEQuestionList::enter(int row)
{
    if (m_ds->currentRow() == row) return true;
    // The move is checked as well as the command's result, because leaving an edited row may fail
    // to post and keep the old row current.
    return runCommand([&] { m_ds->setCurrentRow(row); }) && m_ds->currentRow() == row;
}

void DSEQuestionList::write(int row, const QString &field, const QVariant &value)
{
    if (!m_ds->isOpen() || !isModifiable(m_ds)) return;
    // The row left behind could not be saved: it stays current and this panel shows its own values again.
    if (!enter(row)) {
        loadPanel(row);
        return;
    }
    // The value goes to the current row, which enter has just made equal to row.
    runCommand([&] { m_ds->setValue(field, value); });
}

void DSEQuestionList::setAnswer(int row, bool yes)
{
    if (QCheckBox *box = answer(row); box && box->isChecked() != yes) {
        // Signals are blocked so the box can be brought into line without a clicked signal calling
        // this method again; the previous blocking state is then restored.
        const bool blocked = box->blockSignals(true);
        box->setChecked(yes);
        box->blockSignals(blocked);
    }
    write(row, kAnswer, yes ? kYes : kNo);
}

void DSEQuestionList::setComments(int row, const QString &text)
{
    const Field *f = m_ds->field(kComments);
    // The limit is the column's declared size for string columns; otherwise it is the text's own
    // length, so nothing is cut. For example, with a size of 10 and 12 characters typed, 10 are
    // written.
    const int limit = f && f->kind == FieldKind::String && f->size > 0 ? f->size : int(text.size());
    if (QPlainTextEdit *box = comments(row); box && box->toPlainText() != text) {
        // Set around setPlainText so the box's textChanged handler does not call this method
        // again.
        m_loading = true;
        box->setPlainText(text);
        m_loading = false;
    }
    write(row, kComments, text.left(limit));
    // Longer comments than the column holds are cut where they would be cut on saving.
    if (text.size() > limit) loadPanel(row);
}
