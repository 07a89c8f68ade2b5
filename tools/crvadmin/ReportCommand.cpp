/*
 * Renders a report from the TRMod catalogue to a PDF. It parses the options shared with list plus
 * --no-pictures and refuses options that do not fit the report's kind. It then attaches the data
 * module and opens the report's datasets. The main dataset is narrowed by --filter and moved to
 * the --record row before renderPdf writes the file. The filter comes before locate, so --record
 * is searched for only among the filtered rows. An unknown name returns 2, and failures to open,
 * locate or render return 1.
 */
#include "CrvAdmin.h"

#include "data/ErrorHandler.h"
#include "data/TDMod.h"
#include "reports/TRMod.h"

#include <QDir>

int reportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // --no-pictures is the report's own; the other options are shared with list.
    QStringList rest = args;
    const bool noPictures = rest.removeAll(QStringLiteral("--no-pictures")) > 0;
    ListOptions o;
    if (const QString problem = parseListOptions(rest, QStringLiteral("report"), QStringLiteral("pdf"), true, o);
        !problem.isEmpty())
        return usageError(err, problem);

    const TRMod::CatalogueEntry *entry = TRMod::entry(o.name);
    // A catalogue entry can exist without a report to print, so both the check and the list of
    // known names keep only names for which hasReport holds.
    if (!entry || !TRMod::hasReport(o.name)) {
        QStringList known;
        for (const QString &name : TRMod::reportNames())
            if (TRMod::hasReport(name)) known << name;
        err << "crvadmin: there is no report named " << o.name << "\n"
            << "Reports: " << known.join(QStringLiteral(", ")) << "\n";
        return 2;
    }
    if (o.hasRecord && entry->list)
        return usageError(err, QStringLiteral("%1 is a list report and prints every row; --record is for record "
                                              "reports such as ppReportOrg")
                                   .arg(o.name));

    if (noPictures && entry->list)
        return usageError(err, QStringLiteral("%1 is a list report; --no-pictures is for record reports such as "
                                              "ppReportEqpt")
                                   .arg(o.name));

    // A report that does not read a list may have no main dataset. Refusing --filter and --record
    // here keeps ds from being dereferenced below when it is null.
    if ((o.hasFilter || o.hasRecord) && !TRMod::readsList(o.name))
        return usageError(
            err, QStringLiteral("%1 prints figures, not a list; --filter and --record do not apply").arg(o.name));

    if (const int status = checkPaths(o, QStringLiteral("pdf"), err)) return status;
    const QString &dbPath = o.db;
    const QString &outPath = o.out;

    // Messages of the data module (database errors, rule messages) go to stderr as one line each.
    MessagesToStream messages(err);
    TDMod dm;
    if (const int status = attachDataModule(dm, dbPath, err)) return status;

    TRMod rm(dm);
    if (!runCommand([&] { rm.openDatasetsFor(o.name); })) return 1;
    Dataset *ds = rm.mainDataset(o.name);
    // Only list-reading reports need the main dataset open; figure reports go on without it.
    if (TRMod::readsList(o.name) && (!ds || !ds->isOpen())) {
        err << "crvadmin: the data of " << o.name << " could not be opened\n";
        return 1;
    }

    if (o.hasFilter) {
        if (const int status = applyListFilter(*ds, o.filter, QStringLiteral("the list %1 prints").arg(o.name), err))
            return status;
    }

    if (o.hasRecord) {
        bool found = false;
        // locate runs inside runCommand because it reads the database; a database error returns 1
        // before the not-found message.
        if (!runCommand([&] { found = ds->locate(entry->keyField, o.record); })) return 1;
        if (!found) {
            err << "crvadmin: " << o.name << " has no record with " << entry->keyField << " " << o.record
                << (o.hasFilter ? " among the filtered rows" : "") << "\n";
            return 1;
        }
    }

    // Pictures are printed unless --no-pictures was given, which only record reports accept.
    rm.setPrintPictures(!noPictures);
    const Result<TRMod::RenderedPdf> rendered = rm.renderPdf(o.name, outPath);
    if (!rendered) {
        const QString &why = rendered.error();
        err << "crvadmin: could not write " << QDir::toNativeSeparators(outPath) << (why.isEmpty() ? "" : ": ") << why
            << "\n";
        return 1;
    }
    const int pages = rendered->pages;
    // An empty report is still written and still returns 0; the extra line only tells the user it
    // has no data.
    if (rendered->noData) out << "No data found for this report.\n";
    out << QDir::toNativeSeparators(outPath) << ": " << pages << (pages == 1 ? " page" : " pages") << "\n";
    return 0;
}
