/*
 * Builds injured-person rows: an empty one dated now, and one made from a person's database
 * details with a computed age.
 */
#include "wizards/TIPStruct.h"

#include "data/Clock.h"

#include <QDateTime>

TIPStruct::TIPStruct()
{
    const QDateTime now = Clock::now();
    faDate = now.date();
    // To the minute, as the time box shows it.
    faTime = QTime(now.time().hour(), now.time().minute());
}

TIPStruct TIPStruct::fromPerson(const QString &empNbr, const QString &appointment, const QString &department,
                                const QDate &dob, const QString &gender, const QDate &today)
{
    TIPStruct p;
    p.age = ageText(dob, today);
    // Any gender text other than "Female" counts as Male.
    p.gender = gender == QLatin1String("Female") ? Female : Male;
    p.empNbr = empNbr;
    p.jobTitle = appointment;
    p.department = department;
    return p;
}

QString TIPStruct::ageText(const QDate &dob, const QDate &today)
{
    if (!dob.isValid())
        return {};
    // For example, years 24 apart with the birth on day 20 and today on day 10 of the same month
    // gives 24 + 0 - 10/365 ≈ 23.97, which the cast truncates to 23.
    const double years = (today.year() - dob.year()) + (today.month() - dob.month()) / 12.0 +
                         (today.day() - dob.day()) / 365.0;
    return QString::number(static_cast<int>(years));
}
