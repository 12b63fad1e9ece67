/*
 * Reads the shared scale through ScalePort, once over TCP and once over a serial pseudo-terminal.
 * Each test scripts the scale's answer, then checks the raw bytes LePeso returns, the failure the
 * port records and what interpretaResposta makes of them. Ativar must succeed before a read. Ports
 * that cannot open or connect show how those failures are kept, and the log file records the
 * opening, each exchange and the closing.
 */
#include "movements/scale_answer.h"
#include "movements/scale_port.h"
#include "support/loopback.h"
#include "support/scale_standin.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The stand-in scale on either of its lines: the network and the serial
// pseudo-terminal.
class ScalePortTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_scale->failure().isEmpty()) << s_scale->failure().toStdString();
        // The scale is shared by every test, so each one first hands it an empty answer object
        // before scripting its own.
        s_scale->answer("{}");
        // True reads through the pseudo-terminal, false over the network.
        port.Porta = GetParam() ? s_scale->tty() : s_scale->tcpPorta();
        // A fresh temporary directory per test, so log() sees only this test's exchanges.
        port.ArqLOG = m_dir.filePath(QStringLiteral("BalLog.txt"));
        ASSERT_TRUE(port.Ativar());
    }

    QString log() const
    {
        QFile f(port.ArqLOG);
        // A log that cannot be read gives an empty text, so the contains checks fail instead of
        // the test stopping.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    ScaleStandIn* s_scale = &ScaleStandIn::shared();
    QTemporaryDir m_dir;
    ScalePort port;
};

// A generous time-out for answers that come; the silent cases wait it out.
constexpr int kPrazo = 2000;
// A silent scale makes LePeso wait out its whole time-out, so those cases use a short one.
constexpr int kPrazoSilencio = 300;

struct Caso {
    const char* answer;
    QByteArray esperado;
    LeituraBalanca::Estado estado;
    qint64 peso;
};

TEST_P(ScalePortTest, AnswersEachFormAndMisbehaviour)
{
    using E = LeituraBalanca::Estado;
    // Each answer must reach the port byte for byte, the line form with "\r\n" added, and parse to
    // its state; "012345" gives 1 and "15000" gives 15 by the five-digit rule.
    for (const Caso& c : {
             Caso{R"({"kind":"stx","digits":"012345"})",
                  QByteArray("\x02"
                             "012345\x03"),
                  E::Peso, 1},
             Caso{R"({"kind":"line","text":"ST,GS,+0012345kg"})", QByteArray("ST,GS,+0012345kg\r\n"), E::Peso, 12345},
             Caso{R"({"kind":"line","text":"ST,GS,-0000800kg"})", QByteArray("ST,GS,-0000800kg\r\n"), E::Recusada, 0},
             Caso{R"({"kind":"garbage"})", QByteArray("\x7f\x80zz'?\r\n"), E::Erro, 0},
             Caso{R"({"kind":"stx","digits":"15000"})",
                  QByteArray("\x02"
                             "15000\x03"),
                  E::Peso, 15},
         }) {
        s_scale->answer(c.answer);
        const QByteArray r = port.LePeso(kPrazo);
        EXPECT_EQ(r, c.esperado) << c.answer;
        const LeituraBalanca l = interpretaResposta(r);
        EXPECT_EQ(l.estado, c.estado) << c.answer;
        EXPECT_EQ(l.peso, c.peso) << c.answer;
    }
}

TEST_P(ScalePortTest, PartialFrameAndSilenceEndAtTheTimeOutAndTheNextReadWorks)
{
    s_scale->answer(R"({"kind":"partial"})");
    // A frame cut after three digits is returned as far as it came when the time-out ends, not
    // dropped.
    EXPECT_EQ(port.LePeso(kPrazoSilencio),
              QByteArray("\x02"
                         "012"));
    s_scale->answer(R"({"kind":"silent"})");
    EXPECT_EQ(port.LePeso(kPrazoSilencio), QByteArray());
    // Silence leaves an empty read, recorded as Silencio, and an empty answer parses to weight 0.
    EXPECT_EQ(port.falha(), ScalePort::Falha::Silencio);
    EXPECT_EQ(interpretaResposta(QByteArray()).peso, 0);
    s_scale->answer(R"({"kind":"stx","digits":"07000"})");
    EXPECT_EQ(port.LePeso(kPrazo),
              QByteArray("\x02"
                         "07000\x03"));
    // The failure is set again on each read, so a good answer after silence brings it back to
    // Nenhuma.
    EXPECT_EQ(port.falha(), ScalePort::Falha::Nenhuma);
}

