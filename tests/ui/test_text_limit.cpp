// The limit of an edit whose text is stored, under the gestures of an
// operator: a key, a paste by keys or by the context menu, a drop, over a
// selection or not. What would go past the limit is refused whole and the
// text stays as it was, never cut; a text loaded longer shows whole and may
// be shortened; a text pasted with its accents apart is composed first.
#include "support/event_wait.h"
#include "support/main_window_support.h"
#include "ui/memo_edit.h"
#include "ui/text_limit.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A dragged text let go over the widget, as the window system delivers it.
void drop(QWidget* target, const QString& text)
{
    // The three events follow the order in which the window system sends them, all on the widget's
    // centre and with the same data.
    QMimeData dados;
    dados.setText(text);
    const QPoint onde = target->rect().center();
    QDragEnterEvent entra(onde, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &entra);
    QDragMoveEvent move(onde, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent solta(QPointF(onde), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &solta);
}

// "Colar" of the widget's own context menu, with the text on the clipboard.
void pasteByMenu(QWidget* target, const QString& text)
{
    // The clipboard holds the text that the menu's paste will insert.
    QApplication::clipboard()->setText(text);
    bool colou = false;
    // Runs from the event loop after the context menu has opened, so the menu is the active popup
    // by then.
    QTimer::singleShot(0, target, [&colou] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed assertion here only leaves the lambda; colou stays false and the wait below
        // reports it.
        ASSERT_NE(menu, nullptr);
        // The item as the line edit's menu or the text control's names it.
        const QStringList colar{QCoreApplication::translate("QLineEdit", "&Paste"),
                                QCoreApplication::translate("QWidgetTextControl", "&Paste")};
        for (QAction* a : menu->actions())
            if (!colou && colar.contains(a->text().section(u'\t', 0, 0))) {
                a->trigger();
                colou = true;
            }
        // Closing the menu leaves no popup open for the cases after this one.
        menu->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &menu);
    // qWaitFor runs events until the paste has happened or kEventCapMs has passed.
    EXPECT_TRUE(QTest::qWaitFor([&colou] { return colou; }, kEventCapMs)) << "the menu had its paste";
}

// Each test gets a fresh window with a line edit, an editable combo and a memo, shown and active
// before any key is sent.
class TextLimit : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_edit = new QLineEdit;
        m_combo = new QComboBox;
        m_combo->setEditable(true);
        m_memo = new MemoEdit;
        // The casts give the braced list a single element type.
        for (QWidget* w :
             {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_combo), static_cast<QWidget*>(m_memo)})
            layout->addWidget(w);
        m_window.resize(320, 240);
        m_window.show();
        m_window.activateWindow();
        // Keys and focus reach the edits only in the active window, so a window that never turns
        // active fails the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window, kEventCapMs));
    }

    QWidget m_window;
    QLineEdit* m_edit = nullptr;
    QComboBox* m_combo = nullptr;
    MemoEdit* m_memo = nullptr;
};

// A gesture on a one-line edit that holds "Campinas" with the caret at its
// end; selectAll first when the gesture is over the whole text.
struct LineCase {
    const char* name;
    bool overAll;
    std::function<void(QLineEdit*)> gesture;
    QString expected;
};

