/*
 * Runs fb::Attachment, fb::Transaction and fb::Query against a test database. It covers typed
 * binds and reads by name, WIN1252 conversion, counts of rows changed, isolation between
 * transactions, error messages, disconnecting and reattaching, plans, collation, long texts and
 * scaled numbers. Each test gets one attachment with two transactions on it, and one query on each
 * transaction. That lets q2 read what q1 has or has not committed. Statements connect on demand,
 * so no test calls connect before its first query.
 */
#include "db/attachment.h"
#include "db/error.h"
#include "db/query.h"
#include "support/test_database.h"

#include <firebird/Interface.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The error the work raises; a test failure when it raises none.
fb::Error raisedBy(const std::function<void()>& work)
{
    // Returns a copy of the fb::Error that work raised. Any other exception passes through.
    try {
        work();
    } catch (const fb::Error& e) {
        return e;
    }
    // If work returns normally, the test is marked failed but keeps going. An error with an empty
    // message is returned so the caller's checks can still run.
    ADD_FAILURE() << "expected an fb::Error";
    return fb::Error(QString());
}

class QueryTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // If the base setup skipped the test or failed fatally, db is not read.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Only the parameters are set here. The first statement opens the attachment.
        conn.setParams(db->params());
    }

    fb::Attachment conn;
    // Declared after conn, so conn is built before the transactions and queries that are given it.
    fb::Transaction tr1{conn};
    fb::Transaction tr2{conn};
    fb::Query q1{conn, tr1};
    fb::Query q2{conn, tr2};
};

TEST_F(QueryTest, TypedBindsReadBackByColumnName)
{
    // One row with one column for each bound type. Each CAST tells the engine the parameter's
    // type. NUM is a literal, so the scaled read is checked without a bind.
    q1.setSql(QStringLiteral(
        "SELECT CAST(:I AS INTEGER) AS I, CAST(:D AS DOUBLE PRECISION) AS D, CAST(:T AS VARCHAR(40)) AS T, "
        "CAST(:DT AS DATE) AS DT, CAST(:TS AS TIMESTAMP) AS TS, CAST(:TM AS TIME) AS TM, "
        "CAST(:N AS VARCHAR(5)) AS N, CAST(12.34 AS NUMERIC(15,2)) AS NUM, CAST(:B AS BLOB SUB_TYPE BINARY) AS B "
        "FROM RDB$DATABASE;"));
    q1.paramByName(QStringLiteral("i")).setInteger(-42);
    q1.paramByName(QStringLiteral("D")).setDouble(1234.5);
    q1.paramByName(QStringLiteral("T")).setText(QStringLiteral("Ação São João"));
    q1.paramByName(QStringLiteral("DT")).setDate(QDate(2026, 12, 12));
    q1.paramByName(QStringLiteral("TS")).setDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    q1.paramByName(QStringLiteral("TM")).setTime(QTime(23, 59, 58));
    q1.paramByName(QStringLiteral("N")).setNull();
    // Built with an explicit length, so the leading zero byte does not end the value.
    q1.paramByName(QStringLiteral("B")).setBlob(QByteArray("\x00\xff\x10", 3));
    q1.open();
    ASSERT_FALSE(q1.eof());
    EXPECT_EQ(q1.fieldByName(QStringLiteral("i")).asInteger(), -42);
    EXPECT_EQ(q1.fieldByName(QStringLiteral("I")).asString(), QStringLiteral("-42"));
    EXPECT_EQ(q1.fieldByName(QStringLiteral("D")).asFloat(), 1234.5);
    EXPECT_EQ(q1.fieldByName(QStringLiteral("T")).asString(), QStringLiteral("Ação São João"));
    EXPECT_EQ(q1.fieldByName(QStringLiteral("DT")).asDate(), QDate(2026, 12, 12));
    // A timestamp reads as text with a space between date and time, and with no fraction.
    EXPECT_EQ(q1.fieldByName(QStringLiteral("TS")).asString(), QStringLiteral("2026-01-02 03:04:05"));
    EXPECT_EQ(q1.fieldByName(QStringLiteral("TM")).asTime(), QTime(23, 59, 58));
    EXPECT_TRUE(q1.fieldByName(QStringLiteral("N")).isNull());
    // A null field reads as an empty QString.
    EXPECT_EQ(q1.fieldByName(QStringLiteral("N")).asString(), QString());
    EXPECT_EQ(q1.fieldByName(QStringLiteral("NUM")).asFloat(), 12.34);
    EXPECT_EQ(q1.fieldByName(QStringLiteral("B")).asBlob(), QByteArray("\x00\xff\x10", 3));
    q1.next();
    EXPECT_TRUE(q1.eof());
    // Once past the last row, an unknown name still throws instead of giving a placeholder.
    EXPECT_THROW(q1.fieldByName(QStringLiteral("NOPE")), fb::Error);
    EXPECT_THROW(q1.paramByName(QStringLiteral("NOPE")), fb::Error);
}

