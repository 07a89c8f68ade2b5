/*
 * Lists, adds, opens, saves, annotates and removes the files attached to the record a dataset
 * points at. The record's key columns, joined by AttachmentKinds, select the attachments. With no
 * saved record (inserting, empty, or a null key column) the key is empty and the panel only
 * explains how to attach. The list is read lazily: record moves mark it stale, and reload runs
 * while the panel is visible or when it is next shown. Write rights are asked of the database once
 * and cached. They govern Add, Remove, drops and note editing, while Open and Save As need just
 * one selected file.
 */
#include "ui/editors/AttachmentsPanel.h"

#include "data/Attachments.h"
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "data/FilesPrompt.h"
#include "data/Messages.h"
#include "data/OutputFile.h"
#include "data/TDMod.h"
#include "data/UserLocale.h"
#include "fb/Error.h"

#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

// Item data roles: the attachment id on the name column, and on the note column the last stored
// note, which noteEdited compares against.
constexpr int kIdRole = Qt::UserRole;
constexpr int kNoteRole = Qt::UserRole + 1;
// Files smaller than this are read before a progress dialog would show.
constexpr qint64 kQuietSize = qint64(4) * 1024 * 1024;

// A name safe to create in the private folder: no separators, no control characters.
QString safeFileName(const QString &name)
{
    QString out;
    // Each '/', '\\' and control character becomes '_': "a/b" followed by a newline becomes
    // "a_b_".
    for (const QChar c : name)
        out += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                   ? QLatin1Char('_')
                   : c;
    // Names that would be empty or would name the folder itself or its parent fall back to
    // "attachment".
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String("..")) out = QStringLiteral("attachment");
    return out;
}

QStringList localFiles(const QMimeData *data)
{
    QStringList out;
    if (!data || !data->hasUrls()) return out;
    // Non-local URLs are ignored; a drop of only those yields an empty list and is refused.
    for (const QUrl &u : data->urls())
        if (u.isLocalFile()) out << u.toLocalFile();
    return out;
}

// A modal progress dialog for one file; its Cancel ends the read.
class FileProgress
{
public:
    FileProgress(QWidget *parent, const QString &text, qint64 size)
    {
        // Below 4 MiB no dialog is made and the callback always lets the read go on.
        if (size < kQuietSize) return;
        m_dialog = std::make_unique<QProgressDialog>(text, QStringLiteral("Cancel"), 0, 1000, parent);
        m_dialog->setWindowModality(Qt::WindowModal);
        // A minimum duration of 0 shows the dialog at once instead of after Qt's usual delay.
        m_dialog->setMinimumDuration(0);
        m_dialog->setValue(0);
    }
    Attachments::Progress callback()
    {
        // The callback captures this, so each FileProgress is kept in the same scope as the
        // transfer that uses it.
        return [this](qint64 done, qint64 total) {
            if (!m_dialog) return true;
            // Setting the value of a modal progress dialog also handles the events waiting.
            m_dialog->setValue(total > 0 ? int(done * 1000 / total) : 0);
            // After Cancel the callback returns false, which ends the read.
            return !m_dialog->wasCanceled();
        };
    }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace

AttachmentsPanel::AttachmentsPanel(TDMod &dm, Dataset *record, const AttachmentKind &kind, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_record(record), m_kind(kind)
{
    setObjectName(QStringLiteral("AttachmentsPanel"));
    // Drops are taken by the panel as a whole.
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    m_hint = new QLabel(this);
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Thumbnails show at half their stored size.
    m_list->setIconSize(QSize(Attachments::kThumbnailSize / 2, Attachments::kThumbnailSize / 2));
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Added On"),
                             QStringLiteral("Added By"), QStringLiteral("Note")});
    m_list->header()->setStretchLastSection(true);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    // Drops on the list reach the panel.
    m_list->setAcceptDrops(false);
    // The viewport is where an item view receives drops, so it refuses them too.
    m_list->viewport()->setAcceptDrops(false);
    layout->addWidget(m_list, 1);

    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("&Add…"), this);
    m_open = new QPushButton(QStringLiteral("&Open"), this);
    m_save = new QPushButton(QStringLiteral("Save &As…"), this);
    m_remove = new QPushButton(QStringLiteral("&Remove"), this);
    for (QPushButton *b : {m_add, m_open, m_save, m_remove})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &AttachmentsPanel::addChosen);
    connect(m_open, &QPushButton::clicked, this, &AttachmentsPanel::openSelected);
    connect(m_save, &QPushButton::clicked, this, &AttachmentsPanel::saveSelected);
    connect(m_remove, &QPushButton::clicked, this, &AttachmentsPanel::removeSelected);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &AttachmentsPanel::updateButtons);
    connect(m_list, &QTreeWidget::itemChanged, this, &AttachmentsPanel::noteEdited);
    // Activating the note column of a writable list is left to the note editor; every other
    // activation opens the selected file.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *, int column) {
        if (column != NoteColumn || !writable()) openSelected();
    });
    // With a null record the key is always empty, so nothing can be listed or added.
    if (m_record) {
        connect(m_record, &Dataset::currentChanged, this, &AttachmentsPanel::recordMoved);
        connect(m_record, &Dataset::stateChanged, this, &AttachmentsPanel::recordMoved);
        connect(m_record, &Dataset::rowsReset, this, &AttachmentsPanel::recordMoved);
    }
    updateButtons();
}

