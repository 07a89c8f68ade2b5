#pragma once

#include "ShellTestDb.h"
#include "fb/Attachment.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Seeding shared by the catalogue tests: dates as the reports print them, and extra rows
// written straight into a database file.
namespace catalogue {

// A date relative to today in the reports' dd mmm yyyy (the sample records are relative too).
inline QString day(int offset, const QString &pattern = QStringLiteral("dd MMM yyyy"))
{
    return QDate::currentDate().addDays(offset).toString(pattern);
}

// Enough actions that the actions list runs to three landscape pages.
inline QStringList manyActions(int count)
{
    QStringList sql;
    for (int i = 1; i <= count; ++i)
        sql << QStringLiteral("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, PRIORITY, "
                              "COMPLETE_BY_DATE, OWNER_NAME, STATUS, STATUS_DATE) VALUES ('Training', "
                              "'Seeded action %1', 'Low', CURRENT_DATE + 30, 'Tom   Baker', 'Not Started', "
                              "CURRENT_DATE)")
                   .arg(i, 2, 10, QLatin1Char('0'));
    return sql;
}

// A new sample database with the given statements applied, closed again for another process.
inline QString demoFile(const QStringList &statements = {})
{
    const QString path = shelldb::copy(true, QStringLiteral("catalogue"));
    if (!statements.isEmpty()) shelldb::Sql(path).execAll(statements);
    return path;
}

} // namespace catalogue
