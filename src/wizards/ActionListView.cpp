/*
 * Shows actions as rows of a tree widget, each row an ActionItem holding its own copy of the
 * action. addAction creates the row and fills its columns through refresh; action() reaches the
 * copy back from a row, so a caller can change it and call refresh to show the change. Column 2 is
 * centred in the header and in each row.
 */
#include "wizards/ActionListView.h"

#include "data/UserLocale.h"
#include "wizards/WizardLayout.h"

#include <QHeaderView>
#include <QLocale>

namespace {

class ActionItem : public QTreeWidgetItem
{
public:
    // The action is copied into the row, so later changes to the caller's object do not show here.
    explicit ActionItem(const TActionClass &a) : action(a) {}
    TActionClass action;
};

} // namespace

ActionListView::ActionListView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderLabels({QStringLiteral("Category"), QStringLiteral("Priority"), QStringLiteral("Completed by Date"),
                     QStringLiteral("Owner"), QStringLiteral("Status")});
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    WizardLayout::keepSortedByCaption(this);
    header()->setDefaultAlignment(Qt::AlignLeft);
    WizardLayout::centreColumn(headerItem(), 2);
    setColumnWidth(0, 160);
    setColumnWidth(1, 70);
    setColumnWidth(2, 120);
    setColumnWidth(3, 160);
}

QString ActionListView::shortDate(const QDate &date)
{
    return UserLocale::shortDate(date);
}

QTreeWidgetItem *ActionListView::addAction(const TActionClass &action)
{
    auto *row = new ActionItem(action);
    WizardLayout::centreColumn(row, 2);
    addTopLevelItem(row);
    refresh(row);
    return row;
}

TActionClass *ActionListView::action(QTreeWidgetItem *row) const
{
    // The cast holds only for rows made by addAction; a null row gives null.
    auto *a = static_cast<ActionItem *>(row);
    return a ? &a->action : nullptr;
}

void ActionListView::refresh(QTreeWidgetItem *row)
{
    // The row must not be null: its action is dereferenced at once.
    const TActionClass &a = *action(row);
    row->setText(1, a.priority);
    row->setText(2, shortDate(a.completeByDate));
    row->setText(3, a.owner);
    row->setText(4, a.status);
    // The caption last: it moves the row to its sorted place.
    row->setText(0, a.category);
}

QList<QTreeWidgetItem *> ActionListView::rows() const
{
    QList<QTreeWidgetItem *> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        out << topLevelItem(i);
    return out;
}

void ActionListView::selectRow(QTreeWidgetItem *row)
{
    // A null row clears the current item and skips selecting and scrolling.
    setCurrentItem(row);
    if (row) {
        row->setSelected(true);
        scrollToItem(row);
    }
}
