-- A column of a record changed again in the same transaction: its trail row (written at the
-- first change) gets its last value when the transaction commits, not at every statement. A
-- trail row is wide, and rewriting it for each of a bulk change's statements cost more than
-- the change itself; the value waits in this narrower row, which only the trail's triggers
-- may write.

CREATE GLOBAL TEMPORARY TABLE AUDIT_PENDING (
  AUDIT_ID    BIGINT NOT NULL,
  TABLE_NAME  VARCHAR(63) CHARACTER SET ASCII NOT NULL,
  COLUMN_NAME VARCHAR(63) CHARACTER SET ASCII NOT NULL,
  RECORD_KEY  VARCHAR(250),
  CHANGED_ON  TIMESTAMP NOT NULL,
  NEW_VALUE   VARCHAR(1000),
  CONSTRAINT PK_AUDIT_PENDING PRIMARY KEY (AUDIT_ID)
) ON COMMIT DELETE ROWS
^

-- A repeated change of a column: its value for the trail row I, when that row is this
-- transaction's own row of that record and column (else TAKEN_ID is NULL and the trigger writes
-- a new row). Here, not in each trigger, as a table's trigger may name only so many tables.
CREATE PROCEDURE P_AUDIT_PENDING (AUDIT_ID BIGINT, TABLE_NAME VARCHAR(63) CHARACTER SET ASCII,
                                  COLUMN_NAME VARCHAR(63) CHARACTER SET ASCII, RECORD_KEY VARCHAR(250),
                                  NEW_VALUE VARCHAR(1000))
RETURNS (TAKEN_ID BIGINT)
AS
BEGIN
  TAKEN_ID = AUDIT_ID;
  UPDATE AUDIT_PENDING P SET P.NEW_VALUE = :NEW_VALUE, P.CHANGED_ON = CURRENT_TIMESTAMP
    WHERE P.AUDIT_ID = :AUDIT_ID AND P.TABLE_NAME = :TABLE_NAME AND P.COLUMN_NAME = :COLUMN_NAME
      AND P.RECORD_KEY = :RECORD_KEY;
  IF (ROW_COUNT = 0) THEN
    IF (EXISTS (SELECT 1 FROM AUDIT_LOG A WHERE A.AUDIT_ID = :AUDIT_ID
                AND A.RDB$RECORD_VERSION = CURRENT_TRANSACTION AND A.TABLE_NAME = :TABLE_NAME
                AND A.COLUMN_NAME = :COLUMN_NAME AND A.OPERATION = 'UPDATE' AND A.RECORD_KEY = :RECORD_KEY)) THEN
      INSERT INTO AUDIT_PENDING (AUDIT_ID, TABLE_NAME, COLUMN_NAME, RECORD_KEY, CHANGED_ON, NEW_VALUE)
        VALUES (:AUDIT_ID, :TABLE_NAME, :COLUMN_NAME, :RECORD_KEY, CURRENT_TIMESTAMP, :NEW_VALUE);
    ELSE
      TAKEN_ID = NULL;
END
^

-- Fires on a commit with retaining too, before the rows above are dropped. The trail's own
-- update trigger still allows only rows this transaction wrote.
CREATE TRIGGER AUDIT_PENDING_COMMIT
ACTIVE ON TRANSACTION COMMIT POSITION 1
AS
DECLARE I BIGINT;
DECLARE T TIMESTAMP;
DECLARE V VARCHAR(1000);
BEGIN
  FOR SELECT AUDIT_ID, CHANGED_ON, NEW_VALUE FROM AUDIT_PENDING INTO :I, :T, :V DO
    UPDATE AUDIT_LOG SET NEW_VALUE = :V, CHANGED_ON = :T WHERE AUDIT_ID = :I;
END
^

GRANT SELECT, INSERT, UPDATE ON AUDIT_PENDING TO PROCEDURE P_AUDIT_PENDING
^
GRANT SELECT ON AUDIT_LOG TO PROCEDURE P_AUDIT_PENDING
^
GRANT SELECT ON AUDIT_PENDING TO TRIGGER AUDIT_PENDING_COMMIT
^
GRANT SELECT, UPDATE ON AUDIT_LOG TO TRIGGER AUDIT_PENDING_COMMIT
^
