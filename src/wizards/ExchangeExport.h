#pragma once

#include "data/Result.h"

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

    // The assessments in the order given. Refused with the reason when the file was not written
    // (then an existing file stays as it was).
    Result<> XMLCreate(const QVector<int> &numbers, const QString &path);

    // "CRVRA_<number>_<yyyyMMddhhmm>.xml" for one assessment, "CRVRA_R<count>_..." for several.
    static QString defaultFileName(const QVector<int> &numbers);

private:
    void log(const QString &message);
    // Logs a refusal; passes the result on either way.
    Result<> logged(Result<> result);

    TdmDM &m_dm;
    ExchangeHost &m_host;
};
