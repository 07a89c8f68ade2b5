/*
 * Streams an exchange XML file one assessment at a time. run() pulls tokens with QXmlStreamReader
 * and checks the RISK_ASSESSMENTS root and its RECORDCOUNT. It then reads each indexed assessment
 * child whole into a Node tree with readNode, converts it with toAssessment and hands it to the
 * callback before reading on. Every structural, date, length or entity fault is thrown as Refused
 * from the helpers and becomes one ResultError in run(), where an XML parse error takes
 * precedence. check() runs the same pass without a callback, while read() and readAll() pass one.
 */
#include "exchange/ExchangeReader.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

#include <deque>

namespace {

// One element of the file as read: its text, its RECORDCOUNT and its children in order.
struct Node
{
    QString name;
    QString text;
    QString recordCount;
    // Kept apart from recordCount so that an absent attribute and an empty one give different
    // messages in recordCount().
    bool hasRecordCount = false;
    qint64 line = 0;
    // Children keep document order; only the first of a name is ever found by child().
    std::deque<Node> children;

    // Returns the first child of that name in document order, or nullptr when there is none; later
    // duplicates are never looked at.
    const Node *child(const QString &childName) const
    {
        for (const Node &c : children) {
            if (c.name == childName) return &c;
        }
        return nullptr;
    }
};

// Thrown by every check in this file and caught once in run(), which turns its message into the
// returned ResultError.
struct Refused
{
    QString message;
};

// Deeper than any exchange file goes: a file nested further is no exchange file, and reading
// it must not run out of stack.
constexpr int kMaxDepth = 8;

using namespace ExchangeFormat;

QString where(const Node &n)
{
    return QStringLiteral(" (line %1)").arg(n.line);
}

// A missing child refuses the file, naming both the element and the parent and giving the parent's
// line.
const Node &need(const Node &parent, const QString &name)
{
    const Node *c = parent.child(name);
    if (!c) throw Refused{QStringLiteral("element %1 is missing in %2%3").arg(name, parent.name, where(parent))};
    return *c;
}

// Dates are not length-checked; parseDate decides which text counts as a date, and a false return
// refuses the file.
QDate date(const Node &parent, const QString &name)
{
    const Node &n = need(parent, name);
    QDate d;
    if (!parseDate(n.text, &d))
        throw Refused{QStringLiteral("element %1 holds \"%2\", which is no date%3").arg(name, n.text, where(n))};
    return d;
}

// The rows of a group: every child in document order, whatever its name.
const std::deque<Node> &rows(const Node &parent, const QString &group)
{
    // The group element itself must be present even when it holds no rows; its RECORDCOUNT is
    // never compared with the number of rows.
    return need(parent, group).children;
}

// Counts code points: QString::size() counts UTF-16 units, so each low surrogate is subtracted
// once, e.g. one emoji plus "ab" has size 4 and gives 3.
qsizetype characters(const QString &t)
{
    qsizetype n = t.size();
    for (QChar c : t) {
        if (c.isLowSurrogate()) --n;
    }
    return n;
}

// Texts are checked against their columns here, as the structure is, so a text that would fail
// its save refuses the file before anything is written.
class Fields
{
public:
    // The limit of a column is looked up under the group name, a '/', and the element name.
    Fields(const Limits &limits, const QString &group) : m_limits(limits), m_group(group + '/') {}

