// The edit masks as pure functions: keys typed into an edit state, checked
// against what the operator must see.
#include "core/u_utils.h"
#include "support/mask_typing.h"
#include "ui/key_filter.h"

#include <QTime>

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print a state as its quoted text and selection start+length when a comparison fails.
void PrintTo(const LineEditState& state, std::ostream* out)
{
    *out << '"' << state.text.toStdString() << "\" sel " << state.selStart << '+' << state.selLength;
}

namespace {

// Stands for a Backspace key inside the key strings of the cases.
constexpr char bs = '\b';

// The caret after the last character, with nothing selected.
LineEditState caretAtEnd(const QString& text)
{
    return {text, static_cast<int>(text.size()), 0};
}

// Start 0 and length equal to the text's size: the whole text selected.
LineEditState allSelected(const QString& text)
{
    return {text, 0, static_cast<int>(text.size())};
}

// The filter is applied to each character of keys in turn, starting from start; expected is the
// edit after the last key.
struct MaskCase {
    const char* name;
    KeyPressFilter filter;
    LineEditState start;
    QString keys;
    LineEditState expected;
};

// The suites name their tests by index, so a failure shows the case's name only through this.
void PrintTo(const MaskCase& c, std::ostream* out)
{
    *out << c.name;
}

class MaskTyping : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTyping, LeavesTheEditAsTheOperatorSeesIt)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(typeKeys(c.filter, c.start, c.keys), c.expected);
}

// Eleven digits in their full mask, fourteen characters: the point at which more digits are
// refused.
const QString fullCpf = QStringLiteral("123.456.789-01");

// Digits only; the mask adds "." after the third and sixth digit and "-" after the ninth. A digit
// typed in the middle is relaid: "123.45" with the caret at 2 plus 6 gives "126.345", caret 3.
INSTANTIATE_TEST_SUITE_P(Cpf, MaskTyping,
    ::testing::Values(
        MaskCase{"eleven digits", kp_cpf, {}, "12345678901", caretAtEnd(fullCpf)},
        MaskCase{"twelfth digit refused", kp_cpf, caretAtEnd(fullCpf), "2", caretAtEnd(fullCpf)},
        MaskCase{"letter refused, the text as it was", kp_cpf, caretAtEnd("123"), "a", caretAtEnd("123")},
        MaskCase{"separators typed are refused", kp_cpf, {}, "12.-/3", caretAtEnd("123")},
        MaskCase{"digit replaces a selection", kp_cpf, allSelected("123.4"), "9", caretAtEnd("9")},
        MaskCase{"full number selected is typed over", kp_cpf, allSelected(fullCpf), "5", caretAtEnd("5")},
        MaskCase{"digit typed in the middle goes there", kp_cpf, {"123.45", 2, 0}, "6", {"126.345", 3, 0}},
        MaskCase{"digit in the middle of a full number refused", kp_cpf, {fullCpf, 2, 0}, "6", {fullCpf, 2, 0}},
        MaskCase{"letters after three digits change nothing", kp_cpf, {}, "123" + QString(19, u'a'),
            caretAtEnd("123")},
        MaskCase{"letters after six digits change nothing", kp_cpf, {}, "123456" + QString(12, u'x'),
            caretAtEnd("123.456")},
        MaskCase{"backspace passes untouched", kp_cpf, caretAtEnd("123.4"), QString(2, bs) + "4",
            caretAtEnd("123.4")},
        MaskCase{"backspace over a selection", kp_cpf, {"123.456.", 3, 5}, QString(1, bs), caretAtEnd("123")}),
    [](const auto& info) { return std::to_string(info.index); });

