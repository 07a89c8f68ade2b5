#pragma once

#include "data/DatasetId.h"
#include "data/DatasetNames.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

// A dataset's name as code refers to it: ds::RA instead of the text ds::RA, so a
// misspelt or removed dataset fails to compile. The text stays the name a person reads;
// text lookups remain for names that arrive as text (settings, command lines).
class DatasetId
{
public:
    constexpr DatasetId() = default;
    constexpr explicit DatasetId(const char *name) : m_name(name) {}

    constexpr const char *data() const { return m_name; }
    constexpr bool isNull() const { return m_name == nullptr; }
    QLatin1StringView latin1() const { return QLatin1StringView(m_name); }
    QString toString() const { return QString::fromLatin1(m_name); }
    operator QString() const { return toString(); }
    // Without "pFIBDataSet": "RA", as the windows' record kinds and data sources name it.
    QString shortName() const { return toString().mid(11); }

    friend bool operator==(DatasetId a, DatasetId b) { return qstrcmp(a.m_name, b.m_name) == 0; }
    friend bool operator==(DatasetId a, const QString &b) { return b == a.latin1(); }

private:
    const char *m_name = nullptr;
};

namespace ds {
#define CRV_DATASET_ID(n) inline constexpr DatasetId n{"pFIBDataSet" #n};
CRV_DATASETS(CRV_DATASET_ID)
#undef CRV_DATASET_ID
} // namespace ds
