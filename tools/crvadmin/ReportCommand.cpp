#include "CrvAdmin.h"

#include "data/ErrorHandler.h"
#include "data/OutputFile.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Error.h"
#include "reports/TRMod.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

int usageError(QTextStream &err, const QString &message)
{
    err << "crvadmin: " << message << "\n"
        << "Try 'crvadmin --help'.\n";
    return 2;
}

struct Options
{
    QString report;
    QString db;
    QString out;
    QString filter;
    QString record;
    bool hasFilter = false;
    bool hasRecord = false;
};

// "--db PATH" and "--db=PATH" alike. Returns an error text, empty when the line is good.
QString parse(const QStringList &args, Options &o)
{
    for (int i = 0; i < args.size(); ++i) {
        QString a = args.at(i);
        QString value;
        bool inlineValue = false;
        if (a.startsWith(QLatin1String("--")) && a.contains(u'=')) {
            value = a.mid(a.indexOf(u'=') + 1);
            a = a.left(a.indexOf(u'='));
            inlineValue = true;
        }
        QString *target = nullptr;
        if (a == QLatin1String("--db"))
            target = &o.db;
        else if (a == QLatin1String("--out"))
            target = &o.out;
        else if (a == QLatin1String("--filter")) {
            target = &o.filter;
            o.hasFilter = true;
        } else if (a == QLatin1String("--record")) {
            target = &o.record;
            o.hasRecord = true;
        } else if (a.startsWith(QLatin1String("--")))
            return QStringLiteral("unknown option %1").arg(a);
        if (!target) {
            if (!o.report.isEmpty()) return QStringLiteral("report takes one NAME, got also %1").arg(a);
            o.report = a;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(a);
            value = args.at(++i);
        }
        *target = value;
    }
    if (o.report.isEmpty()) return QStringLiteral("report needs the NAME of a report");
    if (o.db.isEmpty()) return QStringLiteral("report needs --db PATH");
    if (o.out.isEmpty()) return QStringLiteral("report needs --out FILE.pdf");
    return {};
}

Messages::Answer cautious(Messages::Buttons b)
{
    switch (b) {
    case Messages::Buttons::Ok: return Messages::Answer::Ok;
    case Messages::Buttons::YesNo: return Messages::Answer::No;
    default: return Messages::Answer::Cancel;
    }
}

QStringList fieldNames(const Dataset &ds)
{
    QStringList out;
    for (const Field &f : ds.fields())
        out << f.name;
    return out;
}

} // namespace

int reportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options o;
    if (const QString problem = parse(args, o); !problem.isEmpty()) return usageError(err, problem);

    const TRMod::CatalogueEntry *entry = TRMod::entry(o.report);
    if (!entry || !TRMod::hasReport(o.report)) {
        QStringList known;
        for (const QString &name : TRMod::reportNames())
            if (TRMod::hasReport(name)) known << name;
        err << "crvadmin: there is no report named " << o.report << "\n"
            << "Reports: " << known.join(QStringLiteral(", ")) << "\n";
        return 2;
    }
    if (o.hasRecord && entry->list)
        return usageError(err, QStringLiteral("%1 is a list report and prints every row; --record is for record "
                                              "reports such as ppReportOrg")
                                   .arg(o.report));

    if ((o.hasFilter || o.hasRecord) && !TRMod::readsList(o.report))
        return usageError(err, QStringLiteral("%1 prints figures, not a list; --filter and --record do not apply")
                                   .arg(o.report));

    const QString dbPath = QFileInfo(o.db).absoluteFilePath();
    if (!QFileInfo(dbPath).isFile()) {
        err << "crvadmin: no database file at " << QDir::toNativeSeparators(dbPath) << "\n";
        return 1;
    }
    const QString outPath = QFileInfo(o.out).absoluteFilePath();
    if (OutputFile::sameFile(dbPath, outPath))
        return usageError(err, QStringLiteral("--out %1 is the database itself; name another file for the PDF")
                                   .arg(QDir::toNativeSeparators(o.out)));

    // Messages of the data module (database errors, rule messages) go to stderr as one line each.
    Messages::setPresenter([&err](const Messages::Message &m) {
        err << "crvadmin: " << m.text << "\n";
        err.flush();
        return cautious(m.buttons);
    });
    struct PresenterReset
    {
        ~PresenterReset() { Messages::setPresenter({}); }
    } presenterReset;

    TDMod dm;
    try {
        // As in local mode: the embedded engine, the administrator with the supervisor role.
        dm.attach(dbPath, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
        if (!dm.isRecordsDatabase()) {
            err << "crvadmin: " << TDMod::notRecordsDatabaseText(QDir::toNativeSeparators(dbPath)) << "\n";
            return 1;
        }
    } catch (const fb::Error &e) {
        err << "crvadmin: cannot open " << QDir::toNativeSeparators(dbPath) << ": " << e.text() << "\n";
        return 1;
    }

    TRMod rm(dm);
    if (!runCommand([&] { rm.openDatasetsFor(o.report); })) return 1;
    Dataset *ds = rm.mainDataset(o.report);
    if (TRMod::readsList(o.report) && (!ds || !ds->isOpen())) {
        err << "crvadmin: the data of " << o.report << " could not be opened\n";
        return 1;
    }

    if (o.hasFilter) {
        // Any letter: a name with an accent is named whole in the message, not cut at the accent.
        static const QRegularExpression fieldRe(QStringLiteral("^\\s*([\\p{L}_][\\p{L}\\p{N}_$]*)"));
        const QString field = fieldRe.match(o.filter).captured(1);
        if (!field.isEmpty() && ds->fieldIndex(field) < 0) {
            err << "crvadmin: the filter names " << field << ", which is not a field of the list " << o.report << " prints\n"
                << "Fields: " << fieldNames(*ds).join(QStringLiteral(", ")) << "\n";
            return 2;
        }
        const bool set = runCommand([&] {
            ds->setFilter(o.filter);
            ds->setFiltered(true);
        });
        if (!set || field.isEmpty()) {
            if (set) err << "crvadmin: the filter \"" << o.filter << "\" names no field\n";
            err << "crvadmin: write the filter as FIELD = 'value' or FIELD <> 'value'\n";
            return 2;
        }
    }

    if (o.hasRecord) {
        bool found = false;
        if (!runCommand([&] { found = ds->locate(entry->keyField, o.record); })) return 1;
        if (!found) {
            err << "crvadmin: " << o.report << " has no record with " << entry->keyField << " " << o.record
                << (o.hasFilter ? " among the filtered rows" : "") << "\n";
            return 1;
        }
    }

    int pages = 0;
    bool noData = false;
    QString why;
    if (!rm.renderPdf(o.report, outPath, &pages, &noData, &why)) {
        err << "crvadmin: could not write " << QDir::toNativeSeparators(outPath) << (why.isEmpty() ? "" : ": ") << why
            << "\n";
        return 1;
    }
    if (noData) out << "No data found for this report.\n";
    out << QDir::toNativeSeparators(outPath) << ": " << pages << (pages == 1 ? " page" : " pages") << "\n";
    return 0;
}
