/*
 * Tests for the upload of one day's movements to the web service. refresha_dia_L2W runs the whole
 * step; montaEnvioDoDia and gravaChavesWeb split it into building the body and storing the reply's
 * keys, so a test can change rows in between. The SyncUpload fixture seeds six movements and their
 * children in SetUp, scripts replies through standin(), reads back the recorded request bodies and
 * reads each row's web key and change mark. The tests cover the exact body, key storage, omitted
 * and concurrently changed movements, failing replies, a failed key store rolled back as one
 * transaction, and a second station downloading what the first sent. DemoYardSync runs a full
 * synchronisation over the demo yard.
 */
#include "core/station_ini.h"
#include "core/yard_locale.h"
#include "sync/day_upload.h"
#include "sync_fixture.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

#include <QDate>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The day every upload request here targets. seedDay puts 9001-9004 and 9006 on this day and 9005
// on the next day, so the upload's day filter can be checked.
const QString kDia = QStringLiteral("2026-04-07");
// Sent verbatim as CD_KEY_UNIDADE, and compared as text in the expected bodies.
const QString kChaveUnidade = QStringLiteral("QLXDEMO12U7K4M9P2X");
// The path under which standin() records the upload requests and takes scripted replies for them.
constexpr char kCaminho[] = "/ws/refreshaDia_L2W.php";

// Column list shared by every seeded MOVTOCAR row. Each VALUES tuple in seedDay must give all 24
// values in this order: OP_STATUSMOV is the 19th, OP_STATUS the 21st and OP_CHANGED_L the 22nd.
const char kColunas[] =
    "INSERT INTO MOVTOCAR (ID_MOVTOCAR_L, ID_UNIDADE_DATABASE, ID_MOVTOCAR_LPK, ID_MOVTOCAR_WPK, TP_MOVTOCAR, "
    "ID_CLIFOR, ID_VEICULOCLI, NM_MOTORISTA, DT_ENTRADA, DT_SAIDA, QT_PESO_ENTRADA, QT_PESO_SAIDA, "
    "QT_PESO_LIQUIDO, DS_ENDE_LOGRAD, DS_ENDE_CITYUF, VL_MULTA, DS_MULTA, OP_PRINTED, OP_STATUSMOV, "
    "DS_OBSERVACOES, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) VALUES ";

// Every test starts from the day seeded by SetUp, with all six movements marked OP_CHANGED_L = 1
// and none of them holding a web key except 9002.
class SyncUpload : public SyncTest {
protected:
    // A day with three finished movements changed here (one with a 60/40
    // composition and two receipts, one that already has a web key, one
    // deleted) and two still in the yard (one of them deleted); a fourth
    // finished one changed on the next day.
    void seedDay(TestDatabase& base)
    {
        // The tuples test how fields are sent. 9001 has a padded driver name, sent trimmed, and a
        // DT_UPDATE with milliseconds (.123) that the body drops. 9002 has web key 700123 and the
        // observation ' obs '. 9003 has OP_STATUS 0 and NULL texts, sent as "". 9004 and 9006 have
        // OP_STATUSMOV 0 and no DT_SAIDA. 9005 belongs to the next day.
        const char* movimentos[] = {
            "(9001, 1, 9001, NULL, 0, 4, 12, '  Ana Souza ', '2026-04-07 08:15:30', '2026-04-07 08:40:05', 1234.5, 0.25, "
            "1234.25, NULL, 'Campinas/SP', 1000000, NULL, 1, 1, NULL, 1, 1, '2026-04-07 08:15:30', '2026-04-07 08:40:05.123')",
            "(9002, 1, 9002, 700123, 1, 5, 5, 'Bruno', '2026-04-07 09:00:00', '2026-04-07 09:30:00', 500, 2500, 2000, "
            "'Rua Dois, 2', 'Campinas/SP', 0, '', 0, 1, ' obs ', 1, 1, '2026-04-07 09:00:00', '2026-04-07 09:30:00')",
            "(9003, 1, 9003, NULL, 0, 6, 7, NULL, '2026-04-07 10:00:00', '2026-04-07 10:20:00', 3000, 1000, 2000, NULL, NULL, "
            "0, NULL, 1, 1, NULL, 0, 1, '2026-04-07 10:00:00', '2026-04-07 11:00:00')",
            "(9004, 1, 9004, NULL, 0, 4, 12, 'No pátio', '2026-04-07 11:30:00', NULL, 9000, 0, 0, NULL, NULL, 0, NULL, 0, 0, "
            "NULL, 1, 1, '2026-04-07 11:30:00', '2026-04-07 12:00:00')",
            "(9005, 1, 9005, NULL, 0, 4, 12, 'Outro dia', '2026-04-08 06:00:00', '2026-04-08 06:30:00', 100, 50, 50, NULL, "
            "NULL, 0, NULL, 0, 1, NULL, 1, 1, '2026-04-08 06:00:00', '2026-04-08 07:00:00')",
            // Deleted from the latest-entries browser while still in the yard.
            "(9006, 1, 9006, NULL, 0, 4, 12, 'Excluído', '2026-04-07 12:10:00', NULL, 8000, 0, 0, NULL, NULL, 0, NULL, 0, 0, "
            "NULL, 0, 1, '2026-04-07 12:10:00', '2026-04-07 12:15:00')",
        };
        // Each tuple is a separate INSERT, so one bad tuple fails only its own row.
        for (const char* m : movimentos)
            base.exec(QLatin1String(kColunas) + QLatin1String(m));
        // Children point at their movement through ID_MOVTOCAR_L. Class 9104 belongs to 9004,
        // which is still in the yard, so it must never receive a web key. The values 20.125 and
        // 120.625 check rounding to two decimals in the body.
        const char* filhos[] = {
            "INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_CLASS_L, ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES (9101, 9001, 2, 0.6)",
            "INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_CLASS_L, ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES (9102, 9001, 4, 0.4)",
            "INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_CLASS_L, ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES (9103, 9002, 1, 1)",
            "INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_CLASS_L, ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES (9104, 9004, 1, 1)",
            "INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_PAGTO_L, ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) VALUES (9201, 9001, 1, 100.5)",
            "INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_PAGTO_L, ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) VALUES (9202, 9001, 3, 20.125)",
            "INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_SERVCAR_L, ID_MOVTOCAR_L, ID_SERVICOCARGA, QT_MOVTO1, QT_MOVTO2, VL_MOVTO) "
            "VALUES (9301, 9001, 1, 1, 9.1, 120.625)",
            "INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_SERVCAR_L, ID_MOVTOCAR_L, ID_SERVICOCARGA, QT_MOVTO1, QT_MOVTO2, VL_MOVTO) "
            "VALUES (9302, 9002, 2, 1, 2, 80)",
        };
        // Runs after the movements exist, since every child refers to one of them.
        for (const char* f : filhos)
            base.exec(QLatin1String(f));
    }

