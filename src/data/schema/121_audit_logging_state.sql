-- A database upgraded with logging on starts with the switch-off sequence away from zero.

EXECUTE BLOCK
AS
DECLARE N BIGINT;
BEGIN
  IF (EXISTS (SELECT 1 FROM OPTIONS WHERE LOG = 'Yes')) THEN
    N = GEN_ID(SEQ_AUDIT_LOGGING, 1);
END
^
