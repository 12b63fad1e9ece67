#include "db/attachment.h"
#include "db/query.h"
#include "support/test_database.h"

#include <ibase.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// The items of a version 1 parameter block: a tag, one length byte, the bytes.
std::map<int, QByteArray> itemsOf(const QByteArray& block)
{
    std::map<int, QByteArray> items;
    EXPECT_TRUE(block.startsWith(char(isc_dpb_version1)));
    for (qsizetype at = 1; at + 1 < block.size();) {
        const int tag = static_cast<unsigned char>(block[at]);
        const qsizetype length = static_cast<unsigned char>(block[at + 1]);
        items[tag] = block.mid(at + 2, length);
        at += 2 + length;
    }
    return items;
}

TEST(AttachmentParameters, AskForTheFirebird3Types)
{
    fb::Attachment db;
    fb::ConnectParams p;
    p.path = QStringLiteral("/dados/yard.fdb");
    p.user = QStringLiteral("SYSDBA");
    db.setParams(p);
    const std::map<int, QByteArray> items = itemsOf(db.parameterBlock());
    constexpr int setBind = 93; // isc_dpb_set_bind, unnamed in the Firebird 3 headers
    ASSERT_TRUE(items.count(setBind));
    EXPECT_EQ(items.at(setBind), QByteArray("int128 to legacy;decfloat to legacy;time zone to legacy"));
    EXPECT_EQ(items.at(isc_dpb_lc_ctype), QByteArray("WIN1252"));
    EXPECT_EQ(items.at(isc_dpb_user_name), QByteArray("SYSDBA"));
}

using TypeBindings = DatabaseTest;

// Each column here comes as a type of Firebird 4 and later unless the
// attachment asks for the Firebird 3 ones: a timestamp and a time with time
// zone, a sum of NUMERIC(18,2) as INT128. A Firebird 3 engine takes the
// request and reads them as today.
TEST_F(TypeBindings, NewerEngineTypesReadAsTheFirebird3Ones)
{
    fb::Attachment conn;
    conn.setParams(db->params());
    fb::Transaction tr(conn);
    fb::Query q(conn, tr);
    q.setSql(QStringLiteral("SELECT CURRENT_TIMESTAMP AS TS, CURRENT_TIME AS TM, "
                            "SUM(CAST(1.25 AS NUMERIC(18,2))) AS TOTAL, CAST(1.25 AS NUMERIC(18,2)) * 2 AS DOBRO "
                            "FROM RDB$DATABASE;"));
    q.open();
    EXPECT_TRUE(q.fieldByName(QStringLiteral("TS")).asDateTime().isValid());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("TM")).asTime().isValid());
    EXPECT_EQ(q.fieldByName(QStringLiteral("TOTAL")).asFloat(), 1.25);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DOBRO")).asFloat(), 2.5);
}

} // namespace
