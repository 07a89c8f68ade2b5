/*
 * Anonymises records and the rows that hang off them, together with the audit trail's copies of
 * their personal values. A Run, tied to one transaction, caches each table's columns and empties a
 * row's personal columns in place. It removes the files kept with the row and collects which trail
 * rows lose their old or new value or take a new key. finish() writes that collection to
 * AUDIT_REDACT_ROW and runs P_AUDIT_REDACT. anonymise() handles one record in one transaction;
 * anonymiseAll gives each due record its own transaction after checking it is still as listed.
 */
#include "data/Anonymiser.h"

#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/PersonalData.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QHash>
#include <QSet>

#include <stdexcept>

namespace Anonymiser {

namespace {

// Becomes the person part of the trail keys of injured persons no longer on the accident.
const QString kRedacted = QStringLiteral("[redacted]");

// What the counts and the RIDDOR list read: kept, though the map lists them as health data.
const QStringList kStatistics{
    QStringLiteral("INJURY"),         QStringLiteral("PART_OF_BODY"),       QStringLiteral("WAS_THE_INJURY"),
    QStringLiteral("WAS_THE_PERSON"), QStringLiteral("UNCONSIOUS"),         QStringLiteral("NEED_RESUSCITATION"),
    QStringLiteral("HOSPITAL_24HR"),  QStringLiteral("AMBULANCE_REQUIRED"), QStringLiteral("DISEASE_REPORTING")};

// A person's name parts make the key; the trigger writes FULL_NAME and DISPLAY_NAME from them.
const QStringList kPersonNames{QStringLiteral("FULL_NAME"), QStringLiteral("DISPLAY_NAME"), QStringLiteral("TITLE"),
                               QStringLiteral("FORENAME"),  QStringLiteral("MIDDLE_NAME"),  QStringLiteral("SURNAME")};

struct Column
{
    // type, subType and chars come from RDB$FIELDS; reference is set when the column is part of
    // one of the table's foreign keys.
    int type = 0;
    int subType = 0;
    int chars = 0;
    bool reference = false;
};

struct Redact
{
    bool oldGoes = false;
    bool newGoes = false;
    QString newKey; // null: the key stays
};

// One run: the tables' columns as the database has them, and the trail rows to redact.
class Run
{
public:
    explicit Run(fb::Transaction &tx) : m_tx(tx) {}

