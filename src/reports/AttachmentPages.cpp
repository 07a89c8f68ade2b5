/*
 * Builds the closing pages of a record's report: a sub-list of pictures, two to a page, and a
 * table of the remaining files, each bound to its own named pipeline. appendTo adds both blocks to
 * the report's summary once, recognised by the pictures pipeline. pictures and otherFiles split
 * one list of file descriptions by isPicture, so given the same list each file lands in exactly
 * one of them. A picture row carries a Painting closure instead of image bytes, and the closure
 * reads the content from the database only when its page is drawn, sized to the printed box.
 */
#include "reports/AttachmentPages.h"

#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "reports/records/RecordLayout.h"

#include <QBuffer>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

// Lets a Painting travel inside a QVariant, as the PICTURE value of a picture row does.
Q_DECLARE_METATYPE(reports::Painting)

namespace AttachmentPages {

using namespace reports;

namespace {

// Fine enough for a photo on paper, small enough that a hundred pages of them stay a sensible file.
constexpr double kPrintDpi = 200;
// The name line at pictureHeight + 2 and the note at pictureHeight + 7, each 5 high, end at 12 and
// so fit in this room with 2 to spare.
constexpr double kCaptionSpace = 14; // name and note under each picture
// Taken from the body once, for the heading, before the two picture bands are sized.
constexpr double kHeadingSpace = 9;

// Whose file it is when a record owned by the one printed keeps it: "Injured person: Ann Lee".
QString ownerText(const AttachmentInfo &a)
{
    // An unknown kind, or one without an owner, gives empty text, so nameLine then shows the file
    // name alone.
    const AttachmentKind *kind = AttachmentKinds::find(a.kind);
    if (!kind || kind->owner.isEmpty()) return {};
    QString what = kind->label;
    // Hyphens become spaces and the first letter a capital, so a label "injured-person" reads
    // "Injured person".
    what.replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!what.isEmpty()) what[0] = what.at(0).toUpper();
    // The last of the key's columns is taken as the owner's name; value() gives empty text when
    // the split key has fewer parts, or when the kind has no key columns (index -1).
    return what + QStringLiteral(": ") +
           AttachmentKinds::splitKey(*kind, a.recordKey).value(kind->keyColumns.size() - 1);
}

// One row per file, holding every field the bands of both pipelines read; SIZE is already text, so
// the list prints it as given.
QVariantMap rowOf(const AttachmentInfo &a)
{
    return {{QStringLiteral("ID"), a.id},
            {QStringLiteral("FILE_NAME"), a.fileName},
            {QStringLiteral("OWNER"), ownerText(a)},
            {QStringLiteral("MEDIA_TYPE"), a.mediaType},
            {QStringLiteral("SIZE"), Attachments::sizeText(a.size)},
            {QStringLiteral("NOTE"), a.note},
            {QStringLiteral("ADDED_BY"), a.addedBy},
            {QStringLiteral("ADDED_ON"), a.addedOn}};
}

// Used both under each picture and in the file list's name column: "Owner - file" for a file of an
// owned record, otherwise the file name.
QString nameLine(const ReportValues &v)
{
    const QString owner = v.value(QStringLiteral("OWNER")).toString();
    const QString name = v.value(QStringLiteral("FILE_NAME")).toString();
    return owner.isEmpty() ? name : owner + QStringLiteral(" - ") + name;
}

// Takes the picture's place with a thin grey frame and a centred notice, so an unreadable file
// still keeps its slot on the page.
void drawUnreadable(QPainter &painter, const QRectF &rect)
{
    painter.setPen(QPen(Qt::gray, 0));
    painter.drawRect(rect);
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("This picture could not be read."));
}

// Two bands fill one page body. With a body of 250 and a header and footer of 20 each, band is
// (210 - 9) / 2 - 1 = 99.5, and the picture gets 99.5 - 14 = 85.5 of it.
Block picturePages(const PageSetup &page, double headerHeight, double footerHeight)
{
    const double body = page.bodySize().height() - headerHeight - footerHeight;
    const double band = (body - kHeadingSpace) / 2 - 1;
    const double pictureHeight = band - kCaptionSpace;
    Band b(band);
    b.add(picture([](const ReportValues &v) {
              return v.value(QStringLiteral("PICTURE")).value<Painting>();
          }).at(0, 1, 0, pictureHeight));
    b.add(computed(&nameLine).at(0, pictureHeight + 2, 0, 5).growing().centred().withFont(FontSpec::strong()));
    b.add(field(QStringLiteral("NOTE")).at(0, pictureHeight + 7, 0, 5).growing().centred());
    // The heading block comes before the rows, each picture band is kept whole on one page, and
    // the whole block starts on a new page.
    return Block::subList(picturesPipeline(), {Block::of(records::sectionHeading(QStringLiteral("Pictures")))},
                          {Block::of(b).keptTogether()})
        .breakBefore();
}

