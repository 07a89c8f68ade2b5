/*
 * Reads and writes the exchange XML of risk assessments. read first parses the whole file into a
 * tree of Node values, then walks it by element name. Its helpers throw Refused at the first
 * missing element, bad date or bad count, so a file is either taken whole or refused with one
 * message. Writer writes the same shape: a RISK_ASSESSMENTS root with RECORDCOUNT, numbered row
 * elements holding one text element per column, and groups with their own counts. Dates use the
 * current locale's short format in both directions, so a file written under one locale may not
 * read back under another.
 */
#include "wizards/ExchangeFile.h"

#include "wizards/TdmDM.h"

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>

#include <deque>

namespace {

// One element of the file as read: its text, its RECORDCOUNT and its children in order.
struct Node
{
    QString name;
    QString text;
    QString recordCount;
    bool hasRecordCount = false;
    // The line of the start tag, used in messages.
    qint64 line = 0;
    std::deque<Node> children;

    // Returns the first child of that name; later children with the same name are never reached.
    const Node *child(const QString &childName) const
    {
        for (const Node &c : children) {
            if (c.name == childName)
                return &c;
        }
        return nullptr;
    }
};

struct Refused
{
    QString message;
};

QString where(const Node &n) { return QStringLiteral(" (line %1)").arg(n.line); }

const Node &need(const Node &parent, const QString &name)
{
    const Node *c = parent.child(name);
    // Refused carries the message up to read, which clears what was built so far.
    if (!c)
        throw Refused{QStringLiteral("element %1 is missing in %2%3").arg(name, parent.name, where(parent))};
    return *c;
}

QString text(const Node &parent, const QString &name) { return need(parent, name).text; }

QDate date(const Node &parent, const QString &name)
{
    const Node &n = need(parent, name);
    QDate d;
    // An empty element gives a null date and passes; only non-empty text that is no date is
    // refused.
    if (!ExchangeFile::parseDate(n.text, &d))
        throw Refused{QStringLiteral("element %1 holds \"%2\", which is no date%3").arg(name, n.text, where(n))};
    return d;
}

// The rows of a group: every child in document order, whatever its name.
const std::deque<Node> &rows(const Node &parent, const QString &group) { return need(parent, group).children; }

bool parse(QFile &file, Node *root, QString *error)
{
    QXmlStreamReader xml(&file);
    // Builds the tree with a stack of open elements. The first start tag fills root, and each
    // later one becomes the last child of the element on top of the stack.
    std::vector<Node *> open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            Node *n = root;
            if (!open.empty()) {
                open.back()->children.emplace_back();
                n = &open.back()->children.back();
            }
            n->name = xml.name().toString();
            n->line = xml.lineNumber();
            const auto attrs = xml.attributes();
            // RECORDCOUNT is kept as raw text here and checked only when recordCount reads it.
            if (attrs.hasAttribute(QStringLiteral("RECORDCOUNT"))) {
                n->hasRecordCount = true;
                n->recordCount = attrs.value(QStringLiteral("RECORDCOUNT")).toString();
            }
            open.push_back(n);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text is kept only while an element has no child yet. Text between or after children
            // is dropped, while whitespace before the first child stays in the parent's text.
            if (!open.empty() && open.back()->children.empty())
                open.back()->text += xml.text();
            break;
        default:
            break;
        }
    }
    // Errors are checked only after the loop, which stops at the first error because atEnd then
    // holds.
    if (xml.hasError()) {
        *error = QStringLiteral("the file is not readable XML: %1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    return true;
}

int recordCount(const Node &n)
{
    if (!n.hasRecordCount)
        throw Refused{QStringLiteral("attribute RECORDCOUNT is missing in %1%2").arg(n.name, where(n))};
    bool ok = false;
    // Surrounding spaces are allowed: " 3 " gives 3, while "-1" or "x" is refused.
    const int count = n.recordCount.trimmed().toInt(&ok);
    if (!ok || count < 0)
        throw Refused{QStringLiteral("attribute RECORDCOUNT of %1 is \"%2\", which is no count%3")
                          .arg(n.name, n.recordCount, where(n))};
    return count;
}

} // namespace