    // Cached per table for the run's life. The first query reads each column's type, sub-type and
    // character length. The second marks columns in any foreign key as references. A table the
    // database does not know gives an empty hash, so nothing of it is emptied.
    QHash<QString, Column> columns(const QString &table)
    {
        if (m_columns.contains(table)) return m_columns.value(table);
        QHash<QString, Column> out;
        {
            fb::Statement st(m_tx,
                             QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                                            "F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                                            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                            "WHERE RF.RDB$RELATION_NAME = :T"));
            st.setParameter(QStringLiteral("T"), table);
            st.open();
            while (st.fetch())
                out.insert(st.value(0).toString(),
                           Column{st.value(1).toInt(), st.value(2).toInt(), st.value(3).toInt()});
            st.close();
        }
        {
            fb::Statement st(
                m_tx, QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                                     "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                                     "WHERE RC.RDB$RELATION_NAME = :T AND RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"));
            st.setParameter(QStringLiteral("T"), table);
            st.open();
            while (st.fetch())
                if (out.contains(st.value(0).toString())) out[st.value(0).toString()].reference = true;
            st.close();
        }
        m_columns.insert(table, out);
        return out;
    }

    // The personal columns of a kind that are emptied. What counts and the key stay, and so does a
    // person on record (the author, an action's owner): renamed with their own record when it is
    // anonymised, they keep counting for their department.
    QStringList emptied(const QString &personalKind, const QStringList &keyColumns)
    {
        // An unknown kind throws std::invalid_argument rather than emptying nothing.
        const PersonalData::Kind *k = PersonalData::kind(personalKind);
        if (!k) throw std::invalid_argument("no personal-data kind " + personalKind.toStdString());
        const QHash<QString, Column> cols = columns(k->table);
        QStringList out;
        // The kind's personal and free-text columns are kept when they are not counted, not key
        // columns, present in the table and not references. A column in both lists appears once.
        for (const QString &c : k->personal + k->freeText)
            if (!kStatistics.contains(c) && !keyColumns.contains(c) && cols.contains(c) && !cols.value(c).reference &&
                !out.contains(c))
                out << c;
        return out;
    }

    // "[anonymised]" where it fits and there was something; NULL for dates and numbers.
    QString assignments(const QString &table, const QStringList &names)
    {
        const QHash<QString, Column> cols = columns(table);
        QStringList out;
        for (const QString &n : names) {
            const Column c = cols.value(n);
            // Only these type codes count as text; a blob counts only with sub-type 1. For
            // example, a NOTE column wide enough for kText and holding "fell" gets kText, while ''
            // or NULL stay as they are. A non-null value in a text column narrower than kText
            // becomes ''. Dates and numbers become NULL.
            const bool text = c.type == 37 || c.type == 14;
            const bool textBlob = c.type == 261 && c.subType == 1;
            QString value;
            if (!text && !textBlob)
                value = QStringLiteral("NULL");
            else if (textBlob)
                value = QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE '%2' END").arg(n, QLatin1String(kText));
            else if (c.chars >= int(qstrlen(kText)))
                value = QStringLiteral("CASE WHEN %1 IS NULL OR %1 = '' THEN %1 ELSE '%2' END")
                            .arg(n, QLatin1String(kText));
            else
                value = QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE '' END").arg(n);
            out << QStringLiteral("%1 = %2").arg(n, value);
        }
        return out.join(QStringLiteral(", "));
    }

    void add(qint64 id, bool oldGoes, bool newGoes, const QString &newKey = {})
    {
        // An entry that changes nothing is not stored.
        if (!oldGoes && !newGoes && newKey.isNull()) return;
        Redact &r = m_redact[id];
        // Flags are OR-ed, so a trail row found by several searches keeps every loss. A later
        // non-null key replaces an earlier one.
        r.oldGoes = r.oldGoes || oldGoes;
        r.newGoes = r.newGoes || newGoes;
        if (!newKey.isNull()) r.newKey = newKey;
    }

    // The trail's rows of one record: the columns emptied lose their values; the key becomes newKey
    // (keyOf, given the stored key, for keys found by prefix).
    void redactRecord(const QString &table, const QString &key, bool prefix, const QStringList &emptiedColumns,
                      const std::function<QString(const QString &)> &keyOf = {})
    {
        // With prefix set, the key matches by STARTING WITH, so "12|" finds every injured person
        // ever recorded on accident 12.
        fb::Statement st(m_tx, QStringLiteral("SELECT AUDIT_ID, RECORD_KEY, COLUMN_NAME FROM AUDIT_LOG "
                                              "WHERE TABLE_NAME = :T AND RECORD_KEY %1 :K")
                                   .arg(prefix ? QStringLiteral("STARTING WITH") : QStringLiteral("=")));
        st.setParameter(QStringLiteral("T"), table);
        st.setParameter(QStringLiteral("K"), key);
        st.open();
        while (st.fetch()) {
            // An emptied column loses both its old and new value; the record's other trail rows
            // keep theirs and only take the new key.
            const bool goes = emptiedColumns.contains(st.value(2).toString());
            const QString stored = st.value(1).toString();
            QString newKey = keyOf ? keyOf(stored) : QString();
            // A key that keyOf returns unchanged is recorded as no change.
            if (newKey == stored) newKey = QString();
            add(st.value(0).toLongLong(), goes, goes, newKey);
        }
        st.close();
    }

    void removeFiles(const QString &table, const QString &key)
    {
        // A table may carry several attachment kinds. For each file removed, m_files counts one,
        // and the file's trail rows lose their record key, file name and note.
        for (const AttachmentKind &k : AttachmentKinds::all()) {
            if (k.table != table) continue;
            for (const qint64 id : Attachments::removeWithRecord(m_tx, k, key)) {
                ++m_files;
                redactRecord(QStringLiteral("ATTACHMENT"), QString::number(id), false,
                             {QStringLiteral("RECORD_KEY"), QStringLiteral("FILE_NAME"), QStringLiteral("NOTE")});
            }
        }
    }

    Outcome finish(const QString &kind, const QString &key)
    {
        {
            fb::Statement ins(m_tx,
                              QStringLiteral("INSERT INTO AUDIT_REDACT_ROW (AUDIT_ID, OLD_GOES, NEW_GOES, NEW_KEY) "
                                             "VALUES (:I, :O, :N, :K)"));
            // QMap iterates by ascending AUDIT_ID, so the rows are inserted in trail order.
            for (auto it = m_redact.cbegin(); it != m_redact.cend(); ++it) {
                ins.setParameter(QStringLiteral("I"), it.key());
                ins.setParameter(QStringLiteral("O"), it->oldGoes ? 1 : 0);
                ins.setParameter(QStringLiteral("N"), it->newGoes ? 1 : 0);
                ins.setParameter(QStringLiteral("K"), it->newKey.isNull() ? QVariant() : QVariant(it->newKey));
                ins.execute();
            }
        }
        Outcome o;
        o.key = key;
        o.files = m_files;
        // Runs after the rows above are inserted in the same transaction. Its first two outputs
        // become the redaction number and the count of rows redacted.
        fb::Statement st(m_tx, QStringLiteral("EXECUTE PROCEDURE P_AUDIT_REDACT :KIND, :KEY"));
        st.setParameter(QStringLiteral("KIND"), kind);
        st.setParameter(QStringLiteral("KEY"), key);
        st.execute();
        o.redaction = st.value(0).toInt();
        o.rowsRedacted = st.value(1).toInt();
        return o;
    }

    fb::Transaction &tx() { return m_tx; }

private:
    fb::Transaction &m_tx;
    QHash<QString, QHash<QString, Column>> m_columns;
    QMap<qint64, Redact> m_redact;
    int m_files = 0;
};

// Runs sql with :R bound to record and returns the first column of every row as text.
QStringList keysOf(fb::Transaction &tx, const QString &sql, const QString &record)
{
    QStringList out;
    fb::Statement st(tx, sql);
    st.setParameter(QStringLiteral("R"), record);
    st.open();
    while (st.fetch())
        out << st.value(0).toString();
    st.close();
    return out;
}

// The rows of one table that belong to the record, emptied in one statement; returns their keys.
// The record's own row must be there.
QStringList emptyRows(Run &run, const QString &table, const QString &personalKind, const QString &keyColumn,
                      const QString &where, const QString &record, bool own)
{
    // Keys are cast to text so they can be passed on as the string keys the files and the trail
    // are searched by.
    const QStringList keys = keysOf(
        run.tx(),
        QStringLiteral("SELECT CAST(%1 AS VARCHAR(200)) FROM %2 WHERE %3 ORDER BY %1").arg(keyColumn, table, where),
        record);
    // The record's own row must be found exactly once. Otherwise the whole run fails with
    // fb::Error, for instance when the record was deleted since it was listed.
    if (own && keys.size() != 1)
        throw fb::Error(0,
                        QStringLiteral("%1 %2 is not there any more; someone may have deleted it.").arg(table, record));
    // The key column is never emptied, so the rows stay findable by the keys just read.
    const QStringList cols = run.emptied(personalKind, {keyColumn});
    // Files are removed before the update, under each row's key as read.
    for (const QString &k : keys)
        run.removeFiles(table, k);
    if (!keys.isEmpty()) {
        fb::Statement st(run.tx(),
                         QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, run.assignments(table, cols), where));
        st.setParameter(QStringLiteral("R"), record);
        // The update must touch exactly the rows read. A row added or removed in between throws,
        // so the run stops before finish() is reached.
        if (st.execute() != keys.size())
            throw fb::Error(0, QStringLiteral("The rows of %1 changed while they were anonymised.").arg(table));
    }
    // Each row's trail loses the emptied columns' values; the keys stay as they are.
    for (const QString &k : keys)
        run.redactRecord(table, k, false, cols);
    return keys;
}

// Injured persons are keyed by their name: each takes "[anonymised]", "[anonymised] 2", ... as
// the accident's names must differ. Rows already anonymised keep theirs.
void emptyInjured(Run &run, const QString &accident)
{
    // Injured persons are read in creation order, then by name, which fixes which one gets the
    // plain kText and which get the numbered names.
    const QString table = QStringLiteral("ACCIDENT_INJURED_PERSON");
    const QStringList names = keysOf(run.tx(),
                                     QStringLiteral("SELECT PERSON_NAME FROM %1 WHERE ACCIDENT_NBR = :R ORDER BY "
                                                    "CREATED_ON, PERSON_NAME")
                                         .arg(table),
                                     accident);
    const QString text = QLatin1String(kText);
    QSet<QString> used;
    // Names already starting with kText are kept and reserved, so new names never repeat them.
    for (const QString &n : names)
        if (n.startsWith(text)) used << n;
    const QStringList cols = run.emptied(QStringLiteral("injured-person"), {QStringLiteral("PERSON_NAME")});
    const QString sets = run.assignments(table, cols);
    QHash<QString, QString> renamed; // stored key -> key afterwards
    int next = 1;
    for (const QString &n : names) {
        QString to = n;
        if (!n.startsWith(text)) {
            // next only grows across persons. Given names "A", kText and "B": kText is reserved.
            // For "A", kText is tried, found taken, and next moves to 2, giving "kText 2". Then
            // "B" starts at 3 and gets "kText 3".
            do
                to = next == 1 ? text : QStringLiteral("%1 %2").arg(text).arg(next);
            while (++next && used.contains(to));
            used << to;
        }
        // Files are keyed by accident and name joined with |, and are removed under the name as
        // stored before the rename.
        run.removeFiles(table, accident + QLatin1Char('|') + n);
        fb::Statement st(run.tx(), QStringLiteral("UPDATE %1 SET PERSON_NAME = :TO, %2 WHERE ACCIDENT_NBR = :R AND "
                                                  "PERSON_NAME = :N")
                                       .arg(table, sets));
        st.setParameter(QStringLiteral("TO"), to);
        st.setParameter(QStringLiteral("R"), accident);
        st.setParameter(QStringLiteral("N"), n);
        // Exactly one row must match the accident and the old name; anything else means the row
        // changed since it was read.
        if (st.execute() != 1)
            throw fb::Error(0, QStringLiteral("Injured person %1 of accident %2 changed while it was anonymised.")
                                   .arg(text, accident));
        renamed.insert(accident + QLatin1Char('|') + n, accident + QLatin1Char('|') + to);
    }
    // Every person ever entered on the accident, those removed or renamed since included.
    const QString gone = accident + QStringLiteral("|") + kRedacted;
    // One prefix search covers every trail key of the accident's injured persons. Keys renamed
    // here take their new name; any other key, such as that of a person removed earlier, becomes
    // accident|kRedacted. PERSON_NAME is added so the names also go from the trail's values.
    run.redactRecord(table, accident + QLatin1Char('|'), true, cols + QStringList{QStringLiteral("PERSON_NAME")},
                     [&](const QString &stored) { return renamed.value(stored, gone); });
}

QString actionsOf(const QString &column)
{
    return QStringLiteral("%1 = :R").arg(column);
}

Outcome anonymiseRecord(Run &run, const QString &kind, const QString &record)
{
    // Normalises the record number: " 042" becomes "42", and text that is not a number becomes
    // "0".
    const QString key = QString::number(record.trimmed().toLongLong());
    if (kind == QLatin1String("accident")) {
        // For an accident: the accident itself, its injured persons, the actions of the accident
        // or of its first-aid treatments, and then those treatments.
        emptyRows(run, QStringLiteral("ACCIDENT"), kind, QStringLiteral("ACCIDENT_NBR"),
                  QStringLiteral("ACCIDENT_NBR = :R"), key, true);
        emptyInjured(run, key);
        emptyRows(run, QStringLiteral("ACTION_LIST"), QStringLiteral("action"), QStringLiteral("ACTION_NBR"),
                  QStringLiteral("ACCIDENT_NBR = :R OR FA_NBR IN (SELECT FA_NBR FROM FIRST_AID_TREATMENT WHERE "
                                 "CRV_ACCIDENT_NBR = :R)"),
                  key, false);
        emptyRows(run, QStringLiteral("FIRST_AID_TREATMENT"), QStringLiteral("first-aid"), QStringLiteral("FA_NBR"),
                  QStringLiteral("CRV_ACCIDENT_NBR = :R"), key, false);
    } else if (kind == QLatin1String("first-aid")) {
        emptyRows(run, QStringLiteral("FIRST_AID_TREATMENT"), kind, QStringLiteral("FA_NBR"),
                  QStringLiteral("FA_NBR = :R"), key, true);
        emptyRows(run, QStringLiteral("ACTION_LIST"), QStringLiteral("action"), QStringLiteral("ACTION_NBR"),
                  actionsOf(QStringLiteral("FA_NBR")), key, false);
    } else if (kind == QLatin1String("disease")) {
        emptyRows(run, QStringLiteral("CASE_OF_DISEASE"), kind, QStringLiteral("COD_NBR"),
                  QStringLiteral("COD_NBR = :R"), key, true);
        emptyRows(run, QStringLiteral("ACTION_LIST"), QStringLiteral("action"), QStringLiteral("ACTION_NBR"),
                  actionsOf(QStringLiteral("COD_NBR")), key, false);
    } else if (kind == QLatin1String("dse-assessment")) {
        emptyRows(run, QStringLiteral("DSE_ASSESSMENT"), kind, QStringLiteral("DSE_ASSESSMENT_NBR"),
                  QStringLiteral("DSE_ASSESSMENT_NBR = :R"), key, true);
        emptyRows(run, QStringLiteral("ACTION_LIST"), QStringLiteral("action"), QStringLiteral("ACTION_NBR"),
                  actionsOf(QStringLiteral("DSE_ASSESSMENT_NBR")), key, false);
    } else {
        throw std::invalid_argument("no kind of record " + kind.toStdString());
    }
    return run.finish(kind, key);
}

// The tables whose rows name a person as a reference, and which of those hold one in their key.
struct PersonColumns
{
    QHash<QString, QStringList> references; // table -> columns
    QSet<QString> keyed;                    // tables with a reference in the primary key
};

// Each row is a foreign-key column of a table whose constraint refers to a key of PERSON. The
// count is the number of that table's primary-key segments on the same column name. Any count
// above zero marks the table as keyed by a person.
PersonColumns personColumns(fb::Transaction &tx)
{
    PersonColumns out;
    fb::Statement st(
        tx,
        QStringLiteral("SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), "
                       "(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS PK JOIN RDB$INDEX_SEGMENTS PS "
                       "  ON PS.RDB$INDEX_NAME = PK.RDB$INDEX_NAME WHERE PK.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
                       "  AND PK.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND PS.RDB$FIELD_NAME = S.RDB$FIELD_NAME) "
                       "FROM RDB$RELATION_CONSTRAINTS RC "
                       "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
                       "JOIN RDB$RELATION_CONSTRAINTS U ON U.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
                       "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                       "WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND U.RDB$RELATION_NAME = 'PERSON'"));
    st.open();
    while (st.fetch()) {
        out.references[st.value(0).toString()] << st.value(1).toString();
        if (st.value(2).toInt() > 0) out.keyed << st.value(0).toString();
    }
    st.close();
    return out;
}

// The names a person had: the key now and those its renames left in the trail.
QStringList formerNames(fb::Transaction &tx, const QString &name)
{
    // The list grows while it is walked, so chains are followed: if "C" was once "B", and "B" once
    // "A", all three are found. Null and already-listed names are skipped, so a rename back and
    // forth ends.
    QStringList names{name};
    fb::Statement st(tx,
                     QStringLiteral("SELECT OLD_VALUE FROM AUDIT_LOG WHERE TABLE_NAME = 'PERSON' AND RECORD_KEY = :K "
                                    "AND COLUMN_NAME = 'FULL_NAME' AND OPERATION = 'UPDATE'"));
    for (int i = 0; i < names.size(); ++i) {
        st.setParameter(QStringLiteral("K"), names.at(i));
        st.open();
        while (st.fetch())
            if (!st.isNull(0) && !names.contains(st.value(0).toString())) names << st.value(0).toString();
        st.close();
    }
    return names;
}

Outcome anonymisePerson(Run &run, const QString &name)
{
    fb::Transaction &tx = run.tx();
    const QStringList names = formerNames(tx, name);
    // "Former employee N", N from a sequence so two supervisors never pick the same; a person
    // someone happened to call that keeps the name.
    QString renamed;
    {
        // Both statements are prepared once and reused on each attempt.
        fb::Statement next(tx, QStringLiteral("SELECT NEXT VALUE FOR SEQ_FORMER_EMPLOYEE FROM RDB$DATABASE"));
        fb::Statement taken(tx, QStringLiteral("SELECT 1 FROM PERSON WHERE FULL_NAME = :N"));
        // Draws sequence numbers until one gives a full name no person has.
        for (bool free = false; !free;) {
            next.open();
            next.fetch();
            renamed = QStringLiteral("Former employee %1").arg(next.value(0).toLongLong());
            next.close();
            taken.setParameter(QStringLiteral("N"), renamed);
            taken.open();
            free = !taken.fetch();
            taken.close();
        }
    }
    // Files go first, while the person's key is still the current name.
    run.removeFiles(QStringLiteral("PERSON"), name);
    // The name parts and derived names are excluded here, because the update below sets them
    // itself.
    const QStringList cols = run.emptied(QStringLiteral("person"), kPersonNames);
    {
        fb::Statement st(
            tx, QStringLiteral("UPDATE PERSON SET TITLE = NULL, FORENAME = 'Former', MIDDLE_NAME = 'employee', "
                               "SURNAME = :S, %1 WHERE FULL_NAME = :N")
                    .arg(run.assignments(QStringLiteral("PERSON"), cols)));
        // section(' ', 2) takes the number, so "Former employee 7" stores "7" as the surname.
        st.setParameter(QStringLiteral("S"), renamed.section(QLatin1Char(' '), 2));
        st.setParameter(QStringLiteral("N"), name);
        // Exactly one person must carry the current name; otherwise the person changed since
        // listed, and the run throws.
        if (st.execute() != 1)
            throw fb::Error(
                0,
                QStringLiteral("%1 is not there any more; someone may have renamed or deleted the person.").arg(name));
    }
    // After the rename, whose cascade has written the old name into the trail of every row that
    // names the person.
    const PersonColumns refs = personColumns(tx);
    const QStringList personal = cols + kPersonNames;
    // The new name is searched too, so trail rows already written under it take part.
    const QStringList keys = names + QStringList{renamed};
    // CONTAINING on the key catches composite keys that include the name; the equality tests catch
    // values of reference columns.
    fb::Statement st(
        tx, QStringLiteral("SELECT AUDIT_ID, TABLE_NAME, RECORD_KEY, COLUMN_NAME, OLD_VALUE, NEW_VALUE "
                           "FROM AUDIT_LOG WHERE RECORD_KEY CONTAINING :N OR OLD_VALUE = :N OR NEW_VALUE = :N"));
    for (const QString &n : keys) {
        st.setParameter(QStringLiteral("N"), n);
        st.open();
        while (st.fetch()) {
            const QString table = st.value(1).toString();
            const QString key = st.value(2).toString();
            const QString column = st.value(3).toString();
            if (table == QLatin1String("PERSON")) {
                // For PERSON rows only a whole-key match counts, since CONTAINING also matches
                // other people, as "Ann" is within "Anna". Personal columns lose both values, and
                // the key moves to the new name unless it already is that name.
                if (keys.contains(key)) {
                    const bool goes = personal.contains(column);
                    run.add(st.value(0).toLongLong(), goes, goes, key == renamed ? QString() : renamed);
                }
                continue;
            }
            // In other tables, only a reference column's value that was one of the person's names
            // is dropped; its other values stay.
            const bool reference = refs.references.value(table).contains(column);
            const bool oldGoes = reference && names.contains(st.value(4).toString());
            const bool newGoes = reference && names.contains(st.value(5).toString());
            QString newKey;
            if (refs.keyed.contains(table)) {
                // For example, key "12|J Smith" becomes "12|Former employee 7"; a key with no part
                // equal to a name is left unchanged.
                QStringList parts = key.split(QLatin1Char('|'));
                for (QString &p : parts)
                    if (names.contains(p)) p = renamed;
                if (parts.join(QLatin1Char('|')) != key) newKey = parts.join(QLatin1Char('|'));
            }
            // A row found under several names is added again; add() merges the entries.
            run.add(st.value(0).toLongLong(), oldGoes, newGoes, newKey);
        }
        st.close();
    }
    // The outcome's key is the person's new name.
    return run.finish(QStringLiteral("person"), renamed);
}

} // namespace

namespace {

Outcome anonymiseIn(fb::Transaction &tx, const QString &kind, const QString &record)
{
    Run run(tx);
    // People are anonymised by name; every other kind goes by record number.
    return kind == QLatin1String("person") ? anonymisePerson(run, record) : anonymiseRecord(run, kind, record);
}

// The record and its rule as the transaction that anonymises it sees them are still as listed:
// someone may have corrected its date, or a supervisor the rule, since the list was read.
bool stillAsListed(fb::Transaction &tx, const RetentionRules::Due &due)
{
    const RetentionRules::Kind *k = RetentionRules::kind(due.kind);
    if (!k) return false;
    // The LEFT JOIN still finds a record that has no rule; its years then read as 0 and the check
    // fails.
    fb::Statement st(tx, QStringLiteral("SELECT T.%1, R.YEARS FROM %2 T LEFT JOIN RETENTION_RULE R ON R.KIND = :KIND "
                                        "WHERE T.%3 = :R")
                             .arg(k->dateColumn, k->table, k->keyColumn));
    st.setParameter(QStringLiteral("KIND"), due.kind);
    st.setParameter(QStringLiteral("R"), due.record);
    st.open();
    const bool found = st.fetch();
    const QDate date = found ? st.value(0).toDate() : QDate();
    const int years = found ? st.value(1).toInt() : 0;
    st.close();
    // The record's date must be unchanged, and that date plus the rule's years must equal
    // retainedUntil exactly.
    return found && date == due.date && years > 0 && date.addYears(years) == due.retainedUntil;
}

} // namespace

Outcome anonymise(fb::Attachment &att, const QString &kind, const QString &record)
{
    // Everything runs in one transaction; an exception skips the commit.
    fb::Transaction tx(att);
    const Outcome o = anonymiseIn(tx, kind, record);
    tx.commit();
    return o;
}

QMap<QString, int> anonymiseAll(fb::Attachment &att, const QVector<RetentionRules::Due> &records,
                                const Progress &progress)
{
    QMap<QString, int> done;
    for (int i = 0; i < records.size(); ++i) {
        // progress receives the index and the total. Returning false stops before record i; the
        // records already done stay committed.
        if (progress && !progress(i, int(records.size()))) break;
        const RetentionRules::Due &due = records.at(i);
        fb::Transaction tx(att);
        // A record changed since listing is skipped and not counted.
        if (!stillAsListed(tx, due)) {
            tx.rollback();
            continue;
        }
        anonymiseIn(tx, due.kind, due.record);
        tx.commit();
        // done counts the anonymised records by kind.
        ++done[due.kind];
    }
    return done;
}

} // namespace Anonymiser
