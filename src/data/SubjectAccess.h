#pragma once

#include "crv_data_export.h"

#include "data/PersonalData.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace fb {
class Attachment;
}

// What the records hold about one person, for answering a subject access request: every row
// that names the person in one of the name columns of the personal-data map, the rows kept with
// the person record (skills and qualifications), and apart from those the free-text columns that
// mention the surname, which someone must read before anything is sent.
class CRV_DATA_EXPORT SubjectAccess
{
public:
    // The rows of one table that name the person, whole, columns in table order.
    struct Rows
    {
        const PersonalData::Kind *kind = nullptr; // null for rows kept with the person record
        QString name;                             // the kind's name, or the table's in lower case
        QString caption;
        QString table;
        QStringList keyColumns;
        QStringList columns;
        QVector<QVariantList> rows;
        QVector<QStringList> namedIn; // per row: the columns that hold the person

        QVariant value(int row, const QString &column) const;
        // The row's key as stored with its attachments: its key values joined by '|'.
        QString key(int row) const;
    };

    // A free-text column that names the surname as a word, in a record not found by name.
    struct Mention
    {
        const PersonalData::Kind *kind = nullptr;
        QString key;
        QString column;
        QString excerpt; // the words around the first place it is named
    };

    struct Found
    {
        QString person; // the key, as stored
        QString surname;
        QVector<Rows> tables;
        QVector<Mention> mentions;

        int recordCount() const;
    };

    // The stored key for what was typed: the key itself, or the one person whose key reads the
    // same in any case with its runs of blanks made one ("john smith" for "John   Smith"). Empty
    // when there is none or more than one; why then says which. Throws fb::Error.
    static QString resolve(fb::Attachment &att, const QString &typed, QString *why = nullptr);

    // Everything found for the person's key, read in one snapshot. Throws fb::Error.
    static Found find(fb::Attachment &att, const QString &personKey);

    // The key with its runs of blanks made one and trimmed: the name as typed on the forms.
    static QString plainName(const QString &key);
    // Where text names word as a whole word, in any case ("Smith" in "Mr smith's", not in
    // "Smithson"); -1 when it does not.
    static qsizetype wordAt(const QString &text, const QString &word);
};
