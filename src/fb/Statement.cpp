/*
 * Converts between QVariant values and the client's raw message buffers for prepared statements. A
 * Statement rewrites :NAME markers to positional ones, prepares through its transaction's
 * attachment, and reads the input and output metadata into Column layouts whose offsets index byte
 * buffers. Parameters are encoded into the input buffer just before execute() or open(). Rows land
 * in the output buffer, and value() decodes them column by column, reading blobs through the
 * transaction. Statements register with their transaction so that it can drop their cursors when
 * it ends and free their handles before a detach.
 */
#include "fb/Statement.h"
#include "fb/Client.h"
#include "fb/Error.h"

#include <QDateTime>

#include <cmath>
#include <cstring>

namespace fb {

namespace {

constexpr int kJulianDayOfDateZero = 2400001; // ISC_DATE 0 is 17 November 1858
constexpr unsigned kTimeUnitsPerMs = 10;       // ISC_TIME counts 1/10000 s

// A non-zero scale turns each integer type into Double, and blob subtype 1 counts as text.
ColumnType columnTypeOf(unsigned sqlType, int subType, int scale)
{
    switch (sqlType) {
    case SQL_TEXT:
    case SQL_VARYING: return ColumnType::Text;
    case SQL_SHORT: return scale ? ColumnType::Double : ColumnType::SmallInt;
    case SQL_LONG: return scale ? ColumnType::Double : ColumnType::Integer;
    case SQL_INT64: return scale ? ColumnType::Double : ColumnType::BigInt;
    case SQL_FLOAT: return ColumnType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return ColumnType::Double;
    case SQL_TYPE_DATE: return ColumnType::Date;
    case SQL_TYPE_TIME: return ColumnType::Time;
    case SQL_TIMESTAMP: return ColumnType::Timestamp;
    case SQL_BLOB: return subType == 1 ? ColumnType::TextBlob : ColumnType::Blob;
    case SQL_BOOLEAN: return ColumnType::Boolean;
    default: return ColumnType::Other;
    }
}

// The status is checked once per field, after all getters for that field have run.
QVector<Column> readColumns(Firebird::IMessageMetadata *meta)
{
    Status st;
    QVector<Column> cols;
    const unsigned count = meta->getCount(st.get());
    st.check();
    cols.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = QString::fromUtf8(meta->getAlias(st.get(), i));
        c.field = QString::fromUtf8(meta->getField(st.get(), i));
        c.relation = QString::fromUtf8(meta->getRelation(st.get(), i));
        // The lowest bit of the SQL type flags nullability; clearing it lets the type match the
        // base SQL_* values.
        c.sqlType = meta->getType(st.get(), i) & ~1u;
        c.subType = meta->getSubType(st.get(), i);
        c.length = meta->getLength(st.get(), i);
        c.scale = meta->getScale(st.get(), i);
        c.charSet = meta->getCharSet(st.get(), i);
        c.offset = meta->getOffset(st.get(), i);
        c.nullOffset = meta->getNullOffset(st.get(), i);
        c.nullable = meta->isNullable(st.get(), i);
        st.check();
        c.type = columnTypeOf(c.sqlType, c.subType, c.scale);
        cols.append(c);
    }
    return cols;
}

double pow10(int e) { return std::pow(10.0, e); }

// This is the error that the parse helpers and encode() throw for input they cannot read.
Error conversionError(const QVariant &v)
{
    return Error(codes::conversion, QStringLiteral("conversion error from string \"%1\"").arg(v.toString()));
}

// A QDate or QDateTime is taken as it is. Other values are trimmed text tried against the formats
// in order, and the first valid date wins.
QDate toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    for (const char *fmt : {"dd/MM/yyyy", "yyyy-MM-dd", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(s, QLatin1String(fmt));
        if (d.isValid())
            return d;
    }
    throw conversionError(v);
}

// Works like toDate: the first format that yields a valid time wins, and text that none accepts
// throws.
QTime toTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    const QString s = v.toString().trimmed();
    for (const char *fmt : {"hh:mm:ss", "hh:mm", "h:mm", "hh:mm:ss.zzz"}) {
        const QTime t = QTime::fromString(s, QLatin1String(fmt));
        if (t.isValid())
            return t;
    }
    throw conversionError(v);
}

