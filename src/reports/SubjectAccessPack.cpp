/*
 * Writes a subject access pack into a folder. The pack is a PDF with a cover, listing each record
 * that names the person and the other mentions to review, followed by each such record printed
 * through its own report. It also holds one CSV per table with rows, a CSV of mentions when there
 * are any, and the files kept with those records in a subfolder. write hands everything to a
 * Writer whose run checks the folder and any open edits, collects the distinct records to print
 * and their attachments, and counts steps for the progress callback. It then writes the PDF, the
 * CSVs and the attachments in that order; a failure, or a progress callback that returns false,
 * removes what was written and the folders it made. Positions puts the data module's datasets back
 * where they stood and clears the print time once printing is done.
 */
#include "reports/SubjectAccessPack.h"

#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/Clock.h"
#include "data/CsvWriter.h"
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "data/OutputFile.h"
#include "data/RecordKind.h"
#include "data/TDMod.h"
#include "reports/DatasetPipeline.h"
#include "reports/MemoryPipeline.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRenderer.h"
#include "reports/TRMod.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>

namespace reports::SubjectAccessPack {

namespace {

// The sub-list pipeline of the cover, holding the item rows under each section row.
const QString kItems = QStringLiteral("ppDBPipelineSubjectAccessItems");

// A linear search over every record kind; null when no kind uses the table.
const RecordKind *recordKindOf(const QString &table)
{
    for (const RecordKind &k : RecordKinds::all())
        if (QLatin1String(k.table()) == table) return &k;
    return nullptr;
}

// "AUTHOR_NAME" as "Author name".
QString columnText(const QString &column)
{
    QString t = column.toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    // Guards the empty column name, which has no first letter to capitalise.
    if (!t.isEmpty()) t[0] = t.at(0).toUpper();
    return t;
}

QString recordText(const RecordKind &k, const QVariant &key)
{
    const QString number = QLatin1String(k.numberText);
    // Person keys keep the blanks of an empty middle name; read as one.
    const QString shown = key.toString().simplified();
    // With no number text, the kind's name and a blank come before the key; otherwise the number
    // text goes directly in front of it.
    return number.isEmpty() ? QLatin1String(k.name) + QLatin1Char(' ') + shown : number + shown;
}

// The record a row is printed with: its own report, or that of the record that holds it.
struct Printed
{
    QString report;
    QString keyField;
    QVariant key;
    QString label;
};

// The row's own kind leads to the kind it opens in, which may be itself, and the holder's key is
// read from the row under the holder's key column. There is no record to print when the table has
// no kind, the key is null or the holder has no report. The label names the row's own record and
// adds " in " and the holder when the two differ.
std::optional<Printed> printedWith(const SubjectAccess::Rows &r, int row)
{
    const RecordKind *own = recordKindOf(r.table);
    if (!own) return std::nullopt;
    const RecordKind &holder = RecordKinds::kind(own->opensIn);
    const QString keyField = QLatin1String(holder.key());
    const QVariant key = r.value(row, keyField);
    if (key.isNull() || holder.report.isNull()) return std::nullopt;
    QString label = recordText(*own, r.value(row, QLatin1String(own->key())));
    if (&holder != own) label += QStringLiteral(" in ") + recordText(holder, key);
    return Printed{holder.report.toString(), keyField, key, label};
}

QString rowLabel(const SubjectAccess::Rows &r, int row)
{
    // Rows with nothing to print are labelled by their key columns, leaving out the columns that
    // name the person, joined with commas.
    if (const std::optional<Printed> p = printedWith(r, row)) return p->label;
    QStringList parts;
    for (const QString &c : r.keyColumns)
        if (!r.namedIn.at(row).contains(c)) parts << r.value(row, c).toString();
    return parts.join(QStringLiteral(", "));
}

QString mentionText(const PersonalData::Kind &kind, const QString &key, const QString &column)
{
    const RecordKind *own = recordKindOf(kind.table);
    // A table with no record kind shows the table name, a blank and the key.
    return (own ? recordText(*own, key) : kind.table + QLatin1Char(' ') + key) + QStringLiteral(", ") +
           columnText(column);
}

// Tries name, then "base (2).suffix", "base (3).suffix" and so on, until a candidate is neither
// taken in this run (compared in lower case) nor already in dir. Example: "report.pdf" taken gives
// "report (2).pdf"; a name without a suffix gets no dot.
QString uniqueName(const QDir &dir, const QString &name, QSet<QString> &taken)
{
    const QFileInfo info(name);
    const QString base = info.completeBaseName(), suffix = info.suffix();
    QString candidate = name;
    for (int n = 2; taken.contains(candidate.toLower()) || dir.exists(candidate); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix.isEmpty() ? QString() : "." + suffix);
    taken.insert(candidate.toLower());
    return candidate;
}

// A header line of column names, then one line per row, with every cell through
// CsvWriter::guarded, all as UTF-8 after the byte order mark.
QByteArray csvFor(const SubjectAccess::Rows &r)
{
    QString text;
    text += CsvWriter::line(r.columns);
    for (const QVariantList &row : r.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << CsvWriter::guarded(v);
        text += CsvWriter::line(cells);
    }
    return QByteArray(CsvWriter::kByteOrderMark) + text.toUtf8();
}

QByteArray mentionsCsv(const SubjectAccess::Found &found)
{
    QString text;
    text += CsvWriter::line(
        {QStringLiteral("kind"), QStringLiteral("record"), QStringLiteral("column"), QStringLiteral("text")});
    for (const SubjectAccess::Mention &m : found.mentions)
        text += CsvWriter::line({m.kind->kind, CsvWriter::guarded(m.key), m.column, CsvWriter::guarded(m.excerpt)});
    return QByteArray(CsvWriter::kByteOrderMark) + text.toUtf8();
}

// Where the data module's datasets stood, to put them back when the pack is done.
class Positions
{
public:
    explicit Positions(TRMod &rm) : m_rm(rm) {}
    // Clears the print time, then locates each kept dataset on its saved key. Each restore runs in
    // its own runCommand, and closed datasets and null keys are skipped.
    ~Positions()
    {
        m_rm.setPrintTime({});
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            Dataset *ds = it.key();
            const auto &[field, key] = it.value();
            runCommand([&] {
                if (ds->isOpen() && !key.isNull()) ds->locate(field, key);
            });
        }
    }
    void keep(Dataset *ds, const QString &keyField)
    {
        // Only the first position of a dataset is kept, so a dataset used for several records goes
        // back to where it stood before the pack; a closed or empty dataset keeps a null key.
        if (!ds || m_saved.contains(ds)) return;
        m_saved.insert(ds, {keyField, ds->isOpen() && !ds->isEmpty() ? ds->value(keyField) : QVariant()});
    }

private:
    TRMod &m_rm;
    QHash<Dataset *, QPair<QString, QVariant>> m_saved;
};

class Writer
{
public:
    Writer(TRMod &rm, TDMod &dm, const SubjectAccess::Found &found, const QString &folder, const Progress &progress)
        : m_rm(rm), m_dm(dm), m_found(found), m_dir(folder), m_progress(progress)
    {
    }