    // One upload step for unit 12 over kDia's window from 00:00:01 to 23:59:59 with pass 0. The
    // bool is the step's result, and run collects the log and failure flag.
    bool uploadStep(SyncRun& run)
    {
        return refresha_dia_L2W(run, *tdm, 12, kChaveUnidade, kDia, kDia + QStringLiteral(" 00:00:01"),
                                kDia + QStringLiteral(" 23:59:59"), 0);
    }

    // "web key/mark" of a movement.
    QString estado(int id) const
    {
        // COALESCE turns a NULL web key into 0, so "0/1" reads as no key and still marked, and
        // "700001/0" as keyed and unmarked. It reads through the fixture's db, not through tdm.
        return db->scalar(
            QStringLiteral("SELECT COALESCE(ID_MOVTOCAR_WPK, 0) || '/' || OP_CHANGED_L FROM MOVTOCAR WHERE "
                           "ID_MOVTOCAR_L = %1")
                .arg(id));
    }
    // %1 appears twice. For example, ("MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS", 9101) gives SELECT
    // COALESCE(ID_MOVTOCAR_CLASS_W, 0) FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_CLASS_L = 9101.
    QString chaveWeb(const char* tabela, const char* coluna, int id) const
    {
        return db->scalar(QStringLiteral("SELECT COALESCE(%1_W, 0) FROM %2 WHERE %1_L = %3")
                              .arg(QLatin1String(coluna), QLatin1String(tabela))
                              .arg(id));
    }

    // The local keys of the movements of each upload request, in order.
    std::vector<std::vector<int>> enviados()
    {
        // One entry per recorded request, in arrival order.
        std::vector<std::vector<int>> out;
        for (const json& r : standin().requests(QLatin1String(kCaminho))) {
            const json corpo = json::parse(r["body"].get<std::string>());
            std::vector<int> ids;
            // A body without MOVTOCAR, such as a pass other than zero, still adds an empty list,
            // so the request count shows through.
            for (const json& m : corpo.value("MOVTOCAR", json::array()))
                ids.push_back(m["ID_MOVTOCAR_L"].get<int>());
            out.push_back(ids);
        }
        return out;
    }

    // Seeding comes after the base SetUp so that the database exists.
    void SetUp() override
    {
        SyncTest::SetUp();
        // A skipped or fatally failed base setup leaves no database to seed.
        if (IsSkipped() || HasFatalFailure())
            return;
        seedDay(*db);
    }
};