// Counts days from date zero; for example 2000-01-01 is Julian day 2451545, stored as 51544.
ISC_DATE encodeDate(const QDate &d) { return static_cast<ISC_DATE>(d.toJulianDay() - kJulianDayOfDateZero); }

// For example 12:00:00 is 43200000 ms, stored as 432000000 units.
ISC_TIME encodeTime(const QTime &t) { return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * kTimeUnitsPerMs; }

QDate decodeDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + kJulianDayOfDateZero); }

// Integer division drops the sub-millisecond digit.
QTime decodeTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / kTimeUnitsPerMs)); }

// Gives the integer a scaled column stores. At scale 0 doubles are rounded, while text must parse
// as an integer or as a double without fraction: "12.0" gives 12 and "12.5" throws. At other
// scales the value is multiplied by 10^-scale and rounded, so 1.5 at scale -2 gives 150.
qint64 toScaledInteger(const QVariant &v, int scale)
{
    bool ok = false;
    if (scale == 0) {
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return qint64(std::llround(v.toDouble()));
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && d == std::floor(d))
            return qint64(d);
        throw conversionError(v);
    }
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok)
        throw conversionError(v);
    return qint64(std::llround(d * pow10(-scale)));
}

// Thrown when an encoded number does not fit the column's integer width.
Error overflow() { return Error(codes::arithmetic, QStringLiteral("arithmetic exception, numeric overflow, or string truncation")); }

} // namespace

int Column::charLength() const
{
    // Charset 4 counts 4 bytes per character, 3 counts 3, and any other counts 1; a 40-byte column
    // with charset 4 holds 10 characters.
    const int width = charSet == 4 ? 4 : charSet == 3 ? 3 : 1;
    return int(length) / width;
}

