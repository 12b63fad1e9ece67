#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "support/recording_prompts.h"
#include "support/station_clock.h"
#include "sync_fixture.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

class SyncRunTest : public SyncTest {
protected:
    // The day windows the station asked for, in order: (DT_MOV_FROM, DT_MOV_TO).
    std::vector<std::pair<std::string, std::string>> janelasPedidas()
    {
        std::vector<std::pair<std::string, std::string>> janelas;
        for (const json& r : standin().requests(QStringLiteral("/ws/refreshaDia_W2L.php"))) {
            const json body = json::parse(r["body"].get<std::string>());
            janelas.emplace_back(body["DT_MOV_FROM"].get<std::string>(), body["DT_MOV_TO"].get<std::string>());
        }
        return janelas;
    }
    // DT_LAST_UPDT of the latest planning request.
    std::string ultimoPlanoPedidoDesde()
    {
        const json planos = standin().requests(QStringLiteral("/ws/lstDiasRefreshar2.php"));
        return planos.empty()
            ? std::string()
            : json::parse(planos.back()["body"].get<std::string>())["DT_LAST_UPDT"].get<std::string>();
    }

    // Three days of states at the stand-in, the last changed at 16:45:00.
    void seedDays()
    {
        seedRow("UFS", QStringLiteral("2026-03-01 09:00:00"), json::array({901, "UM", 1}));
        seedRow("UFS", QStringLiteral("2026-03-02 10:00:00"), json::array({902, "DO", 2}));
        seedRow("UFS", QStringLiteral("2026-03-03 16:45:00"), json::array({903, "TR", 3}));
    }
};

TEST_F(SyncRunTest, PlanOfThreeDownloadDaysAfterTwoUploadDays)
{
    seedDays();
    // Two days with a finished movement changed here and not uploaded yet.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_UPDATE = '2026-02-10 11:00:00' WHERE OP_STATUSMOV = 1 "
                            "AND ID_MOVTOCAR_L = (SELECT MIN(ID_MOVTOCAR_L) FROM MOVTOCAR WHERE OP_STATUSMOV = 1)"));
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_UPDATE = '2026-02-12 08:00:00' WHERE OP_STATUSMOV = 1 "
                            "AND ID_MOVTOCAR_L = (SELECT MAX(ID_MOVTOCAR_L) FROM MOVTOCAR WHERE OP_STATUSMOV = 1)"));

    const SyncResult r = runOnce();

    EXPECT_TRUE(r.ok) << lastLog().toStdString();
    EXPECT_EQ(steps(), (QStringList{
                           QStringLiteral("0 2026-02-10 00:00:01..23:59:59 11"),
                           QStringLiteral("0 2026-02-12 00:00:01..23:59:59 11"),
                           QStringLiteral("1 2026-03-01 09:00:00..24:00:00 11"),
                           QStringLiteral("1 2026-03-02 00:00:00..24:00:00 11"),
                           QStringLiteral("1 2026-03-03 00:00:00..16:45:00 11"),
                       }));
    EXPECT_EQ(host.passos, (std::vector<int>{1, 2, 3, 4, 5}));
    // A clean run: the staged watermark moved into PARAMETRO.
    EXPECT_EQ(parametro("pDT_LAST_UPDT"), QStringLiteral("2026-03-03 16:45:00"));
    EXPECT_EQ(readStationIni(IniKeys::FirstAccess), QStringLiteral("0"));
    EXPECT_EQ(readStationIni(IniKeys::FirstSync), QStringLiteral("0"));
    // The upload days go first, in day order.
    std::vector<std::string> dias;
    for (const json& r : standin().requests(QStringLiteral("/ws/refreshaDia_L2W.php")))
        dias.push_back(json::parse(r["body"].get<std::string>())["DT_MOV"].get<std::string>());
    EXPECT_EQ(dias, (std::vector<std::string>{"2026-02-10", "2026-02-12"}));

    const json sent = standin().requests(QStringLiteral("/ws/lstDiasRefreshar2.php"));
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> keys;
    const nlohmann::ordered_json body = nlohmann::ordered_json::parse(sent[0]["body"].get<std::string>());
    for (const auto& item : body.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ID_UNIDADE", "CD_KEY_UNIDADE", "ID_UNIDADE_ESTACAO", "CD_KEY_UNIDADE_ESTACAO",
                                              "ID_ESTACAO", "DT_LAST_UPDT", "ID_UE", "ID_UDB", "OP_FA", "NR_V_DSK"}));
    EXPECT_EQ(sent[0]["query"], "");
}

