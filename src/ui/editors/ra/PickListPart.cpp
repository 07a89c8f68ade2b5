/*
 * Builds a two-list picker over two datasets: the chosen link rows at the left, the entries not
 * yet chosen at the right, with Add and Remove between them and an optional maintain widget under
 * the right list. Add inserts and posts one chosen row per text selected at the right. Remove
 * locates and deletes the chosen row for each text selected at the left. Both stop at the first
 * failing command and then requery the not-chosen dataset. Clicks on the buttons and
 * recordActivated in either grid reach the same two methods.
 */
#include "ui/editors/ra/PickListPart.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "ui/editors/FieldLooks.h"
#include "ui/widgets/DatasetGrid.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a grid that shows only the one description column, titled with the caption, and stretches
// its last section so that single column fills the grid's width.
DatasetGrid *listGrid(Dataset *ds, const QString &column, const QString &title, QWidget *parent)
{
    auto *grid = new DatasetGrid(parent);
    grid->setAlternatingRowColors(true);
    grid->setDataset(ds);
    grid->setColumns({{column, title}});
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

// The layout is a three-column grid: captions in row 0; chosen grid, buttons and not-chosen grid
// in row 1; maintain widget in row 2 under the right list. Columns 0 and 2 share spare width
// equally, and row 1 takes spare height.
PickListPart::PickListPart(Dataset *chosen, Dataset *notChosen, const QString &column, const Captions &captions,
                           QWidget *maintain, QWidget *parent)
    : QWidget(parent), m_chosen(chosen), m_notChosen(notChosen), m_column(column)
{
    auto *grid = new QGridLayout(this);
    auto *chosenLabel = new QLabel(captions.chosen, this);
    auto *notChosenLabel = new QLabel(captions.notChosen, this);
    m_chosenGrid = listGrid(chosen, column, captions.chosen, this);
    m_notChosenGrid = listGrid(notChosen, column, captions.notChosen, this);
    m_chosenGrid->setObjectName(QStringLiteral("Chosen"));
    m_notChosenGrid->setObjectName(QStringLiteral("NotChosen"));
    chosenLabel->setBuddy(m_chosenGrid);
    notChosenLabel->setBuddy(m_notChosenGrid);

    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    // Without autoDefault, a focused button never becomes the default button that Enter would
    // press.
    for (QPushButton *b : {m_add, m_remove})
        b->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);

    grid->addWidget(chosenLabel, 0, 0);
    grid->addWidget(notChosenLabel, 0, 2);
    grid->addWidget(m_chosenGrid, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_notChosenGrid, 1, 2);
    if (maintain)
        grid->addWidget(maintain, 2, 2, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);

    FieldLooks::picksInto(m_notChosenGrid, m_chosen);

    connect(m_add, &QPushButton::clicked, this, &PickListPart::add);
    connect(m_remove, &QPushButton::clicked, this, &PickListPart::remove);
    connect(m_notChosenGrid, &DatasetGrid::recordActivated, this, &PickListPart::add);
    connect(m_chosenGrid, &DatasetGrid::recordActivated, this, &PickListPart::remove);
}

// Read before anything is written: linking the first entry may save a pending master, which
// re-reads both lists.
QStringList PickListPart::selectedTexts(DatasetGrid *grid, Dataset *ds) const
{
    // Collects the selected row numbers and sorts them ascending, so the texts come in grid order
    // whatever order the user selected them in. For example, rows 5 then 2 are read as 2, 5. An
    // empty selection gives an empty list, so add and remove write nothing but still requery.
    QList<int> rows;
    for (const QModelIndex &i : grid->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    QStringList out;
    const int f = ds->fieldIndex(m_column);
    for (int row : rows)
        out << ds->valueAt(row, f).toString();
    return out;
}

void PickListPart::add()
{
    // Both lists must be open: one is written and the other requeried.
    if (!m_chosen->isOpen() || !m_notChosen->isOpen())
        return;
    // Links hang from the master's current row; without one there is nothing to link to.
    if (Dataset *master = m_chosen->master(); master && master->currentRow() < 0)
        return;
    // Insert, value and post run as one command per text, so a failure stops the loop. Links
    // posted for earlier texts stay.
    for (const QString &text : selectedTexts(m_notChosenGrid, m_notChosen)) {
        const bool ok = runCommand([&] {
            m_chosen->insert();
            m_chosen->setValue(m_column, text);
            m_chosen->post();
        });
        if (!ok) {
            // The refused link is not left behind as a row nobody can see or finish.
            if (m_chosen->state() == Dataset::State::Insert)
                runCommand([this] { m_chosen->cancel(); });
            break;
        }
    }
    // Runs after a failure or an empty selection too, so the right list matches the link rows that
    // did get posted.
    requeryNotChosen();
}

void PickListPart::remove()
{
    // Only the chosen dataset is written here, so only it must be open.
    if (!m_chosen->isOpen())
        return;
    for (const QString &text : selectedTexts(m_chosenGrid, m_chosen)) {
        const bool ok = runCommand([&] {
            // A text that is no longer found is skipped without an error.
            if (m_chosen->locate(m_column, text))
                m_chosen->remove();
        });
        if (!ok)
            break;
    }
    requeryNotChosen();
}

// Wrapped in runCommand so a failing requery goes through the same command handling as the writes.
void PickListPart::requeryNotChosen()
{
    runCommand([this] { m_notChosen->requery(); });
}
