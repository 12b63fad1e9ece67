/*
 * Checks how the station identity is filled from the test database's PARAMETRO rows, the station
 * INI file and this machine's device id, and the JSON envelope posted from it to the StandIn web
 * service. The fixture prepares StandIn, points the INI at it and writes the station key and name
 * that the tests expect back. Each test then reads the table through db or changes it, and reads
 * or edits the same INI.
 */
#include "core/station_ini.h"
#include "support/standin_fixture.h"
#include "support/test_database.h"
#include "web/info_estacao.h"
#include "web/station_device.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

#include <gtest/gtest.h>

// The station identity filled from a real database and INI file, and the
// envelope built from it as the web service receives it.
namespace {

class WebIdentity : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // A skipped or already failed base setup leaves nothing to prepare, so the rest is not
        // run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // StandIn reports why it could not start, and none of these tests can run without it.
        ASSERT_TRUE(StandIn::instance().failure().isEmpty()) << StandIn::instance().failure().toStdString();
        StandIn::instance().applyTo(iniPath());
        StandIn::instance().reset(true);
        IniFile ini(iniPath());
        // The ç in the key checks that a non-ASCII letter comes through the INI and the JSON
        // unchanged.
        ini.writeString(QStringLiteral("InfoDispositivo"), QStringLiteral("CD_KEY_UNIDADE_ESTACAO"), QStringLiteral("EST-chave-ç"));
        ini.writeString(QStringLiteral("InfoDispositivo"), QStringLiteral("NM_ESTACAO"), QStringLiteral("BALANÇA 1"));
    }
};

TEST_F(WebIdentity, FilledFromParametersIniAndDevice)
{
    datainfo info;
    fillInfoEstacao(info);
    // 12 is the unit stored in the test database's parameters, and 1 the station id in its INI.
    EXPECT_EQ(info.idUnidade, 12);
    EXPECT_EQ(info.idUnidadeEstacao, 1);
    // Read back from the same rows fillInfoEstacao reads, so the check holds for whatever value is
    // stored there.
    EXPECT_EQ(info.idUnidadeDatabase,
              db->scalar(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = 'pID_UNIDADE_DATABASE'")).toInt());
    EXPECT_EQ(info.cdKeyUnidade,
              db->scalar(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = 'pCD_KEY_UNIDADE'")));
    EXPECT_FALSE(info.cdKeyUnidade.isEmpty());
    EXPECT_EQ(info.cdKeyUnidadeEstacao, QStringLiteral("EST-chave-ç"));
    EXPECT_EQ(info.idDispositivo, id_dispositivo());
    EXPECT_EQ(info.nmEstacao, QStringLiteral("BALANÇA 1"));
    EXPECT_FALSE(info.dtLastUpdt.isEmpty());
}

TEST_F(WebIdentity, EnvelopeArrivesAsBuilt)
{
    fillInfoEstacao(info_estacao);
    nlohmann::ordered_json body = identidade_ws(info_estacao);
    body["DS_EMAIL"] = "ana@patio.com.br";
    postWs(wsUrl(WsEndpoint::sendMailRedPassFromDesk), body);

    const auto received = StandIn::instance().requests(QStringLiteral("/sendMailRedPassFromDesk.php"));
    ASSERT_EQ(received.size(), 1u);
    // The body must be compact JSON in exactly this key order, with the added field last, the ç
    // sent as is rather than escaped, and the device id as a string; the station name and update
    // time are not part of it.
    const std::string expected = "{\"ID_UNIDADE\":12,\"CD_KEY_UNIDADE\":\"" + info_estacao.cdKeyUnidade.toStdString()
        + "\",\"ID_UNIDADE_ESTACAO\":1,\"CD_KEY_UNIDADE_ESTACAO\":\"EST-chave-ç\",\"ID_ESTACAO\":\""
        + id_dispositivo().toStdString() + "\",\"DS_EMAIL\":\"ana@patio.com.br\"}";
    EXPECT_EQ(received[0]["body"], expected);
}

TEST_F(WebIdentity, MissingOrUnreadableRowsGiveTheDefaults)
{
    const struct {
        const char* prepare;
        qint32 idUnidade;
        bool keyEmpty;
    } cases[] = {
        {"DELETE FROM PARAMETRO WHERE ID_PARAMETRO IN ('pID_UNIDADE', 'pCD_KEY_UNIDADE')", 0, true},
        {"UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('pID_UNIDADE', 'doze') MATCHING (ID_PARAMETRO)",
         0, true},
    };
    // The cases run in turn on one database with no restore between them, so the second still
    // lacks the key row the first deleted; a non-numeric unit such as doze reads as 0.
    for (const auto& c : cases) {
        db->exec(QString::fromUtf8(c.prepare));
        datainfo info;
        fillUnitFromParameters(info);
        EXPECT_EQ(info.idUnidade, c.idUnidade) << c.prepare;
        EXPECT_EQ(info.cdKeyUnidade.isEmpty(), c.keyEmpty) << c.prepare;
    }
}

TEST_F(WebIdentity, StationWithoutIdentityInIni)
{
    IniFile ini(iniPath());
    ini.deleteKey(QStringLiteral("InfoDispositivo"), QStringLiteral("ID_UNIDADE_ESTACAO"));
    ini.deleteKey(QStringLiteral("InfoDispositivo"), QStringLiteral("CD_KEY_UNIDADE_ESTACAO"));
    datainfo info;
    fillInfoEstacao(info);
    // Without the INI keys the station fields fall to 0 and empty, while the unit, read from the
    // database, is untouched.
    EXPECT_EQ(info.idUnidadeEstacao, 0);
    EXPECT_TRUE(info.cdKeyUnidadeEstacao.isEmpty());
    EXPECT_EQ(info.idUnidade, 12);
}

} // namespace
