/*
 * Each Icons::Id is one row of a constexpr table, giving an optional theme name and the stem of a
 * bundled PNG. bundled() builds a QIcon from the resource files at every bundled size, themeName()
 * returns the row's theme name, and icon() asks the desktop theme by that name with the bundled
 * icon as fallback. A compile-time check keeps the table in the enum's order, so entry() can index
 * it by id directly.
 */
#include "ui/widgets/Icons.h"

#include <iterator>

namespace Icons {

namespace {

// One row of kEntries: the id it belongs to, the theme name or nullptr, and the file stem used
// under every size folder of the bundled resources.
struct Entry
{
    Id id;
    const char *theme; // freedesktop icon name, or nullptr
    const char *file;  // bundled picture
};

// Kinds of record have no standard names: a theme's "folder" or "face-sad" would mean something
// else, so they always show the bundled pictures.
constexpr Entry kEntries[] = {
    {New, "document-new", "document-new"},
    {Edit, "document-edit", "accessories-text-editor"},
    {Save, "document-save", "document-save"},
    {Delete, "edit-delete", "user-trash"},
    {Print, "document-print", "document-print"},
    {Preview, "document-print-preview", "document-print-preview"},
    {Close, "window-close", "process-stop"},
    {Open, "document-open", "document-open"},
    {Exit, "application-exit", "system-log-out"},
    {Find, "edit-find", "edit-find"},
    {Search, "system-search", "system-search"},
    {Home, "go-home", "go-home"},
    {AuditLog, nullptr, "text-x-generic"},
    {Password, "dialog-password", "system-lock-screen"},
    {Cut, "edit-cut", "edit-cut"},
    {Copy, "edit-copy", "edit-copy"},
    {Paste, "edit-paste", "edit-paste"},
    {Undo, "edit-undo", "edit-undo"},
    {SelectAll, "edit-select-all", "edit-select-all"},
    {Help, "help-contents", "help-browser"},
    {ImportExport, nullptr, "mail-send-receive"},
    {CreateAction, "appointment-new", "appointment-new"},
    {Actions, nullptr, "x-office-calendar"},
    {RiskAssessments, nullptr, "dialog-warning"},
    {DSEAssessments, nullptr, "video-display"},
    {EquipmentTests, nullptr, "application-certificate"},
    {Accidents, nullptr, "emblem-important"},
    {FirstAid, nullptr, "emblem-favorite"},
    {Diseases, nullptr, "face-sad"},
    {Organisation, nullptr, "x-office-address-book"},
    {Departments, nullptr, "folder"},
    {Locations, nullptr, "applications-internet"},
    {Personnel, nullptr, "system-users"},
    {Equipment, nullptr, "preferences-system"},
};

// Both checks are needed. The count catches a missing or extra row, and the per-index test catches
// rows out of order: if Delete were listed before Save, kEntries[2].id would be Delete (3), not 2,
// and the build would stop.
constexpr bool oneEntryPerPictureInOrder()
{
    if (std::size(kEntries) != Count)
        return false;
    for (int i = 0; i < Count; ++i) {
        if (kEntries[i].id != i)
            return false;
    }
    return true;
}
static_assert(oneEntryPerPictureInOrder(), "kEntries follows the order of Icons::Id");

const Entry &entry(Id id)
{
    // The static_assert guarantees that position equals id, so the lookup is a plain array index
    // with no search.
    return kEntries[id];
}

} // namespace

QList<int> bundledSizes()
{
    return {16, 22, 24, 32};
}

QIcon bundled(Id id)
{
    QIcon icon;
    const QString file = QLatin1String(entry(id).file);
    // For Save this adds ":/icons/tango/16/document-save.png", then the 22, 24 and 32 files, each
    // registered at its own size so QIcon can pick the closest one when drawing.
    for (int size : bundledSizes())
        icon.addFile(QStringLiteral(":/icons/tango/%1/%2.png").arg(size).arg(file), QSize(size, size));
    return icon;
}

QString themeName(Id id)
{
    // A nullptr theme pointer becomes an empty string, which icon() reads as "no theme name".
    return QLatin1String(entry(id).theme);
}

QIcon icon(Id id)
{
    const QString name = themeName(id);
    // The bundled icon is built on both paths. QIcon::fromTheme returns it as the fallback when
    // the theme has nothing under the name or there is no theme.
    return name.isEmpty() ? bundled(id) : QIcon::fromTheme(name, bundled(id));
}

} // namespace Icons
