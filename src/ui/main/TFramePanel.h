#pragma once

#include "ui/main/WorkspaceDefs.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class DatasetGrid;
class Dataset;
class QButtonGroup;
class QLabel;
class QSplitter;
class TDMod;

// A list or outstanding-items panel built from its declaration: title bar, optional
// "Filter by" radio group, grid(s) and read-only detail boxes bound to the current record.
// The panel owns no data; its controls show datasets of the data module.
class TFramePanel : public QWidget
{
    Q_OBJECT
public:
    TFramePanel(const PanelDef &def, TDMod &dm, QWidget *parent = nullptr);

    const PanelDef &definition() const { return m_def; }
    Dataset *dataset() const { return m_ds; }
    DatasetGrid *grid() const { return m_grid; }
    DatasetGrid *secondGrid() const { return m_second; }
    QButtonGroup *filterGroup() const { return m_filters; }
    QLabel *titleBar() const { return m_title; }
    // The box showing a field, or null.
    QWidget *detailBox(const QString &field) const { return m_boxes.value(field); }
    QString detailText(const QString &field) const;
    void setAlternateRowShading(bool on);
    QSplitter *splitter() const { return m_splitter; }

    // The splitter position and column widths the user left, kept per user between runs.
    void saveLayout() const;
    void restoreLayout();
    void resetLayout();

    // A click on a "Filter by" item.
    void applyFilter(int item);

signals:
    void editRequested();

private:
    void refreshDetails();
    QWidget *buildDetails();
    void fitBox(QWidget *box, const QString &field, const QString &text);
    QList<int> defaultSplit() const;

    PanelDef m_def;
    TDMod &m_dm;
    QPointer<Dataset> m_ds;
    QLabel *m_title = nullptr;
    QSplitter *m_splitter = nullptr;
    DatasetGrid *m_grid = nullptr;
    DatasetGrid *m_second = nullptr;
    QButtonGroup *m_filters = nullptr;
    QHash<QString, QWidget *> m_boxes;
};
