#pragma once

#include "crv_data_export.h"

#include "data/DatasetDef.h"

#include <QVector>

// The declarations of every dataset of the data module, grouped by subject.
CRV_DATA_EXPORT QVector<DatasetDef> organisationDatasets(); // Org .. OutPer
CRV_DATA_EXPORT QVector<DatasetDef> riskDatasets();         // RA .. OutRA
CRV_DATA_EXPORT QVector<DatasetDef> incidentDatasets();     // AR .. OutRIDDOR
CRV_DATA_EXPORT QVector<DatasetDef> equipmentDatasets();    // DSEAss .. OutEqpt
CRV_DATA_EXPORT QVector<DatasetDef> actionDatasets();       // Action .. PerActions

CRV_DATA_EXPORT QVector<DatasetDef> allDatasetDefinitions();

// pFIBDataSetAR with or without the RIDDOR decision, HSE reference and death report columns,
// which a database of an older schema lacks.
CRV_DATA_EXPORT DatasetDef accidentDefinition(bool riddorColumns = true);
// pFIBDataSetOptions with or without the largest file one may attach (ATTACHMENT_LIMIT_MB), which
// a database of an older schema lacks.
CRV_DATA_EXPORT DatasetDef optionsDefinition(bool attachmentLimit = true);
// pFIBDataSetAccPer with or without the day a later death came to light (DEATH_NOTED_ON), and
// with or without the consent to share with safety representatives (CONSENT_SAFETY_REPS).
CRV_DATA_EXPORT DatasetDef injuredPersonDefinition(bool riddorColumns = true, bool consentColumn = true);
// pFIBDataSetFA with or without CONSENT_SAFETY_REPS, which a database of an older schema lacks.
CRV_DATA_EXPORT DatasetDef firstAidDefinition(bool consentColumn = true);
// pFIBDataSetPerson with or without the day the person left (LEFT_ON), which came with the consent.
CRV_DATA_EXPORT DatasetDef personDefinition(bool leftOnColumn = true);
