// Every money and quantity edit of the program under an operator's hands,
// in both money typing modes: the movement window's value, quantity and
// receipts, the fine dialog and the service editor's prices. Selections are
// made by the keys and the mouse through the edits' own handling, texts
// pasted by Ctrl+V.
#include "core/u_dm.h"
#include "movement_support.h"
#include "movements/u_fmulta.h"
#include "registers/u_fcadserv.h"
#include "support/edit_gestures.h"
#include "support/event_wait.h"
#include "support/money_mode.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sets the logged user to 1, the user whose typing mode modo() writes. The previous user is
// restored in TearDown.
class MoneyEdits : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_usuario = id_usuario_logado;
        id_usuario_logado = 1;
    }

    void TearDown() override
    {
        id_usuario_logado = m_usuario;
        MovementTest::TearDown();
    }

    // The logged user's typing mode, for the movement window and its fine
    // and for the service editor.
    void modo(int valor) { setMoneyTypingMode(*db, 1, valor); }

private:
    int m_usuario = 0;
};

// What the hands do after the field shows `inicio`, and what it shows then
// from the cents (mode 1) and with the comma (mode 2).
struct Gesto {
    const char* nome;
    QString inicio;
    std::function<void(QLineEdit*)> maos;
    QString centavos;
    QString virgula;
};

void clica(QLineEdit* e)
{
    // A click at the centre gives the edit focus through its own mouse handling.
    QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, e->rect().center());
}

void tudoETecla(QLineEdit* e, Qt::Key tecla)
{
    // Selects everything and replaces it with one key.
    clica(e);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, tecla);
}

void colaSobreTudo(QLineEdit* e, const QString& texto)
{
    clica(e);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    pasteByKeys(e, texto);
}

QList<Gesto> gestos()
{
    return {
        {"CtrlAThenDigits", "300,00",
            [](QLineEdit* e) {
                // "12" is typed first so Ctrl+A has to select a changed text; 45000 then replaces
                // it: 450,00 in mode 1, 45.000,00 in mode 2.
                clica(e);
                QTest::keyClicks(e, QStringLiteral("12"));
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(e, QStringLiteral("45000"));
            },
            "450,00", "45.000,00"},
        {"CtrlAThenOneDigit", "0,05",
            [](QLineEdit* e) {
                clica(e);
                // One digit over the whole text fills from the cents in mode 1 (0,07) but is whole
                // reais in mode 2 (7,00).
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(e, QStringLiteral("7"));
            },
            "0,07", "7,00"},
        {"CtrlAThenBackspace", "123,45", [](QLineEdit* e) { tudoETecla(e, Qt::Key_Backspace); }, "0,00", "0,00"},
        {"CtrlAThenDelete", "123,45", [](QLineEdit* e) { tudoETecla(e, Qt::Key_Delete); }, "0,00", "0,00"},
        {"ShiftHomeThenDigit", "125,00",
            [](QLineEdit* e) {
                clica(e);
                QTest::keyClicks(e, QStringLiteral("3"));
                QTest::keyClick(e, Qt::Key_End);
                // Shift+Home from the end selects the whole text, so "7" replaces it as above.
                QTest::keyClick(e, Qt::Key_Home, Qt::ShiftModifier);
                QTest::keyClicks(e, QStringLiteral("7"));
            },
            "0,07", "7,00"},
        {"ShiftLeftOverTheDecimalsThenDigit", "300,00",
            [](QLineEdit* e) {
                clica(e);
                QTest::keyClick(e, Qt::Key_End);
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
                // Three Shift+Left from the end of "300,00" cover ",00". The digit replaces them,
                // giving 3005, shown as 3.005,00 in both modes.
                ASSERT_EQ(e->selectedText(), QStringLiteral(",00"));
                QTest::keyClicks(e, QStringLiteral("5"));
            },
            "3.005,00", "3.005,00"},
        {"ShiftEndOverTheDecimalsThenBackspace", "1.250,75",
            [](QLineEdit* e) {
                clica(e);
                QTest::keyClick(e, Qt::Key_Home);
                for (int i = 0; i < 5; ++i)
                    QTest::keyClick(e, Qt::Key_Right);
                QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
                // Five Rights from the start of "1.250,75" stop before the comma, so Shift+End
                // selects ",75". Backspace clears the decimals to 1.250,00.
                ASSERT_EQ(e->selectedText(), QStringLiteral(",75"));
                QTest::keyClick(e, Qt::Key_Backspace);
            },
            "1.250,00", "1.250,00"},
        {"MouseDragOverTheDecimalsThenDigit", "300,00",
            [](QLineEdit* e) {
                clica(e);
                // Characters 3 to 6 of "300,00" are the same ",00" as the keyboard case.
                selectByMouse(e, 3, 6);
                ASSERT_EQ(e->selectedText(), QStringLiteral(",00"));
                QTest::keyClicks(e, QStringLiteral("5"));
            },
            "3.005,00", "3.005,00"},
        {"ShiftRightOverAGroupThenDigit", "1.250,00",
            [](QLineEdit* e) {
                clica(e);
                QTest::keyClick(e, Qt::Key_Home);
                for (int i = 0; i < 2; ++i)
                    QTest::keyClick(e, Qt::Key_Right);
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier);
                // Positions 2 to 5 of "1.250,00" select "250". "3" leaves "1.3,00", read as 13,00.
                ASSERT_EQ(e->selectedText(), QStringLiteral("250"));
                QTest::keyClicks(e, QStringLiteral("3"));
            },
            "13,00", "13,00"},
        {"RefusedKeyOverTheSelection", "300,00",
            [](QLineEdit* e) {
                clica(e);
                // Letters, a point and a minus are refused, so the text stays as it was.
                QTest::keyClicks(e, QStringLiteral("x.-"));
            },
            "300,00", "300,00"},
        {"PastedCommaOneDecimal", "300,00", [](QLineEdit* e) { colaSobreTudo(e, QStringLiteral("3,5")); }, "3,50",
            "3,50"},
        {"PastedCommaTwoDecimals", "300,00", [](QLineEdit* e) { colaSobreTudo(e, QStringLiteral("3,50")); },
            "3,50", "3,50"},
        {"PastedPoint", "300,00", [](QLineEdit* e) { colaSobreTudo(e, QStringLiteral("3.5")); }, "3,50", "3,50"},
        {"PastedWhole", "300,00", [](QLineEdit* e) { colaSobreTudo(e, QStringLiteral("10")); }, "10,00", "10,00"},
        {"PastedLetters", "300,00", [](QLineEdit* e) { colaSobreTudo(e, QStringLiteral("dez")); }, "300,00",
            "300,00"},
        {"PastedBlank", "300,00", [](QLineEdit* e) { colaSobreTudo(e, QStringLiteral(" ")); }, "0,00", "0,00"},
        {"PastedLargestThenCtrlABackspace", "125,00",
            [](QLineEdit* e) {
                // Backspace on the largest value, then Ctrl+A and Backspace, leaves 0,00.
                colaSobreTudo(e, QStringLiteral("9.999.999,00"));
                QTest::keyClick(e, Qt::Key_Backspace);
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(e, Qt::Key_Backspace);
            },
            "0,00", "0,00"},
        {"PastedThenKeysContinue", "300,00",
            [](QLineEdit* e) {
                // After pasting 12,5 a further "3" moves the cents along in mode 1 (125,03) but
                // fills the second decimal in mode 2 (12,53).
                colaSobreTudo(e, QStringLiteral("12,5"));
                QTest::keyClicks(e, QStringLiteral("3"));
            },
            "125,03", "12,53"},
    };
}