// The service keeps fractions of a second and compares a window's ends
// inclusively, as the stand-in does: rows changed at midnight, in its first
// second and after 23:59:59 of two whole days, and the last change, at
// midnight (the new watermark), are each stored once; the next run brings
// only the watermark's own second again.
TEST_F(SyncRunTest, RowsChangedAroundMidnightFallInADownloadDay)
{
    const QStringList instantes = {
        QStringLiteral("2026-06-09 08:00:00"),   // the plan's first change
        QStringLiteral("2026-06-10 00:00:00"),   QStringLiteral("2026-06-10 00:00:00.5"),
        QStringLiteral("2026-06-10 23:59:59"),   QStringLiteral("2026-06-10 23:59:59.9"),
        QStringLiteral("2026-06-11 00:00:00"),   QStringLiteral("2026-06-11 00:00:00.5"),
        QStringLiteral("2026-06-11 23:59:59"),   QStringLiteral("2026-06-11 23:59:59.9"),
        QStringLiteral("2026-06-12 00:00:00"),   // the last change: the watermark
    };
    for (int i = 0; i < instantes.size(); ++i)
        seedRow("UFS", instantes[i], json::array({910 + i, QStringLiteral("U%1").arg(i).toStdString(), i}));

    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_EQ(steps(), (QStringList{QStringLiteral("1 2026-06-09 08:00:00..24:00:00 11"),
                                    QStringLiteral("1 2026-06-10 00:00:00..24:00:00 11"),
                                    QStringLiteral("1 2026-06-11 00:00:00..24:00:00 11"),
                                    QStringLiteral("1 2026-06-12 00:00:00..00:00:00 11")}));
    EXPECT_EQ(parametro("pDT_LAST_UPDT"), QStringLiteral("2026-06-12 00:00:00"));

    // The next run asks from the watermark's own second on: it brings the
    // two rows of that second again, and nothing is stored twice.
    standin().control("POST", QStringLiteral("/requests/clear"));
    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_EQ(janelasPedidas(),
              (std::vector<std::pair<std::string, std::string>>{{"2026-06-11 23:59:59.9", "2026-06-12 00:00:00"},
                                                                {"2026-06-12 00:00:00", "2026-06-12 00:00:00"}}));
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|2 estados atualizados|"))) << lastLog().toStdString();
    for (int i = 0; i < instantes.size(); ++i)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO = %1").arg(910 + i)), 1)
            << instantes[i].toStdString();
}

// The service's first and last changes carry fractions of a second: the
// windows begin and end at them as sent, so that a row changed within the
// last second, before the last change, is brought too; the watermark is the
// text the service sent.
TEST_F(SyncRunTest, APlanWhoseFirstAndLastChangesCarryFractions)
{
    const QStringList instantes = {
        QStringLiteral("2026-06-15 08:00:00.25"), // the first change
        QStringLiteral("2026-06-15 12:00:00"),
        QStringLiteral("2026-06-16 23:59:59.5"),
        QStringLiteral("2026-06-16 23:59:59.9"), // the last change
    };
    for (int i = 0; i < instantes.size(); ++i)
        seedRow("UFS", instantes[i], json::array({920 + i, QStringLiteral("F%1").arg(i).toStdString(), i}));

    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_EQ(janelasPedidas(),
              (std::vector<std::pair<std::string, std::string>>{{"2026-06-15 08:00:00.25", "2026-06-16 00:00:00"},
                                                                {"2026-06-16 00:00:00", "2026-06-16 23:59:59.9"}}));
    EXPECT_EQ(parametro("pDT_LAST_UPDT"), QStringLiteral("2026-06-16 23:59:59.9"));
    for (int i = 0; i < instantes.size(); ++i)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO = %1").arg(920 + i)), 1)
            << instantes[i].toStdString();

    // The next run asks from one second before the watermark: the two rows
    // of that second come again, and nothing is stored twice.
    standin().control("POST", QStringLiteral("/requests/clear"));
    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_EQ(ultimoPlanoPedidoDesde(), "2026-06-16 23:59:58.9");
    EXPECT_EQ(janelasPedidas(),
              (std::vector<std::pair<std::string, std::string>>{{"2026-06-16 23:59:59.5", "2026-06-16 23:59:59.9"}}));
    for (int i = 0; i < instantes.size(); ++i)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO = %1").arg(920 + i)), 1)
            << instantes[i].toStdString();
}

