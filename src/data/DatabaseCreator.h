#pragma once

#include "crv_schema_export.h"

#include "fb/Attachment.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

// Makes Corvane databases from the schema compiled in as resources (":/schema/*.sql",
// applied in name order, and ":/schema/demo/*.sql" for the sample records).
class CRV_SCHEMA_EXPORT DatabaseCreator
{
public:
    // A step that failed. what() is one line, fit for a command line or a message box.
    class Failure : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Creates a new database file through the embedded engine: dialect 3, default character set
    // UTF8, the whole schema, and no rows unless demo asks for the sample records. The file
    // appears at path only when complete; an existing file is never touched, and a failed step
    // leaves nothing behind. Throws Failure.
    static void createFile(const QString &path, bool demo = false);

    // The schema a new database gets. Version 1 is the records schema alone; version 2 adds the
    // audit trail (scripts from 100 on and the per-table triggers); version 3 the RIDDOR
    // outstanding list (made from RiddorRules); version 4 makes the trail's triggers read the flag
    // at each write and stamp the audit columns, and notes unused numbers; version 5 indexes the
    // incident dates and makes the outstanding list follow the rules table again; version 6 seals
    // the trail (AuditSeal) and its triggers stop keeping the numbers they took; version 7 adds the
    // RIDDOR decision, the HSE reference and the death report date to ACCIDENT and remakes the list
    // with them; version 8 adds the e-mail reminders' settings and the record of every send;
    // version 9 the skill requirements and the skills that qualify for a task; version 10 the
    // trail's pending values (a column changed again in one transaction reaches its row at commit);
    // version 11 the photos and documents kept with records (ATTACHMENT, and the triggers that
    // delete and rename them with their record, made from AttachmentKinds); version 12 the
    // retention rules, the day a person left and the consent to share with safety representatives;
    // version 13 the trail's redaction (P_AUDIT_REDACT, AUDIT_REDACTED) for anonymised records.
    static constexpr int kSchemaVersion = 13;

    // Applies the schema up to version to an attached database that has none yet (embedded or
    // on a server). Each script is committed on its own. Throws fb::Error naming the failing statement.
    static void applySchema(fb::Attachment &att, int version = kSchemaVersion);
    // The version an attached database holds: 0 when it holds no records schema at all.
    static int schemaVersion(fb::Attachment &att);
    // Brings an older database to kSchemaVersion in place; returns the version it had. Throws
    // fb::Error. A stop half-way leaves a part-upgraded database: use upgradeFile for a file.
    static int upgrade(fb::Attachment &att);
    // Brings the database file at path to kSchemaVersion by upgrading a copy beside it and
    // renaming the copy over it once complete, so a stop at any moment leaves either the old
    // database as it was or the new one whole, and a second run finishes. The file must not be
    // open anywhere. Returns the version it had. Throws Failure.
    static int upgradeFile(const QString &path);
    // Tests only: called with 1, 2, ... after each finished step of an upgrade; may throw or exit.
    static void setUpgradeStepHook(std::function<void(int step)> hook);
    // Marks a finished upgrade step for that hook.
    static void upgradeStepDone();
    // Adds the sample records in one transaction; the schema must be there and the tables empty.
    static void applyDemo(fb::Attachment &att);

    // Resource paths of the scripts of versions from (exclusive) to (inclusive), in order.
    static QStringList schemaScripts(int from = 0, int to = kSchemaVersion);
    static QStringList demoScripts();
};