QString toPositional(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    auto isNameStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isNamePart = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int start = i++;
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // At this point i is past the closing quote, or at n when none was found.
            out += QStringView(sql).mid(start, i - start);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int start = i;
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            out += QStringView(sql).mid(start, i - start);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))) {
            int j = i + 1;
            while (j < n && isNamePart(sql.at(j)))
                ++j;
            // Names are uppercased so that setParameter, which uppercases too, matches any
            // spelling.
            names->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Places become positions in order; names A, B, A give m_paramNames A, B and m_paramIndex A → {0,
// 2}, B → {1}.
Statement::Statement(Transaction &tx, const QString &sql) : m_tx(&tx), m_sql(sql)
{
    QStringList places;
    m_positional = toPositional(sql, &places);
    for (int i = 0; i < places.size(); ++i) {
        const QString &name = places.at(i);
        if (!m_paramIndex.contains(name))
            m_paramNames.append(name);
        m_paramIndex[name].append(unsigned(i));
    }
    m_paramValues.resize(m_paramNames.size());
    tx.addStatement(this);
    try {
        prepare();
    } catch (...) {
        releaseHandles();
        tx.removeStatement(this);
        throw;
    }
}

Statement::~Statement()
{
    releaseHandles();
    if (m_tx)
        m_tx->removeStatement(this);
}

// The transaction's destructor clears m_tx; from then on every call through here throws.
Transaction &Statement::transaction() const
{
    if (!m_tx)
        throw Error(codes::ioError, QStringLiteral("The database is not open"));
    return *m_tx;
}

void Statement::prepare()
{
    Transaction &tx = transaction();
    Attachment &att = tx.attachment();
    if (!att.isAttached())
        throw Error(codes::ioError, QStringLiteral("The database is not open"));
    // Prepare needs a live transaction handle, so the transaction is started here if it was not.
    tx.ensureStarted();
    Status st;
    const QByteArray text = m_positional.toUtf8();
    // 3 is the SQL dialect argument.
    m_stmt = att.raw()->prepare(st.get(), tx.raw(), text.size(), text.constData(), 3,
                                Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    // execute() branches on this flag: cursor statements go through open() and fetch().
    m_hasCursor = m_stmt->getFlags(st.get()) & Firebird::IStatement::FLAG_HAS_CURSOR;
    m_inMeta = m_stmt->getInputMetadata(st.get());
    st.check();
    m_outMeta = m_stmt->getOutputMetadata(st.get());
    st.check();
    m_inColumns = readColumns(m_inMeta);
    // The buffer is zero-filled and sized from the metadata; column offsets from readColumns index
    // into it.
    m_inBuffer.assign(m_inMeta->getMessageLength(st.get()), 0);
    m_columns = readColumns(m_outMeta);
    for (int i = 0; i < m_columns.size(); ++i) {
        // When aliases repeat, the first column keeps the name.
        if (!m_columnIndex.contains(m_columns[i].name))
            m_columnIndex.insert(m_columns[i].name, i);
    }
    m_outBuffer.assign(m_outMeta->getMessageLength(st.get()), 0);
    st.check();
}

void Statement::setParameter(const QString &name, const QVariant &value)
{
    // Names are compared uppercased; an unknown name changes nothing.
    const int idx = m_paramNames.indexOf(name.toUpper());
    if (idx >= 0)
        m_paramValues[idx] = value;
}

void Statement::clearParameters()
{
    for (QVariant &v : m_paramValues)
        v = QVariant();
}

// Writes every place of every name. A name never set still holds a null QVariant and binds as SQL
// NULL.
void Statement::encodeParameters()
{
    for (int i = 0; i < m_paramNames.size(); ++i) {
        for (unsigned pos : m_paramIndex.value(m_paramNames.at(i)))
            encode(pos, m_paramValues.at(i));
    }
}

// Writes one parameter at its offset in the input buffer and sets its null indicator: -1 for NULL,
// 0 for a value.
void Statement::encode(unsigned position, const QVariant &value)
{
    const Column &c = m_inColumns.at(int(position));
    unsigned char *buf = m_inBuffer.data();
    short *nullFlag = reinterpret_cast<short *>(buf + c.nullOffset);
    const bool isText = c.sqlType == SQL_TEXT || c.sqlType == SQL_VARYING || c.type == ColumnType::TextBlob;
    // A blank string bound to a non-text column counts as NULL, so an empty date field binds NULL
    // instead of failing conversion.
    if (value.isNull() || !value.isValid() || c.sqlType == SQL_NULL ||
        (!isText && value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())) {
        *nullFlag = -1;
        return;
    }
    *nullFlag = 0;
    unsigned char *p = buf + c.offset;
    switch (c.sqlType) {
    case SQL_VARYING:
    case SQL_TEXT: {
        // A QDate bound to a text column is written as yyyy-MM-dd; other values are written
        // through toString.
        const QByteArray bytes = value.typeId() == QMetaType::QDate ? value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8()
                                                                     : value.toString().toUtf8();
        // The UTF-8 byte count is compared with the byte length, so multi-byte text reaches the
        // limit before its character count does.
        if (unsigned(bytes.size()) > c.length)
            throw Error({codes::arithmetic, 335544914},
                        QStringLiteral("arithmetic exception, numeric overflow, or string truncation\nstring right truncation"));
        // VARCHAR takes a 2-byte length and then the bytes; CHAR is filled with spaces to its full
        // length first.
        if (c.sqlType == SQL_VARYING) {
            const unsigned short len = static_cast<unsigned short>(bytes.size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + sizeof len, bytes.constData(), len);
        } else {
            std::memset(p, ' ', c.length);
            std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        }
        break;
    }
    case SQL_SHORT: {
        const qint64 n = toScaledInteger(value, c.scale);
        // The range is checked after scaling: 400 at scale -2 becomes 40000, above 32767, and
        // throws.
        if (n < -32768 || n > 32767)
            throw overflow();
        const short s = short(n);
        std::memcpy(p, &s, sizeof s);
        break;
    }
    case SQL_LONG: {
        const qint64 n = toScaledInteger(value, c.scale);
        if (n < INT32_MIN || n > INT32_MAX)
            throw overflow();
        const qint32 s = qint32(n);
        std::memcpy(p, &s, sizeof s);
        break;
    }
    case SQL_INT64: {
        // No separate range check is made, since every value toScaledInteger returns fits in 64
        // bits.
        const qint64 n = toScaledInteger(value, c.scale);
        std::memcpy(p, &n, sizeof n);
        break;
    }
    case SQL_FLOAT: {
        bool ok = false;
        const float f = value.toFloat(&ok);
        if (!ok)
            throw conversionError(value);
        std::memcpy(p, &f, sizeof f);
        break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            throw conversionError(value);
        std::memcpy(p, &d, sizeof d);
        break;
    }
    case SQL_TYPE_DATE: {
        const ISC_DATE d = encodeDate(toDate(value));
        std::memcpy(p, &d, sizeof d);
        break;
    }
    case SQL_TYPE_TIME: {
        const ISC_TIME t = encodeTime(toTime(value));
        std::memcpy(p, &t, sizeof t);
        break;
    }
    // A QDateTime keeps its fields, a QDate gets midnight, and anything else must be ISO-8601
    // text.
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            ts.timestamp_date = encodeDate(dt.date());
            ts.timestamp_time = encodeTime(dt.time());
        } else if (value.typeId() == QMetaType::QDate) {
            ts.timestamp_date = encodeDate(value.toDate());
            ts.timestamp_time = 0;
        } else {
            const QDateTime dt = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
            if (!dt.isValid())
                throw conversionError(value);
            ts.timestamp_date = encodeDate(dt.date());
            ts.timestamp_time = encodeTime(dt.time());
        }
        std::memcpy(p, &ts, sizeof ts);
        break;
    }
    case SQL_BLOB: {
        BlobId id;
        // A BlobId is bound as it is, as an existing blob. Bytes or text are first written to a
        // new blob in this statement's transaction, and that blob's id is bound.
        if (value.canConvert<BlobId>() && value.typeId() == QMetaType::fromType<BlobId>().id())
            id = value.value<BlobId>();
        else if (value.typeId() == QMetaType::QByteArray)
            id = writeBlob(transaction(), value.toByteArray());
        else
            id = writeBlob(transaction(), value.toString().toUtf8());
        std::memcpy(p, &id.id, sizeof id.id);
        break;
    }
    case SQL_BOOLEAN: {
        // Any value that QVariant::toBool treats as true binds TRUE.
        const FB_BOOLEAN b = value.toBool() ? FB_TRUE : FB_FALSE;
        std::memcpy(p, &b, sizeof b);
        break;
    }
    default:
        throw Error(codes::conversion, QStringLiteral("Unsupported parameter type %1").arg(c.sqlType));
    }
}

// For a cursor statement this returns 1 or 0 for whether a row exists; the fetched row stays in
// the output buffer after the cursor closes. Otherwise it encodes the parameters and runs once,
// passing the output message only when there are columns.
qint64 Statement::execute()
{
    if (!m_stmt)
        throw Error(codes::ioError, QStringLiteral("The statement is not prepared"));
    Transaction &tx = transaction();
    tx.ensureStarted();
    if (m_hasCursor) {
        // A select through execute() delivers its first row only; callers use open()/fetch().
        open();
        const bool any = fetch();
        close();
        m_hasOutputRow = any;
        return any ? 1 : 0;
    }
    encodeParameters();
    Status st;
    const bool hasOutput = !m_columns.isEmpty();
    m_stmt->execute(st.get(), tx.raw(), m_inMeta, m_inBuffer.data(), hasOutput ? m_outMeta : nullptr,
                    hasOutput ? m_outBuffer.data() : nullptr);
    st.check();
    // A singleton result (RETURNING, EXECUTE PROCEDURE) is readable straight after execution.
    m_hasOutputRow = hasOutput;
    const qint64 affected = qint64(m_stmt->getAffectedRecords(st.get()));
    st.check();
    return affected;
}

// Closing any earlier cursor first lets a reopen rerun with the current parameters. Registering as
// cursor owner lets commit or rollback drop the cursor.
void Statement::open()
{
    if (!m_stmt)
        throw Error(codes::ioError, QStringLiteral("The statement is not prepared"));
    close();
    Transaction &tx = transaction();
    tx.ensureStarted();
    encodeParameters();
    Status st;
    m_cursor = m_stmt->openCursor(st.get(), tx.raw(), m_inMeta, m_inBuffer.data(), m_outMeta, 0);
    st.check();
    tx.addCursorOwner(this);
    // No row is readable until the first fetch.
    m_hasOutputRow = false;
}

// Returns false when no cursor is open. At end of data m_hasOutputRow turns false, so value() then
// yields a null QVariant.
bool Statement::fetch()
{
    if (!m_cursor)
        return false;
    Status st;
    const int rc = m_cursor->fetchNext(st.get(), m_outBuffer.data());
    st.check();
    m_hasOutputRow = rc == Firebird::IStatus::RESULT_OK;
    return m_hasOutputRow;
}

void Statement::close() { dropCursor(); }

// Closing asks the server; if that fails the handle is released locally. Either way the statement
// leaves the transaction's cursor owners.
void Statement::dropCursor() noexcept
{
    if (!m_cursor)
        return;
    // The transaction is ending; release without a server round trip when closing fails.
    Status st;
    m_cursor->close(st.get());
    if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS)
        m_cursor->release();
    m_cursor = nullptr;
    if (m_tx)
        m_tx->removeCursorOwner(this);
}

