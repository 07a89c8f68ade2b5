#pragma once

#include <QString>
#include <QStringList>

// How the viewer shows the trail's rows about files kept with records: the file added or removed,
// its name, size and hash, in words rather than the ATTACHMENT table's own names. The trail, its
// CSV and a record's history keep the values as stored.
namespace AttachmentAuditText {

// The text of column (AuditLog::columns() order) of a row as read from the trail.
QString shown(const QStringList &row, int column);

} // namespace AttachmentAuditText