// Fourteen digits laid out as "11.222.333/0001-81". Eight digits show "11.222.333"; the slash
// appears only with the ninth digit, and the hyphen with the thirteenth.
INSTANTIATE_TEST_SUITE_P(Cnpj, MaskTyping,
    ::testing::Values(
        MaskCase{"fourteen digits", kp_cnpj, {}, "11222333000181", caretAtEnd("11.222.333/0001-81")},
        MaskCase{"fifteenth digit refused", kp_cnpj, caretAtEnd("11.222.333/0001-81"), "9",
            caretAtEnd("11.222.333/0001-81")},
        MaskCase{"letter after one digit changes nothing", kp_cnpj, caretAtEnd("1"), "x", caretAtEnd("1")},
        MaskCase{"letter after two digits changes nothing", kp_cnpj, caretAtEnd("12"), "x", caretAtEnd("12")},
        MaskCase{"letters after two digits change nothing", kp_cnpj, {}, "12" + QString(21, u'x'), caretAtEnd("12")},
        MaskCase{"letters after eight digits change nothing", kp_cnpj, {}, "11222333" + QString(15, u'x'),
            caretAtEnd("11.222.333")},
        MaskCase{"eight digits end with the slash", kp_cnpj, {}, "11222333", caretAtEnd("11.222.333")},
        MaskCase{"ninth digit follows the slash", kp_cnpj, {}, "112223330", caretAtEnd("11.222.333/0")},
        MaskCase{"twelve digits then the hyphen", kp_cnpj, {}, "1122233300018", caretAtEnd("11.222.333/0001-8")}),
    [](const auto& info) { return std::to_string(info.index); });