    QString text(const Node &parent, const QString &name) const
    {
        const Node &n = need(parent, name);
        // A column absent from the limits reads as 0, and a limit of 0 or below checks nothing.
        const int limit = m_limits.value(m_group + name, 0);
        // size() is never below the character count, so texts that surely fit skip the slower
        // count; e.g. limit 10 and size 11 with one surrogate pair is 10 characters and passes.
        if (limit > 0 && n.text.size() > limit) {
            const qsizetype length = characters(n.text);
            if (length > limit)
                throw Refused{QStringLiteral("element %1 in %2 holds %3 characters, more than the %4 its column "
                                             "takes%5")
                                  .arg(name, parent.name)
                                  .arg(length)
                                  .arg(limit)
                                  .arg(where(n))};
        }
        return n.text;
    }

private:
    // A reference, so the Limits must outlive the Fields; run() passes the reader's own member.
    const Limits &m_limits;
    QString m_group;
};

// A reference is refused rather than passed over, as its text would be missing from the element
// holding it.
void refuseEntity(const QXmlStreamReader &xml)
{
    throw Refused{QStringLiteral("the file refers to the entity \"%1\" (line %2), whose text is not read; a file "
                                 "with entities is not imported")
                      .arg(xml.name().toString())
                      .arg(xml.lineNumber())};
}

// Reads the element the reader stands on, with everything in it.
void readNode(QXmlStreamReader &xml, Node &n, int depth)
{
    // The root is read outside readNode and each assessment enters at depth 1, so elements up to
    // eight levels below the root pass and a ninth level refuses.
    if (depth > kMaxDepth)
        throw Refused{QStringLiteral("element %1 is nested deeper than an exchange file goes (line %2)")
                          .arg(xml.name().toString())
                          .arg(xml.lineNumber())};
    n.name = xml.name().toString();
    n.line = xml.lineNumber();
    const auto attrs = xml.attributes();
    // Only RECORDCOUNT is kept; every other attribute is ignored.
    if (attrs.hasAttribute(kRecordCount)) {
        n.hasRecordCount = true;
        n.recordCount = attrs.value(kRecordCount).toString();
    }
    // On a parse error atEnd() turns true and the loop leaves with a partial node; run() checks
    // hasError() before using it.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            n.children.emplace_back();
            // Nested start tags recurse, so the EndElement that returns here is always this
            // element's own.
            readNode(xml, n.children.back(), depth + 1);
            break;
        case QXmlStreamReader::EndElement:
            // Returns with the reader on this element's end tag, so the caller's next readNext()
            // moves past it.
            return;
        case QXmlStreamReader::Characters:
            // Text is kept only until the first child element, so text after a child, such as
            // whitespace between columns, is dropped; text split over several tokens is joined.
            if (n.children.empty()) n.text += xml.text();
            break;
        case QXmlStreamReader::EntityReference:
            refuseEntity(xml);
            break;
        default:
            break;
        }
    }
}

// An entity declared to come from elsewhere would be dropped silently, leaving an empty text.
void checkEntities(const QXmlStreamReader &xml)
{
    // Only entities with a system or public identifier are refused here, and the line reported is
    // where the DTD token was read.
    for (const QXmlStreamEntityDeclaration &e : xml.entityDeclarations()) {
        if (!e.systemId().isEmpty() || !e.publicId().isEmpty())
            throw Refused{QStringLiteral("the file declares the external entity \"%1\" (line %2), whose text is not "
                                         "read; a file with external entities is not imported")
                              .arg(e.name().toString())
                              .arg(xml.lineNumber())};
    }
}

int recordCount(const Node &n)
{
    if (!n.hasRecordCount)
        throw Refused{QStringLiteral("attribute RECORDCOUNT is missing in %1%2").arg(n.name, where(n))};
    bool ok = false;
    // The text is trimmed, so " 3 " gives 3; empty, non-numeric, negative or beyond-int values
    // refuse.
    const int count = n.recordCount.trimmed().toInt(&ok);
    if (!ok || count < 0)
        throw Refused{QStringLiteral("attribute RECORDCOUNT of %1 is \"%2\", which is no count%3")
                          .arg(n.name, n.recordCount, where(n))};
    return count;
}

// The i of RISK_ASSESSMENTi, or -1.
int assessmentIndex(QStringView name)
{
    // The name must be the prefix followed by at least one character, each of them a digit.
    if (!name.startsWith(kAssessment) || name.size() == kAssessment.size()) return -1;
    const QStringView digits = name.mid(kAssessment.size());
    for (QChar c : digits) {
        if (!c.isDigit()) return -1;
    }
    bool ok = false;
    // Leading zeros are accepted, so a suffix of "01" gives 1; a value too large for int leaves ok
    // false and gives -1.
    const int i = digits.toInt(&ok);
    return ok ? i : -1;
}

