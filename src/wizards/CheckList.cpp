/*
 * Keeps a sorted one-column list of tickable texts, with buttons that tick, untick or invert the
 * selected rows and one that asks for a new entry. m_loading is raised around the changes made by
 * load, reload, addText, setCheckedTexts and invertSelected, so the itemChanged handler does not
 * report them as ticksChanged. m_loaded marks that load has run once; after that, reload only
 * adds. Rows are matched by exact text through find, a linear search.
 */
#include "wizards/CheckList.h"

#include "wizards/WizardLayout.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CheckList::CheckList(const QString &name, const QString &column, const EventLog &log, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lv") + name);
    m_list->setHeaderLabels({column});
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    WizardLayout::keepSortedByCaption(m_list);
    h->addWidget(m_list, 1);

    auto *buttons = new QVBoxLayout;
    btnCheck = loggedButton(QStringLiteral("Check selected"), QStringLiteral("btnCheck") + name, log, this);
    btnUncheck = loggedButton(QStringLiteral("Uncheck selected"), QStringLiteral("btnUncheck") + name, log, this);
    btnInvert = loggedButton(QStringLiteral("Invert selected"), QStringLiteral("btnInvert") + name, log, this);
    btnNew = loggedButton(QStringLiteral("New"), QStringLiteral("btnNew") + name, log, this);
    for (QPushButton *b : {btnCheck, btnUncheck, btnInvert})
        buttons->addWidget(b);
    buttons->addSpacing(8);
    buttons->addWidget(btnNew);
    buttons->addStretch(1);
    h->addLayout(buttons);

    // Ticking and unticking run without m_loading, so each changed row reaches the itemChanged
    // handler and emits ticksChanged once per row.
    connect(btnCheck, &QPushButton::clicked, this, [this] { checkSelected(Qt::Checked); });
    connect(btnUncheck, &QPushButton::clicked, this, [this] { checkSelected(Qt::Unchecked); });
    // Inverting runs with m_loading raised, so it emits no ticksChanged. Instead, the button emits
    // inverted once, after all selected rows are flipped.
    connect(btnInvert, &QPushButton::clicked, this, [this] {
        invertSelected();
        emit inverted();
    });
    connect(btnNew, &QPushButton::clicked, this, &CheckList::newRequested);
    // Any item change counts, so setting a row's text or tick outside m_loading also emits
    // ticksChanged.
    connect(m_list, &QTreeWidget::itemChanged, this, [this] {
        if (!m_loading)
            emit ticksChanged();
    });
}

void CheckList::reload(const QStringList &texts)
{
    if (!m_loaded) {
        load(texts);
        return;
    }
    m_loading = true;
    // find searches the list as it grows, so a text given twice in one call is added once. Unlike
    // load, this leaves the current item alone.
    for (const QString &t : texts) {
        if (find(t))
            continue;
        auto *item = new QTreeWidgetItem(m_list, {t});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_loading = false;
}

void CheckList::load(const QStringList &texts)
{
    m_loaded = true;
    m_loading = true;
    // Every row and tick is dropped. Duplicate texts in the list are all added as separate rows.
    m_list->clear();
    for (const QString &t : texts) {
        auto *item = new QTreeWidgetItem(m_list, {t});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // With no texts, nothing becomes current.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_loading = false;
}

QTreeWidgetItem *CheckList::find(const QString &text) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->text(0) == text)
            return m_list->topLevelItem(i);
    }
    return nullptr;
}

void CheckList::addText(const QString &text)
{
    QTreeWidgetItem *item = find(text);
    if (!item) {
        // The new row is created under m_loading, so adding it emits no ticksChanged.
        m_loading = true;
        item = new QTreeWidgetItem(m_list, {text});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        m_loading = false;
    }
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
}

QStringList CheckList::checkedTexts() const
{
    QStringList out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << m_list->topLevelItem(i)->text(0);
    }
    return out;
}

QStringList CheckList::texts() const
{
    QStringList out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out << m_list->topLevelItem(i)->text(0);
    return out;
}

void CheckList::setCheckedTexts(const QStringList &texts)
{
    m_loading = true;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        // Matching is exact; names in texts that have no row are ignored.
        item->setCheckState(0, texts.contains(item->text(0)) ? Qt::Checked : Qt::Unchecked);
    }
    m_loading = false;
}

void CheckList::checkSelected(Qt::CheckState state)
{
    for (QTreeWidgetItem *item : m_list->selectedItems())
        item->setCheckState(0, state);
}

void CheckList::invertSelected()
{
    m_loading = true;
    for (QTreeWidgetItem *item : m_list->selectedItems())
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    m_loading = false;
}
