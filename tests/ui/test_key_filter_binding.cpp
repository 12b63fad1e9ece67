// The masks on real Qt edits: focus, clicks and keys as an operator gives them.
#include "core/u_utils.h"
#include "support/edit_gestures.h"
#include "ui/date_edit.h"
#include "ui/key_filter_binding.h"
#include "support/event_wait.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QTimeEdit>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sends a key press and then its release straight to `widget`, with no event queue in between, so
// the edit and any key filter on it have handled both by the time this returns. `key` may be 0
// with only `text` set; later tests use that to deliver a character that has no Qt key code.
void sendKey(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The same key code, modifiers and text go into both events, so a filter that acts on either
    // the press or the release sees one consistent key.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Types the characters one by one; "\b" is Backspace.
void type(QWidget* widget, const QString& keys)
{
    // Each character becomes one press/release pair. The key code is the character's upper-case
    // code point, which for A–Z and 0–9 equals the matching Qt::Key value. So "a" arrives as Key_A
    // with text "a", and the mask still sees the lower-case text.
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
    // setFocus is called only when the focus is elsewhere. A second click on a focused edit
    // therefore brings no new FocusIn, and the tests rely on that to tell a click on an edit being
    // entered from a click inside one already in use.
    if (!widget->hasFocus())
        widget->setFocus(Qt::MouseFocusReason);
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    // On the press, Qt::LeftButton is both the button that changed and the one held; on the
    // release no button is held any more. This matches what a real click reports.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A mask put on an edit, for the tables of cases.
std::function<void(QLineEdit*)> mascara(KeyMask m)
{
    // `m` is captured by value, so each table row keeps its own mask even after the call that
    // built the lambda has returned.
    return [m](QLineEdit* e) { installKeyFilter(e, m); };
}

// Each test gets a fresh visible window holding two plain edits and one DateEdit, stacked in a
// layout. The focus starts on the first edit so that a test can then move it into another edit
// with a reason of its own.
class BoundEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout takes `m_window` as its parent, so `m_window` owns it. Every widget later
        // passed to `add` is reparented into the window and is deleted along with it.
        new QVBoxLayout(&m_window);
        m_start = add(new QLineEdit);
        m_edit = add(new QLineEdit);
        m_date = add(new DateEdit);
        m_window.resize(320, 200);
        // The window must be shown and active before any test sets focus. Without that, hasFocus
        // and the selection on focus, which many expectations check, would not behave as they do
        // for an operator.
        m_window.show();
        m_window.activateWindow();
        // An ASSERT in SetUp stops the test before its body runs, so no test goes on against a
        // window that never became active. kEventCapMs caps the wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window, kEventCapMs));
        // Focus starts on `m_start` so that setFocus(Qt::TabFocusReason) on `m_edit` counts as
        // entering that edit, with Tab's select-all behaviour.
        m_start->setFocus(Qt::OtherFocusReason);
    }

    // Returns the same pointer with its own type, so a call can place a widget in the window and
    // keep a typed handle to it in one step.
    template <typename W>
    W* add(W* widget)
    {
        m_window.layout()->addWidget(widget);
        return widget;
    }

    // A time ("HH:mm") or a date ("dd/MM/yyyy") edit as the movement window
    // has them, showing `hora` or `data`, its digits bound; the caller
    // deletes it.
    QDateTimeEdit* dataOuHora(bool ehHora, QTime hora, QDate data)
    {
        // Both branches are cast to the shared QDateTimeEdit base, which lets the conditional
        // operator yield a single pointer type.
        QDateTimeEdit* edit = ehHora ? static_cast<QDateTimeEdit*>(add(new QTimeEdit))
                                     : static_cast<QDateTimeEdit*>(add(new QDateEdit));
        // The format is set before the value, so the time or date is shown in that format from the
        // start.
        edit->setDisplayFormat(ehHora ? QStringLiteral("HH:mm") : QStringLiteral("dd/MM/yyyy"));
        if (ehHora)
            edit->setTime(hora);
        else
            edit->setDate(data);
        // This is the single-argument installKeyFilter, as used on DateEdit further down; it binds
        // the digits without naming a KeyMask.
        installKeyFilter(edit);
        // A child added to a window that is already visible stays hidden until it is shown itself.
        // Without this call it could not take the focus.
        edit->show();
        return edit;
    }

    // A member rather than a heap object: it is destroyed with the fixture, and every widget added
    // to it is destroyed with it.
    QWidget m_window;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_edit = nullptr;
    // A DateEdit, reached through lineEdit(), calendar() and calendarButton(). The date tests and
    // the KeyMask::Data gesture cases type into its line edit.
    DateEdit* m_date = nullptr;
};

// Entering by Tab selects the whole amount. The first digit then replaces it and is read as cents:
// "5" gives "0,05", with the caret at 4, the end. Then "1" gives "0,51", "2" gives "5,12", "a" is
// refused, and Backspace drops the last digit, giving "0,51" again.
TEST_F(BoundEdits, MoneyFieldEnteredByTabStartsANewAmount)
{
    m_edit->setText("150,00");
    // installMoneyFilter returns true here when mode 1 binds a mask; mode 0 returns false, as the
    // plain-mode test shows.
    ASSERT_TRUE(installMoneyFilter(m_edit, 1));
    m_edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m_edit->selectedText(), "150,00");

    type(m_edit, "5");
    EXPECT_EQ(m_edit->text(), "0,05");
    EXPECT_EQ(m_edit->cursorPosition(), 4);
    type(m_edit, "12a\b");
    EXPECT_EQ(m_edit->text(), "0,51");
}

// In mode 2 a click enters the field and ends with the whole amount selected, even though a click
// usually just places the caret. "12,5" then gives "12,50" with the caret at 4, just after the
// "5". Backspace removes that "5", giving "12,00" with the caret at 3, just after the comma.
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
    // The edit already has the focus here, so click() sends only the mouse events. Even without a
    // FocusIn, the whole amount is selected again and "7" starts a new amount, "7,00".
    EXPECT_EQ(m_edit->selectedText(), "12,00");
    type(m_edit, "7");
    EXPECT_EQ(m_edit->text(), "7,00");
}

// After "12" (mode 2, "12,00"), a FocusIn with ActiveWindowFocusReason is sent on its own, as when
// the window is activated again. The amount is not restarted, so "3" carries on and gives
// "123,00".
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

// Return is not taken by the money mask: returnPressed fires exactly once and the text stays
// "0,42".
TEST_F(BoundEdits, MoneyFieldLetsEnterThrough)
{
    installMoneyFilter(m_edit, 1);
    int returns = 0;
    // The counter is captured by reference and lives to the end of the test, after the key has
    // been sent.
    QObject::connect(m_edit, &QLineEdit::returnPressed, [&returns] { ++returns; });
    m_edit->setFocus(Qt::TabFocusReason);
    type(m_edit, "42");
    sendKey(m_edit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(m_edit->text(), "0,42");
}

// The field was bound in mode 1, then mode 0 returns false and leaves it with no mask. With the
// caret at the end, "0,5x" is inserted unchanged after the "1", letter and all, giving "10,5x".
TEST_F(BoundEdits, PlainMoneyModeTakesKeysAsTyped)
{
    m_edit->setText("1");
    ASSERT_TRUE(installMoneyFilter(m_edit, 1));
    EXPECT_FALSE(installMoneyFilter(m_edit, 0)); // replaces the mask with none
    m_edit->setFocus(Qt::TabFocusReason);
    // end(false) moves the caret to the end without selecting, so the typed text is appended
    // rather than replacing the selection made by the Tab.
    m_edit->end(false);
    type(m_edit, "0,5x");
    EXPECT_EQ(m_edit->text(), "10,5x");
}

// A read-only edit keeps its text under a money mask. The typed "5" neither replaces the selection
// nor starts a new amount.
TEST_F(BoundEdits, ReadOnlyFieldIsLeftAlone)
{
    m_edit->setText("150,00");
    m_edit->setReadOnly(true);
    installMoneyFilter(m_edit, 1);
    m_edit->setFocus(Qt::TabFocusReason);
    type(m_edit, "5");
    EXPECT_EQ(m_edit->text(), "150,00");
}

// Each digit is checked against the text it should produce. The parenthesis comes with the second
// digit, the blank with the third, and the hyphen with the seventh. A tenth digit is the most the
// "(55) 1234-5678" form holds.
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
    // An eleventh digit reflows the number to five digits before the hyphen. After that a further
    // digit and a letter are both refused.
    type(m_edit, "9");
    EXPECT_EQ(m_edit->text(), "(55) 12345-6789");
    type(m_edit, "0x");
    EXPECT_EQ(m_edit->text(), "(55) 12345-6789");
    // Backspace drops the eleventh digit and goes back to the ten-digit form. The caret ends at
    // 14, the length of "(55) 1234-5678".
    type(m_edit, "\b");
    EXPECT_EQ(m_edit->text(), "(55) 1234-5678");
    EXPECT_EQ(m_edit->cursorPosition(), 14);
}

