#include "ui/editors/TFrmEditorBase.h"

#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/EditorRegistry.h"
#include "ui/editors/LookupEditors.h"
#include "ui/editors/RecordRules.h"
#include "ui/editors/TFrmAction.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/DatasetStateText.h"
#include "ui/widgets/KeyStatePanes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFrmEditorBase::TFrmEditorBase(TDMod &dm, Dataset *main, const QString &kind, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_main(main), m_kind(kind), m_saveOrder{main}
{
    setModal(true);
    buildShell();
    if (m_main) {
        for (auto signal : {&Dataset::stateChanged, &Dataset::rowsReset})
            connect(m_main, signal, this, &TFrmEditorBase::updateCommands);
        connect(m_main, &Dataset::currentChanged, this, &TFrmEditorBase::updateCommands);
        connect(m_main, &Dataset::rowInserted, this, &TFrmEditorBase::updateCommands);
        connect(m_main, &Dataset::rowRemoved, this, &TFrmEditorBase::updateCommands);
        connect(m_main, &Dataset::stateChanged, this, &TFrmEditorBase::onMainState);
        m_lastState = m_main->state();
    }
    updateCommands();
}

TFrmEditorBase::~TFrmEditorBase()
{
    if (m_counted)
        EditorRegistry::windowClosed(m_kind);
}

void TFrmEditorBase::buildShell()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_menuBar = new QMenuBar(this);
    outer->setMenuBar(m_menuBar);
    m_toolBar = new QToolBar(this);
    outer->addWidget(m_toolBar);

    m_actNew = new QAction(QStringLiteral("&Insert New Record"), this);
    m_actEdit = new QAction(QStringLiteral("&Edit Record"), this);
    m_actSave = new QAction(QStringLiteral("Save Record"), this);
    m_actDelete = new QAction(QStringLiteral("&Delete Record"), this);
    m_actPrint = new QAction(QStringLiteral("Print"), this);
    m_actPreview = new QAction(QStringLiteral("Preview"), this);
    m_actClose = new QAction(QStringLiteral("Close"), this);
    m_actNew->setToolTip(QStringLiteral("New"));
    m_actEdit->setToolTip(QStringLiteral("Edit"));
    m_actSave->setToolTip(QStringLiteral("Save"));
    m_actDelete->setToolTip(QStringLiteral("Delete"));
    connect(m_actNew, &QAction::triggered, this, [this] { runCommand([this] { m_main->insert(); }); });
    connect(m_actEdit, &QAction::triggered, this, [this] { runCommand([this] { m_main->edit(); }); });
    connect(m_actSave, &QAction::triggered, this, [this] { runCommand([this] { m_main->post(); }); });
    connect(m_actDelete, &QAction::triggered, this, [this] { runCommand([this] { m_main->remove(); }); });
    connect(m_actPrint, &QAction::triggered, this, &TFrmEditorBase::print);
    connect(m_actPreview, &QAction::triggered, this, &TFrmEditorBase::preview);
    connect(m_actClose, &QAction::triggered, this, &QWidget::close);
    for (QAction *a : {m_actNew, m_actEdit, m_actSave, m_actDelete})
        m_toolBar->addAction(a);

    m_fileMenu = m_menuBar->addMenu(QStringLiteral("&File"));
    m_fileMenu->addActions({m_actNew, m_actEdit});
    m_fileMenu->addSeparator();
    m_fileMenu->addActions({m_actSave, m_actDelete});
    m_fileMenu->addSeparator();
    m_fileMenu->addActions({m_actPrint, m_actPreview});
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_actClose);

    QMenu *edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    const struct
    {
        const char *caption;
        QKeySequence keys;
        const char *slot;
    } editItems[] = {
        {"&Undo", QKeySequence(QStringLiteral("Ctrl+Z")), "undo"},
        {"Cu&t", QKeySequence(QStringLiteral("Ctrl+X")), "cut"},
        {"&Copy", QKeySequence(QStringLiteral("Ctrl+C")), "copy"},
        {"&Paste", QKeySequence(QStringLiteral("Ctrl+V")), "paste"},
        {"Select &All", QKeySequence(QStringLiteral("Ctrl+A")), "selectAll"},
    };
    for (const auto &item : editItems) {
        QAction *a = edit->addAction(QString::fromLatin1(item.caption));
        a->setShortcut(item.keys);
        a->setShortcutContext(Qt::WidgetShortcut); // the text controls keep their own keys
        const QByteArray slot(item.slot);
        connect(a, &QAction::triggered, this, [this, slot] {
            if (QWidget *w = focusedText())
                QMetaObject::invokeMethod(w, slot.constData());
        });
        if (item.slot == QByteArrayLiteral("undo"))
            edit->addSeparator();
    }
    QMenu *help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&CRV Help"), this, [] { EditorRegistry::showHelp(); });

    auto *content = new QWidget(this);
    m_body = new QVBoxLayout(content);
    outer->addWidget(content, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 4);
    bottom->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TFrmEditorBase::saveAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &TFrmEditorBase::cancelAndClose);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    outer->addLayout(bottom);

    m_status = new QStatusBar(this);
    m_stateLabel = new DatasetStateLabel(m_status);
    m_stateLabel->setDataset(m_main);
    m_status->addWidget(m_stateLabel, 1);
    m_keys = new KeyStatePanes(m_status);
    m_status->addPermanentWidget(m_keys);
    outer->addWidget(m_status);
}