// The service's last change carries a fraction that ends in zeros (or one
// finer than a millisecond), and the service compares its texts, as the
// stand-in does: each window end goes back exactly as the service wrote it,
// so the row changed at the last change is brought; the watermark is that
// text, and the next run brings again only the watermark's own second.
struct UltimaMudanca {
    const char* nome;
    const char* ultima;
    const char* desde; // what the next plan asks from
};

class SyncRunLastChange : public SyncRunTest, public ::testing::WithParamInterface<UltimaMudanca> { };

TEST_P(SyncRunLastChange, TheRowAtTheLastChangeIsBroughtOnceWhateverItsFraction)
{
    const std::string primeira = "2026-07-07 05:00:00.100";
    const std::string ultima = GetParam().ultima;
    seedRow("UFS", QString::fromStdString(primeira), json::array({931, "PR", 1}));
    seedRow("UFS", QString::fromStdString(ultima), json::array({932, "UL", 2}));

    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_EQ(janelasPedidas(), (std::vector<std::pair<std::string, std::string>>{{primeira, ultima}}));
    EXPECT_EQ(parametro("pDT_LAST_UPDT").toStdString(), ultima);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO IN (931, 932)")), 2);

    standin().control("POST", QStringLiteral("/requests/clear"));
    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_EQ(ultimoPlanoPedidoDesde(), GetParam().desde);
    EXPECT_EQ(janelasPedidas(), (std::vector<std::pair<std::string, std::string>>{{ultima, ultima}}));
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|1 estado atualizado|"))) << lastLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO IN (931, 932)")), 2);
    EXPECT_EQ(parametro("pDT_LAST_UPDT").toStdString(), ultima);
}

INSTANTIATE_TEST_SUITE_P(
    Fracoes, SyncRunLastChange,
    ::testing::Values(UltimaMudanca{"Milesimos", "2026-07-07 06:00:00.500", "2026-07-07 05:59:59.500"},
                      UltimaMudanca{"Microssegundos", "2026-07-07 06:00:00.120000", "2026-07-07 05:59:59.120000"},
                      UltimaMudanca{"SoZeros", "2026-07-07 06:00:00.000", "2026-07-07 05:59:59.000"},
                      // Rounded up, the window's stored end is the next midnight.
                      UltimaMudanca{"MeioMilesimoAntesDaMeiaNoite", "2026-07-07 23:59:59.9995",
                                    "2026-07-07 23:59:58.9995"}),
    [](const ::testing::TestParamInfo<UltimaMudanca>& info) { return std::string(info.param.nome); });

// Another station's change lands in the watermark's own second, after this
// station's download (the service stamps its changes in whole seconds): the
// next run of this station brings it, in the yard's zone and in UTC alike.
struct MudancaNoSegundoDaMarca {
    const char* nome;
    const char* zona;
    const char* marca;
};

class SyncRunWatermarkSecond : public SyncRunTest, public ::testing::WithParamInterface<MudancaNoSegundoDaMarca> { };

