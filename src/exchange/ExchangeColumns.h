#pragma once

#include "exchange/ExchangeFormat.h"

namespace fb {
class Attachment;
}

// Where the file's texts go in a database: each checked element's limit is the narrowest of the
// columns it is written to.
namespace ExchangeColumns {

// The limits of the database behind att, read in a transaction of their own. Database errors
// propagate as fb::Error.
ExchangeFormat::Limits limits(fb::Attachment &att);

} // namespace ExchangeColumns