    Result<Written> run();

private:
    // Counts one unit of work and asks the callback whether to go on; with no callback the pack
    // always goes on.
    bool step()
    {
        ++m_done;
        return !m_progress || m_progress(m_done, m_total);
    }
    // A name joins the written files only after its save succeeds, so undo removes only files that
    // this pack wrote.
    bool save(const QString &name, const QByteArray &bytes, QString *why)
    {
        if (const Result<> saved = OutputFile::save(m_dir.filePath(name), bytes); !saved) {
            if (why) *why = saved.error();
            return false;
        }
        m_written.files << name;
        return true;
    }
    void undo();
    Result<int> pdf(const QVector<Printed> &records);
    // The files kept with the records found; false after a database error (reported).
    bool listFiles(const QVector<QPair<QString, QString>> &records);
    Result<int> attachments();

    TRMod &m_rm;
    TDMod &m_dm;
    const SubjectAccess::Found &m_found;
    QDir m_dir;
    Progress m_progress;
    Written m_written;
    bool m_madeFolder = false;
    QStringList m_madeFolders;
    QVector<AttachmentInfo> m_files;
    int m_done = 0;
    int m_total = 0;
};

// Written files go first, then the subfolders in reverse order of making, then the pack folder if
// run made it; rmdir leaves any folder that is not empty.
void Writer::undo()
{
    for (const QString &f : std::as_const(m_written.files))
        QFile::remove(m_dir.filePath(f));
    for (auto it = m_madeFolders.crbegin(); it != m_madeFolders.crend(); ++it)
        m_dir.rmdir(*it);
    if (m_madeFolder) QDir().rmdir(m_dir.absolutePath());
}

// The whole PDF is built in a memory buffer and saved only at the end. The cover is laid out and
// painted first, then each record is laid out by its own report and painted on the same painter
// after a new page.
Result<int> Writer::pdf(const QVector<Printed> &records)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setCreator(ReportFrame::productTitle());
    writer.setTitle(QStringLiteral("Subject Access Pack: %1").arg(SubjectAccess::plainName(m_found.person)));

