/*
 * Gives a new hazard its default harm-to-people rating and flattens the four ratings into the 24
 * values of the hazard table.
 */
#include "wizards/TRAHazardStruct.h"

TRAHazardStruct::TRAHazardStruct()
{
    TRARating &harm = areas[HarmToPeople];
    harm.likelihood = QStringLiteral("Low");
    harm.severity = QStringLiteral("Minor");
    harm.riskLevel = QStringLiteral("Trivial");
    harm.residualRiskLevel = QStringLiteral("Trivial");
}

QStringList TRAHazardStruct::ratings() const
{
    QStringList out;
    // Area by area in enum order, six values each: 4 × 6 = 24.
    for (const TRARating &r : areas)
        out << r.likelihood << r.severity << r.riskLevel << r.description << r.controlMeasure << r.residualRiskLevel;
    return out;
}

bool TRAHazardStruct::hasEntries() const
{
    // The ratings of a freshly made hazard are the reference, so changing the defaults changes
    // this test with them.
    return !PPEs.isEmpty() || !peopleAtRisk.isEmpty() || !actions.isEmpty() || ratings() != TRAHazardStruct().ratings();
}
