// The masks on real Qt edits: focus, clicks and keys as an operator gives them.
#include "core/u_utils.h"
#include "ui/date_edit.h"
#include "ui/key_filter_binding.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

void sendKey(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Types the characters one by one; "\b" is Backspace.
void type(QWidget* widget, const QString& keys)
{
    for (QChar c : keys) {
        if (c == u'\b')
            sendKey(widget, Qt::Key_Backspace, QStringLiteral("\b"));
        else
            sendKey(widget, c.toUpper().unicode(), QString(c));
    }
}

// A left click as the window system delivers it: focus first (a sent event
// does not move the focus by itself), then the press and the release.
void click(QWidget* widget, QPoint at)
{
    if (!widget->hasFocus())
        widget->setFocus(Qt::MouseFocusReason);
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class BoundEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        new QVBoxLayout(&m_window);
        m_start = add(new QLineEdit);
        m_edit = add(new QLineEdit);
        m_date = add(new DateEdit);
        m_window.resize(320, 200);
        m_window.show();
        m_window.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &m_window);
        m_start->setFocus(Qt::OtherFocusReason);
    }

    template <typename W>
    W* add(W* widget)
    {
        m_window.layout()->addWidget(widget);
        return widget;
    }

    QWidget m_window;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_edit = nullptr;
    DateEdit* m_date = nullptr;
};

TEST_F(BoundEdits, MoneyFieldEnteredByTabStartsANewAmount)
{
    m_edit->setText("150,00");
    ASSERT_TRUE(installMoneyFilter(m_edit, 1));
    m_edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m_edit->selectedText(), "150,00");
    EXPECT_EQ(moneyTypingState().edit, m_edit);

    type(m_edit, "5");
    EXPECT_EQ(m_edit->text(), "0,05");
    EXPECT_EQ(m_edit->cursorPosition(), 4);
    type(m_edit, "12a\b");
    EXPECT_EQ(m_edit->text(), "0,51");
}

TEST_F(BoundEdits, MoneyFieldClickedIsSelectedAfterTheCaretIsPlaced)
{
    m_edit->setText("150,00");
    ASSERT_TRUE(installMoneyFilter(m_edit, 2));
    click(m_edit, m_edit->rect().center());
    ASSERT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(m_edit->selectedText(), "150,00");

    type(m_edit, "12,5");
    EXPECT_EQ(m_edit->text(), "12,50");
    EXPECT_EQ(m_edit->cursorPosition(), 4);
    type(m_edit, "\b");
    EXPECT_EQ(m_edit->text(), "12,00");
    EXPECT_EQ(m_edit->cursorPosition(), 3);

    // A second click, with the caret placed anywhere, starts over.
    click(m_edit, QPoint(2, m_edit->height() / 2));
    EXPECT_EQ(m_edit->selectedText(), "12,00");
    type(m_edit, "7");
    EXPECT_EQ(m_edit->text(), "7,00");
}

TEST_F(BoundEdits, MoneyStateSurvivesComingBackToTheWindow)
{
    installMoneyFilter(m_edit, 2);
    m_edit->setFocus(Qt::TabFocusReason);
    type(m_edit, "12");
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(m_edit, &back);
    type(m_edit, "3");
    EXPECT_EQ(m_edit->text(), "123,00");
}

