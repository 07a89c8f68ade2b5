#include "wizards/WizardLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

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
    f.setPointSizeF(f.pointSizeF() * 1.2);
    label->setFont(f);
}

void addField(QGridLayout *grid, const QString &label, QWidget *control, int row, int column, int span)
{
    auto *l = new QLabel(label, control->parentWidget());
    l->setBuddy(control);
    const bool memo = qobject_cast<QPlainTextEdit *>(control) != nullptr;
    grid->addWidget(l, row, column, memo ? Qt::AlignTop : Qt::Alignment());
    grid->addWidget(control, row, column + 1, 1, span);
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    if (buttons.size() > 0) (*buttons.begin())->setDefault(true);
    return row;
}

void keepSortedByCaption(QTreeWidget *list)
{
    list->setRootIsDecorated(false);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    list->header()->setSectionsClickable(false);
    list->header()->setSortIndicatorShown(false);
}

void limitLength(QPlainTextEdit *memo, int maxLength)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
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
    c->setCurrentIndex(selected);
    c->setMinimumWidth(200);
    return c;
}

void centreColumn(QTreeWidgetItem *item, int column)
{
    item->setData(column, Qt::TextAlignmentRole, int(Qt::AlignCenter));
}

} // namespace WizardLayout