TEST_F(SyncUpload, TheRequestHoldsTheDaysFinishedMovementsExactly)
{
    // Decimal texts do not follow the station's regional settings.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The default locale set just above uses a comma for decimals, so a body built through the
    // default locale would show "1234,500".
    SyncRun run;
    const bool ok = uploadStep(run);
    // The locale is restored before any ASSERT, so that an early return cannot leave it set for
    // later tests.
    QLocale::setDefault(brLocale()); // the program's own default
    ASSERT_TRUE(ok) << run.log_sync.toStdString();
    // A successful step writes nothing to its log.
    EXPECT_TRUE(run.log_sync.isEmpty());

    // Numbers go as text with fixed decimals: three for weights, two for money, quantities and
    // shares. So 20.125 becomes "20.13", 120.625 becomes "120.63" and 0.6 becomes "0.60". 9002 has
    // no PAGAMENTOS key because it has no payments, and 9003 has no child arrays at all. 9004,
    // 9006 and 9005 are absent.
    const ordered_json esperado = ordered_json::parse(R"([{
      "ID_UNIDADE": 12, "CD_KEY_UNIDADE": "QLXDEMO12U7K4M9P2X", "DT_MOV": "2026-04-07", "NR_PASS": 0,
      "MOVTOCAR": [
        {"ID_MOVTOCAR_L": 9001, "ID_UNIDADE_DATABASE": 1, "ID_MOVTOCAR_LPK": 9001, "ID_MOVTOCAR_WPK": 0, "TP_MOVTOCAR": 0,
         "ID_CLIFOR": 4, "ID_VEICULOCLI": 12, "NM_MOTORISTA": "Ana Souza", "DT_ENTRADA": "2026-04-07 08:15:30",
         "DT_SAIDA": "2026-04-07 08:40:05", "QT_PESO_ENTRADA": "1234.500", "QT_PESO_SAIDA": "0.250",
         "QT_PESO_LIQUIDO": "1234.250", "DS_ENDE_LOGRAD": "", "DS_ENDE_CITYUF": "Campinas/SP", "VL_MULTA": "1000000.00",
         "DS_MULTA": "", "OP_PRINTED": 1, "OP_STATUSMOV": 1, "DS_OBSERVACOES": "", "OP_STATUS": 1,
         "DT_ADD": "2026-04-07 08:15:30", "DT_UPDATE": "2026-04-07 08:40:05",
         "CLASSIFICACOES": [{"ID_MOVTOCAR_CLASS_L": 9101, "ID_CLASS_CARGA": 2, "PC_DISTRIBUICAO": "0.60"},
                            {"ID_MOVTOCAR_CLASS_L": 9102, "ID_CLASS_CARGA": 4, "PC_DISTRIBUICAO": "0.40"}],
         "PAGAMENTOS": [{"ID_MOVTOCAR_PAGTO_L": 9201, "ID_FORMAPAGTO": 1, "VL_MOVTOCAR_PAGTO": "100.50"},
                        {"ID_MOVTOCAR_PAGTO_L": 9202, "ID_FORMAPAGTO": 3, "VL_MOVTOCAR_PAGTO": "20.13"}],
         "SERVICOS": [{"ID_MOVTOCAR_SERVCAR_L": 9301, "ID_SERVICOCARGA": 1, "QT_MOVTO1": "1.00", "QT_MOVTO2": "9.10",
                       "VL_MOVTO": "120.63"}]},
        {"ID_MOVTOCAR_L": 9002, "ID_UNIDADE_DATABASE": 1, "ID_MOVTOCAR_LPK": 9002, "ID_MOVTOCAR_WPK": 700123,
         "TP_MOVTOCAR": 1, "ID_CLIFOR": 5, "ID_VEICULOCLI": 5, "NM_MOTORISTA": "Bruno", "DT_ENTRADA": "2026-04-07 09:00:00",
         "DT_SAIDA": "2026-04-07 09:30:00", "QT_PESO_ENTRADA": "500.000", "QT_PESO_SAIDA": "2500.000",
         "QT_PESO_LIQUIDO": "2000.000", "DS_ENDE_LOGRAD": "Rua Dois, 2", "DS_ENDE_CITYUF": "Campinas/SP",
         "VL_MULTA": "0.00", "DS_MULTA": "", "OP_PRINTED": 0, "OP_STATUSMOV": 1, "DS_OBSERVACOES": "obs", "OP_STATUS": 1,
         "DT_ADD": "2026-04-07 09:00:00", "DT_UPDATE": "2026-04-07 09:30:00",
         "CLASSIFICACOES": [{"ID_MOVTOCAR_CLASS_L": 9103, "ID_CLASS_CARGA": 1, "PC_DISTRIBUICAO": "1.00"}],
         "SERVICOS": [{"ID_MOVTOCAR_SERVCAR_L": 9302, "ID_SERVICOCARGA": 2, "QT_MOVTO1": "1.00", "QT_MOVTO2": "2.00",
                       "VL_MOVTO": "80.00"}]},
        {"ID_MOVTOCAR_L": 9003, "ID_UNIDADE_DATABASE": 1, "ID_MOVTOCAR_LPK": 9003, "ID_MOVTOCAR_WPK": 0, "TP_MOVTOCAR": 0,
         "ID_CLIFOR": 6, "ID_VEICULOCLI": 7, "NM_MOTORISTA": "", "DT_ENTRADA": "2026-04-07 10:00:00",
         "DT_SAIDA": "2026-04-07 10:20:00", "QT_PESO_ENTRADA": "3000.000", "QT_PESO_SAIDA": "1000.000",
         "QT_PESO_LIQUIDO": "2000.000", "DS_ENDE_LOGRAD": "", "DS_ENDE_CITYUF": "", "VL_MULTA": "0.00", "DS_MULTA": "",
         "OP_PRINTED": 1, "OP_STATUSMOV": 1, "DS_OBSERVACOES": "", "OP_STATUS": 0, "DT_ADD": "2026-04-07 10:00:00",
         "DT_UPDATE": "2026-04-07 11:00:00"}
      ]}])")[0];
    // Exactly one request is expected: the step sends the whole day in a single body.
    const json recebidos = standin().requests(QLatin1String(kCaminho));
    ASSERT_EQ(recebidos.size(), 1u);
    // Compared as text, so the members' order counts.
    EXPECT_EQ(ordered_json::parse(recebidos[0]["body"].get<std::string>()).dump(2), esperado.dump(2));
}