TEST_F(BoundEdits, MoneyFieldLetsEnterThrough)
{
    installMoneyFilter(m_edit, 1);
    int returns = 0;
    QObject::connect(m_edit, &QLineEdit::returnPressed, [&returns] { ++returns; });
    m_edit->setFocus(Qt::TabFocusReason);
    type(m_edit, "42");
    sendKey(m_edit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(m_edit->text(), "0,42");
}

TEST_F(BoundEdits, PlainMoneyModeTakesKeysAsTyped)
{
    m_edit->setText("1");
    ASSERT_TRUE(installMoneyFilter(m_edit, 1));
    EXPECT_FALSE(installMoneyFilter(m_edit, 0)); // replaces the mask with none
    m_edit->setFocus(Qt::TabFocusReason);
    m_edit->end(false);
    type(m_edit, "0,5x");
    EXPECT_EQ(m_edit->text(), "10,5x");
}

TEST_F(BoundEdits, ReadOnlyFieldIsLeftAlone)
{
    m_edit->setText("150,00");
    m_edit->setReadOnly(true);
    installMoneyFilter(m_edit, 1);
    m_edit->setFocus(Qt::TabFocusReason);
    type(m_edit, "5");
    EXPECT_EQ(m_edit->text(), "150,00");
}

TEST_F(BoundEdits, PhoneTypedDigitByDigit)
{
    installKeyFilter(m_edit, KeyMask::Telefone);
    m_edit->setFocus(Qt::TabFocusReason);
    const QString digits = "5512345678";
    const QStringList shown = {"5", "(55", "(55) 1", "(55) 12", "(55) 123", "(55) 1234", "(55) 1234-5",
        "(55) 1234-56", "(55) 1234-567", "(55) 1234-5678"};
    for (int i = 0; i < digits.size(); ++i) {
        type(m_edit, digits.mid(i, 1));
        EXPECT_EQ(m_edit->text(), shown[i]);
    }
    type(m_edit, "9");
    EXPECT_EQ(m_edit->text(), "(55) 12345-6789");
    type(m_edit, "0x");
    EXPECT_EQ(m_edit->text(), "(55) 12345-6789");
    type(m_edit, "\b");
    EXPECT_EQ(m_edit->text(), "(55) 1234-5678");
    EXPECT_EQ(m_edit->cursorPosition(), 14);
}

TEST_F(BoundEdits, DocumentMaskChosenAtEachKey)
{
    QCheckBox person;
    person.setChecked(true);
    installKeyFilter(m_edit, [&person](const LineEditState& state, QChar key) {
        return person.isChecked() ? kp_cpf(state, key) : kp_cnpj(state, key);
    });
    m_edit->setFocus(Qt::TabFocusReason);
    type(m_edit, "1234a");
    EXPECT_EQ(m_edit->text(), "123.4");
    m_edit->clear();
    person.setChecked(false);
    type(m_edit, "1234");
    EXPECT_EQ(m_edit->text(), "12.34");
}

TEST_F(BoundEdits, PlateTypedInUpperCase)
{
    installKeyFilter(m_edit, KeyMask::Placa);
    m_edit->setFocus(Qt::TabFocusReason);
    type(m_edit, "1abc1d23");
    EXPECT_EQ(m_edit->text(), "ABC-1D23");
    m_edit->selectAll();
    type(m_edit, "9x");
    EXPECT_EQ(m_edit->text(), "x");
}

// Text pasted with the keyboard's paste keys (Ctrl+V, Shift+Insert): it
// goes through the edit's mask exactly as if typed, and reaches no edit,
// masked or not, with a line break or a tab.
struct CasoColagem {
    const char* nome;
    std::function<void(QLineEdit*)> instala;
    QString colado;
    QString esperado;
};

TEST_F(BoundEdits, PastedTextMeetsTheMaskAndStaysOnOneLine)
{
    const auto mascara = [](KeyMask m) { return [m](QLineEdit* e) { installKeyFilter(e, m); }; };
    const auto dinheiro = [](int modo) { return [modo](QLineEdit* e) { installMoneyFilter(e, modo); }; };
    const QList<CasoColagem> casos{
        {"PlateInSmallLetters", mascara(KeyMask::PlacaBtn), "abc-1234", "ABC-1234"},
        {"PlateOverTwoLines", mascara(KeyMask::PlacaBtn), "abc-\r\n1234", "ABC-1234"},
        {"PlateTooLong", mascara(KeyMask::Placa), "abc1d234", "ABC-1D23"},
        {"PlateWithADigitFirst", mascara(KeyMask::Placa), "1abc1234", "ABC-1234"},
        {"CpfWithItsPoints", mascara(KeyMask::Cpf), "123.456.789-01", "123.456.789-01"},
        {"CpfDigitsOnly", mascara(KeyMask::Cpf), "12345678901999", "123.456.789-01"},
        {"Cnpj", mascara(KeyMask::Cnpj), "12.345.678/0001-95", "12.345.678/0001-95"},
        {"PostalCode", mascara(KeyMask::Cep), " 13015-000\n", "13015-000"},
        {"Phone", mascara(KeyMask::Telefone), "(55) 12345-6789", "(55) 12345-6789"},
        {"MoneyWithTheCommaCapsTheDigits", dinheiro(2), "12345678901234567", "123.456.789,00"},
        {"MoneyWithTheComma", dinheiro(2), "1.250,5", "1.250,50"},
        {"MoneyFromTheCentsNoExponent", dinheiro(1), "1e17", "1,17"},
        {"PlainEdit", [](QLineEdit*) {}, "Joao Carlos\r\nda Silva\tME", "Joao Carlos da Silva ME"},
    };
    for (const bool shiftInsert : {false, true}) {
        for (const CasoColagem& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (shiftInsert ? " Shift+Insert" : " Ctrl+V"));
            removeKeyFilter(m_edit);
            m_edit->clear();
            m_start->setFocus(Qt::OtherFocusReason);
            c.instala(m_edit);
            m_edit->setFocus(Qt::TabFocusReason);
            QApplication::clipboard()->setText(c.colado);
            if (shiftInsert)
                sendKey(m_edit, Qt::Key_Insert, QString(), Qt::ShiftModifier);
            else
                sendKey(m_edit, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
            EXPECT_EQ(m_edit->text(), c.esperado);
        }
    }
    removeKeyFilter(m_edit);
}

// The date mask takes a pasted date as typed; the pasted text replaces a
// selection the way a typed key does.
TEST_F(BoundEdits, PastedDateAndPastedOverASelection)
{
    installKeyFilter(m_date);
    m_date->lineEdit()->setFocus(Qt::TabFocusReason);
    m_date->lineEdit()->clear();
    QApplication::clipboard()->setText(QStringLiteral("01/05/2024"));
    sendKey(m_date->lineEdit(), Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(m_date->lineEdit()->text(), "01/05/2024");

    m_edit->setText(QStringLiteral("Fulano"));
    m_edit->setFocus(Qt::TabFocusReason);
    m_edit->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Beltrano\n"));
    sendKey(m_edit, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(m_edit->text(), "Beltrano ");
}

// "Colar" of the edit's own context menu pastes the same way as the keys.
TEST_F(BoundEdits, ContextMenuPasteMeetsTheMask)
{
    installKeyFilter(m_edit, KeyMask::Placa);
    m_edit->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(QStringLiteral("abc-\n1234"));
    bool colou = false;
    QTimer::singleShot(0, m_edit, [&colou] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* colar = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste"))
                colar = a;
        ASSERT_NE(colar, nullptr);
        colar->trigger();
        colou = true;
        menu->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), m_edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(m_edit, &menu);
    EXPECT_TRUE(colou);
    EXPECT_EQ(m_edit->text(), "ABC-1234");
    removeKeyFilter(m_edit);
}

TEST(SingleLineText, BreaksAndTabsBecomeOneBlank)
{
    EXPECT_EQ(singleLineText(QStringLiteral("a\r\nb\n\nc\td")), QStringLiteral("a b c d"));
    EXPECT_EQ(singleLineText(QStringLiteral("sem quebra")), QStringLiteral("sem quebra"));
    EXPECT_EQ(placaCanonica(QStringLiteral(" abc-1d23 ")), QStringLiteral("ABC-1D23"));
}

TEST_F(BoundEdits, DateSteppedByArrowsAndPlusMinus)
{
    installKeyFilter(m_date);
    QLineEdit* edit = m_date->lineEdit();
    m_date->setText("01/05/2024");
    edit->setFocus(Qt::TabFocusReason);
    edit->end(false);

    sendKey(edit, Qt::Key_Up, QString());
    EXPECT_EQ(edit->text(), "02/05/2024");
    EXPECT_EQ(edit->selectedText(), "02/05/2024");

    sendKey(edit, Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier); // not typed, only stepped
    EXPECT_EQ(edit->text(), "03/05/2024");
    sendKey(edit, Qt::Key_Minus, QStringLiteral("-"));
    sendKey(edit, Qt::Key_Down, QString());
    EXPECT_EQ(edit->text(), "01/05/2024");
    EXPECT_EQ(m_date->date(), QDate(2024, 5, 1));

    type(edit, "3"); // the whole text is selected: typing starts over
    EXPECT_EQ(edit->text(), "3");
    type(edit, "1122024");
    EXPECT_EQ(edit->text(), "31/12/2024");
    sendKey(edit, Qt::Key_Up, QString());
    EXPECT_EQ(edit->text(), "01/01/2025");
}

TEST_F(BoundEdits, EmptyDateStaysEmpty)
{
    installKeyFilter(m_date);
    m_date->lineEdit()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(m_date->text().isEmpty());
    EXPECT_FALSE(m_date->date().isValid());
    sendKey(m_date->lineEdit(), Qt::Key_Up, QString());
    EXPECT_TRUE(m_date->text().isEmpty());
}

TEST_F(BoundEdits, DatePickedOnTheCalendar)
{
    QDate chosen;
    QObject::connect(m_date, &DateEdit::dateChosen, [&chosen](const QDate& date) { chosen = date; });
    m_date->setDate(QDate(2024, 5, 1));
    m_date->calendarButton()->click();
    ASSERT_NE(m_date->calendar(), nullptr);
    EXPECT_EQ(m_date->calendar()->selectedDate(), QDate(2024, 5, 1));

    emit m_date->calendar()->activated(QDate(2024, 6, 15));
    EXPECT_EQ(m_date->text(), "15/06/2024");
    EXPECT_EQ(chosen, QDate(2024, 6, 15));
    EXPECT_EQ(m_date->lineEdit()->selectedText(), "15/06/2024");

    m_date->setDate(QDate());
    EXPECT_TRUE(m_date->text().isEmpty());
}

// A bound edit deleted while it has the focus: QWidget's destructor still
// sends it its last events (the focus leaving), after the QLineEdit part is
// gone. The binding must keep out of it; the sanitizer build stops on a call
// into the dead edit.
TEST_F(BoundEdits, EditDeletedWhileFocusedIsLeftInPeace)
{
    struct Case {
        const char* name;
        std::function<void(QLineEdit*)> bindTo;
    };
    const Case cases[] = {
        {"plate", [](QLineEdit* e) { installKeyFilter(e, KeyMask::PlacaBtn); }},
        {"money", [](QLineEdit* e) { installMoneyFilter(e, 1); }},
        {"caller's own mask", [](QLineEdit* e) { installKeyFilter(e, KeyPressFilter(kp_placa)); }},
    };
    for (const Case& c : cases) {
        auto* edit = add(new QLineEdit);
        c.bindTo(edit);
        edit->show();
        edit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(edit->hasFocus()) << c.name;
        QPointer<QObject> binding = edit->findChild<QObject*>(QStringLiteral("qlx_key_filter"));
        ASSERT_FALSE(binding.isNull()) << c.name;
        delete edit;
        EXPECT_TRUE(binding.isNull()) << c.name << ": the binding goes with its edit";
    }
}

TEST(DateText, ReadAndWritten)
{
    EXPECT_EQ(dateFromBrText("01/05/2024"), QDate(2024, 5, 1));
    EXPECT_EQ(dateFromBrText(" 1/5/2024 "), QDate(2024, 5, 1));
    EXPECT_FALSE(dateFromBrText("").isValid());
    EXPECT_FALSE(dateFromBrText("31/02/2024").isValid());
    EXPECT_FALSE(dateFromBrText("2024-05-01").isValid());
    EXPECT_EQ(brDateText(QDate(2024, 5, 1)), "01/05/2024");
    EXPECT_EQ(brDateText(QDate()), "");
}

TEST(VirtualKeyOf, StepKeys)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, vk::Up},
        {Qt::Key_Down, Qt::NoModifier, vk::Down},
        {Qt::Key_Plus, Qt::KeypadModifier, vk::Add},
        {Qt::Key_Minus, Qt::KeypadModifier, vk::Subtract},
        {Qt::Key_Plus, Qt::ShiftModifier, vk::OemPlus},
        {Qt::Key_Equal, Qt::NoModifier, vk::OemPlus},
        {Qt::Key_Minus, Qt::NoModifier, vk::OemMinus},
        {Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyRelease, c.key, c.modifiers);
        EXPECT_EQ(virtualKeyOf(event), c.expected) << c.key;
    }
}

} // namespace
