#pragma once

#include <QStringList>

#include <QTextStream>

#include <functional>

namespace fb {
class Attachment;
}
class Dataset;
class TDMod;

// crvadmin's commands. Returns the process exit status: 0 done, 1 the work failed,
// 2 the command line was wrong. Messages are one line each, prefixed "crvadmin: ".
int runCrvAdmin(const QStringList &arguments, QTextStream &out, QTextStream &err);

// A wrong command line: the message and where to look, exit status 2.
int usageError(QTextStream &err, const QString &message);
// Reads a command's options in order: a flag takes no value, a valued option takes "--name=value"
// or the next argument; take gets each and returns a problem, empty when none. Other arguments go
// to positional ("--" ends the options there), or are refused without it. Returns the first problem.
using OptionTaker = std::function<QString(const QString &option, const QString &value)>;
QString readOptions(const QStringList &args, const QStringList &flags, const QStringList &valued,
                    const OptionTaker &take, QStringList *positional = nullptr);
// Columns padded to their widest value, the heading first.
void writeTable(QTextStream &out, const QStringList &heading, const QList<QStringList> &rows);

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

// "crvadmin remind ...": reminder settings, and the e-mail digests of what is due.
int remindCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
// "crvadmin competence ...": who holds the skills required of them, one line per person and skill.
int competenceCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
// True when the attached database has the skill requirements (the due listing's Competence rows).
bool hasCompetence(fb::Attachment &att);

// "crvadmin attachment add|list|get|remove ...": the files kept with one record.
int attachmentCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
// "crvadmin retention ...": the retention rules, or the records kept past them.
int retentionCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
// "crvadmin sar ...": the subject access pack of one person, written to a folder.
// Needs a QGuiApplication.
int sarCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// "crvadmin list NAME ...": a workspace list to CSV without a window.
int listCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// Attaches the records database at path through the embedded engine under the SUPERVISOR role;
// false after saying why on err.
bool attachRecords(fb::Attachment &att, const QString &path, QTextStream &err);

// "NAME --db PATH --out FILE [--filter EXPR] [--record KEY]" of the commands that write one
// list or report; each option may also be written --option=value.
struct ListOptions
{
    QString name;
    QString db;  // absolute, once checkPaths has run
    QString out; // absolute, once checkPaths has run
    QString filter;
    QString record;
    bool hasFilter = false;
    bool hasRecord = false;
};
// command is "report" or "list", suffix the written file's ("pdf"); --record only where
// takesRecord. Returns what is wrong with the line, empty when it is good.
QString parseListOptions(const QStringList &args, const QString &command, const QString &suffix, bool takesRecord,
                         ListOptions &o);
// Makes both paths absolute. Exit status 0; 1 when there is no database file; 2 when the file
// to write is the database itself; err says why.
int checkPaths(ListOptions &o, const QString &suffix, QTextStream &err);

// While it lives, the data module's messages (database errors, rule messages) go to err, one
// line each, and every question takes the answer that changes nothing.
class MessagesToStream
{
public:
    explicit MessagesToStream(QTextStream &err);
    ~MessagesToStream();
    MessagesToStream(const MessagesToStream &) = delete;
    MessagesToStream &operator=(const MessagesToStream &) = delete;
};

// Attaches the data module to the records database file at path as local mode does: the
// embedded engine, the administrator with the SUPERVISOR role. Exit status 0, or 1 after
// saying why on err.
int attachDataModule(TDMod &dm, const QString &path, QTextStream &err);

// Applies "FIELD = 'value'" or "FIELD <> 'value'" as the list's own filter, which compares the
// rows read in memory: the text never reaches SQL. Exit status 0, or 2 after saying on err what
// is wrong; whose names the list in the message ("the list ppReportActList prints").
int applyListFilter(Dataset &ds, const QString &filter, const QString &whose, QTextStream &err);
