// The exchange file reader on any bytes. Beyond what the sanitizers catch, it holds the reader
// to what the import relies on: a refusal says why; the reading pass agrees with the check
// pass (a checked file is never refused half-way through an import, and a refused one gives the
// same reason both times); every assessment counted is handed over once; no text handed over
// is longer than its column.
#include "FuzzDatabase.h"

#include "exchange/ExchangeColumns.h"
#include "exchange/ExchangeReader.h"
#include "fb/Attachment.h"

#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

ExchangeFormat::Limits g_limits;
QString g_file;

[[noreturn]] void fault(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "fuzz_exchange_check: %s %s\n", what, qPrintable(detail));
    std::abort();
}

qsizetype characters(const QString &t)
{
    qsizetype n = 0;
    for (QChar c : t)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

void checkLength(const QString &key, const QString &text)
{
    const int limit = g_limits.value(key, 0);
    if (limit > 0 && characters(text) > limit) fault("a text longer than its column was handed over:", key);
}

void checkLengths(const ExchangeFormat::Assessment &a)
{
    checkLength(QStringLiteral("RISK_ASSESSMENT/RA_NAME"), a.ra.name);
    const QStringList &ratings = ExchangeFormat::hazardRatingColumns();
    for (const ExchangeFormat::Hazard &h : a.hazards) {
        checkLength(QStringLiteral("RA_HAZARD/HAZARD_DESCRIPTION"), h.description);
        if (h.ratings.size() != ratings.size()) fault("a hazard was handed over without its ratings");
        for (qsizetype i = 0; i < ratings.size(); ++i)
            checkLength(QStringLiteral("RA_HAZARD/") + ratings.at(i), h.ratings.at(i));
        for (const QString &p : h.pars)
            checkLength(QStringLiteral("RA_HAZ_PAR/PAR_DESCRIPTION"), p);
        for (const QString &p : h.ppes)
            checkLength(QStringLiteral("RA_HAZ_PPE/PPE_DESCRIPTION"), p);
    }
    for (const QString &p : a.permits)
        checkLength(QStringLiteral("RA_PERMIT/PERMIT_DESCRIPTION"), p);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzdb::application(argc, argv);
    // The limits an import into a new database works with.
    const QString db = fuzzdb::create(QStringLiteral("limits.fdb"), false);
    try {
        fb::Attachment att;
        att.attach(db, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QString()});
        g_limits = ExchangeColumns::limits(att);
        att.detach();
    } catch (const std::exception &e) {
        fault("cannot read the column limits:", QString::fromLocal8Bit(e.what()));
    }
    if (g_limits.isEmpty()) fault("no column limits were read");
    QFile::remove(db);
    g_file = fuzzdb::folder().filePath(QStringLiteral("input.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(g_file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size) || !f.flush())
            fault("cannot write the input to", g_file);
    }
    ExchangeReader reader(g_file, g_limits);
    const Result<int> checked = reader.check();
    if (!checked && checked.error().isEmpty()) fault("the check refused the file without a reason");
    if (checked && *checked < 0) fault("the check passed with a negative count");

    int handed = 0;
    const Result<> read = reader.read([&](ExchangeFormat::Assessment &&a) {
        ++handed;
        checkLengths(a);
    });
    if (read.ok() != checked.ok())
        fault(checked ? "a checked file was refused while reading:" : "a refused file was read:", read.error());
    if (checked && handed != *checked)
        fault("the count differs from the assessments handed over:",
              QStringLiteral("%1 counted, %2 handed over").arg(*checked).arg(handed));
    if (!checked && read.error() != checked.error())
        fault("the two passes refuse for different reasons:", checked.error() + QStringLiteral(" / ") + read.error());
    return 0;
}