TEST_P(SyncRunWatermarkSecond, AChangeInTheWatermarksSecondReachesTheOtherStation)
{
    const TimeZoneForTest zona(GetParam().zona);
    const QString marca = QString::fromLatin1(GetParam().marca);
    standin().control("POST", QStringLiteral("/clock"), {{"now", GetParam().marca}});
    seedRow("UFS", marca, json::array({941, "MA", 1}));

    // Station B downloads first: its watermark is the mark.
    OtherStation b;
    ASSERT_TRUE(b.run(host).ok);
    EXPECT_EQ(b.db.scalar(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = 'pDT_LAST_UPDT'"))
                  .toStdString(),
              GetParam().marca);

    // Station A (this one) changes a finished movement and uploads it, in
    // the same second at the service.
    const QString origem = db->scalar(QStringLiteral(
        "SELECT FIRST 1 ID_UNIDADE_DATABASE || ' ' || ID_MOVTOCAR_LPK FROM MOVTOCAR WHERE OP_STATUSMOV = 1 ORDER BY ID_MOVTOCAR_L"));
    const QStringList chave = origem.split(QLatin1Char(' '));
    ASSERT_EQ(chave.size(), 2) << origem.toStdString();
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET NM_MOTORISTA = 'Mudou no segundo da marca', OP_CHANGED_L = 1, "
                            "DT_UPDATE = %1 WHERE ID_UNIDADE_DATABASE = %2 AND ID_MOVTOCAR_LPK = %3")
                 .arg(stationNow(), chave[0], chave[1]));
    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    bool carimbada = false;
    for (const json& r : standin().rows(QStringLiteral("dia_linhas")))
        carimbada = carimbada || (r["tipo"] == "MOVTOCARS" && r["dt_update"] == GetParam().marca);
    ASSERT_TRUE(carimbada);

    // B's next run brings it.
    ASSERT_TRUE(b.run(host).ok);
    EXPECT_EQ(b.db.scalar(QStringLiteral("SELECT NM_MOTORISTA FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = %1 AND "
                                         "ID_MOVTOCAR_LPK = %2")
                              .arg(chave[0], chave[1]))
                  .toStdString(),
              "Mudou no segundo da marca");
}

INSTANTIATE_TEST_SUITE_P(
    Zonas, SyncRunWatermarkSecond,
    ::testing::Values(MudancaNoSegundoDaMarca{"MeiaNoiteEmSaoPaulo", "America/Sao_Paulo", "2026-06-12 00:00:00"},
                      MudancaNoSegundoDaMarca{"MeiaNoiteEmUtc", "UTC", "2026-06-12 00:00:00"},
                      MudancaNoSegundoDaMarca{"DezHorasEmSaoPaulo", "America/Sao_Paulo", "2026-07-09 10:00:00"},
                      MudancaNoSegundoDaMarca{"DezHorasEmUtc", "UTC", "2026-07-09 10:00:00"}),
    [](const ::testing::TestParamInfo<MudancaNoSegundoDaMarca>& info) { return std::string(info.param.nome); });

TEST_F(SyncRunTest, AnUploadDayWithNothingLeftToSendIsDone)
{
    seedDays();
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_UPDATE = '2026-02-10 11:00:00' WHERE ID_MOVTOCAR_L = "
                            "(SELECT MIN(ID_MOVTOCAR_L) FROM MOVTOCAR WHERE OP_STATUSMOV = 1)"));
    standin().script(QStringLiteral("/ws/refreshaDia_L2W.php"), json::array({{{"kind", "empty"}}}));
    EXPECT_FALSE(runOnce().ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYNC_PATH WHERE OP_ATIVO = 1 AND OP_EFETIVADO = 0")), 4);

    // Its change was cleared since (as another station's upload on the same
    // database would): the day is sent without movements, done, and the
    // downloads run.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0"));
    standin().control("POST", QStringLiteral("/requests/clear"));
    EXPECT_TRUE(runOnce().ok) << lastLog().toStdString();
    const json enviados = standin().requests(QStringLiteral("/ws/refreshaDia_L2W.php"));
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_FALSE(json::parse(enviados[0]["body"].get<std::string>()).contains("MOVTOCAR"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYNC_PATH WHERE OP_ATIVO = 1 AND OP_EFETIVADO = 0")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO IN (901, 902, 903)")), 3);
}

