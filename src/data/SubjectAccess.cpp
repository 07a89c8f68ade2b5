/*
 * Gathers what the database holds about one person inside a single read-only snapshot. find reads
 * the person's surname, then for each kind in the personal-data map selects whole rows whose name
 * columns hold the stored key or the plain name, noting which columns matched and each row's key.
 * Next it reads the tables that cascade from PERSON by their foreign-key column. Last, it searches
 * the free-text columns for the surname as a word, skipping rows already found by name, and keeps
 * an excerpt. resolve turns typed text into one stored key before find is called.
 */
#include "data/SubjectAccess.h"

#include "data/AttachmentKinds.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QSet>

namespace {

constexpr qsizetype kExcerptAround = 60; // characters either side

// Takes the column names from the statement only when the caller passed an empty list. It then
// reads each row as that many values and closes the statement, which the caller must already have
// opened.
QVector<QVariantList> readRows(fb::Statement &st, QStringList *columns)
{
    QVector<QVariantList> rows;
    if (columns->isEmpty())
        for (const fb::Column &c : st.columns())
            *columns << c.name;
    while (st.fetch()) {
        QVariantList row;
        row.reserve(columns->size());
        for (int i = 0; i < columns->size(); ++i)
            row << st.value(i);
        rows << row;
    }
    st.close();
    return rows;
}

// Every statement built with this condition must bind both :KEY and :PLAIN.
QString nameCondition(const QString &column)
{
    // The key as stored, or the name as typed on the forms in any case. Either needs a scan,
    // but the tables are read once per search and the condition is cheap.
    return QStringLiteral("(%1 = :KEY OR UPPER(TRIM(%1)) = :PLAIN)").arg(column);
}

// With a 300-character text, at 100 and length 5, the slice runs from 40 to 165. Both marks are
// added because it starts after 0 and ends before 300.
QString excerpt(const QString &text, qsizetype at, qsizetype length)
{
    const qsizetype from = qMax<qsizetype>(0, at - kExcerptAround);
    const qsizetype to = qMin(text.size(), at + length + kExcerptAround);
    QString out = text.mid(from, to - from).simplified();
    if (from > 0) out.prepend(QStringLiteral("... "));
    if (to < text.size()) out.append(QStringLiteral(" ..."));
    return out;
}

// The tables whose rows belong to a person and go with it (skills and qualifications): foreign
// keys on PERSON that cascade a delete.
QVector<QPair<QString, QString>> ownedByPerson(fb::Transaction &tx)
{
    // Each foreign key that references PERSON's key and whose delete rule is CASCADE gives the
    // referencing table and its column, ordered by table then column. A key of several columns
    // gives one pair per column.
    fb::Statement st(
        tx, QStringLiteral("SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(SEG.RDB$FIELD_NAME) "
                           "FROM RDB$RELATION_CONSTRAINTS RC "
                           "JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
                           "JOIN RDB$RELATION_CONSTRAINTS PK ON PK.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ "
                           "JOIN RDB$INDEX_SEGMENTS SEG ON SEG.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                           "WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND PK.RDB$RELATION_NAME = 'PERSON' "
                           "AND REF.RDB$DELETE_RULE = 'CASCADE' ORDER BY 1, 2"));
    st.open();
    QVector<QPair<QString, QString>> out;
    while (st.fetch())
        out.append({st.value(0).toString(), st.value(1).toString()});
    st.close();
    return out;
}

QStringList primaryKey(fb::Transaction &tx, const QString &table)
{
    // Ordered by field position, so the ORDER BY built from this list follows the key's own column
    // order.
    fb::Statement st(tx, QStringLiteral("SELECT TRIM(SEG.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                                        "JOIN RDB$INDEX_SEGMENTS SEG ON SEG.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                                        "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RC.RDB$RELATION_NAME = :T "
                                        "ORDER BY SEG.RDB$FIELD_POSITION"));
    st.setParameter(QStringLiteral("T"), table);
    st.open();
    QStringList out;
    while (st.fetch())
        out << st.value(0).toString();
    st.close();
    return out;
}

} // namespace