TEST_P(ScalePortTest, AFloodIsCapped)
{
    s_scale->answer(R"({"kind":"flood"})");
    const QByteArray r = port.LePeso(kPrazo);
    // An answer that never stops is cut at kMaxResposta bytes.
    EXPECT_EQ(r.size(), ScalePort::kMaxResposta);
}

TEST_P(ScalePortTest, LogHoldsWhatWasExchanged)
{
    s_scale->answer(R"({"kind":"stx","digits":"012345"})");
    port.LePeso(kPrazo);
    // Desativar comes before the log is read so its closing line is there too.
    port.Desativar();
    const QString texto = log();
    EXPECT_TRUE(texto.contains(QStringLiteral("Ativar ") + port.Porta)) << texto.toStdString();
    // The request is logged in Converte's form as one byte of code 5, and the answer the same way,
    // frame bytes as codes and digits as themselves.
    EXPECT_TRUE(texto.contains(QStringLiteral("TX: #5 "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("RX: #2 0 1 2 3 4 5 #3 "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Desativar ") + port.Porta)) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, ScalePortTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Generated names: "Tcp" for false, "SerialPty" for true.
                             return std::string(info.param ? "SerialPty" : "Tcp");
                         });

TEST(ScalePort, APortThatCannotOpenReadsNothingAndSaysWhyInTheLog)
{
    QTemporaryDir dir;
    ScalePort port;
    port.ArqLOG = dir.filePath(QStringLiteral("BalLog.txt"));
    // A path in the empty temporary directory, where no device exists.
    port.Porta = dir.filePath(QStringLiteral("no-such-tty"));
    EXPECT_FALSE(port.Ativar());
    // A port that failed to open logs the attempt, answers a read with nothing and keeps
    // PortaIndisponivel.
    EXPECT_EQ(port.LePeso(100), QByteArray());
    EXPECT_EQ(port.falha(), ScalePort::Falha::PortaIndisponivel);
    QFile f(port.ArqLOG);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Ativar "));
}

// A network scale's address where nothing listens refuses the connection,
// which the port tells apart from a scale that does not answer.
TEST(ScalePort, ANetworkScaleThatRefusesTheConnectionSaysSo)
{
    QTemporaryDir dir;
    ScalePort port;
    port.ArqLOG = dir.filePath(QStringLiteral("BalLog.txt"));
    // unusedPort gives a loopback port with nothing listening, so the connection is refused.
    port.Porta = QStringLiteral("TCP:127.0.0.1:%1").arg(unusedPort());
    EXPECT_FALSE(port.Ativar());
    EXPECT_EQ(port.falha(), ScalePort::Falha::ConexaoRecusada);
    EXPECT_EQ(port.LePeso(100), QByteArray());
    // A read on a port that never connected keeps the refusal rather than calling it silence.
    EXPECT_EQ(port.falha(), ScalePort::Falha::ConexaoRecusada);
}

// The demo starts its scale with a loaded truck's weight (scripts/run.sh):
// with no answer asked for, that is the reading.
TEST(ScalePort, StandInStartedWithAWeightAnswersIt)
{
    // A scale of its own, started with a weight, so the shared one is untouched; with no answer
    // scripted it answers that weight.
    ScaleStandIn balanca({QStringLiteral("--weight"), QStringLiteral("18750")});
    ASSERT_TRUE(balanca.failure().isEmpty()) << balanca.failure().toStdString();
    QTemporaryDir dir;
    ScalePort port;
    port.ArqLOG = dir.filePath(QStringLiteral("BalLog.txt"));
    port.Porta = balanca.tcpPorta();
    ASSERT_TRUE(port.Ativar());
    const LeituraBalanca leitura = interpretaResposta(port.LePeso(kPrazo));
    EXPECT_EQ(leitura.estado, LeituraBalanca::Estado::Peso) << leitura.mensagem.toStdString();
    EXPECT_EQ(leitura.peso, 18750);
}

} // namespace
