#pragma once

#include <QStringList>

class Dataset;
class TDMod;

// The locations a record's "Location:" box offers: those of the department the record names
// (the location lookup follows the department lookup), all locations while it names none, and
// the stored location, so a record whose location lies elsewhere still shows it. withEmpty
// puts an empty entry first, for records whose location may be left out.
QStringList departmentLocationNames(TDMod &dm, const Dataset *record, bool withEmpty);
