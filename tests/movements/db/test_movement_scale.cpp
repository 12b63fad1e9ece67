#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "movement_support.h"
#include "movements/scale_port.h"
#include "support/event_wait.h"
#include "support/loopback.h"
#include "support/scale_standin.h"
#include "support/window_controls.h"
#include "ui/message_line.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The movement window in scale mode, its scale the stand-in on the network
// (false) or on the serial pseudo-terminal (true). The window keeps its
// "BalLog.txt" in the working folder, a temporary one here.
class MovementScale : public MovementTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        ASSERT_TRUE(s_scale->failure().isEmpty()) << s_scale->failure().toStdString();
        m_pasta = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        writeStationIni(IniKeys::modoLanMov, QStringLiteral("1"));
        writeStationIni(IniKeys::idxBalanca, QStringLiteral("2"));
        if (GetParam()) {
            writeStationIni(IniKeys::edp_idModule, s_scale->tty());
        } else {
            writeStationIni(IniKeys::edp_idModule, QStringLiteral("127.0.0.1"));
            writeStationIni(IniKeys::edp_idPort, QString::number(s_scale->tcpPort()));
        }
    }

    void TearDown() override
    {
        MovementTest::TearDown();
        QDir::setCurrent(m_pasta);
    }

    // The window on BRA-2E19 with "Lançar saída" set, shown and active, as
    // its keys need it.
    TfMovMod1& abreAtiva()
    {
        TfMovMod1& w = abre(idMovimento(*db, "BRA-2E19"));
        w.op_SimLS->setChecked(true);
        w.btn_now->click();
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kEventCapMs));
        return w;
    }

    ScaleStandIn* s_scale = &ScaleStandIn::shared();
    QTemporaryDir m_dir;
    QString m_pasta;
};

