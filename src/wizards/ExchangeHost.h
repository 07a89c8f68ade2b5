#pragma once

#include <QString>

// What an export or import run needs from whoever started it: the wizard asks its user, crvadmin
// answers from its command line. The run itself writes the log and the database.
class ExchangeHost
{
public:
    // A department, location or author the importing database lacks.
    struct Missing
    {
        enum Kind { Department = 0, Location = 1, Author = 2 };
        int kind = Department;
        int number = 0; // the new assessment's number
        QString type, name, value, forename, middleName, surname, gender;
    };

    virtual ~ExchangeHost() = default;
    // One line of the run's summary.
    virtual void summary(const QString &line) = 0;
    virtual void progress(int done, int total) = 0;
    // An assessment's name is taken: true with a free name in *newName, false to skip it.
    virtual bool renameClash(const QString &name, QString *newName) = 0;
    // The value to use instead (already in the database, or empty).
    virtual QString resolveMissing(const Missing &missing) = 0;
};
