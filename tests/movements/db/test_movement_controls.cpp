// The movement window's controls under a user's hands: the combos that
// change only on purpose (keys, wheel, Esc on an open list), the message
// line that moves nothing, and the composition combo that shows its class
// names whole.
#include "core/u_utils.h"
#include "movement_support.h"
#include "movements/movement_money.h"
#include "support/event_wait.h"
#include "support/button_places.h"
#include "support/main_window_support.h"
#include "support/window_controls.h"
#include "ui/message_line.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

namespace {

class MovementControls : public MovementTest {
protected:
    TfMovMod1& mostra(const char* placa)
    {
        TfMovMod1& w = abre(idMovimento(*db, placa));
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kEventCapMs));
        return w;
    }
};

// The service and the first receipt's form change only by the arrows (and
// the drop-down): letters, Home/End and PgUp/PgDn leave them as they are,
// and Tab goes on to the next field. The receipts added later take typed
// text, but PgUp/PgDn do not step their form either.
TEST_F(MovementControls, ServiceAndFirstReceiptChangeOnlyByTheArrows)
{
    TfMovMod1& w = mostra("MNO-9012");
    for (QComboBox* cb : {w.cb_PRODSERV, combo("cb_rec_", 0)}) {
        SCOPED_TRACE(cb->objectName().toStdString());
        ASSERT_GT(cb->count(), 3);
        cb->setCurrentIndex(1);
        cb->setFocus();
        ASSERT_TRUE(cb->hasFocus());
        for (Qt::Key k : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space})
            QTest::keyClick(cb, k);
        QTest::keyClicks(cb, QStringLiteral("dcpbt"));
        EXPECT_EQ(cb->currentIndex(), 1);
        QTest::keyClick(cb, Qt::Key_Down);
        EXPECT_EQ(cb->currentIndex(), 2);
        QTest::keyClick(cb, Qt::Key_Up);
        EXPECT_EQ(cb->currentIndex(), 1);
        QTest::keyClick(cb, Qt::Key_Tab);
        EXPECT_FALSE(cb->hasFocus());
    }

    w.add_novorec();
    QComboBox* segundo = combo("cb_rec_", 1);
    segundo->setCurrentIndex(2);
    segundo->setFocus();
    for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(QApplication::focusWidget(), k);
    EXPECT_EQ(segundo->currentIndex(), 2);
    segundo->setEditText(QString());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Che"));
    EXPECT_TRUE(segundo->currentText().startsWith(QStringLiteral("Che"))) << segundo->currentText().toStdString();
}

// The wheel over a combo the operator is not in changes nothing and goes on
// to what holds it (a receipt row's scroll area scrolls); in the combo that
// has the focus it steps the item. The wheel gives no focus either.
TEST_F(MovementControls, WheelChangesOnlyTheComboInUse)
{
    TfMovMod1& w = mostra("MNO-9012");
    w.add_novorec();
    w.add_novacls();
    for (QComboBox* cb : {w.cb_PRODSERV, combo("cb_rec_", 0), combo("cb_rec_", 1), combo("cb_cls_", 0),
                          combo("cb_cls_", 1)}) {
        SCOPED_TRACE(cb->objectName().toStdString());
        ASSERT_GT(cb->count(), 3);
        cb->setCurrentIndex(1);
        w.ed_MOTORISTA->setFocus();
        ASSERT_TRUE(w.ed_MOTORISTA->hasFocus());
        auto* pai = new WheelCount(cb->parentWidget());
        turnWheel(cb, 2);
        turnWheel(cb, -1);
        EXPECT_EQ(cb->currentIndex(), 1);
        EXPECT_EQ(pai->times, 3) << "the wheel goes on to the combo's parent";
        EXPECT_TRUE(w.ed_MOTORISTA->hasFocus());
        delete pai;

        cb->setFocus();
        turnWheel(cb, 2);
        EXPECT_EQ(cb->currentIndex(), 3);
        turnWheel(cb, -1);
        EXPECT_EQ(cb->currentIndex(), 2);
    }
}

// However the service changes (the arrows, the list, the wheel in it), the
// value becomes its price, as the store and the ticket then read it; the
// fine stays the one the operator set.
TEST_F(MovementControls, ValueAndFineTheValueFollowsTheServiceTheFineStays)
{
    TfMovMod1& w = mostra("MNO-9012");
    w.setPedeMulta([](const QString&, const QString& valor, const QString& descricao) {
        return std::make_optional(std::make_pair(valor, descricao));
    });
    QComboBox* cb = w.cb_PRODSERV;
    ASSERT_GT(cb->count(), 4);
    const auto confere = [&](const char* como, qint64 multa) {
        SCOPED_TRACE(como);
        const int i = cb->currentIndex();
        ASSERT_GE(i, 0);
        EXPECT_EQ(w.ed_VALOIRE->text(), formatMoney(w.servicos[i].preco));
        EXPECT_EQ(w.vl_multa, multa);
        if (w.cb_MULTA->isChecked()) {
            EXPECT_EQ(w.btn_MULTA->text(), textoReais(multa));
        }
        w.refresha_valoires();
        EXPECT_EQ(w.vl_receber, centavos(w.servicos[i].preco) + (w.cb_MULTA->isChecked() ? w.vl_multa : 0));
    };
    const qint64 multa = w.vl_multa;
    cb->setCurrentIndex(0);
    cb->setFocus();
    QTest::keyClick(cb, Qt::Key_Down);
    EXPECT_EQ(cb->currentIndex(), 1);
    confere("arrow", multa);
    turnWheel(cb, 1);
    EXPECT_EQ(cb->currentIndex(), 2);
    confere("wheel", multa);
    if (!w.cb_MULTA->isChecked())
        w.cb_MULTA->click();
    ASSERT_TRUE(w.cb_MULTA->isChecked());
    const qint64 aplicada = w.vl_multa;
    ASSERT_NE(aplicada, 0);
    turnWheel(cb, 1);
    confere("wheel with a fine", aplicada);
    cb->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }, kEventCapMs));
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Down);
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, kEventCapMs));
    EXPECT_EQ(cb->currentIndex(), 4);
    confere("list", aplicada);
}

