#pragma once

#include "crv_schema_export.h"

#include <span>

// The kinds of record the program keeps.
enum class RecordKindId
{
    Organisation,
    Department,
    Location,
    Person,
    Equipment,
    RiskAssessment,
    Hazard,
    DSEAssessment,
    EquipmentTest,
    Accident,
    InjuredPerson,
    FirstAid,
    CaseOfDisease,
    Action,
};

// What the database holds of a kind of record: its table and key, whether it keeps files, and
// where it holds personal data. Declared here, below the data layer, because the schema's
// upgrade makes the attachment triggers from it; RecordKind adds the program's side of each kind.
struct RecordKindFacts
{
    RecordKindId id;
    const char *table; // "RISK_ASSESSMENT", also the kind's name in ATTACHMENT.RECORD_KIND
    // The primary key in order. A record kept inside another (a hazard in its assessment) leads
    // with its holder's key, so the last column is the one that finds it among its holder's.
    std::span<const char *const> keyColumns;
    const char *label; // "injured-person", as crvadmin's --kind and retention take it; empty for none
    // A kind that starts keeping files in a later schema version needs that version to install
    // the attachment triggers again (finishVersion).
    bool takesAttachments;
    // Personal data: a caption as the guide prints it (empty where the kind holds none), the
    // columns that name or describe a person, the free-text columns where people are named in
    // passing, and which of either are health data (special category).
    const char *personalCaption;
    // Column names are separated by spaces.
    const char *personal;
    const char *freeText;
    const char *health;
    // Among personal: the columns that hold a person's full name, the person's key as stored or
    // a name typed in its place. A subject access search looks for the person there.
    const char *names = "";

    // In the order crvadmin lists the kinds that keep files.
    CRV_SCHEMA_EXPORT static std::span<const RecordKindFacts> all();
    CRV_SCHEMA_EXPORT static const RecordKindFacts &of(RecordKindId id);
};