// The filter passed here is a callable that reads the checkbox on every key, so switching the box
// switches the mask from one key to the next without reinstalling anything.
TEST_F(BoundEdits, DocumentMaskChosenAtEachKey)
{
    QCheckBox person;
    person.setChecked(true);
    // The lambda takes `person` by reference, so it must not outlive the checkbox. Both live to
    // the end of the test.
    installKeyFilter(m_edit, [&person](const LineEditState& state, QChar key) {
        return person.isChecked() ? kp_cpf(state, key) : kp_cnpj(state, key);
    });
    m_edit->setFocus(Qt::TabFocusReason);
    // With kp_cpf, "1234" gives "123.4" and the letter is refused. After clear() and the switch to
    // kp_cnpj, the same digits give "12.34".
    type(m_edit, "1234a");
    EXPECT_EQ(m_edit->text(), "123.4");
    m_edit->clear();
    person.setChecked(false);
    type(m_edit, "1234");
    EXPECT_EQ(m_edit->text(), "12.34");
}

// The leading "1" is refused, letters are upper-cased, and the hyphen is put in after the third
// letter, so "1abc1d23" gives "ABC-1D23".
TEST_F(BoundEdits, PlateTypedInUpperCase)
{
    installKeyFilter(m_edit, KeyMask::Placa);
    m_edit->setFocus(Qt::TabFocusReason);
    type(m_edit, "1abc1d23");
    EXPECT_EQ(m_edit->text(), "ABC-1D23");
    // With all of "ABC-1D23" selected, "9" is refused and leaves the text as it was; then "x"
    // replaces the whole selection. The test expects the text to be exactly "x".
    m_edit->selectAll();
    type(m_edit, "9x");
    EXPECT_EQ(m_edit->text(), "x");
}

// Text pasted with the keyboard's paste keys (Ctrl+V, Shift+Insert) over
// the whole text: it becomes the number it shows, through the edit's mask,
// or nothing (the text stays as it was) when the mask cannot hold it whole;
// it reaches no edit, masked or not, with a line break or a tab.
struct CasoColagem {
    // The case name, printed by SCOPED_TRACE.
    const char* nome;
    // Binds the mask under test to the edit. An empty lambda leaves the edit plain.
    std::function<void(QLineEdit*)> instala;
    // The text the edit has before the mask is installed. When a paste is refused this is the text
    // expected back.
    QString inicio;
    // Placed on the clipboard and pasted over the whole text.
    QString colado;
    QString esperado;
};

TEST_F(BoundEdits, PastedTextBecomesTheNumberItShowsOrNothing)
{
    // Builds, for each money mode, an installer with the same shape as mascara, so money rows fit
    // the same table.
    const auto dinheiro = [](int modo) { return [modo](QLineEdit* e) { installMoneyFilter(e, modo); }; };
    QList<CasoColagem> casos{
        {"PlateInSmallLetters", mascara(KeyMask::PlacaBtn), "", "abc-1234", "ABC-1234"},
        {"PlateOverTwoLines", mascara(KeyMask::PlacaBtn), "", "abc-\r\n1234", "ABC-1234"},
        {"PlateTooLong", mascara(KeyMask::Placa), "XYZ-9876", "abc1d234", "XYZ-9876"},
        {"PlateWithADigitFirst", mascara(KeyMask::Placa), "XYZ-9876", "1abc1234", "XYZ-9876"},
        {"CpfWithItsPoints", mascara(KeyMask::Cpf), "", "123.456.789-01", "123.456.789-01"},
        {"CpfOfFourteenDigits", mascara(KeyMask::Cpf), "987.654.321-00", "12345678901999", "987.654.321-00"},
        {"CnpjIntoACpf", mascara(KeyMask::Cpf), "987.654.321-00", "12.345.678/0001-95", "987.654.321-00"},
        {"Cnpj", mascara(KeyMask::Cnpj), "", "12.345.678/0001-95", "12.345.678/0001-95"},
        {"CpfIntoACnpj", mascara(KeyMask::Cnpj), "11.222.333/0001-81", "123.456.789-01", "11.222.333/0001-81"},
        {"Date", mascara(KeyMask::Data), "", "15/06/2024", "15/06/2024"},
        {"DateWrittenShort", mascara(KeyMask::Data), "01/05/2024", "1/5/2024", "01/05/2024"},
        {"PostalCode", mascara(KeyMask::Cep), "", " 13015-000\n", "13015-000"},
        {"PostalCodeTooLong", mascara(KeyMask::Cep), "13015-000", "130150001", "13015-000"},
        {"Phone", mascara(KeyMask::Telefone), "", "(55) 12345-6789", "(55) 12345-6789"},
        {"PhoneWithTheCountryCode", mascara(KeyMask::Telefone), "", "+55 (19) 3232-4545", "(19) 3232-4545"},
        {"MobileWithTheCountryCode", mascara(KeyMask::Telefone), "", "+5519998765432", "(19) 99876-5432"},
        {"PhoneOfAnotherCountry", mascara(KeyMask::Telefone), "(19) 3232-4545", "+1 555 123 4567",
            "(19) 3232-4545"},
        {"PhoneWithATrailingBlank", mascara(KeyMask::Telefone), "", "(11) 9876-5432 ", "(11) 9876-5432"},
        {"PhoneTooLong", mascara(KeyMask::Telefone), "(19) 3232-4545", "119876543210", "(19) 3232-4545"},
        {"PhoneInTwoGroups", mascara(KeyMask::Telefone), "", "1999876 5432", "(19) 99876-5432"},
        {"PhoneGroupedOtherwise", mascara(KeyMask::Telefone), "(19) 3232-4545", "19 9 9876-5432", "(19) 3232-4545"},
        {"PlainEdit", [](QLineEdit*) {}, "", "Joao Carlos\r\nda Silva\tME", "Joao Carlos da Silva ME"},
        // Both whole forms of a postal code; none with a sign ahead of it.
        {"PostalCodeWithItsPoint", mascara(KeyMask::Cep), "", "13.010-050", "13010-050"},
        {"PostalCodeWithAPointElsewhere", mascara(KeyMask::Cep), "13015-000", "130.10-050", "13015-000"},
        {"PostalCodeAfterAMinus", mascara(KeyMask::Cep), "13015-000", "-13010050", "13015-000"},
        // Digits of other scripts are the digits they are; letters of other
        // scripts no digit.
        {"CpfInFullWidthDigits", mascara(KeyMask::Cpf), "987.654.321-00",
            "\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18\uFF19\uFF10\uFF11", "123.456.789-01"},
        {"PhoneInArabicIndicDigits", mascara(KeyMask::Telefone), "",
            "\u0661\u0669\u0663\u0662\u0663\u0662\u0664\u0665\u0664\u0665", "(19) 3232-4545"},
        {"PlateWithLettersOfAnotherScript", mascara(KeyMask::Placa), "XYZ-9876", "\u00C7\u00C3O-1234",
            "XYZ-9876"},
    };
    // Money and quantity read the same in both typing modes: from the cents
    // (1) and with the comma (2).
    for (const int modo : {1, 2}) {
        // Every money row starts from "150,00", so an expected "150,00" means the paste was
        // refused. In mode 1, "123.456.789,00" is refused while mode 2 takes it; that row's
        // expected value is picked by mode.
        const QList<std::pair<const char*, const char*>> valores{
            {"3,5", "3,50"},
            {"3,50", "3,50"},
            {"3.5", "3,50"},
            {" 10 ", "10,00"},
            {"1.250,5", "1.250,50"},
            {"1.250", "1.250,00"},
            {",75", "0,75"},
            {"9.999.999,99", "9.999.999,99"},
            {" ", "0,00"},
            {"abc", "150,00"},
            {"R$ 3,50", "150,00"},
            {"1e17", "150,00"},
            {"-3,50", "150,00"},
            {"3,505", "150,00"},
            {"1.25.0", "150,00"},
            {"12345678901234567", "150,00"},
            {"123.456.789,00", modo == 2 ? "123.456.789,00" : "150,00"},
            {"\uFF12\uFF15\uFF10,\uFF10\uFF10", "250,00"},      // full-width
            {"\u0661\u0662\u0663", "123,00"},                   // Arabic-Indic
            {"\u06F4\u06F5,\u06F5", "45,50"},                   // Extended Arabic-Indic
            {"\U0001D7D7\U0001D7D6", "98,00"},                  // mathematical, beyond 16 bits
            {"\u00E7\u00E3", "150,00"},                         // letters, no digits
            {"\uFF11\uFF12\uFF10\uFF0C\uFF10\uFF10", "150,00"}, // a full-width comma is none
        };
        for (const auto& [colado, esperado] : valores)
            casos.append({modo == 1 ? "MoneyFromTheCents" : "MoneyWithTheComma", dinheiro(modo), "150,00",
                QString::fromUtf8(colado), QString::fromUtf8(esperado)});
    }
    // Every case runs twice, once through Ctrl+V and once through Shift+Insert, so both paste keys
    // must reach the same result.
    for (const bool shiftInsert : {false, true}) {
        for (const CasoColagem& c : casos) {
            // Names the case, the pasted text and the key used, so that a failure says which of
            // the runs went wrong.
            SCOPED_TRACE(std::string(c.nome) + " \"" + c.colado.toStdString()
                + (shiftInsert ? "\" Shift+Insert" : "\" Ctrl+V"));
            // Each run starts unbound. setText and the focus moves below then do not go through
            // the previous case's mask.
            removeKeyFilter(m_edit);
            m_edit->setText(c.inicio);
            // Focus moves away before the mask is installed and then comes back by Tab, so every
            // case enters the edit afresh. For money that means a new amount.
            m_start->setFocus(Qt::OtherFocusReason);
            c.instala(m_edit);
            m_edit->setFocus(Qt::TabFocusReason);
            // Ctrl+A selects the whole text, so every paste replaces all of it.
            QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
            // The clipboard is filled after Ctrl+A, so nothing in the selection step can disturb
            // what is pasted.
            QApplication::clipboard()->setText(c.colado);
            if (shiftInsert)
                QTest::keyClick(m_edit, Qt::Key_Insert, Qt::ShiftModifier);
            else
                QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(m_edit->text(), c.esperado);
        }
    }
    // Leaves the edit unbound once the last case has run.
    removeKeyFilter(m_edit);
}

