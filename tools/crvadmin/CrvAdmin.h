#pragma once

#include <QStringList>

namespace fb {
class Attachment;
}
#include <QTextStream>

// crvadmin's commands. Returns the process exit status: 0 done, 1 the work failed,
// 2 the command line was wrong. Messages are one line each, prefixed "crvadmin: ".
int runCrvAdmin(const QStringList &arguments, QTextStream &out, QTextStream &err);

// "crvadmin report ...": renders a report of the catalogue to PDF without a window.
// Needs a QGuiApplication.
int reportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// "crvadmin upgrade PATH": brings a database made by an older version to the current schema.
int upgradeCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// "crvadmin audit ...": the audit trail to CSV, or "audit purge" of old rows.
int auditCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// "crvadmin export ..." and "crvadmin import ...": risk assessments to and from an exchange file.
int exportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
int importCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// "crvadmin due ...": every outstanding item of every kind, for a scheduled job to mail.
int dueCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// Attaches the records database at path through the embedded engine under the SUPERVISOR role;
// false after saying why on err.
bool attachRecords(fb::Attachment &att, const QString &path, QTextStream &err);
