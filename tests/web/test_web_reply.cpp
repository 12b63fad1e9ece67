/*
 * Tests how replies of the web service are read: whether a text counts as empty or as valid JSON,
 * where the result object sits (root, first element, first of first), how paths of names and
 * indexes are walked, how every value reader accepts or refuses the same JSON values, and how
 * replies nested too deep or not parseable are refused with short messages. parseReply is the
 * entry point the other readers take their tree from; retorno_ws picks the result object from it
 * and erroWs reads ID_ERRO and DS_ERRO there. Each parameterised suite runs one assertion body
 * over a table of cases, and each case's name becomes the test's suffix.
 */
#include "registers/web_first_store.h"
#include "sync/day_rows.h"
#include "sync/sync_values.h"
#include "web/web_reply.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using nlohmann::ordered_json;

namespace {

// One reply text with the two answers expected of it: whether it counts as empty and whether it is
// valid JSON.
struct TextCase {
    const char* name;
    QString reply;
    bool empty;
    bool validJson;
};

class ReplyText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReplyText, EmptinessAndValidity)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(isEmptyReply(c.reply), c.empty);
    EXPECT_EQ(isValidJson(c.reply), c.validJson);
}

// The cases show that a text of nothing but control characters is empty like one of blanks, that
// an empty text is empty yet not valid JSON, and that blanks around JSON do not stop it being
// valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyText,
    ::testing::Values(
        TextCase{"nothing", QString(), true, false},
        TextCase{"blanks_and_line_breaks", QStringLiteral("  \r\n\t \n  "), true, false},
        TextCase{"control_characters", QStringLiteral("\x01\x02 \x1f\x7f"), true, false},
        TextCase{"json_among_blanks", QStringLiteral("\r\n [{\"ID_ERRO\":0}] \n"), false, true},
        TextCase{"truncated_json", QStringLiteral("[{\"ID_ERRO\": 0, "), false, false},
        TextCase{"html_page", QStringLiteral("<html>erro</html>"), false, false},
        TextCase{"accented_text", QStringLiteral("{\"DS_ERRO\":\"Unidade não autorizada\"}"), false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the outer blanks and line breaks go: "\r\n a b \t\n" becomes "a b", keeping the inner
// space.
TEST(ReplyText, TrimKeepsInnerBlanks)
{
    EXPECT_EQ(trimReply(QStringLiteral("\r\n a b \t\n")), QStringLiteral("a b"));
}

// One reply, the place its result object should be taken from, and the outcome expected: the
// ID_ERRO read there, or the WebReplyError message word for word.
struct ShapeCase {
    const char* name;
    const char* reply;
    ReplyAt at;
    const char* outcome; // "ID_ERRO=n" or the error's message
};

class ResultObject : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ResultObject, IsFoundAtItsPlace)
{
    const ShapeCase& c = GetParam();
    const ordered_json root = parseReply(QString::fromUtf8(c.reply));
    std::string outcome;
    try {
        // Either retorno_ws or erroWs can throw; catching both turns every case into one string
        // compared against the table.
        outcome = "ID_ERRO=" + std::to_string(erroWs(retorno_ws(root, c.at)).idErro);
    } catch (const WebReplyError& e) {
        outcome = e.what();
    }
    EXPECT_EQ(outcome, c.outcome);
}

// The messages name the whole path asked for and the first step that was missing: for [[]] at
// FirstOfFirst the path is "[0][0]" but the missing element "[0]", the inner index. A refusal with
// ID_ERRO and no DS_ERRO fails too, so erroWs needs both keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultObject,
    ::testing::Values(
        ShapeCase{"root", R"({"ID_ERRO":0,"DS_ERRO":""})", ReplyAt::Root, "ID_ERRO=0"},
        ShapeCase{"first", R"([{"ID_ERRO":4,"DS_ERRO":"x"}])", ReplyAt::First, "ID_ERRO=4"},
        ShapeCase{"first_of_first", R"([[{"ID_ERRO":0,"VERSAO_ATUAL":"01000000"}]])", ReplyAt::FirstOfFirst,
                  "ID_ERRO=0"},
        ShapeCase{"object_where_array_expected", R"({"ID_ERRO":0})", ReplyAt::First,
                  R"(Path "[0]" invalid: element "[0]" not found.)"},
        ShapeCase{"empty_array", "[]", ReplyAt::First, R"(Path "[0]" invalid: element "[0]" not found.)"},
        ShapeCase{"empty_inner_array", "[[]]", ReplyAt::FirstOfFirst,
                  R"(Path "[0][0]" invalid: element "[0]" not found.)"},
        ShapeCase{"no_id_erro", R"([{"DS_ERRO":""}])", ReplyAt::First,
                  R"(Path "ID_ERRO" invalid: element "ID_ERRO" not found.)"},
        ShapeCase{"refusal_without_text", R"([{"ID_ERRO":3}])", ReplyAt::First,
                  R"(Path "DS_ERRO" invalid: element "DS_ERRO" not found.)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path mixing an index and a name; the message quotes the whole path but only its last step, the
// one not found.
TEST(ReplyPath, MissingPayloadKeyNamesPathAndElement)
{
    const ordered_json root = parseReply(QStringLiteral(R"([{"ID_ERRO":0,"DS_ERRO":""}])"));
    try {
        jsonString(root, QStringLiteral("[0].DS_PASSWORD"));
        FAIL() << "no error";
    } catch (const WebReplyError& e) {
        EXPECT_STREQ(e.what(), R"(Path "[0].DS_PASSWORD" invalid: element "DS_PASSWORD" not found.)");
    }
}

// Indexes in brackets and names after dots walk nested arrays and objects; the ampersand and
// accents come back as sent.
TEST(ReplyPath, WalksNamesAndIndexes)
{
    const ordered_json root = parseReply(QStringLiteral(
        R"([{"ID_ERRO":0,"PARAMETROS":[{"OP_OWNER":0},{"OP_OWNER":2,"DS_PARAMETRO":"Pão & Cia"}]}])"));
    EXPECT_EQ(jsonInt(root, QStringLiteral("[0].PARAMETROS[1].OP_OWNER")), 2);
    EXPECT_EQ(jsonString(root, QStringLiteral("[0].PARAMETROS[1].DS_PARAMETRO")), QStringLiteral("Pão & Cia"));
}

TEST(ReplyPath, RefusalCarriesItsText)
{
    // The raw string holds two backslashes before n, which JSON decodes to one backslash and an n,
    // so DS_ERRO keeps those two characters rather than a line break, as the expected value shows.
    const ErroWs e = erroWs(parseReply(QStringLiteral(R"({"ID_ERRO":5,"DS_ERRO":"Versão\\ndesatualizada"})")));
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.idErro, 5);
    EXPECT_EQ(e.dsErro, QStringLiteral("Versão\\ndesatualizada"));
}

// Every reader of a value of a reply, on the same values: the lenient ones
// of the registers (jsonInt, jsonString), the id a register store takes
// (idDaResposta) and the strict ones of the synchronisation, as a row's
// column reads them. "-" is a refusal.
struct ValueCase {
    const char* name;
    std::string value; // JSON text
    // This and the next five fields each hold one reader's result as text, or "-" where it throws:
    // strict is the integer column, text the text column, decimal the decimal column printed with
    // 17 digits, id idDaResposta, asInt jsonInt and asString jsonString.
    std::string strict;
    std::string text;
    std::string decimal;
    std::string id;
    std::string asInt;
    std::string asString;
};

// A failed case names itself, not the bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* out)
{
    *out << c.name;
}

// The result a case expects wherever a reader throws a runtime_error.
const char* const refused = "-";

// 100000 brackets of each kind, balanced, far deeper than kMaxReplyDepth, which the depth test
// also refuses at this size.
std::string deeplyNested()
{
    return std::string(100000, '[') + std::string(100000, ']');
}

class ReplyValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReplyValue, EveryReaderOnTheSameValues)
{
    const ValueCase& c = GetParam();
    // Parsed as they stand (no depth limit here): the readers must cope with
    // whatever a value is.
    const ordered_json row = ordered_json::parse("[" + c.value + "]");
    // The same value under the ID_CLIFOR key of an object, the shape idDaResposta reads from.
    const ordered_json retorno = ordered_json::parse("{\"ID_CLIFOR\": " + c.value + "}");
    const ordered_json& v = row[0];
    // Messages of the readers that name a key are kept apart from those of the lenient readers,
    // which are checked only for their length.
    std::vector<std::string> messages;
    std::vector<std::string> unnamed;
    // Runs one reader; a runtime_error becomes "-" and its message is filed, so each reader is
    // tried whatever the others did.
    auto attempt = [&](auto read, bool named) -> std::string {
        try {
            return read();
        } catch (const std::runtime_error& e) {
            (named ? messages : unnamed).push_back(e.what());
            return refused;
        }
    };
    // Reads element 0 of the row as column NM_COLUNA of the given kind; value() takes the read
    // result, and each caller then gets the variant by the type that kind gives.
    auto column = [&](Valor valor) {
        return valorDaColuna(row, Coluna{0, "NM_COLUNA", valor}).value();
    };
    EXPECT_EQ(attempt([&] { return std::to_string(std::get<qint64>(column(Valor::Inteiro))); }, true), c.strict);
    EXPECT_EQ(attempt([&] { return std::get<QString>(column(Valor::Texto)).toStdString(); }, true), c.text);
    // 17 significant digits print a double exactly enough to tell values apart: 2^63 prints as
    // 9.2233720368547758e+18.
    EXPECT_EQ(attempt([&] { return QString::number(std::get<double>(column(Valor::Decimal)), 'g', 17).toStdString(); }, true),
              c.decimal);
    EXPECT_EQ(attempt([&] { return std::to_string(idDaResposta(retorno, "ID_CLIFOR")); }, true), c.id);
    EXPECT_EQ(attempt([&] { return std::to_string(jsonInt(v)); }, false), c.asInt);
    EXPECT_EQ(attempt([&] { return jsonString(v).toStdString(); }, false), c.asString);

    // A refusal names the key and the value in short, whatever its size.
    const std::string value = shortJson(v).toStdString();
    for (const std::string& m : messages) {
        EXPECT_TRUE(m.find("NM_COLUNA") != std::string::npos || m.find("ID_CLIFOR") != std::string::npos) << m;
        EXPECT_NE(m.find(value), std::string::npos) << m;
        EXPECT_LT(m.size(), 200u) << m;
    }
    for (const std::string& m : unnamed)
        EXPECT_LT(m.size(), 200u) << m;
}

// Across a row: 1.5 is refused by the strict integer and id readers, read as 1.5 by the decimal
// one and rounded to 2 by jsonInt. 2^63-1 is taken by the strict column but refused by
// idDaResposta and jsonInt. true gives 1 and "True"; null is an empty text to the text column yet
// refused by jsonString.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyValue,
    ::testing::Values(
        ValueCase{"integer", "42", "42", "42", "42", "42", "42", "42"},
        ValueCase{"negative", "-7", "-7", "-7", "-7", "-7", "-7", "-7"},
        ValueCase{"integer_as_text", R"("17")", "17", "17", "17", "17", "17", "17"},
        ValueCase{"text_with_blanks", R"(" 17 ")", refused, " 17 ", "17", refused, "17", " 17 "},
        // "$" of a pattern also matches before a final line break.
        ValueCase{"text_with_final_line_break", R"("1\n")", refused, "1\n", "1", refused, "1", "1\n"},
        ValueCase{"text", R"("abc")", refused, "abc", refused, refused, refused, "abc"},
        ValueCase{"empty_text", R"("")", refused, "", refused, refused, refused, ""},
        // Keys end up in statements: nothing but digits.
        ValueCase{"pair_of_keys", R"("12;13")", refused, "12;13", refused, refused, refused, "12;13"},
        ValueCase{"statement_text", R"("1) OR (1=1")", refused, "1) OR (1=1", refused, refused, refused, "1) OR (1=1"},
        ValueCase{"hexadecimal", R"("0x10")", refused, "0x10", refused, refused, refused, "0x10"},
        ValueCase{"fraction", "1.5", refused, "1.5", "1.5", refused, "2", "1.5"},
        ValueCase{"decimal_comma", R"("1,5")", refused, "1,5", "1.5", refused, refused, "1,5"},
        // Numbers, yes, but no price or weight.
        ValueCase{"not_a_number", R"("nan")", refused, "nan", refused, refused, refused, "nan"},
        ValueCase{"infinity", R"("inf")", refused, "inf", refused, refused, refused, "inf"},
        ValueCase{"minus_infinity", R"("-inf")", refused, "-inf", refused, refused, refused, "-inf"},
        ValueCase{"highest_64_bit", "9223372036854775807", "9223372036854775807", "9223372036854775807",
                  "9.2233720368547758e+18", refused, refused, "9223372036854775807"},
        ValueCase{"lowest_64_bit", "-9223372036854775808", "-9223372036854775808", "-9223372036854775808",
                  "-9.2233720368547758e+18", refused, refused, "-9223372036854775808"},
        ValueCase{"highest_64_bit_as_text", R"("9223372036854775807")", "9223372036854775807",
                  "9223372036854775807", "9.2233720368547758e+18", refused, refused, "9223372036854775807"},
        // Kept unsigned by the parser: never wrapped to a negative.
        ValueCase{"above_2_63", "9223372036854775808", refused, refused, "9.2233720368547758e+18", refused, refused,
                  "9223372036854775808"},
        ValueCase{"highest_unsigned", "18446744073709551615", refused, refused, "1.8446744073709552e+19", refused,
                  refused, "18446744073709551615"},
        ValueCase{"above_2_63_as_text", R"("9223372036854775808")", refused, "9223372036854775808",
                  "9.2233720368547758e+18", refused, refused, "9223372036854775808"},
        ValueCase{"flag", "true", refused, refused, refused, refused, "1", "True"},
        ValueCase{"null", "null", refused, "", refused, refused, refused, refused},
        ValueCase{"object", "{}", refused, refused, refused, refused, refused, refused},
        ValueCase{"long_text", "\"" + std::string(5000, '9') + "\"", refused, std::string(5000, '9'), refused,
                  refused, refused, std::string(5000, '9')},
        ValueCase{"deeply_nested", deeplyNested(), refused, refused, refused, refused, refused, refused}),
    [](const auto& info) { return std::string(info.param.name); });

