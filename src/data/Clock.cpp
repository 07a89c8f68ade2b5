#include "data/Clock.h"

#include <QTime>

#include <atomic>
#include <limits>

namespace {

// Milliseconds since the epoch of the fixed time; the lowest value when the clock runs. Atomic,
// so that any thread may read it.
constexpr qint64 kRunning = std::numeric_limits<qint64>::min();
std::atomic<qint64> g_fixed{kRunning};

} // namespace

QDateTime Clock::now()
{
    const qint64 fixed = g_fixed.load(std::memory_order_relaxed);
    if (fixed == kRunning) return QDateTime::currentDateTime();
    return QDateTime::fromMSecsSinceEpoch(fixed);
}

QDate Clock::today()
{
    if (g_fixed.load(std::memory_order_relaxed) == kRunning) return QDate::currentDate();
    return now().date();
}

void Clock::setFixed(const QDateTime &at)
{
    g_fixed.store(at.isValid() ? at.toMSecsSinceEpoch() : kRunning, std::memory_order_relaxed);
}

Clock::Fixed::Fixed(const QDateTime &at)
{
    setFixed(at);
}

// Noon, so that no shift of the time zone's offset moves the day.
Clock::Fixed::Fixed(const QDate &day) : Fixed(QDateTime(day, QTime(12, 0))) {}

Clock::Fixed::~Fixed()
{
    setFixed(QDateTime());
}
