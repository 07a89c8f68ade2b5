#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>

// A report's, pipeline's or window's name as code refers to it: rpt::RA instead of the text
// "ppReportRA", so a misspelt or removed name fails to compile. The text stays the name a person
// reads; text lookups remain for names that arrive as text (settings, command lines). Family
// keeps the kinds of name apart, so a pipeline cannot be passed where a report is meant.
template <typename Family>
class NameId
{
public:
    constexpr NameId() = default;
    constexpr explicit NameId(const char *name) : m_name(name) {}

    constexpr const char *data() const { return m_name ? m_name : ""; }
    constexpr bool isNull() const { return m_name == nullptr; }
    QLatin1StringView latin1() const { return QLatin1StringView(data()); }
    QString toString() const { return QString::fromLatin1(data()); }
    operator QString() const { return toString(); }

    friend bool operator==(NameId a, NameId b) { return qstrcmp(a.data(), b.data()) == 0; }
    friend bool operator==(NameId a, const QString &b) { return b == a.latin1(); }

private:
    const char *m_name = nullptr;
};