// The reply's keys are written to the movements and to each child listed in it, and the marks are
// cleared.
TEST_F(SyncUpload, WebKeysAreStoredForTheMovementAndEachChild)
{
    SyncRun run;
    ASSERT_TRUE(uploadStep(run)) << run.log_sync.toStdString();

    // The stand-in numbers its web keys from 700001 in the order it receives them.
    EXPECT_EQ(estado(9001), QStringLiteral("700001/0"));
    // 9002 already had key 700123; the reply's key replaces it. Child keys run in a sequence of
    // their own: 9001's classes, then its payments, then its service, then 9002's class and
    // service.
    EXPECT_EQ(estado(9002), QStringLiteral("700002/0"));
    EXPECT_EQ(estado(9003), QStringLiteral("700003/0"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS", 9101), QStringLiteral("700001"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS", 9102), QStringLiteral("700002"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_PAGTO", "ID_MOVTOCAR_PAGTO", 9201), QStringLiteral("700003"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_PAGTO", "ID_MOVTOCAR_PAGTO", 9202), QStringLiteral("700004"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_SERVCAR", "ID_MOVTOCAR_SERVCAR", 9301), QStringLiteral("700005"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS", 9103), QStringLiteral("700006"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_SERVCAR", "ID_MOVTOCAR_SERVCAR", 9302), QStringLiteral("700007"));
    // The movement in the yard and the one of another day are untouched.
    EXPECT_EQ(estado(9004), QStringLiteral("0/1"));
    // 9104 belongs to the unsent 9004, so it gets no key even though its parent is on the same
    // day.
    EXPECT_EQ(chaveWeb("MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS", 9104), QStringLiteral("0"));
    EXPECT_EQ(estado(9005), QStringLiteral("0/1"));
    // Only finished movements are sent: one deleted in the yard stays here.
    EXPECT_EQ(estado(9006), QStringLiteral("0/1"));
    // What the service received waits there for the other stations' download.
    EXPECT_EQ(standin().rows(QStringLiteral("movimentos_web")).size(), 3u);
}

// The reply has to list a movement for it to lose its mark. A movement the reply leaves out stays
// marked, and a later planning uploads it.
TEST_F(SyncUpload, AMovementTheReplyLeavesOutIsSentAgainByTheNextPlanning)
{
    // The scripted reply is a normal one that leaves out 9002.
    standin().script(QLatin1String(kCaminho), json::array({{{"kind", "normal"}, {"omit", {9002}}}}));
    const SyncResult primeira = runOnce();
    ASSERT_TRUE(primeira.ok) << lastLog().toStdString();
    EXPECT_EQ(estado(9001), QStringLiteral("700001/0"));
    // 9002 keeps its old key 700123 and its mark, because the reply said nothing about it.
    EXPECT_EQ(estado(9002), QStringLiteral("700123/1"));
    // 9005 is on the next day; the run's planning uploads it in its own step.
    EXPECT_EQ(estado(9005).endsWith(QStringLiteral("/0")), true);

    // Clearing the recorded requests lets enviados see only the second run.
    standin().control("POST", QStringLiteral("/requests/clear"));
    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    // The second run sends only 9002: each of the other finished movements from the first run
    // already lost its mark.
    EXPECT_EQ(enviados(), (std::vector<std::vector<int>>{{9002}}));
    EXPECT_EQ(estado(9002), QStringLiteral("700002/0"));
    // No active planned step is left unfinished after the second run.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYNC_PATH WHERE OP_ATIVO = 1 AND OP_EFETIVADO = 0")), 0);
}

TEST_F(SyncUpload, AMovementChangedWhileTheRequestWasUnderWayKeepsItsMark)
{
    // The body is built but not yet sent, so the rows can change before the keys are stored.
    const EnvioDoDia envio = montaEnvioDoDia(*tdm, 12, kChaveUnidade, kDia, 0);
    // Changed again before the reply came: within the same second as the
    // change that was read, and later.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET NM_MOTORISTA = 'Ana S. Souza', DT_UPDATE = '2026-04-07 08:40:05.456' "
                            "WHERE ID_MOVTOCAR_L = 9001"));
    // 9002 changes hours after the DT_UPDATE that was read.
    db->exec(QStringLiteral(
        "UPDATE MOVTOCAR SET VL_MULTA = 50, DT_UPDATE = '2026-04-07 13:00:00' WHERE ID_MOVTOCAR_L = 9002"));

    // The test sends the body by hand and parses the reply the same way the step would.
    const QString resposta = postWs(wsUrl(WsEndpoint::refreshaDia_L2W), envio.corpo);
    const ordered_json raiz = parseReply(resposta);
    SyncRun run;
    // envio carries what was read when the body was built. 9001's new DT_UPDATE differs from the
    // one read only in milliseconds (.456 against .123), and the test still requires it to stay
    // marked.
    gravaChavesWeb(run, *tdm, retorno_ws(raiz, ReplyAt::First), envio);
    tdm->desconectaire();

    // Each gets its web key; only the unchanged one loses its mark.
    EXPECT_EQ(estado(9001), QStringLiteral("700001/1"));
    EXPECT_EQ(estado(9002), QStringLiteral("700002/1"));
    EXPECT_EQ(estado(9003), QStringLiteral("700003/0"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS", 9101), QStringLiteral("700001"));
}

// The shares of a composition held with hundredths (12,5 % + 87,5 %) go as
// whole percentages; once the service took the movement, the station holds
// them as it sent them, as every other station will. A composition changed
// while the request was under way stays as the operator left it, to be sent
// by the next step.
TEST_F(SyncUpload, TheStationHoldsTheCompositionAsItSentIt)
{
    // Lists a movement's shares in class-key order with four decimals, for example "0.6000
    // 0.4000".
    const auto partes = [this](int id) {
        return db->scalar(
            QStringLiteral("SELECT LIST(CAST(PC_DISTRIBUICAO AS NUMERIC(9, 4)), ' ') FROM (SELECT PC_DISTRIBUICAO "
                           "FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_L = %1 ORDER BY ID_MOVTOCAR_CLASS_L)")
                .arg(id));
    };
    // Shares with hundredths of a percent: 12.5 % and 87.5 %.
    db->exec(QStringLiteral("UPDATE MOVTOCAR_CLASS SET PC_DISTRIBUICAO = 0.125 WHERE ID_MOVTOCAR_CLASS_L = 9101"));
    db->exec(QStringLiteral("UPDATE MOVTOCAR_CLASS SET PC_DISTRIBUICAO = 0.875 WHERE ID_MOVTOCAR_CLASS_L = 9102"));
    SyncRun run;
    ASSERT_TRUE(uploadStep(run)) << run.log_sync.toStdString();
    // After the upload, the stored shares are the ones sent, 13 % and 87 %, which still add up to
    // 1.0000.
    EXPECT_EQ(partes(9001).toStdString(), "0.1300 0.8700");
    EXPECT_EQ(partes(9002).toStdString(), "1.0000");
    EXPECT_EQ(estado(9001), QStringLiteral("700001/0"));

    db->exec(QStringLiteral("UPDATE MOVTOCAR_CLASS SET PC_DISTRIBUICAO = 0.125 WHERE ID_MOVTOCAR_CLASS_L = 9101"));
    db->exec(QStringLiteral("UPDATE MOVTOCAR_CLASS SET PC_DISTRIBUICAO = 0.875 WHERE ID_MOVTOCAR_CLASS_L = 9102"));
    db->exec(QStringLiteral(
        "UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_UPDATE = '2026-04-07 14:00:00.250' WHERE ID_MOVTOCAR_L = 9001"));
    // The body is built from the reset 0.125/0.875 shares while 9001 is marked again.
    const EnvioDoDia envio = montaEnvioDoDia(*tdm, 12, kChaveUnidade, kDia, 0);
    // The operator changes the composition and DT_UPDATE before the reply arrives.
    db->exec(QStringLiteral("UPDATE MOVTOCAR_CLASS SET PC_DISTRIBUICAO = 0.5 WHERE ID_MOVTOCAR_L = 9001"));
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET DT_UPDATE = '2026-04-07 14:05:00' WHERE ID_MOVTOCAR_L = 9001"));
    const ordered_json raiz = parseReply(postWs(wsUrl(WsEndpoint::refreshaDia_L2W), envio.corpo));
    gravaChavesWeb(run, *tdm, retorno_ws(raiz, ReplyAt::First), envio);
    tdm->desconectaire();
    // The operator's shares survive the key storage, and 9001 keeps its mark for the next step.
    EXPECT_EQ(partes(9001).toStdString(), "0.5000 0.5000");
    EXPECT_EQ(estado(9001), QStringLiteral("700001/1"));
}

// Every failing reply makes the step return false, sets falhou_sync, writes the same log text and
// stores no key.
TEST_F(SyncUpload, ServiceFailuresFailTheStepAndStoreNothing)
{
    struct Caso {
        json resposta;
    };
    // Replies covered: empty, blank, an error reply with an id and text, invalid JSON, and raw
    // HTML. All give "\rERRO API WEB".
    const Caso casos[] = {
        {{{"kind", "empty"}}},
        {{{"kind", "blanks"}}},
        {{{"kind", "error"}, {"id_erro", 3}, {"ds_erro", "Recusado"}}},
        {{{"kind", "invalid"}}},
        {{{"kind", "raw"}, {"text", "<html>erro</html>"}}},
    };
    for (const Caso& c : casos) {
        standin().script(QLatin1String(kCaminho), json::array({c.resposta}));
        SyncRun run;
        EXPECT_FALSE(uploadStep(run)) << c.resposta.dump();
        EXPECT_TRUE(run.falhou_sync);
        EXPECT_EQ(run.log_sync, QStringLiteral("\rERRO API WEB")) << c.resposta.dump();
        // Each of the three finished movements stays marked after every case.
        for (int id : {9001, 9002, 9003})
            EXPECT_TRUE(estado(id).endsWith(QStringLiteral("/1"))) << c.resposta.dump() << " " << id;
        EXPECT_EQ(chaveWeb("MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS", 9101), QStringLiteral("0"));
    }

    // A run whose upload gets invalid JSON keeps the step pending, and the
    // next run sends the day again.
    standin().script(QLatin1String(kCaminho), json::array({{{"kind", "invalid"}}}));
    // In a whole run, the same failure fails the run and shows up in its log between bars.
    EXPECT_FALSE(runOnce().ok);
    EXPECT_TRUE(lastLog().contains(QStringLiteral("|ERRO API WEB|"))) << lastLog().toStdString();
    // The planned upload step for the day (OP_SENTIDO 0) stays active and not done, so the next
    // run picks it up.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM SYNC_PATH WHERE OP_SENTIDO = 0 AND OP_ATIVO = 1 AND OP_EFETIVADO = 0 "
                  "AND DT_MOVIMENTO = '2026-04-07'")),
              1);
    standin().control("POST", QStringLiteral("/requests/clear"));
    EXPECT_TRUE(runOnce().ok) << lastLog().toStdString();
    // The next run sends the day's three movements, then 9005 in its own request for the next day.
    EXPECT_EQ(enviados(), (std::vector<std::vector<int>>{{9001, 9002, 9003}, {9005}}));
    EXPECT_EQ(estado(9001), QStringLiteral("700001/0"));
}

