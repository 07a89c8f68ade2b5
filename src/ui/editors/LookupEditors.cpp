/*
 * Holds the table of simple lookup lists and the single window that edits any of them. Each
 * LookupListDef names a window class and its dataset, the grid columns, the search column, an
 * optional list report, and the columns whose cells are picked from lists fetched through TDMod.
 * TFrmLookupList builds its search box and EditableGrid from one definition and sizes the columns
 * and the window to their content. It also starts editing a new row once the dataset enters insert
 * state. openLookupEditor shows the window modally for a class name, and runMaintainCommand opens
 * the dataset before that and cancels any edit and closes the dataset afterwards.
 */
#include "ui/editors/LookupEditors.h"

#include "data/CompetenceMatrix.h"
#include "data/ErrorHandler.h"
#include "ui/controls/ChoiceDelegate.h"
#include "ui/controls/EditableGrid.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Upper limit, in pixels, for the width of each column except the widest one.
constexpr int kSideColumnWidth = 140;

// These are the value sources for picked columns; each is called with the data module when the
// grid's values and delegates are built.
QStringList appointments(TDMod &dm) { return CompetenceMatrix::appointments(dm.pFIBDatabase); }
QStringList departments(TDMod &dm) { return CompetenceMatrix::departments(dm.pFIBDatabase); }
QStringList skills(TDMod &dm) { return CompetenceMatrix::skillNames(dm.pFIBDatabase); }
// Task names do not come from the database, so the data module goes unused.
QStringList tasks(TDMod &) { return CompetenceRule::taskNames(); }
} // namespace

const QVector<LookupListDef> &lookupListDefs()
{
    // A function-local static is built on the first call and returned by reference, so pointers
    // handed out by lookupListDef stay valid.
    static const QVector<LookupListDef> defs{
        {.windowClass = win::Skill,
         .caption = "Maintain Skills and Qualifications",
         .dataset = ds::Skill,
         .columns = {"SKILL_DESCRIPTION"},
         .searchColumn = "SKILL_DESCRIPTION",
         .saveCaption = "&Save Record"},
        {.windowClass = win::PAR,
         .caption = "Maintain People at Risk",
         .dataset = ds::PAR,
         .columns = {"PAR_DESCRIPTION"},
         .searchColumn = "PAR_DESCRIPTION"},
        {.windowClass = win::PPE,
         .caption = "Maintain Personal Protection and Safety Equipment",
         .dataset = ds::PPE,
         .columns = {"PPE_DESCRIPTION"},
         .searchColumn = "PPE_DESCRIPTION"},
        {.windowClass = win::Permit,
         .caption = "Maintain Permits",
         .dataset = ds::Permit,
         .columns = {"PERMIT_DESCRIPTION"},
         .searchColumn = "PERMIT_DESCRIPTION"},
        {.windowClass = win::Hazard,
         .caption = "Maintain Hazards",
         .dataset = ds::Haz,
         .columns = {"HAZARD_DESCRIPTION"},
         .searchColumn = "HAZARD_DESCRIPTION",
         .report = rpt::HazardList},
        {.windowClass = win::ActCat,
         .caption = "Maintain Action Categories",
         .dataset = ds::ActionCat,
         .columns = {"ACTION_CATEGORY"},
         .searchColumn = "ACTION_CATEGORY"},
        {.windowClass = win::EqptList,
         .caption = "Maintain Equipment List",
         .dataset = ds::EqptList,
         .columns = {"EQUIPMENT_DESCRIPTION"},
         .searchColumn = "EQUIPMENT_DESCRIPTION",
         .report = rpt::EquipmentDescriptionList},
        {.windowClass = win::DSEQuestions,
         .caption = "Maintain DSE Questions",
         .dataset = ds::DSEQuestions,
         .columns = {"REF_ID", "QUESTION", "COMMENTS"},
         .searchColumn = "REF_ID",
         .report = rpt::DSEQuestionList},
        // An appointment nobody holds yet may be required already (a post being filled).
        {.windowClass = win::SkillReq,
         .caption = "Maintain Skill Requirements",
         .dataset = ds::SkillReq,
         .columns = {"APPOINTMENT", "DEPARTMENT_NAME", "SKILL_DESCRIPTION"},
         .searchColumn = "APPOINTMENT",
         .choices = {{"APPOINTMENT", appointments, {}, true},
                     {"DEPARTMENT_NAME", departments, "(every department)"},
                     {"SKILL_DESCRIPTION", skills}}},
        {.windowClass = win::TaskSkill,
         .caption = "Maintain Skills for Tasks",
         .dataset = ds::TaskSkill,
         .columns = {"TASK", "SKILL_DESCRIPTION"},
         .searchColumn = "TASK",
         .choices = {{"TASK", tasks}, {"SKILL_DESCRIPTION", skills}}},
    };
    return defs;
}

