#pragma once

#include <QHeaderView>

// A column header whose names read upwards, so that many narrow columns keep their full names.
class RotatedHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit RotatedHeader(QWidget *parent = nullptr);
    QSize sizeHint() const override;

private:
    // The model's font for the section where it gives one (required skills are bold).
    QFont sectionFont(int logicalIndex) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
