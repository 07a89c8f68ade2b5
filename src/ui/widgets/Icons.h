#pragma once

#include "crv_ui_widgets_export.h"

#include <QIcon>
#include <QString>

// The pictures of the program's commands and kinds of record. A command the desktop's icon theme
// knows by its freedesktop name shows the theme's picture, so the program fits the desktop;
// everything else, and every command on a machine without a theme, shows the pictures bundled
// with the program (the public-domain Tango set), so no button or menu entry is ever blank.
namespace Icons {

enum Id {
    // Commands
    New, Edit, Save, Delete, Print, Preview, Close, Open, Exit, Find, Search, Home, AuditLog, Password,
    Cut, Copy, Paste, Undo, SelectAll, Help, ImportExport, CreateAction,
    // Kinds of record, in the group bar, the View and Wizards menus and on the home page
    Actions, RiskAssessments, DSEAssessments, EquipmentTests, Accidents, FirstAid, Diseases, Organisation,
    Departments, Locations, Personnel, Equipment,
    Count
};

CRV_UI_WIDGETS_EXPORT QIcon icon(Id id);
// The bundled picture alone, whatever the theme offers.
CRV_UI_WIDGETS_EXPORT QIcon bundled(Id id);
// The freedesktop name looked up in the theme first; empty where no standard name means the same.
CRV_UI_WIDGETS_EXPORT QString themeName(Id id);
// The bundled sizes, in pixels.
CRV_UI_WIDGETS_EXPORT QList<int> bundledSizes();

} // namespace Icons