TEST_F(QueryTest, TextOutsideWin1252BecomesQuestionMarkWithoutError)
{
    // MATCHING on the key lets the same statement run twice below on the same row.
    q1.setSql(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES (:ID, :DS) "
                             "MATCHING (ID_PARAMETRO);"));
    q1.paramByName(QStringLiteral("ID")).setText(QStringLiteral("pTESTE"));
    // The arrow, the approximation sign and the CJK character have no WIN1252 byte and are stored
    // as "?". The euro sign has one, so it comes back.
    q1.paramByName(QStringLiteral("DS")).setText(QStringLiteral("Peso → 10 kg ≈ €5 中"));
    q1.execSql();
    tr1.commit();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = 'pTESTE'")),
              QStringLiteral("Peso ? 10 kg ? €5 ?"));

    // The five bytes WIN1252 leaves unassigned go and come back as the C1
    // controls of the same number.
    q1.paramByName(QStringLiteral("DS")).setText(QStringLiteral("\u0081\u008D\u008F\u0090\u009D"));
    q1.execSql();
    tr1.commit();
    // An OCTET_LENGTH of 5 shows that each control is stored as one byte.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT OCTET_LENGTH(DS_PARAMETRO) || '|' || DS_PARAMETRO FROM PARAMETRO "
                                        "WHERE ID_PARAMETRO = 'pTESTE'")),
              QStringLiteral("5|\u0081\u008D\u008F\u0090\u009D"));
}

TEST_F(QueryTest, SameNameTwiceAndInsertReturning)
{
    q1.setSql(QStringLiteral(
        "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, "
        "QT_PESO_ENTRADA, OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) VALUES (1, 0, 1, 1, "
        "CURRENT_TIMESTAMP, 0, 0, 1, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP) RETURNING ID_MOVTOCAR_L;"));
    q1.execSql();
    // After execSql of INSERT ... RETURNING, the returned column is read as a field without
    // calling open.
    const qint64 id = q1.fieldByName(QStringLiteral("ID_MOVTOCAR_L")).asInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(q1.rowsAffected(), 1);
    tr1.commit();

    // One bind serves both :IDLPK positions, because the name list holds IDLPK twice.
    q1.setSql(QStringLiteral("UPDATE MOVTOCAR SET ID_MOVTOCAR_LPK = :IDLPK WHERE ID_MOVTOCAR_L = :IDLPK;"));
    q1.paramByName(QStringLiteral("IDLPK")).setInteger(id);
    q1.execSql();
    EXPECT_EQ(q1.rowsAffected(), 1);
    tr1.commit();

    // Only LPK is set, so WPK stays null and COALESCE gives 0. For an id of 7 the expected text is
    // "7/0".
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_MOVTOCAR_LPK || '/' || COALESCE(ID_MOVTOCAR_WPK, 0) FROM MOVTOCAR "
                                        "WHERE ID_MOVTOCAR_L = %1").arg(id)),
              QStringLiteral("%1/0").arg(id));
}

