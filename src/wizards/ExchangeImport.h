#pragma once

#include <QString>

class ExchangeFile;
class ExchangeHost;
class TdmDM;
struct TRiskAssessment;

// Imports the assessments of a checked exchange file as new assessments with new numbers, each
// committed part by part. Name clashes and missing departments, locations and authors are
// resolved by the host. A failed save is reported in the summary and the import goes on.
class ExchangeImport
{
public:
    struct Counts
    {
        int imported = 0; // assessments saved
        int skipped = 0;  // left out at a name clash
        int failed = 0;   // assessments not saved
        int partsFailed = 0; // hazards, people at risk, PPE and permits not saved
        bool complete() const { return skipped == 0 && failed == 0 && partsFailed == 0; }
    };

    ExchangeImport(TdmDM &dm, ExchangeHost &host);

    Counts XMLLoad(const ExchangeFile &file);

private:
    bool resolve(TRiskAssessment &ra);
    void XMLLoadHazards(int number, const ExchangeFile &file, int index);
    void XMLLoadPermits(int number, const ExchangeFile &file, int index);
    void log(const QString &message);

    TdmDM &m_dm;
    ExchangeHost &m_host;
    Counts m_counts;
};
