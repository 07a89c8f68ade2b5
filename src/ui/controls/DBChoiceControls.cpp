/*
 * Data-bound choice widgets: a spin box, a drop-down, a check box and a radio group. Each owns a
 * FieldLink built with its load method, which refills the widget from the field, and user actions
 * write back through the link. The drop-down and the radio group stop when a write is refused.
 * Widgets are enabled only while their dataset is open, and all but the spin box also require a
 * writable field. The drop-down rebuilds its items from a source on each popup and shows a stored
 * value its list lacks as an extra item.
 */
#include "ui/controls/DBChoiceControls.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {
// False when no dataset is bound, as well as when the dataset is closed.
bool isOpen(const FieldLink &l) { return l.dataset() && l.dataset()->isOpen(); }
} // namespace

DBSpinBox::DBSpinBox(QWidget *parent) : QSpinBox(parent), m_link(this, [this] { load(); })
{
    setRange(-1000000, 1000000);
    // Writes are skipped while the link reports loading, so the value set in load is not written
    // back.
    connect(this, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_link.loading())
            m_link.write(v);
    });
}

void DBSpinBox::load()
{
    setValue(m_link.value().toInt());
    setReadOnly(!m_link.writable());
    setEnabled(isOpen(m_link));
}

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent), m_link(this, [this] { load(); })
{
    setInsertPolicy(QComboBox::NoInsert);
    // activated fires only for the user's pick, never for setCurrentIndex in load.
    connect(this, &QComboBox::activated, this, [this](int i) { chooseText(itemText(i)); });
}

void DBComboBox::makeEditable()
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Only what the user types: filling the list or loading the field is not a change.
    connect(lineEdit(), &QLineEdit::textEdited, this, &DBComboBox::chooseText);
}

void DBComboBox::setItems(const QStringList &items)
{
    m_source = [items] { return items; };
    refreshItems();
}

void DBComboBox::setLookup(Dataset *lookupDataset, const QString &listField)
{
    m_lookup = lookupDataset;
    m_listField = listField;
    // Reads the lookup each time the source runs. A null or closed lookup gives an empty list, and
    // so does a missing column (index -1).
    m_source = [this] {
        QStringList out;
        if (!m_lookup || !m_lookup->isOpen())
            return out;
        m_lookup->fetchAll();
        const int f = m_lookup->fieldIndex(m_listField);
        for (int r = 0; f >= 0 && r < m_lookup->rowCount(); ++r)
            out << m_lookup->valueAt(r, f).toString();
        return out;
    };
    refreshItems();
}

void DBComboBox::setItemSource(std::function<QStringList()> source)
{
    m_source = std::move(source);
    refreshItems();
}

bool DBComboBox::refreshItems()
{
    QStringList items;
    if (!runHoldingErrors([&] {
            if (m_source)
                items = m_source();
        }))
        return false;
    // An unchanged list is left alone, keeping the selection and any extra item: {"A","B"} against
    // items A, B returns at once.
    bool same = items.size() == count();
    for (int i = 0; same && i < count(); ++i)
        same = itemText(i) == items.at(i);
    if (same)
        return true;
    // Rebuilds with signals blocked and then restores the earlier blocked state. clear drops any
    // extra item too, so m_extra is reset, and load then selects the field's value in the new
    // list.
    const bool wasLoading = signalsBlocked();
    blockSignals(true);
    clear();
    m_extra = -1;
    addItems(items);
    blockSignals(wasLoading);
    load();
    return true;
}

void DBComboBox::chooseText(const QString &t)
{
    // A bound box whose write fails stops here, with no change to the edit text and no textChosen.
    // An unbound box just reports the text.
    if (m_link.dataset()) {
        if (!m_link.write(t))
            return;
    }
    if (isEditable() && currentText() != t)
        setEditText(t);
    runCommand([&] { emit textChosen(t); });
}

void DBComboBox::showPopup()
{
    // A list that could not be read is not offered: it may be incomplete.
    if (!refreshItems())
        return;
    QComboBox::showPopup();
}

void DBComboBox::hidePopup()
{
    // Hiding the box (its window closing) hides a popup that never opened: that is no closing up.
    const bool open = view()->isVisible();
    QComboBox::hidePopup();
    if (open)
        runCommand([this] { emit closedUp(); });
}

void DBComboBox::load()
{
    if (!m_link.dataset())
        return;
    const QString t = m_link.text();
    const bool blocked = blockSignals(true);
    // Removing the previous extra item first keeps at most one extra in the list.
    if (m_extra >= 0) {
        removeItem(m_extra);
        m_extra = -1;
    }
    int i = findText(t);
    // Yes/No columns default to "No " with a trailing blank: it is the list's "No".
    if (i < 0 && !isEditable())
        i = findText(t.trimmed());
    // A stored value the list does not hold (written by another version of the list, or by a
    // wizard) is shown as it is, not as a blank.
    if (i < 0 && !isEditable() && !t.trimmed().isEmpty()) {
        addItem(t);
        m_extra = i = count() - 1;
    }
    if (isEditable()) {
        setCurrentIndex(i);
        if (currentText() != t)
            setEditText(t);
    } else {
        setCurrentIndex(i);
    }
    blockSignals(blocked);
    setEnabled(isOpen(m_link) && m_link.writable());
}

DBCheckBox::DBCheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent), m_link(this, [this] { load(); })
{
    // clicked comes only from the user, so setChecked in load writes nothing.
    connect(this, &QCheckBox::clicked, this, [this](bool on) { m_link.write(on ? m_checked : m_unchecked); });
}

void DBCheckBox::setValues(const QString &checked, const QString &unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    load();
}

void DBCheckBox::load()
{
    // Compared trimmed, so a stored "Yes " ticks the box; any other text, empty included, leaves
    // it unticked.
    setChecked(m_link.value().toString().trimmed() == m_checked.trimmed());
    setEnabled(isOpen(m_link) && m_link.writable());
}

DBRadioGroup::DBRadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent), m_link(this, [this] { load(); }), m_group(new QButtonGroup(this)),
      m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(6, 2, 6, 2);
    connect(m_group, &QButtonGroup::idClicked, this, &DBRadioGroup::clickItem);
}

void DBRadioGroup::setItems(const QStringList &captions, int columns, const QStringList &values)
{
    // Old buttons are removed and deleted before new ones are added. Each new button's id is its
    // item index: with 2 columns, item 4 lands at row 2, column 0.
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    m_values = values.isEmpty() ? captions : values;
    columns = qMax(1, columns);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), this);
        m_group->addButton(b, i);
        m_grid->addWidget(b, i / columns, i % columns);
    }
    load();
}

int DBRadioGroup::itemIndex() const { return m_group->checkedId(); }

void DBRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group won't uncheck its checked button, so exclusivity is off while all buttons
    // are cleared. An unknown index, -1 included, therefore leaves no button checked.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

void DBRadioGroup::clickItem(int index)
{
    // Indexes outside the values are ignored. A bound group whose write is refused neither checks
    // the button nor emits.
    if (index < 0 || index >= m_values.size())
        return;
    if (m_link.dataset() && !m_link.write(m_values.at(index)))
        return;
    setItemIndex(index);
    runCommand([&] { emit itemClicked(index); });
}

void DBRadioGroup::load()
{
    if (!m_link.dataset())
        return;
    // A stored value not among the values gives -1, which clears every button.
    setItemIndex(int(m_values.indexOf(m_link.value().toString())));
    setEnabled(isOpen(m_link) && m_link.writable());
}