// A statement kept prepared and run row after row: each run's count is its
// own, whether or not the run before was asked for it; once the statement is
// closed its count is refused rather than given wrong.
TEST_F(QueryTest, TheCountOfRowsChangedIsTheLastRunsWhileTheStatementLives)
{
    // Three rows share the prefix pQLX, so STARTING WITH 'pQLX' matches all three.
    for (const char* id : {"pQLX1", "pQLX2", "pQLX3"}) {
        q1.setSql(QStringLiteral("INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES (:ID, 'x');"));
        q1.paramByName(QStringLiteral("ID")).setText(QLatin1String(id));
        q1.execSql();
    }
    // From here on the same UPDATE text is run again and again with the statement kept prepared.
    q1.setKeepPrepared(true);
    const struct {
        const char* prefix;
        bool ask;
        qint64 count;
    } runs[] = {{"pQLX", true, 3}, {"pQLX1", false, 1}, {"pNADA", true, 0}, {"pQLX2", true, 1}, {"pQLX", false, 3}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.prefix);
        q1.setSql(QStringLiteral("UPDATE PARAMETRO SET DS_PARAMETRO = :DS WHERE ID_PARAMETRO STARTING WITH :P;"));
        q1.paramByName(QStringLiteral("DS")).setText(QLatin1String(run.prefix));
        q1.paramByName(QStringLiteral("P")).setText(QLatin1String(run.prefix));
        q1.execSql();
        if (run.ask) {
            EXPECT_EQ(q1.rowsAffected(), run.count);
            // Asked twice, to show that reading the count does not use it up.
            EXPECT_EQ(q1.rowsAffected(), run.count);
        }
    }
    tr1.commit();
    // The commit closes the kept statement, so its count is refused with this message.
    EXPECT_EQ(raisedBy([&] { (void)q1.rowsAffected(); }).message(),
              QStringLiteral("The count of rows changed was asked for after its statement was closed"));
    // The final run set every pQLX row's text to "pQLX".
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(DS_PARAMETRO, ' ') FROM (SELECT DS_PARAMETRO FROM PARAMETRO "
                                        "WHERE ID_PARAMETRO STARTING WITH 'pQLX' ORDER BY ID_PARAMETRO)")),
              QStringLiteral("pQLX pQLX pQLX"));

    // A count asked for before the end stays known after it.
    q1.setSql(QStringLiteral("DELETE FROM PARAMETRO WHERE ID_PARAMETRO STARTING WITH 'pQLX';"));
    q1.execSql();
    EXPECT_EQ(q1.rowsAffected(), 3);
    tr1.commit();
    // The count was read before the commit, so it is still known after it.
    EXPECT_EQ(q1.rowsAffected(), 3);
}

TEST_F(QueryTest, TransactionsOnOneAttachmentCommitAndRollBackApart)
{
    // Runs on q2 under tr2, a separate transaction, so it sees only what tr1 has committed.
    auto count = [&] {
        q2.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM EMAIL_DEST;"));
        q2.open();
        const qint64 n = q2.fieldByName(QStringLiteral("N")).asInteger();
        q2.close();
        return n;
    };
    const qint64 before = count();

    q1.setSql(QStringLiteral("INSERT INTO EMAIL_DEST (DS_EMAIL) VALUES (:E);"));
    q1.paramByName(QStringLiteral("E")).setText(QStringLiteral("a@b.c"));
    q1.execSql();
    // Without a commit, q2's transaction must not see this insert.
    EXPECT_EQ(count(), before) << "another transaction must not see an uncommitted row";
    tr1.rollback();
    EXPECT_EQ(count(), before);

    // The same statement with the same bind, run again after the rollback.
    q1.execSql();
    tr1.commit();
    EXPECT_EQ(count(), before + 1);
}

