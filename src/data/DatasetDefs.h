#pragma once

#include "data/DatasetDef.h"

#include <QVector>

// The declarations of every dataset of the data module, grouped by subject.
QVector<DatasetDef> organisationDatasets(); // Org .. OutPer
QVector<DatasetDef> riskDatasets();         // RA .. OutRA
QVector<DatasetDef> incidentDatasets();     // AR .. OutRIDDOR
QVector<DatasetDef> equipmentDatasets();    // DSEAss .. OutEqpt
QVector<DatasetDef> actionDatasets();       // Action .. PerActions

QVector<DatasetDef> allDatasetDefinitions();
