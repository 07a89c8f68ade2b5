#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

// A strict RFC 4180 reader, written from the RFC rather than from the writer under test:
// records end in CRLF, a field is either plain (no quote, comma, CR or LF) or quoted with its
// quotes doubled, and anything else is a problem.
namespace testcsv {

struct Table
{
    bool byteOrderMark = false;
    QList<QStringList> records;
    QString problem; // empty when the file is well formed
};

inline Table read(const QByteArray &bytes)
{
    Table t;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        t.byteOrderMark = true;
        body.remove(0, 3);
    }
    // A second mark is a field's text: QString::fromUtf8 would drop it as a byte-order mark.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decode(body);
    if (decode.hasError() || text.toUtf8() != body) {
        t.problem = QStringLiteral("not UTF-8");
        return t;
    }
    enum class State
    {
        FieldStart,
        Plain,
        Quoted,
        QuoteInQuoted
    } state = State::FieldStart;
    QStringList record;
    QString field;
    auto endField = [&] {
        record << field;
        field.clear();
        state = State::FieldStart;
    };
    auto endRecord = [&](qsizetype &i) {
        if (i + 1 >= text.size() || text.at(i + 1) != u'\n') {
            t.problem = QStringLiteral("CR without LF at %1").arg(i);
            return false;
        }
        ++i;
        endField();
        t.records << record;
        record.clear();
        return true;
    };
    for (qsizetype i = 0; i < text.size() && t.problem.isEmpty(); ++i) {
        const QChar c = text.at(i);
        switch (state) {
        case State::FieldStart:
            if (c == u'"') {
                state = State::Quoted;
                break;
            }
            state = State::Plain;
            [[fallthrough]];
        case State::Plain:
            if (c == u',')
                endField();
            else if (c == u'\r')
                endRecord(i);
            else if (c == u'"' || c == u'\n')
                t.problem = QStringLiteral("unquoted %1 at %2").arg(c == u'"' ? "quote" : "line feed").arg(i);
            else
                field += c;
            break;
        case State::Quoted:
            if (c == u'"')
                state = State::QuoteInQuoted;
            else
                field += c;
            break;
        case State::QuoteInQuoted:
            if (c == u'"') {
                field += c;
                state = State::Quoted;
            } else if (c == u',') {
                endField();
            } else if (c == u'\r') {
                endRecord(i);
            } else {
                t.problem = QStringLiteral("text after a closing quote at %1").arg(i);
            }
            break;
        }
    }
    if (t.problem.isEmpty() && state == State::Quoted) t.problem = QStringLiteral("quoted field not closed");
    if (t.problem.isEmpty() && (state != State::FieldStart || !record.isEmpty()))
        t.problem = QStringLiteral("last record does not end in CRLF");
    return t;
}

// The values of one column by its heading, from the records after the heading line.
inline QStringList column(const Table &t, const QString &heading)
{
    QStringList out;
    if (t.records.isEmpty()) return out;
    const qsizetype c = t.records.first().indexOf(heading);
    if (c < 0) return out;
    for (qsizetype r = 1; r < t.records.size(); ++r)
        out << t.records.at(r).value(c);
    return out;
}

} // namespace testcsv
