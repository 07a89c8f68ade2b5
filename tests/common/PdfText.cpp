/*
 * Reads PDFs back through the pdftotext and pdfinfo command-line tools, each started by run() as a
 * child process. The text comes either as one whitespace-squeezed string, as non-blank lines, or
 * as words with their page numbers and boxes. Metadata comes from single "Key: value" lines of
 * pdfinfo. When a tool fails, its output is replaced by a bracketed failure text, so any check on
 * it fails.
 */
#include "PdfText.h"

namespace pdftext {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to 60 seconds; a timeout or a non-zero exit returns "<program failed: stderr>".
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString page(const QString &pdf, int page)
{
    QStringList args{QStringLiteral("-layout")};
    // A page of 0 or less reads every page; simplified() turns line breaks and column spacing into
    // single spaces.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args).simplified();
}

QStringList lines(const QString &pdf)
{
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList out;
    for (const QString &l : text.split(u'\n'))
        if (!l.trimmed().isEmpty()) out << l.simplified();
    return out;
}

QString info(const QString &pdf, const QString &key)
{
    const QString text = run(QStringLiteral("pdfinfo"), {pdf});
    // The escaped key must start a line, e.g. "Page size" returns "612 x 792 pts (letter)"; on
    // failure nothing matches, so pages() gives 0.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(key)),
                                QRegularExpression::MultilineOption);
    return re.match(text).captured(1).trimmed();
}

int pages(const QString &pdf)
{
    return info(pdf, QStringLiteral("Pages")).toInt();
}

std::vector<Word> words(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<Word> out;
    QXmlStreamReader xml(html);
    int page = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("page")) {
            // Each page element increments the count, so words are numbered from page 1.
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            Word w{page,
                   {},
                   a.value("xMin").toDouble(),
                   a.value("yMin").toDouble(),
                   a.value("xMax").toDouble(),
                   a.value("yMax").toDouble()};
            // Read after the attributes, because it moves the reader past the element.
            w.text = xml.readElementText();
            out.push_back(w);
        }
    }
    return out;
}

const Word *find(const std::vector<Word> &words, const QString &text)
{
    // The first exact match; the pointer stays valid only as long as the vector.
    for (const Word &w : words)
        if (w.text == text) return &w;
    return nullptr;
}

} // namespace pdftext
