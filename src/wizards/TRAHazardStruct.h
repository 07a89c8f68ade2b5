#pragma once

#include "wizards/WizardTypes.h"

#include <array>

// One area of harm of a hazard, as the rating pages show it.
struct TRARating
{
    QString likelihood, severity, riskLevel, description, controlMeasure, residualRiskLevel;
};

// What the risk assessment wizard keeps for each hazard of its list, ticked or not: the four
// ratings (harm to people, asset damage, environmental effect, reputation), the people at risk,
// the protective equipment and the hazard's actions.
struct TRAHazardStruct
{
    enum Area { HarmToPeople, AssetDamage, EnvironmentalEffect, Reputation };

    // Harm to people starts "Low", "Minor", "Trivial", residual "Trivial"; the others empty.
    TRAHazardStruct();

    std::array<TRARating, 4> areas;
    TIds PPEs;
    TIds peopleAtRisk;
    TActionsRec actions;

    // The 24 rating values in the order of the hazard table's columns.
    QStringList ratings() const;
    // Anything differs from a new hazard's details.
    bool hasEntries() const;
};
