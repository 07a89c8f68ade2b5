#pragma once

#include "crv_data_export.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

namespace fb {
class Attachment;
}

// The accidents as safety representatives may see them: the injured persons and first aid
// patients named, with their addresses and ages, only where they consented to it.
class CRV_DATA_EXPORT SafetyRepAccidents
{
public:
    static QString withheld() { return QStringLiteral("Withheld"); }

    struct Injured
    {
        QString name, address, age, gender, jobTitle, department, injury, partOfBody, wasTheInjury;
    };
    struct FirstAid
    {
        int number = 0;
        QDate date;
        QString name;
    };
    struct Accident
    {
        int number = 0;
        QDate date;
        QTime time;
        QString department, where, whatHappened, riddorReportable;
        QVector<Injured> injured;
        QVector<FirstAid> firstAid;
    };

    // Newest first, as the accident list. Throws fb::Error.
    static QVector<Accident> read(fb::Attachment &att);
    // Only an answer of Yes shares the details; No, blank and anything else withhold them.
    static bool consented(const QString &answer) { return answer.trimmed() == QLatin1String("Yes"); }
    // False on a database without the consent answers: then nothing is shared.
    static bool hasConsent(fb::Attachment &att);
};
