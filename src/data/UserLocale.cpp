/*
 * Chooses the locale for showing dates: the system's, or English (United Kingdom) when the system
 * reports C; each helper rereads the system locale on every call.
 */
#include "data/UserLocale.h"

#include <QDate>

namespace UserLocale {

QLocale of(const QLocale &system)
{
    if (system.language() == QLocale::C) return QLocale(QLocale::English, QLocale::UnitedKingdom);
    return system;
}

QLocale current()
{
    return of(QLocale::system());
}

QString shortDateFormat()
{
    return current().dateFormat(QLocale::ShortFormat);
}

QString shortDate(const QDate &date)
{
    return current().toString(date, QLocale::ShortFormat);
}

} // namespace UserLocale
