#pragma once

#include "crv_ui_widgets_export.h"

#include <QString>
#include <QStringList>

class QLibrary;

// Where the modules the program loads at run time (the wizards library, the audit log viewer)
// live: beside the program, as in a build tree or a copied program folder, and beside the
// program's shared libraries, which for an installed program is its private library folder.
namespace ModuleFolders {

// Existing folders, in the order they are searched, without repeats.
CRV_UI_WIDGETS_EXPORT QStringList folders();
// Loads the module NAME ("CRVW80"; the platform's prefix and suffix are added) from the first of
// the folders that has one that loads. Nothing outside those folders is tried.
CRV_UI_WIDGETS_EXPORT bool load(QLibrary &lib, const QString &name, const QStringList &where = folders());

} // namespace ModuleFolders