TEST_F(SyncRunTest, ResumesFromTheFailedSecondStepWithoutPlanning)
{
    seedDays();
    standin().script(QStringLiteral("/ws/refreshaDia_W2L.php"), json::array({{{"kind", "normal"}}, {{"kind", "empty"}}}));

    EXPECT_FALSE(runOnce().ok);
    EXPECT_EQ(steps(), (QStringList{QStringLiteral("1 2026-03-01 09:00:00..24:00:00 11"),
                                    QStringLiteral("1 2026-03-02 00:00:00..24:00:00 10"),
                                    QStringLiteral("1 2026-03-03 00:00:00..16:45:00 10")}));
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|ERRO API WEB (retorno nulo)|1 estado atualizado|Finalizado em : ")))
        << lastLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO IN (901, 902, 903)")), 1);
    const QString watermark = parametro("pDT_LAST_UPDT");

    standin().control("POST", QStringLiteral("/requests/clear"));
    EXPECT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_TRUE(standin().requests(QStringLiteral("/ws/lstDiasRefreshar2.php")).empty());
    EXPECT_EQ(standin().requests(QStringLiteral("/ws/refreshaDia_W2L.php")).size(), 2u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO IN (901, 902, 903)")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYNC_PATH WHERE OP_ATIVO = 1 AND OP_EFETIVADO = 0")), 0);
    EXPECT_NE(parametro("pDT_LAST_UPDT"), watermark);
    EXPECT_EQ(parametro("pDT_LAST_UPDT"), QStringLiteral("2026-03-03 16:45:00"));
}

TEST_F(SyncRunTest, AResumedPlanSendsTheUploadDaysChangedSinceBeforeItsFailingDownloads)
{
    seedDays();
    standin().script(QStringLiteral("/ws/refreshaDia_W2L.php"), json::array({{{"kind", "empty"}}}), true);
    EXPECT_FALSE(runOnce().ok);
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_UPDATE = '2026-03-05 11:00:00' WHERE ID_MOVTOCAR_L = "
                            "(SELECT MIN(ID_MOVTOCAR_L) FROM MOVTOCAR WHERE OP_STATUSMOV = 1)"));
    standin().control("POST", QStringLiteral("/requests/clear"));

    EXPECT_FALSE(runOnce().ok);
    // The finished movement went, although the first download day still fails.
    EXPECT_EQ(steps(),
              (QStringList{QStringLiteral("1 2026-03-01 09:00:00..24:00:00 10"),
                           QStringLiteral("1 2026-03-02 00:00:00..24:00:00 10"),
                           QStringLiteral("1 2026-03-03 00:00:00..16:45:00 10"),
                           QStringLiteral("0 2026-03-05 00:00:01..23:59:59 11")}));
    const json enviados = standin().requests(QStringLiteral("/ws/refreshaDia_L2W.php"));
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(json::parse(enviados[0]["body"].get<std::string>())["DT_MOV"], "2026-03-05");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE OP_CHANGED_L = 1")), 0);
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|ERRO API WEB (retorno nulo)|"))) << lastLog().toStdString();
    EXPECT_TRUE(standin().requests(QStringLiteral("/ws/lstDiasRefreshar2.php")).empty());
    EXPECT_EQ(host.passos, (std::vector<int>{1, 2}));

    // A third run does not add the same day again.
    EXPECT_FALSE(runOnce().ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYNC_PATH WHERE OP_SENTIDO = 0")), 1);
}