    bool read = true;
    ReportDef def = cover(m_found.person);
    std::unique_ptr<ReportPipeline> rows = coverPipeline(m_found);
    ReportData data;
    data.main = rows.get();
    data.printTime = Clock::now();
    std::unique_ptr<DatasetPipeline> org;
    read = runCommand([&] { m_dm.pFIBDataSetOrg->open(); });
    // An empty error text stands for a failure inside runCommand or a cancelled progress, as with
    // the other empty errors below.
    if (!read) return ResultError(QString());
    org = std::make_unique<DatasetPipeline>(m_dm.pFIBDataSetOrg);
    data.named.insert(ReportFrame::orgPipeline(), org.get());
    // Layout comes before painter.begin, and the org pipeline is needed only while the cover is
    // laid out, which is why endRun follows straight after.
    const ReportDocument first = ReportRenderer(def, data).layout(&writer);
    org->endRun();
    QPainter painter;
    if (!painter.begin(&writer)) return ResultError(QStringLiteral("the pack's PDF could not be painted"));
    first.paint(painter, &writer);
    int pages = first.pageCount();
    if (!step()) return ResultError(QString());

    // Declared here so that its destructor runs on every return below, failures included, and puts
    // the datasets back.
    Positions positions(m_rm);
    // The records carry the same print time as the cover.
    m_rm.setPrintTime(data.printTime);
    for (const Printed &p : records) {
        const TRMod::CatalogueEntry *entry = TRMod::entry(p.report);
        bool found = false;
        if (!runCommand([&] {
                m_rm.openDatasetsFor(p.report);
                Dataset *ds = m_rm.mainDataset(p.report);
                // The key field to restore comes from the report's catalogue entry when there is
                // one, else from the holder kind.
                positions.keep(ds, entry ? entry->keyField : p.keyField);
                found = ds && ds->locate(p.keyField, p.key);
            }))
            return ResultError(QString());
        // Someone removed it since the search: the cover still lists it, as it was found.
        if (!found) {
            if (!step()) return ResultError(QString());
            continue;
        }
        const std::optional<ReportDocument> doc = m_rm.layOut(p.report, &writer);
        if (!doc) return ResultError(QString());
        // Each record starts on a new page after the cover or the record before it.
        writer.newPage();
        doc->paint(painter, &writer);
        pages += doc->pageCount();
        if (!step()) return ResultError(QString());
    }
    if (!painter.end()) return ResultError(QStringLiteral("the pack's PDF could not be painted"));
    QString why;
    if (!save(kPdfName, buffer.buffer(), &why)) return ResultError(why);
    return pages;
}

bool Writer::listFiles(const QVector<QPair<QString, QString>> &records)
{
    fb::Attachment &db = m_dm.pFIBDatabase;
    return runCommand([&] {
        // Without the attachment store nothing is listed and the call still succeeds.
        if (!Attachments::available(db)) return;
        for (const auto &[kind, key] : records)
            m_files += Attachments::list(db, kind, key);
    });
}