TEST_F(QueryTest, FailuresCarryTheServersMessage)
{
    q1.setSql(QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE;"));
    // The open fails at prepare. The error names the table, carries a nonzero engine code and
    // leaves the query closed.
    const fb::Error e = raisedBy([&] { q1.open(); });
    EXPECT_NE(e.message().indexOf(QStringLiteral("TABELA_QUE_NAO_EXISTE")), -1) << e.what();
    EXPECT_NE(e.gdsCode(), 0);
    EXPECT_FALSE(q1.isOpen());

    fb::Attachment missing;
    fb::ConnectParams p = db->params();
    // Points at a file that does not exist, so connect throws and connected stays false.
    p.path += QStringLiteral(".nao-existe");
    missing.setParams(p);
    EXPECT_THROW(missing.connect(), fb::Error);
    EXPECT_FALSE(missing.connected());
}

TEST_F(QueryTest, DisconnectClosesQueriesAndAStatementReconnects)
{
    q1.setSql(QStringLiteral("INSERT INTO EMAIL_DEST (DS_EMAIL) VALUES ('nao@gravado');"));
    q1.execSql(); // not committed
    q2.setSql(QStringLiteral("SELECT ID_PARAMETRO FROM PARAMETRO;"));
    q2.open();
    ASSERT_TRUE(q2.isOpen());

    // Disconnecting closes q2's cursor and ends tr1 without committing it.
    conn.disconnect();
    EXPECT_FALSE(q2.isOpen());
    EXPECT_FALSE(tr1.active());

    q2.setSql(QStringLiteral("SELECT COUNT(*) FROM EMAIL_DEST WHERE DS_EMAIL = 'nao@gravado';"));
    // Opening after the disconnect reconnects. A count of 0 proves the uncommitted insert was
    // dropped.
    q2.open();
    EXPECT_TRUE(conn.connected());
    EXPECT_EQ(q2.field(0).asInteger(), 0) << "disconnecting must not commit";
}

// The attachment may close long after the unit of work that used it: when
// it has waited idle, or at the end of the program while a unit of work is
// open. The same statement objects then run again on a fresh attachment,
// whatever they held when it closed (an open cursor, a read-only
// transaction kept waiting with the attachment).
TEST_F(QueryTest, StatementsRunAgainAfterTheAttachmentClosed)
{
    // Each case closes the attachment a different way. In every case q1 holds an open cursor on
    // tr1 and q2 one on the read-only tr2.
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"closed after waiting idle",
         [&] {
             // With keep-attached set, disconnect leaves the attachment up; only detach ends it.
             conn.disconnect();
             EXPECT_TRUE(conn.attached());
             conn.detach();
         }},
        {"closed with the unit of work open", [&] { conn.detach(); }},
        {"closed by a statement run between units of work",
         [&] {
             conn.disconnect();
             q2.setSql(QStringLiteral("SELECT ID_PARAMETRO FROM PARAMETRO;"));
             q2.open();
             conn.detach();
         }},
    };
    // Keep-attached makes disconnect and detach separate steps, as the first case needs.
    conn.setKeepAttached(true);
    tr2.setReadOnly(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        q1.setSql(QStringLiteral("SELECT ID_PARAMETRO FROM PARAMETRO ORDER BY ID_PARAMETRO;"));
        q1.open();
        q2.setSql(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO WHERE ID_PARAMETRO > :ID;"));
        q2.paramByName(QStringLiteral("ID")).setText(QStringLiteral("a"));
        q2.open();
        ASSERT_TRUE(q1.isOpen() && q2.isOpen());

        c.close();
        EXPECT_FALSE(conn.attached());
        EXPECT_FALSE(q1.isOpen());
        EXPECT_FALSE(q2.isOpen());

        // Each query is opened twice, so reopening on the fresh attachment works as well as the
        // first open.
        for (fb::Query* q : {&q1, &q2}) {
            q->setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE;"));
            q->open();
            EXPECT_EQ(q->field(0).asInteger(), 1);
            q->open();
            EXPECT_EQ(q->field(0).asInteger(), 1);
        }
        // Ends the case's unit of work before the next case opens both queries again.
        conn.disconnect();
    }
}

