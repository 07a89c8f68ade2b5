#pragma once

#include "crv_schema_export.h"

#include <QDate>
#include <QDateTime>

// The one place the program reads the date and time of day. Tests fix it, so that deadlines,
// overdue counts and everything else measured from today come out the same on any day. Built
// into the schema library, the lowest the reminders and the data module share.
class CRV_SCHEMA_EXPORT Clock
{
public:
    static QDate today();
    // Local time.
    static QDateTime now();

    // Holds the clock at at (local time) from then on; an invalid value lets it run again.
    static void setFixed(const QDateTime &at);

    // Fixes the clock for a scope and lets it run again at its end.
    class CRV_SCHEMA_EXPORT Fixed
    {
    public:
        explicit Fixed(const QDateTime &at);
        explicit Fixed(const QDate &day);
        ~Fixed();
        Fixed(const Fixed &) = delete;
        Fixed &operator=(const Fixed &) = delete;
    };
};
