#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

// Reads a written PDF back through poppler's command-line tools.
namespace pdftext {

// A program's standard output, or a text saying it failed.
QString run(const QString &program, const QStringList &args);

// The text of one page (1-based), or all pages with page 0; whitespace runs collapsed.
QString page(const QString &pdf, int page = 0);

// The lines of all pages as pdftotext -layout gives them, each simplified; pages split by \f.
QStringList lines(const QString &pdf);

QString info(const QString &pdf, const QString &key);
int pages(const QString &pdf);

struct Word
{
    int page;
    QString text;
    double xMin, yMin, xMax, yMax; // points from the page's top-left
};

// Every word with its box, from pdftotext -bbox.
std::vector<Word> words(const QString &pdf);
const Word *find(const std::vector<Word> &words, const QString &text);

} // namespace pdftext