// The engine refuses to detach while a transaction is open; one this layer
// does not know of stands for a rollback that failed. Letting the interface
// go ends the attachment in the engine all the same: nothing of it stays.
TEST_F(QueryTest, AnAttachmentThatRefusesToDetachIsGoneAllTheSame)
{
    q1.setSql(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE;"));
    q1.open();
    const QString id = q1.field(0).asString();
    tr1.commit();
    // This transaction is started directly through the engine interface, so fb::Attachment does
    // not know of it.
    Firebird::IStatus* status = Firebird::fb_get_master_interface()->getStatus();
    Firebird::ThrowStatusWrapper st(status);
    Firebird::ITransaction* unknown = conn.handle()->startTransaction(&st, 0, nullptr);

    // Detach runs even with the unknown transaction open. MON$ATTACHMENTS then shows no row for
    // the old id.
    conn.detach();
    EXPECT_FALSE(conn.attached());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id)),
              QStringLiteral("0"));
    // The transaction interface and the status are released only after the attachment is gone.
    unknown->release();
    status->dispose();
}

TEST_F(QueryTest, PlanIsTheEnginesAndTheStatementDoesNotRun)
{
    q1.setSql(QStringLiteral("UPDATE PARAMETRO PAR SET DS_PARAMETRO = 'mudado' WHERE PAR.ID_PARAMETRO = :IDPAR;"));
    // plan() returns the engine's plan text without running the UPDATE. The count of 0 after the
    // commit confirms nothing changed.
    EXPECT_EQ(q1.plan(), QStringLiteral("PLAN (PAR INDEX (PK_PARAMETRO))"));
    q1.setSql(QStringLiteral("SELECT P.ID_PARAMETRO FROM PARAMETRO P ORDER BY P.DS_PARAMETRO;"));
    EXPECT_EQ(q1.plan(), QStringLiteral("PLAN SORT (P NATURAL)"));
    EXPECT_FALSE(q1.isOpen());
    tr1.commit();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO WHERE DS_PARAMETRO = 'mudado'")),
              QStringLiteral("0"));

    q1.setSql(QStringLiteral("SELECT X FROM TABELA_QUE_NAO_EXISTE;"));
    // A statement that cannot be prepared gives no plan but an fb::Error.
    EXPECT_THROW(q1.plan(), fb::Error);
}

TEST_F(QueryTest, PtBrCollationIgnoresCaseAndAccentsButTheDefaultDoesNot)
{
    // The same LIKE is run under WIN_PTBR and under the default collation.
    q1.setSql(QStringLiteral("SELECT "
                             "IIF(CAST('JOÃO da Silva' AS VARCHAR(40)) COLLATE WIN_PTBR LIKE '%joao%', 1, 0) AS PTBR, "
                             "IIF(CAST('JOÃO da Silva' AS VARCHAR(40)) LIKE '%joao%', 1, 0) AS PLAIN "
                             "FROM RDB$DATABASE;"));
    q1.open();
    EXPECT_EQ(q1.fieldByName(QStringLiteral("PTBR")).asInteger(), 1);
    EXPECT_EQ(q1.fieldByName(QStringLiteral("PLAIN")).asInteger(), 0);
}

TEST_F(QueryTest, TextBlobsAndLongTexts)
{
    // The second is longer than any text parameter and than one blob segment.
    for (const QString& body : {QStringLiteral("<p>Relatório {PERIODO}</p>").repeated(400), QString(65540, u'x')}) {
        SCOPED_TRACE(body.size());
        q1.setSql(QStringLiteral("INSERT INTO LOGPROC (DT_LOGPROC, ID_UNIDADE_ESTACAO, DS_LOGPROC) "
                                 "VALUES (CURRENT_TIMESTAMP, 1, :DS) RETURNING ID_LOGPROC;"));
        q1.paramByName(QStringLiteral("DS")).setText(body);
        q1.execSql();
        const qint64 id = q1.fieldByName(QStringLiteral("ID_LOGPROC")).asInteger();
        tr1.commit();
        q2.setSql(QStringLiteral("SELECT DS_LOGPROC FROM LOGPROC WHERE ID_LOGPROC = :ID;"));
        q2.paramByName(QStringLiteral("ID")).setInteger(id);
        q2.open();
        // The whole text must come back unchanged, at either length.
        EXPECT_EQ(q2.fieldByName(QStringLiteral("DS_LOGPROC")).asString(), body);
    }
}


