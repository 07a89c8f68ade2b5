/*
 * Layout and widget helpers shared by the wizard pages: fonts, required-field marking, label and
 * control rows, button rows, and sorted tick lists. tickedList builds a list with a two-page panel
 * under it, showing the hint at index 0 and the details at index 1, and calls back whenever the
 * current row changes or its tick changes. limitLength and dropDown set up text and combo
 * controls.
 */
#include "wizards/WizardLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace WizardLayout {

void makeBold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

void makeHeading(QLabel *label)
{
    QFont f = label->font();
    f.setBold(true);
    // The current size is scaled by 1.2, so a 10 point label becomes 12 points.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    label->setFont(f);
}

void markRequired(std::initializer_list<QWidget *> fields)
{
    for (QWidget *field : fields) {
        if (!field) continue;
        field->setProperty(kRequired, true);
        // Captions are found across the whole window by their buddy, so only labels already
        // created and given the field as buddy are bolded. A null field is skipped.
        for (QLabel *caption : field->window()->findChildren<QLabel *>())
            if (caption->buddy() == field) makeBold(caption);
    }
}

void addField(QGridLayout *grid, const QString &label, QWidget *control, int row, int column, int span)
{
    auto *l = new QLabel(label, control->parentWidget());
    l->setBuddy(control);
    const bool memo = qobject_cast<QPlainTextEdit *>(control) != nullptr;
    // A multi-line control gets a top-aligned caption; other captions use the default alignment.
    grid->addWidget(l, row, column, memo ? Qt::AlignTop : Qt::Alignment());
    grid->addWidget(control, row, column + 1, 1, span);
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    // The first button becomes the default button; an empty list adds only the stretch.
    if (buttons.size() > 0) (*buttons.begin())->setDefault(true);
    return row;
}

void keepSortedByCaption(QTreeWidget *list)
{
    // Rows stay sorted ascending by caption wherever they are added, and the header can't be
    // clicked to change that.
    list->setRootIsDecorated(false);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    list->header()->setSectionsClickable(false);
    list->header()->setSortIndicatorShown(false);
}

QStackedWidget *tickedList(QVBoxLayout *page, QTreeWidget *list, const QString &column, QPushButton *button,
                           int listStretch, const QString &panelName, QLabel *hint, QWidget *details,
                           const std::function<void()> &select)
{
    list->setHeaderLabels({column});
    keepSortedByCaption(list);
    auto *top = new QHBoxLayout;
    top->addWidget(list, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(button);
    side->addStretch(1);
    top->addLayout(side);
    page->addLayout(top, listStretch);

    auto *panel = new QStackedWidget(list->parentWidget());
    panel->setObjectName(panelName);
    hint->setAlignment(Qt::AlignCenter);
    hint->setEnabled(false);
    panel->addWidget(hint);
    panel->addWidget(details);
    page->addWidget(panel, 5);

    // Callers rely on the panel's index 0 being the hint. A tick change calls back only for the
    // current row, so ticking another row does not show its details.
    QObject::connect(list, &QTreeWidget::currentItemChanged, panel, [select] { select(); });
    // Clicking a row's box ticks it: the details follow.
    QObject::connect(list, &QTreeWidget::itemChanged, panel, [list, select](QTreeWidgetItem *item) {
        if (item == list->currentItem())
            select();
    });
    return panel;
}

QTreeWidgetItem *findRow(QTreeWidget *list, const QString &text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // The match is exact and case-sensitive, covers top-level rows only, and returns the first
        // match.
        if (list->topLevelItem(i)->text(0) == text)
            return list->topLevelItem(i);
    }
    return nullptr;
}

void limitLength(QPlainTextEdit *memo, int maxLength)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
        // For example, with a limit of 10 and a paste that makes 14 characters, the text is cut to
        // 10 and the cursor moves from 14 to 10. The textChanged that setPlainText raises returns
        // here because the text then fits.
        if (text.size() <= maxLength) return;
        QTextCursor c = memo->textCursor();
        const int position = qMin(c.position(), maxLength);
        memo->setPlainText(text.left(maxLength));
        c = memo->textCursor();
        c.setPosition(position);
        memo->setTextCursor(c);
    });
}

QComboBox *dropDown(const char *name, const QStringList &items, int selected, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    // Passing -1 leaves the combo with nothing selected.
    c->setCurrentIndex(selected);
    c->setMinimumWidth(200);
    return c;
}

void centreColumn(QTreeWidgetItem *item, int column)
{
    item->setTextAlignment(column, Qt::AlignCenter);
}

} // namespace WizardLayout
