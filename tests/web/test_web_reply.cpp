#include "web/web_reply.h"

#include <gtest/gtest.h>

using nlohmann::ordered_json;

namespace {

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

TEST(ReplyText, TrimKeepsInnerBlanks)
{
    EXPECT_EQ(trimReply(QStringLiteral("\r\n a b \t\n")), QStringLiteral("a b"));
}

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
        outcome = "ID_ERRO=" + std::to_string(erroWs(retorno_ws(root, c.at)).idErro);
    } catch (const WebReplyError& e) {
        outcome = e.what();
    }
    EXPECT_EQ(outcome, c.outcome);
}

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

TEST(ReplyPath, WalksNamesAndIndexes)
{
    const ordered_json root = parseReply(QStringLiteral(
        R"([{"ID_ERRO":0,"PARAMETROS":[{"OP_OWNER":0},{"OP_OWNER":2,"DS_PARAMETRO":"Pão & Cia"}]}])"));
    EXPECT_EQ(jsonInt(root, QStringLiteral("[0].PARAMETROS[1].OP_OWNER")), 2);
    EXPECT_EQ(jsonString(root, QStringLiteral("[0].PARAMETROS[1].DS_PARAMETRO")), QStringLiteral("Pão & Cia"));
}

TEST(ReplyPath, RefusalCarriesItsText)
{
    const ErroWs e = erroWs(parseReply(QStringLiteral(R"({"ID_ERRO":5,"DS_ERRO":"Versão\\ndesatualizada"})")));
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.idErro, 5);
    EXPECT_EQ(e.dsErro, QStringLiteral("Versão\\ndesatualizada"));
}

struct ValueCase {
    const char* name;
    const char* value;
    const char* asInt;    // expected integer text, or the error
    const char* asString; // expected text, or the error
};

class ReplyValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReplyValue, ConvertsLeniently)
{
    const ValueCase& c = GetParam();
    const ordered_json v = ordered_json::parse(c.value);
    auto attempt = [](auto read) -> std::string {
        try {
            return read();
        } catch (const WebReplyError& e) {
            return e.what();
        }
    };
    EXPECT_EQ(attempt([&] { return std::to_string(jsonInt(v)); }), c.asInt);
    EXPECT_EQ(attempt([&] { return jsonString(v).toStdString(); }), c.asString);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyValue,
    ::testing::Values(ValueCase{"integer", "42", "42", "42"}, ValueCase{"integer_as_text", R"(" 17 ")", "17", " 17 "},
                      ValueCase{"text", R"("abc")", R"("abc" is an invalid integer)", "abc"},
                      ValueCase{"flag", "true", "1", "True"},
                      ValueCase{"null", "null", "Cannot convert JSON null to integer", "Cannot convert JSON null to string"},
                      ValueCase{"object", "{}", "Cannot convert JSON object to integer",
                                "Cannot convert JSON object to string"},
                      // Kept unsigned by the parser: never wrapped to a negative.
                      ValueCase{"above_2_63", "9223372036854775808", "Cannot convert JSON number to integer",
                                "9223372036854775808"},
                      ValueCase{"highest_unsigned", "18446744073709551615", "Cannot convert JSON number to integer",
                                "18446744073709551615"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyParse, InvalidTextRaisesTheParsersMessage)
{
    // A number no double holds is the reply's error too, not an escaping out_of_range.
    for (const char* reply : {"[{\"ID_ERRO\": 0, ", "1e180922", "[{\"ID_ERRO\": 0, \"QT\": -1e180922}]"})
        EXPECT_THROW(parseReply(QString::fromUtf8(reply)), WebReplyError) << reply;
}

} // namespace
