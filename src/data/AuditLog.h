#pragma once

#include "crv_data_export.h"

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
// False with the reason in error. rows gets the number of rows written.
[[nodiscard]] CRV_DATA_EXPORT bool writeCsv(fb::Attachment &att, const Filter &filter, const QString &path, QString *error, int *rows = nullptr,
              bool newestFirst = false);

// Removes the rows written before the day (through P_AUDIT_PURGE) and returns how many. The
// purge row names osUser beside the database user (an embedded attachment is always SYSDBA).
CRV_DATA_EXPORT int purge(fb::Attachment &att, const QDate &before, const QString &osUser = QString());

// The operating-system account this process runs as.
CRV_DATA_EXPORT QString currentOsUser();

// Numbers from first to last, both included.
struct NumberRange
{
    qint64 first = 0;
    qint64 last = 0;
};

struct Verification
{
    qint64 highest = 0;       // the last number the trail has handed out
    qint64 rows = 0;          // rows numbered from 1 on
    qint64 explained = 0;     // numbers missing for a purge or a rollback
    QList<NumberRange> gaps;  // numbers missing that nothing explains
};

// Checks the trail's numbering: every number handed out is a row, or was removed by a purge
// (up to the highest it removed), or was taken by a transaction that was rolled back (noted in
// AUDIT_UNUSED). Throws fb::Error.
CRV_DATA_EXPORT Verification verify(fb::Attachment &att);

} // namespace AuditLog
