#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class Dataset;
class DatasetGrid;
class DBRadioGroup;
class QAction;
class QPushButton;
class QTabWidget;
class QWidget;
class TFrmEditorBase;
enum class RecordKindId;

// What Create Action puts into a new action: ASSOCIATED_RECORD_TYPE, key columns, ACTION_DESCRIPTION.
struct ActionPreset
{
    QString type;
    QVariantMap keys;
    QString description;

    // As the kind declares it: its action type, its key column, "AR: Accident No. 12".
    static ActionPreset of(RecordKindId kind, const QVariant &key);
};

// The actions raised against the record an editor shows, as an editor composes them: the
// toolbar's Create Action command, and optionally the "Actions" tab with its "Filter by" radio
// group, grid and "Create Action " button over one of the per-record action lists. Create Action
// saves the record first, then opens the action editor on a new action with the record's presets.
class ActionListPart : public QObject
{
    Q_OBJECT
public:
    using PresetSource = std::function<ActionPreset()>;
    using SaveFirst = std::function<QList<Dataset *>()>;

    // Where the list sits. By default it is the record's own: its tab among the editor's tabs,
    // its command on the editor's toolbar, and the record's report prints from it. A list of a
    // part of the record (a hazard's actions) sits in that part's tabs and has neither.
    struct Placement
    {
        QTabWidget *tabs = nullptr;
        bool toolbar = true;
        bool printed = true;
    };

    // list may be null: Create Action only, no tab. saveFirst defaults to the editor's main dataset.
    ActionListPart(TFrmEditorBase &editor, Dataset *list, PresetSource preset, SaveFirst saveFirst = {});
    ActionListPart(TFrmEditorBase &editor, Dataset *list, PresetSource preset, SaveFirst saveFirst,
                   const Placement &placement);

    Dataset *list() const { return m_list; }
    QWidget *page() const { return m_page; }
    DBRadioGroup *filter() const { return m_filter; }
    DatasetGrid *grid() const { return m_grid; }
    QAction *command() const { return m_command; }
    QPushButton *createButton() const { return m_create; }

    void refresh();
    // The record's report prints the actions from this same list, all of them.
    void showAll();
    void createAction();
    void openActionFromList();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void updateEnabled();

    TFrmEditorBase &m_editor;
    Dataset *m_list;
    PresetSource m_preset;
    SaveFirst m_saveFirst;
    QString m_base;
    QAction *m_command = nullptr;
    QWidget *m_page = nullptr;
    QPushButton *m_create = nullptr;
    DBRadioGroup *m_filter = nullptr;
    DatasetGrid *m_grid = nullptr;
};
