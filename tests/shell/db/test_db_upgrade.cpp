// db/upgrade.sql, run through scripts/upgrade-db.sh as a person runs it, on
// a station database made before the indexes and keys it adds: afterwards
// the database has what one made from the current schema has, and a second
// run changes nothing.
#include "db/attachment.h"
#include "db/query.h"
#include "support/isql.h"
#include "support/test_database.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// What a database made from an older db/schema.sql lacks or still has, as
// statements that take a current database back there.
const char* const kOlderSchema[] = {
    // Before the yard panel's indexes: one index on the yard status.
    "DROP INDEX IX_MOVTOCAR_PATIO;",
    "DROP INDEX IX_MOVTOCAR_SAIDAS;",
    "DROP INDEX IX_MOVTOCAR_DIA_ENTRADA;",
    "CREATE INDEX IX_MOVTOCAR_STATUSMOV ON MOVTOCAR (OP_STATUSMOV);",
    // Before the register lists' indexes: an ascending index on the client
    // name and on the load-class name, in the order of the character codes.
    "DROP INDEX IX_CLIFOR_ID_DESC;",
    "DROP INDEX IX_CLIFOR_DOC;",
    "DROP INDEX IX_CLIFOR_DOC_DESC;",
    "DROP INDEX IX_CLIFOR_UPDATE;",
    "DROP INDEX IX_CLIFOR_UPDATE_DESC;",
    "DROP INDEX IX_VEICULOCLI_ID_DESC;",
    "DROP INDEX IX_VEICULOCLI_PLACAS_DESC;",
    "DROP INDEX IX_VEICULOCLI_UPDATE;",
    "DROP INDEX IX_VEICULOCLI_UPDATE_DESC;",
    "DROP INDEX IX_SERVICOCARGA_ID_DESC;",
    "DROP INDEX IX_SERVICOCARGA_UPDATE;",
    "DROP INDEX IX_SERVICOCARGA_UPDATE_DESC;",
    "DROP INDEX IX_CLASS_CARGA_ID_DESC;",
    "DROP INDEX IX_CLASS_CARGA_UPDATE;",
    "DROP INDEX IX_CLASS_CARGA_UPDATE_DESC;",
    "DROP INDEX IX_CLIFOR_NM_PTBR;",
    "DROP INDEX IX_CLIFOR_NM_PTBR_DESC;",
    "DROP INDEX IX_SERVICOCARGA_NM_PTBR;",
    "DROP INDEX IX_SERVICOCARGA_NM_PTBR_DESC;",
    "DROP INDEX IX_CLASS_CARGA_DS_PTBR;",
    "DROP INDEX IX_CLASS_CARGA_DS_PTBR_DESC;",
    "CREATE INDEX IX_CLIFOR_NM ON CLIFOR (NM_CLIFOR);",
    "CREATE INDEX IX_CLASS_CARGA_DS ON CLASS_CARGA (DS_CLASS_CARGA);",
    // Before one registration per station id: a plain index, and a row for
    // every first run the device made.
    "ALTER TABLE UNIDADE_ESTACAO DROP CONSTRAINT UQ_UNIDADE_ESTACAO;",
    "CREATE INDEX IX_UNIDADE_ESTACAO_ID ON UNIDADE_ESTACAO (ID_UNIDADE_ESTACAO);",
    "INSERT INTO UNIDADE_ESTACAO VALUES (1, 4, 'BALANCA-01', 'computador-a');",
    "INSERT INTO UNIDADE_ESTACAO VALUES (1, 4, 'BALANCA-01', 'computador-a');",
    "INSERT INTO UNIDADE_ESTACAO VALUES (2, 4, 'BALANCA-02', 'computador-b');",
};

// A database made after the register lists' indexes and before the names
// sorted as they are read: the names' indexes in the order of the character
// codes, both ways.
const char* const kBeforeTheNamesOrder[] = {
    "DROP INDEX IX_CLIFOR_NM_PTBR;",
    "DROP INDEX IX_CLIFOR_NM_PTBR_DESC;",
    "DROP INDEX IX_SERVICOCARGA_NM_PTBR;",
    "DROP INDEX IX_SERVICOCARGA_NM_PTBR_DESC;",
    "DROP INDEX IX_CLASS_CARGA_DS_PTBR;",
    "DROP INDEX IX_CLASS_CARGA_DS_PTBR_DESC;",
    "CREATE INDEX IX_CLIFOR_NM ON CLIFOR (NM_CLIFOR);",
    "CREATE DESCENDING INDEX IX_CLIFOR_NM_DESC ON CLIFOR (NM_CLIFOR);",
    "CREATE INDEX IX_SERVICOCARGA_NM ON SERVICOCARGA (NM_SERVICOCARGA);",
    "CREATE DESCENDING INDEX IX_SERVICOCARGA_NM_DESC ON SERVICOCARGA (NM_SERVICOCARGA);",
    "CREATE INDEX IX_CLASS_CARGA_DS ON CLASS_CARGA (DS_CLASS_CARGA);",
    "CREATE DESCENDING INDEX IX_CLASS_CARGA_DS_DESC ON CLASS_CARGA (DS_CLASS_CARGA);",
};