const LookupListDef *lookupListDef(const QString &windowClass)
{
    // This is a linear search: the first definition with that window class wins, and an unknown
    // class gives null.
    for (const LookupListDef &d : lookupListDefs())
        if (d.windowClass == windowClass)
            return &d;
    return nullptr;
}

// The dataset is found through the data module from the definition, and the base receives
// "Lookup:" followed by the window class.
TFrmLookupList::TFrmLookupList(TDMod &dm, const LookupListDef &def, QWidget *parent)
    : TFrmEditorBase(dm, dm.dataset(def.dataset), QStringLiteral("Lookup:") + def.windowClass.toString(), parent),
      m_def(def)
{
    // The object name is the window class, the same string the CRV_LOOKUP_WINDOW subclasses use to
    // find their definition.
    setObjectName(def.windowClass.toString());
    setWindowTitle(def.caption);
    saveAction()->setText(def.saveCaption);
    // Without a report, Print and Preview are hidden, and reportName returns that null report.
    if (def.report.isNull()) {
        printAction()->setVisible(false);
        previewAction()->setVisible(false);
    }

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Search:"), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Search"));
    row->addWidget(m_search, 1);
    body()->addLayout(row);
    // Each keystroke moves the dataset to the first match.
    connect(m_search, &QLineEdit::textChanged, this, &TFrmLookupList::search);

    m_grid = new EditableGrid(this);
    // Widths and value lists are filled in below.
    QVector<GridColumn> cols;
    for (const QString &c : def.columns)
        cols.append(GridColumn{c, QString(), 0, {}});
    // A column picked from a list is as wide as its longest choice.
    for (const LookupChoice &choice : def.choices) {
        // A choice that names a column missing from the grid is skipped.
        const int i = int(def.columns.indexOf(choice.column));
        if (i < 0)
            continue;
        // These values are fetched only to size the column; the delegate below gets its own copy
        // of the value source.
        runCommand([&] { cols[i].values = choice.values(dm); });
        // The empty text is offered first, for example "(every department)" before the department
        // names.
        if (!choice.emptyText.isEmpty())
            cols[i].values.prepend(choice.emptyText);
    }
    // Several columns share a narrow window: the longest text takes the spare width and wraps,
    // the others keep a modest width, so every column stays in view.
    int wide = -1;
    // With a single column, wide stays -1 and the grid keeps its default sizing.
    if (cols.size() > 1) {
        Dataset *ds = mainDataset();
        int longest = -1;
        for (int i = 0; i < cols.size(); ++i) {
            const int f = ds ? ds->fieldIndex(cols.at(i).field) : -1;
            const int size = f >= 0 ? ds->fields().at(f).size : 0;
            // The widest column is the one whose field has the largest size. Ties keep the earlier
            // column, and a column without a field counts as size 0.
            if (size > longest) {
                longest = size;
                wide = i;
            }
        }
        // The others as wide as their values (the list is short), never wider than a share.
        const QFontMetrics fm = fontMetrics();
        for (int i = 0; i < cols.size(); ++i) {
            const int f = ds ? ds->fieldIndex(cols.at(i).field) : -1;
            // Columns not found in the dataset keep width 0.
            if (i == wide || f < 0)
                continue;
            int widest = 0;
            // Every loaded row's display text and every choice value are measured.
            for (int r = 0; r < ds->rowCount(); ++r)
                widest = qMax(widest, fm.horizontalAdvance(ds->displayText(r, f)));
            for (const QString &v : std::as_const(cols.at(i).values))
                widest = qMax(widest, fm.horizontalAdvance(v));
            // For example, a widest text of 90 pixels with an average character width of 7 gives
            // 104, which is under the cap; a 200-pixel text is capped at 140.
            cols[i].width = qMin(kSideColumnWidth, widest + 2 * fm.averageCharWidth());
        }
    }
    m_grid->setColumns(cols);
    m_grid->setDataset(mainDataset());
    for (const LookupChoice &choice : def.choices) {
        const int i = int(def.columns.indexOf(choice.column));
        if (i < 0)
            continue;
        // The data module is captured by reference and the value source by copy, so the delegate
        // reads the list through its own call.
        auto *delegate = new ChoiceDelegate([&dm, values = choice.values] { return values(dm); }, m_grid);
        delegate->setEmptyText(choice.emptyText);
        const Field *f = mainDataset() ? mainDataset()->field(choice.column) : nullptr;
        // The size passed is 0 when the column is not a field of the dataset.
        delegate->setFreeText(choice.freeText, f ? f->size : 0);
        m_grid->setItemDelegateForColumn(i, delegate);
    }
    // The VIEWER role may only read: the list is shown without its record commands.
    if (dm.isViewer()) {
        setReadOnly(true);
        // Removing the edit triggers stops cells from being opened for typing.
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    if (wide >= 0) {
        // The widest column takes all the spare width and wraps its text, and the row heights
        // follow the wrapped text.
        m_grid->horizontalHeader()->setSectionResizeMode(wide, QHeaderView::Stretch);
        m_grid->setWordWrap(true);
        m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // A wrapped text needs more lines when its column narrows.
        connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, m_grid, &QTableView::resizeRowsToContents,
                Qt::QueuedConnection);
    }
    body()->addWidget(m_grid, 1);

    // A new row is typed at once, once the dataset has made it current.
    connect(mainDataset(), &Dataset::stateChanged, this, [this] {
        if (mainDataset()->state() == Dataset::State::Insert)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The state is checked again when the queued call runs, because it may have
                    // left Insert in the meantime.
                    if (mainDataset()->state() == Dataset::State::Insert)
                        m_grid->editCurrentRow();
                },
                Qt::QueuedConnection);
    });
    // Default width, used as it stands for one-column lists.
    int width = 480;
    // A list of several columns opens wide enough to show them all: each as wide as what it holds
    // up to a limit (a question), the last one taking the rest (its comments); the screen caps it.
    if (def.columns.size() > 1) {
        // The columns first take their content width; then all but the last are capped at 600
        // pixels and summed, and the last one stretches.
        m_grid->resizeColumnsToContents();
        const int last = m_grid->model()->columnCount() - 1;
        m_grid->horizontalHeader()->setSectionResizeMode(last, QHeaderView::Stretch);
        // The sum starts at 240. For example, with columns of 100 and 600 before the last one, the
        // sum is 940, before the header, scroll bar, frame and 24 are added.
        int columns = 240;
        for (int c = 0; c < last; ++c) {
            m_grid->setColumnWidth(c, qMin(m_grid->columnWidth(c), 600));
            columns += m_grid->columnWidth(c);
        }
        width = qMax(width, columns + m_grid->verticalHeader()->sizeHint().width() +
                                m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth() + 24);
    }
    // The height is always 420, and the width is never below 480.
    resize(width, 420);
}