QString AttachmentsPanel::recordKey() const
{
    // A row being inserted has no stored key yet, so it counts as no record.
    if (!m_record || !m_record->isOpen() || m_record->state() == Dataset::State::Insert || m_record->rowCount() == 0)
        return {};
    QStringList parts;
    for (const QString &c : m_kind.keyColumns) {
        const QVariant v = m_record->value(c);
        // Any null key column makes the whole key empty.
        if (v.isNull()) return {};
        parts << v.toString();
    }
    return AttachmentKinds::joinKey(parts);
}

bool AttachmentsPanel::writable() const
{
    // m_canWrite is -1 until first asked; it is set to 0 before the query, so a failing query
    // leaves writing off and is not retried.
    if (m_canWrite < 0) {
        // The cache is filled from a const method, hence the const_cast.
        auto *self = const_cast<AttachmentsPanel *>(this);
        self->m_canWrite = 0;
        runCommand([&] { self->m_canWrite = Attachments::canWrite(m_dm.pFIBDatabase) ? 1 : 0; });
    }
    return m_canWrite == 1;
}

void AttachmentsPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A list marked stale while hidden is read when it is shown.
    if (m_stale) reload();
}

// Only the tab in view reads the list: moving through records costs nothing while it is hidden.
void AttachmentsPanel::recordMoved()
{
    // Same record and the list already read: only the buttons and hint are refreshed.
    if (recordKey() == m_shownKey && !m_stale) return updateButtons();
    m_stale = true;
    if (isVisible())
        reload();
    else
        updateButtons();
}

void AttachmentsPanel::reload()
{
    m_stale = false;
    m_shownKey = recordKey();
    // m_filling stops itemChanged, which filling the items raises, from being taken as a note
    // edit.
    m_filling = true;
    m_list->clear();
    if (!m_shownKey.isEmpty()) {
        QVector<AttachmentInfo> listed;
        // If listing fails, listed stays empty and the list shows nothing.
        runCommand([&] { listed = Attachments::list(m_dm.pFIBDatabase, m_kind.name, m_shownKey, true); });
        for (const AttachmentInfo &a : listed) {
            auto *item = new QTreeWidgetItem(m_list);
            item->setText(NameColumn, a.fileName);
            item->setToolTip(NameColumn, QStringLiteral("%1\nSHA-256 %2").arg(a.mediaType, a.sha256));
            item->setText(SizeColumn, Attachments::sizeText(a.size));
            item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
            // The stored time is local time; shown in the user's short date format, as the lists show dates.
            item->setText(AddedOnColumn, a.addedOn.isValid()
                                             ? UserLocale::shortDate(a.addedOn.date()) + QLatin1Char(' ') +
                                                   a.addedOn.time().toString(QStringLiteral("HH:mm"))
                                             : QString());
            item->setText(AddedByColumn, a.addedBy);
            item->setText(NoteColumn, a.note);
            item->setData(NameColumn, kIdRole, a.id);
            item->setData(NoteColumn, kNoteRole, a.note);
            QPixmap thumb;
            // A thumbnail that is missing or fails to decode leaves the item without an icon.
            if (!a.thumbnail.isEmpty() && thumb.loadFromData(a.thumbnail)) item->setIcon(NameColumn, QIcon(thumb));
            Qt::ItemFlags flags = item->flags();
            // Notes can be edited only with write rights; otherwise the flag is removed.
            item->setFlags(writable() ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable);
        }
    }
    m_filling = false;
    // Every column before the note is fitted to its contents; the note column, last, stretches.
    for (int c = 0; c < NoteColumn; ++c)
        m_list->resizeColumnToContents(c);
    updateButtons();
}

