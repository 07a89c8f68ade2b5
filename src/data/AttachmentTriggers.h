#pragma once

#include "crv_schema_export.h"

#include <QStringList>

struct RecordKindFacts;

namespace fb {
class Attachment;
}

// The trigger on each table of a kind that keeps files: it deletes a record's attachments with
// it and moves them along when its key changes.
namespace AttachmentTriggers {

// The trigger and the grants it needs.
CRV_SCHEMA_EXPORT QStringList statementsFor(const RecordKindFacts &kind);
// Every such kind's, committed.
CRV_SCHEMA_EXPORT void install(fb::Attachment &att);

} // namespace AttachmentTriggers