// The keys of a step are stored in one transaction: a statement that fails
// leaves no key of the step (the movements stay marked and are sent again),
// and never a movement keyed and unmarked whose children have no keys.
TEST_F(SyncUpload, AnErrorWhileStoringKeysKeepsNoKeyOfTheStep)
{
    // A marked order (41) with one product and one receipt, so that the transaction also covers
    // the PEDVEN part of the reply.
    db->exec(QStringLiteral("INSERT INTO PEDVEN (ID_PEDVEN_L, OP_CHANGED_L) VALUES (41, 1)"));
    db->exec(QStringLiteral("INSERT INTO PEDVEN_PRODSERV (ID_PEDVEN_PRODSERV_L, ID_PEDVEN_L) VALUES (51, 41)"));
    db->exec(QStringLiteral("INSERT INTO PEDVEN_RECEBTO (ID_PEDVEN_RECEBTO_L, ID_PEDVEN_L) VALUES (61, 41)"));
    // The third movement's web key does not fit its column.
    const char* resposta = R"([{"ID_ERRO": 0, "DS_ERRO": "",
                                "PEDVEN": [[41, 8041, [["PS", 51, 0, 8051], ["RC", 61, 0, 8061], ["XX", 71, 0, 8071]]]],
                                "MOVTOCAR": [[9001, 800001, {"CLASS": [[9101, 800011]], "SERVI": [[9301, 800031]]}],
                                             [9003, 800003],
                                             [9002, %1],
                                             [9004, 800004]]}])";
    // Each MOVTOCAR row of the reply is the local key, the web key and optionally an object of
    // child keys. The PEDVEN rows list children by tag. %1 is 9002's web key: first a value too
    // large for its column, later one that fits. Rows 9004 and XX 71 are listed though they were
    // not sent.
    standin().script(QLatin1String(kCaminho),
                     json::array({{{"kind", "raw"}, {"text", QString::fromUtf8(resposta).arg(QStringLiteral("99999999999")).toStdString()}}}));
    SyncRun run;
    // The step fails with a log naming the day and followed by a message.
    EXPECT_FALSE(uploadStep(run));
    EXPECT_TRUE(run.log_sync.startsWith(QStringLiteral("\rERRO [2026-04-07]: "))) << run.log_sync.toStdString();
    EXPECT_GT(run.log_sync.size(), QStringLiteral("\rERRO [2026-04-07]: ").size());

    // The order and its product keep no key, although their rows come before the movements in the
    // reply: the whole step is rolled back.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COALESCE(ID_PEDVEN_WPK, 0) || '/' || OP_CHANGED_L FROM PEDVEN WHERE ID_PEDVEN_L = 41")),
              QStringLiteral("0/1"));
    EXPECT_EQ(db->scalar(QStringLiteral(
                  "SELECT COALESCE(ID_PEDVEN_PRODSERV_WPK, 0) FROM PEDVEN_PRODSERV WHERE ID_PEDVEN_PRODSERV_L = 51")),
              QStringLiteral("0"));
    // 9001 and 9003 come before 9002 in the reply, yet they keep no key and stay marked.
    EXPECT_EQ(estado(9001), QStringLiteral("0/1"));
    EXPECT_EQ(estado(9003), QStringLiteral("0/1"));
    // 9002 keeps the key it had before the failed step.
    EXPECT_EQ(estado(9002), QStringLiteral("700123/1"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS", 9101), QStringLiteral("0"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_SERVCAR", "ID_MOVTOCAR_SERVCAR", 9301), QStringLiteral("0"));

    // The same reply with a key that fits: all of it is stored.
    standin().script(QLatin1String(kCaminho),
                     json::array({{{"kind", "raw"}, {"text", QString::fromUtf8(resposta).arg(QStringLiteral("800002")).toStdString()}}}));
    // The same reply with 800002 in 9002's slot is stored in full.
    SyncRun outra;
    ASSERT_TRUE(uploadStep(outra)) << outra.log_sync.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_PEDVEN_WPK || '/' || OP_CHANGED_L FROM PEDVEN WHERE ID_PEDVEN_L = 41")),
              QStringLiteral("8041/0"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_PEDVEN_RECEBTO_WPK FROM PEDVEN_RECEBTO WHERE ID_PEDVEN_RECEBTO_L = 61")),
              QStringLiteral("8061"));
    EXPECT_EQ(estado(9001), QStringLiteral("800001/0"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS", 9101), QStringLiteral("800011"));
    // 9102 is not in the reply's CLASS list, so it keeps no key.
    EXPECT_EQ(chaveWeb("MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS", 9102), QStringLiteral("0"));
    EXPECT_EQ(chaveWeb("MOVTOCAR_SERVCAR", "ID_MOVTOCAR_SERVCAR", 9301), QStringLiteral("800031"));
    // A row of two positions: the key, no children.
    EXPECT_EQ(estado(9003), QStringLiteral("800003/0"));
    // An existing web key is replaced by the reply's key.
    EXPECT_EQ(estado(9002), QStringLiteral("800002/0"));
    // A movement the request did not send (still in the yard) gets its key and keeps its mark.
    EXPECT_EQ(estado(9004), QStringLiteral("800004/1"));
}

// A pass other than 0, or a day with no marked movement, still posts the header-only body and
// succeeds.
TEST_F(SyncUpload, APassOtherThanZeroOrADayWithNothingMarkedSendsNoMovements)
{
    SyncRun run;
    // An empty window is accepted for pass 2 and for the day with nothing marked (2026-04-09).
    EXPECT_TRUE(refresha_dia_L2W(run, *tdm, 12, kChaveUnidade, kDia, QString(), QString(), 2));
    EXPECT_TRUE(refresha_dia_L2W(run, *tdm, 12, kChaveUnidade, QStringLiteral("2026-04-09"), QString(), QString(), 0));
    const json recebidos = standin().requests(QLatin1String(kCaminho));
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_EQ(ordered_json::parse(recebidos[0]["body"].get<std::string>()).dump(),
              R"({"ID_UNIDADE":12,"CD_KEY_UNIDADE":"QLXDEMO12U7K4M9P2X","DT_MOV":"2026-04-07","NR_PASS":2})");
    EXPECT_EQ(ordered_json::parse(recebidos[1]["body"].get<std::string>()).dump(),
              R"({"ID_UNIDADE":12,"CD_KEY_UNIDADE":"QLXDEMO12U7K4M9P2X","DT_MOV":"2026-04-09","NR_PASS":0})");
    // Neither request carried movements, so 9001 stays unkeyed and marked.
    EXPECT_EQ(estado(9001), QStringLiteral("0/1"));

    // A run that has already failed sends nothing.
    run.falhou_sync = true;
    // With falhou_sync already set, the step returns false and posts nothing, so the count stays
    // at 2.
    EXPECT_FALSE(uploadStep(run));
    EXPECT_EQ(standin().requests(QLatin1String(kCaminho)).size(), 2u);
}

// Station A uploads its day; station B, another database of the unit,
// finds A's movements in its own database after its F5.
TEST_F(SyncUpload, AMovementUploadedByOneStationReachesAnotherAfterItsRun)
{
    // Station A's full run uploads its finished movements.
    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_EQ(estado(9001), QStringLiteral("700001/0"));

    // Station B gets its own database, with every mark cleared so it uploads nothing, and none of
    // A's local keys present beforehand.
    TestDatabase baseB;
    QTemporaryDir pastaB;
    ASSERT_TRUE(pastaB.isValid());
    const QString iniB = pastaB.filePath(QStringLiteral("b.ini"));
    baseB.exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0"));
    ASSERT_EQ(baseB.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE ID_MOVTOCAR_LPK BETWEEN 9001 AND 9005")),
              QStringLiteral("0"));
    // B gets its own ini file, pointed at the same service as A.
    configureStation(iniB, baseB);
    standin().applyTo(iniB);
    {
        // The global dm is swapped to B's module for the run and restored before the block ends.
        // The block also destroys estacaoB before A's ini path is set back.
        Tdm estacaoB;
        Tdm* anterior = dm;
        dm = &estacaoB;
        estacaoB.DataModuleCreate();
        const SyncResult r = runSynchronisation(estacaoB, host);
        dm = anterior;
        EXPECT_TRUE(r.ok);
    }
    // Later fixture steps read A's ini again.
    setStationIniPath(iniPath());

    const QString chegou = baseB.scalar(QStringLiteral(
        "SELECT ID_MOVTOCAR_WPK || '|' || NM_MOTORISTA || '|' || CAST(QT_PESO_ENTRADA AS NUMERIC(18, 3)) || '|' || OP_STATUS || "
        "'|' || OP_CHANGED_L "
        "FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = 1 AND ID_MOVTOCAR_LPK = 9001"));
    // B holds A's movement with A's web key, the trimmed driver name, the weight to three
    // decimals, and no mark, so B will not send it back.
    EXPECT_EQ(chegou, QStringLiteral("700001|Ana Souza|1234.500|1|0"));
    // B's classes carry the web keys A received and A's 0.60/0.40 shares.
    EXPECT_EQ(
        baseB.scalar(QStringLiteral(
            "SELECT LIST(C.ID_MOVTOCAR_CLASS_W || ':' || CAST(C.PC_DISTRIBUICAO AS NUMERIC(9, 2)), ' ') FROM MOVTOCAR_CLASS C JOIN MOVTOCAR M ON "
            "M.ID_MOVTOCAR_L = C.ID_MOVTOCAR_L WHERE M.ID_UNIDADE_DATABASE = 1 AND M.ID_MOVTOCAR_LPK = 9001")),
        QStringLiteral("700001:0.60 700002:0.40"));
    // Both of A's payments reached B with the web keys A received.
    EXPECT_EQ(
        baseB.scalar(QStringLiteral(
            "SELECT COUNT(*) FROM MOVTOCAR_PAGTO P JOIN MOVTOCAR M ON M.ID_MOVTOCAR_L = P.ID_MOVTOCAR_L WHERE "
            "M.ID_UNIDADE_DATABASE = 1 AND M.ID_MOVTOCAR_LPK = 9001 AND P.ID_MOVTOCAR_PAGTO_W IN (700003, 700004)")),
        QStringLiteral("2"));
    // A's deleted movement 9003 arrives with OP_STATUS 0.
    EXPECT_EQ(baseB.scalar(QStringLiteral(
                  "SELECT OP_STATUS FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = 1 AND ID_MOVTOCAR_LPK = 9003")),
              QStringLiteral("0"));
    // The movements still in A's yard, deleted or not, never left A.
    EXPECT_EQ(baseB.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE ID_MOVTOCAR_LPK IN (9004, 9006)")),
              QStringLiteral("0"));
}

} // namespace

