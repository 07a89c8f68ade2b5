#pragma once

#include <QString>
#include <QVector>

class ExchangeHost;
class TdmDM;

// Writes chosen risk assessments, with their hazards, the hazards' people at risk and
// protective equipment, and their permits, to an exchange file. Actions are not exported.
class ExchangeExport
{
public:
    ExchangeExport(TdmDM &dm, ExchangeHost &host);

    // The assessments in the order given. False with the reason when the file was not written
    // (then an existing file stays as it was).
    [[nodiscard]] bool XMLCreate(const QVector<int> &numbers, const QString &path, QString *error);

    // "CRVRA_<number>_<yyyyMMddhhmm>.xml" for one assessment, "CRVRA_R<count>_..." for several.
    static QString defaultFileName(const QVector<int> &numbers);

private:
    void log(const QString &message);

    TdmDM &m_dm;
    ExchangeHost &m_host;
};
