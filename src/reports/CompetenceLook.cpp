/*
 * Turns one cell of the competence matrix into what the screen and the printed report both show: a
 * fill colour by state, a short mark that adds the days left when the cell is expiring, a tip with
 * the dates, and the counts line.
 */
#include "reports/CompetenceLook.h"

namespace reports::CompetenceLook {

using CompetenceRule::State;

QColor colour(State s)
{
    switch (s) {
    case State::Valid:
        return QColor(0xc8, 0xe6, 0xc9);
    case State::Expiring:
        return QColor(0xff, 0xe0, 0x8a);
    case State::Expired:
        return QColor(0xf4, 0xa3, 0xa3);
    case State::Missing:
        return QColor(0xd6, 0xd6, 0xd6);
    case State::NotRequired:
        // NotRequired, and any state not listed, falls through to white.
        break;
    }
    return QColor(Qt::white);
}

QString text(const CompetenceMatrix::Cell &c, const QDate &day)
{
    // Only an expiring cell adds a count: its symbol, a space, then the days left as of the given
    // day.
    if (c.state == State::Expiring)
        return CompetenceRule::symbol(c.state) + QLatin1Char(' ') +
               QString::number(CompetenceRule::daysLeft(c.dates, day));
    return CompetenceRule::symbol(c.state);
}

QString tip(const CompetenceMatrix::Cell &c)
{
    const auto date = [](const QDate &d) {
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("none");
    };
    QString text = CompetenceRule::name(c.state);
    text[0] = text[0].toUpper();
    text += c.required ? QStringLiteral(" (required)") : QStringLiteral(" (not required)");
    // The dates are added only for a held skill, and a missing date reads "none".
    if (c.held)
        text += QStringLiteral("\nQualified: %1\nRe-qualify by: %2")
                    .arg(date(c.dates.qualifiedOn), date(c.dates.requalifyBy));
    return text;
}

QString legend()
{
    return QStringLiteral("\u2713 valid    ! expiring (days left)    \u2717 expired    ? missing    framed: required");
}

QString countsText(const CompetenceMatrix::Counts &n)
{
    // The noun follows the count: 1 person, 0 people, 2 people.
    return QStringLiteral("%1 %2: %3 fully qualified, %4 expiring, %5 expired, %6 missing")
        .arg(n.people)
        .arg(n.people == 1 ? QStringLiteral("person") : QStringLiteral("people"))
        .arg(n.fullyQualified)
        .arg(n.expiring)
        .arg(n.expired)
        .arg(n.missing);
}

} // namespace reports::CompetenceLook
