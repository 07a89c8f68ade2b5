#include "ui/editors/EditorHelpers.h"

#include "data/Dataset.h"
#include "ui/controls/FormTable.h"
#include "ui/editors/PageScrollArea.h"

#include <QGridLayout>

QWidget *scrolling(QWidget *page)
{
    return new PageScrollArea(page);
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

FormField consentToShareField()
{
    return {QStringLiteral("Consent to share with safety representatives:"), QStringLiteral("CONSENT_SAFETY_REPS"),
            ControlKind::List, {QString(), QStringLiteral("Yes"), QStringLiteral("No")}};
}