QWidget *TFrmEditorBase::focusedText() const
{
    QWidget *w = QApplication::focusWidget();
    if (w && isAncestorOf(w) && w->metaObject()->indexOfSlot("selectAll()") >= 0)
        return w;
    return nullptr;
}

QTabWidget *TFrmEditorBase::tabs()
{
    if (!m_tabs) {
        m_tabs = new QTabWidget(this);
        m_body->addWidget(m_tabs, 1);
    }
    return m_tabs;
}

FormTable::Resolver TFrmEditorBase::resolver() const
{
    return [this](const QString &name) { return m_dm.dataset(name); };
}

void TFrmEditorBase::setHeader(const QString &keyCaption, const QString &keyColumn, const QString &nameCaption,
                               const QString &nameColumn)
{
    auto *top = new QWidget(this);
    auto *grid = new QGridLayout(top);
    QVector<FormField> rows;
    if (!keyColumn.isEmpty())
        rows.append({keyCaption, keyColumn, ControlKind::ReadOnly});
    if (!nameColumn.isEmpty())
        rows.append({nameCaption, nameColumn, ControlKind::Text});
    FormTable::build(grid, m_main, rows, resolver());
    m_header = grid;
    m_body->insertWidget(0, top);
}

Form TFrmEditorBase::addFormTab(const QString &title, const QVector<FormField> &rows, Dataset *ds)
{
    Form form;
    tabs()->addTab(FormTable::page(ds ? ds : m_main, rows, form, resolver()), title);
    return form;
}

void TFrmEditorBase::addNotesTab(const QString &column)
{
    auto *memo = new DBMemo;
    memo->setObjectName(column);
    memo->bind(m_main, column);
    tabs()->addTab(memo, QStringLiteral("Notes"));
}

void TFrmEditorBase::addPropertiesTab()
{
    addFormTab(QStringLiteral("Properties"), {
                                                 {QStringLiteral("Created by:"), QStringLiteral("CREATED_BY"), ControlKind::ReadOnly},
                                                 {QStringLiteral("Created on:"), QStringLiteral("CREATED_ON"), ControlKind::ReadOnly},
                                                 {QStringLiteral("Updated by:"), QStringLiteral("UPDATED_BY"), ControlKind::ReadOnly},
                                                 {QStringLiteral("Updated on:"), QStringLiteral("UPDATED_ON"), ControlKind::ReadOnly},
                                             });
}

void TFrmEditorBase::addCreateActionCommand()
{
    if (m_actCreateAction)
        return;
    m_actCreateAction = new QAction(QStringLiteral("Create Action"), this);
    connect(m_actCreateAction, &QAction::triggered, this, &TFrmEditorBase::createAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_actCreateAction);
}

