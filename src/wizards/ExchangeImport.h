#pragma once

#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeReader.h"

#include <QString>
#include <QStringList>

class ExchangeHost;
class TdmDM;
struct TRiskAssessment;

// Imports the assessments of an exchange file as new assessments with new numbers. Each
// assessment is one save: it is written with its hazards, people at risk, protective equipment,
// permits and the new lookup values they need in one transaction, whole or not at all, and
// committed before the next is read. Name clashes and missing departments, locations and
// authors are resolved by the host.
class ExchangeImport
{
public:
    struct Counts
    {
        int imported = 0;    // assessments saved
        int skipped = 0;     // left out at a name clash
        int failed = 0;      // assessments not saved, none of their parts either
        int partsFailed = 0; // hazards, people at risk, PPE and permits whose failure kept their assessment out
        int total = 0;       // the assessments the file holds
        bool loaded = false; // the file passed its check; otherwise nothing was written
        QString error;       // why the file was refused, at the check or on the way; empty when read whole
        bool complete() const { return loaded && error.isEmpty() && skipped == 0 && failed == 0 && partsFailed == 0; }
    };

    ExchangeImport(TdmDM &dm, ExchangeHost &host);

    // Checks the whole file, then imports it. When the file is refused on the way (changed since
    // the check) the assessments imported before stay.
    Counts XMLLoad(ExchangeReader &file);

private:
    void importOne(ExchangeFormat::Assessment &&a);
    bool resolve(TRiskAssessment &ra);
    void XMLLoadHazards(int number, const ExchangeFormat::Assessment &a);
    void XMLLoadPermits(int number, const ExchangeFormat::Assessment &a);
    void partFailed(const QString &line, const QString &what);
    void log(const QString &message);

    TdmDM &m_dm;
    ExchangeHost &m_host;
    Counts m_counts;
    int m_done = 0;
    int m_total = 0;
    // The summary lines of the assessment being saved: shown once it is known whether it was.
    QStringList m_lines;
    QStringList m_failedLines;
};
