#pragma once

#include <QLayout>
#include <QList>

// Lays boxes out left to right at their preferred widths and starts a new row where the next
// would not fit. A row's spare width goes to its boxes by stretch and width; spare height goes to
// the rows holding a box with vertical stretch (memo boxes), the others keep their height.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr);
    ~FlowLayout() override;

    // stretch: share of a row's spare width; growsVertically: takes spare height.
    void addBox(QWidget *w, int stretch, bool growsVertically);

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect &rect) override;

private:
    struct Entry
    {
        QLayoutItem *item;
        int stretch;
        bool grows;
    };
    // Places the items in rect (when apply) and returns the height used.
    int arrange(const QRect &rect, bool apply) const;
    int preferredWidth(const Entry &e) const;

    QList<Entry> m_items;
};
