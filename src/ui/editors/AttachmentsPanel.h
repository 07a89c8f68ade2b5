#pragma once

#include "data/AttachmentKinds.h"

#include <QWidget>

class Dataset;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDMod;

// The "Attachments" tab of a record editor: the photos and documents kept with the record shown,
// listed with their thumbnails and without reading their contents. Files are added through Add…
// or dropped from the file manager, opened from a private copy, saved elsewhere, removed, and
// given a note in place. It changes nothing while the record is new or the user may not write.
class AttachmentsPanel : public QWidget
{
    Q_OBJECT
public:
    enum Column
    {
        NameColumn,
        SizeColumn,
        AddedOnColumn,
        AddedByColumn,
        NoteColumn
    };

    AttachmentsPanel(TDMod &dm, Dataset *record, const AttachmentKind &kind, QWidget *parent = nullptr);

    // The record's key as stored; empty while it has none (a new record, no record).
    QString recordKey() const;
    bool writable() const;
    QTreeWidget *list() const { return m_list; }

    void reload();
    // Adds each file in turn, with a progress dialog for the big ones; a file refused is said
    // and skipped, Cancel stops there.
    void addFiles(const QStringList &paths);
    void addChosen();
    void openSelected();
    void saveSelected();
    void removeSelected();

    // Where opened copies live: a private folder removed when the program ends.
    static QString openedCopiesFolder();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    qint64 selectedId() const;
    void noteEdited(QTreeWidgetItem *item, int column);
    void updateButtons();
    void recordMoved();

    TDMod &m_dm;
    Dataset *m_record;
    AttachmentKind m_kind;
    QString m_shownKey;
    bool m_stale = true;
    bool m_filling = false;
    int m_canWrite = -1; // asked once: -1 not yet
    QTreeWidget *m_list = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_add = nullptr, *m_open = nullptr, *m_save = nullptr, *m_remove = nullptr;
};
