/*
 * Each call opens a fresh QSettings for the organisation and application names in SettingsNames.
 * Keys carry the "Layout/" prefix, so clear can drop the whole group at once.
 */
#include "ui/main/LayoutSettings.h"

#include "data/SettingsNames.h"

#include <QSettings>

namespace LayoutSettings {

namespace {
const QString kGroup = QStringLiteral("Layout/");
}

QByteArray value(const QString &key)
{
    QSettings s(SettingsNames::Organisation, SettingsNames::Crv);
    return s.value(kGroup + key).toByteArray();
}

void setValue(const QString &key, const QByteArray &state)
{
    QSettings s(SettingsNames::Organisation, SettingsNames::Crv);
    // An empty state removes the key, so value then returns an empty array, which readers take as
    // nothing stored.
    if (state.isEmpty())
        s.remove(kGroup + key);
    else
        s.setValue(kGroup + key, state);
}

void clear()
{
    QSettings s(SettingsNames::Organisation, SettingsNames::Crv);
    s.remove(QStringLiteral("Layout"));
}

} // namespace LayoutSettings