// Upload days left pending by a run that found no service: the next run sends
// them and, since they held no download day, plans afresh and brings what
// the other stations sent meanwhile, all in the same run.
TEST_F(SyncRunTest, AResumedRunOfUploadsOnlyGoesOnWithAFreshPlan)
{
    db->exec(
        QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_UPDATE = '2026-02-10 11:00:00' WHERE ID_MOVTOCAR_L = "
                       "(SELECT MIN(ID_MOVTOCAR_L) FROM MOVTOCAR WHERE OP_STATUSMOV = 1)"));
    IniFile(iniPath()).writeString(QStringLiteral("WebService"), QStringLiteral("UrlProbe"),
                                   QStringLiteral("https://127.0.0.1:1/"));
    EXPECT_FALSE(runOnce().ok);
    standin().applyTo(iniPath());
    seedDays();
    standin().control("POST", QStringLiteral("/requests/clear"));

    const SyncResult r = runOnce();

    EXPECT_TRUE(r.ok) << lastLog().toStdString();
    EXPECT_EQ(standin().requests(QStringLiteral("/ws/refreshaDia_L2W.php")).size(), 1u);
    EXPECT_EQ(standin().requests(QStringLiteral("/ws/lstDiasRefreshar2.php")).size(), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO IN (901, 902, 903)")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYNC_PATH WHERE OP_ATIVO = 1 AND OP_EFETIVADO = 0")), 0);
    // The upload day, then the new plan: the three days and the day of the
    // movement just sent, which the service now holds as changed today.
    EXPECT_EQ(host.passos, (std::vector<int>{1, 1, 2, 3, 4}));
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|3 estados atualizados|"))) << lastLog().toStdString();
    EXPECT_GE(parametro("pDT_LAST_UPDT"), QStringLiteral("2026-03-03 16:45:00"));
}

// A program that is ending stops its run at the next step boundary: the
// steps before it are done, the rest stay pending for the next run, and the
// run ends failed with its log row.
TEST_F(SyncRunTest, AStopRequestEndsTheRunAtTheNextStepBoundary)
{
    class StoppingHost : public QuietHost {
    public:
        void stepFinished(int) override { parar = true; }
        bool stopRequested() override { return parar; }
        bool parar = false;
    } stopping;
    seedDays();

    const SyncResult r = runSynchronisation(*tdm, stopping);

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(stopping.passos, std::vector<int>{1});
    EXPECT_EQ(steps(),
              (QStringList{QStringLiteral("1 2026-03-01 09:00:00..24:00:00 11"),
                           QStringLiteral("1 2026-03-02 00:00:00..24:00:00 10"),
                           QStringLiteral("1 2026-03-03 00:00:00..16:45:00 10")}));
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|Interrompido: o programa foi encerrado.|1 estado atualizado|")))
        << lastLog().toStdString();
    EXPECT_EQ(standin().requests(QStringLiteral("/ws/refreshaDia_W2L.php")).size(), 1u);
}

TEST_F(SyncRunTest, LogAndWatermarksOfACleanAFailedAndAnEmptyRun)
{
    seedRow("CIDADES", QStringLiteral("2026-03-01 09:00:00"), json::array({9901, 26, "Cidade Nova"}));
    seedRow("CIDADES", QStringLiteral("2026-03-01 09:30:00"), json::array({9902, 26, "Cidade Velha"}));
    db->exec(QStringLiteral("DELETE FROM PARAMETRO WHERE ID_PARAMETRO = 'pDT_LAST_UPDT_PROCSE'"));

    // Failed: the log row is written, no watermark moves.
    standin().script(QStringLiteral("/ws/refreshaDia_W2L.php"), json::array({{{"kind", "invalid"}}}));
    const QString before = parametro("pDT_LAST_UPDT");
    EXPECT_FALSE(runOnce().ok);
    EXPECT_TRUE(lastLog().endsWith(QStringLiteral(" min."))) << lastLog().toStdString();
    EXPECT_TRUE(lastLog().contains(QStringLiteral(" - BALANÇA 1|ERRO API WEB (parse json)|Finalizado em : ")))
        << lastLog().toStdString();
    EXPECT_EQ(parametro("pDT_LAST_UPDT"), before);
    EXPECT_EQ(parametro("pDT_LAST_UPDT_PROCSE"), QString());

    // Clean: resumes the step, counts, both watermarks move, the staging key is cleared.
    EXPECT_TRUE(runOnce().ok);
    EXPECT_TRUE(lastLog().contains(QStringLiteral(" - BALANÇA 1|2 cidades atualizadas|Finalizado em : "))) << lastLog().toStdString();
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|Tempo de execução: "))) << lastLog().toStdString();
    EXPECT_EQ(parametro("pDT_LAST_UPDT"), QStringLiteral("2026-03-01 09:30:00"));
    EXPECT_FALSE(parametro("pDT_LAST_UPDT_PROCSE").isEmpty());
    EXPECT_EQ(readStationIni(IniKeys::pDT_LAST_UPDT), QString());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_CIDADE FROM CIDADE WHERE ID_CIDADE = 9902")), QStringLiteral("Cidade Velha"));

    // Empty plan (the service holds nothing changed in the watermark's
    // second or after it): header, "Sem atualizações.", the two closing
    // lines, no counters.
    standin().reset(true);
    EXPECT_TRUE(runOnce().ok);
    const QStringList lines = lastLog().split(QLatin1Char('|'));
    ASSERT_EQ(lines.size(), 4) << lastLog().toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" - BALANÇA 1")));
    EXPECT_EQ(lines[1], QStringLiteral("Sem atualizações."));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Finalizado em : ")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Tempo de execução: ")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOGPROC WHERE ID_UNIDADE_ESTACAO = 1")), 3);
}

