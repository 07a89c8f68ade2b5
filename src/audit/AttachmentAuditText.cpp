/*
 * Rewrites the audit rows about the ATTACHMENT table into the words the viewer shows, and returns
 * every other row's values as stored. shown() first checks the row's TABLE_NAME. For attachment
 * rows it renames the table and the operation. It translates the column name through columnText.
 * It passes the old or new value through valueText, chosen by the row's own COLUMN_NAME.
 */
#include "audit/AttachmentAuditText.h"

#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/AuditLog.h"

#include <QHash>
#include <QLocale>

namespace AttachmentAuditText {

namespace {

// Column names missing from the table come back as stored, so any other column still shows under
// its own name.
QString columnText(const QString &column)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("ATTACHMENT_ID"), QStringLiteral("Attachment no.")},
        {QStringLiteral("RECORD_KIND"), QStringLiteral("Kept with")},
        {QStringLiteral("RECORD_KEY"), QStringLiteral("Record")},
        {QStringLiteral("FILE_NAME"), QStringLiteral("File name")},
        {QStringLiteral("MEDIA_TYPE"), QStringLiteral("Type")},
        {QStringLiteral("FILE_SIZE"), QStringLiteral("Size")},
        {QStringLiteral("SHA256"), QStringLiteral("SHA-256")},
        {QStringLiteral("NOTE"), QStringLiteral("Note")},
    };
    return names.value(column, column);
}

QString valueText(const QString &column, const QString &value)
{
    if (value.isEmpty()) return value;
    if (column == QLatin1String("FILE_SIZE")) {
        bool ok = false;
        // A size that does not parse as a whole number is shown as stored.
        const qint64 bytes = value.toLongLong(&ok);
        // Both: the rounded size people read, and the exact count the hash was made over.
        return ok ? QStringLiteral("%1 (%2 bytes)").arg(Attachments::sizeText(bytes), QLocale::c().toString(bytes))
                  : value;
    }
    if (column == QLatin1String("RECORD_KIND")) {
        // Only a kind AttachmentKinds finds is relabelled; an unknown kind falls through to the
        // stored value. Hyphens in the label become spaces and its first letter is raised, so a
        // label "first-aid" reads "First aid".
        if (const AttachmentKind *kind = AttachmentKinds::find(value)) {
            QString label = kind->label;
            label.replace(QLatin1Char('-'), QLatin1Char(' '));
            if (!label.isEmpty()) label[0] = label.at(0).toUpper();
            return label;
        }
    }
    return value;
}

} // namespace

QString shown(const QStringList &row, int column)
{
    const QStringList &columns = AuditLog::columns();
    const QString raw = row.value(column);
    // The row's table decides, so rows of other tables keep every value as stored. A missing
    // TABLE_NAME column gives index -1, whose value is empty, so the row also passes through.
    if (row.value(int(columns.indexOf(QStringLiteral("TABLE_NAME")))) != QLatin1String("ATTACHMENT")) return raw;
    const QString name = columns.value(column);
    if (name == QLatin1String("TABLE_NAME")) return QStringLiteral("Attachment");
    if (name == QLatin1String("OPERATION")) {
        if (raw == QLatin1String("INSERT")) return QStringLiteral("Added");
        if (raw == QLatin1String("DELETE")) return QStringLiteral("Removed");
        if (raw == QLatin1String("UPDATE")) return QStringLiteral("Changed");
        return raw;
    }
    // Old and new values are read by the column the row changed, not by the column being shown: a
    // FILE_SIZE change gets its size text in both value columns.
    const QString changed = row.value(int(columns.indexOf(QStringLiteral("COLUMN_NAME"))));
    if (name == QLatin1String("COLUMN_NAME")) return columnText(raw);
    if (name == QLatin1String("OLD_VALUE") || name == QLatin1String("NEW_VALUE")) return valueText(changed, raw);
    return raw;
}

} // namespace AttachmentAuditText
