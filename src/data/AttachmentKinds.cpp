/*
 * Builds the list of record kinds that take attachments from the record kind facts, and finds
 * kinds in it by name, label or dataset. Each entry takes its editor from the kind whose window it
 * opens in. When that kind is another one, it is named as the entry's owner. Stored record keys
 * are joined and split at '|'. Trigger statements and their installation are passed on to
 * AttachmentTriggers.
 */
#include "data/AttachmentKinds.h"

#include "data/AttachmentTriggers.h"
#include "data/RecordKind.h"

namespace AttachmentKinds {

const QVector<AttachmentKind> &all()
{
    // The lambda runs on the first call only. The static list lives for the whole program, so find
    // and forDataset can return pointers into it.
    static const QVector<AttachmentKind> kinds = [] {
        QVector<AttachmentKind> out;
        for (const RecordKindFacts &f : RecordKindFacts::all()) {
            if (!f.takesAttachments) continue;
            const RecordKind &k = RecordKinds::kind(f.id);
            // A record kept inside another is edited in the holder's window and goes with it.
            const RecordKind &holder = RecordKinds::kind(k.opensIn);
            QStringList keys;
            for (const char *c : f.keyColumns)
                keys << QLatin1String(c);
            out.append({.name = QLatin1String(f.table),
                        .label = QLatin1String(f.label),
                        .table = QLatin1String(f.table),
                        .keyColumns = keys,
                        .editor = holder.editor.toString(),
                        .dataset = k.dataset().toString(),
                        .owner = k.opensIn == k.id ? QString() : QLatin1String(holder.table())});
        }
        return out;
    }();
    return kinds;
}

const AttachmentKind *find(const QString &nameOrLabel)
{
    for (const AttachmentKind &k : all())
        if (k.name.compare(nameOrLabel, Qt::CaseInsensitive) == 0 ||
            k.label.compare(nameOrLabel, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

const AttachmentKind *forDataset(const QString &dataset)
{
    for (const AttachmentKind &k : all())
        if (k.dataset == dataset) return &k;
    return nullptr;
}

QString joinKey(const QStringList &values)
{
    return values.join(QLatin1Char('|'));
}

QStringList splitKey(const AttachmentKind &kind, const QString &key)
{
    QStringList parts;
    QString rest = key;
    // It splits at no more than keyColumns.size() - 1 separators. For two columns, "A|B|C" gives
    // "A" and "B|C". A key with too few separators gives fewer parts than columns, which storedKey
    // takes to mean no record.
    for (int i = 1; i < kind.keyColumns.size(); ++i) {
        const qsizetype at = rest.indexOf(QLatin1Char('|'));
        if (at < 0) break;
        parts << rest.left(at);
        rest = rest.mid(at + 1);
    }
    parts << rest;
    return parts;
}

QStringList statementsFor(const AttachmentKind &kind)
{
    for (const RecordKindFacts &f : RecordKindFacts::all())
        if (f.takesAttachments && kind.table == QLatin1String(f.table)) return AttachmentTriggers::statementsFor(f);
    return {};
}

void install(fb::Attachment &att)
{
    AttachmentTriggers::install(att);
}

} // namespace AttachmentKinds
