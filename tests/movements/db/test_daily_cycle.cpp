// A vehicle's whole day at the yard, driven through the windows' own keys
// and buttons from the main window: a new entry (F4), weighed in on the
// stand-in scale and stored in the yard; back from the yard button, weighed
// out, priced and paid, stored as gone; then found among the latest entries.
// It runs offscreen and, from CTest, on an X display as well.
#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "movement_support.h"
#include "movements/movements_windows.h"
#include "movements/u_fut.h"
#include "support/event_wait.h"
#include "support/main_window_support.h"
#include "support/scale_standin.h"
#include "ui/opener.h"
#include "wizard_hands.h"

#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

// Opens the main yard window against the test database. Before that it points the station settings
// at the shared scale object's TCP port and moves the working folder into a temporary directory.
// TearDown undoes both.
class DailyCycle : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        // When the base fixture skipped or failed fatally, nothing below may run. m_pasta then
        // stays empty, and TearDown leaves the working folder alone.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A non-empty failure() means the shared scale object could not start; its text becomes
        // the failure message.
        ASSERT_TRUE(m_balanca->failure().isEmpty()) << m_balanca->failure().toStdString();
        // The movement window keeps its scale log in the working folder.
        m_pasta = QDir::currentPath();
        // The previous folder is saved just above so TearDown can restore it; m_dir is removed
        // with the fixture.
        QDir::setCurrent(m_dir.path());
        // Written before the windows are registered and the main window is made, so all of them
        // read the local host and the scale object's port.
        writeStationIni(IniKeys::modoLanMov, QStringLiteral("1"));
        writeStationIni(IniKeys::idxBalanca, QStringLiteral("2"));
        writeStationIni(IniKeys::edp_idModule, QStringLiteral("127.0.0.1"));
        writeStationIni(IniKeys::edp_idPort, QString::number(m_balanca->tcpPort()));
        registerMovementWindows();
        // Made after the movement windows are registered, since F4 and the yard buttons open them.
        principal = makeYardWindow();
    }

    void TearDown() override
    {
        // The main window goes first, before its windows are unregistered and the base fixture
        // tears down.
        principal.reset();
        for (QlxWindow w : {QlxWindow::Movimento, QlxWindow::NovaEntrada, QlxWindow::UltimosLancamentos})
            unregisterWindow(w);
        // id_usuario_logado is a global, so it goes back to 0 for the next test.
        id_usuario_logado = 0;
        MovementTest::TearDown();
        if (!m_pasta.isEmpty())
            QDir::setCurrent(m_pasta);
    }

    qint64 ultimoId() const
    {
        // Right after F4, the largest ID_MOVTOCAR_L is the movement just stored. With no row, the
        // empty result converts to 0.
        return db->scalar(QStringLiteral("SELECT MAX(ID_MOVTOCAR_L) FROM MOVTOCAR")).toLongLong();
    }

    // Points at the shared instance; the fixture does not own it.
    ScaleStandIn* m_balanca = &ScaleStandIn::shared();
    std::unique_ptr<TfMMenu> principal;
    QTemporaryDir m_dir;
    QString m_pasta;
};

// Keys typed into whatever has the focus in a widget's window, as QTest
// delivers them (shortcuts and default buttons included).
void teclas(QWidget* w, const char* texto)
{
    // The texts here are plain ASCII, so Latin-1 keeps each character. Each one arrives as its own
    // key press.
    QTest::keyClicks(w, QString::fromLatin1(texto));
}

void tecla(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(w, key, mods);
}

// The first composition row names a class and takes the whole load, when
// the new movement left it open.
void composicaoInteira(TfMovMod1* w)
{
    // An ASSERT failing here returns only from this helper; the fMovMod1 handler still goes on.
    auto* classe = w->findChild<QComboBox*>(QStringLiteral("cb_cls_0"));
    auto* parte = w->findChild<QLineEdit*>(QStringLiteral("ed_pc_0"));
    ASSERT_NE(classe, nullptr);
    ASSERT_NE(parte, nullptr);
    // Index 0 or -1 means no class is chosen, so the first real item is taken. A class the
    // movement already had is kept.
    if (classe->currentIndex() <= 0)
        classe->setCurrentIndex(1);
    parte->setText(QStringLiteral("100"));
}

