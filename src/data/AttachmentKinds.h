#pragma once

#include "crv_data_export.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace fb {
class Attachment;
}

// The kinds of record that keep photos and documents (the ATTACHMENT table), one row each, as
// the record kinds declare them.
struct AttachmentKind
{
    QString name;           // stored in ATTACHMENT.RECORD_KIND
    QString label;          // what crvadmin's --kind takes besides the name
    QString table;          // the record's table
    QStringList keyColumns; // its primary key, in order
    QString editor;         // the window class that edits it
    QString dataset;        // the data module's dataset of its editor
    QString owner;          // the kind whose record owns this one and takes it along when deleted
};

namespace AttachmentKinds {

CRV_DATA_EXPORT const QVector<AttachmentKind> &all();
// By stored name or label, either case; nullptr when no kind is called that.
CRV_DATA_EXPORT const AttachmentKind *find(const QString &nameOrLabel);
CRV_DATA_EXPORT const AttachmentKind *forDataset(const QString &dataset);

// A record's key as stored: its key values joined by '|'. The parts of a stored key, split
// at the first separators only, so the last key value may itself hold a '|'.
CRV_DATA_EXPORT QString joinKey(const QStringList &values);
CRV_DATA_EXPORT QStringList splitKey(const AttachmentKind &kind, const QString &key);

// The trigger of each kind's table that deletes a record's attachments with it and moves them
// along when its key changes, and the grants it needs; committed.
CRV_DATA_EXPORT QStringList statementsFor(const AttachmentKind &kind);
CRV_DATA_EXPORT void install(fb::Attachment &att);

} // namespace AttachmentKinds
