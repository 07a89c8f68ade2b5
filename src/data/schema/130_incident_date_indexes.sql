-- Version 5. The overview counts accidents and first aid treatments by incident date and finds
-- the last reportable accident by reading the newest first, stopping at the first one.

CREATE DESCENDING INDEX IDX_ACCIDENT_INCIDENT_DATE ON ACCIDENT (INCIDENT_DATE)
^
CREATE DESCENDING INDEX IDX_FIRST_AID_INCIDENT_DATE ON FIRST_AID_TREATMENT (INCIDENT_DATE)
^
