#pragma once

#include "crv_data_export.h"

#include "data/CompetenceRule.h"

#include <QDate>
#include <QString>

namespace fb {
class Attachment;
}

// Whether the person a record names (tester, assessor, care provider, author) held a skill that
// qualifies for the record's task on the record's date. It informs; it never stops a save.
class CRV_DATA_EXPORT TaskQualification
{
public:
    // The notice to show, or an empty text: when the person qualified, when no skill is set for
    // the task, or when the record names no person or date. role starts the sentence ("Tester").
    // A person not on the personnel list (a name typed freely) gets no notice. Throws fb::Error.
    static QString notice(fb::Attachment &att, CompetenceRule::Task task, const QString &role, const QString &person,
                          const QDate &day);
    // False on a database not yet upgraded to the requirements (and the skills for a task).
    static bool available(fb::Attachment &att);
};
