#pragma once

#include <QString>

// Where the per-user settings live: the organisation and the two application names under which
// the recent-databases list and the login histories are kept.
namespace SettingsNames {
inline const QString Organisation = QStringLiteral("Velmora");
inline const QString Crv = QStringLiteral("CRV");         // recent databases, database history
inline const QString Corvane = QStringLiteral("Corvane"); // host and user name histories
} // namespace SettingsNames
