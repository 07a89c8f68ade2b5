-- Version 12. How long personal data is kept: one rule per kind of record, set by a supervisor.
-- A new database has no rule, so nothing is ever past its retention until one is set.

CREATE TABLE RETENTION_RULE (
  KIND        VARCHAR(20) NOT NULL,
  YEARS       INTEGER NOT NULL,
  CREATED_BY  VARCHAR(31) DEFAULT CURRENT_USER,
  CREATED_ON  TIMESTAMP,
  UPDATED_BY  VARCHAR(31) DEFAULT CURRENT_USER,
  UPDATED_ON  TIMESTAMP,
  CONSTRAINT PK_RETENTION_RULE PRIMARY KEY (KIND),
  CONSTRAINT CK_RETENTION_RULE_KIND CHECK (KIND IN ('accident', 'first-aid', 'disease', 'dse-assessment', 'person')),
  CONSTRAINT CK_RETENTION_RULE_YEARS CHECK (YEARS BETWEEN 1 AND 200)
)
^

-- The day a person was marked as left: a person's retention runs from it.
ALTER TABLE PERSON ADD LEFT_ON DATE
^

-- The injured person's or patient's answer to sharing their details with safety representatives:
-- 'Yes', 'No', or empty or NULL when not asked. Only 'Yes' shares them.
ALTER TABLE ACCIDENT_INJURED_PERSON ADD CONSENT_SAFETY_REPS VARCHAR(3)
^
ALTER TABLE FIRST_AID_TREATMENT ADD CONSENT_SAFETY_REPS VARCHAR(3)
^

-- Only a supervisor decides how long records are kept.
GRANT SELECT, INSERT, UPDATE, DELETE, REFERENCES ON RETENTION_RULE TO ROLE SUPERVISOR
^
GRANT SELECT ON RETENTION_RULE TO ROLE SYSUSER
^
GRANT SELECT ON RETENTION_RULE TO ROLE VIEWER
^