// Scaled numbers are the integer the engine keeps divided by a power of ten,
// so they read as the same double the decimal literal gives.
TEST_F(QueryTest, ScaledNumbersReadExactly)
{
    struct Case {
        const char* expression; // SMALLINT, INTEGER and BIGINT storage, both signs
        double expected;
        const char* text;
    };
    const Case cases[] = {
        {"CAST(0.35 AS NUMERIC(15,2))", 0.35, "0.35"},
        {"CAST(-0.35 AS DECIMAL(18,2))", -0.35, "-0.35"},
        {"CAST(1.1 AS NUMERIC(4,1))", 1.1, "1.1"},
        {"CAST(0.3 AS NUMERIC(9,1))", 0.3, "0.3"},
        {"CAST(-2.675 AS NUMERIC(9,3))", -2.675, "-2.675"},
        {"CAST(1234567.8901 AS NUMERIC(18,4))", 1234567.8901, "1234567.8901"},
        {"CAST(0.07 AS DECIMAL(4,2))", 0.07, "0.07"},
        {"CAST(12 AS NUMERIC(15,2))", 12.0, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        q1.setSql(QStringLiteral("SELECT %1 AS V FROM RDB$DATABASE;").arg(QLatin1String(c.expression)));
        q1.open();
        const fb::Field& v = q1.fieldByName(QStringLiteral("V"));
        // Compared with EXPECT_EQ, not a tolerance, so a read that multiplied by 0.01 instead of
        // dividing by 100 would fail for 0.35.
        EXPECT_EQ(v.asFloat(), c.expected); // exactly, not within a tolerance
        EXPECT_EQ(v.asString(), QLatin1String(c.text));
    }
}

// A text parameter holds at most 32,765 bytes; a longer text must not be cut
// to what fits in the length word (a blob parameter takes any length: see
// TextBlobsAndLongTexts).
TEST_F(QueryTest, TextTooLongForATextParameterIsRefused)
{
    // 32,765 one-byte characters, exactly the limit, are accepted and come back whole.
    q1.setSql(QStringLiteral("SELECT CHAR_LENGTH(CAST(:T AS VARCHAR(32765))) AS N FROM RDB$DATABASE;"));
    q1.paramByName(QStringLiteral("T")).setText(QString(32765, u'a'));
    q1.open();
    EXPECT_EQ(q1.fieldByName(QStringLiteral("N")).asInteger(), 32765);

    for (const qsizetype length : {qsizetype(32766), qsizetype(65540)}) {
        SCOPED_TRACE(length);
        q1.paramByName(QStringLiteral("T")).setText(QString(length, u'a'));
        const fb::Error e = raisedBy([&] { q1.open(); });
        // For 32766 the message reads "a text of 32766 bytes is longer than the 32765 a text
        // parameter holds".
        EXPECT_EQ(std::string(e.what()), "Parameter \"T\": a text of " + std::to_string(length)
                                             + " bytes is longer than the 32765 a text parameter holds");
        // The refused bind leaves the query closed.
        EXPECT_FALSE(q1.isOpen());
    }
}

// The engine quotes values and names in the connection's character set,
// WIN1252, and file names in UTF-8, as it keeps them.
TEST_F(QueryTest, ServerMessagesKeepTheirAccents)
{
    q1.setSql(QStringLiteral("SELECT CAST('São Paulo' AS INTEGER) AS N FROM RDB$DATABASE;"));
    const fb::Error conversion = raisedBy([&] { q1.open(); });
    // The accent must survive in the quoted value, so the message was decoded from WIN1252.
    EXPECT_NE(conversion.message().indexOf(QStringLiteral("\"São Paulo\"")), -1) << conversion.what();

    fb::Attachment missing;
    fb::ConnectParams p = db->params();
    p.path += QStringLiteral(".pátio-não.fdb");
    missing.setParams(p);
    const fb::Error noFile = raisedBy([&] { missing.connect(); });
    // The full path, accents included, must appear, so the file name was decoded as UTF-8.
    EXPECT_NE(noFile.message().indexOf(p.path), -1) << noFile.what();
}

} // namespace