TEST_F(MoneyEdits, EveryEditInEveryModeTakesSelectionsAndPastesAsShown)
{
    for (const int m : {1, 2}) {
        SCOPED_TRACE(m == 1 ? "from the cents" : "with the comma");
        modo(m);
        TfMovMod1& w = abre(idMovimento(*db, "MNO-9012"));
        ASSERT_EQ(w.modo_valor, m);
        // A second receipt row, so ed_vl_rec_1 exists.
        w.add_novorec();
        TfMulta multa(&w);
        TfCadServ servico;
        ASSERT_EQ(servico.modo_valor, m);
        // Both panels are shown, so every price edit in them can take the clicks and keys.
        servico.pn_PJ->setVisible(true);
        servico.pn_PF->setVisible(true);
        const QList<std::pair<QWidget*, QList<QLineEdit*>>> janelas{
            {&w, {w.ed_VALOIRE, w.ed_QT, edit("ed_vl_rec_", 0), edit("ed_vl_rec_", 1)}},
            {&multa, {multa.ed_VALOR}},
            {&servico,
                {servico.ed_VL_CARGA_PJ, servico.ed_VL_MULTA_PJ, servico.ed_VL_CARGA_PF, servico.ed_VL_MULTA_PF}},
        };
        for (const auto& [janela, edicoes] : janelas) {
            janela->show();
            janela->activateWindow();
            // Keys only reach the edit once its window is active.
            ASSERT_TRUE(QTest::qWaitForWindowActive(janela, kEventCapMs));
            for (QLineEdit* e : edicoes) {
                for (const Gesto& g : gestos()) {
                    SCOPED_TRACE(e->objectName().toStdString() + " " + g.nome);
                    // Focus moves to the window first, so each gesture starts by clicking into an
                    // unfocused edit.
                    janela->setFocus(Qt::OtherFocusReason);
                    e->setText(g.inicio);
                    g.maos(e);
                    // Expected text per mode.
                    EXPECT_EQ(e->text(), m == 1 ? g.centavos : g.virgula);
                }
            }
            // Hidden before the next window is activated.
            janela->hide();
        }
    }
}

} // namespace
