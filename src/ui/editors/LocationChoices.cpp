/*
 * Collects the location names a record's location box offers. The names come from the location
 * lookup when the record's department is found in the department lookup, and from the full
 * location dataset otherwise. The stored value is added last if it is missing.
 */
#include "ui/editors/LocationChoices.h"

#include "data/ErrorHandler.h"
#include "data/TDMod.h"

QStringList departmentLocationNames(TDMod &dm, const Dataset *record, bool withEmpty)
{
    QStringList out;
    if (withEmpty) out << QString();
    // A closed record gets only the optional empty entry.
    if (!record->isOpen()) return out;
    const QString department = record->value(QStringLiteral("DEPARTMENT_NAME")).toString();
    Dataset *list = dm.pFIBDataSetLocation;
    if (!department.isEmpty() && dm.pFIBDataSetLUDep->isOpen() && dm.pFIBDataSetLULoc->isOpen()) {
        runCommand([&] {
            // The location lookup replaces the full list only when the department is found;
            // otherwise all locations are offered.
            if (dm.pFIBDataSetLUDep->locate(QStringLiteral("DEPARTMENT_NAME"), department)) list = dm.pFIBDataSetLULoc;
        });
    }
    if (list->isOpen()) {
        runCommand([list] { list->fetchAll(); });
        const int f = list->fieldIndex(QStringLiteral("LOCATION_NAME"));
        for (int r = 0; f >= 0 && r < list->rowCount(); ++r)
            out << list->valueAt(r, f).toString();
    }
    const QString current = record->value(QStringLiteral("LOCATION_NAME")).toString();
    // A stored location that is missing from the list is appended at the end, so the box can still
    // show it.
    if (!out.contains(current) && (withEmpty || !current.isEmpty())) out << current;
    return out;
}