QVariant SubjectAccess::Rows::value(int row, const QString &column) const
{
    // A column the rows lack gives an invalid QVariant instead of failing. The row index must be
    // in range.
    const qsizetype at = columns.indexOf(column);
    return at < 0 ? QVariant() : rows.at(row).at(at);
}

QString SubjectAccess::Rows::key(int row) const
{
    // Values are taken in keyColumns order. A key column missing from columns adds an empty
    // string.
    QStringList values;
    for (const QString &c : keyColumns)
        values << value(row, c).toString();
    return AttachmentKinds::joinKey(values);
}

int SubjectAccess::Found::recordCount() const
{
    // Only rows are counted; mentions are not included.
    int n = 0;
    for (const Rows &r : tables)
        n += int(r.rows.size());
    return n;
}

QString SubjectAccess::plainName(const QString &key)
{
    // Inner runs of blanks become one, and the ends are trimmed: "  John   Smith " becomes "John
    // Smith".
    return key.simplified();
}

qsizetype SubjectAccess::wordAt(const QString &text, const QString &word)
{
    // An empty word would match everywhere, so it counts as no match.
    if (word.isEmpty()) return -1;
    // Each case-insensitive occurrence is tried in turn until one has a non-alphanumeric
    // character, or the text's edge, on both sides. For "Smith" in "Smithson, Smith", the match at
    // 0 fails on 's' and the one at 10 is returned.
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + word.size();
        const bool startsWord = at == 0 || !text.at(at - 1).isLetterOrNumber();
        const bool endsWord = end >= text.size() || !text.at(end).isLetterOrNumber();
        if (startsWord && endsWord) return at;
    }
    return -1;
}

QString SubjectAccess::resolve(fb::Attachment &att, const QString &typed, QString *why)
{
    fb::Transaction tx(att, fb::TransactionOptions{.readOnly = true});
    // The server only narrows the candidates to the exact key or names whose upper-cased trimmed
    // form starts with the typed first word. The full comparison is made below.
    fb::Statement st(tx, QStringLiteral("SELECT FULL_NAME FROM PERSON WHERE FULL_NAME = :KEY OR "
                                        "UPPER(TRIM(FULL_NAME)) STARTING WITH :FIRST"));
    st.setParameter(QStringLiteral("KEY"), typed);
    const QString plain = plainName(typed);
    // After plainName the words are single-spaced, so section takes the first word: "John   Smith"
    // gives "JOHN".
    st.setParameter(QStringLiteral("FIRST"), plain.section(QLatin1Char(' '), 0, 0).toUpper());
    st.open();
    QStringList same;
    QString exact;
    while (st.fetch()) {
        const QString key = st.value(0).toString();
        // An exact stored match wins, even when several names read the same.
        if (key == typed) exact = key;
        if (plainName(key).compare(plain, Qt::CaseInsensitive) == 0) same << key;
    }
    st.close();
    tx.commit();
    if (!exact.isEmpty()) return exact;
    // If two stored names both read as "john smith" in any case, the result is empty and why lists
    // both.
    if (same.size() == 1) return same.first();
    if (why)
        *why = same.isEmpty()
                   ? QStringLiteral("there is no person named %1").arg(typed)
                   : QStringLiteral("more than one person is named %1: %2").arg(typed, same.join(QStringLiteral("; ")));
    return {};
}

