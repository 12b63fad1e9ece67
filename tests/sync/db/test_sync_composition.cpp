// A movement's load composition as it travels: typed in the movement window
// of one station, uploaded, downloaded by another station of the unit, and
// there shown, stored again and split by the period report.
#include "core/composition_shares.h"
#include "core/station_ini.h"
#include "movements/db/movement_support.h"
#include "reports/period_report.h"
#include "support/station_clock.h"
#include "sync_fixture.h"
#include "ui/message_line.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using nlohmann::json;

namespace {

class SyncComposition : public SyncTest {
protected:
    // The shares of a movement as stored, in row order, to the hundredth of
    // a percent ("0.3300 0.3300 0.3400"), and their sum.
    static QString partes(const TestDatabase& base, const char* placa)
    {
        return base.scalar(QStringLiteral("SELECT LIST(CAST(PC_DISTRIBUICAO AS NUMERIC(9, 4)), ' ') FROM (SELECT "
                                          "PC_DISTRIBUICAO FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_L = %1 ORDER BY "
                                          "ID_MOVTOCAR_CLASS_L)")
                               .arg(idMovimento(base, placa)));
    }
    static QString soma(const TestDatabase& base, const char* placa)
    {
        return base.scalar(
            QStringLiteral("SELECT CAST(CAST(SUM(PC_DISTRIBUICAO) AS NUMERIC(9, 4)) AS VARCHAR(20)) FROM "
                           "MOVTOCAR_CLASS "
                           "WHERE ID_MOVTOCAR_L = %1")
                .arg(idMovimento(base, placa)));
    }

    // The movement window of the station whose data module is dm, on a
    // movement; the check runs with the window as the operator has it.
    void naJanela(const TestDatabase& base, const char* placa, const std::function<void(TfMovMod1&)>& faz)
    {
        TfMovMod1 w;
        w.id_movimento = idMovimento(base, placa);
        w.load_movimento();
        w.show();
        faz(w);
    }

    static QStringList mostradas(TfMovMod1& w)
    {
        QStringList l;
        for (int n = 0; n < w.qt_cls(); ++n)
            l.append(w.findChild<QLineEdit*>(QStringLiteral("ed_pc_%1").arg(n))->text());
        return l;
    }

