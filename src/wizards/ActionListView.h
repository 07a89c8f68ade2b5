#pragma once

#include "wizards/TActionClass.h"

#include <QTreeWidget>

// The action list of both action frames: "Category" (the row's caption), "Priority",
// "Completed by Date" (centred, short date format), "Owner", "Status"; whole rows selected,
// read-only, kept sorted by caption. Each row owns its action.
class ActionListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ActionListView(QWidget *parent = nullptr);

    QTreeWidgetItem *addAction(const TActionClass &action);
    // The row's action; null for a null row.
    TActionClass *action(QTreeWidgetItem *row) const;
    // Shows the row's action again after it changed.
    void refresh(QTreeWidgetItem *row);
    // Rows in list order.
    QList<QTreeWidgetItem *> rows() const;
    void selectRow(QTreeWidgetItem *row);

    static QString shortDate(const QDate &date);
};
