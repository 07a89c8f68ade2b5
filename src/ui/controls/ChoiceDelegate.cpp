#include "ui/controls/ChoiceDelegate.h"

#include "data/ErrorHandler.h"

#include <QComboBox>
#include <QLineEdit>

ChoiceDelegate::ChoiceDelegate(std::function<QStringList()> values, QObject *parent)
    : QStyledItemDelegate(parent), m_values(std::move(values))
{
}

QString ChoiceDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (!m_emptyText.isEmpty() && value.toString().isEmpty())
        return m_emptyText;
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget *ChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("ChoiceEditor"));
    box->setEditable(m_freeText);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (m_freeText && m_maxLength > 0)
        box->lineEdit()->setMaxLength(m_maxLength);
    if (!m_emptyText.isEmpty())
        box->addItem(m_emptyText, QString());
    QStringList values;
    // A list that cannot be read leaves the cell as it is; the failure has been shown.
    runCommand([&] { values = m_values(); });
    for (const QString &v : std::as_const(values))
        box->addItem(v, v);
    // A value picked from the list is the cell's at once.
    connect(box, &QComboBox::activated, this,
            [this, box] { emit const_cast<ChoiceDelegate *>(this)->commitData(box); });
    return box;
}

void ChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return;
    const QString value = index.data(Qt::EditRole).toString();
    int i = box->findData(value);
    if (i < 0 && !m_freeText && !value.isEmpty()) {
        // A value the list no longer offers stays what the cell holds until another is picked.
        box->addItem(value, value);
        i = box->count() - 1;
    }
    if (i >= 0)
        box->setCurrentIndex(i);
    else if (m_freeText)
        box->setEditText(value);
    else
        box->setCurrentIndex(-1);
}

void ChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return;
    QString value;
    if (m_freeText) {
        value = box->currentText().trimmed();
        // The empty choice's words typed or picked mean an empty cell.
        if (!m_emptyText.isEmpty() && value == m_emptyText)
            value.clear();
    } else if (box->currentIndex() >= 0) {
        value = box->currentData().toString();
    } else {
        return;
    }
    if (index.data(Qt::EditRole).toString() == value)
        return;
    model->setData(index, value, Qt::EditRole);
}
