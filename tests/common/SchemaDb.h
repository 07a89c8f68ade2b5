#pragma once

#include "ShellTestDb.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QVariant>
#include <QVariantMap>

// The file goes only after the attachment to it has gone.
struct SchemaDbFile
{
    QString path;
    ~SchemaDbFile() { QFile::remove(path); }
};

// A database made by the same code as "crvadmin create", attached as SYSDBA, with the tests' SQL
// on it. Every statement is committed at once, as the program does.
class SchemaDb : private SchemaDbFile, public shelldb::Sql
{
public:
    explicit SchemaDb(bool demo = false)
        : SchemaDbFile{shelldb::copy(demo, QStringLiteral("schema"))}, shelldb::Sql(SchemaDbFile::path)
    {
    }

    const QString &path() const { return SchemaDbFile::path; }
};
