#pragma once

#include <QScrollArea>

// The area an editor's page sits in. It scrolls down when the window is lower than the page, never
// sideways: the page's least width is the area's, so the window cannot be made narrower than
// its fields; and it asks for the page's whole height, so a screen with the room shows the page
// without a scroll bar.
class PageScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget *page, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int besideThePage() const;
};
