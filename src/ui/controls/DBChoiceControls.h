#pragma once

#include "crv_ui_controls_export.h"

#include "ui/controls/FieldLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QGridLayout;

// Whole numbers.
class CRV_UI_CONTROLS_EXPORT DBSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit DBSpinBox(QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &field) { m_link.bind(ds, field); }
    FieldLink &link() { return m_link; }

private:
    void load();
    FieldLink m_link;
};

// Drop-down list. Fixed texts by default; with an item source (another dataset's column or a
// function) the list is rebuilt each time it drops down. Editable boxes also take typed texts.
class CRV_UI_CONTROLS_EXPORT DBComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &field) { m_link.bind(ds, field); }
    FieldLink &link() { return m_link; }

    // Editable drop-down: the user may also type a text that is not in the list.
    void makeEditable();
    void setItems(const QStringList &items);
    // Items are the listField values of lookupDataset's rows, in its order.
    void setLookup(Dataset *lookupDataset, const QString &listField);
    void setItemSource(std::function<QStringList()> source);
    // Rebuilds the list from its source. A list that fails to load keeps its items and the
    // failure is reported after the current event; false then.
    bool refreshItems();
    Dataset *lookupDataset() const { return m_lookup; }

    // The user's choice or typing, as the dataset received it.
    void chooseText(const QString &text);

    void showPopup() override;
    void hidePopup() override;

signals:
    void textChosen(const QString &text); // by picking or by typing
    void closedUp();

private:
    void load();
    FieldLink m_link;
    Dataset *m_lookup = nullptr;
    QString m_listField;
    std::function<QStringList()> m_source;
    int m_extra = -1; // the item added for a stored value the list lacks
};

// Yes/No column: ticked stores the checked text, unticked the unchecked one.
class CRV_UI_CONTROLS_EXPORT DBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DBCheckBox(const QString &caption = {}, QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &field) { m_link.bind(ds, field); }
    FieldLink &link() { return m_link; }
    void setValues(const QString &checked, const QString &unchecked);

private:
    void load();
    FieldLink m_link;
    QString m_checked = QStringLiteral("Yes");
    QString m_unchecked = QStringLiteral("No");
};

// Radio group: one button per item; the stored value of item i is values[i] (the caption by default).
// Usable unbound as a plain choice (the action lists' "Filter by").
class CRV_UI_CONTROLS_EXPORT DBRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit DBRadioGroup(const QString &caption = {}, QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &field) { m_link.bind(ds, field); }
    FieldLink &link() { return m_link; }

    void setItems(const QStringList &captions, int columns = 1, const QStringList &values = {});
    int itemIndex() const;
    void setItemIndex(int index);
    int count() const { return int(m_values.size()); }
    // What a click on item index does.
    void clickItem(int index);

signals:
    void itemClicked(int index);

private:
    void load();
    FieldLink m_link;
    QButtonGroup *m_group;
    QGridLayout *m_grid;
    QStringList m_values;
};
