#include "CrvAdmin.h"

#include "data/DatasetId.h"
#include "data/CsvWriter.h"
#include "data/ErrorHandler.h"
#include "data/TDMod.h"

#include <QDir>

namespace {

// The lists of the workspaces, by their dataset names. Keep in step with the help text.
const QStringList &listNames()
{
    static const QStringList names{ds::Org,        ds::Department, ds::Location, ds::Person,  ds::Eqpt,   ds::RA,
                                   ds::Action,     ds::AR,         ds::COD,      ds::FA,      ds::DSEAss, ds::EqptTest,
                                   ds::OutActions, ds::OutRA,      ds::OutDSE,   ds::OutEqpt, ds::OutPer, ds::OutRIDDOR};
    return names;
}

// The list and what its lookup columns read (the equipment of a test or DSE assessment).
void openList(TDMod &dm, Dataset &ds)
{
    for (const LookupDef &l : ds.definition().lookups) {
        if (Dataset *source = dm.dataset(l.lookupDataset)) source->open();
    }
    ds.open();
}

} // namespace

int listCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // --raw is the list's own; the other options are shared with report.
    QStringList rest = args;
    const bool raw = rest.removeAll(QStringLiteral("--raw")) > 0;
    ListOptions o;
    if (const QString problem = parseListOptions(rest, QStringLiteral("list"), QStringLiteral("csv"), false, o);
        !problem.isEmpty())
        return usageError(err, problem);
    if (!listNames().contains(o.name)) {
        err << "crvadmin: there is no list named " << o.name << "\n"
            << "Lists: " << listNames().join(QStringLiteral(", ")) << "\n";
        return 2;
    }
    if (const int status = checkPaths(o, QStringLiteral("csv"), err)) return status;

    MessagesToStream messages(err);
    TDMod dm;
    if (const int status = attachDataModule(dm, o.db, err)) return status;
    Dataset *ds = dm.dataset(o.name);
    if (!ds || !runCommand([&] { openList(dm, *ds); }) || !ds->isOpen()) {
        err << "crvadmin: the list " << o.name << " could not be read\n";
        return 1;
    }
    if (o.hasFilter) {
        if (const int status = applyListFilter(*ds, o.filter, QStringLiteral("the list %1").arg(o.name), err))
            return status;
    }

    // Stays empty when a database error ended the run (reported on its own).
    Result<int> written = ResultError(QString());
    const CsvWriter::Cells cells = raw ? CsvWriter::Cells::Raw : CsvWriter::Cells::Guarded;
    if (!runCommand([&] { written = CsvWriter::writeList(*ds, CsvWriter::visibleColumns(*ds), o.out, cells); }) ||
        !written) {
        const QString &why = written.error();
        err << "crvadmin: could not write " << QDir::toNativeSeparators(o.out) << (why.isEmpty() ? "" : ": ") << why
            << "\n";
        return 1;
    }
    const int rows = *written;
    out << "Wrote " << rows << (rows == 1 ? " row" : " rows") << " of " << o.name << " to "
        << QDir::toNativeSeparators(o.out) << "\n";
    return 0;
}