void TFrmEditorBase::addActionsTab(Dataset *list)
{
    addCreateActionCommand();
    m_actionList = list;
    // The declared statement's first line is the list's base statement.
    m_actionBase = list->definition().selectSql.section(QLatin1Char('\n'), 0, 0);

    m_actionsPage = new QWidget;
    auto *v = new QVBoxLayout(m_actionsPage);
    auto *row = new QHBoxLayout;
    auto *create = new QPushButton(QStringLiteral("Create Action "), m_actionsPage);
    connect(create, &QPushButton::clicked, this, &TFrmEditorBase::createAction);
    row->addWidget(create);
    m_filter = new DBRadioGroup(QStringLiteral("Filter by"), m_actionsPage);
    m_filter->setItems(RecordRules::actionFilterItems(), 6);
    m_filter->setItemIndex(0);
    connect(m_filter, &DBRadioGroup::itemClicked, this, &TFrmEditorBase::refreshActions);
    row->addWidget(m_filter, 1);
    v->addLayout(row);
    m_actionGrid = new DatasetGrid(m_actionsPage);
    m_actionGrid->setAlternatingRowColors(true);
    m_actionGrid->setDataset(list);
    m_actionGrid->setColumns({{QStringLiteral("ACTION_NBR")},
                              {QStringLiteral("ACTION_CATEGORY")},
                              {QStringLiteral("ACTION_DESCRIPTION")},
                              {QStringLiteral("PRIORITY")},
                              {QStringLiteral("COMPLETE_BY_DATE")},
                              {QStringLiteral("OWNER_NAME")},
                              {QStringLiteral("STATUS")}});
    connect(m_actionGrid, &DatasetGrid::recordActivated, this, &TFrmEditorBase::openActionFromList);
    v->addWidget(m_actionGrid, 1);
    tabs()->addTab(m_actionsPage, QStringLiteral("Actions"));
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) {
        if (m_tabs->widget(i) == m_actionsPage)
            refreshActions();
    });
}

void TFrmEditorBase::refreshActions()
{
    if (!m_actionList)
        return;
    const int item = qMax(0, m_filter->itemIndex());
    runCommand([&] {
        m_actionList->close();
        m_actionList->setSelectSql(RecordRules::actionListStatement(m_actionBase, item));
        m_actionList->open();
    });
}

void TFrmEditorBase::createAction()
{
    runCommand([this] {
        for (Dataset *ds : saveBeforeCreateAction()) {
            if (ds && ds->isEditing())
                ds->post();
        }
        const ActionPreset preset = actionPreset();
        Dataset *action = m_dm.pFIBDataSetAction;
        action->open();
        action->insert();
        action->setValue(QStringLiteral("ASSOCIATED_RECORD_TYPE"), preset.type);
        for (auto it = preset.keys.cbegin(); it != preset.keys.cend(); ++it)
            action->setValue(it.key(), it.value());
        action->setValue(QStringLiteral("ACTION_DESCRIPTION"), preset.description);
        openActionEditor(m_dm, this);
    });
    refreshActions();
}

void TFrmEditorBase::openActionFromList()
{
    if (!m_actionList || m_actionList->currentRow() < 0)
        return;
    const QVariant nbr = m_actionList->value(QStringLiteral("ACTION_NBR"));
    runCommand([&] {
        Dataset *action = m_dm.pFIBDataSetAction;
        action->open();
        if (!action->locate(QStringLiteral("ACTION_NBR"), nbr))
            return;
        openActionEditor(m_dm, this);
    });
    refreshActions();
}

QToolButton *TFrmEditorBase::createButton(const QString &kind, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setText(QStringLiteral("+"));
    b->setToolTip(hint);
    connect(b, &QToolButton::clicked, this, [this, kind] {
        // Without an editor for the kind a started record would be left pending.
        if (!EditorRegistry::hasOpener(kind))
            return;
        runCommand([&] {
            Dataset *ds = m_dm.dataset(kind);
            ds->open();
            ds->insert();
            EditorRegistry::open(kind, m_dm, this);
        });
    });
    return b;
}

QToolButton *TFrmEditorBase::maintainButton(const QString &windowClass, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    connect(b, &QToolButton::clicked, this, [this, windowClass] { openLookupEditor(m_dm, windowClass, this); });
    return b;
}