SubjectAccess::Found SubjectAccess::find(fb::Attachment &att, const QString &personKey)
{
    Found found;
    found.person = personKey;
    // Upper-cased so it compares with the UPPER(TRIM(...)) side of nameCondition.
    const QString plain = plainName(personKey).toUpper();
    // One snapshot, so the rows and the mentions are of one moment.
    fb::Transaction tx(
        att, fb::TransactionOptions{.readOnly = true, .isolation = fb::TransactionOptions::Isolation::Snapshot});
    {
        fb::Statement st(tx, QStringLiteral("SELECT SURNAME FROM PERSON WHERE FULL_NAME = :KEY"));
        st.setParameter(QStringLiteral("KEY"), personKey);
        st.open();
        // When no row is found, surname stays empty, and that skips the free-text search below.
        if (st.fetch()) found.surname = st.value(0).toString().trimmed();
        st.close();
    }

    // Each row found by name is marked here, so the free-text search does not report it again as a
    // mention.
    QSet<QString> named; // "TABLE|key" of the rows found by name
    for (const PersonalData::Kind &k : PersonalData::map()) {
        Rows r;
        r.kind = &k;
        r.name = k.kind;
        r.caption = k.caption;
        r.table = k.table;
        if (const AttachmentKind *a = AttachmentKinds::find(k.table)) r.keyColumns = a->keyColumns;
        QStringList conditions;
        for (const QString &c : k.names)
            conditions << nameCondition(c);
        fb::Statement st(
            tx, QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                    .arg(k.table, conditions.join(QStringLiteral(" OR ")), r.keyColumns.join(QStringLiteral(", "))));
        st.setParameter(QStringLiteral("KEY"), personKey);
        st.setParameter(QStringLiteral("PLAIN"), plain);
        st.open();
        r.rows = readRows(st, &r.columns);
        // The server matched on some name column. Each column is tested again here to record which
        // ones hold the person: either the stored key itself, or the upper-cased plain form.
        for (int i = 0; i < r.rows.size(); ++i) {
            QStringList in;
            for (const QString &c : k.names) {
                const QString v = r.value(i, c).toString();
                if (v == personKey || plainName(v).toUpper() == plain) in << c;
            }
            r.namedIn << in;
            named.insert(k.table + QLatin1Char('|') + r.key(i));
        }
        found.tables << r;
    }

    for (const auto &[table, column] : ownedByPerson(tx)) {
        Rows r;
        // A table named A_B gets the name "a-b".
        r.name = table.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
        r.caption = QStringLiteral("Kept with the person record (%1)").arg(table);
        r.table = table;
        r.keyColumns = primaryKey(tx, table);
        fb::Statement st(tx, QStringLiteral("SELECT * FROM %1 WHERE %2 = :KEY ORDER BY %3")
                                 .arg(table, column, r.keyColumns.join(QStringLiteral(", "))));
        st.setParameter(QStringLiteral("KEY"), personKey);
        st.open();
        r.rows = readRows(st, &r.columns);
        // Every row was selected by that one foreign-key column, so each row records it as naming
        // the person.
        r.namedIn.fill(QStringList{column}, r.rows.size());
        found.tables << r;
    }

    // CONTAINING reads the memos on the server, so only the rows that may name the surname come
    // back; whether they name it as a word is decided here.
    if (!found.surname.isEmpty()) {
        for (const PersonalData::Kind &k : PersonalData::map()) {
            if (k.freeText.isEmpty()) continue;
            const AttachmentKind *a = AttachmentKinds::find(k.table);
            const QStringList keys = a ? a->keyColumns : QStringList{};
            QStringList conditions;
            for (const QString &c : k.freeText)
                conditions << QStringLiteral("%1 CONTAINING :SURNAME").arg(c);
            // Key columns come first and memo columns after, so memo i is read at index
            // keys.size() + i.
            fb::Statement st(tx, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1")
                                     .arg(keys.join(QStringLiteral(", ")), k.freeText.join(QStringLiteral(", ")),
                                          k.table, conditions.join(QStringLiteral(" OR "))));
            st.setParameter(QStringLiteral("SURNAME"), found.surname);
            st.open();
            while (st.fetch()) {
                QStringList keyValues;
                for (int i = 0; i < keys.size(); ++i)
                    keyValues << st.value(i).toString();
                const QString key = AttachmentKinds::joinKey(keyValues);
                // The key is joined the same way as Rows::key, so it matches the entries put into
                // named.
                if (named.contains(k.table + QLatin1Char('|') + key)) continue;
                for (int i = 0; i < k.freeText.size(); ++i) {
                    const QString text = st.value(int(keys.size()) + i).toString();
                    // Each column gives at most one mention, at its first whole-word place. One
                    // row may give a mention per column.
                    const qsizetype at = wordAt(text, found.surname);
                    if (at < 0) continue;
                    found.mentions.append({&k, key, k.freeText.at(i), excerpt(text, at, found.surname.size())});
                }
            }
            st.close();
        }
    }
    // Committing ends the read-only snapshot; nothing was written.
    tx.commit();
    return found;
}
