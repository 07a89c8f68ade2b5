#pragma once

#include "crv_ui_widgets_export.h"

#include "data/CsvWriter.h"

#include <QString>
#include <QVector>

class Dataset;

// "Export List…" of the File menu and of every grid's context menu: the list as the user sees
// it, to a CSV file named in a save prompt.
namespace ListExport {

CRV_UI_WIDGETS_EXPORT QString caption();

// Asks for the file through the messages service and writes the rows of the open dataset as
// they stand (filter, sort) in these columns. Problems are shown through the service; the
// file is written whole or left as it was. True when written.
CRV_UI_WIDGETS_EXPORT bool exportList(Dataset *ds, const QVector<CsvColumn> &columns);

} // namespace ListExport
