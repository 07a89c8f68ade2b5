#pragma once

#include "crv_data_export.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace fb {
class Attachment;
}

// How many years each kind of record is kept, counted from its own date, and the records kept
// longer than that. A kind without a rule is kept for ever: a new database has none.
class CRV_DATA_EXPORT RetentionRules
{
public:
    struct Kind
    {
        QString kind;       // lower-case name, as crvadmin takes it
        QString caption;    // "Accidents"
        QString table;
        QString keyColumn;
        QString dateColumn;
        QString dateCaption; // what the years count from
        int suggestedYears = 0; // 0: the law sets no minimum
        QString source;         // where the suggestion comes from
    };
    static const QVector<Kind> &kinds();
    static const Kind *kind(const QString &name);

    // A record kept past its rule: retainedUntil is its date plus the rule's years.
    struct Due
    {
        QString kind;
        QString record;
        QDate date;
        QDate retainedUntil;
    };

    // False on a database not yet upgraded to the rules.
    static bool available(fb::Attachment &att);
    // Whether this login may change the rules (the SUPERVISOR role, or the administrator).
    static bool mayChange(fb::Attachment &att);
    // Years by kind, for the kinds that have a rule. Throws fb::Error.
    static QMap<QString, int> read(fb::Attachment &att);
    // Stores every rule given in one transaction; 0 years removes a kind's rule. Unknown kinds
    // and years outside 1-200 are refused before anything is written (std::invalid_argument).
    // Throws fb::Error (no permission for a role other than SUPERVISOR).
    static void write(fb::Attachment &att, const QMap<QString, int> &years);
    // Records whose retention ended before today and that are not anonymised yet, by kind in the
    // order of kinds(), then oldest first.
    static QVector<Due> due(fb::Attachment &att, const QDate &today);

    static QStringList csvHeading();
    static QStringList csvRow(const Due &d);
    static constexpr int kMaxYears = 200;
};
