#pragma once

#include "fb/Attachment.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

// Makes Corvane databases from the schema compiled in as resources (":/schema/*.sql",
// applied in name order, and ":/schema/demo/*.sql" for the sample records).
class DatabaseCreator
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

    // Applies the schema to an attached database that has none yet (embedded or on a server).
    // Each script is committed on its own. Throws fb::Error naming nothing but the failing statement.
    static void applySchema(fb::Attachment &att);
    // Adds the sample records in one transaction; the schema must be there and the tables empty.
    static void applyDemo(fb::Attachment &att);

    // Resource paths of the scripts, in the order they are applied.
    static QStringList schemaScripts();
    static QStringList demoScripts();
};
