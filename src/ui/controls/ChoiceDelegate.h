#pragma once

#include "crv_ui_controls_export.h"

#include <QStyledItemDelegate>

#include <functional>

// A grid column whose cells are picked from a list: a drop-down offering the values, read afresh
// each time a cell is edited. Where an empty cell means something ("every department"), that
// meaning is shown in the cell and offered as the first choice.
class CRV_UI_CONTROLS_EXPORT ChoiceDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ChoiceDelegate(std::function<QStringList()> values, QObject *parent = nullptr);

    void setEmptyText(const QString &text) { m_emptyText = text; }
    const QString &emptyText() const { return m_emptyText; }
    // Text not in the list may be typed too, up to maxLength characters (0: no limit).
    void setFreeText(bool on, int maxLength = 0)
    {
        m_freeText = on;
        m_maxLength = maxLength;
    }

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    std::function<QStringList()> m_values;
    QString m_emptyText;
    bool m_freeText = false;
    int m_maxLength = 0;
};