TEST_F(SyncRunTest, AStagedWatermarkIsCopiedOnceOnly)
{
    writeStationIni(IniKeys::pDT_LAST_UPDT, QStringLiteral("2026-01-05 10:00:00"));
    EXPECT_TRUE(runOnce().ok);
    EXPECT_EQ(parametro("pDT_LAST_UPDT"), QStringLiteral("2026-01-05 10:00:00"));
    // A full resynchronisation sets an older mark; the next clean run that
    // plans nothing must not put the old staged value back.
    db->exec(QStringLiteral("UPDATE PARAMETRO SET DS_PARAMETRO = '2026-01-01 00:00:01' WHERE ID_PARAMETRO = 'pDT_LAST_UPDT'"));
    EXPECT_TRUE(runOnce().ok);
    EXPECT_EQ(parametro("pDT_LAST_UPDT"), QStringLiteral("2026-01-01 00:00:01"));
}

// The watermarks and the log row of a clean run are one write: one that
// fails is the run's failure, told in its log row, and nothing escapes.
TEST_F(SyncRunTest, WatermarksThatCannotBeWrittenFailTheRunAndItsLogRowSaysWhy)
{
    db->exec(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('pDT_LAST_UPDT_PROCSE', "
                            "'01/01/2026 08:00:00') MATCHING (ID_PARAMETRO)"));
    // Longer than a parameter value holds.
    const QString staged = QString(5000, QLatin1Char('9'));
    writeStationIni(IniKeys::pDT_LAST_UPDT, staged);
    SyncResult r;
    EXPECT_NO_THROW(r = runOnce());
    EXPECT_FALSE(r.ok);
    const QStringList lines = lastLog().split(QLatin1Char('|'));
    ASSERT_EQ(lines.size(), 5) << lastLog().toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Sem atualizações."));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Erro: "))) << lastLog().toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Finalizado em : ")));
    EXPECT_EQ(parametro("pDT_LAST_UPDT_PROCSE"), QStringLiteral("01/01/2026 08:00:00"));
    EXPECT_EQ(readStationIni(IniKeys::pDT_LAST_UPDT), staged);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOGPROC WHERE ID_UNIDADE_ESTACAO = 1")), 1);
}

TEST_F(SyncRunTest, DaysAnnouncedWithoutTheirListFailThePlanning)
{
    standin().script(QStringLiteral("/ws/lstDiasRefreshar2.php"),
                     json::array({{{"kind", "raw"},
                                   {"text", R"([{"ID_ERRO":0,"DS_ERRO":"","QT_DIAS_REFRESHAR":2,"DT_PER_MIN":"2026-03-01 09:00:00",)"
                                            R"("DT_PER_MAX":"2026-03-02 10:00:00"}])"}}}));
    EXPECT_FALSE(runOnce().ok);
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|ERRO API WEB (DIAS_REFRESHAR ausente)|"))) << lastLog().toStdString();
    EXPECT_EQ(readStationIni(IniKeys::pDT_LAST_UPDT), QString());
}

