#include "data/DatasetDefs.h"

// In the order of CRV_DATASETS.
QVector<DatasetDef> allDatasetDefinitions()
{
    return organisationDatasets() + riskDatasets() + incidentDatasets() + equipmentDatasets() + actionDatasets();
}