void TFrmEditorBase::addFutureCheck(DBDateEdit *date, bool accidentWording)
{
    connect(date, &DBDateEdit::dateChosen, this, [date, accidentWording](const QDate &d) {
        if (!RecordRules::isFuture(d, QDateTime::currentDateTime()))
            return;
        const QString &q = accidentWording ? RecordRules::kFutureQuestionAccident : RecordRules::kFutureQuestion;
        if (Messages::show(Messages::Kind::Information, q, Messages::Buttons::YesNo) != Messages::Answer::Yes)
            date->chooseDate(QDate::currentDate());
    });
}

void TFrmEditorBase::addPastCheck(DBDateEdit *date)
{
    connect(date, &DBDateEdit::dateChosen, this, [date](const QDate &d) {
        if (!RecordRules::isPast(d, QDateTime::currentDateTime()))
            return;
        if (Messages::show(Messages::Kind::Information, RecordRules::kPastQuestion, Messages::Buttons::YesNo) !=
            Messages::Answer::Yes)
            date->chooseDate(QDate::currentDate());
    });
}

void TFrmEditorBase::bindPersonNameBox(DBComboBox *box, Dataset *report, bool codVariant)
{
    box->setItemSource([this] {
        QStringList names;
        Dataset *people = m_dm.pFIBDataSetPerson;
        if (!people->isOpen())
            return names;
        people->fetchAll();
        const int f = people->fieldIndex(QStringLiteral("FULL_NAME"));
        for (int r = 0; r < people->rowCount(); ++r)
            names << people->valueAt(r, f).toString();
        return names;
    });
    connect(box, &DBComboBox::textChosen, this,
            [this, report, codVariant](const QString &t) { copyPersonDetails(t, report, codVariant); });
}

void TFrmEditorBase::copyPersonDetails(const QString &typed, Dataset *report, bool codVariant)
{
    runCommand([&] {
        if (report->state() == Dataset::State::Browse)
            report->edit();
        Dataset *people = m_dm.pFIBDataSetPerson;
        if (!people->isOpen() || typed.isEmpty())
            return;
        people->fetchAll();
        const int nameField = people->fieldIndex(QStringLiteral("FULL_NAME"));
        int row = -1;
        for (int r = 0; r < people->rowCount() && row < 0; ++r) {
            if (people->valueAt(r, nameField).toString().startsWith(typed, Qt::CaseInsensitive))
                row = r;
        }
        if (row < 0)
            return;
        auto person = [people, row](const QString &f) { return people->valueAt(row, people->fieldIndex(f)); };
        const QDate dob = person(QStringLiteral("DOB")).toDate();
        if (codVariant) {
            report->setValue(QStringLiteral("DOB"), person(QStringLiteral("DOB")));
            report->setValue(QStringLiteral("GENDER"), person(QStringLiteral("GENDER")));
            report->setValue(QStringLiteral("JOB_TITLE"), person(QStringLiteral("APPOINTMENT")));
            return;
        }
        report->setValue(QStringLiteral("PERSON_ADDR"), RecordRules::personAddress(person));
        report->setValue(QStringLiteral("TEL_NBR"), person(QStringLiteral("TEL_NBR")));
        const std::optional<int> age = RecordRules::ageOn(dob, QDate::currentDate());
        report->setValue(QStringLiteral("AGE"), age ? QVariant(QString::number(*age)) : QVariant());
        report->setValue(QStringLiteral("GENDER"), person(QStringLiteral("GENDER")));
        report->setValue(QStringLiteral("JOB_TITLE"), person(QStringLiteral("APPOINTMENT")));
        report->setValue(QStringLiteral("DEPARTMENT_NAME"), person(QStringLiteral("DEPARTMENT_NAME")));
        report->setValue(QStringLiteral("EMP_NBR"), person(QStringLiteral("EMP_NBR")));
    });
}