const QStringList &ExchangeFile::assessmentColumns()
{
    static const QStringList columns = {
        QStringLiteral("RA_NBR"),           QStringLiteral("RISK_ASSESSMENT_TYPE"), QStringLiteral("RA_NAME"),
        QStringLiteral("RA_SCOPE"),         QStringLiteral("DEPARTMENT_NAME"),      QStringLiteral("LOCATION_NAME"),
        QStringLiteral("ACTIVITY_FREQUENCY"), QStringLiteral("REFERENCE"),          QStringLiteral("PROCESS"),
        QStringLiteral("NOTES"),            QStringLiteral("STATUS"),               QStringLiteral("STATUS_DATE"),
        QStringLiteral("AUTHOR"),           QStringLiteral("LAST_REVIEW_DATE"),     QStringLiteral("NEXT_REVIEW_DATE"),
        QStringLiteral("OUTSTANDING_ACTION"), QStringLiteral("TITLE"),              QStringLiteral("FORENAME"),
        QStringLiteral("MIDDLE_NAME"),      QStringLiteral("SURNAME"),              QStringLiteral("GENDER")};
    return columns;
}

QString ExchangeFile::dateText(const QDate &date)
{
    // A null or invalid date is written as empty text, which parseDate reads back as a null date.
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

bool ExchangeFile::parseDate(const QString &text, QDate *date)
{
    *date = QDate();
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    // The current locale's short format is tried first, then ISO yyyy-MM-dd as a fallback.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    QDate d = QLocale().toDate(t, format);
    // Only formats without a four-digit year are shifted. With a latest year of 2045, a year read
    // as 1930 moves to 2030, while one read as 1950 stays, since 2050 is past 2045.
    if (d.isValid() && !format.contains(QLatin1String("yyyy"))) {
        // A two-digit year is read into the century that keeps it within twenty years ahead.
        const int latest = QDate::currentDate().year() + 20;
        while (d.year() + 100 <= latest)
            d = d.addYears(100);
    }
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    *date = d;
    return d.isValid();
}

QString ExchangeFile::valueText(const QVariant &value)
{
    // Null and invalid values both give empty text; date-times lose their time part.
    if (value.isNull() || !value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QDate)
        return dateText(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return dateText(value.toDateTime().date());
    return value.toString();
}

bool ExchangeFile::read(const QString &path, QString *error)
{
    // Cleared first, so a failed open or parse also leaves no assessments from an earlier read.
    assessments.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the file cannot be read: %1").arg(file.errorString());
        return false;
    }
    Node root;
    if (!parse(file, &root, error))
        return false;
    try {
        if (root.name != QLatin1String("RISK_ASSESSMENTS"))
            throw Refused{QStringLiteral("the root element is %1, not RISK_ASSESSMENTS%2")
                              .arg(root.name.isEmpty() ? QStringLiteral("missing") : root.name, where(root))};
        // Only the root's count is used. It says how many RISK_ASSESSMENT<i> elements, numbered
        // from 0, must exist; further ones are ignored.
        const int count = recordCount(root);
        const QStringList &ratingColumns = TdmDM::hazardRatingColumns();
        assessments.reserve(count);
        for (int i = 0; i < count; ++i) {
            const Node &n = need(root, QStringLiteral("RISK_ASSESSMENT%1").arg(i));
            Assessment a;
            TRiskAssessment &ra = a.ra;
            // toInt gives 0 for text that is no number, and this field is not refused for it.
            ra.RA_NBR = text(n, QStringLiteral("RA_NBR")).toInt();
            ra.riskAssessmentType = text(n, QStringLiteral("RISK_ASSESSMENT_TYPE"));
            ra.name = text(n, QStringLiteral("RA_NAME"));
            ra.scope = text(n, QStringLiteral("RA_SCOPE"));
            ra.departmentName = text(n, QStringLiteral("DEPARTMENT_NAME"));
            ra.locationName = text(n, QStringLiteral("LOCATION_NAME"));
            ra.activityFrequency = text(n, QStringLiteral("ACTIVITY_FREQUENCY"));
            ra.reference = text(n, QStringLiteral("REFERENCE"));
            ra.process = text(n, QStringLiteral("PROCESS"));
            ra.notes = text(n, QStringLiteral("NOTES"));
            ra.status = text(n, QStringLiteral("STATUS"));
            ra.statusDate = date(n, QStringLiteral("STATUS_DATE"));
            ra.author = text(n, QStringLiteral("AUTHOR"));
            ra.lastReviewDate = date(n, QStringLiteral("LAST_REVIEW_DATE"));
            ra.nextReviewDate = date(n, QStringLiteral("NEXT_REVIEW_DATE"));
            ra.outstandingAction = text(n, QStringLiteral("OUTSTANDING_ACTION"));
            ra.authorTitle = text(n, QStringLiteral("TITLE"));
            ra.authorForename = text(n, QStringLiteral("FORENAME"));
            ra.authorMiddleName = text(n, QStringLiteral("MIDDLE_NAME"));
            ra.authorSurname = text(n, QStringLiteral("SURNAME"));
            ra.authorGender = text(n, QStringLiteral("GENDER"));
            for (const Node &h : rows(n, QStringLiteral("RA_HAZARDS"))) {
                Hazard hazard;
                hazard.description = text(h, QStringLiteral("HAZARD_DESCRIPTION"));
                // Ratings follow the order of the rating columns, and every hazard must hold each
                // one.
                for (const QString &c : ratingColumns)
                    hazard.ratings.append(text(h, c));
                for (const Node &p : rows(h, QStringLiteral("RA_HAZ_PARS")))
                    hazard.pars.append(text(p, QStringLiteral("PAR_DESCRIPTION")));
                for (const Node &p : rows(h, QStringLiteral("RA_HAZ_PPES")))
                    hazard.ppes.append(text(p, QStringLiteral("PPE_DESCRIPTION")));
                a.hazards.append(std::move(hazard));
            }
            for (const Node &p : rows(n, QStringLiteral("RA_PERMITS")))
                a.permits.append(text(p, QStringLiteral("PERMIT_DESCRIPTION")));
            assessments.append(std::move(a));
        }
    } catch (const Refused &r) {
        // A refusal part way through drops the assessments already read, so callers never see a
        // partial list.
        assessments.clear();
        *error = r.message;
        return false;
    }
    return true;
}

// --- Writer ----------------------------------------------------------------------------------

ExchangeFile::Writer::Writer(const QString &path) : m_file(path) {}

ExchangeFile::Writer::~Writer() = default;

bool ExchangeFile::Writer::open(int recordCount, QString *error)
{
    // A file name of only spaces counts as none.
    if (m_file.fileName().trimmed().isEmpty()) {
        *error = QStringLiteral("no file name was given");
        return false;
    }
    if (!m_file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    m_xml.setDevice(&m_file);
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(2);
    m_xml.writeStartElement(QStringLiteral("RISK_ASSESSMENTS"));
    // The count is written as given and is not checked against the rows that follow.
    m_xml.writeAttribute(QStringLiteral("RECORDCOUNT"), QString::number(recordCount));
    return true;
}

void ExchangeFile::Writer::beginAssessment(int n, const QVariantList &fields)
{
    // Row n becomes element RISK_ASSESSMENTn, the name read looks for.
    beginRow("RISK_ASSESSMENT", n, assessmentColumns(), fields);
}

void ExchangeFile::Writer::beginGroup(const char *name, int recordCount)
{
    m_xml.writeStartElement(QLatin1String(name));
    m_xml.writeAttribute(QStringLiteral("RECORDCOUNT"), QString::number(recordCount));
}

void ExchangeFile::Writer::beginRow(const char *prefix, int m, const QStringList &columns, const QVariantList &values)
{
    // The element is named prefix plus index, so RISK_ASSESSMENT and 0 give RISK_ASSESSMENT0. It
    // stays open until end().
    m_xml.writeStartElement(QLatin1String(prefix) + QString::number(m));
    for (int i = 0; i < columns.size(); ++i)
        m_xml.writeTextElement(columns.at(i), valueText(values.value(i)));
}

// Closes the element most recently opened by beginGroup or beginRow.
void ExchangeFile::Writer::end() { m_xml.writeEndElement(); }

bool ExchangeFile::Writer::commit(QString *error)
{
    // writeEndDocument closes every element still open, including the root.
    m_xml.writeEndDocument();
    // A writer error and a failed commit are reported alike, with the file's error text.
    if (m_xml.hasError() || !m_file.commit()) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    return true;
}