// Column shares add up to 1.0 of the body width, and each field is 2 narrower than its share to
// leave a gap: at a width of 180 the name column is 66.4 wide and the type column starts at 68.4.
Block fileList(const PageSetup &page)
{
    const double w = page.bodySize().width();
    struct Column
    {
        const char *caption;
        const char *field;
        double share;
        Align align;
    };
    const Column columns[] = {{"Name", "FILE_NAME", 0.38, Align::Left},
                              {"Type", "MEDIA_TYPE", 0.2, Align::Left},
                              {"Size", "SIZE", 0.1, Align::Right},
                              {"Added By", "ADDED_BY", 0.14, Align::Left},
                              {"Added On", "ADDED_ON", 0.18, Align::Left}};
    Band captions(6), row(6);
    double x = 0;
    for (const Column &c : columns) {
        const double cw = w * c.share - 2;
        captions.add(
            label(QString::fromLatin1(c.caption)).at(x, 0.5, cw).aligned(c.align).withFont(FontSpec::caption()));
        ReportElement value = field(QString::fromLatin1(c.field)).at(x, 0.5, cw).aligned(c.align).growing();
        // Only the date column gets a display format.
        if (QLatin1String(c.field) == QLatin1String("ADDED_ON")) value.fmt(QStringLiteral("dd mmm yyyy hh:nn"));
        // The name column is rebuilt from nameLine at the same place and width, so an owned
        // record's files show their owner.
        if (QLatin1String(c.field) == QLatin1String("FILE_NAME")) value = computed(&nameLine).at(x, 0.5, cw).growing();
        row.add(std::move(value));
        x += w * c.share;
    }
    return Block::subList(filesPipeline(),
                          {Block::of(records::sectionHeading(QStringLiteral("Other Files"))), Block::of(captions)},
                          {Block::of(row)});
}

} // namespace

// The blocks above bind to these names; the rows made by pictures and otherFiles must be
// registered under them.
const QString &picturesPipeline()
{
    static const QString name = QStringLiteral("ppDBPipelineAttachmentPictures");
    return name;
}

const QString &filesPipeline()
{
    static const QString name = QStringLiteral("ppDBPipelineAttachmentFiles");
    return name;
}

void appendTo(ReportDef &def)
{
    // A second call adds nothing, because the pictures sub-list it finds already there stops it.
    if (appended(def)) return;
    // The picture bands are sized from the report's own header and footer heights, so both must be
    // set before this runs.
    def.summary.push_back(picturePages(def.page, def.pageHeader.height, def.pageFooter.height));
    def.summary.push_back(fileList(def.page));
}

bool appended(const ReportDef &def)
{
    // Only the pictures block is looked for; a summary that holds the file list alone counts as
    // not appended.
    for (const Block &b : def.summary)
        if (b.kind == Block::Kind::SubList && b.pipeline == picturesPipeline()) return true;
    return false;
}

std::unique_ptr<MemoryPipeline> pictures(fb::Attachment &db, const QVector<AttachmentInfo> &files)
{
    auto out = std::make_unique<MemoryPipeline>();
    for (const AttachmentInfo &a : files) {
        // Non-picture files are skipped here; otherFiles takes exactly those.
        if (!a.isPicture()) continue;
        QVariantMap row = rowOf(a);
        // Each row keeps only the closure, not the content, so the list's memory grows with the
        // number of files and not with their size.
        row.insert(QStringLiteral("PICTURE"), QVariant::fromValue(painting(db, a.id)));
        out->append(MemoryRow(row));
    }
    return out;
}

std::unique_ptr<MemoryPipeline> otherFiles(const QVector<AttachmentInfo> &files)
{
    auto out = std::make_unique<MemoryPipeline>();
    for (const AttachmentInfo &a : files)
        if (!a.isPicture()) out->append(MemoryRow(rowOf(a)));
    return out;
}

Painting painting(fb::Attachment &db, qint64 id)
{
    // db is captured by reference, so it must outlive every painting of the report; id is copied.
    return [&db, id](QPainter &painter, const QRectF &rect) {
        const QPaintDevice *device = painter.device();
        // A device that reports no DPI counts as kPrintDpi. Decoding goes no finer than kPrintDpi:
        // on a 600 dpi printer scale is 1/3, so a 900 by 600 rect asks for a 300 by 200 image; on
        // a 96 dpi screen scale stays 1.
        const double dpi = device && device->logicalDpiX() > 0 ? device->logicalDpiX() : kPrintDpi;
        const double scale = std::min(1.0, kPrintDpi / dpi);
        const QSize box = (rect.size() * scale).toSize();
        QImage image;
        // Painting happens while a page is drawn: nothing may escape, and the page says what is missing.
        try {
            // The content is written into an in-memory buffer, then reopened read-only so it is
            // read back from the start.
            QBuffer content;
            content.open(QIODevice::WriteOnly);
            Attachments::get(db, id, content);
            content.close();
            content.open(QIODevice::ReadOnly);
            image = Attachments::uprightPicture(content, box);
        } catch (...) {
            // Any failure in reading or decoding ends as a null image, and so as the notice below.
            image = QImage();
        }
        if (image.isNull()) return drawUnreadable(painter, rect);
        // Scaled up or down to fit within rect with its shape kept, centred across and set at the
        // top: a 300 by 400 image in a 200 by 200 rect is drawn 150 by 200, 25 from the left.
        const QSizeF shown = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        const QRectF target(rect.left() + (rect.width() - shown.width()) / 2, rect.top(), shown.width(),
                            shown.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    };
}

} // namespace AttachmentPages
