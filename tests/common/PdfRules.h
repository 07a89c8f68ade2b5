#pragma once

#include "PdfText.h"

#include <QImage>

#include <algorithm>
#include <vector>

// The rules a report draws, seen on the page as a reader sees them.
namespace pdftext {

struct Rule
{
    double y, left, right; // points from the page's top-left
};

// The horizontal rules of a page at least minLength points long, top to bottom, from the page
// rendered by pdftoppm; pngPrefix names the picture it leaves behind.
inline std::vector<Rule> rules(const QString &pdf, int page, const QString &pngPrefix, double minLength = 200)
{
    constexpr int dpi = 144;
    constexpr double perPoint = dpi / 72.0;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                     QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                                     pngPrefix});
    const QImage image = QImage(pngPrefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    std::vector<Rule> out;
    int lastRow = -2;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        int bestStart = 0, bestLength = 0;
        for (int x = 0; x < image.width();) {
            if (row[x] >= 160) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && row[x] < 160)
                ++x;
            if (x - start > bestLength) {
                bestStart = start;
                bestLength = x - start;
            }
        }
        if (bestLength < minLength * perPoint) continue;
        // An anti-aliased rule covers two rows of pixels: one rule.
        if (y == lastRow + 1 && !out.empty()) {
            out.back().left = std::min(out.back().left, bestStart / perPoint);
            out.back().right = std::max(out.back().right, (bestStart + bestLength) / perPoint);
        } else {
            out.push_back({y / perPoint, bestStart / perPoint, (bestStart + bestLength) / perPoint});
        }
        lastRow = y;
    }
    return out;
}

} // namespace pdftext
