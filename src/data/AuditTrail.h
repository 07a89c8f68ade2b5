#pragma once

#include <QString>
#include <QStringList>

namespace fb {
class Attachment;
}

// The audit trail's per-table triggers, made from each record table's own metadata so that a
// column added to a table is logged without anyone remembering to. While OPTIONS.LOG is "Yes"
// each insert, update and delete writes AUDIT_LOG rows in the same transaction: one row per
// column of an inserted or deleted record, one per changed column of an update (from schema
// version 6, a column of a record changed again in the same transaction goes into the row of
// its first change: first old value, last new value; from version 10 that row gets its last
// value when the transaction commits, through AUDIT_PENDING). OPTIONS and REMINDER_SENT are logged
// always. Nothing a session can set turns logging off: the flag comes from OPTIONS, and
// a committed switch-off zeroes a sequence nobody else may move, so that a write with logging
// off costs one sequence read. The same trigger stamps the table's audit columns.
namespace AuditTrail {

// The first and last trail number a transaction took; before version 6 the rollback trigger
// noted them in AUDIT_UNUSED.
inline constexpr const char *kFirstTaken = "CRV_AUDIT_FIRST";
inline constexpr const char *kLastTaken = "CRV_AUDIT_LAST";
// Zero while a committed switch-off stands (from schema version 4 on).
inline constexpr const char *kSwitchedOff = "SEQ_AUDIT_LOGGING";
// "Yes" once this transaction has found logging on; the OPTIONS trigger clears it.
inline constexpr const char *kLoggingOn = "CRV_AUDIT";

// Texts longer than this (blobs included) are logged cut to it.
inline constexpr int kValueLength = 1000;

struct Column
{
    QString name;
    bool blob = false;
    bool text = false; // CHAR, VARCHAR or text blob
};

struct Table
{
    QString name;
    QList<Column> columns;
    QStringList keyColumns; // primary key; none for OPTIONS
};

// The logging trigger of one table and the grants it needs; switchedOff: the database has the
// sequence kSwitchedOff; sealed: it has the seal tables (schema version 6), whose seals settle
// the numbers of changes never committed, so the trigger keeps no count of the numbers it took;
// pending: it has AUDIT_PENDING (version 10), where a repeated change waits for the commit.
QStringList statementsFor(const Table &table, bool switchedOff, bool sealed = false, bool pending = false);

// The record tables as the database describes them: every user table except the trail's own.
QList<Table> recordTables(fb::Attachment &att);

// Creates (or re-creates) every table's trigger and grant, committed.
void install(fb::Attachment &att);

} // namespace AuditTrail
