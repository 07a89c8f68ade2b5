#pragma once

#include "crv_data_export.h"

#include <QString>
#include <QStringList>

// The fixed answers of the accident report's questions, one table for the accident editor and
// the accident wizard, so the two cannot drift apart. Each question by the column it fills.
namespace AccidentAnswers {

enum class Question
{
    AtYourAddress, // DID_INCIDENT_HAPPEN_AT_ORG_ADDR
    Where,         // WHERE_DID_INCIDENT_HAPPEN
    WhatHappened,  // WHAT_HAPPENED
    Reportable,    // RIDDOR_REPORTABLE
    HowReported,   // RIDDOR_HOW_REPORTED
    WasThePerson,  // WAS_THE_PERSON
    WasTheInjury,  // WAS_THE_INJURY
};

// The wizard words a few answers its own way ("Explosure to fire", "wich", "No serious").
// The accident rows it has saved hold those texts, so they are kept as they are: deliberate,
// not typos waiting to be corrected.
enum class Spelling
{
    Editor,
    Wizard
};

// The answers in the order the drop-down lists offer them.
CRV_DATA_EXPORT QStringList answers(Question question, Spelling spelling = Spelling::Editor);

} // namespace AccidentAnswers