TEST_F(TextLimit, AOneLineEditRefusesWholeWhatGoesPastItsLimit)
{
    // Limit 10 over the 8 letters of Campinas: "/S" brings it to 10 and fits; typed keys count one
    // at a time, so of "/SP" only the P, the eleventh, is refused, while a paste of "/SP" would
    // make 11 and is refused whole.
    const LineCase cases[] = {
        {"keys up to the limit", false, [](QLineEdit* e) { typeText(e, QStringLiteral("/S")); }, "Campinas/S"},
        {"a key past it", false, [](QLineEdit* e) { typeText(e, QStringLiteral("/SP")); }, "Campinas/S"},
        {"a paste that fits", false, [](QLineEdit* e) { pasteText(e, QStringLiteral("SP")); }, "CampinasSP"},
        {"a paste past it", false, [](QLineEdit* e) { pasteText(e, QStringLiteral("/SP")); }, "Campinas"},
        {"over the selection, a paste that fits", true, [](QLineEdit* e) { pasteText(e, QStringLiteral("Sumaré/SP")); },
         "Sumaré/SP"},
        {"over the selection, a paste past it", true,
         [](QLineEdit* e) { pasteText(e, QStringLiteral("Hortolândia/SP")); }, "Campinas"},
        {"a drop past it", false, [](QLineEdit* e) { drop(e, QStringLiteral("Jundiaí/SP")); }, "Campinas"},
        {"the menu's paste past it", false, [](QLineEdit* e) { pasteByMenu(e, QStringLiteral("/SP")); }, "Campinas"},
        {"accents pasted apart, composed first", false, [](QLineEdit* e) { pasteText(e, QStringLiteral("a\u0303o")); },
         "Campinasão"},
    };
    // One limit serves all cases; the accent case pastes three code units, which uncomposed would
    // make 11, but composed into ão they are two and make exactly 10.
    setTextLimit(m_edit, 10);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from Campinas, focused, with the caret at its end.
        m_edit->setText(QStringLiteral("Campinas"));
        m_edit->setFocus(Qt::TabFocusReason);
        // end(false) moves the caret without selecting.
        m_edit->end(false);
        if (c.overAll)
            QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
        c.gesture(m_edit);
        EXPECT_EQ(m_edit->text(), c.expected);
    }
}