void AttachmentsPanel::updateButtons()
{
    const bool hasRecord = !recordKey().isEmpty();
    // Open and Save As need exactly one selected file; Remove takes any number.
    const bool one = m_list->selectedItems().size() == 1;
    m_add->setEnabled(hasRecord && writable());
    m_open->setEnabled(one);
    m_save->setEnabled(one);
    m_remove->setEnabled(!m_list->selectedItems().isEmpty() && writable());
    if (!hasRecord)
        m_hint->setText(QStringLiteral("Save the record to attach photos and documents to it."));
    else if (!writable())
        m_hint->setText(QStringLiteral("You may open and save these files, not add or remove them."));
    else
        m_hint->setText(QStringLiteral("Add photos and documents, or drop them here from the file manager."));
}

qint64 AttachmentsPanel::selectedId() const
{
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    // 0 stands for no single selection, and both openSelected and saveSelected stop on it.
    return items.size() == 1 ? items.first()->data(NameColumn, kIdRole).toLongLong() : 0;
}

void AttachmentsPanel::addChosen()
{
    Messages::FilePrompt prompt;
    prompt.title = QStringLiteral("Attach Files");
    prompt.filter = QStringLiteral("All Files|*");
    // An empty list of names, as from a cancelled prompt, ends at addFiles' first check.
    addFiles(Messages::askFileNames(prompt));
}

void AttachmentsPanel::addFiles(const QStringList &paths)
{
    const QString key = recordKey();
    // Both the Add button and drops lead here, so the checks are repeated.
    if (paths.isEmpty() || key.isEmpty() || !writable()) return;
    qint64 limit = Attachments::kDefaultLimit;
    // The limit starts at the default; if reading the database's limit fails, nothing is added.
    if (!runCommand([&] { limit = Attachments::sizeLimit(m_dm.pFIBDatabase); })) return;
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        // One dialog per file, and only for files of 4 MiB or more.
        FileProgress progress(this, QStringLiteral("Attaching %1…").arg(name), QFileInfo(path).size());
        // Cancel stops the remaining files; a refused file is reported and the next one tried; a
        // database error is reported and stops the rest.
        try {
            Attachments::add(m_dm.pFIBDatabase, m_kind, key, path, limit, progress.callback());
        } catch (const Attachments::Cancelled &) {
            break;
        } catch (const Attachments::Refused &e) {
            Messages::warning(e.message());
        } catch (const fb::Error &e) {
            pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
            break;
        }
    }
    // Reloaded after any outcome, so files added before a cancel or an error are shown.
    reload();
}

QString AttachmentsPanel::openedCopiesFolder()
{
    // Made private (0700) by QTemporaryDir, and removed with what it holds when the program ends.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/corvane-open-XXXXXX"));
    // An invalid folder gives an empty path, which stops openSelected.
    return folder.isValid() ? folder.path() : QString();
}

