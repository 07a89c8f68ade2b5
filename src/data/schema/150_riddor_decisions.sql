-- Version 7. An accident the RIDDOR rules flag can carry a recorded decision that it is not
-- reportable (the reason, and the category it answered, so that a later change of answers
-- brings the flag back), the enforcing authority's reference, and the date a later death was
-- notified.

ALTER TABLE ACCIDENT
  ADD RIDDOR_DECISION_REASON VARCHAR(200),
  ADD RIDDOR_DECIDED_CATEGORY VARCHAR(60),
  ADD RIDDOR_DECIDED_BY VARCHAR(31),
  ADD RIDDOR_DECIDED_ON TIMESTAMP,
  ADD HSE_REFERENCE VARCHAR(20),
  ADD DEATH_REPORT_DATE DATE
^

-- Who decided and when are the database's to say, like the audit columns: a client's values are
-- ignored. They follow the reason; a reason taken away takes the decision with it.
CREATE TRIGGER ACCIDENT_RIDDOR_DECISION FOR ACCIDENT
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  IF (TRIM(COALESCE(NEW.RIDDOR_DECISION_REASON, '')) = '') THEN
  BEGIN
    NEW.RIDDOR_DECISION_REASON = NULL;
    NEW.RIDDOR_DECIDED_CATEGORY = NULL;
    NEW.RIDDOR_DECIDED_BY = NULL;
    NEW.RIDDOR_DECIDED_ON = NULL;
  END
  ELSE IF (INSERTING OR NEW.RIDDOR_DECISION_REASON IS DISTINCT FROM OLD.RIDDOR_DECISION_REASON
           OR NEW.RIDDOR_DECIDED_CATEGORY IS DISTINCT FROM OLD.RIDDOR_DECIDED_CATEGORY) THEN
  BEGIN
    NEW.RIDDOR_DECIDED_BY = CURRENT_USER;
    NEW.RIDDOR_DECIDED_ON = CURRENT_TIMESTAMP;
  END
  ELSE
  BEGIN
    NEW.RIDDOR_DECIDED_BY = OLD.RIDDOR_DECIDED_BY;
    NEW.RIDDOR_DECIDED_ON = OLD.RIDDOR_DECIDED_ON;
  END
END
^

-- A death within a year of an accident already reported is notified again. An injury changed to
-- "A fatality" after the report notes the day it came to light, until the death's own report
-- date is entered; an injured person entered as a fatality is part of the first report.
ALTER TABLE ACCIDENT_INJURED_PERSON
  ADD DEATH_NOTED_ON DATE
^

CREATE TRIGGER ACCIDENT_INJURED_PERSON_DEATH FOR ACCIDENT_INJURED_PERSON
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  IF (TRIM(COALESCE(NEW.WAS_THE_INJURY, '')) <> 'A fatality' OR INSERTING) THEN
    NEW.DEATH_NOTED_ON = NULL;
  ELSE IF (TRIM(COALESCE(OLD.WAS_THE_INJURY, '')) <> 'A fatality') THEN
    NEW.DEATH_NOTED_ON = (SELECT IIF(A.REPORT_DATE IS NOT NULL
                                     AND A.INCIDENT_DATE >= DATEADD(-1 YEAR TO CURRENT_DATE), CURRENT_DATE, NULL)
                          FROM ACCIDENT A WHERE A.ACCIDENT_NBR = NEW.ACCIDENT_NBR);
  ELSE
    NEW.DEATH_NOTED_ON = OLD.DEATH_NOTED_ON;
END
^