class DatabaseUpgrade : public DatabaseTest {
protected:
    template <size_t N>
    void takeBackTo(const char* const (&olderSchema)[N])
    {
        QString sql;
        for (const char* statement : olderSchema)
            sql += QString::fromUtf8(statement) + u'\n';
        runIsql(*db, sql + QStringLiteral("COMMIT;\n"));
    }
    void takeBackToAnOlderSchema() { takeBackTo(kOlderSchema); }

    struct Run {
        int exitCode = -1;
        QString output;
    };

    Run upgrade()
    {
        QStringList args;
        if (!db->host().isEmpty())
            args << QStringLiteral("--host") << db->host();
        args << db->path();
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral(QLX_SOURCE_DIR "/scripts/upgrade-db.sh"), args);
        script.waitForFinished(-1);
        return Run{script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1,
                   QString::fromUtf8(script.readAll())};
    }

    // Every index and constraint of the database's own tables, with what
    // makes it what it is: table, kind, uniqueness, direction, expression
    // and columns.
    QStringList keysAndIndexes()
    {
        fb::Attachment conn;
        conn.setParams(db->params());
        fb::Transaction tr(conn);
        fb::Query q(conn, tr);
        q.setSql(QStringLiteral(
            "SELECT TRIM(I.RDB$RELATION_NAME) || '.' || TRIM(I.RDB$INDEX_NAME) "
            "|| ' unique=' || COALESCE(I.RDB$UNIQUE_FLAG, 0) || ' type=' || COALESCE(I.RDB$INDEX_TYPE, 0) "
            "|| ' constraint=' || COALESCE((SELECT TRIM(C.RDB$CONSTRAINT_TYPE) || ' ' || TRIM(C.RDB$CONSTRAINT_NAME) "
            "    FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME), '-') "
            "|| ' on ' || COALESCE(CAST(I.RDB$EXPRESSION_SOURCE AS VARCHAR(300)), "
            "    CAST((SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM RDB$INDEX_SEGMENTS S "
            "          WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) AS VARCHAR(500))) "
            "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"));
        QStringList all;
        for (q.open(); !q.eof(); q.next())
            all << q.field(0).asString();
        all.sort();
        return all;
    }

    QString stationRows()
    {
        return db->scalar(QStringLiteral(
            "SELECT LIST(R, ' ') FROM (SELECT ID_UNIDADE_ESTACAO || ':' || ID_DISPOSITIVO AS R "
            "FROM UNIDADE_ESTACAO ORDER BY ID_UNIDADE_ESTACAO)"));
    }
};

TEST_F(DatabaseUpgrade, AnOlderDatabaseGetsTheCurrentIndexesAndKeysAndASecondRunChangesNothing)
{
    const QStringList current = keysAndIndexes();
    takeBackToAnOlderSchema();
    ASSERT_NE(keysAndIndexes(), current) << "the older schema differs from the current one";

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const Run r = upgrade();
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        EXPECT_EQ(keysAndIndexes(), current);
        EXPECT_EQ(stationRows(), QStringLiteral("1:computador-a 2:computador-b"));
    }
}

TEST_F(DatabaseUpgrade, ADatabaseMadeBeforeTheNamesOrderGetsItsIndexes)
{
    const QStringList current = keysAndIndexes();
    takeBackTo(kBeforeTheNamesOrder);
    ASSERT_NE(keysAndIndexes(), current);
    const Run r = upgrade();
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(keysAndIndexes(), current);
}

TEST_F(DatabaseUpgrade, ADatabaseMadeFromTheCurrentSchemaIsLeftAsItIs)
{
    const QStringList current = keysAndIndexes();
    const Run r = upgrade();
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(keysAndIndexes(), current);
}

// Two devices under one station id: only a person can say which one keeps
// it. The script stops there, names the id, and the rest is kept.
TEST_F(DatabaseUpgrade, TwoDevicesUnderOneStationIdStopTheScriptNamingTheId)
{
    takeBackToAnOlderSchema();
    db->exec(QStringLiteral("INSERT INTO UNIDADE_ESTACAO VALUES (2, 4, 'BALANCA-COPIA', 'computador-c')"));
    const Run r = upgrade();
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.output.contains(QStringLiteral("UQ_UNIDADE_ESTACAO"))) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("\"ID_UNIDADE_ESTACAO\" = 2"))) << r.output.toStdString();
    EXPECT_TRUE(keysAndIndexes().join(u'\n').contains(QStringLiteral("IX_MOVTOCAR_PATIO")));

    db->exec(QStringLiteral("DELETE FROM UNIDADE_ESTACAO WHERE ID_DISPOSITIVO = 'computador-c'"));
    const Run again = upgrade();
    EXPECT_EQ(again.exitCode, 0) << again.output.toStdString();
    EXPECT_EQ(stationRows(), QStringLiteral("1:computador-a 2:computador-b"));
}

} // namespace
