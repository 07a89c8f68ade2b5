#pragma once

#include "crv_data_export.h"

#include "fb/Error.h"

#include <QString>

// For a database the engine could open only for reading (the error says it has no permission
// for read-write access): whether the file or the file system it is on is read-only, in words.
// Empty for any other error.
CRV_DATA_EXPORT QString readOnlyDatabaseText(const fb::Error &error);