namespace {

// Uses the demo database that SyncTest provides, with no extra seeding.
class DemoYardSync : public SyncTest { };

// The demo yard as scripts/run.sh starts it: its finished movements wait for
// upload, and the stand-in holds a movement of the unit's other station.
TEST_F(DemoYardSync, F5UploadsTheFinishedMovementsThenDownloadsTheDay)
{
    // Marks every movement, so that the run has to decide which ones to upload.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1"));
    const int finalizados = count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE OP_STATUSMOV = 1"));
    const int noPatio = count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE OP_STATUSMOV = 0"));
    // The test needs both finished and in-yard movements to mean anything.
    ASSERT_GT(finalizados, 0);
    ASSERT_GT(noPatio, 0);
    // The row is dated today, so the run's download of the current day includes it.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const std::string as = (hoje + QStringLiteral(" 07:30:00")).toStdString();
    // A movement of database 2 with local key 1 and web key 9001, carrying one class, one payment
    // and one service.
    seedRow("MOVTOCARS", hoje + QStringLiteral(" 07:30:00"),
            json::array({2,
                         1,
                         9001,
                         0,
                         3,
                         2,
                         "Marcos",
                         as,
                         as,
                         "14200",
                         "5100",
                         "9100",
                         "",
                         "Campinas/SP",
                         "0",
                         "",
                         1,
                         1,
                         "",
                         1,
                         as,
                         as,
                         {{"CLASS", json::array({json::array({90011, 1, "1"})})},
                          {"PAGTO", json::array({json::array({90012, 1, "410.00"})})},
                          {"SERV", json::array({json::array({90013, 1, "1", "9.1", "410.00"})})}}}));

    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();

    // Every finished movement of database 1 got a web key from the service and lost its mark.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = 1 AND OP_STATUSMOV = 1 AND "
                             "OP_CHANGED_L = 0 AND ID_MOVTOCAR_WPK >= 700001")),
        finalizados);
    // The movements still in the yard kept their marks: none was uploaded.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE OP_STATUSMOV = 0 AND OP_CHANGED_L = 1")),
              noPatio);
    // The service stored exactly one row per finished movement.
    EXPECT_EQ(static_cast<int>(standin().rows(QStringLiteral("movimentos_web")).size()), finalizados);
    // The other station's movement was downloaded under its database, local key and web key.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = 2 AND ID_MOVTOCAR_LPK = 1 AND "
                             "ID_MOVTOCAR_WPK = 9001")),
        1);
}

} // namespace