TEST_F(TextLimit, ATextLoadedLongerShowsWholeAndOnlyShortens)
{
    setTextLimit(m_edit, 10);
    // The loaded 17 letters pass the limit of 10 and are kept whole; Backspace leaves 16, the J
    // would make 17, still over 10, so it is refused; Niterói, 7, typed over the whole selection,
    // fits.
    m_edit->setText(QStringLiteral("Rio de Janeiro/RJ"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("Rio de Janeiro/RJ"));
    m_edit->setFocus(Qt::TabFocusReason);
    m_edit->end(false);
    pressKey(m_edit, Qt::Key_Backspace);
    EXPECT_EQ(m_edit->text(), QStringLiteral("Rio de Janeiro/R"));
    typeText(m_edit, QStringLiteral("J"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("Rio de Janeiro/R")) << "never longer again past the limit";
    QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
    typeText(m_edit, QStringLiteral("Niterói"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("Niterói"));
}

TEST_F(TextLimit, AnEditableComboTakesItsLimitOnItsEdit)
{
    // The limit set on the combo lands on its line edit and reads back from the combo: Mercedes, 8
    // over 6, is refused and the combo stays empty; Volvo, 5, fits.
    setTextLimit(m_combo, 6);
    EXPECT_EQ(textLimit(m_combo), 6);
    QLineEdit* edit = m_combo->lineEdit();
    edit->setFocus(Qt::TabFocusReason);
    pasteText(edit, QStringLiteral("Mercedes"));
    EXPECT_EQ(m_combo->currentText(), QString());
    pasteText(edit, QStringLiteral("Volvo"));
    EXPECT_EQ(m_combo->currentText(), QStringLiteral("Volvo"));
}

// A memo that holds "Linha 1" with the caret at its end, limited to 12.
struct MemoCase {
    const char* name;
    bool overAll;
    std::function<void(MemoEdit*)> gesture;
    QString expected;
};

TEST_F(TextLimit, AMemoRefusesWholeWhatGoesPastItsLimit)
{
    // Linha 1 is 7 long: " e 2" makes 11; Enter counts as one character, so Linha 1, a break and
    // Fim make 11; of " e 2, 3" the keys are taken up to the comma, the 12th, and the rest are
    // refused one by one.
    const MemoCase cases[] = {
        {"keys up to the limit", false, [](MemoEdit* m) { typeText(m, QStringLiteral(" e 2")); }, "Linha 1 e 2"},
        {"Enter and a key up to it", false,
         [](MemoEdit* m) {
             // Return carries a carriage return as its text; the memo stores it as the line break
             // \n of the expected text.
             pressKey(m, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             typeText(m, QStringLiteral("Fim"));
         },
         "Linha 1\nFim"},
        {"a key past it", false, [](MemoEdit* m) { typeText(m, QStringLiteral(" e 2, 3")); }, "Linha 1 e 2,"},
        {"Enter past it", false,
         [](MemoEdit* m) {
             // " e 20" fills the memo to exactly 12, so the Enter after it is refused.
             typeText(m, QStringLiteral(" e 20"));
             pressKey(m, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
         },
         "Linha 1 e 20"},
        {"a paste that fits", false, [](MemoEdit* m) { pasteText(m, QStringLiteral(", 2")); }, "Linha 1, 2"},
        {"a paste past it", false, [](MemoEdit* m) { pasteText(m, QStringLiteral(", 2 e 3")); }, "Linha 1"},
        {"over the selection, a paste past it", true,
         [](MemoEdit* m) { pasteText(m, QStringLiteral("Outro texto longo")); }, "Linha 1"},
        {"over the selection, a paste that fits", true,
         [](MemoEdit* m) { pasteText(m, QStringLiteral("Outro texto")); }, "Outro texto"},
        {"a drop past it", false, [](MemoEdit* m) { drop(m->viewport(), QStringLiteral(" mais um pouco")); },
         "Linha 1"},
        {"the menu's paste past it", false,
         [](MemoEdit* m) { pasteByMenu(m->viewport(), QStringLiteral(" mais um pouco")); }, "Linha 1"},
        {"accents pasted apart, composed first", false,
         [](MemoEdit* m) { pasteText(m, QStringLiteral(" e\u0301 so\u0301")); }, "Linha 1 é só"},
    };
    // A scroll area gets its mouse, drop and context menu events on its viewport, so the memo's
    // drop and menu cases aim there; the accent case pastes 7 code units, 14 in all, but composed,
    // " é só" is 5 and fills the memo to exactly 12.
    setTextLimit(m_memo, 12);
    for (const MemoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // setPlainText puts back the starting text before each case.
        m_memo->setPlainText(QStringLiteral("Linha 1"));
        m_memo->setFocus(Qt::TabFocusReason);
        // The caret goes to the end, where typed and pasted text is added.
        m_memo->moveCursor(QTextCursor::End);
        if (c.overAll)
            QTest::keyClick(m_memo, Qt::Key_A, Qt::ControlModifier);
        c.gesture(m_memo);
        EXPECT_EQ(m_memo->toPlainText(), c.expected);
    }
}

TEST_F(TextLimit, AMemoLoadedLongerShowsWholeAndOnlyShortens)
{
    setTextLimit(m_memo, 5);
    // Observação, 10 long, shows whole under a limit of 5; Backspace leaves 9, and the x would
    // make 10, so it is refused.
    m_memo->setPlainText(QStringLiteral("Observação"));
    EXPECT_EQ(m_memo->toPlainText(), QStringLiteral("Observação"));
    m_memo->setFocus(Qt::TabFocusReason);
    m_memo->moveCursor(QTextCursor::End);
    pressKey(m_memo, Qt::Key_Backspace);
    typeText(m_memo, QStringLiteral("x"));
    EXPECT_EQ(m_memo->toPlainText(), QStringLiteral("Observaçã"));
}

TEST(ComposedText, AccentsApartBecomeTheOneLetter)
{
    // Letters followed by combining marks become their single composed letters, as the expected
    // texts show; text already composed comes back unchanged.
    EXPECT_EQ(composedText(QStringLiteral("Jose\u0301 Conceic\u0327a\u0303o")), QStringLiteral("José Conceição"));
    EXPECT_EQ(composedText(QStringLiteral("José")), QStringLiteral("José"));
}

} // namespace
