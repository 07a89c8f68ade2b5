/*
 * Builds the bar for a detail list. Each requested command gets an auto-raised tool button in a
 * left-hand layout, followed by a stretch and then the state label bound to the rows' dataset.
 * Each command's action passes its dataset call to runCommand, and Insert also emits inserted when
 * that call returns true. updateCommands sets the enabled state of all four actions from the
 * dataset. It is connected to the dataset's state, reset, open, close, insert and remove signals,
 * and it runs again whenever the insert condition or the delete-waits setting changes.
 */
#include "ui/editors/DetailToolBar.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "ui/controls/FieldLink.h"
#include "ui/widgets/DatasetStateText.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QToolButton>

DetailToolBar::DetailToolBar(Dataset *rows, Commands commands, const Hints &hints, QWidget *parent)
    : QWidget(parent), m_rows(rows)
{
    setObjectName(QStringLiteral("DetailToolBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // A nested layout for the buttons, so addWidget puts extra widgets after the commands but
    // still before the stretch.
    m_commands = new QHBoxLayout;
    m_commands->setContentsMargins(0, 0, 0, 0);
    m_commands->setSpacing(2);
    row->addLayout(m_commands);
    // The stretch pushes the state label to the right-hand end, whatever the bar's width.
    row->addStretch(1);

    if (commands.testFlag(Insert)) {
        m_insert = addCommand(QStringLiteral("Insert"), hints.insert);
        connect(m_insert, &QAction::triggered, this, [this] {
            // inserted is emitted only when runCommand returns true for the insert.
            if (runCommand([this] { m_rows->insert(); }))
                emit inserted();
        });
    }
    if (commands.testFlag(Delete)) {
        m_delete = addCommand(QStringLiteral("Delete"), hints.remove);
        connect(m_delete, &QAction::triggered, this, [this] { runCommand([this] { m_rows->remove(); }); });
    }
    if (commands.testFlag(Save)) {
        m_save = addCommand(QStringLiteral("Save"), hints.save);
        connect(m_save, &QAction::triggered, this, [this] { runCommand([this] { m_rows->postIfEditing(); }); });
    }
    if (commands.testFlag(Cancel)) {
        m_cancel = addCommand(QStringLiteral("Cancel"), hints.cancel);
        connect(m_cancel, &QAction::triggered, this, [this] { runCommand([this] { m_rows->cancel(); }); });
    }

    m_state = new DatasetStateLabel(this);
    m_state->setObjectName(QStringLiteral("DetailState"));
    m_state->setFrameShape(QFrame::StyledPanel);
    m_state->setFrameShadow(QFrame::Sunken);
    m_state->setContentsMargins(4, 0, 4, 0);
    // The label never shrinks below the width of the word "Inactive" plus 16 pixels for its frame
    // and margins.
    m_state->setMinimumWidth(m_state->fontMetrics().horizontalAdvance(QStringLiteral("Inactive")) + 16);
    m_state->setDataset(rows);
    row->addWidget(m_state);

    // The signals are split over two loops because a braced list needs pointers of one type, and
    // the row signals have a different signature from these four.
    for (auto signal : {&Dataset::stateChanged, &Dataset::rowsReset, &Dataset::opened, &Dataset::closed})
        connect(rows, signal, this, &DetailToolBar::updateCommands);
    for (auto signal : {&Dataset::rowInserted, &Dataset::rowRemoved})
        connect(rows, signal, this, &DetailToolBar::updateCommands);
    // Sets the starting state before any signal has arrived.
    updateCommands();
}

QAction *DetailToolBar::addCommand(const QString &text, const QString &hint)
{
    auto *action = new QAction(text, this);
    // An empty hint falls back to the command's own text.
    action->setToolTip(hint.isEmpty() ? text : hint);
    auto *button = new QToolButton(this);
    // Gives names such as "DetailInsert" or "DetailSave", one for each command.
    button->setObjectName(QStringLiteral("Detail") + text);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    m_commands->addWidget(button);
    return action;
}

void DetailToolBar::addWidget(QWidget *w) { m_commands->addWidget(w); }

void DetailToolBar::setInsertCondition(std::function<bool()> condition)
{
    m_insertCondition = std::move(condition);
    updateCommands();
}

void DetailToolBar::setDeleteWaitsForSave(bool on)
{
    m_deleteWaits = on;
    updateCommands();
}

void DetailToolBar::updateCommands()
{
    // Nothing can be changed without a dataset that is both open and modifiable.
    const bool modifiable = m_rows && m_rows->isOpen() && isModifiable(m_rows);
    const bool editing = modifiable && m_rows->isEditing();
    if (m_insert)
        m_insert->setEnabled(modifiable && (!m_insertCondition || m_insertCondition()));
    if (m_delete)
        m_delete->setEnabled(modifiable && m_rows->rowCount() > 0 && !(m_deleteWaits && editing));
    if (m_save)
        m_save->setEnabled(editing);
    if (m_cancel)
        m_cancel->setEnabled(editing);
}
