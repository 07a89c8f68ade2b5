#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Declarations of the datasets as data; one interpreter (Dataset) gives them behaviour.

enum FieldFlag : unsigned {
    Required = 1u << 0,
    Hidden = 1u << 1,     // not shown as a list column
    KeepEmpty = 1u << 2,  // an empty text is stored as '' instead of NULL
    ReadOnly = 1u << 3,   // shown read-only in the windows; the statements decide what is written
};

// Presentation and rules of one column. Kind and size come from the database's description
// of the select; a column not listed here gets the dataset's defaults.
struct FieldDef
{
    QString name;
    QString label;
    unsigned flags = 0;
    QString format;       // display format, e.g. "dd mmm yyyy", "dd/mm/yyyy", "hh:mm"
    int width = 0;        // display width in characters, 0 for the default
    QString defaultValue; // value of a new row; empty for none
};

// A field that is not stored: the result column of the lookup dataset's row whose key equals
// this row's key column.
struct LookupDef
{
    QString name;
    QString keyField;
    QString lookupDataset;
    QString lookupKey;
    QString resultField;
    QString label;
    int width = 0;
};

struct DatasetDef
{
    QString name; // "pFIBDataSet..." - binding: windows, rules and reports refer to it
    QString selectSql;
    QString insertSql;
    QString updateSql;
    QString deleteSql;
    QString refreshSql;
    // Column the database numbers on insert; the insert statement returns it (RETURNING).
    QString numberField;
    QString master;
    QStringList links; // columns a new row takes from the master's current row
    // Declared for every dataset that writes; each post and delete is committed when its save ends.
    bool autoCommit = false;
    bool fetchAll = false;
    bool opensWithMaster = false;
    QVector<FieldDef> fields;
    QVector<LookupDef> lookups;
    // Defaults for fields without a format of their own.
    QString dateFormat = QStringLiteral("dd mmm yyyy");
    QString timeFormat = QStringLiteral("hh:mm");
    QString timestampFormat = QStringLiteral("dd/mm/yyyy hh:mm");
    QString numberFormat = QStringLiteral("#,##0.00");
    // Every string field keeps empty texts (PERSON, LOCATION).
    bool keepEmptyTexts = false;
};
