// The yard panel's statements must walk indexes, whatever the length of the
// history: the engine's plans for them with the statistics a station has
// and with fresh ones, as a restore leaves them.
#include "shell/fmmenu_yard.h"
#include "support/busy_yard.h"
#include "support/test_database.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

namespace {

struct PlanCase {
    const char* what;
    QString (*sql)();
    // How MOVTOCAR is read with a station's statistics: an index walk in the
    // statement's order, so nothing is sorted and no table is read whole.
    const char* stationWalk;
    // The index that must reach MOVTOCAR with fresh statistics too.
    const char* freshIndex;
};

const PlanCase kCases[] = {
    {"vehicles in the yard", sqlNoPatio, "(M ORDER IX_MOVTOCAR_PATIO,", "IX_MOVTOCAR_PATIO"},
    {"closed today", sqlSaidasHoje, "(M ORDER IX_MOVTOCAR_SAIDAS INDEX (IX_MOVTOCAR_DIA_ENTRADA),",
     "IX_MOVTOCAR_DIA_ENTRADA"},
    {"last ten", sqlUltimas, "(T1 T2 MC ORDER IX_MOVTOCAR_SAIDAS,", "MC ORDER IX_MOVTOCAR_SAIDAS"},
};

bool contains(const std::string& plan, const char* part)
{
    return plan.find(part) != std::string::npos;
}

// The plans follow the tables' sizes as well as the statistics: a yard with
// a long history, as on a station after some years.
class YardPlans : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fillBusyYard(*db, BusyYardShape{200, 500, 5000});
    }

    std::string plan(const PlanCase& c) { return db->plan(c.sql()).toStdString(); }

    // What a restore does to the statistics of the tables the yard reads.
    void recomputeStatistics()
    {
        const QString names = db->scalar(QStringLiteral(
            "SELECT LIST(TRIM(RDB$INDEX_NAME), ',') FROM RDB$INDICES "
            "WHERE RDB$RELATION_NAME IN ('MOVTOCAR', 'VEICULOCLI', 'CLIFOR')"));
        for (const QString& name : names.split(u',', Qt::SkipEmptyParts))
            db->exec(QStringLiteral("SET STATISTICS INDEX %1").arg(name));
    }
};

// Nothing here recomputes index statistics: a station keeps those of the
// empty tables the schema made.
TEST_F(YardPlans, WalkIndexesOnAStationsStatistics)
{
    for (const PlanCase& c : kCases) {
        const std::string p = plan(c);
        EXPECT_TRUE(contains(p, c.stationWalk)) << c.what << ": " << p;
        EXPECT_FALSE(contains(p, "SORT")) << c.what << ": " << p;
        EXPECT_FALSE(contains(p, "NATURAL")) << c.what << ": " << p;
    }
}

TEST_F(YardPlans, ReachTheMovementsByIndexWithFreshStatistics)
{
    recomputeStatistics();
    const QRegularExpression movementsReadWhole(QStringLiteral("\\b(M|MC) NATURAL\\b"));
    for (const PlanCase& c : kCases) {
        const std::string p = plan(c);
        EXPECT_FALSE(movementsReadWhole.match(QString::fromStdString(p)).hasMatch()) << c.what << ": " << p;
        EXPECT_TRUE(contains(p, c.freshIndex)) << c.what << ": " << p;
    }
    // The last ten still stop at the tenth row of the walk.
    const std::string lastTen = plan(kCases[2]);
    EXPECT_TRUE(contains(lastTen, kCases[2].stationWalk)) << lastTen;
    EXPECT_FALSE(contains(lastTen, "SORT")) << lastTen;
}

} // namespace
