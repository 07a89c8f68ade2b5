/*
 * Helpers the record editors call while building their pages. They wrap a page for scrolling, put
 * a button beside its box in a grid, read a Yes/No field, describe the consent field and dress a
 * frame as a notice. None of them keeps state.
 */
#include "ui/editors/EditorHelpers.h"

#include "data/Dataset.h"
#include "ui/controls/FormTable.h"
#include "ui/editors/PageScrollArea.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

QWidget *scrolling(QWidget *page)
{
    return new PageScrollArea(page);
}

void placeBeside(QGridLayout *grid, QWidget *box, QWidget *button)
{
    int row = 0, col = 0, rs = 0, cs = 0;
    // The box must already be in the grid. Its span decides the button's column: a box at column 1
    // spanning 2 columns puts the button at column 3.
    grid->getItemPosition(grid->indexOf(box), &row, &col, &rs, &cs);
    grid->addWidget(button, row, col + cs);
    QWidget::setTabOrder(box, button);
}

bool isTicked(const Dataset *ds, const QString &field)
{
    // Gives false when the dataset is closed or has no current row. Trimming lets "Yes " count,
    // but the comparison is case-sensitive, so "yes" does not.
    return ds->isOpen() && ds->currentRow() >= 0 && ds->value(field).toString().trimmed() == QLatin1String("Yes");
}

FormField consentToShareField()
{
    // The empty first choice is the blank answer, meaning the question was not asked.
    return {QStringLiteral("Consent to share with safety representatives:"), QStringLiteral("CONSENT_SAFETY_REPS"),
            ControlKind::List, {QString(), QStringLiteral("Yes"), QStringLiteral("No")}};
}

QLabel *setUpNotice(QFrame *frame, Icons::Id icon, const QString &textName, QHBoxLayout **row)
{
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    // The fixed pale yellow background of every notice.
    pal.setColor(QPalette::Window, QColor(255, 244, 206));
    frame->setPalette(pal);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(8, 4, 8, 4);
    auto *picture = new QLabel(frame);
    picture->setPixmap(Icons::icon(icon).pixmap(24, 24));
    layout->addWidget(picture);
    auto *text = new QLabel(frame);
    text->setObjectName(textName);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text, 1);
    // row is optional; callers that add no buttons pass null.
    if (row) *row = layout;
    return text;
}