// Columns are read in this fixed order, so the first missing or overlong one is the one reported;
// extra child elements are ignored.
Assessment toAssessment(const Node &n, const Limits &limits)
{
    Assessment a;
    TRiskAssessment &ra = a.ra;
    const Fields f(limits, kAssessment);
    // toInt() gives 0 for text that is no number, so a bad RA_NBR is not refused the way a bad
    // date is.
    ra.RA_NBR = f.text(n, QStringLiteral("RA_NBR")).toInt();
    ra.riskAssessmentType = f.text(n, QStringLiteral("RISK_ASSESSMENT_TYPE"));
    ra.name = f.text(n, QStringLiteral("RA_NAME"));
    ra.scope = f.text(n, QStringLiteral("RA_SCOPE"));
    ra.departmentName = f.text(n, QStringLiteral("DEPARTMENT_NAME"));
    ra.locationName = f.text(n, QStringLiteral("LOCATION_NAME"));
    ra.activityFrequency = f.text(n, QStringLiteral("ACTIVITY_FREQUENCY"));
    ra.reference = f.text(n, QStringLiteral("REFERENCE"));
    ra.process = f.text(n, QStringLiteral("PROCESS"));
    ra.notes = f.text(n, QStringLiteral("NOTES"));
    ra.status = f.text(n, QStringLiteral("STATUS"));
    ra.statusDate = date(n, QStringLiteral("STATUS_DATE"));
    ra.author = f.text(n, QStringLiteral("AUTHOR"));
    ra.lastReviewDate = date(n, QStringLiteral("LAST_REVIEW_DATE"));
    ra.nextReviewDate = date(n, QStringLiteral("NEXT_REVIEW_DATE"));
    ra.outstandingAction = f.text(n, QStringLiteral("OUTSTANDING_ACTION"));
    ra.authorTitle = f.text(n, QStringLiteral("TITLE"));
    ra.authorForename = f.text(n, QStringLiteral("FORENAME"));
    ra.authorMiddleName = f.text(n, QStringLiteral("MIDDLE_NAME"));
    ra.authorSurname = f.text(n, QStringLiteral("SURNAME"));
    ra.authorGender = f.text(n, QStringLiteral("GENDER"));
    // Each group checks its texts against its own column limits.
    const Fields hf(limits, kHazard);
    const Fields parf(limits, kPar);
    const Fields ppef(limits, kPpe);
    const Fields permitf(limits, kPermit);
    // One rating text for each column of hazardRatingColumns(), in that order, and each must be
    // present.
    const QStringList &ratingColumns = hazardRatingColumns();
    // Every child of the hazards group counts as a hazard, whatever its name; the same holds for
    // the other groups.
    for (const Node &h : rows(n, kHazards)) {
        Hazard hazard;
        hazard.description = hf.text(h, QStringLiteral("HAZARD_DESCRIPTION"));
        for (const QString &c : ratingColumns)
            hazard.ratings.append(hf.text(h, c));
        for (const Node &p : rows(h, kPars))
            hazard.pars.append(parf.text(p, QStringLiteral("PAR_DESCRIPTION")));
        for (const Node &p : rows(h, kPpes))
            hazard.ppes.append(ppef.text(p, QStringLiteral("PPE_DESCRIPTION")));
        a.hazards.append(std::move(hazard));
    }
    for (const Node &p : rows(n, kPermits))
        a.permits.append(permitf.text(p, QStringLiteral("PERMIT_DESCRIPTION")));
    return a;
}

