/*
 * Tests that drive the vehicle-movement windows against the test database. A fixture builds the
 * yard window with the movement windows registered, and each test clicks a plate button or opens a
 * movement directly. Actions inside a modal window are queued by quandoAbrir before the click that
 * opens it, so they run inside that window's own event loop. The tests then check the yard lists,
 * database values and labels once the window has returned.
 */
#include "movement_support.h"
#include "movements/movements_windows.h"
#include "movements/u_fmulta.h"
#include "support/main_window_support.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a user does inside a modal window, run once it is shown.
void quandoAbrir(const std::function<void(QWidget*)>& passos)
{
    // A zero-delay timer runs the steps the next time an event loop turns, which is inside the
    // modal's loop once the click has opened it. A failed assertion here only leaves the lambda,
    // not the test.
    QTimer::singleShot(0, [passos] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        passos(modal);
    });
}

class MovementFromTheYard : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        // Without a working database from the base fixture there is nothing to build the yard
        // window from.
        if (IsSkipped() || HasFatalFailure())
            return;
        registerMovementWindows();
        principal = makeYardWindow();
    }
    void TearDown() override
    {
        // The window is destroyed before its registration and the base fixture's database go away,
        // so it never outlives them.
        principal.reset();
        unregisterWindow(QlxWindow::Movimento);
        // Clears the global logged-in user so the next test does not inherit it.
        id_usuario_logado = 0;
        MovementTest::TearDown();
    }

    std::unique_ptr<TfMMenu> principal;
};

// A vehicle in the yard, clicked, weighed out and stored: the yard shows it
// among the day's exits afterwards.
TEST_F(MovementFromTheYard, StoredExitMovesTheVehicleOutOfTheYard)
{
    // Precondition: the demo data puts exactly three vehicles in the yard.
    ASSERT_EQ(principal->noPatio().size(), 3);
    const auto saidas = principal->saidasHoje().size();
    int botao = -1;
    // Plate buttons are named btn_plt_<index>, with the index following the order of noPatio(), so
    // the index of ABC-1234's movement selects its button.
    for (int i = 0; i < principal->noPatio().size(); ++i)
        if (principal->noPatio()[i].idMovimento == idMovimento(*db, "ABC-1234"))
            botao = i;
    ASSERT_GE(botao, 0);
    auto* placa = principal->ToolBar3->findChild<QToolButton*>(QStringLiteral("btn_plt_%1").arg(botao));
    ASSERT_NE(placa, nullptr);
    ASSERT_TRUE(placa->isEnabled());

    QString titulo;
    quandoAbrir([&titulo](QWidget* modal) {
        auto* w = qobject_cast<TfMovMod1*>(modal);
        ASSERT_NE(w, nullptr);
        titulo = w->windowTitle();
        w->op_SimLS->click();
        w->btn_now->click();
        w->ed_QT_PESO_SAIDA->setText(QStringLiteral("8500"));
        w->btn_GravaCli->click();
        EXPECT_TRUE(w->Timer2->isActive());
        // Firing Timer2 runs the delayed store right away, before the modal returns control to the
        // test.
        fireTimer(w->Timer2);
    });
    placa->click();
    EXPECT_EQ(titulo, QStringLiteral("MOVIMENTAÇÃO DE VEÍCULO"));
    EXPECT_EQ(principal->noPatio().size(), 2);
    EXPECT_EQ(principal->saidasHoje().size(), saidas + 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT QT_PESO_LIQUIDO FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1")
                             .arg(idMovimento(*db, "ABC-1234")))
                  .toDouble(),
              15000.0);
}

TEST_F(MovementFromTheYard, ClosingWithoutStoringLeavesTheYardAsItWas)
{
    const auto saidas = principal->saidasHoje().size();
    // Closing the modal without storing anything must leave both lists unchanged.
    quandoAbrir([](QWidget* modal) { qobject_cast<TfMovMod1*>(modal)->btn_close->click(); });
    // Opens the first button on the exits toolbar.
    principal->ToolBar4->findChild<QToolButton*>(QStringLiteral("btn_plt_out_0"))->click();
    EXPECT_EQ(principal->noPatio().size(), 3);
    EXPECT_EQ(principal->saidasHoje().size(), saidas);
}