TEST_F(SyncRunTest, APlanCutShortLeavesNoDownloadDayBehind)
{
    standin().script(QStringLiteral("/ws/lstDiasRefreshar2.php"),
                     json::array({{{"kind", "raw"},
                                   {"text", R"([{"ID_ERRO":0,"DS_ERRO":"","QT_DIAS_REFRESHAR":3,"DT_PER_MIN":"2026-03-01 09:00:00",)"
                                            R"("DT_PER_MAX":"2026-03-03 10:00:00","DIAS_REFRESHAR":[["2026-03-01",1],)"
                                            R"(["2026-03-02",1],["2026-03-33",1]]}])"}}}));
    EXPECT_FALSE(runOnce().ok);
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|Erro: '2026-03-33' is not a valid date|"))) << lastLog().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYNC_PATH WHERE OP_ATIVO = 1 AND OP_EFETIVADO = 0")), 0);
    EXPECT_EQ(readStationIni(IniKeys::pDT_LAST_UPDT), QString());
}

TEST_F(SyncRunTest, ServiceFailuresOfThePlanning)
{
    const struct {
        json reply;
        const char* line;
    } cases[] = {
        {{{"kind", "empty"}}, "|ERRO API WEB|"},
        {{{"kind", "blanks"}}, "|ERRO API WEB|"},
        {{{"kind", "invalid"}}, "|Erro: "},
        {{{"kind", "error"}, {"id_erro", 2}, {"ds_erro", "Unidade não autorizada"}}, "|ERRO API WEB: Unidade não autorizada|"},
        {{{"kind", "close"}}, "|ERRO API WEB|"},
    };
    for (const auto& c : cases) {
        standin().script(QStringLiteral("/ws/lstDiasRefreshar2.php"), json::array({c.reply}));
        EXPECT_FALSE(runOnce().ok) << c.line;
        EXPECT_TRUE(lastLog().contains(QString::fromUtf8(c.line))) << c.line << " in " << lastLog().toStdString();
    }
}

TEST_F(SyncRunTest, OutdatedVersionFailsTheRunWhateverTheAnswer)
{
    standin().seed({{"versoes", {{{"id_modulo", 4}, {"versao_atual", "99000000"}}}}});
    RecordingPrompts prompts;
    prompts.answerYesNo(false);
    SyncResult r = runOnce();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.atualizarVersao);
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].title, QStringLiteral("ERRO AO ATUALIZAR"));
    EXPECT_TRUE(prompts.questions[0].text.startsWith(QStringLiteral("Versão desatualizada")));
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|Versao desatualizada|"))) << lastLog().toStdString();

    prompts.answerYesNo(true);
    r = runOnce();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.atualizarVersao);
}

TEST_F(SyncRunTest, NoReachableServiceKeepsTheUploadDaysPending)
{
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_UPDATE = '2026-02-10 11:00:00' WHERE ID_MOVTOCAR_L = "
                            "(SELECT MIN(ID_MOVTOCAR_L) FROM MOVTOCAR WHERE OP_STATUSMOV = 1)"));
    IniFile(iniPath()).writeString(QStringLiteral("WebService"), QStringLiteral("UrlProbe"), QStringLiteral("https://127.0.0.1:1/"));
    EXPECT_FALSE(runOnce().ok);
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|Falha ao atualizar (sem conexão web)|"))) << lastLog().toStdString();
    EXPECT_EQ(steps(), QStringList{QStringLiteral("0 2026-02-10 00:00:01..23:59:59 10")});
}

TEST_F(SyncRunTest, ASecondRunAskedForDuringARunDoesNothing)
{
    class ReenteringHost : public QuietHost {
    public:
        explicit ReenteringHost(Tdm& dm)
            : m_dm(dm)
        {
        }
        void runStarting() override
        {
            QuietHost inner;
            inner_ = runSynchronisation(m_dm, inner);
        }
        SyncResult inner_;

    private:
        Tdm& m_dm;
    } reentering(*tdm);
    EXPECT_TRUE(runSynchronisation(*tdm, reentering).ok);
    EXPECT_TRUE(reentering.inner_.emAndamento);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOGPROC")), 1);
}

} // namespace
