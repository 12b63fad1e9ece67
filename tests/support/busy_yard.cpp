/*
 * Builds one isql-fb script that replaces every movement with a generated history and runs it in a
 * single session. First it adds the yard's vehicles, then inserts three batches of movements:
 * older ones, ones closed today and ones still in the yard. A final COMMIT ends the script. Counts
 * come from the shape, and times come from `stationToday()` or the server clock.
 */
#include "support/busy_yard.h"

#include "support/isql.h"
#include "support/station_clock.h"

#include <QString>

void fillBusyYard(const TestDatabase& db, const BusyYardShape& shape)
{
    // With the defaults this is 100000 - 200 - 500 = 99300 older movements.
    const int older = shape.movements - shape.inYard - shape.closedToday;
    // `SET TERM ^` lets the semicolons inside the PSQL blocks stay inside them; every statement
    // after this ends with `^`.
    QString sql = QStringLiteral("SET TERM ^ ;\nDELETE FROM MOVTOCAR^\n");
    // With I = 7 the vehicle is id 1007 with plates 'BNC-0007'.
    sql += QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
               "WHILE (I < %1) DO BEGIN "
               "INSERT INTO VEICULOCLI (ID_VEICULOCLI, DS_PLACAS, ID_VEICULOCLI_CLASS, ID_VEICULOCLI_MODELO, OP_STATUS) "
               "VALUES (1000 + :I, 'BNC-' || LPAD(:I, 4, '0'), 1, 1, 1); I = I + 1; END END")
               .arg(shape.inYard)
        + QStringLiteral("^\n");
    sql += QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T TIMESTAMP; BEGIN "
               "WHILE (I < %1) DO BEGIN "
               "T = DATEADD(-(I + 1440) MINUTE TO CAST(%3 AS TIMESTAMP)); "
               "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, "
               "DT_SAIDA, OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) "
               "VALUES (1, 0, 4, 1000 + MOD(:I, %2), :T, DATEADD(20 MINUTE TO :T), 1, IIF(MOD(:I, 17) = 0, 0, 1), "
               "MOD(:I, 2), :T, :T); I = I + 1; END END")
               .arg(older)
               .arg(shape.inYard)
               .arg(stationToday())
        + QStringLiteral("^\n");
    sql += QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T TIMESTAMP; BEGIN "
               "WHILE (I < %1) DO BEGIN "
               "T = DATEADD(I SECOND TO CAST(%3 AS TIMESTAMP)); "
               "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, "
               "DT_SAIDA, OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) "
               "VALUES (1, 0, 4, 1000 + MOD(:I, %2), :T, :T, 1, 1, 1, :T, :T); I = I + 1; END END")
               .arg(shape.closedToday)
               .arg(shape.inYard)
               .arg(stationToday())
        + QStringLiteral("^\n");
    // One open movement per yard vehicle, 1000 + I, with no DT_SAIDA and OP_STATUSMOV 0, entered
    // at the server's current time.
    sql += QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
               "WHILE (I < %1) DO BEGIN "
               "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, "
               "OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) "
               "VALUES (1, 0, 4, 1000 + :I, CURRENT_TIMESTAMP, 0, 1, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP); "
               "I = I + 1; END END")
               .arg(shape.inYard)
        + QStringLiteral("^\n");
    sql += QStringLiteral("COMMIT^\n");
    runIsql(db, sql);
}
