#pragma once

#include "crv_data_export.h"
#include "data/AuditSeal.h"
#include "data/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace fb {
class Attachment;
}

// Reading the audit trail: the filters the viewer and crvadmin offer, the statement they make,
// the CSV both write, and the purge. Only P_AUDIT_PURGE removes rows, and it logs itself.
namespace AuditLog {

struct Filter
{
    QDate from;    // changes on or after this day
    QDate to;      // changes on or before this day
    QString table; // exact table name
    QString user;  // exact user name
    QString key;   // exact record key (the key columns joined by "|")
};

// Columns as the trail holds them and as the CSV writes them, in that order.
CRV_DATA_EXPORT const QStringList &columns();
// Column captions for people.
CRV_DATA_EXPORT const QStringList &captions();

// The select for a filter; :FROM_TS, :TO_TS, :TABLE_NAME, :USER_NAME and :RECORD_KEY as needed.
// Newest first for the viewer; oldest first for a record's history and the CSV.
CRV_DATA_EXPORT QString selectSql(const Filter &filter, bool newestFirst);
CRV_DATA_EXPORT QVariantMap parameters(const Filter &filter);

// One CSV line (RFC 4180 quoting), ending in CRLF.
CRV_DATA_EXPORT QString csvLine(const QStringList &values);

// Writes every row the filter selects to path as CSV with a heading line, whole or not at all;
// oldest first unless newestFirst.
// The number of rows written, or why nothing was.
CRV_DATA_EXPORT Result<int> writeCsv(fb::Attachment &att, const Filter &filter, const QString &path,
                                     bool newestFirst = false);

// Removes the rows written before the day (through P_AUDIT_PURGE) and returns how many. The
// purge row names osUser beside the database user (an embedded attachment is always SYSDBA).
// The trail is sealed first, so the rows removed stay in the seals' chain.
CRV_DATA_EXPORT int purge(fb::Attachment &att, const QDate &before, const QString &osUser = QString());

// The operating-system account this process runs as.
CRV_DATA_EXPORT QString currentOsUser();

// The seals kept in an anchor file, oldest first. False with the reason in error when the file
// cannot be read or holds anything else; a missing file is an error too.
CRV_DATA_EXPORT bool readAnchors(const QString &path, QList<AuditSeal::Anchor> *anchors, QString *error);

// Adds the seal to the anchor file, made when missing, unless it is already its last line; the
// file is replaced only by a complete one. False with the reason in error (the file holds
// anything but seals, or cannot be written).
[[nodiscard]] CRV_DATA_EXPORT bool appendAnchor(const QString &path, const AuditSeal::Anchor &anchor, QString *error);

} // namespace AuditLog