void AttachmentsPanel::openSelected()
{
    const qint64 id = selectedId();
    const QString base = openedCopiesFolder();
    if (!id || base.isEmpty()) return;
    // Each attachment gets a subfolder named by its id, so two attachments with the same name do
    // not collide.
    const QString folder = base + QStringLiteral("/%1").arg(id);
    QDir().mkpath(folder);
    // The subfolder is limited to its owner.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = folder + QLatin1Char('/') + safeFileName(m_list->selectedItems().first()->text(NameColumn));
    // A copy left by an earlier open is removed so that NewOnly can create the file afresh; if it
    // cannot be removed, the open below fails and is reported.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        Messages::error(
            QStringLiteral("%1 could not be made: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // Passing kQuietSize as the size means the dialog is always made here.
    FileProgress progress(this, QStringLiteral("Reading %1…").arg(QFileInfo(path).fileName()), kQuietSize);
    bool done = false;
    try {
        Attachments::get(m_dm.pFIBDatabase, id, file, progress.callback());
        // done becomes true only when the read finished and the data was flushed.
        done = file.flush();
    } catch (const Attachments::Cancelled &) {
    } catch (const Attachments::Refused &e) {
        Messages::error(e.message());
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    }
    file.close();
    // A partial or failed copy is deleted rather than opened.
    if (!done) {
        QFile::remove(path);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Messages::warning(QStringLiteral("No program on this desktop opens %1.").arg(QFileInfo(path).fileName()));
}

void AttachmentsPanel::saveSelected()
{
    const qint64 id = selectedId();
    if (!id) return;
    const QString name = m_list->selectedItems().first()->text(NameColumn);
    Messages::FilePrompt prompt;
    prompt.save = true;
    prompt.title = QStringLiteral("Save Attachment As");
    // The suggested name is made safe, and the filter follows the stored name's suffix:
    // "report.pdf" offers "pdf Files|*.pdf|All Files|*".
    prompt.suggestedName = safeFileName(name);
    prompt.defaultSuffix = QFileInfo(name).suffix();
    prompt.filter = prompt.defaultSuffix.isEmpty()
                        ? QStringLiteral("All Files|*")
                        : QStringLiteral("%1 Files|*.%1|All Files|*").arg(prompt.defaultSuffix);
    const QString target = Messages::askFileName(prompt);
    if (target.isEmpty()) return;
    OutputFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        Messages::error(
            QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
        return;
    }
    FileProgress progress(this, QStringLiteral("Saving %1…").arg(name), kQuietSize);
    try {
        // commit is called only after a complete read; a cancel or an error skips it.
        Attachments::get(m_dm.pFIBDatabase, id, out, progress.callback());
        if (!out.commit())
            Messages::error(
                QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
    } catch (const Attachments::Cancelled &) {
    } catch (const Attachments::Refused &e) {
        Messages::error(e.message());
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    }
}

void AttachmentsPanel::removeSelected()
{
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    if (items.isEmpty() || !writable()) return;
    // One file is named in the question; several are given as a count.
    const QString question =
        items.size() == 1 ? QStringLiteral("Are you sure you want to remove %1 ?").arg(items.first()->text(NameColumn))
                          : QStringLiteral("Are you sure you want to remove these %1 files ?").arg(items.size());
    if (!Messages::confirm(question)) return;
    // Ids are gathered before any removal, so the loop below works on plain numbers.
    QList<qint64> ids;
    for (const QTreeWidgetItem *item : items)
        ids << item->data(NameColumn, kIdRole).toLongLong();
    for (const qint64 id : ids) {
        // A refused file is reported and the others are still removed; a database error is
        // reported and stops the rest.
        try {
            Attachments::remove(m_dm.pFIBDatabase, id);
        } catch (const Attachments::Refused &e) {
            Messages::warning(e.message());
        } catch (const fb::Error &e) {
            pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
            break;
        }
    }
    // Reloaded after any outcome, so the list matches what the database now holds.
    reload();
}

void AttachmentsPanel::noteEdited(QTreeWidgetItem *item, int column)
{
    // Changes made while filling or restoring, and edits of other columns, are ignored.
    if (m_filling || column != NoteColumn) return;
    const QString before = item->data(NoteColumn, kNoteRole).toString();
    // The note is trimmed before comparing, so adding only spaces saves nothing.
    const QString note = item->text(NoteColumn).trimmed();
    if (note == before) return;
    bool saved = false;
    try {
        Attachments::setNote(m_dm.pFIBDatabase, item->data(NameColumn, kIdRole).toLongLong(), note);
        saved = true;
    } catch (const Attachments::Refused &e) {
        Messages::warning(e.message());
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    }
    // The cell is rewritten with the saved, trimmed note or with the previous one, under m_filling
    // so this does not come back here as an edit.
    m_filling = true;
    item->setText(NoteColumn, saved ? note : before);
    item->setData(NoteColumn, kNoteRole, saved ? note : before);
    m_filling = false;
}

void AttachmentsPanel::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag is accepted only when a drop could be added: a saved record, write rights and at
    // least one local file.
    if (!recordKey().isEmpty() && writable() && !localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void AttachmentsPanel::dragMoveEvent(QDragMoveEvent *event)
{
    // The same test runs on every move over the panel.
    if (!recordKey().isEmpty() && writable() && !localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void AttachmentsPanel::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    // The test is repeated at drop time; a drop that fails it is not accepted and adds nothing.
    if (files.isEmpty() || recordKey().isEmpty() || !writable()) return;
    event->acceptProposedAction();
    addFiles(files);
}
