// The movement window's controls under a user's hands: the combos that
// change only on purpose, the message line that moves nothing, and the
// composition combo that shows its class names whole.
#include "movement_support.h"
#include "support/button_places.h"
#include "support/main_window_support.h"
#include "ui/message_line.h"

#include <QApplication>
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
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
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