// Truncated JSON, a lone number beyond a double's range, and such a number as a value inside a
// reply: all three must come out as WebReplyError.
TEST(ReplyParse, InvalidTextRaisesTheParsersMessage)
{
    // A number no double holds is the reply's error too, not an escaping out_of_range.
    for (const char* reply : {"[{\"ID_ERRO\": 0, ", "1e180922", "[{\"ID_ERRO\": 0, \"QT\": -1e180922}]"})
        EXPECT_THROW(parseReply(QString::fromUtf8(reply)), WebReplyError) << reply;
}

// Nesting as deep as the limit reads; deeper is refused whole, by the check
// and by the parser alike, also a reply of nothing but "[" that would make
// whatever walks it run out of stack.
TEST(ReplyParse, RepliesNestedDeeperThanAnyRealOneAreRefused)
{
    // Depth counts brackets: arrays(3) is "[[[]]]".
    const auto arrays = [](int depth) { return QString(depth, u'[') + QString(depth, u']'); };
    // objects(3) is {"A":{"A":{}}}, two wrappers around an empty object, so depth counts braces
    // the same way.
    const auto objects = [](int depth) {
        return QStringLiteral("{\"A\":").repeated(depth - 1) + QStringLiteral("{}") + QString(depth - 1, u'}');
    };
    // Exactly at kMaxReplyDepth both the check and the parser accept the reply.
    for (const QString& reply : {arrays(kMaxReplyDepth), objects(kMaxReplyDepth)}) {
        EXPECT_TRUE(isValidJson(reply)) << reply.toStdString();
        EXPECT_NO_THROW(parseReply(reply)) << reply.toStdString();
    }
    // One level past the limit in each shape, a far deeper balanced array, and 600 KiB of unclosed
    // brackets.
    const QString tooDeep[] = {arrays(kMaxReplyDepth + 1), objects(kMaxReplyDepth + 1), arrays(100000),
                               QString(600 * 1024, u'[')};
    for (const QString& reply : tooDeep) {
        // Only the first kMaxReplyDepth + 2 characters go into the trace, so a failure does not
        // print the whole reply.
        SCOPED_TRACE(reply.left(kMaxReplyDepth + 2).toStdString());
        EXPECT_FALSE(isValidJson(reply));
        try {
            parseReply(reply);
            ADD_FAILURE() << "a reply deeper than the limit must be refused";
        } catch (const WebReplyError& e) {
            // The refusal stays under 200 characters however long the reply was.
            EXPECT_LT(std::string(e.what()).size(), 200u) << e.what();
        }
    }
}

} // namespace