    RecordingPrompts caixas;
};

struct Digitada {
    const char* placa;
    QList<int> classes;
    QStringList partes; // typed, key by key
    QString gravadas;   // as stored
};

// Station A types 33/33/34 and 13/87 in the movement window, and holds a
// composition an earlier version stored with hundredths (12,5 % + 87,5 %).
// The upload sends every share as a whole percentage, the hundredths rounded
// so that they still add up to 1 (13 + 87) as A's window shows them, and A
// then holds them so; station B downloads the same shares, opens and stores
// each movement without a refusal, and its period report splits each load
// over its classes whole.
TEST_F(SyncComposition, SharesArriveOnAnotherStationAsTheyWereStored)
{
    const QList<Digitada> digitadas{
        {"MNO-9012",
         {1, 2, 4},
         {QStringLiteral("33"), QStringLiteral("33"), QStringLiteral("34")},
         QStringLiteral("0.3300 0.3300 0.3400")},
        {"RST-3C45", {3, 5}, {QStringLiteral("13"), QStringLiteral("87")}, QStringLiteral("0.1300 0.8700")},
    };
    for (const Digitada& d : digitadas) {
        SCOPED_TRACE(d.placa);
        naJanela(*db, d.placa, [&](TfMovMod1& w) {
            for (int n = 1; n < d.partes.size(); ++n)
                w.add_novacls();
            for (int n = 0; n < d.partes.size(); ++n) {
                auto* classe = w.findChild<QComboBox*>(QStringLiteral("cb_cls_%1").arg(n));
                classe->setCurrentIndex(classe->findData(d.classes[n]));
                auto* parte = w.findChild<QLineEdit*>(QStringLiteral("ed_pc_%1").arg(n));
                parte->setFocus();
                parte->selectAll();
                QTest::keyClicks(parte, d.partes[n]);
            }
            EXPECT_EQ(mostradas(w), d.partes);
            w.btn_GravaCli->click();
            EXPECT_EQ(w.messageLine()->text(), QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
        });
        EXPECT_EQ(partes(*db, d.placa), d.gravadas);
    }
    const qint64 antigo = idMovimento(*db, "QWE-4R21");
    db->exec(QStringLiteral("DELETE FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_L = %1").arg(antigo));
    for (const char* linha : {"2, 0.125", "4, 0.875"})
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) "
                                "VALUES (%1, %2)")
                     .arg(antigo)
                     .arg(QLatin1String(linha)));
    // Changed as the movement window changes it, at a time with milliseconds.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_UPDATE = DATEADD(375 MILLISECOND TO %1) WHERE "
                            "ID_MOVTOCAR_L = %2")
                 .arg(stationNow())
                 .arg(antigo));
    naJanela(*db, "QWE-4R21", [&](TfMovMod1& w) {
        EXPECT_EQ(mostradas(w), (QStringList{QStringLiteral("13"), QStringLiteral("87")}));
        EXPECT_EQ(w.lbl_pctotal->text(), QStringLiteral("100"));
    });

    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    json enviadas = json::array();
    for (const json& r : standin().requests(QStringLiteral("/ws/refreshaDia_L2W.php")))
        for (const json& m : json::parse(r["body"].get<std::string>()).value("MOVTOCAR", json::array()))
            if (m["ID_MOVTOCAR_L"].get<qint64>() == antigo)
                for (const json& c : m["CLASSIFICACOES"])
                    enviadas.push_back(c["PC_DISTRIBUICAO"]);
    EXPECT_EQ(enviadas, json::array({"0.13", "0.87"}));
    // A holds it as it sent it, as every other station will: its own row
    // came back with its change time cut to the second, older than A's.
    EXPECT_EQ(partes(*db, "QWE-4R21").toStdString(), "0.1300 0.8700");

    TestDatabase baseB;
    QTemporaryDir pastaB;
    ASSERT_TRUE(pastaB.isValid());
    baseB.exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0"));
    configureStation(pastaB.filePath(QStringLiteral("b.ini")), baseB);
    standin().applyTo(pastaB.filePath(QStringLiteral("b.ini")));
    Tdm estacaoB;
    Tdm* anterior = dm;
    dm = &estacaoB;
    estacaoB.DataModuleCreate();
    EXPECT_TRUE(runSynchronisation(estacaoB, host).ok);

    struct Chegada {
        const char* placa;
        QString partes;
        QStringList mostradas;
    };
    const QList<Chegada> chegadas{
        {"MNO-9012", digitadas[0].gravadas, digitadas[0].partes},
        {"RST-3C45", digitadas[1].gravadas, digitadas[1].partes},
        {"QWE-4R21", QStringLiteral("0.1300 0.8700"), {QStringLiteral("13"), QStringLiteral("87")}},
    };
    for (const Chegada& c : chegadas) {
        SCOPED_TRACE(c.placa);
        EXPECT_EQ(partes(baseB, c.placa), c.partes);
        EXPECT_EQ(soma(baseB, c.placa), QStringLiteral("1.0000"));
        naJanela(baseB, c.placa, [&](TfMovMod1& w) {
            EXPECT_EQ(mostradas(w), c.mostradas);
            w.Timer3Timer();
            EXPECT_EQ(w.lbl_pctotal->text(), QStringLiteral("100"));
            EXPECT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
        });
        EXPECT_EQ(partes(baseB, c.placa), c.partes) << "stored again unchanged";
    }

    // The report splits each load over its classes whole: the classes'
    // quantities and weights add up to the services'.
    const QDate hoje = QDate::currentDate();
    const PeriodReportData relatorio = loadPeriodReport(estacaoB, ReportPeriod{hoje, hoje}, {});
    dm = anterior;
    setStationIniPath(iniPath());
    const auto total = [](const QList<ReportLine>& linhas, double ReportLine::*campo) {
        double t = 0;
        for (const ReportLine& l : linhas)
            t += l.*campo;
        return t;
    };
    ASSERT_FALSE(relatorio.divisoes.isEmpty());
    EXPECT_NEAR(total(relatorio.composicao, &ReportLine::quantidade),
                total(relatorio.divisoes, &ReportLine::quantidade), 1e-9);
    EXPECT_NEAR(total(relatorio.composicao, &ReportLine::peso), total(relatorio.divisoes, &ReportLine::peso), 1e-9);
}