// The fine dialog as the window opens it: caption, proposed value, and the
// typed fine coming back.
TEST_F(MovementFromTheYard, FineDialogProposesTheServicesFine)
{
    TfMovMod1& w = abre(idMovimento(*db, "ABC-1234"));
    QString caption;
    QString proposto;
    quandoAbrir([&](QWidget* modal) {
        auto* multa = qobject_cast<TfMulta*>(modal);
        ASSERT_NE(multa, nullptr);
        caption = multa->windowTitle();
        proposto = multa->ed_VALOR->text();
        multa->ed_VALOR->setText(QStringLiteral("200,00"));
        multa->ed_OBSERVACAO->setText(QStringLiteral(" Excesso de carga "));
        multa->btn_Ok->click();
    });
    w.show();
    w.cb_MULTA->click();
    EXPECT_EQ(caption, QStringLiteral("APLICAR MULTA"));
    EXPECT_EQ(proposto, QStringLiteral("200,00"));
    // The typed "200,00" comes back as 20000, so the fine is held in cents.
    EXPECT_EQ(w.vl_multa, 20000);
    // The observation is trimmed of its surrounding spaces.
    EXPECT_EQ(w.ds_multa, QStringLiteral("Excesso de carga"));
    EXPECT_EQ(w.st_VL_RECEBER->text(), QStringLiteral("R$ 720,00"));
}

// With the user's cash-register typing (opValAuto 1) the digits fill the
// receipt from the cents, and the totals follow 150 ms after the typing.
TEST_F(MovementFromTheYard, TypedReceiptInCentsModeRefreshesTheTotals)
{
    db->exec(
        QStringLiteral("UPDATE OR INSERT INTO PARAMETRO_USR (ID_PARAMETRO_USR, ID_USUARIO_UNIDADE, OP_PARAMETRO_USR, "
                       "DS_PARAMETRO_USR) VALUES (900, 1, 'opValAuto', '1') MATCHING (ID_PARAMETRO_USR)"));
    TfMovMod1& w = abre(idMovimento(*db, "MNO-9012"));
    ASSERT_EQ(w.modo_valor, 1);
    w.show();
    QLineEdit* recebido = edit("ed_vl_rec_", 0);
    recebido->setFocus();
    // The refresh timer is stopped first, so that its being active afterwards shows the typing
    // restarted it.
    w.tmr_refresha_valoires->stop();
    typeText(recebido, QStringLiteral("45000"));
    // In cents mode the digits 45000 are read as cents and shown as 450,00.
    EXPECT_EQ(recebido->text(), QStringLiteral("450,00"));
    EXPECT_TRUE(w.tmr_refresha_valoires->isActive());
    EXPECT_EQ(w.tmr_refresha_valoires->interval(), 150);
    fireTimer(w.tmr_refresha_valoires);
    EXPECT_EQ(w.st_VL_TROCO->text(), QStringLiteral("R$ 30,00"));
}

// A picture of the window on a closed movement of the demo, with two
// composition rows and two receipts: movement.png in the test pictures'
// folder (support/screenshots.h).
TEST_F(MovementFromTheYard, Screenshot)
{
    TfMovMod1& w = abre(idMovimento(*db, "MNO-9012"));
    w.setWindowTitle(QStringLiteral("MOVIMENTAÇÃO DE VEÍCULO"));
    w.add_novacls();
    combo("cb_cls_", 1)->setCurrentIndex(3);
    edit("ed_pc_", 0)->setText(QStringLiteral("70"));
    edit("ed_pc_", 1)->setText(QStringLiteral("30"));
    w.add_novorec();
    combo("cb_rec_", 1)->setEditText(QStringLiteral("Dinheiro"));
    edit("ed_vl_rec_", 1)->setText(QStringLiteral("30,00"));
    // The timer handlers are called directly so that the totals and row layout are settled before
    // the picture is taken.
    w.Timer3Timer();
    w.refresha_valoires();
    fireTimer(w.tmr_hide_btn_addcls);
    fireTimer(w.tmr_hide_btn_addrec);
    w.show();
    // Pending layout and paint events are processed so the grab shows the finished window.
    QApplication::processEvents();
    // The weights as the operator reads them on the screen.
    EXPECT_EQ(w.ed_QT_PESO_ENTRADA->text(), QStringLiteral("15.000"));
    EXPECT_EQ(w.ed_QT_PESO_SAIDA->text(), QStringLiteral("5.000"));
    const QPixmap foto = w.grab();
    ASSERT_FALSE(foto.isNull());
    const QString arquivo = QDir(screenshotFolder()).filePath(QStringLiteral("movement.png"));
    ASSERT_TRUE(foto.save(arquivo)) << arquivo.toStdString();
}

} // namespace