// Ends any cell edit in the grid, keeping or dropping the typed text as keep says.
void TFrmLookupList::finishPendingInput(bool keep) { m_grid->finishEditing(keep); }

void TFrmLookupList::search(const QString &text)
{
    // An empty search is ignored, so clearing the box leaves the current record in place.
    if (text.isEmpty())
        return;
    runCommand([&] {
        // Looks for a partial, case-insensitive match in the definition's search column.
        mainDataset()->locate(m_def.searchColumn, text, Dataset::CaseInsensitive | Dataset::PartialKey);
    });
}

int openLookupEditor(TDMod &dm, const QString &windowClass, QWidget *parent)
{
    const LookupListDef *def = lookupListDef(windowClass);
    // An unknown class returns the cancel result without showing anything.
    if (!def)
        return WindowTable::kModalCancel;
    // The window lives on the stack and runs with exec, so it is destroyed when the dialog closes.
    TFrmLookupList window(dm, *def, parent);
    return window.exec();
}

int runMaintainCommand(TDMod &dm, const QString &windowClass, QWidget *parent)
{
    const LookupListDef *def = lookupListDef(windowClass);
    Dataset *ds = def ? dm.dataset(def->dataset) : nullptr;
    // An unknown class, or one whose dataset the data module does not return, gives the cancel
    // result.
    if (!ds)
        return WindowTable::kModalCancel;
    int result = WindowTable::kModalCancel;
    // When runCommand returns false for the open, the window is not shown and the cancel result is
    // returned.
    if (!runCommand([&] { ds->open(); }))
        return result;
    result = openLookupEditor(dm, windowClass, parent);
    runCommand([&] {
        // Any unsaved edit is cancelled before closing, so changes not saved in the window are
        // dropped.
        if (ds->isEditing())
            ds->cancel();
        ds->close();
    });
    return result;
}
