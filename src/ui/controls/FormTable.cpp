/*
 * Turns a declared list of FormField rows into bound controls. create picks and binds one control
 * for each row's kind. build lays the controls into a grid, captions right-aligned in column 0 and
 * controls in column 1, and page wraps build in a new widget. The returned Form keeps each control
 * and caption under the upper-cased column name, together with the column order, for lookups by
 * name.
 */
#include "ui/controls/FormTable.h"

#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"

#include <QGridLayout>
#include <QLabel>

QWidget *FormTable::create(const FormField &row, Dataset *ds, const Resolver &resolve, QWidget *parent)
{
    // A lookup lists lookupField when it is set, otherwise the column of the same name in the
    // other dataset.
    const QString listField = row.lookupField.isEmpty() ? row.column : row.lookupField;
    switch (row.kind) {
    case ControlKind::Text: {
        auto *w = new DBEdit(parent);
        w->bind(ds, row.column);
        return w;
    }
    case ControlKind::Memo: {
        auto *w = new DBMemo(parent);
        w->bind(ds, row.column);
        return w;
    }
    case ControlKind::Date: {
        auto *w = new DBDateEdit(parent);
        w->bind(ds, row.column);
        return w;
    }
    case ControlKind::Time: {
        auto *w = new DBTimeEdit(parent);
        w->bind(ds, row.column);
        return w;
    }
    case ControlKind::Spin: {
        auto *w = new DBSpinBox(parent);
        w->bind(ds, row.column);
        return w;
    }
    case ControlKind::List:
    case ControlKind::Lookup:
    case ControlKind::EditableList: {
        // List, Lookup and EditableList all use the combo box; only EditableList accepts typed
        // text.
        auto *w = new DBComboBox(parent);
        if (row.kind == ControlKind::EditableList)
            w->makeEditable();
        // A row naming a lookup dataset draws its items from the resolved dataset; otherwise,
        // including when no resolver is given, the fixed items are used.
        if (!row.lookupDataset.isEmpty() && resolve)
            w->setLookup(resolve(row.lookupDataset), listField);
        else
            w->setItems(row.items);
        w->bind(ds, row.column);
        return w;
    }
    case ControlKind::Check: {
        auto *w = new DBCheckBox(row.caption, parent);
        // A ticked box stores "Yes" and an unticked one stores row.unchecked, which defaults to
        // "No".
        w->setValues(QStringLiteral("Yes"), row.unchecked);
        w->bind(ds, row.column);
        return w;
    }
    case ControlKind::Radio: {
        // The group gets no title of its own; its caption is the grid label beside it.
        auto *w = new DBRadioGroup(QString(), parent);
        w->setItems(row.items, row.columns);
        w->bind(ds, row.column);
        return w;
    }
    case ControlKind::ReadOnly: {
        auto *w = new DBText(parent);
        w->bind(ds, row.column);
        return w;
    }
    }
    // Returned only for a kind value outside the listed enumerators.
    return nullptr;
}

Form FormTable::build(QGridLayout *grid, Dataset *ds, const QVector<FormField> &rows, const Resolver &resolve)
{
    Form form;
    QWidget *parent = grid->parentWidget();
    int r = grid->rowCount();
    // An empty QGridLayout reports rowCount 1; when row 0 holds nothing in either column, filling
    // starts at row 0 instead of leaving a blank row.
    if (r == 1 && !grid->itemAtPosition(0, 0) && !grid->itemAtPosition(0, 1))
        r = 0;
    for (const FormField &row : rows) {
        QWidget *w = create(row, ds, resolve, parent);
        w->setObjectName(row.column);
        // Check rows carry their caption on the box itself, so they get no label; a row with an
        // empty caption gets none either.
        if (row.kind != ControlKind::Check && !row.caption.isEmpty()) {
            auto *label = new QLabel(row.caption, parent);
            label->setAlignment(Qt::AlignRight | (row.kind == ControlKind::Memo ? Qt::AlignTop : Qt::AlignVCenter));
            // The buddy lets the caption's mnemonic put focus on the control.
            label->setBuddy(w);
            grid->addWidget(label, r, 0);
            // Keys are upper-cased as Form's lookups are, so a column is found whatever case the
            // caller uses.
            form.m_captions.insert(row.column.toUpper(), label);
        }
        grid->addWidget(w, r, 1);
        // A memo row takes the grid's extra height.
        if (row.kind == ControlKind::Memo)
            grid->setRowStretch(r, 1);
        form.m_controls.insert(row.column.toUpper(), w);
        form.m_order << row.column.toUpper();
        ++r;
    }
    // Column 1 takes all extra width; captions keep their natural width.
    grid->setColumnStretch(1, 1);
    return form;
}

QWidget *FormTable::page(Dataset *ds, const QVector<FormField> &rows, Form &form, const Resolver &resolve, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *grid = new QGridLayout(w);
    form = build(grid, ds, rows, resolve);
    bool hasMemo = false;
    for (const FormField &f : rows)
        hasMemo = hasMemo || f.kind == ControlKind::Memo;
    // With no memo to absorb height, a stretched empty row below the last control keeps the
    // controls packed at the top.
    if (!hasMemo)
        grid->setRowStretch(grid->rowCount(), 1);
    return w;
}