// Ten digits take the hyphen after four local digits, eleven after five, and a backspace from
// eleven relays the rest as ten. Backspace at position 3 of "(55) 12345-6789" removes the second
// 5, leaving the digits 5123456789, shown "(51) 2345-6789" with the caret at 2.
INSTANTIATE_TEST_SUITE_P(Telefone, MaskTyping,
    ::testing::Values(
        MaskCase{"ten digits", kp_telefone, {}, "5512345678", caretAtEnd("(55) 1234-5678")},
        MaskCase{"eleventh digit moves the hyphen", kp_telefone, {}, "55123456789", caretAtEnd("(55) 12345-6789")},
        MaskCase{"twelfth digit refused", kp_telefone, caretAtEnd("(55) 12345-6789"), "0",
            caretAtEnd("(55) 12345-6789")},
        MaskCase{"backspace on eleven digits leaves ten", kp_telefone, caretAtEnd("(55) 12345-6789"),
            QString(1, bs), caretAtEnd("(55) 1234-5678")},
        MaskCase{"backspace inside the text deletes there", kp_telefone, {"(55) 12345-6789", 3, 0},
            QString(1, bs), {"(51) 2345-6789", 2, 0}},
        MaskCase{"eleven digits selected and typed over", kp_telefone, allSelected("(55) 12345-6789"), "21",
            caretAtEnd("(21")},
        MaskCase{"backspace over the whole text", kp_telefone, allSelected("(55) 12345-6789"), QString(1, bs),
            caretAtEnd("")},
        MaskCase{"backspace on ten digits passes", kp_telefone, caretAtEnd("(55) 1234-5678"), QString(1, bs),
            caretAtEnd("(55) 1234-567")},
        MaskCase{"letter refused, the area code as it was", kp_telefone, caretAtEnd("(55"), "a",
            caretAtEnd("(55")},
        MaskCase{"letter after ten digits leaves their layout", kp_telefone, caretAtEnd("(11) 9876-5432"), "x ",
            caretAtEnd("(11) 9876-5432")},
        MaskCase{"a lone parenthesis is emptied", kp_telefone, caretAtEnd("("), "5", caretAtEnd("5")},
        MaskCase{"backspace into the area code then a digit", kp_telefone, caretAtEnd("(55) "),
            QString(1, bs) + "1", caretAtEnd("(55) 1")},
        MaskCase{"digit typed in the middle of a short text", kp_telefone, {"(55) 12", 5, 0}, "9",
            {"(55) 912", 6, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

// Five digits, a hyphen, then three; a refused letter adds no hyphen to "12345", and two
// backspaces from "12345-" leave "1234".
INSTANTIATE_TEST_SUITE_P(Cep, MaskTyping,
    ::testing::Values(MaskCase{"eight digits", kp_cep, {}, "12345678", caretAtEnd("12345-678")},
        MaskCase{"ninth digit refused", kp_cep, caretAtEnd("12345-678"), "9", caretAtEnd("12345-678")},
        MaskCase{"letter refused, no hyphen added", kp_cep, caretAtEnd("12345"), "x", caretAtEnd("12345")},
        MaskCase{"backspace passes", kp_cep, caretAtEnd("12345-"), QString(2, bs), caretAtEnd("1234")},
        MaskCase{"hyphen typed is refused", kp_cep, caretAtEnd("1234"), "-", caretAtEnd("1234")}),
    [](const auto& info) { return std::to_string(info.index); });

// Three letters, upper-cased, a hyphen, a digit, a letter or digit, then two digits: "abc1d23"
// gives "ABC-1D23". With the whole text selected a letter starts over but a digit is refused and
// the selection kept; "ABC-1234" with seven characters selected from 1 plus x gives "Ax".
INSTANTIATE_TEST_SUITE_P(Placa, MaskTyping,
    ::testing::Values(MaskCase{"new layout", kp_placa, {}, "abc1d23", caretAtEnd("ABC-1D23")},
        MaskCase{"old layout", kp_placa, {}, "abc1234", caretAtEnd("ABC-1234")},
        MaskCase{"digit first refused", kp_placa, {}, "1", {}},
        MaskCase{"letter after three letters refused", kp_placa, caretAtEnd("ABC"), "d", caretAtEnd("ABC")},
        MaskCase{"letter after the hyphen refused", kp_placa, caretAtEnd("ABC-"), "a", caretAtEnd("ABC-")},
        MaskCase{"letter at the fifth place keeps its case until a digit", kp_placa, caretAtEnd("ABC-1"), "d",
            caretAtEnd("ABC-1d")},
        MaskCase{"letter at the last place keeps its case", kp_placa, caretAtEnd("ABC-123"), "e",
            caretAtEnd("ABC-123e")},
        MaskCase{"ninth key refused", kp_placa, caretAtEnd("ABC-1234"), "5", caretAtEnd("ABC-1234")},
        MaskCase{"eight selected: a letter starts over", kp_placa, allSelected("ABC-1234"), "x", caretAtEnd("x")},
        MaskCase{"eight selected: a digit refused", kp_placa, allSelected("ABC-1234"), "5",
            allSelected("ABC-1234")},
        MaskCase{"seven of eight selected: typed over", kp_placa, {"ABC-1234", 1, 7}, "x", caretAtEnd("Ax")},
        MaskCase{"whole short plate selected: no digit first", kp_placa, allSelected("abc"), "1",
            allSelected("abc")}),
    [](const auto& info) { return std::to_string(info.index); });

// The same plate layout; with the whole plate selected only a letter replaces it. "ABC-" with its
// first two characters selected plus x gives "xC", the hyphen dropped, caret 1.
INSTANTIATE_TEST_SUITE_P(PlacaBtn, MaskTyping,
    ::testing::Values(MaskCase{"new layout", kp_placa_btn, {}, "abc1d23", caretAtEnd("ABC-1D23")},
        MaskCase{"ninth key refused", kp_placa_btn, caretAtEnd("ABC-1D23"), "a", caretAtEnd("ABC-1D23")},
        MaskCase{"whole plate selected: a letter starts over", kp_placa_btn, allSelected("ABC-1D23"), "q",
            caretAtEnd("q")},
        MaskCase{"whole short plate selected: letters only", kp_placa_btn, allSelected("abc"), "1",
            allSelected("abc")},
        MaskCase{"whole short plate selected: a letter replaces it", kp_placa_btn, allSelected("abc"), "z",
            caretAtEnd("z")},
        MaskCase{"part selected: typed over, then the mask", kp_placa_btn, {"ABC-", 0, 2}, "x", {"xC", 1, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

// Eight digits as dd/mm/yyyy. "01/05" with "01" selected plus 9 leaves the digits 905, relaid
// "90/5" with the caret at 1.
INSTANTIATE_TEST_SUITE_P(Data, MaskTyping,
    ::testing::Values(MaskCase{"eight digits", kp_data, {}, "01052024", caretAtEnd("01/05/2024")},
        MaskCase{"eleventh character refused", kp_data, caretAtEnd("01/05/2024"), "1", caretAtEnd("01/05/2024")},
        MaskCase{"caret in the middle refused", kp_data, {"01/05/2024", 4, 0}, "1", {"01/05/2024", 4, 0}},
        MaskCase{"whole text selected starts over", kp_data, allSelected("01/05/2024"), "3", caretAtEnd("3")},
        MaskCase{"slash and letters refused", kp_data, caretAtEnd("01"), "/a-", caretAtEnd("01")},
        MaskCase{"backspace passes", kp_data, caretAtEnd("01/"), QString(1, bs), caretAtEnd("01")},
        MaskCase{"digit after a day puts the slash", kp_data, caretAtEnd("01"), "1", caretAtEnd("01/1")},
        MaskCase{"part selected: typed over, then the mask", kp_data, {"01/05", 0, 2}, "9", {"90/5", 1, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

// A refused key reaches nothing, but the mask function has already rebuilt
// the text (which typeKey, what the operator sees, leaves aside).
TEST(KeyMasks, RefusedKeyIsSwallowedAfterTheRebuild)
{
    // The key is refused, yet the returned edit already shows the point after the third digit.
    const KeyFilterResult cpf = kp_cpf(caretAtEnd("123"), u'a');
    EXPECT_FALSE(cpf.accepted());
    EXPECT_EQ(cpf.edit, caretAtEnd("123."));

    // An accepted digit comes back as the key to insert, after the same rebuilt text.
    const KeyFilterResult digit = kp_cpf(caretAtEnd("123"), u'4');
    EXPECT_EQ(digit.key, u'4');
    EXPECT_EQ(digit.edit, caretAtEnd("123."));
}

TEST(KeyMasks, DateSteppingByKeyRelease)
{
    struct Case {
        QString text;
        int key;
        LineEditState expected;
    };
    const Case cases[] = {
        {"01/05/2024", vk::Up, allSelected("02/05/2024")},
        {"01/05/2024", vk::Add, allSelected("02/05/2024")},
        {"01/05/2024", vk::OemPlus, allSelected("02/05/2024")},
        {"01/05/2024", vk::Down, allSelected("30/04/2024")},
        {"01/05/2024", vk::Subtract, allSelected("30/04/2024")},
        {"01/05/2024", vk::OemMinus, allSelected("30/04/2024")},
        {"31/12/2024", vk::Up, allSelected("01/01/2025")},
        {"01/03/2024", vk::Down, allSelected("29/02/2024")},
        {"1/5/2024", vk::Up, allSelected("02/05/2024")},
        {"01/05/2024", 65, caretAtEnd("01/05/2024")}, // another key
        {"", vk::Up, caretAtEnd("")},                 // nothing to step
        {"99/99/9999", vk::Up, caretAtEnd("99/99/9999")},
        {"01/05/20", vk::Down, caretAtEnd("01/05/20")},
    };
    // Up, Add and OemPlus move the date a day ahead, Down, Subtract and OemMinus a day back,
    // across month and year ends and 29 February 2024; "1/5/2024" is read and written padded. A
    // stepped date comes back wholly selected; any other key, an empty, impossible or
    // two-digit-year text leaves the edit as it was.
    for (const Case& c : cases)
        EXPECT_EQ(ku_data(caretAtEnd(c.text), c.key), c.expected) << c.text.toStdString() << " key " << c.key;
}

TEST(KeyMasks, DigitTypedOverADateOrTime)
{
    // The check overtypeDigit runs on the changed text: true only for a valid 24-hour time as
    // HH:mm.
    const auto hora = [](const QString& t) { return QTime::fromString(t, QStringLiteral("HH:mm")).isValid(); };
    struct Case {
        LineEditState edit;
        QChar digit;
        LineEditState expected;
    };
    const Case cases[] = {
        {{"06:39", 1, 0}, u'7', {"07:39", 3, 0}},     // the caret skips the colon
        {{"06:39", 0, 5}, u'1', {"16:39", 1, 0}},     // a selection: from its start
        {{"06:39", 2, 0}, u'5', {"06:59", 4, 0}},     // the colon skipped before it
        {{"06:39", 0, 0}, u'2', {"20:39", 1, 0}},     // 26 is no hour: the field goes on in zeros
        {{"06:39", 0, 0}, u'3', {"06:39", 0, 0}},     // 3 begins no hour
        {{"06:39", 5, 0}, u'1', {"06:39", 5, 0}},     // the end: nothing to take the place of
        {{"06:39", 4, 0}, u'a', {"06:39", 4, 0}},     // digits only
        {{"06:39", 3, 0}, u'7', {"06:39", 3, 0}},     // 79, 70 are no minutes
        {{"06:39", 0, 0}, u'0', {"06:39", 1, 0}},     // the same digit: the caret goes on
    };
    // The digit takes the place of the one at the caret, or at the selection's start, and the
    // caret moves past it and past the colon; a change the check refuses is dropped.
    for (const Case& c : cases)
        EXPECT_EQ(overtypeDigit(c.edit, c.digit, hora), c.expected) << c.edit.text.toStdString() << " at "
                                                                     << c.edit.selStart << " " << c.digit.toLatin1();
}

// Digits of other scripts are read as the digits they are; letters and
// other numbers (a superscript, a fraction) stay as they are.
TEST(KeyMasks, DigitsOfOtherScripts)
{
    // Digits of any script become ASCII digits; the comma between them is kept as it is.
    EXPECT_EQ(asciiDigits(QStringLiteral("\uFF11\uFF15\uFF10,\uFF10\uFF10")), "150,00");
    EXPECT_EQ(asciiDigits(QStringLiteral("\u0661\u0665\u0660")), "150");
    EXPECT_EQ(asciiDigits(QStringLiteral("\u0967\u0968-\u06F3")), "12-3");    // Devanagari, Persian
    // Each of these digits is a surrogate pair, so two UTF-16 units become one character.
    EXPECT_EQ(asciiDigits(QStringLiteral("a\U0001D7CF\U0001D7D0b")), "a12b"); // beyond 16 bits
    EXPECT_EQ(asciiDigits(QStringLiteral("\u00E7\u00E3 \u00B2\u00BD")), QStringLiteral("\u00E7\u00E3 \u00B2\u00BD"));
}

// A pasted text with a sign ahead of its number is another number than the
// one a mask could show; a sign elsewhere is a separator like any other.
TEST(KeyMasks, PastedSignAheadOfTheNumber)
{
    const auto colado = [](const KeyPressFilter& f, const QString& texto) {
        // The whole text counts as pasted, from 0 for its full length; a refusal comes back as
        // std::nullopt, shown here as "<refused>".
        const std::optional<LineEditState> s = remaskPasted(f, caretAtEnd(texto), 0, static_cast<int>(texto.size()));
        return s ? s->text : QStringLiteral("<refused>");
    };
    // A sign ahead of the digits is refused even after spaces, and so is the Unicode minus sign; a
    // trailing hyphen and surrounding spaces are dropped as separators.
    EXPECT_EQ(colado(kp_cep, QStringLiteral("-13010050")), "<refused>");
    EXPECT_EQ(colado(kp_cep, QStringLiteral(" +13010050")), "<refused>");
    EXPECT_EQ(colado(kp_cpf, QStringLiteral("\u2212123.456.789-01")), "<refused>");
    EXPECT_EQ(colado(kp_cep, QStringLiteral(" 13010-050 ")), "13010-050");
    EXPECT_EQ(colado(kp_cpf, QStringLiteral("123.456.789-01")), "123.456.789-01");
    EXPECT_EQ(colado(kp_cep, QStringLiteral("13010050-")), "13010-050");
}

TEST(KeyMasks, PostalCodeWithItsPoint)
{
    // The point is removed only where it stands after two digits in a full postal code; spaces
    // around it stay, and a point in another place is left alone.
    EXPECT_EQ(undottedPostalCode(QStringLiteral("13.010-050")), "13010-050");
    EXPECT_EQ(undottedPostalCode(QStringLiteral(" 13.010-050 ")), " 13010-050 ");
    EXPECT_EQ(undottedPostalCode(QStringLiteral("130.10-050")), "130.10-050");
    EXPECT_EQ(undottedPostalCode(QStringLiteral("13010-050")), "13010-050");
}

TEST(KeyMasks, LimpaFone)
{
    // Parentheses, spaces and hyphens are removed; "+" and "." stay, so "+55.11" comes back
    // unchanged.
    EXPECT_EQ(limpa_fone("(55) 12345-6789"), "55123456789");
    EXPECT_EQ(limpa_fone("(55) 1234-5678"), "5512345678");
    EXPECT_EQ(limpa_fone(" ( ) - "), "");
    EXPECT_EQ(limpa_fone("+55.11"), "+55.11");
}

TEST(KeyMasks, EditInsertsWhatPassed)
{
    // As an edit would apply the key: a character replaces the selection, Backspace deletes the
    // selection or the character before the caret and nothing at 0; a null character and a
    // carriage return change nothing.
    EXPECT_EQ(insertKey({"abc", 1, 1}, u'x'), (LineEditState{"axc", 2, 0}));
    EXPECT_EQ(insertKey({"abc", 0, 0}, keyBackspace), (LineEditState{"abc", 0, 0}));
    EXPECT_EQ(insertKey({"abc", 2, 0}, keyBackspace), (LineEditState{"ac", 1, 0}));
    EXPECT_EQ(insertKey({"abc", 0, 3}, keyBackspace), (LineEditState{"", 0, 0}));
    EXPECT_EQ(insertKey({"abc", 3, 0}, QChar()), (LineEditState{"abc", 3, 0}));
    EXPECT_EQ(insertKey({"abc", 3, 0}, u'\r'), (LineEditState{"abc", 3, 0}));
}

// Money typing: the masks write the text themselves and consume every key.

struct MoneyCase {
    const char* name;
    bool comma; // kp_valor_virgula, else kp_valor_centavos
    QString shown;
    QString keys;
    LineEditState expected;
};

void PrintTo(const MoneyCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoneyTyping : public ::testing::TestWithParam<MoneyCase> {};

// Enters the field, then types the keys one by one with the edit applying
// nothing (the masks swallow them all).
TEST_P(MoneyTyping, AfterEnteringTheField)
{
    const MoneyCase& c = GetParam();
    MoneyTypingState state;
    // Stale typing state from another field, which entering the field must clear.
    state.digits = "777"; // left over from another field
    state.comma = 3;
    LineEditState edit = oe_valor(state, caretAtEnd(c.shown));
    for (QChar key : c.keys) {
        const KeyFilterResult result =
            c.comma ? kp_valor_virgula(state, edit, key) : kp_valor_centavos(state, edit, key);
        // Every key, digit or not, is consumed; the test keeps the edit each call writes.
        EXPECT_FALSE(result.accepted());
        edit = result.edit;
    }
    EXPECT_EQ(edit, c.expected);
}

// Digits fill from the cents: "123" gives "1,23". Nine digits at most ("999999999" is
// "9.999.999,99") and a tenth is dropped; leading zeros count for nothing, a comma is refused, a
// backspace removes the last digit, and the first key after entering replaces the amount shown
// ("150,00" plus 5 gives "0,05").
INSTANTIATE_TEST_SUITE_P(Centavos, MoneyTyping,
    ::testing::Values(MoneyCase{"one digit starts a new amount", false, "150,00", "5", caretAtEnd("0,05")},
        MoneyCase{"digits fill from the cents", false, "0,00", "123", caretAtEnd("1,23")},
        MoneyCase{"tenth digit dropped", false, "0,00", "1234567890", caretAtEnd("1.234.567,89")},
        MoneyCase{"backspace after ten digits removes the ninth", false, "0,00", QString("1234567890") + bs,
            caretAtEnd("123.456,78")},
        MoneyCase{"backspace first shows zero", false, "150,00", QString(1, bs), caretAtEnd("0,00")},
        MoneyCase{"largest amount", false, "0,00", "999999999", caretAtEnd("9.999.999,99")},
        MoneyCase{"leading zeros do not count", false, "0,00", "0000000000012", caretAtEnd("0,12")},
        MoneyCase{"comma is refused", false, "0,00", "12,3", caretAtEnd("1,23")},
        MoneyCase{"backspace down to nothing", false, "0,00", QString("12") + bs + bs + bs, caretAtEnd("0,00")}),
    [](const auto& info) { return std::to_string(info.index); });

// Digits go to the whole part, grouped in thousands, with the caret kept ahead of the comma
// ("1234" gives "1.234,00", caret 5) until a comma is typed; two decimals at most. Leading zeros
// count toward the nine digits: "0000000012" keeps nine, reads 1 and drops the 2.
INSTANTIATE_TEST_SUITE_P(Virgula, MoneyTyping,
    ::testing::Values(MoneyCase{"integer digits, caret ahead of the comma", true, "150,00", "123",
                          {"123,00", 3, 0}},
        MoneyCase{"thousands grouped", true, "0,00", "1234", {"1.234,00", 5, 0}},
        MoneyCase{"comma and one decimal", true, "0,00", "12,5", {"12,50", 4, 0}},
        MoneyCase{"backspace on the first decimal", true, "0,00", QString("12,5") + bs, {"12,00", 3, 0}},
        MoneyCase{"backspace on the comma", true, "0,00", QString("12,") + bs, {"12,00", 2, 0}},
        MoneyCase{"backspace on the second decimal keeps the first", true, "0,00", QString("12,34") + bs,
            {"12,30", 4, 0}},
        MoneyCase{"second comma does nothing", true, "0,00", "12,,", {"12,00", 3, 0}},
        MoneyCase{"third decimal ignored", true, "0,00", "12,345", caretAtEnd("12,34")},
        MoneyCase{"backspace first shows zero", true, "150,00", QString(1, bs), {"0,00", 1, 0}},
        MoneyCase{"leading zeros count toward nine digits", true, "0,00", "0000000012", {"1,00", 1, 0}},
        MoneyCase{"nine digits at most", true, "0,00", "1234567890", {"123.456.789,00", 11, 0}},
        MoneyCase{"letters refused", true, "0,00", "1a2", {"12,00", 2, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(MoneyTypingState, RefusedKeyLeavesTheFieldAlone)
{
    MoneyTypingState state;
    const LineEditState shown = allSelected("150,00");
    for (QChar key : {QChar(u'a'), QChar(u'.'), QChar(u'-')}) {
        // A refused key returns the edit untouched, selection included, in both modes.
        EXPECT_EQ(kp_valor_centavos(state, shown, key).edit, shown);
        EXPECT_EQ(kp_valor_virgula(state, shown, key).edit, shown);
    }
    // In the cents mode a comma is refused as well.
    EXPECT_EQ(kp_valor_centavos(state, shown, u',').edit, shown);
}

TEST(MoneyTypingState, EnteringSelectsTheTrimmedLengthFromTheStart)
{
    MoneyTypingState state;
    state.digits = "12";
    state.comma = 2;
    // Entering clears the digits, sets the decimals to "00" and the comma to 0, and selects from 0
    // as many characters as the trimmed text has: "  5,00" trims to four, so the selection is 0+4.
    EXPECT_EQ(oe_valor(state, caretAtEnd("150,00")), allSelected("150,00"));
    EXPECT_EQ(oe_valor(state, caretAtEnd("  5,00")), (LineEditState{"  5,00", 0, 4}));
    EXPECT_EQ(oe_valor(state, {}), (LineEditState{"", 0, 0}));
    EXPECT_EQ(state.digits, "");
    EXPECT_EQ(state.decimals, "00");
    EXPECT_EQ(state.comma, 0);
}

// What is left of an amount after part of it was typed over or deleted is
// read as its digits show, grouped anew; a text moneyFromText refuses for
// its grouping.
TEST(MoneyTypingState, PartTypedOverIsReadAsItsDigits)
{
    // Both modes give the same results. "1.250,00" with "250" selected (start 2, length 3) plus 3
    // leaves "1.3,00", read as its digits 13 and shown "13,00".
    for (const int modo : {1, 2}) {
        MoneyTypingState state;
        EXPECT_EQ(typeMoneyKey(state, modo, {"1.250,00", 2, 3}, u'3').text, "13,00") << modo;
        EXPECT_EQ(typeMoneyKey(state, modo, {"300,00", 3, 3}, u'5').text, "3.005,00") << modo;
        EXPECT_EQ(typeMoneyKey(state, modo, {"1.250,00", 2, 3}, keyBackspace).text, "1,00") << modo;
        EXPECT_EQ(typeMoneyKey(state, modo, {"150,00", 1, 2}, u'7').text, "17,00") << modo;
        // The same text is refused when read as an amount, yet read as 13 when it comes from
        // typing.
        EXPECT_EQ(moneyFromText(state, modo, "1.3,00"), std::nullopt) << modo;
        EXPECT_EQ(moneyFromTypedText(state, modo, "1.3,00").value_or(LineEditState{}).text, "13,00") << modo;
    }
}

// A field's typing goes on from key to key until the field is entered again.
TEST(MoneyTypingState, KeptUntilTheFieldIsEntered)
{
    MoneyTypingState state;
    oe_valor(state, caretAtEnd("0,00"));
    kp_valor_virgula(state, caretAtEnd("0,00"), u'1');
    kp_valor_virgula(state, caretAtEnd("1,00"), u'2');
    EXPECT_EQ(kp_valor_virgula(state, caretAtEnd("12,00"), u'3').edit.text, "123,00");
    oe_valor(state, caretAtEnd("123,00"));
    // Entering again clears the typing, so 4 starts a new amount instead of following 123.
    EXPECT_EQ(kp_valor_virgula(state, caretAtEnd("123,00"), u'4').edit.text, "4,00");
}

} // namespace
