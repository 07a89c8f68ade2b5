/*
 * Checks DisplayFormat::format against pattern strings and UserLocale::of against named Qt
 * locales. Each check is a QtTest data table: the _data slot adds typed columns and rows, and the
 * matching slot fetches them by column name and compares one result per row.
 */
#include "data/DisplayFormat.h"
#include "data/UserLocale.h"

#include <QDateTime>
#include <QTest>

class TstDisplayFormat : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds a value, a pattern and the text expected from it. The column names and types
    // must match the QFETCH calls in formats, or the row fails before comparing.
    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QDate d(2008, 3, 7);
        // The timestamp carries fields 14:05:09, which the timestamp rows below expect to see.
        const QDateTime ts(d, QTime(14, 5, 9), Qt::UTC);
        QTest::newRow("dd mmm yyyy") << QVariant(d) << "dd mmm yyyy" << "07 Mar 2008";
        QTest::newRow("dd/mm/yyyy") << QVariant(d) << "dd/mm/yyyy" << "07/03/2008";
        QTest::newRow("dd mmmm yyyy") << QVariant(d) << "dd mmmm yyyy" << "07 March 2008";
        QTest::newRow("hh:mm time") << QVariant(QTime(9, 4)) << "hh:mm" << "09:04";
        QTest::newRow("hh:nn") << QVariant(QTime(9, 4)) << "hh:nn" << "09:04";
        QTest::newRow("h:nn") << QVariant(QTime(9, 4)) << "h:nn" << "9:04";
        // After an hour field, mm reads as minutes (05), not as the month (03), although the same
        // letters give the month in the date part.
        QTest::newRow("timestamp minutes after hours") << QVariant(ts) << "dd/mm/yyyy hh:mm" << "07/03/2008 14:05";
        QTest::newRow("timestamp seconds") << QVariant(ts) << "dd mmm yyyy hh:mm:ss" << "07 Mar 2008 14:05:09";
        // AMPM switches hh to a twelve-hour clock: 14 becomes 02 and the marker reads PM.
        QTest::newRow("am pm") << QVariant(ts) << "dd.mm.yyyy hh:mm AMPM" << "07.03.2008 02:05 PM";
        QTest::newRow("grouped number") << QVariant(1234567.5) << "#,##0.00" << "1,234,567.50";
        // 2.26 kept to one place rounds up to 2.3. A value under 1,000 gets no group separator.
        QTest::newRow("one decimal") << QVariant(2.26) << "#,##0.0" << "2.3";
        // An empty QVariant gives empty text whatever the pattern.
        QTest::newRow("null") << QVariant() << "dd/mm/yyyy" << "";
    }
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(DisplayFormat::format(value, pattern), expected);
    }

    // The user's short dates and figures: the locale's own, and the UK's where the locale is
    // C or POSIX.
    void userLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("figure");
        QTest::newRow("C") << "C"
                           << "13/12/2026"
                           << "16,666.7";
        QTest::newRow("POSIX") << "POSIX"
                               << "13/12/2026"
                               << "16,666.7";
        QTest::newRow("en_GB") << "en_GB"
                               << "13/12/2026"
                               << "16,666.7";
        QTest::newRow("en_US") << "en_US"
                               << "12/13/26"
                               << "16,666.7";
        QTest::newRow("de_DE") << "de_DE"
                               << "13.12.26"
                               << "16.666,7";
    }
    void userLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, figure);
        // Day 13 cannot be a month, so each row shows whether the locale puts the day or the month
        // first.
        const QLocale l = UserLocale::of(QLocale(locale));
        QCOMPARE(l.toString(QDate(2026, 12, 13), QLocale::ShortFormat), date);
        QCOMPARE(l.toString(16666.7, 'f', 1), figure);
    }
};

QTEST_GUILESS_MAIN(TstDisplayFormat)
#include "tst_displayformat.moc"