// Esc on an open drop-down list (a combo's list, a date's calendar) closes
// the list and nothing more: the window stays with what was typed. Esc with
// no list open closes the window, from any field; the menu item shows it.
TEST_F(MovementControls, EscOnAnOpenListClosesOnlyTheList)
{
    TfMovMod1& w = mostra("MNO-9012");
    w.add_novorec();
    w.ed_MOTORISTA->setText(QStringLiteral("Motorista digitado"));
    EXPECT_TRUE(w.mnu_fechar->text().endsWith(QStringLiteral("\tEsc"))) << w.mnu_fechar->text().toStdString();
    const auto abreCombo = [](QComboBox* cb) {
        return [cb] {
            cb->setFocus();
            cb->showPopup();
        };
    };
    const auto abreCalendario = [](QDateEdit* data) {
        return [data] {
            data->setFocus();
            // A click on its arrow, at the right end.
            QTest::mouseClick(data, Qt::LeftButton, Qt::NoModifier, QPoint(data->width() - 6, data->height() / 2));
        };
    };
    const QList<std::pair<QString, std::function<void()>>> listas{
        {QStringLiteral("cb_PRODSERV"), abreCombo(w.cb_PRODSERV)},
        {QStringLiteral("cb_rec_0"), abreCombo(combo("cb_rec_", 0))},
        {QStringLiteral("cb_rec_1"), abreCombo(combo("cb_rec_", 1))},
        {QStringLiteral("cb_cls_0"), abreCombo(combo("cb_cls_", 0))},
        {QStringLiteral("ed_DataEntrada"), abreCalendario(w.ed_DataEntrada)},
    };
    for (const auto& [nome, abre] : listas) {
        SCOPED_TRACE(nome.toStdString());
        abre();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }, kEventCapMs));
        QWidget* lista = QApplication::activePopupWidget();
        QTest::keyClick(lista->windowHandle(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !lista->isVisible(); }, kEventCapMs));
        QApplication::processEvents();
        ASSERT_TRUE(w.isVisible()) << "one Esc closed the window";
        EXPECT_EQ(w.ed_MOTORISTA->text(), QStringLiteral("Motorista digitado"));
    }
    for (QWidget* campo : {static_cast<QWidget*>(w.ed_MOTORISTA), static_cast<QWidget*>(w.cb_PRODSERV),
                           static_cast<QWidget*>(w.ed_DataEntrada), static_cast<QWidget*>(w.txt_DS_NOTAS),
                           static_cast<QWidget*>(edit("ed_pc_", 0))}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kEventCapMs));
        campo->setFocus();
        QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, kEventCapMs));
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
}

// A message comes and goes on the message line; no button moves or changes
// its size, so a click aimed at "Gravar" lands on "Gravar".
TEST_F(MovementControls, MessagesMoveNoButton)
{
    TfMovMod1& w = mostra("MNO-9012");
    const QMap<QString, QRect> antes = buttonPlaces(&w);
    ASSERT_TRUE(antes.contains(QStringLiteral("btn_GravaCli/Grav&ar")));
    w.messageLine()->showError(QStringLiteral(
        "PESO JÁ LANÇADO. Para refazer a leitura, use o botão direito do mouse para zerar o lançamento"));
    EXPECT_EQ(buttonPlaces(&w), antes);
    w.messageLine()->showSuccess(QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
    EXPECT_EQ(buttonPlaces(&w), antes);
    fireTimer(w.Timer1);
    EXPECT_FALSE(w.messageLine()->isShown());
    EXPECT_EQ(buttonPlaces(&w), antes);
}

// The composition combos show the longest class name whole with the fonts
// at hand (the form's 128 pixels were drawn for another platform's).
TEST_F(MovementControls, CompositionCombosShowTheClassNamesWhole)
{
    TfMovMod1& w = mostra("MNO-9012");
    w.add_novacls();
    QString maisLongo;
    for (const ClasseCargaItem& c : w.classes_cat)
        if (c.descricao.size() > maisLongo.size())
            maisLongo = c.descricao;
    ASSERT_FALSE(maisLongo.isEmpty());
    for (int n = 0; n < w.qt_cls(); ++n) {
        QComboBox* cb = combo("cb_cls_", n);
        QStyleOptionComboBox opcao;
        opcao.initFrom(cb);
        opcao.editable = cb->isEditable();
        opcao.rect = cb->rect();
        const QRect campo = cb->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, cb);
        EXPECT_GE(campo.width(), cb->fontMetrics().horizontalAdvance(maisLongo))
            << "row " << n << ": \"" << maisLongo.toStdString() << "\" is cut";
        // The row's edit and buttons stay to the right of the combo.
        EXPECT_GT(edit("ed_pc_", n)->x(), cb->geometry().right());
    }
}

} // namespace
