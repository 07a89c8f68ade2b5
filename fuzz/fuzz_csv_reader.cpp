// The tests' strict CSV reader on any bytes, against the list writer: whatever the reader takes,
// the writer writes again so that the reader reads the same records, and a refusal says why. A
// fault on either side (a field the writer leaves unquoted, a record the reader splits or joins)
// shows as a difference.
#include "CsvReader.h"
#include "data/CsvWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "fuzz_csv_reader: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// As the lists are written: the byte-order mark, then the records.
QByteArray written(const testcsv::Table &t)
{
    QString text;
    for (const QStringList &r : t.records)
        text += CsvWriter::line(r);
    return QByteArray(CsvWriter::kByteOrderMark) + text.toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const testcsv::Table first = testcsv::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!first.problem.isEmpty()) return 0;
    if (!first.records.isEmpty() && first.records.first().isEmpty()) fault("a record without a field was read");

    const QByteArray bytes = written(first);
    const testcsv::Table again = testcsv::read(bytes);
    if (!again.problem.isEmpty()) fault("the reader refuses what the writer wrote:", again.problem);
    if (!again.byteOrderMark || again.records != first.records)
        fault("the records written differ from the records read:", QString::fromUtf8(bytes.left(200)));
    if (written(again) != bytes) fault("writing the same records twice gave different bytes");
    return 0;
}