// Order is cursor, then both metadata objects, then the statement. A failing free falls back to a
// local release.
void Statement::releaseHandles() noexcept
{
    dropCursor();
    if (m_inMeta) {
        m_inMeta->release();
        m_inMeta = nullptr;
    }
    if (m_outMeta) {
        m_outMeta->release();
        m_outMeta = nullptr;
    }
    if (m_stmt) {
        Status st;
        m_stmt->free(st.get());
        if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS)
            m_stmt->release();
        m_stmt = nullptr;
    }
}

// Without a current row every column reads as NULL.
bool Statement::isNull(int column) const
{
    return !m_hasOutputRow || isNull(m_columns.at(column), m_outBuffer.data());
}

// Blob columns are read in full through the transaction on every call.
QVariant Statement::value(int column) const
{
    if (!m_hasOutputRow)
        return QVariant();
    const Column &c = m_columns.at(column);
    if (isNull(c, m_outBuffer.data()))
        return QVariant();
    QVariant v = decode(c, m_outBuffer.data());
    if (c.type == ColumnType::TextBlob)
        return readTextBlob(transaction(), v.value<BlobId>());
    if (c.type == ColumnType::Blob)
        return readBlob(transaction(), v.value<BlobId>());
    return v;
}

QVariant Statement::value(const QString &name) const
{
    // The name is looked up uppercased; a name not found gives a null QVariant.
    const int i = columnIndex(name.toUpper());
    return i < 0 ? QVariant() : value(i);
}

