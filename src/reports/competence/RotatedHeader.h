#pragma once

#include <QHeaderView>

// A column header whose names read upwards, so that many narrow columns keep their full names.
class RotatedHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit RotatedHeader(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
