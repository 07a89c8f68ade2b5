/*
 * Builds once, from the record kind facts, the list of record kinds that hold personal data,
 * splitting each space-separated column list into a string list; kind() then looks a kind up by
 * its name in that list.
 */
#include "data/PersonalData.h"

#include "data/RecordKindFacts.h"

namespace {

QStringList words(const char *text)
{
    // Empty pieces are dropped, so doubled spaces or an empty list give no empty column names.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

const QVector<PersonalData::Kind> &PersonalData::map()
{
    static const QVector<Kind> kinds = [] {
        QVector<Kind> out;
        for (const RecordKindFacts &f : RecordKindFacts::all()) {
            // Kinds with neither personal nor free-text columns are left out of the map.
            if (!*f.personal && !*f.freeText) continue;
            const Kind k{QLatin1String(f.label), QLatin1String(f.personalCaption), QLatin1String(f.table),
                         words(f.personal),      words(f.freeText),                words(f.health),
                         words(f.names)};
            // The person's own record first, then the records that name people.
            if (f.id == RecordKindId::Person)
                out.prepend(k);
            else
                out.append(k);
        }
        return out;
    }();
    return kinds;
}

const PersonalData::Kind *PersonalData::kind(const QString &name)
{
    for (const Kind &k : map())
        if (k.kind == name) return &k;
    return nullptr;
}
