/*
 * Checks that fb::toPositional replaces each :NAME parameter with ? and lists the names
 * upper-cased, in order, with a repeated name listed each time. A colon inside a quoted string, a
 * double-quoted identifier, a line comment or a block comment is left alone, and so is a bare
 * colon.
 */
#include "db/named_params.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* sql;
    const char* positional;
    QStringList names;
};

TEST(NamedParams, RewritesNamesOutsideQuotesAndComments)
{
    const Case cases[] = {
        {"UPDATE MOVTOCAR SET ID_MOVTOCAR_LPK = :IDLPK WHERE ID_MOVTOCAR_L = :IDLPK;",
         "UPDATE MOVTOCAR SET ID_MOVTOCAR_LPK = ? WHERE ID_MOVTOCAR_L = ?;", {"IDLPK", "IDLPK"}},
        {"SELECT 1 FROM RDB$DATABASE WHERE 'a:b' = :x", "SELECT 1 FROM RDB$DATABASE WHERE 'a:b' = ?", {"X"}},
        {"SELECT ':NAO' || 'it''s :no' FROM T WHERE A = :Sim", "SELECT ':NAO' || 'it''s :no' FROM T WHERE A = ?", {"SIM"}},
        {"SELECT \"A:B\" FROM T -- :no\nWHERE X=:P1 /* :no */", "SELECT \"A:B\" FROM T -- :no\nWHERE X=? /* :no */", {"P1"}},
        {"SELECT :A_1$, :b FROM T", "SELECT ?, ? FROM T", {"A_1$", "B"}},
        {"SELECT 1 FROM T WHERE A = ':'", "SELECT 1 FROM T WHERE A = ':'", {}},
    };
    for (const Case& c : cases) {
        // For example, :x gives ? in the SQL and "X" in the names.
        const fb::PositionalSql out = fb::toPositional(QString::fromUtf8(c.sql));
        EXPECT_EQ(out.sql.toStdString(), c.positional) << c.sql;
        EXPECT_EQ(out.names, c.names) << c.sql;
    }
}

} // namespace
