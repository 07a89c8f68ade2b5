#pragma once

#include <QObject>

class QWidget;

// What a window's fields tell the user before he types: a field that cannot be changed is
// shaded like the window behind it, and the caption of a field that must have a value is bold.
// One watcher per window keeps both up to date as fields change state or are added.
class FieldLooks : public QObject
{
    Q_OBJECT
public:
    explicit FieldLooks(QWidget *window);

    // The one place that says how a read-only field looks: shaded, or its own look again.
    static void showReadOnly(QWidget *field, bool readOnly);
    // Whether a field (line edit, memo, combo, date or number box, grid) cannot be changed.
    static bool isReadOnly(const QWidget *field);
    // A grid whose rows are picked into another list (the entries not chosen yet beside the
    // chosen ones) can be changed exactly when that list can, and looks like it.
    static void picksInto(QWidget *grid, const QObject *chosen);
    // Whether a caption names a field whose dataset requires a value.
    static bool marksRequired(const QWidget *caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *root);
    void apply(QWidget *w);
    bool isOwn(const QWidget *w) const;

    QWidget *m_window;
};
