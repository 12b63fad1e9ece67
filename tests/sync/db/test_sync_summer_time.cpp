// A station in America/Sao_Paulo over the days its clocks changed: summer
// time began at midnight on 2018-11-04 (that day had no 00:00-00:59) and
// ended at midnight on 2018-02-18 (23:00-23:59 of 2018-02-17 happened
// twice). Database timestamps and reply dates name no zone, so the plan, the
// download and the upload carry those wall-clock times as they are.
#include "support/station_clock.h"
#include "sync_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

// A movement of another database of the unit, as the web service sends it,
// entered and left inside the hour 2018-11-04 did not have.
json movimentoNaLacuna(int lpk)
{
    return json::array({5, lpk, 7000 + lpk, 0, 3, 2, "Lacuna", "2018-11-04 00:10:00", "2018-11-04 00:40:00", "15000.5",
                        "5000", "10000.5", "", "Campinas/SP", "0", "", 1, 1, "", 1, "2018-11-04 00:10:00",
                        "2018-11-04 00:40:00"});
}

class SummerTimeSync : public SyncTest {
protected:
    TimeZoneForTest m_zone{"America/Sao_Paulo"};
};

TEST_F(SummerTimeSync, PlanDownloadAndUploadOverTheClockChanges)
{
    // The zone is really in force: a local time inside the gap does not exist.
    ASSERT_FALSE(QDateTime(QDate(2018, 11, 4), QTime(0, 30)).isValid());

    seedRow("UFS", QStringLiteral("2018-02-17 23:30:00"), json::array({951, "REPETIDA", 1}));
    seedRow("UFS", QStringLiteral("2018-02-18 00:30:00"), json::array({952, "DEPOIS", 2}));
    seedRow("UFS", QStringLiteral("2018-11-04 00:30:00"), json::array({953, "LACUNA", 3}));
    seedRow("MOVTOCARS", QStringLiteral("2018-11-04 00:40:00"), movimentoNaLacuna(61));
    seedRow("UFS", QStringLiteral("2018-11-04 12:00:00"), json::array({954, "TARDE", 4}));
    // Finished movements changed here: one inside the gap, one inside the
    // repeated hour.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_ENTRADA = '2018-11-04 00:10:00', "
                            "DT_SAIDA = '2018-11-04 00:50:00', DT_UPDATE = '2018-11-04 00:55:00' WHERE ID_MOVTOCAR_L = "
                            "(SELECT MIN(ID_MOVTOCAR_L) FROM MOVTOCAR WHERE OP_STATUSMOV = 1)"));
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_ENTRADA = '2018-02-17 23:05:00', "
                            "DT_SAIDA = '2018-02-17 23:45:00', DT_UPDATE = '2018-02-17 23:50:00' WHERE ID_MOVTOCAR_L = "
                            "(SELECT MAX(ID_MOVTOCAR_L) FROM MOVTOCAR WHERE OP_STATUSMOV = 1)"));

    const SyncResult r = runOnce();

    ASSERT_TRUE(r.ok) << lastLog().toStdString();
    EXPECT_EQ(steps(), (QStringList{
                           QStringLiteral("0 2018-02-17 00:00:01..23:59:59 11"),
                           QStringLiteral("0 2018-11-04 00:00:01..23:59:59 11"),
                           QStringLiteral("1 2018-02-17 23:30:00..24:00:00 11"),
                           QStringLiteral("1 2018-02-18 00:00:00..24:00:00 11"),
                           QStringLiteral("1 2018-11-04 00:00:00..12:00:00 11"),
                       }));
    EXPECT_EQ(parametro("pDT_LAST_UPDT"), QStringLiteral("2018-11-04 12:00:00"));

    // Downloaded: every state, and the movement with its times as sent.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO BETWEEN 951 AND 954")), 4);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LEFT(CAST(DT_ENTRADA AS VARCHAR(32)), 19) || ' ' || "
                                        "LEFT(CAST(DT_SAIDA AS VARCHAR(32)), 19) FROM MOVTOCAR "
                                        "WHERE ID_UNIDADE_DATABASE = 5 AND ID_MOVTOCAR_LPK = 61")),
              QStringLiteral("2018-11-04 00:10:00 2018-11-04 00:40:00"));

    // Uploaded: both days, the times as stored, the weights with a ".".
    std::vector<std::string> dias;
    std::vector<std::string> saidas;
    for (const json& pedido : standin().requests(QStringLiteral("/ws/refreshaDia_L2W.php"))) {
        const json corpo = json::parse(pedido["body"].get<std::string>());
        dias.push_back(corpo["DT_MOV"].get<std::string>());
        for (const json& m : corpo["MOVTOCAR"]) {
            saidas.push_back(m["DT_SAIDA"].get<std::string>());
            EXPECT_EQ(m["QT_PESO_ENTRADA"].dump().find(','), std::string::npos) << m.dump();
        }
    }
    EXPECT_EQ(dias, (std::vector<std::string>{"2018-02-17", "2018-11-04"}));
    EXPECT_EQ(saidas, (std::vector<std::string>{"2018-02-17 23:45:00", "2018-11-04 00:50:00"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE OP_CHANGED_L = 1")), 0);
}

} // namespace