// Uses the reader's own error text and the line where parsing stopped.
ResultError notXml(const QXmlStreamReader &xml)
{
    return ResultError(
        QStringLiteral("the file is not readable XML: %1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber()));
}

} // namespace

// Limits is taken by value and moved in, so the reader owns the copy that Fields refers to during
// a run.
ExchangeReader::ExchangeReader(const QString &path, Limits limits) : m_path(path), m_limits(std::move(limits)) {}

// Reads and checks everything but hands nothing over; the result is the root's RECORDCOUNT.
Result<int> ExchangeReader::check()
{
    return run({});
}

// Drops the count from run()'s result, keeping only success or the error.
Result<> ExchangeReader::read(const std::function<void(Assessment &&)> &take)
{
    const Result<int> r = run(take);
    if (!r) return ResultError(r.error());
    return resultOk();
}

// Assessments collected before a refusal are discarded, and only the error is returned.
Result<QVector<Assessment>> ExchangeReader::readAll(const QString &path, Limits limits)
{
    QVector<Assessment> all;
    const Result<> r =
        ExchangeReader(path, std::move(limits)).read([&all](Assessment &&a) { all.append(std::move(a)); });
    if (!r) return ResultError(r.error());
    return all;
}

Result<int> ExchangeReader::run(const std::function<void(Assessment &&)> &take)
{
    // A file that cannot be opened gets its own message before any XML is parsed.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return ResultError(QStringLiteral("the file cannot be read: %1").arg(file.errorString()));
    QXmlStreamReader xml(&file);
    try {
        Node root;
        bool haveRoot = false;
        int total = 0;
        // Indexes read; the file's own count sizes nothing.
        QSet<int> seen;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            // The DTD comes before any element, so external entities refuse the file before
            // anything is handed over.
            if (token == QXmlStreamReader::DTD) {
                checkEntities(xml);
                continue;
            }
            // An entity reference outside the assessments, such as between them, refuses as well.
            if (token == QXmlStreamReader::EntityReference) refuseEntity(xml);
            // Text, comments and end tags between assessments are passed over.
            if (token != QXmlStreamReader::StartElement) continue;
            if (!haveRoot) {
                haveRoot = true;
                root.name = xml.name().toString();
                root.line = xml.lineNumber();
                if (root.name != kRoot)
                    throw Refused{
                        QStringLiteral("the root element is %1, not RISK_ASSESSMENTS%2").arg(root.name, where(root))};
                const auto attrs = xml.attributes();
                root.hasRecordCount = attrs.hasAttribute(kRecordCount);
                root.recordCount = attrs.value(kRecordCount).toString();
                // A refused count ends the pass before any assessment is read.
                total = recordCount(root);
                continue;
            }
            // Each child of the root is read whole, so every start seen here is one.
            const int i = assessmentIndex(xml.name());
            // With RECORDCOUNT 2, indexes 0 and 1 are read; a 2 is skipped, and so is a second 0,
            // even if written "00".
            if (i < 0 || i >= total || seen.contains(i)) {
                // Not one of the assessments the count names, or one already read: not imported.
                xml.skipCurrentElement();
                continue;
            }
            Node n;
            readNode(xml, n, 1);
            if (xml.hasError()) break; // an assessment cut short is never handed over
            // Marked only once read whole; a conversion that refuses then throws out of run().
            seen.insert(i);
            Assessment a = toAssessment(n, m_limits);
            // Handed over at once, so earlier assessments are already with the caller when a later
            // one refuses.
            if (take) take(std::move(a));
        }
        // An XML error outranks the count check, since later assessments may be unread.
        if (xml.hasError()) return notXml(xml);
        if (!haveRoot)
            throw Refused{
                QStringLiteral("the root element is missing, not RISK_ASSESSMENTS (line %1)").arg(xml.lineNumber())};
        // Only distinct indexes below total enter seen, so a smaller size means an index is
        // absent; the first one is named, e.g. with 3 expected and 0 and 2 read, index 1.
        if (seen.size() < total) {
            int missing = 0;
            while (seen.contains(missing))
                ++missing;
            throw Refused{
                QStringLiteral("element %1%2 is missing in %3%4").arg(kAssessment).arg(missing).arg(kRoot, where(root))};
        }
        // With RECORDCOUNT 0 every child is skipped and the result is 0.
        return total;
    } catch (const Refused &r) {
        // A fault of the XML itself comes first: the structure read before it may be cut short.
        if (xml.hasError()) return notXml(xml);
        return ResultError(r.message);
    }
}