QVariant Statement::decode(const Column &c, const unsigned char *row)
{
    if (isNull(c, row))
        return QVariant();
    return decodeValue(c, row + c.offset);
}

// For example a VARCHAR holding "abc" takes 2 + 3 = 5 bytes; every other type takes its declared
// length.
unsigned Statement::valueSize(const Column &c, const unsigned char *row)
{
    if (c.sqlType == SQL_VARYING) {
        unsigned short len;
        std::memcpy(&len, row + c.offset, sizeof len);
        return sizeof len + len;
    }
    return c.length;
}

QVariant Statement::decodeValue(const Column &c, const unsigned char *p)
{
    switch (c.sqlType) {
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, sizeof len);
        return QString::fromUtf8(reinterpret_cast<const char *>(p + sizeof len), len);
    }
    case SQL_TEXT: {
        // CHAR is padded to its byte length; keep only the declared number of characters.
        QString s = QString::fromUtf8(reinterpret_cast<const char *>(p), int(c.length));
        const int chars = c.charLength();
        if (s.size() > chars)
            s.truncate(chars);
        return s;
    }
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, p, sizeof v);
        // A scaled value becomes a double, so 1234 at scale -2 reads as 12.34.
        return c.scale ? QVariant(v * pow10(c.scale)) : QVariant(int(v));
    }
    case SQL_LONG: {
        qint32 v;
        std::memcpy(&v, p, sizeof v);
        return c.scale ? QVariant(v * pow10(c.scale)) : QVariant(int(v));
    }
    case SQL_INT64: {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return c.scale ? QVariant(double(v) * pow10(c.scale)) : QVariant(qlonglong(v));
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, p, sizeof v);
        return double(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, p, sizeof d);
        return decodeDate(d);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, sizeof t);
        return decodeTime(t);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        // Stored timestamps carry no zone; a UTC-spec QDateTime keeps the fields as stored
        // and avoids a time zone look-up per value.
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time), Qt::UTC);
    }
    case SQL_BLOB: {
        BlobId id;
        std::memcpy(&id.id, p, sizeof id.id);
        return QVariant::fromValue(id);
    }
    case SQL_BOOLEAN: return *p != 0;
    default: return QVariant();
    }
}