TEST_F(DailyCycle, EntryWeighingPaymentAndTheBrowser)
{
    // Yard count before the day: one more after the entry, back to this after the exit.
    const auto noPatio = principal->noPatio().size();
    // Holds what the modal handlers saw while F4 and the yard button ran; it is checked after each
    // returns.
    struct Visto {
        QString placa;
        QString receber;
        QString msgEntrada;
        QString msgSaida;
        int linhaNoNavegador = -1;
        QString statusNoNavegador;
    } visto;
    int movimentos = 0;
    qint64 id = 0;

    // Each modal window is matched by object name to the steps run on it. maos.vistos records the
    // names in the order they came and is checked at the end.
    ModalHands maos({{QStringLiteral("fSearchPlacas"),
                [&visto](QWidget* w) {
                    auto* d = static_cast<TfSearchPlacas*>(w);
                    d->ed_PLACAS->setFocus();
                    // Typed in lowercase and without the dash. The check below expects "RST-3C45",
                    // so the field formats the plate.
                    teclas(d->ed_PLACAS, "rst3c45");
                    visto.placa = d->ed_PLACAS->text();
                    tecla(d->ed_PLACAS, Qt::Key_Return);
                }},
               {QStringLiteral("fconfCliente"),
                [](QWidget* w) {
                    // The first client radio; the stored row later shows ID_CLIFOR 6.
                    auto* rb = w->findChild<QRadioButton*>(QStringLiteral("rbcli_0"));
                    ASSERT_NE(rb, nullptr);
                    rb->setFocus();
                    tecla(rb, Qt::Key_Space);
                    tecla(rb, Qt::Key_Return); // the default button, "Confirm&ar"
                }},
               {QStringLiteral("fQuantMod1"),
                [](QWidget* w) {
                    teclas(w, "250");
                    tecla(w, Qt::Key_Return);
                }},
               {QStringLiteral("fSelProdServ"),
                [](QWidget* w) {
                    auto* d = static_cast<TfSelProdServ*>(w);
                    d->lv1->setFocus();
                    tecla(d->lv1, Qt::Key_Down);
                    // If Down left nothing selected, the first item is made current, so Return
                    // always confirms a product.
                    if (!d->lv1->currentItem() || !d->lv1->currentItem()->isSelected())
                        d->lv1->setCurrentItem(d->lv1->topLevelItem(0));
                    tecla(d->lv1, Qt::Key_Return);
                }},
               {QStringLiteral("fMovMod1"),
                [&](QWidget* m) {
                    auto* w = qobject_cast<TfMovMod1*>(m);
                    ASSERT_NE(w, nullptr);
                    // 1 on the entry visit, 2 on the exit visit opened from the yard button.
                    ++movimentos;
                    composicaoInteira(w);
                    if (movimentos == 1) {
                        // In: the scale's reading; the exit is not launched yet.
                        m_balanca->answer(R"({"kind":"line","text":"ST,GS,+0018500kg"})");
                        w->btn_ler_ent->click();
                        EXPECT_EQ(w->peso_entrada, 18500);
                    } else {
                        // Out: launched, read, priced and paid in cash.
                        w->op_SimLS->click();
                        w->btn_now->click();
                        // Exit reading of 6000 kg, so the stored net weight becomes 18500 - 6000 =
                        // 12500.
                        m_balanca->answer(R"({"kind":"line","text":"ST,GS,+0006000kg"})");
                        w->btn_ler_sai->click();
                        EXPECT_EQ(w->peso_saida, 6000);
                        w->refresha_valoires();
                        visto.receber = w->st_VL_RECEBER->text();
                        auto* forma = w->findChild<QComboBox*>(QStringLiteral("cb_rec_0"));
                        auto* recebido = w->findChild<QLineEdit*>(QStringLiteral("ed_vl_rec_0"));
                        ASSERT_NE(forma, nullptr);
                        ASSERT_NE(recebido, nullptr);
                        forma->setEditText(QStringLiteral("Dinheiro"));
                        // mid(3) drops the "R$ " prefix, so "R$ 45,00" becomes "45,00" and the
                        // whole amount is paid.
                        recebido->setText(visto.receber.mid(3));
                        w->refresha_valoires();
                    }
                    w->btn_GravaCli->click();
                    (movimentos == 1 ? visto.msgEntrada : visto.msgSaida) = w->messageLine()->text();
                    // Firing Timer2 runs its timeout now. Otherwise reject is queued, so it runs
                    // once the window's modal loop takes events.
                    if (w->Timer2->isActive())
                        fireTimer(w->Timer2);
                    else
                        QTimer::singleShot(0, w, [w] { w->reject(); });
                }},
               {QStringLiteral("fUT"), [&visto, &id](QWidget* w) {
                    auto* ut = static_cast<TfUT*>(w);
                    // The row holding this id; 0 means it is listed first.
                    for (int r = 0; r < ut->linhas_sg1.size(); ++r) {
                        if (ut->linhas_sg1[r].id == id) {
                            visto.linhaNoNavegador = r;
                            visto.statusNoNavegador = QString::number(ut->linhas_sg1[r].status);
                        }
                    }
                    // Queued so Escape reaches the browser after its modal loop has started.
                    QTimer::singleShot(0, ut, [ut] { tecla(ut, Qt::Key_Escape); });
                }}});

    // F4 on the main window: the whole wizard, then the movement window.
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get(), kEventCapMs));
    // The handlers above run inside this call, as each modal window opens and is closed in turn.
    tecla(principal.get(), Qt::Key_F4);
    id = ultimoId();
    EXPECT_EQ(visto.placa, QStringLiteral("RST-3C45"));
    EXPECT_EQ(visto.msgEntrada, QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
    // Expected "6 0 18500": client 6, status 0 while in the yard, and the entry weight.
    EXPECT_EQ(db->scalar(QStringLiteral(
                             "SELECT ID_CLIFOR || ' ' || OP_STATUSMOV || ' ' || CAST(QT_PESO_ENTRADA AS INTEGER) FROM "
                             "MOVTOCAR WHERE ID_MOVTOCAR_L = %1")
                             .arg(id)),
              QStringLiteral("6 0 18500"));
    ASSERT_EQ(principal->noPatio().size(), noPatio + 1) << "the new entry waits in the yard";

    // Back from the yard: its button opens the movement window again.
    int botao = -1;
    // Yard buttons are named btn_plt_<index in noPatio()>, so this movement's index finds its
    // button.
    for (int i = 0; i < principal->noPatio().size(); ++i)
        if (principal->noPatio()[i].idMovimento == id)
            botao = i;
    ASSERT_GE(botao, 0);
    auto* placa = principal->ToolBar3->findChild<QToolButton*>(QStringLiteral("btn_plt_%1").arg(botao));
    ASSERT_NE(placa, nullptr);
    // Runs the second fMovMod1 visit, the exit.
    placa->click();
    EXPECT_EQ(movimentos, 2);
    EXPECT_EQ(visto.msgSaida, QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
    EXPECT_EQ(principal->noPatio().size(), noPatio);
    EXPECT_NE(visto.receber, QStringLiteral("R$ 0,00"));
    // Expected "1 6000 12500": status 1 once gone, then the exit weight and the net weight.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT OP_STATUSMOV || ' ' || CAST(QT_PESO_SAIDA AS INTEGER) || ' ' || "
                                        "CAST(QT_PESO_LIQUIDO AS INTEGER) FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1")
                             .arg(id)),
              QStringLiteral("1 6000 12500"));
    // Exactly one payment row, the cash receipt.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_L = %1").arg(id)),
              QStringLiteral("1"));

    // The latest entries show it, newest first.
    principal->findChild<QToolButton*>(QStringLiteral("btn_todas"))->click();
    EXPECT_EQ(visto.linhaNoNavegador, 0);
    EXPECT_EQ(visto.statusNoNavegador, QStringLiteral("1"));

    // Every modal window in the order it opened, with fMovMod1 twice.
    EXPECT_EQ(maos.vistos,
              (QStringList{QStringLiteral("fSearchPlacas"), QStringLiteral("fconfCliente"),
                           QStringLiteral("fQuantMod1"), QStringLiteral("fSelProdServ"), QStringLiteral("fMovMod1"),
                           QStringLiteral("fMovMod1"), QStringLiteral("fUT")}));
    EXPECT_TRUE(caixas.errors.isEmpty()) << caixas.errors.join(u'\n').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
