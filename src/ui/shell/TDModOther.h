#pragma once

#include <QIcon>
#include <QObject>
#include <QSize>
#include <QVector>

class QAction;

// A fixed-size list of pictures addressed by index, as toolbars and menus use them.
class ImageList
{
public:
    ImageList() = default;
    explicit ImageList(QSize size) : m_size(size) {}
    QSize size() const { return m_size; }
    int count() const { return int(m_icons.size()); }
    QIcon icon(int index) const { return index >= 0 && index < m_icons.size() ? m_icons.at(index) : QIcon(); }
    void set(int index, const QIcon &icon);

private:
    QSize m_size;
    QVector<QIcon> m_icons;
};

// The secondary module: the edit actions every window's menus and toolbars share, the Help
// action, and the toolbar and menu pictures.
class TDModOther : public QObject
{
    Q_OBJECT
public:
    explicit TDModOther(QObject *parent = nullptr);

    QAction *EditCut1;
    QAction *EditCopy1;
    QAction *EditPaste1;
    QAction *EditUndo1;
    QAction *EditSelectAll1;
    QAction *Help1;

    ImageList ImageListToolbar24; // 32 x 32, large toolbar buttons
    ImageList ImageListToolbar16; // 16 x 16, menus and small buttons

    // The user guide: beside the program, or where an installation keeps its documentation.
    static QString helpFile();
    void Help1Execute();

private:
    void buildImages();
};