Result<int> Writer::attachments()
{
    fb::Attachment &db = m_dm.pFIBDatabase;
    const QVector<AttachmentInfo> &files = m_files;
    // With no files, no subfolder is made and the count is 0.
    if (files.isEmpty()) return 0;
    // An existing subfolder is used as it is; only one made here is listed for undo.
    if (!m_dir.exists(kAttachmentsFolder)) {
        if (!m_dir.mkdir(kAttachmentsFolder))
            return ResultError(QStringLiteral("could not make the folder %1").arg(kAttachmentsFolder));
        m_madeFolders << kAttachmentsFolder;
    }
    const QDir into(m_dir.filePath(kAttachmentsFolder));
    QSet<QString> taken;
    int n = 0;
    for (const AttachmentInfo &info : files) {
        const AttachmentKind *kind = AttachmentKinds::find(info.kind);
        // The file is named from the kind's label, or the kind in lower case, and the record key,
        // then " - " and the stored name, made safe and unique.
        const QString prefix = (kind ? kind->label : info.kind.toLower()) + QLatin1Char(' ') + info.recordKey;
        const QString name = uniqueName(into, safeFileName(prefix + QStringLiteral(" - ") + info.fileName), taken);
        OutputFile out(into.filePath(name));
        if (!out.open(QIODevice::WriteOnly)) return ResultError(out.errorString());
        QString refused;
        if (!runCommand([&] {
                try {
                    Attachments::get(db, info.id, out);
                } catch (const Attachments::Refused &e) {
                    refused = e.message();
                }
            }))
            return ResultError(QString());
        if (!refused.isEmpty()) return ResultError(QStringLiteral("%1: %2").arg(info.fileName, refused));
        if (!out.commit()) return ResultError(out.errorString());
        // Kept relative to the pack folder, so undo can remove it through m_dir.
        m_written.files << kAttachmentsFolder + QLatin1Char('/') + name;
        ++n;
        if (!step()) return ResultError(QString());
    }
    return n;
}

Result<Written> Writer::run()
{
    // Only a new or empty folder is accepted, so undo never removes files it did not write.
    if (m_dir.exists() && !m_dir.isEmpty())
        return ResultError(QStringLiteral("%1 is not empty; choose a new or empty folder")
                               .arg(QDir::toNativeSeparators(m_dir.path())));
    // Any dataset in edit mode stops the pack before anything is written.
    for (Dataset *ds : m_dm.datasets())
        if (ds->isEditing()) return ResultError(QStringLiteral("a record is being edited; save or cancel it first"));

    // Each record printed once, though it may name the person twice (author and injured person).
    QVector<Printed> printed;
    QSet<QString> seen;
    QVector<QPair<QString, QString>> withFiles;
    for (const SubjectAccess::Rows &r : m_found.tables)
        for (int i = 0; i < r.rows.size(); ++i) {
            // A record is printed once per report and key. Example: an accident naming the person
            // as author and as injured gives two rows with the same holder key, so it is printed
            // once.
            if (const std::optional<Printed> p = printedWith(r, i);
                p && !seen.contains(p->report + QLatin1Char('|') + p->key.toString())) {
                seen.insert(p->report + QLatin1Char('|') + p->key.toString());
                printed << *p;
            }
            // Attachments are listed for every row of a table that has an attachment kind, using
            // that row's own key.
            if (AttachmentKinds::find(r.table)) withFiles.append({r.table, r.key(i)});
        }
    if (!listFiles(withFiles)) return ResultError(QString());
    // One step for the cover, one per printed record, one per table, one for the mentions and one
    // per file. Example: 3 records, 2 tables and 4 files give 1 + 3 + 2 + 1 + 4 = 11.
    m_total = 1 + int(printed.size()) + int(m_found.tables.size()) + 1 + int(m_files.size());

    if (!m_dir.exists()) {
        if (!QDir().mkpath(m_dir.absolutePath()))
            return ResultError(
                QStringLiteral("could not make the folder %1").arg(QDir::toNativeSeparators(m_dir.path())));
        m_madeFolder = true;
    }
    m_written.folder = m_dir.absolutePath();
    m_written.records = m_found.recordCount();
    m_written.mentions = int(m_found.mentions.size());

    // The failures above come before any folder or file is made, so only those from here on need
    // undo.
    const auto fail = [this](const QString &why) -> Result<Written> {
        undo();
        return ResultError(why);
    };
    const Result<int> pages = pdf(printed);
    if (!pages) return fail(pages.error());
    m_written.pages = *pages;

    QString why;
    for (const SubjectAccess::Rows &r : m_found.tables) {
        // A table with no rows writes no CSV but still counts its step.
        if (!r.rows.isEmpty() && !save(r.name + QStringLiteral(".csv"), csvFor(r), &why)) return fail(why);
        if (!step()) return fail(QString());
    }
    if (!m_found.mentions.isEmpty() && !save(kMentionsName, mentionsCsv(m_found), &why)) return fail(why);
    if (!step()) return fail(QString());

    const Result<int> files = attachments();
    if (!files) return fail(files.error());
    m_written.attachments = *files;
    return m_written;
}

} // namespace

