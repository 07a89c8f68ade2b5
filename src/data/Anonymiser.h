#pragma once

#include "crv_data_export.h"

#include "data/RetentionRules.h"

#include <QMap>
#include <QString>

#include <functional>

namespace fb {
class Attachment;
}

// Takes the people out of a record kept past its retention while keeping what it counts for:
// its personal columns, and those of the rows it holds (injured persons, first aid, actions
// raised against it), become "[anonymised]" (empty where the column is shorter, NULL for a date);
// dates, categories, departments, injury kinds, the RIDDOR answers and the people on record it
// names (an author, an action's owner: anonymised with their own record) stay. Its files go, and the trail's rows of it
// are redacted (P_AUDIT_REDACT, which leaves one entry). A person is renamed "Former employee N", which the database
// carries into every record that names them, so their accidents, actions and skills still count.
namespace Anonymiser {

inline constexpr const char *kText = "[anonymised]";

struct Outcome
{
    QString key;          // the record's key afterwards ("Former employee 3" for a person)
    int redaction = 0;    // the trail's entry
    int rowsRedacted = 0; // trail rows redacted
    int files = 0;        // attachments removed
};

// One record, in one transaction: all of it or nothing. kind as RetentionRules takes it, record
// as RetentionRules::due lists it. Throws fb::Error: no permission but for SUPERVISOR (the
// server refuses the redaction), a record someone else is changing, or one that is gone.
CRV_DATA_EXPORT Outcome anonymise(fb::Attachment &att, const QString &kind, const QString &record);

// Each record in turn, one transaction each. progress is called before each record (done so
// far, total) and stops the run between records when it returns false. A record whose date or
// rule is no longer as listed (changed since the list was read) is left as it is. Returns the
// records anonymised by kind; a failure throws after the records before it are kept.
using Progress = std::function<bool(int done, int total)>;
CRV_DATA_EXPORT QMap<QString, int> anonymiseAll(fb::Attachment &att, const QVector<RetentionRules::Due> &records,
                                                const Progress &progress = {});

} // namespace Anonymiser
