#pragma once

#include "crv_version.h"

#include <QString>

// The product title: application title, main window caption, tray hint, login caption prefix.
inline QString productTitle() { return QStringLiteral("Corvane 2008"); }
// The version text of the status bar.
inline QString productVersionText() { return QStringLiteral(CRV_RELEASE_TEXT); }
