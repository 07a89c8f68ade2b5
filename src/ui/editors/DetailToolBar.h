#pragma once

#include <QFlags>
#include <QString>
#include <QWidget>

#include <functional>

class Dataset;
class DatasetStateLabel;
class QAction;
class QHBoxLayout;

// The commands on the rows of a detail list inside an editor (injured persons, hazards, skills,
// answers): Insert, Delete, Save and Cancel as small buttons that stay in sight however narrow
// the list, what else the list offers beside them, and the rows' editing state at the right.
// The enabling follows the rows' dataset.
class DetailToolBar : public QWidget
{
    Q_OBJECT
public:
    enum Command { Insert = 0x1, Delete = 0x2, Save = 0x4, Cancel = 0x8 };
    Q_DECLARE_FLAGS(Commands, Command)
    static constexpr Commands kAll{Insert, Delete, Save, Cancel};

    struct Hints
    {
        QString insert, remove, save, cancel;
    };

    DetailToolBar(Dataset *rows, Commands commands, const Hints &hints, QWidget *parent = nullptr);

    // Null for a command the bar does not have.
    QAction *insertAction() const { return m_insert; }
    QAction *deleteAction() const { return m_delete; }
    QAction *saveAction() const { return m_save; }
    QAction *cancelAction() const { return m_cancel; }
    // Owners may place it elsewhere (under a narrow list, say).
    DatasetStateLabel *stateLabel() const { return m_state; }

    // Placed after the commands (a maintain button).
    void addWidget(QWidget *w);
    // A further condition for Insert (a row needs its master record); call updateCommands when
    // what it looks at changes.
    void setInsertCondition(std::function<bool()> condition);
    // Delete only once the row's pending changes are saved or cancelled.
    void setDeleteWaitsForSave(bool on);
    void updateCommands();

signals:
    // Insert has started a new row.
    void inserted();

private:
    QAction *addCommand(const QString &text, const QString &hint);

    Dataset *m_rows;
    QHBoxLayout *m_commands;
    DatasetStateLabel *m_state;
    QAction *m_insert = nullptr, *m_delete = nullptr, *m_save = nullptr, *m_cancel = nullptr;
    std::function<bool()> m_insertCondition;
    bool m_deleteWaits = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DetailToolBar::Commands)
