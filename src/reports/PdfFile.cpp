#include "reports/PdfFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace reports {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error) *error = why;
    return false;
}

// The file a path ends at after its links, which need not exist yet.
QFileInfo finalTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info;
}

bool writeDirectly(const QString &path, const QByteArray &pdf, QString *error)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return fail(error, out.errorString());
    // Buffered writes fail only when flushed, so the flush and close are checked too.
    if (out.write(pdf) != pdf.size() || !out.flush()) return fail(error, out.errorString());
    out.close();
    if (out.error() != QFileDevice::NoError) return fail(error, out.errorString());
    return true;
}

} // namespace

bool PdfFile::write(const QString &path, const QByteArray &pdf, QString *error)
{
    const QFileInfo target = finalTarget(path);
    if (target.isDir()) return fail(error, QStringLiteral("it is a folder"));
    if (target.exists() && !target.isFile()) return writeDirectly(target.filePath(), pdf, error);

    // QSaveFile follows links itself, so a link keeps pointing at the new file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return fail(error, out.errorString());
    if (out.write(pdf) != pdf.size()) {
        const QString why = out.errorString();
        out.cancelWriting();
        return fail(error, why);
    }
    if (!out.commit()) return fail(error, out.errorString());
    return true;
}

} // namespace reports
