#pragma once

#include <QFile>
#include <QString>

// The wizards' log: one file in the user's documents folder named after the running program
// ("CRV2008R1.log"), replaced at each wizard run, one line per entry written at once:
//     <short date> <long time> D : [TdmDM] [RASave] Start
// When the file cannot be created the wizard runs on without a log.
class TLogger
{
public:
    explicit TLogger(const QString &path);
    ~TLogger();
    TLogger(const TLogger &) = delete;
    TLogger &operator=(const TLogger &) = delete;

    void Log(const QString &source, const QString &message) { write('D', source, message); }
    void LogError(const QString &source, const QString &message) { write('E', source, message); }

    bool isOpen() const { return m_file.isOpen(); }
    const QString &path() const { return m_path; }

    // The log's path: the documents folder and the executable's name with ".log".
    static QString defaultPath(const QString &documentsFolder);

private:
    void write(char level, const QString &source, const QString &message);

    QString m_path;
    QFile m_file;
};
