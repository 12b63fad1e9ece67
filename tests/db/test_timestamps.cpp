// Timestamps cross the database layer as wall-clock values, whatever the
// process's time zone: São Paulo skipped 2018-11-04 00:00-00:59 and showed
// 2018-02-17 23:00-23:59 twice, and both are ordinary times to a database.
#include "db/attachment.h"
#include "db/error.h"
#include "db/query.h"
#include "db/timestamp.h"
#include "support/station_clock.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class EngineValues : public DatabaseTest {
protected:
    // A statement on a connection of the test's own.
    fb::Query& query()
    {
        m_conn.setParams(db->params());
        m_tr = std::make_unique<fb::Transaction>(m_conn);
        m_query = std::make_unique<fb::Query>(m_conn, *m_tr);
        return *m_query;
    }
    void TearDown() override
    {
        m_query.reset();
        m_tr.reset();
        m_conn.detach();
        DatabaseTest::TearDown();
    }

    TimeZoneForTest m_zone{"America/Sao_Paulo"};

private:
    fb::Attachment m_conn;
    std::unique_ptr<fb::Transaction> m_tr;
    std::unique_ptr<fb::Query> m_query;
};

TEST_F(EngineValues, TimestampsGoInAndComeBackAsWallClockTimes)
{
    fb::Query& q = query();
    q.setSql(QStringLiteral("SELECT CAST(:TS AS TIMESTAMP) AS TS, CAST(CAST(:TS AS TIMESTAMP) AS VARCHAR(30)) AS TEXTO "
                            "FROM RDB$DATABASE;"));
    for (const QString& text : {QStringLiteral("2018-11-04 00:00:01"), QStringLiteral("2018-11-04 00:30:00"),
                                QStringLiteral("2018-02-17 23:30:00"), QStringLiteral("2018-02-18 00:00:01")}) {
        SCOPED_TRACE(text.toStdString());
        const QDateTime sent = fb::timestampFromText(text);
        ASSERT_TRUE(sent.isValid());
        q.paramByName(QStringLiteral("TS")).setDateTime(sent);
        q.open();
        const QDateTime read = q.fieldByName(QStringLiteral("TS")).asDateTime();
        EXPECT_EQ(read, sent);
        EXPECT_EQ(q.fieldByName(QStringLiteral("TS")).asString(), text);
        EXPECT_TRUE(q.fieldByName(QStringLiteral("TEXTO")).asString().startsWith(text));
        q.close();
    }
}

TEST_F(EngineValues, TimestampTextsWithAnHourOutsideTheDayAreRefused)
{
    fb::Query& q = query();
    q.setSql(QStringLiteral("SELECT CAST(:T AS VARCHAR(30)) AS T FROM RDB$DATABASE;"));
    for (const QString& bad : {QStringLiteral("2026-03-04 24:00:00"), QStringLiteral("2026-03-04 95:00:00")}) {
        q.paramByName(QStringLiteral("T")).setText(bad);
        q.open();
        EXPECT_THROW(q.fieldByName(QStringLiteral("T")).asDateTime(), fb::Error) << bad.toStdString();
        q.close();
    }
}

// The embedded engine runs in this process and writes numbers as text with
// the C library's numeric locale, which must stay "C".
TEST_F(EngineValues, NumbersTheEngineWritesAsTextKeepTheirPoint)
{
    fb::Query& q = query();
    q.setSql(QStringLiteral("SELECT CAST(1250.5 AS DOUBLE PRECISION) || '' AS D, CAST(1250.5 AS NUMERIC(15,3)) || '' AS N "
                            "FROM RDB$DATABASE;"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("D")).asFloat(), 1250.5);
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asString(), QStringLiteral("1250.500"));
}

} // namespace