// The cover page's definition: a growing heading band for each section row, then a sub-list of
// items with three growing columns and no heading of its own.
ReportDef cover(const QString &person)
{
    ReportDef def;
    def.name = QStringLiteral("ppReportSubjectAccess");
    def.title = QStringLiteral("Subject Access Pack: %1").arg(SubjectAccess::plainName(person));
    def.mainPipeline = QStringLiteral("ppDBPipelineSubjectAccess");
    def.page.orientation = QPageLayout::Landscape;
    ReportFrame::applyList(def, {{"Kind", {}, 0, 80, Align::Left},
                                 {"Record", {}, 82, 80, Align::Left},
                                 {"Named in", {}, 164, 112, Align::Left}});
    Band section(8);
    section.add(field("SECTION").at(0, 2, 276, 5).withFont(FontSpec::heading()).growing());
    def.detail.push_back(Block::of(section));
    Band item(5.5);
    item.add(field("KIND").at(0, 0.25, 80, 5).growing());
    item.add(field("RECORD").at(82, 0.25, 80, 5).growing());
    item.add(field("DETAIL").at(164, 0.25, 112, 5).growing());
    def.detail.push_back(Block::subList(kItems, {}, {Block::of(item)}));
    return def;
}

std::unique_ptr<ReportPipeline> coverPipeline(const SubjectAccess::Found &found)
{
    const QString name = SubjectAccess::plainName(found.person);
    std::vector<MemoryRow> named;
    for (const SubjectAccess::Rows &r : found.tables)
        for (int i = 0; i < r.rows.size(); ++i) {
            QStringList in;
            for (const QString &c : r.namedIn.at(i))
                in << columnText(c);
            // The caption goes only on a table's first row, so each kind is named once above its
            // records.
            named.emplace_back(QVariantMap{{"KIND", i == 0 ? r.caption : QString()},
                                           {"RECORD", rowLabel(r, i)},
                                           {"DETAIL", in.join(QStringLiteral(", "))}});
        }
    std::vector<MemoryRow> mentions;
    const PersonalData::Kind *last = nullptr;
    for (const SubjectAccess::Mention &m : found.mentions) {
        // The caption is shown only when the kind changes from the mention before it; mentions of
        // one kind that are not next to each other each show it again.
        mentions.emplace_back(QVariantMap{{"KIND", m.kind == last ? QString() : m.kind->caption},
                                          {"RECORD", mentionText(*m.kind, m.key, m.column)},
                                          {"DETAIL", m.excerpt}});
        last = m.kind;
    }
    const int n = int(named.size());
    std::vector<MemoryRow> rows;
    // The first section is always present; with n at 0 its heading says that no record names the
    // person, and its item list is empty.
    rows.push_back(
        MemoryRow(QVariantMap{{"SECTION", n == 0 ? QStringLiteral("No record names %1.").arg(name)
                                                 : QStringLiteral("Records that name %1 (%2)").arg(name).arg(n)}})
            .withDetail(kItems, std::move(named)));
    // The mentions section exists only when there are mentions to review.
    if (!found.mentions.isEmpty())
        rows.push_back(MemoryRow(QVariantMap{{"SECTION", QStringLiteral("Other records that mention \"%1\", to be "
                                                                        "reviewed before sending (%2)")
                                                             .arg(found.surname)
                                                             .arg(found.mentions.size())}})
                           .withDetail(kItems, std::move(mentions)));
    return std::make_unique<MemoryPipeline>(std::move(rows));
}

QString safeFileName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    // Anything but letters, digits, blank, dot, underscore, hyphen and brackets becomes an
    // underscore.
    for (const QChar c : name)
        out += c.isLetterOrNumber() || QStringLiteral(" ._-()").contains(c) ? c : QChar(QLatin1Char('_'));
    out = out.simplified();
    // Leading dots are removed, so the name is never hidden or relative.
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    // Long names are cut to 100 characters, keeping up to 10 characters of suffix. Example: a
    // 120-character name ending in ".pdf" keeps its first 95 characters, then ".pdf".
    if (out.size() > 100) {
        const QString suffix = QFileInfo(out).suffix().left(10);
        out = out.left(100 - suffix.size() - 1) + QLatin1Char('.') + suffix;
    }
    // A name that ends up empty becomes "file".
    return out.isEmpty() ? QStringLiteral("file") : out;
}

Result<Written> write(TRMod &rm, TDMod &dm, const SubjectAccess::Found &found, const QString &folder,
                      const Progress &progress)
{
    return Writer(rm, dm, found, folder, progress).run();
}

} // namespace reports::SubjectAccessPack
