#pragma once

#include <QByteArray>
#include <QString>

// The window layout a user leaves behind (window size and position, splitter positions,
// column widths), kept per user in the settings store under "Layout".
namespace LayoutSettings {

QByteArray value(const QString &key);
void setValue(const QString &key, const QByteArray &state);
// Forgets every stored layout: "Reset Layout".
void clear();

inline QString mainWindow() { return QStringLiteral("MainWindow/Geometry"); }
inline QString splitter(const QString &panel) { return panel + QStringLiteral("/Splitter"); }
inline QString grid(const QString &panel, const QString &grid) { return panel + QLatin1Char('/') + grid; }

} // namespace LayoutSettings
