#pragma once

#include "crv_ui_controls_export.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

class Dataset;
class QGridLayout;

// A form declared as rows of (caption, column, control), laid out by one piece of code:
// captions right-aligned in the first column, controls beside them.
enum class ControlKind {
    Text,         // single-line text
    Memo,         // multi-line text
    Date,         // date picker dd/mm/yyyy
    Time,         // time picker hh:mm
    Spin,         // whole number
    List,         // drop-down list of fixed items
    Lookup,       // drop-down list of another dataset's column
    EditableList, // drop-down that also takes typed texts
    Check,        // Yes/No box; the caption is the box's own
    Radio,        // radio group of items
    ReadOnly,     // read-only text
};

struct FormField
{
    QString caption;
    QString column;
    ControlKind kind = ControlKind::Text;
    QStringList items;          // List, EditableList, Radio
    QString lookupDataset;      // Lookup, EditableList: "pFIBDataSet..." name
    QString lookupField;        // Lookup, EditableList: the column listed (the same column by default)
    int columns = 1;            // Radio: items per row
    QString unchecked = QStringLiteral("No"); // Check: the text of an unticked box ("No" or "No ")
};

class Form
{
public:
    QWidget *control(const QString &column) const { return m_controls.value(column.toUpper()); }
    template <typename T> T *control(const QString &column) const { return qobject_cast<T *>(control(column)); }
    QWidget *caption(const QString &column) const { return m_captions.value(column.toUpper()); }
    QStringList columns() const { return m_order; }

private:
    friend class FormTable;
    QHash<QString, QPointer<QWidget>> m_controls;
    QHash<QString, QPointer<QWidget>> m_captions;
    QStringList m_order;
};

class CRV_UI_CONTROLS_EXPORT FormTable
{
public:
    using Resolver = std::function<Dataset *(const QString &)>;

    // Builds the controls of rows into grid (from its next free row), bound to ds.
    static Form build(QGridLayout *grid, Dataset *ds, const QVector<FormField> &rows, const Resolver &resolve = {});
    // The same on a new widget with a grid layout of its own.
    static QWidget *page(Dataset *ds, const QVector<FormField> &rows, Form &form, const Resolver &resolve = {},
                         QWidget *parent = nullptr);
    static QWidget *create(const FormField &row, Dataset *ds, const Resolver &resolve, QWidget *parent);
};