// The date mask takes a pasted date as typed; the pasted text replaces a
// selection the way a typed key does.
TEST_F(BoundEdits, PastedDateAndPastedOverASelection)
{
    // Uses the DateEdit overload of installKeyFilter, with no KeyMask.
    installKeyFilter(m_date);
    m_date->lineEdit()->setFocus(Qt::TabFocusReason);
    // Cleared so that the whole pasted date is the only text, with nothing before or after it.
    m_date->lineEdit()->clear();
    QApplication::clipboard()->setText(QStringLiteral("01/05/2024"));
    // The paste goes through sendKey with Ctrl held, as a keyboard delivers it, rather than
    // through QTest.
    sendKey(m_date->lineEdit(), Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(m_date->lineEdit()->text(), "01/05/2024");

    // The second half uses the plain, unbound edit. The selected "Fulano" is replaced by the
    // clipboard text, whose trailing line break becomes a blank, giving "Beltrano ".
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
    // The clipboard holds the plate across two lines; pasting through the menu must give the same
    // "ABC-1234" as pasting with the keys.
    installKeyFilter(m_edit, KeyMask::Placa);
    m_edit->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(QStringLiteral("abc-\n1234"));
    bool colou = false;
    // The context menu blocks inside its own event loop while sendEvent runs. This timer fires in
    // that loop, finds the open popup, triggers its paste action and closes the menu, which lets
    // sendEvent return.
    QTimer::singleShot(0, m_edit, [&colou] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // An ASSERT inside this lambda ends only the lambda. `colou` then stays false, and the
        // wait below fails.
        ASSERT_NE(menu, nullptr);
        QAction* colar = nullptr;
        // The action is found by its text with any shortcut after a tab removed, compared with
        // QLineEdit's own translation of "&Paste". It is therefore found in whatever language the
        // menu is shown.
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
    // qWaitFor keeps events running until the lambda has flagged the paste, or until kEventCapMs
    // has passed.
    EXPECT_TRUE(QTest::qWaitFor([&colou] { return colou; }, kEventCapMs));
    EXPECT_EQ(m_edit->text(), "ABC-1234");
    removeKeyFilter(m_edit);
}

// Every mask under the gestures that change more than the end of the text,
// through the edit's own key, mouse and clipboard handling: what is typed or
// pasted replaces the selection, however it was made, then the mask
// applies, as in any edit; a key the mask refuses changes nothing.
enum class Gesto {
    // Each enumerator is one way of changing the text. The parameterised test turns it into key,
    // mouse or clipboard input through the helpers from edit_gestures.
    DigitaSobreSelecao, // selected by the keys (Ctrl+A, Home, arrows, Shift+Right), then typed
    ArrastaEDigita,     // selected by dragging the mouse, then typed
    ColaSobreSelecao,   // selected by the keys, then Ctrl+V
    TudoEApaga,         // Ctrl+A, Backspace
    TudoEDelete,        // Ctrl+A, Delete
    DeleteNaSelecao,    // selected by the keys, then Delete
    // A click puts the caret at selInicio with nothing selected, and the input is typed there.
    CliqueNoMeioEDigita,
};

// One row of the gesture table: a mask, a gesture, the starting text, where the selection or caret
// goes, what is typed or pasted, and the text expected.
struct CasoSelecao {
    const char* nome;
    KeyMask mascara;
    Gesto gesto;
    QString inicio;
    int selInicio; // the selection, or where the click puts the caret
    // The length of the selection; 0 for the click and whole-text gestures.
    int selTamanho;
    // Empty for the gestures that only erase.
    QString entrada; // typed or pasted
    QString esperado;
};

// gtest calls this to print a parameter, so failures show the case name instead of the struct's
// raw bytes.
void PrintTo(const CasoSelecao& c, std::ostream* out)
{
    *out << c.nome;
}

// Combines the window fixture with the parameter interface, so each gesture case runs in its own
// freshly set-up window.
class MaskedEditGestures : public BoundEdits, public ::testing::WithParamInterface<CasoSelecao> {};

TEST_P(MaskedEditGestures, ReplaceTheSelectionThenTheMaskApplies)
{
    // The parameter for this instance, one row of the table.
    const CasoSelecao& c = GetParam();
    // KeyMask::Data cases run on the DateEdit's line edit; every other mask runs on the plain
    // edit.
    QLineEdit* edit = c.mascara == KeyMask::Data ? m_date->lineEdit() : m_edit;
    installKeyFilter(edit, c.mascara);
    // The starting text is set after the mask is bound; a text set by the program is shown as it
    // is, as a later test checks.
    edit->setText(c.inicio);
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    // Both money masks are treated alike: a click into them starts a new amount, so the caret
    // check below is skipped for them.
    const bool dinheiro = c.mascara == KeyMask::ValorCentavos || c.mascara == KeyMask::ValorVirgula;
    switch (c.gesto) {
    case Gesto::DigitaSobreSelecao:
        selectByKeys(edit, c.selInicio, c.selTamanho);
        // Checks that the gesture selected exactly the span the row describes, so a wrong
        // expectation cannot be blamed on a wrong selection.
        ASSERT_EQ(edit->selectedText(), c.inicio.mid(c.selInicio, c.selTamanho));
        QTest::keyClicks(edit, c.entrada);
        break;
    case Gesto::ArrastaEDigita:
        // selectByMouse is given the start and end of the span, while the key gestures take a
        // start and a length.
        selectByMouse(edit, c.selInicio, c.selInicio + c.selTamanho);
        ASSERT_EQ(edit->selectedText(), c.inicio.mid(c.selInicio, c.selTamanho));
        QTest::keyClicks(edit, c.entrada);
        break;
    case Gesto::ColaSobreSelecao:
        selectByKeys(edit, c.selInicio, c.selTamanho);
        pasteByKeys(edit, c.entrada);
        break;
    case Gesto::TudoEApaga:
    case Gesto::TudoEDelete:
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A must have selected the whole starting text before it is erased.
        ASSERT_EQ(edit->selectedText(), c.inicio);
        QTest::keyClick(edit, c.gesto == Gesto::TudoEApaga ? Qt::Key_Backspace : Qt::Key_Delete);
        break;
    case Gesto::DeleteNaSelecao:
        selectByKeys(edit, c.selInicio, c.selTamanho);
        QTest::keyClick(edit, Qt::Key_Delete);
        break;
    case Gesto::CliqueNoMeioEDigita: {
        clickAt(edit, c.selInicio);
        // In every other mask the click must leave the caret exactly where the row says before
        // anything is typed.
        if (!dinheiro) { // a money field entered by a click starts a new amount
            ASSERT_EQ(edit->cursorPosition(), c.selInicio);
        }
        QTest::keyClicks(edit, c.entrada);
        break;
    }
    }
    // The edit's text after the gesture must match the row. The filter is then removed so the next
    // instance starts unbound.
    EXPECT_EQ(edit->text(), c.esperado);
    removeKeyFilter(edit);
}

using G = Gesto;
// Worked examples from the table. "PhoneClickedAndTyped" puts 9 after the area code of "(19)
// 3232-123", giving the ten digits "(19) 9323-2123". "CpfClickedAndTyped" puts 9 at 2 in "123.45",
// giving "129.345". "CentsClickedAndTyped" enters by a click and starts a new amount, "0,09". The
// generator names each instance by its nome, so names must stay unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryMask, MaskedEditGestures,
    ::testing::Values(
        CasoSelecao{"PlateTypedOver", KeyMask::Placa, G::DigitaSobreSelecao, "ABC-1234", 0, 8, "xyz9876", "XYZ-9876"},
        CasoSelecao{"PlatePastedOver", KeyMask::Placa, G::ColaSobreSelecao, "ABC-1234", 0, 8, "def-4321", "DEF-4321"},
        CasoSelecao{"PlateErased", KeyMask::Placa, G::TudoEApaga, "ABC-1234", 0, 0, "", ""},
        CasoSelecao{"PlateDraggedAndTyped", KeyMask::Placa, G::ArrastaEDigita, "ABC-1234", 5, 3, "d56", "ABC-1D56"},
        CasoSelecao{"PlateDigitRefusedOverItsLetters", KeyMask::Placa, G::DigitaSobreSelecao, "ABC-1234", 0, 3,
            "9", "ABC-1234"},
        CasoSelecao{"PlateDigitsDeleted", KeyMask::Placa, G::DeleteNaSelecao, "ABC-1D23", 5, 3, "", "ABC-1"},
        CasoSelecao{"PlateClickedAndTyped", KeyMask::Placa, G::CliqueNoMeioEDigita, "ABC-12", 5, 0, "d", "ABC-1D2"},
        CasoSelecao{"CpfTypedOver", KeyMask::Cpf, G::DigitaSobreSelecao, "123.456.789-01", 0, 14, "98765432100",
            "987.654.321-00"},
        CasoSelecao{"CpfPastedOver", KeyMask::Cpf, G::ColaSobreSelecao, "123.456.789-01", 0, 14, "111.222.333-44",
            "111.222.333-44"},
        CasoSelecao{"CpfErased", KeyMask::Cpf, G::TudoEApaga, "123.456.789-01", 0, 0, "", ""},
        CasoSelecao{"CpfAllDeleted", KeyMask::Cpf, G::TudoEDelete, "123.456.789-01", 0, 0, "", ""},
        CasoSelecao{"CpfPartTypedOver", KeyMask::Cpf, G::DigitaSobreSelecao, "123.456.789-01", 4, 3, "987",
            "123.987.789-01"},
        CasoSelecao{"CpfDraggedAndTyped", KeyMask::Cpf, G::ArrastaEDigita, "123.456.789-01", 12, 2, "55",
            "123.456.789-55"},
        CasoSelecao{"CpfLetterRefusedOverASelection", KeyMask::Cpf, G::DigitaSobreSelecao, "123.456.789-01", 0,
            14, "x", "123.456.789-01"},
        CasoSelecao{"CpfEndDeleted", KeyMask::Cpf, G::DeleteNaSelecao, "123.456.789-01", 8, 6, "", "123.456"},
        CasoSelecao{"CpfClickedAndTyped", KeyMask::Cpf, G::CliqueNoMeioEDigita, "123.45", 2, 0, "9", "129.345"},
        CasoSelecao{"CpfArabicIndicDigitPastedAtTheEnd", KeyMask::Cpf, G::ColaSobreSelecao, "123.456.789-0", 13, 0,
            "\u0661", "123.456.789-01"},
        CasoSelecao{"CnpjTypedOver", KeyMask::Cnpj, G::DigitaSobreSelecao, "11.222.333/0001-81", 0, 18,
            "12345678000195", "12.345.678/0001-95"},
        CasoSelecao{"CnpjPastedOver", KeyMask::Cnpj, G::ColaSobreSelecao, "11.222.333/0001-81", 0, 18,
            "12345678000195", "12.345.678/0001-95"},
        CasoSelecao{"CnpjErased", KeyMask::Cnpj, G::TudoEApaga, "11.222.333/0001-81", 0, 0, "", ""},
        CasoSelecao{"CnpjEndDeleted", KeyMask::Cnpj, G::DeleteNaSelecao, "11.222.333/0001-81", 10, 8, "",
            "11.222.333"},
        CasoSelecao{"CnpjClickedAndTyped", KeyMask::Cnpj, G::CliqueNoMeioEDigita, "11.222", 1, 0, "9", "19.122.2"},
        CasoSelecao{"PhoneTypedOver", KeyMask::Telefone, G::DigitaSobreSelecao, "(19) 3232-1234", 0, 14, "21",
            "(21"},
        CasoSelecao{"ElevenDigitPhoneTypedOver", KeyMask::Telefone, G::DigitaSobreSelecao, "(19) 99876-5432", 0, 15,
            "21987654321", "(21) 98765-4321"},
        CasoSelecao{"PhonePastedOver", KeyMask::Telefone, G::ColaSobreSelecao, "(19) 3232-1234", 0, 14,
            "19 99876 5432", "(19) 99876-5432"},
        CasoSelecao{"PhoneErased", KeyMask::Telefone, G::TudoEApaga, "(19) 3232-1234", 0, 0, "", ""},
        CasoSelecao{"PhonePartTypedOver", KeyMask::Telefone, G::DigitaSobreSelecao, "(19) 3232-1234", 5, 4, "9876",
            "(19) 9876-1234"},
        CasoSelecao{"PhoneDraggedAndTyped", KeyMask::Telefone, G::ArrastaEDigita, "(19) 3232-1234", 1, 2, "21",
            "(21) 3232-1234"},
        CasoSelecao{"PhoneLetterRefusedOverASelection", KeyMask::Telefone, G::DigitaSobreSelecao,
            "(19) 3232-1234", 0, 14, "x", "(19) 3232-1234"},
        CasoSelecao{"ElevenDigitPhoneErased", KeyMask::Telefone, G::TudoEApaga, "(19) 99876-5432", 0, 0, "", ""},
        CasoSelecao{"PhonePartDeleted", KeyMask::Telefone, G::DeleteNaSelecao, "(19) 3232-1234", 5, 5, "",
            "(19) 1234"},
        CasoSelecao{"PhoneClickedAndTyped", KeyMask::Telefone, G::CliqueNoMeioEDigita, "(19) 3232-123", 5, 0, "9",
            "(19) 9323-2123"},
        CasoSelecao{"PostalCodeTypedOver", KeyMask::Cep, G::DigitaSobreSelecao, "13015-000", 0, 9, "01310100",
            "01310-100"},
        CasoSelecao{"PostalCodePastedOver", KeyMask::Cep, G::ColaSobreSelecao, "13015-000", 0, 9, "01310-100",
            "01310-100"},
        CasoSelecao{"PostalCodeErased", KeyMask::Cep, G::TudoEApaga, "13015-000", 0, 0, "", ""},
        CasoSelecao{"PostalCodeDraggedAndTyped", KeyMask::Cep, G::ArrastaEDigita, "13015-000", 6, 3, "123",
            "13015-123"},
        CasoSelecao{"PostalCodeEndDeleted", KeyMask::Cep, G::DeleteNaSelecao, "13015-000", 5, 4, "", "13015"},
        CasoSelecao{"PostalCodeClickedAndTyped", KeyMask::Cep, G::CliqueNoMeioEDigita, "1301", 0, 0, "9", "91301"},
        CasoSelecao{"DateTypedOver", KeyMask::Data, G::DigitaSobreSelecao, "01/05/2024", 0, 10, "15062024",
            "15/06/2024"},
        CasoSelecao{"DatePastedOver", KeyMask::Data, G::ColaSobreSelecao, "01/05/2024", 0, 10, "15/06/2024",
            "15/06/2024"},
        CasoSelecao{"DateErased", KeyMask::Data, G::TudoEApaga, "01/05/2024", 0, 0, "", ""},
        CasoSelecao{"DateDraggedAndTyped", KeyMask::Data, G::ArrastaEDigita, "01/05/2024", 0, 10, "15062024",
            "15/06/2024"},
        CasoSelecao{"DateYearDeleted", KeyMask::Data, G::DeleteNaSelecao, "01/05/2024", 5, 5, "", "01/05"},
        CasoSelecao{"DateClickedAndTyped", KeyMask::Data, G::CliqueNoMeioEDigita, "01/0", 1, 0, "3", "03/10"},
        // Money, and the quantity of the movement window, which has the same
        // masks: the whole amount typed over starts a new one, part of it
        // typed over or deleted leaves the amount the digits then show,
        // grouped anew, and the field is never left empty.
        CasoSelecao{"CentsTypedOver", KeyMask::ValorCentavos, G::DigitaSobreSelecao, "150,00", 0, 6, "275", "2,75"},
        CasoSelecao{"CentsPartTypedOver", KeyMask::ValorCentavos, G::DigitaSobreSelecao, "150,00", 0, 2, "7",
            "70,00"},
        CasoSelecao{"CentsDraggedAndTyped", KeyMask::ValorCentavos, G::ArrastaEDigita, "150,00", 1, 2, "7",
            "17,00"},
        CasoSelecao{"CentsDecimalsDraggedAndTyped", KeyMask::ValorCentavos, G::ArrastaEDigita, "300,00", 3, 3, "5",
            "3.005,00"},
        CasoSelecao{"CentsGroupTypedOver", KeyMask::ValorCentavos, G::DigitaSobreSelecao, "1.250,00", 2, 3, "3",
            "13,00"},
        CasoSelecao{"CentsGroupDeleted", KeyMask::ValorCentavos, G::DeleteNaSelecao, "1.250,00", 2, 3, "", "1,00"},
        CasoSelecao{"CentsPastedOver", KeyMask::ValorCentavos, G::ColaSobreSelecao, "150,00", 0, 6, "1.250,50",
            "1.250,50"},
        CasoSelecao{"CentsErased", KeyMask::ValorCentavos, G::TudoEApaga, "150,00", 0, 0, "", "0,00"},
        CasoSelecao{"CentsAllDeleted", KeyMask::ValorCentavos, G::TudoEDelete, "150,00", 0, 0, "", "0,00"},
        CasoSelecao{"CentsPartDeleted", KeyMask::ValorCentavos, G::DeleteNaSelecao, "150,00", 2, 4, "", "15,00"},
        CasoSelecao{"CentsLetterRefusedOverASelection", KeyMask::ValorCentavos, G::DigitaSobreSelecao, "150,00",
            0, 6, "x", "150,00"},
        CasoSelecao{"CentsClickedAndTyped", KeyMask::ValorCentavos, G::CliqueNoMeioEDigita, "150,00", 2, 0, "9",
            "0,09"},
        CasoSelecao{"CommaTypedOver", KeyMask::ValorVirgula, G::DigitaSobreSelecao, "150,00", 0, 6, "12,5", "12,50"},
        CasoSelecao{"CommaPartTypedOver", KeyMask::ValorVirgula, G::DigitaSobreSelecao, "150,00", 0, 2, "7",
            "70,00"},
        CasoSelecao{"CommaDraggedAndTyped", KeyMask::ValorVirgula, G::ArrastaEDigita, "150,00", 1, 2, "7", "17,00"},
        CasoSelecao{"CommaGroupTypedOver", KeyMask::ValorVirgula, G::DigitaSobreSelecao, "1.250,00", 2, 3, "3",
            "13,00"},
        CasoSelecao{"CommaThousandsDraggedAndTyped", KeyMask::ValorVirgula, G::ArrastaEDigita, "1.250,00", 0, 1,
            "9", "9.250,00"},
        CasoSelecao{"CommaPastedOver", KeyMask::ValorVirgula, G::ColaSobreSelecao, "150,00", 0, 6, "1.250,5",
            "1.250,50"},
        CasoSelecao{"CommaErased", KeyMask::ValorVirgula, G::TudoEApaga, "150,00", 0, 0, "", "0,00"},
        CasoSelecao{"CommaAllDeleted", KeyMask::ValorVirgula, G::TudoEDelete, "150,00", 0, 0, "", "0,00"},
        CasoSelecao{"CommaPartDeleted", KeyMask::ValorVirgula, G::DeleteNaSelecao, "150,00", 2, 4, "", "15,00"},
        CasoSelecao{"CommaClickedAndTyped", KeyMask::ValorVirgula, G::CliqueNoMeioEDigita, "150,00", 2, 0, "7",
            "7,00"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A digit of another script typed (an Arabic keyboard, a full-width input
// method) is the digit it is, in a mask's field as in a money field.
TEST_F(BoundEdits, DigitsOfOtherScriptsTypedAreTheDigitsTheyAre)
{
    // The first half is a Cpf field holding one digit short of full, with the caret at the end.
    installKeyFilter(m_edit, KeyMask::Cpf);
    m_edit->setText(QStringLiteral("123.456.789-0"));
    m_edit->setFocus(Qt::TabFocusReason);
    m_edit->end(false);
    // Key 0 carries only the text, as an input method delivers a character. The one Arabic-Indic
    // character completes the Cpf as a "1".
    sendKey(m_edit, 0, QStringLiteral("\u0661"));
    EXPECT_EQ(m_edit->text(), "123.456.789-01");

    // Focus moves away before the money mask is installed. Coming back by Tab then enters the
    // field afresh with "150,00" selected.
    m_start->setFocus(Qt::OtherFocusReason);
    m_edit->setText(QStringLiteral("150,00"));
    installMoneyFilter(m_edit, 1);
    m_edit->setFocus(Qt::TabFocusReason);
    // A full-width character and an Extended Arabic-Indic one, read as digits in the cents mode,
    // give "0,57".
    sendKey(m_edit, 0, QStringLiteral("\uFF15"));
    sendKey(m_edit, 0, QStringLiteral("\u06F7"));
    EXPECT_EQ(m_edit->text(), "0,57");
    removeKeyFilter(m_edit);
}

// Each money field types its own amount: what was typed into another one
// never goes on in it, whether it is entered anew (a window opening on it
// selects its amount, as a Tab does) or comes back with its window (it goes
// on with what it showed).
TEST_F(BoundEdits, EachMoneyFieldTypesItsOwnAmount)
{
    // Runs once for each money mode, each with a fresh second window.
    for (const int modo : {1, 2}) {
        SCOPED_TRACE(modo);
        // A second top-level window. It lives for one pass of the loop and deletes `valor` when it
        // goes.
        QWidget outra;
        // `valor` is the only widget in `outra`, so it takes the focus when that window is
        // activated.
        auto* valor = new QLineEdit(QStringLiteral("77,50"), &outra);
        m_edit->setText(QStringLiteral("0,00"));
        installMoneyFilter(m_edit, modo);
        installMoneyFilter(valor, modo);
        m_edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(m_edit, QStringLiteral("12"));
        // The state reached in the first field: "12" is "0,12" from the cents and "12,00" with the
        // comma.
        ASSERT_EQ(m_edit->text(), modo == 1 ? "0,12" : "12,00");

        // Shows a window, activates it and waits until it is active, capped at kEventCapMs.
        const auto ativa = [](QWidget& janela) {
            janela.show();
            janela.activateWindow();
            return QTest::qWaitForWindowActive(&janela, kEventCapMs);
        };
        // A window that opens on its money field.
        ASSERT_TRUE(ativa(outra));
        ASSERT_TRUE(valor->hasFocus());
        // Opening the window selected `valor`'s whole amount, so the "9" typed next starts that
        // field's own amount, not a continuation of "12".
        EXPECT_EQ(valor->selectedText(), "77,50");
        QTest::keyClicks(valor, QStringLiteral("9"));
        EXPECT_EQ(valor->text(), modo == 1 ? "0,09" : "9,00");
        outra.hide();

        // Back in the first window.
        ASSERT_TRUE(ativa(m_window));
        ASSERT_TRUE(m_edit->hasFocus());
        // Back in the first window, `m_edit` carries on from its own "12": in mode 1 "3" gives
        // "1,23", in mode 2 "123,00".
        QTest::keyClicks(m_edit, QStringLiteral("3"));
        EXPECT_EQ(m_edit->text(), modo == 1 ? "1,23" : "123,00");
        // Unbound so that the next mode installs its filter on an edit with no mask.
        removeKeyFilter(m_edit);
    }
}

// A pasted amount is the one the next keys continue.
TEST_F(BoundEdits, KeysContinueAPastedAmount)
{
    // Mode 1. The paste shows as "12,50", and the next digit carries on from those digits: 1250
    // plus "3" is 12503 cents, "125,03".
    installMoneyFilter(m_edit, 1);
    m_edit->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(QStringLiteral("12,50"));
    QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_edit->text(), "12,50");
    QTest::keyClicks(m_edit, "3");
    EXPECT_EQ(m_edit->text(), "125,03");
    removeKeyFilter(m_edit);
}

// A key the mask refuses leaves the text exactly as it was, and undo and
// redo (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y, by keys or the edit's menu) only ever
// go back to a text the edit showed: never to what a mask wrote on the way
// to the text it shows.
TEST_F(BoundEdits, RefusedKeysChangeNothingAndUndoShowsOnlyWhatWasShown)
{
    installKeyFilter(m_edit, KeyMask::Telefone);
    m_edit->setFocus(Qt::TabFocusReason);
    // Holds every text the edit has shown, starting with the empty text it began with.
    QStringList mostrados{QString()};
    // Runs one gesture and then records the text it left, so undo and redo may land on any
    // recorded text and on nothing else.
    const auto gesto = [&](const std::function<void()>& maos) {
        maos();
        mostrados.append(m_edit->text());
    };
    // Walks through undo and redo using the platform's standard key sequences, then Ctrl+Y and
    // Ctrl+Shift+Z. After every step the text must be one that was recorded.
    const auto desfazEmTudo = [&] {
        for (const QKeySequence::StandardKey tecla :
            {QKeySequence::Undo, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Undo}) {
            QTest::keySequence(m_edit, tecla);
            EXPECT_TRUE(mostrados.contains(m_edit->text())) << m_edit->text().toStdString();
        }
        for (const QKeyCombination tecla : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
            QTest::keyClick(m_edit, tecla.key(), tecla.keyboardModifiers());
            EXPECT_TRUE(mostrados.contains(m_edit->text())) << m_edit->text().toStdString();
        }
    };

    // Ten digits typed one by one, each one recorded, build "(11) 9876-5432".
    for (const QChar c : QStringLiteral("1198765432"))
        gesto([&] { QTest::keyClick(m_edit, c.toLatin1()); });
    ASSERT_EQ(m_edit->text(), "(11) 9876-5432");
    // A letter, a blank and a hyphen are each refused, and the text stays exactly as it was.
    for (const char recusada : {'x', ' ', '-'}) {
        QTest::keyClick(m_edit, recusada);
        EXPECT_EQ(m_edit->text(), "(11) 9876-5432") << recusada;
    }
    // An eleventh digit reflows to "(11) 98765-4321"; Backspace then goes back to the ten-digit
    // form.
    gesto([&] { QTest::keyClick(m_edit, '1'); });
    ASSERT_EQ(m_edit->text(), "(11) 98765-4321");
    gesto([&] { QTest::keyClick(m_edit, Qt::Key_Backspace); });
    ASSERT_EQ(m_edit->text(), "(11) 9876-5432");
    desfazEmTudo();
    // This eleven-digit text with a doubled last digit was never shown, so undo must never bring
    // it back.
    EXPECT_NE(m_edit->text(), "(11) 9876-54322");

    // A paste the mask takes as it is, and what the Delete key leaves.
    gesto([&] {
        QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
        pasteByKeys(m_edit, QStringLiteral("(19) 3232-4545"));
    });
    desfazEmTudo();
    // Delete at the very start of the text, recorded like the other gestures and then walked
    // through undo and redo.
    gesto([&] {
        QTest::keyClick(m_edit, Qt::Key_Home);
        QTest::keyClick(m_edit, Qt::Key_Delete);
    });
    desfazEmTudo();
    removeKeyFilter(m_edit);
}

// Ctrl+Z steps back through the texts each masked edit showed, one at a
// time, to the text it had; Ctrl+Y and Ctrl+Shift+Z step forward again,
// whatever the window binds to those keys; a text typed after going back
// is the last one.
TEST_F(BoundEdits, UndoAndRedoStepThroughTheTextsShown)
{
    // One mask per row, with the text it starts from and the keys typed into it.
    struct Caso {
        const char* nome;
        std::function<void(QLineEdit*)> instala;
        QString inicio;
        QString teclas;
    };
    const QList<Caso> casos{
        {"Cpf", mascara(KeyMask::Cpf), "", "12345"},
        {"CallersOwnMask", [](QLineEdit* e) { installKeyFilter(e, KeyPressFilter(kp_cnpj)); }, "", "123"},
        {"Phone", mascara(KeyMask::Telefone), "", "19323"},
        {"PostalCode", mascara(KeyMask::Cep), "", "130150"},
        {"Plate", mascara(KeyMask::Placa), "", "abc1"},
        {"PlateSearch", mascara(KeyMask::PlacaBtn), "", "abc1"},
        {"Date", mascara(KeyMask::Data), "", "010520"},
        {"MoneyFromTheCents", [](QLineEdit* e) { installMoneyFilter(e, 1); }, "150,00", "123"},
        {"MoneyWithTheComma", [](QLineEdit* e) { installMoneyFilter(e, 2); }, "150,00", "12,5"},
    };
    // Counts how often the window's own action fires for Ctrl+Y or Ctrl+Shift+Z. The edit must
    // take those keys first, so the count must stay 0.
    int atalhos = 0;
    QAction refaz(&m_window);
    refaz.setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_window.addAction(&refaz);
    QObject::connect(&refaz, &QAction::triggered, [&atalhos] { ++atalhos; });
    // Each case starts unbound, sets its text with the focus elsewhere, binds, and enters by Tab.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        removeKeyFilter(m_edit);
        m_start->setFocus(Qt::OtherFocusReason);
        m_edit->setText(c.inicio);
        c.instala(m_edit);
        m_edit->setFocus(Qt::TabFocusReason);
        // The starting text, then each text that differs from the one before. A key that leaves
        // the text unchanged adds nothing.
        QStringList mostrados{m_edit->text()};
        for (const QChar t : c.teclas) {
            QTest::keyClick(m_edit, t.toLatin1());
            if (m_edit->text() != mostrados.last())
                mostrados << m_edit->text();
        }
        // Backspace always changes the text, so the list ends with a text other than the one
        // before it.
        QTest::keyClick(m_edit, Qt::Key_Backspace);
        mostrados << m_edit->text();
        // At least four texts: the start, at least two texts from the keys, and the one left by
        // Backspace. The join shows the list when this fails.
        ASSERT_GE(mostrados.size(), 4) << mostrados.join(u'|').toStdString();
        ASSERT_NE(mostrados.last(), mostrados[mostrados.size() - 2]);

        // Each Ctrl+Z must step back exactly one recorded text, down to the first.
        for (qsizetype i = mostrados.size() - 2; i >= 0; --i) {
            QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(m_edit->text(), mostrados[i]);
        }
        // One more Ctrl+Z at the first text must leave it there.
        QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(m_edit->text(), mostrados.first()) << "nothing before the first text";
        // Forward again one text at a time, alternating: Ctrl+Y at odd steps and Ctrl+Shift+Z at
        // even ones, so both redo keys are exercised.
        for (qsizetype i = 1; i < mostrados.size(); ++i) {
            if (i % 2)
                QTest::keyClick(m_edit, Qt::Key_Y, Qt::ControlModifier);
            else
                QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(m_edit->text(), mostrados[i]);
        }
        QTest::keyClick(m_edit, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(m_edit->text(), mostrados.last()) << "nothing after the last text";

        // Back two texts, then a key: its text is the last one.
        QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(m_edit, Qt::Key_Backspace);
        const QString digitado = m_edit->text();
        QTest::keyClick(m_edit, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(m_edit->text(), digitado);
    }
    // Checked once, after every case, against the count of the window's shortcut.
    EXPECT_EQ(atalhos, 0) << "the window's shortcut took the edit's redo";
    removeKeyFilter(m_edit);
}

// A text the program sets is shown as it is, mask or not.
TEST_F(BoundEdits, TheProgramsOwnTextIsLeftAsItIs)
{
    // With the Cpf mask bound, setText still shows the eleven bare digits without points or
    // hyphen. The plain edit keeps its line break as well, since only typed or pasted text is made
    // single-line.
    installKeyFilter(m_edit, KeyMask::Cpf);
    m_edit->setText(QStringLiteral("12345678901"));
    EXPECT_EQ(m_edit->text(), "12345678901");
    m_start->setText(QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(m_start->text(), "linha 1\nlinha 2");
    removeKeyFilter(m_edit);
}

// The dates and times of the movement window: a digit typed after a click
// anywhere, or over a selection, takes the place of the digit there.
TEST_F(BoundEdits, DateAndTimeTypedWhereTheCaretIs)
{
    // One row: time or date, the caret position from a click (or -1 for select-all), the keys
    // typed, and the text expected.
    struct Caso {
        const char* nome;
        bool hora;
        int clique; // caret placed by a click; -1: the whole text selected
        QString teclas;
        QString esperado;
    };
    // The time starts at 06:39 and the date at 13/05/2024. "TimeClickedInTheHour" puts the caret
    // at 1, and "7" replaces the 6: "07:39". "TimeClickedAtTheStartNoHour" would make an hour of
    // 36, and the test expects 06:39 to stay.
    const Caso casos[] = {
        {"TimeClickedInTheHour", true, 1, "7", "07:39"},
        {"TimeClickedBeforeTheMinutes", true, 3, "15", "06:15"},
        {"TimeClickedAtTheStart", true, 0, "2", "20:39"},
        {"TimeClickedAtTheStartNoHour", true, 0, "3", "06:39"},
        {"TimeClickedTypesOnAcrossTheColon", true, 0, "0715", "07:15"},
        {"TimeAllSelectedTypedOver", true, -1, "0715", "07:15"},
        {"DateClickedInTheMonth", false, 4, "6", "13/06/2024"},
        {"DateAllSelectedTypedOver", false, -1, "01012025", "01/01/2025"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh edit for each case, deleted at the end of the iteration.
        QDateTimeEdit* edit = dataOuHora(c.hora, QTime(6, 39), QDate(2024, 5, 13));
        // The text is reached through the QDateTimeEdit's child line edit, where clicks and
        // selections are made.
        auto* line = edit->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        edit->setFocus(Qt::TabFocusReason);
        if (c.clique < 0) {
            line->selectAll();
        } else {
            clickAt(line, c.clique);
            // The click must leave the caret exactly at the asked position, so the replaced digit
            // is the one the row names.
            ASSERT_EQ(line->cursorPosition(), c.clique);
        }
        // Keys go to the QDateTimeEdit itself, which passes them to its line edit.
        QTest::keyClicks(edit, c.teclas);
        EXPECT_EQ(edit->text(), c.esperado);
        delete edit;
    }
}

// A field of a date or time selected, as the program leaves it when it sends
// the operator there (the first field) or as a double-click or Tab leaves
// it, is typed over digit by digit as the rest of the text is: "2001" over
// the selected hour of 19:38 is 20:01.
TEST_F(BoundEdits, DateOrTimeFieldSelectedIsTypedOver)
{
    // One row: time or date, how a field is selected, the text that must then be selected, the
    // keys, and the text expected.
    struct Caso {
        const char* nome;
        bool hora;
        std::function<void(QDateTimeEdit*, QLineEdit*)> seleciona;
        QString selecionado;
        QString teclas;
        QString esperado;
    };
    // Focus with no Tab or mouse reason, as the program gives it. It must still leave the first
    // field selected.
    const auto pelaJanela = [](QDateTimeEdit* e, QLineEdit*) { e->setFocus(Qt::OtherFocusReason); };
    const auto pelaTab = [](QDateTimeEdit* e, QLineEdit*) { e->setFocus(Qt::TabFocusReason); };
    // Gives the edit the focus by Tab, then double-clicks at position `onde`, which placeOf turns
    // into a point on the line.
    const auto duploClique = [](int onde) {
        return [onde](QDateTimeEdit* e, QLineEdit* linha) {
            e->setFocus(Qt::TabFocusReason);
            QTest::mouseDClick(linha, Qt::LeftButton, Qt::NoModifier, placeOf(linha, onde));
        };
    };
    // The time starts at 19:38 and the date at 13/05/2024. "MinutesDoubleClicked" selects "38",
    // and "05" gives "19:05". "MonthDoubleClicked" selects "05", and "12" gives "13/12/2024".
    const QList<Caso> casos{
        {"HourAsTheProgramLeavesIt", true, pelaJanela, "19", "2001", "20:01"},
        {"HourDoubleClicked", true, duploClique(1), "19", "2001", "20:01"},
        {"MinutesDoubleClicked", true, duploClique(4), "38", "05", "19:05"},
        {"HourByTab", true, pelaTab, "19", "0730", "07:30"},
        {"DayByTab", false, pelaTab, "13", "0106", "01/06/2024"},
        {"MonthDoubleClicked", false, duploClique(4), "05", "12", "13/12/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Focus leaves first, so every selection method below enters the edit afresh.
        m_start->setFocus(Qt::OtherFocusReason);
        QDateTimeEdit* edit = dataOuHora(c.hora, QTime(19, 38), QDate(2024, 5, 13));
        auto* linha = edit->findChild<QLineEdit*>();
        ASSERT_NE(linha, nullptr);
        c.seleciona(edit, linha);
        // Checks the selection the method made before typing, so the test fails at the selection
        // if that is where the fault lies.
        ASSERT_EQ(linha->selectedText(), c.selecionado);
        QTest::keyClicks(edit, c.teclas);
        EXPECT_EQ(edit->text(), c.esperado);
        // The text must stay the same once Tab takes the focus to the next field.
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(edit->text(), c.esperado) << "as the field is left";
        delete edit;
    }
}

// A date or time pasted whole, by the keys or the edit's menu, is taken when
// it is one as it stands; one that is not (the 31st of February, the 25th
// hour) leaves the edit as it was, never as the nearest one it could show.
TEST_F(BoundEdits, DateOrTimePastedWholeIsTakenOnlyAsItStands)
{
    struct Caso {
        const char* nome;
        bool hora;
        QString colado;
        QString esperado;
    };
    // The date starts at 10/02/2026 and the time at 19:38. A paste that is not a date or time as
    // it stands leaves those exactly. So does the row in Arabic-Indic digits, which the test
    // expects to be left unchanged.
    const QList<Caso> casos{
        {"ImpossibleDay", false, "31/02/2026", "10/02/2026"},
        {"NoLeapYear", false, "29/02/2026", "10/02/2026"},
        {"ImpossibleDayWrittenShort", false, "31/2/2026", "10/02/2026"},
        {"NoThirteenthMonth", false, "10/13/2026", "10/02/2026"},
        {"Date", false, "28/02/2026", "28/02/2026"},
        {"DateInArabicIndicDigits", false, "\u0662\u0668/\u0660\u0662/\u0662\u0660\u0662\u0666", "10/02/2026"},
        {"NoTwentyFifthHour", true, "25:00", "19:38"},
        {"NoSixtiethMinute", true, "19:60", "19:38"},
        {"Time", true, "07:15", "07:15"},
    };
    for (const Caso& c : casos) {
        // Each row is pasted once by Ctrl+V and once through paste(), the call behind the menu
        // entry.
        for (const bool menu : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (menu ? " by the menu" : " by Ctrl+V"));
            QDateTimeEdit* edit = dataOuHora(c.hora, QTime(19, 38), QDate(2026, 2, 10));
            edit->setFocus(Qt::TabFocusReason);
            auto* linha = edit->findChild<QLineEdit*>();
            ASSERT_NE(linha, nullptr);
            // Ctrl+A must select the whole text, so the paste replaces all of it.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            ASSERT_EQ(linha->selectedText(), linha->text());
            QApplication::clipboard()->setText(c.colado);
            if (menu)
                linha->paste(); // what the edit's "Colar" does
            else
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(edit->text(), c.esperado);
            // Leaving the field by Tab must not turn the text into some nearby valid value.
            QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_EQ(edit->text(), c.esperado) << "as the field is left";
            delete edit;
        }
    }
}

// On a real X display a middle click pastes the X selection and a drop
// inserts the dragged text; both meet the same masks and the one-line rule
// as typed or pasted text. Run under Xvfb (xvfb.Ui.*); elsewhere there is no
// X selection, and the test is skipped.
class XDisplayInput : public BoundEdits {
protected:
    // Skipped unless the platform is xcb and the clipboard has a selection. GTEST_SKIP returns
    // before the base SetUp, so no window is shown and the test body does not run.
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")
            || !QApplication::clipboard()->supportsSelection())
            GTEST_SKIP() << "needs an X display";
        BoundEdits::SetUp();
    }

    // Delivers a drag-enter, a drag-move and a drop at the centre of the edit, as a real drag
    // would. The mime data lives on the stack, which is enough because all three events are sent
    // synchronously.
    static void drop(QLineEdit* edit, const QString& text)
    {
        QMimeData dados;
        dados.setText(text);
        const QPointF onde = edit->rect().center();
        // Enter and move take an integer point, while the drop takes the float point itself.
        QDragEnterEvent entra(onde.toPoint(), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &entra);
        QDragMoveEvent move(onde.toPoint(), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent solta(onde, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &solta);
    }
};

TEST_F(XDisplayInput, MiddleClickAndDropMeetTheMaskAndStayOnOneLine)
{
    struct Caso {
        const char* nome;
        std::function<void(QLineEdit*)> instala;
        QString texto;
        QString esperado;
    };
    // The "TooLong" row and the Cnpj-into-Cpf row expect an empty edit: text the mask cannot hold
    // leaves the cleared field as it was.
    const QList<Caso> casos{
        {"Plate", [](QLineEdit* e) { installKeyFilter(e, KeyMask::Placa); }, "abc-\n1234", "ABC-1234"},
        {"PlateSearch", [](QLineEdit* e) { installKeyFilter(e, KeyMask::PlacaBtn); }, "abc1d23", "ABC-1D23"},
        {"PlateSearchTooLong", [](QLineEdit* e) { installKeyFilter(e, KeyMask::PlacaBtn); }, "abc1d23x", ""},
        {"Phone", [](QLineEdit* e) { installKeyFilter(e, KeyMask::Telefone); }, "19 99876 5432", "(19) 99876-5432"},
        {"PhoneWithTheCountryCode", [](QLineEdit* e) { installKeyFilter(e, KeyMask::Telefone); },
            "+55 (19) 3232-4545", "(19) 3232-4545"},
        {"CnpjIntoACpf", [](QLineEdit* e) { installKeyFilter(e, KeyMask::Cpf); }, "12.345.678/0001-95", ""},
        {"Money", [](QLineEdit* e) { installMoneyFilter(e, 2); }, "1.250,5\n", "1.250,50"},
        {"MoneyFromTheCents", [](QLineEdit* e) { installMoneyFilter(e, 1); }, "3,5", "3,50"},
        {"PlainEdit", [](QLineEdit*) {}, "Joao Carlos\nda Silva", "Joao Carlos da Silva"},
    };
    for (const Caso& c : casos) {
        // Each row runs once as a middle click on the X selection and once as a drop.
        for (const bool meio : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (meio ? " middle click" : " drop"));
            removeKeyFilter(m_edit);
            // Cleared before binding, so a refused input shows as an empty edit.
            m_edit->clear();
            c.instala(m_edit);
            if (meio) {
                QApplication::clipboard()->setText(c.texto, QClipboard::Selection);
                // Checks that the X selection really holds the text before the middle click relies
                // on it.
                ASSERT_EQ(QApplication::clipboard()->text(QClipboard::Selection), c.texto);
                QTest::mouseClick(m_edit, Qt::MiddleButton, Qt::NoModifier, m_edit->rect().center());
            } else {
                drop(m_edit, c.texto);
            }
            EXPECT_EQ(m_edit->text(), c.esperado);
        }
    }
    removeKeyFilter(m_edit);
}

TEST(SingleLineText, BreaksAndTabsBecomeOneBlank)
{
    // Each run of breaks or tabs becomes one blank: "\r\n", "\n\n" and "\t" each end up as a
    // single space between letters.
    EXPECT_EQ(singleLineText(QStringLiteral("a\r\nb\n\nc\td")), QStringLiteral("a b c d"));
    EXPECT_EQ(singleLineText(QStringLiteral("sem quebra")), QStringLiteral("sem quebra"));
    // placaCanonica drops the outer blanks and upper-cases, giving "ABC-1D23".
    EXPECT_EQ(placaCanonica(QStringLiteral(" abc-1d23 ")), QStringLiteral("ABC-1D23"));
}

// The date starts at 01/05/2024 with the caret at the end. Up adds a day and selects the whole
// text.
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

    // With the keypad modifier, "+" steps the day forward and is not typed into the text.
    sendKey(edit, Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier); // not typed, only stepped
    EXPECT_EQ(edit->text(), "03/05/2024");
    // Minus and Down each go back one day, from 03/05 to 01/05/2024. The DateEdit's date() follows
    // the text.
    sendKey(edit, Qt::Key_Minus, QStringLiteral("-"));
    sendKey(edit, Qt::Key_Down, QString());
    EXPECT_EQ(edit->text(), "01/05/2024");
    EXPECT_EQ(m_date->date(), QDate(2024, 5, 1));

    // The whole text is still selected from the steps, so "3" replaces all of it.
    type(edit, "3"); // the whole text is selected: typing starts over
    EXPECT_EQ(edit->text(), "3");
    type(edit, "1122024");
    EXPECT_EQ(edit->text(), "31/12/2024");
    // Up from 31/12/2024 goes over into the next year, 01/01/2025.
    sendKey(edit, Qt::Key_Up, QString());
    EXPECT_EQ(edit->text(), "01/01/2025");
}

// An empty DateEdit has no valid date, and Up does not invent one: the text stays empty.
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
    // Filled in by the dateChosen handler, so the test can check what the DateEdit reported.
    QDate chosen;
    QObject::connect(m_date, &DateEdit::dateChosen, [&chosen](const QDate& date) { chosen = date; });
    m_date->setDate(QDate(2024, 5, 1));
    // The button click opens the calendar, which must already show the edit's date as selected.
    m_date->calendarButton()->click();
    ASSERT_NE(m_date->calendar(), nullptr);
    EXPECT_EQ(m_date->calendar()->selectedDate(), QDate(2024, 5, 1));

    // Emitting activated directly stands for a pick on the calendar. The text is rewritten,
    // dateChosen fires with the date, and the new text is left selected.
    emit m_date->calendar()->activated(QDate(2024, 6, 15));
    EXPECT_EQ(m_date->text(), "15/06/2024");
    EXPECT_EQ(chosen, QDate(2024, 6, 15));
    EXPECT_EQ(m_date->lineEdit()->selectedText(), "15/06/2024");

    // An invalid QDate empties the text.
    m_date->setDate(QDate());
    EXPECT_TRUE(m_date->text().isEmpty());
}

// A bound edit deleted while it has the focus: QWidget's destructor still
// sends it its last events (the focus leaving), after the QLineEdit part is
// gone. The binding must keep out of it; the sanitizer build stops on a call
// into the dead edit.
TEST_F(BoundEdits, EditDeletedWhileFocusedIsLeftInPeace)
{
    // One row per kind of binding: a KeyMask, the money filter, and a caller's own KeyPressFilter.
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
        // A new edit on each pass; it is deleted inside the loop.
        auto* edit = add(new QLineEdit);
        c.bindTo(edit);
        edit->show();
        edit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(edit->hasFocus()) << c.name;
        // The binding is found among the edit's children by its object name. QPointer becomes null
        // once that object is destroyed.
        QPointer<QObject> binding = edit->findChild<QObject*>(QStringLiteral("qlx_key_filter"));
        ASSERT_FALSE(binding.isNull()) << c.name;
        // Deleted while it still has the focus, so the focus-out reaches the binding during the
        // edit's own destruction.
        delete edit;
        // The binding is a child of the edit, so it must already be gone once the edit has been
        // deleted.
        EXPECT_TRUE(binding.isNull()) << c.name << ": the binding goes with its edit";
    }
}

TEST(DateText, ReadAndWritten)
{
    // Reads day/month/year: outer blanks and one-digit day or month are accepted. Empty text, an
    // impossible date and the year-first form all give an invalid QDate.
    EXPECT_EQ(dateFromBrText("01/05/2024"), QDate(2024, 5, 1));
    EXPECT_EQ(dateFromBrText(" 1/5/2024 "), QDate(2024, 5, 1));
    EXPECT_FALSE(dateFromBrText("").isValid());
    EXPECT_FALSE(dateFromBrText("31/02/2024").isValid());
    EXPECT_FALSE(dateFromBrText("2024-05-01").isValid());
    // Written back with two-digit day and month. An invalid date gives empty text.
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
    // Keypad Plus and Minus map apart from the main-row keys; Shift+Plus and Equal share one
    // value. A letter maps to 0.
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
        // Built as a key release with no text, so the mapping depends only on the key and its
        // modifiers.
        const QKeyEvent event(QEvent::KeyRelease, c.key, c.modifiers);
        EXPECT_EQ(virtualKeyOf(event), c.expected) << c.key;
    }
}

} // namespace
