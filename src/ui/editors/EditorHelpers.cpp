#include "ui/editors/EditorHelpers.h"

#include "data/Dataset.h"
#include "ui/controls/DBTextControls.h"

#include <QGridLayout>
#include <QPalette>

void shadeReadOnly(QWidget *field)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    field->setPalette(p);
}

void shadeReadOnlyFields(QWidget *root)
{
    for (DBText *field : root->findChildren<DBText *>())
        shadeReadOnly(field);
}

void placeBeside(QGridLayout *grid, QWidget *box, QWidget *button)
{
    int row = 0, col = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(box), &row, &col, &rs, &cs);
    grid->addWidget(button, row, col + cs);
    QWidget::setTabOrder(box, button);
}

bool isTicked(const Dataset *ds, const QString &field)
{
    return ds->isOpen() && ds->currentRow() >= 0 && ds->value(field).toString().trimmed() == QLatin1String("Yes");
}