// Reads 32 KiB segments and appends each one, partial segments included, until the blob reports no
// data. On an error the blob is released and the error thrown.
QByteArray Statement::readBlob(Transaction &tx, const BlobId &id)
{
    tx.ensureStarted();
    Status st;
    ISC_QUAD quad = id.id;
    Firebird::IBlob *blob = tx.attachment().raw()->openBlob(st.get(), tx.raw(), &quad, 0, nullptr);
    st.check();
    QByteArray data;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(st.get(), sizeof chunk, chunk, &got);
        if (rc == Firebird::IStatus::RESULT_ERROR) {
            blob->release();
            st.check();
        }
        if (rc == Firebird::IStatus::RESULT_NO_DATA)
            break;
        data.append(chunk, int(got));
    }
    blob->close(st.get());
    if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
        blob->release();
        st.check();
    }
    return data;
}

QString Statement::readTextBlob(Transaction &tx, const BlobId &id) { return QString::fromUtf8(readBlob(tx, id)); }

// createBlob fills id.id. The data is written in segments of at most 65535 bytes, and empty data
// yields an empty blob.
BlobId Statement::writeBlob(Transaction &tx, const QByteArray &data)
{
    tx.ensureStarted();
    Status st;
    BlobId id;
    Firebird::IBlob *blob = tx.attachment().raw()->createBlob(st.get(), tx.raw(), &id.id, 0, nullptr);
    st.check();
    int pos = 0;
    while (pos < data.size()) {
        const int len = qMin(65535, int(data.size()) - pos);
        blob->putSegment(st.get(), unsigned(len), data.constData() + pos);
        if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
            blob->release();
            st.check();
        }
        pos += len;
    }
    blob->close(st.get());
    if (st.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
        blob->release();
        st.check();
    }
    return id;
}

} // namespace fb