// A share outside 0..1 (a damaged or hostile row) is refused with a message
// wherever it meets a station: the movement window does not open the
// movement for editing, the upload leaves it out and keeps its mark while
// the day's other movements go, and the download fails the day, storing
// nothing of it.
TEST_F(SyncComposition, AShareOutsideZeroToOneIsRefusedWhereItIsReadUploadedOrDownloaded)
{
    const qint64 danificado = idMovimento(*db, "QWE-4R21");
    const qint64 outro = idMovimento(*db, "MNO-9012");
    db->exec(QStringLiteral("DELETE FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_L = %1").arg(danificado));
    for (const char* linha : {"2, 100000000", "4, 0"})
        db->exec(QStringLiteral(
                     "INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES (%1, %2)")
                     .arg(danificado)
                     .arg(QLatin1String(linha)));
    naJanela(*db, "QWE-4R21", [&](TfMovMod1& w) {
        EXPECT_EQ(
            w.falhaCarga(),
            QStringLiteral("MOVIMENTO %1 COM COMPOSIÇÃO INVÁLIDA: a participação da classe 2 está fora de 0 a 100%.")
                .arg(danificado, 6, 10, QLatin1Char('0')));
        EXPECT_FALSE(w.btn_GravaCli->isEnabled());
    });
    EXPECT_EQ(caixas.errors.size(), 1);

    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 1, DT_UPDATE = %1 WHERE ID_MOVTOCAR_L IN (%2, %3)")
                 .arg(stationNow())
                 .arg(danificado)
                 .arg(outro));
    ASSERT_TRUE(runOnce().ok) << lastLog().toStdString();
    EXPECT_TRUE(lastLog().contains(
        QStringLiteral("|Movimento %1 não enviado: composição inválida (participação fora de 0 a 1)|").arg(danificado)))
        << lastLog().toStdString();
    std::vector<qint64> enviados;
    for (const json& r : standin().requests(QStringLiteral("/ws/refreshaDia_L2W.php")))
        for (const json& m : json::parse(r["body"].get<std::string>()).value("MOVTOCAR", json::array()))
            enviados.push_back(m["ID_MOVTOCAR_L"].get<qint64>());
    EXPECT_EQ(enviados, std::vector<qint64>{outro});
    EXPECT_EQ(count(QStringLiteral("SELECT OP_CHANGED_L FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(danificado)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT OP_CHANGED_L FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(outro)), 0);

    json filhos = {{"CLASS", json::array({json::array({880001, 1, "6e14"}), json::array({880002, 2, "0"})})},
                   {"PAGTO", json::array()},
                   {"SERV", json::array()}};
    seedRow("MOVTOCARS", QStringLiteral("2026-08-03 10:00:00"),
            json::array({5, 8801, 58801, 0, 3, 2, "Hostil", "2026-08-03 09:00:00", "2026-08-03 09:30:00", "15000", "5000",
                         "10000", "", "Campinas/SP", "0", "", 1, 1, "", 1, "2026-08-03 09:00:00", "2026-08-03 10:00:00",
                         filhos}));
    EXPECT_FALSE(runOnce().ok);
    EXPECT_TRUE(lastLog().contains(
        QStringLiteral("|ERRO [2026-08-03]: \"6e14\" is not a share between 0 and 1 (PC_DISTRIBUICAO)|")))
        << lastLog().toStdString();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = 5 AND ID_MOVTOCAR_LPK = 8801")),
        0);
}

} // namespace