void TFrmEditorBase::bindAuthorBox(DBComboBox *box, Dataset *report)
{
    box->setLookup(m_dm.pFIBDataSetPerson, QStringLiteral("FULL_NAME"));
    connect(box, &DBComboBox::closedUp, this, [this, box, report] { copyAuthorDetails(box->currentText(), report); });
}

void TFrmEditorBase::copyAuthorDetails(const QString &name, Dataset *report)
{
    runCommand([&] {
        if (report->state() == Dataset::State::Browse)
            report->edit();
        Dataset *people = m_dm.pFIBDataSetPerson;
        if (!people->isOpen() || name.isEmpty() || !people->locate(QStringLiteral("FULL_NAME"), name))
            return;
        report->setValue(QStringLiteral("AUTHOR_NAME"), people->value(QStringLiteral("FULL_NAME")));
        report->setValue(QStringLiteral("AUTHOR_JOB_TITLE"), people->value(QStringLiteral("APPOINTMENT")));
        report->setValue(QStringLiteral("AUTHOR_TEL_NBR"), people->value(QStringLiteral("TEL_NBR")));
    });
}

void TFrmEditorBase::print() { runReport(QStringLiteral("Printer")); }
void TFrmEditorBase::preview() { runReport(QStringLiteral("Screen")); }

void TFrmEditorBase::runReport(const QString &device)
{
    if (m_filter) {
        // The record's report prints the actions from this same list.
        m_filter->setItemIndex(0);
        refreshActions();
    }
    const QString name = reportName();
    if (!name.isEmpty())
        runCommand([&] { EditorRegistry::runReport(name, device); });
}

bool TFrmEditorBase::anyEditing() const
{
    for (Dataset *ds : m_saveOrder)
        if (ds && ds->isEditing())
            return true;
    return false;
}

bool TFrmEditorBase::saveAll()
{
    finishPendingInput(true);
    return runCommand([this] {
        for (Dataset *ds : m_saveOrder)
            if (ds && ds->isEditing())
                ds->post();
    });
}

void TFrmEditorBase::discardAll()
{
    finishPendingInput(false);
    runCommand([this] {
        for (Dataset *ds : m_saveOrder)
            if (ds && ds->isEditing())
                ds->cancel();
    });
}

bool TFrmEditorBase::saveAndClose()
{
    if (!saveAll())
        return false;
    done(EditorRegistry::kModalOk);
    return true;
}

void TFrmEditorBase::cancelAndClose()
{
    discardAll();
    done(EditorRegistry::kModalCancel);
}

// Escape is the Cancel button.
void TFrmEditorBase::reject() { cancelAndClose(); }

void TFrmEditorBase::closeEvent(QCloseEvent *event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    finishPendingInput(true);
    if (anyEditing()) {
        switch (Messages::askYesNoCancel(QStringLiteral("Do you want to Save changes?"))) {
        case Messages::Answer::Yes:
            if (!saveAll()) {
                event->ignore();
                return;
            }
            break;
        case Messages::Answer::No: discardAll(); break;
        default: event->ignore(); return;
        }
    }
    event->accept();
    done(EditorRegistry::kModalCancel);
}

void TFrmEditorBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    if (!m_counted) {
        m_counted = true;
        EditorRegistry::windowOpened(m_kind);
    }
    // Binding reports the dataset's current state as a change: a record the opener started
    // inserting gets the editor's presets.
    onMainState();
}

void TFrmEditorBase::onMainState()
{
    if (!m_main)
        return;
    const Dataset::State s = m_main->state();
    const bool changed = s != m_lastState;
    m_lastState = s;
    if (!changed && m_shownOnce && sender() == m_main)
        return;
    if (m_actCreateAction)
        m_actCreateAction->setEnabled(!EditorRegistry::actionEditorOpen());
    mainStateChanged();
}

void TFrmEditorBase::updateCommands()
{
    const bool open = m_main && m_main->isOpen();
    const bool modifiable = open && isModifiable(m_main);
    const bool editing = modifiable && m_main->isEditing();
    m_actNew->setEnabled(modifiable);
    m_actEdit->setEnabled(modifiable && !editing);
    m_actSave->setEnabled(editing);
    m_actDelete->setEnabled(modifiable && (m_main->rowCount() > 0));
}
