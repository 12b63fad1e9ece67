-- Brings a station database made from an older db/schema.sql up to the
-- current one: the indexes and keys added since. The program runs no DDL, so
-- a database in use since before them never gets them otherwise.
--
-- Every step looks at the system tables first and does nothing when its
-- object is already as schema.sql makes it: the script may run any number of
-- times, on a new database as well as on an old one. Each step commits on
-- its own; a step that fails stops the script (isql-fb -bail) with the steps
-- before it kept, and a run after the cause is mended finishes the rest.
--
-- Run it with the program closed on every workstation of the database (an
-- index cannot be built on a table another attachment is writing):
--   scripts/upgrade-db.sh [--host HOST] PATH
-- or directly:
--   isql-fb -q -bail -i db/upgrade.sql PATH        (embedded engine)
--   isql-fb -q -bail -i db/upgrade.sql HOST:PATH   (server)
-- with the user and password in ISC_USER / ISC_PASSWORD.

SET SQL DIALECT 3;
SET TERM ^ ;

/* ---------------------------------------------------------------------
   The yard panel's indexes. They replaced the single-column index on the
   yard status, which the engine could otherwise still pick for the same
   statements.
   --------------------------------------------------------------------- */

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_MOVTOCAR_PATIO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_MOVTOCAR_PATIO ON MOVTOCAR (OP_STATUSMOV, ID_MOVTOCAR_L)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_MOVTOCAR_SAIDAS')) THEN
    EXECUTE STATEMENT 'CREATE DESCENDING INDEX IX_MOVTOCAR_SAIDAS ON MOVTOCAR (OP_STATUSMOV, DT_SAIDA)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_MOVTOCAR_DIA_ENTRADA')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_MOVTOCAR_DIA_ENTRADA ON MOVTOCAR COMPUTED BY (CAST(DT_ENTRADA AS DATE))';
  IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_MOVTOCAR_STATUSMOV')) THEN
    EXECUTE STATEMENT 'DROP INDEX IX_MOVTOCAR_STATUSMOV';
END^
COMMIT^

/* ---------------------------------------------------------------------
   One registration per station id. An older first run added a row each
   time it ran, so the same device may hold several rows under one id: all
   but one of them go first. Two devices under one id are a clash that only
   a person can settle (one of them set up from a copy of the other's
   database, say): the key then fails on UQ_UNIDADE_ESTACAO naming the id,
   and the script stops there.
   --------------------------------------------------------------------- */

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS
                  WHERE RDB$CONSTRAINT_NAME = 'UQ_UNIDADE_ESTACAO')) THEN
    DELETE FROM UNIDADE_ESTACAO A
      WHERE EXISTS (SELECT 1 FROM UNIDADE_ESTACAO B
                    WHERE B.ID_UNIDADE_ESTACAO = A.ID_UNIDADE_ESTACAO
                      AND B.ID_DISPOSITIVO IS NOT DISTINCT FROM A.ID_DISPOSITIVO
                      AND B.RDB$DB_KEY > A.RDB$DB_KEY);
END^
COMMIT^

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS
                  WHERE RDB$CONSTRAINT_NAME = 'UQ_UNIDADE_ESTACAO')) THEN
    EXECUTE STATEMENT 'ALTER TABLE UNIDADE_ESTACAO ADD CONSTRAINT UQ_UNIDADE_ESTACAO UNIQUE (ID_UNIDADE_ESTACAO)';
  -- The key's own index does the plain one's work.
  IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_UNIDADE_ESTACAO_ID')) THEN
    EXECUTE STATEMENT 'DROP INDEX IX_UNIDADE_ESTACAO_ID';
END^
COMMIT^

SET TERM ; ^
