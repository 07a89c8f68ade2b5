#pragma once

#include "crv_fb_export.h"

#include <QStringList>

namespace fb {

// The database names of every attachment of this process that is open now (a borrowed one is
// its owner's), so that a file the process writes can be told apart from its databases.
CRV_FB_EXPORT QStringList openDatabases();

} // namespace fb