TEST_P(MovementScale, WeighsReadsAgainOnlyAfterZeroingAndStores)
{
    const qint64 id = idMovimento(*db, "BRA-2E19");
    TfMovMod1& w = abre(id);
    ASSERT_NE(w.balanca(), nullptr);
    EXPECT_EQ(w.balanca()->Porta, GetParam() ? s_scale->tty() : s_scale->tcpPorta());
    EXPECT_EQ(w.balanca()->Modelo, 2);
    EXPECT_TRUE(w.balanca()->Ativo());
    w.op_SimLS->setChecked(true);
    w.btn_now->click();
    w.op_IN->click();

    // The stored entry weight blocks a reading until it is zeroed.
    EXPECT_EQ(w.btn_ler_ent->text(), QStringLiteral("18750"));
    EXPECT_FALSE(w.mnu_ler_ent->isEnabled());
    w.btn_ler_ent->click();
    EXPECT_EQ(w.lbl_msg->text(),
              QStringLiteral("PESO JÁ LANÇADO. Para refazer a leitura, use o botão direito do "
                             "mouse para zerar o lançamento"));
    EXPECT_EQ(w.peso_entrada, 18750);
    w.mnu_zera_peso_ent->trigger();
    EXPECT_TRUE(w.mnu_ler_ent->isEnabled());

    // Entry from the STX form: grams, cut to whole kilograms.
    s_scale->answer(R"({"kind":"stx","digits":"15000"})");
    ASSERT_TRUE(w.btn_ler_ent->isEnabled());
    w.btn_ler_ent->click();
    EXPECT_EQ(w.peso_entrada, 15);
    EXPECT_EQ(w.btn_ler_ent->text(), QStringLiteral("15"));
    EXPECT_FALSE(w.mnu_ler_ent->isEnabled());
    EXPECT_FALSE(w.mnu_lan_ent->isEnabled());

    // The pop-up offers zeroing while there is a weight, typing when there is none.
    w.preparaPopupPeso(false);
    EXPECT_TRUE(w.mnu_zera_peso_ent->isVisible());
    EXPECT_FALSE(w.mnu_lanca_peso_ent->isVisible());
    w.mnu_zera_peso_ent->trigger();
    EXPECT_EQ(w.peso_entrada, 0);
    EXPECT_EQ(w.btn_ler_ent->text(), QStringLiteral("Ler"));
    EXPECT_TRUE(w.mnu_ler_ent->isEnabled());
    w.preparaPopupPeso(false);
    EXPECT_FALSE(w.mnu_zera_peso_ent->isVisible());
    EXPECT_TRUE(w.mnu_lanca_peso_ent->isVisible());

    // A typed entry, then the exit from the three-field line.
    caixas.answerInput(QStringLiteral("12,5"));
    w.mnu_lanca_peso_ent->trigger();
    EXPECT_EQ(w.lbl_msg->text(), QStringLiteral("PESO INVÁLIDO"));
    caixas.answerInput(QStringLiteral("15000"));
    w.mnu_lan_ent->trigger();
    EXPECT_EQ(w.peso_entrada, 15000);
    EXPECT_EQ(caixas.questions.last().title, QStringLiteral("LANÇAR PESO MANUALMENTE - ENTRADA"));

    w.mnu_zera_peso_sai->trigger();
    // A negative weight is refused and leaves the exit free to read again.
    s_scale->answer(R"({"kind":"line","text":"ST,GS,-0005000kg"})");
    w.mnu_ler_sai->trigger();
    EXPECT_EQ(w.lbl_msg->text(), QStringLiteral("PESO NEGATIVO NA BALANÇA: leitura recusada"));
    EXPECT_EQ(w.peso_saida, 0);
    EXPECT_EQ(w.btn_ler_sai->text(), QStringLiteral("Ler"));

    // Silence gives no weight and says so; the button reads again.
    s_scale->answer(R"({"kind":"silent"})");
    w.btn_ler_sai->click();
    EXPECT_EQ(w.peso_saida, 0);
    EXPECT_EQ(w.lbl_msg->text(), QStringLiteral("ERRO: A BALANÇA NÃO RESPONDEU"));
    s_scale->answer(R"({"kind":"line","text":"ST,GS,+0005000kg"})");
    w.btn_ler_sai->click();
    EXPECT_EQ(w.peso_saida, 5000);
    EXPECT_EQ(w.lbl_QT_PESO_LIQUIDO->text(), QStringLiteral("10.000 "));

    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CAST(QT_PESO_ENTRADA AS INTEGER) || '/' || CAST(QT_PESO_SAIDA AS "
                                        "INTEGER) || '/' || CAST(QT_PESO_LIQUIDO AS INTEGER) FROM MOVTOCAR WHERE "
                                        "ID_MOVTOCAR_L = %1")
                             .arg(id)),
              QStringLiteral("15000/5000/10000"));

    // Closing switches the scale off; its log holds the exchange.
    w.reject();
    EXPECT_FALSE(w.balanca()->Ativo());
    QFile log(m_dir.filePath(QStringLiteral("BalLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("RX: #2 1 5 0 0 0 #3 "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("RX: S T , G S , + 0 0 0 5 0 0 0 k g #13 #10 "))) << texto.toStdString();

    // Stored weights come back blocked.
    TfMovMod1& outra = abre(id);
    EXPECT_EQ(outra.btn_ler_ent->text(), QStringLiteral("15000"));
    EXPECT_FALSE(outra.mnu_ler_ent->isEnabled());
    EXPECT_FALSE(outra.mnu_ler_sai->isEnabled());
}

// A weight typed in the manual box is a whole number of zero or more,
// grouped as the window shows weights or not; a reading with a minus sign
// anywhere before its digits is refused as negative.
TEST_P(MovementScale, NoWeightBelowZeroTypedOrRead)
{
    struct Caso {
        const char* digitado;
        qint64 peso; // -1: refused
    };
    const QList<Caso> casos{{"-500", -1}, {" -500", -1},      {"+500", -1},      {"1.5", -1},      {"12,5", -1},
                            {"1e3", -1},  {"1000000000", -1}, {"12.500", 12500}, {"12500", 12500}, {"0", 0}};
    TfMovMod1& w = abre(idMovimento(*db, "BRA-2E19"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        w.mnu_zera_peso_ent->trigger();
        w.lbl_msg->clear();
        caixas.answerInput(QString::fromLatin1(c.digitado));
        w.mnu_lan_ent->trigger();
        if (c.peso < 0) {
            EXPECT_EQ(w.lbl_msg->text(), QStringLiteral("PESO INVÁLIDO"));
            EXPECT_EQ(w.peso_entrada, 0);
            EXPECT_EQ(w.btn_ler_ent->text(), QStringLiteral("Ler"));
        } else {
            EXPECT_EQ(w.peso_entrada, c.peso);
            EXPECT_EQ(w.btn_ler_ent->text(), QString::number(c.peso));
        }
    }

    for (const char* resposta : {R"({"kind":"line","text":"ST,GS, -0012345kg"})",
                                 R"({"kind":"line","text":"ST,GS,  - 12kg"})", R"({"kind":"stx","digits":"-1234"})"}) {
        SCOPED_TRACE(resposta);
        w.mnu_zera_peso_ent->trigger();
        s_scale->answer(resposta);
        w.btn_ler_ent->click();
        EXPECT_EQ(w.lbl_msg->text(), QStringLiteral("PESO NEGATIVO NA BALANÇA: leitura recusada"));
        EXPECT_EQ(w.peso_entrada, 0);
    }
    s_scale->answer(R"({"kind":"line","text":"ST,GS,18750kg"})");
    w.mnu_zera_peso_ent->trigger();
    w.btn_ler_ent->click();
    EXPECT_EQ(w.peso_entrada, 18750);
}

// Ctrl+E and Ctrl+S read the weights from whatever field has the focus:
// the driver's edit, where the window opens, and every other one (a line
// edit takes Ctrl+E as "end of line" with the X11 key bindings, which the
// Xvfb run of this test has: xvfb.Movements.WeightKeys). Each key reaches the
// scale: the weight it answers for that field is the one the window shows.
TEST_P(MovementScale, WeightKeysWorkFromEveryField)
{
    TfMovMod1& w = abreAtiva();
    ASSERT_TRUE(w.isActiveWindow());
    int entradas = 0;
    int saidas = 0;
    QObject::connect(w.mnu_ler_ent, &QAction::triggered, [&] { ++entradas; });
    QObject::connect(w.mnu_ler_sai, &QAction::triggered, [&] { ++saidas; });

    int campos = 0;
    for (QWidget* campo : w.findChildren<QWidget*>()) {
        if (campo->window() != &w || !campo->isVisible() || !campo->isEnabled() || !(campo->focusPolicy() & Qt::TabFocus)
            || campo->focusProxy())
            continue;
        SCOPED_TRACE(campo->objectName().toStdString() + " " + campo->metaObject()->className());
        campo->setFocus(Qt::TabFocusReason);
        if (!campo->hasFocus()) {
            ADD_FAILURE() << "takes no focus";
            continue;
        }
        ++campos;
        w.mnu_zera_peso_ent->trigger();
        w.mnu_zera_peso_sai->trigger();
        const int entrada = 20000 + campos;
        const int saida = 5000 + campos;
        s_scale->answer(QStringLiteral(R"({"kind":"line","text":"ST,GS,+%1kg"})").arg(entrada, 7, 10, QLatin1Char('0')).toUtf8());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(entradas, campos);
        EXPECT_EQ(w.peso_entrada, entrada);
        s_scale->answer(QStringLiteral(R"({"kind":"line","text":"ST,GS,+%1kg"})").arg(saida, 7, 10, QLatin1Char('0')).toUtf8());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(saidas, campos);
        EXPECT_EQ(w.peso_saida, saida);
    }
    EXPECT_GT(campos, 10);
    EXPECT_TRUE(w.ed_MOTORISTA->isVisible());
}

// A reading that fails says why on the message line, takes no weight and
// leaves the read keys working: once the scale answers, Ctrl+E and Ctrl+S
// read it.
TEST_P(MovementScale, AFailedReadSaysWhyAndTheKeysReadAgain)
{
    TfMovMod1& w = abreAtiva();
    ASSERT_TRUE(w.isActiveWindow());
    const QString porta = w.balanca()->Porta;
    struct Caso {
        const char* nome;
        const char* resposta; // what the scale answers, when the port opens
        QString porta;        // the scale's port for this case
        QString mensagem;
    };
    const QList<Caso> casos{
        {"Silent", R"({"kind":"silent"})", porta, QStringLiteral("ERRO: A BALANÇA NÃO RESPONDEU")},
        {"Garbage", R"({"kind":"garbage"})", porta, QStringLiteral("ERRO: RESPOSTA INVÁLIDA DA BALANÇA")},
        {"CutShort", R"({"kind":"partial"})", porta, QStringLiteral("ERRO: RESPOSTA INVÁLIDA DA BALANÇA")},
        {"Refused", "{}", QStringLiteral("TCP:127.0.0.1:%1").arg(unusedPort()),
         QStringLiteral("ERRO: CONEXÃO RECUSADA PELA BALANÇA")},
        {"NoDevice", "{}", m_dir.filePath(QStringLiteral("ttyNenhuma")),
         QStringLiteral("ERRO: A PORTA DA BALANÇA NÃO ABRIU")},
    };
    for (const bool saida : {false, true}) {
        const Qt::Key tecla = saida ? Qt::Key_S : Qt::Key_E;
        const double& peso = saida ? w.peso_saida : w.peso_entrada;
        (saida ? w.mnu_zera_peso_sai : w.mnu_zera_peso_ent)->trigger();
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (saida ? " exit" : " entry"));
            s_scale->answer(c.resposta);
            w.balanca()->Desativar();
            w.balanca()->Porta = c.porta;
            w.messageLine()->clear();
            QTest::keyClick(QApplication::focusWidget(), tecla, Qt::ControlModifier);
            EXPECT_EQ(w.lbl_msg->text(), c.mensagem);
            EXPECT_EQ(w.messageLine()->color(), MessageLine::errorColor());
            EXPECT_EQ(peso, 0);
            EXPECT_EQ((saida ? w.btn_ler_sai : w.btn_ler_ent)->text(), QStringLiteral("Ler"));
            EXPECT_TRUE((saida ? w.mnu_ler_sai : w.mnu_ler_ent)->isEnabled());
            EXPECT_TRUE((saida ? w.mnu_lan_sai : w.mnu_lan_ent)->isEnabled());
        }
        // The scale back: the same key reads it.
        w.balanca()->Desativar();
        w.balanca()->Porta = porta;
        s_scale->answer(saida ? R"({"kind":"line","text":"ST,GS,+0005000kg"})"
                              : R"({"kind":"line","text":"ST,GS,+0015000kg"})");
        QTest::keyClick(QApplication::focusWidget(), tecla, Qt::ControlModifier);
        EXPECT_EQ(peso, saida ? 5000 : 15000);
    }
    QFile log(m_dir.filePath(QStringLiteral("BalLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Ativar TCP:127.0.0.1:"));
}

// A weight read or typed becomes its read button's caption ("Ler" becomes
// "18750") and the net weight follows: no control of the window moves or
// changes its size for it, not even for the largest weight the window takes,
// so a click aimed at the entry's time still lands on the time.
TEST_P(MovementScale, NoControlMovesWhenAWeightIsTaken)
{
    TfMovMod1& w = abreAtiva();
    w.mnu_zera_peso_ent->trigger();
    w.mnu_zera_peso_sai->trigger();
    const Places antes = placesIn(&w);
    struct Passo {
        const char* nome;
        const char* balanca; // what the scale answers to a reading; none: typed by hand
        const char* digitado;
        bool saida;
    };
    const Passo passos[] = {
        {"entry read", R"({"kind":"line","text":"ST,GS,+0018750kg"})", nullptr, false},
        {"exit read", R"({"kind":"line","text":"ST,GS,+0005000kg"})", nullptr, true},
        {"largest entry typed", nullptr, "999999999", false},
        {"exit typed", nullptr, "1", true},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        (p.saida ? w.mnu_zera_peso_sai : w.mnu_zera_peso_ent)->trigger();
        if (p.balanca) {
            s_scale->answer(p.balanca);
            (p.saida ? w.btn_ler_sai : w.btn_ler_ent)->click();
        } else {
            caixas.answerInput(QString::fromLatin1(p.digitado));
            (p.saida ? w.mnu_lan_sai : w.mnu_lan_ent)->trigger();
        }
        ASSERT_NE((p.saida ? w.peso_saida : w.peso_entrada), 0) << w.lbl_msg->text().toStdString();
        const QStringList fora = moved(antes, placesIn(&w));
        EXPECT_TRUE(fora.isEmpty()) << fora.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, MovementScale, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SerialPty" : "Tcp");
                         });

} // namespace
