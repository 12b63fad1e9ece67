#include "support/standin_fixture.h"
#include "web/info_estacao.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

#include <gtest/gtest.h>

using nlohmann::json;
using nlohmann::ordered_json;

// The stand-in web service answers the program's requests as the service does.
namespace {

class WebStandIn : public StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        standin().seed({{"unidades", {{{"id_unidade", 12}, {"cd_key_unidade", "CHAVE12"}}}},
                        {"usuarios",
                         {{{"id_usuario_unidade", 7}, {"id_unidade", 12}, {"ds_email", "ana@patio.com.br"},
                           {"ds_senha", "Senha Nova"}},
                          {{"id_usuario_unidade", 8}, {"id_unidade", 12}, {"ds_email", "rui@patio.com.br"},
                           {"ds_senha", "x"}, {"op_status", 0}}}}});
        station.idUnidade = 12;
        station.cdKeyUnidade = QStringLiteral("CHAVE12");
        station.idUnidadeEstacao = 2;
        station.idDispositivo = QStringLiteral("890.123.678");
    }

    // Posts the envelope and the given keys; the result object of the reply.
    ordered_json call(const char* endpoint, const ordered_json& keys, ReplyAt at = ReplyAt::First)
    {
        // Envelope keys come first; a given key of the same name overwrites its value in place and
        // new keys follow in the order given, since ordered_json keeps insertion order.
        ordered_json body = identidade_ws(station);
        for (const auto& [k, v] : keys.items())
            body[k] = v;
        const QString reply = postWs(wsUrl(endpoint), body);
        // A reply that is not JSON fails here with its text shown, before parseReply throws on it.
        EXPECT_TRUE(isValidJson(reply)) << reply.toStdString();
        const ordered_json root = parseReply(reply);
        return retorno_ws(root, at);
    }

    datainfo station;
};

TEST_F(WebStandIn, LoginFallbackGivesTheCurrentPassword)
{
    // The first address differs from the seeded one in case yet is found; an unknown address and
    // the user with op_status 0 both get ID_ERRO 1, and only a success is checked for its
    // password.
    const struct {
        const char* email;
        int idErro;
        const char* password;
    } cases[] = {{"ANA@patio.com.br", 0, "Senha Nova"}, {"ninguem@patio.com.br", 1, ""}, {"rui@patio.com.br", 1, ""}};
    for (const auto& c : cases) {
        const ordered_json r = call(WsEndpoint::getPassUsr, {{"DS_EMAIL", c.email}});
        EXPECT_EQ(jsonInt(r, QStringLiteral("ID_ERRO")), c.idErro) << c.email;
        if (c.idErro == 0) {
            EXPECT_EQ(jsonString(r, QStringLiteral("DS_PASSWORD")), QString::fromUtf8(c.password));
        }
    }
}

TEST_F(WebStandIn, WrongUnitKeyIsRefused)
{
    // Only the unit key differs from SetUp, so the refusal with ID_ERRO 2 comes from the key
    // alone.
    station.cdKeyUnidade = QStringLiteral("OUTRA");
    const ErroWs e = erroWs(call(WsEndpoint::getPassUsr, {{"DS_EMAIL", "ana@patio.com.br"}}));
    EXPECT_EQ(e.idErro, 2);
    EXPECT_EQ(e.dsErro, QStringLiteral("Unidade não autorizada"));
}

TEST_F(WebStandIn, PasswordMailIsRecordedForAKnownAddress)
{
    EXPECT_TRUE(erroWs(call(WsEndpoint::sendMailRedPassFromDesk, {{"DS_EMAIL", "ana@patio.com.br"}})).ok());
    const ErroWs unknown = erroWs(call(WsEndpoint::sendMailRedPassFromDesk, {{"DS_EMAIL", "x@y.com"}}));
    EXPECT_EQ(unknown.dsErro, QStringLiteral("Email não cadastrado"));
    // Only the known address leaves a row in emails_senha; the unknown one is refused and records
    // nothing.
    const json mails = standin().rows(QStringLiteral("emails_senha"));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["ds_email"], "ana@patio.com.br");
}

TEST_F(WebStandIn, VersionQueryAnswersAtFirstOfFirst)
{
    // The version query sends its own keys, not the identity envelope, as JSON text indented by 2,
    // and its result sits at the first element of the first array.
    const ordered_json query = {{"ID_LIC", 12}, {"KEY_LIC", "CHAVE12"}, {"ID_UNIDADE_ESTACAO", 2},
                                {"ID_UNIDADE_DATABASE", 1}, {"OP_FIRST_SYNC", 0}, {"ID_MODULO", 4}};
    auto version = [&] {
        const ordered_json root = parseReply(postWs(wsUrl(WsEndpoint::infoVersion), jsonText(query, 2)));
        return jsonString(retorno_ws(root, ReplyAt::FirstOfFirst), QStringLiteral("VERSAO_ATUAL"));
    };
    EXPECT_EQ(version(), QStringLiteral("01000000"));
    standin().seed({{"versoes", {{{"id_modulo", 4}, {"versao_atual", "01002010"}}}}});
    EXPECT_EQ(version(), QStringLiteral("01002010"));
}

TEST_F(WebStandIn, SettingsUploadStoresItemsUnderStableIds)
{
    const size_t stored_before = standin().rows(QStringLiteral("parametros")).size();
    // Four items of owners 0, 1 and 2; the DS_SENHA item of owner 2 changes the user's password
    // instead of adding a parameter row.
    const ordered_json items = ordered_json::array(
        {{{"OP_OWNER", 0}, {"OP_PARAMETRO", "nmLic"}, {"DS_PARAMETRO", "Pátio Ação Ltda"}, {"OP_HAS_FILE", 0}},
         {{"OP_OWNER", 0}, {"OP_PARAMETRO", "Signat_Aterr"}, {"DS_PARAMETRO", "Signat_Aterr.jpg"}, {"OP_HAS_FILE", 1}},
         {{"OP_OWNER", 1}, {"OP_PARAMETRO", "op_ValAuto"}, {"DS_PARAMETRO", "2"}, {"OP_HAS_FILE", 0}},
         {{"OP_OWNER", 2}, {"OP_PARAMETRO", "DS_SENHA"}, {"DS_PARAMETRO", "trocada"}, {"OP_HAS_FILE", 0}}});
    const ordered_json first = call(WsEndpoint::cadParam, {{"ID_USUARIO_UNIDADE", 7}, {"PARAMETROS", items}});
    ASSERT_TRUE(erroWs(first).ok());
    const ordered_json& stored = jsonPath(first, QStringLiteral("PARAMETROS"));
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(jsonString(stored, QStringLiteral("[0].DS_PARAMETRO")), QStringLiteral("Pátio Ação Ltda"));
    EXPECT_EQ(jsonInt(stored, QStringLiteral("[1].OP_HAS_FILE")), 1);
    // The owner-1 item at index 2 comes back carrying the uploading user's id.
    EXPECT_EQ(jsonInt(stored, QStringLiteral("[2].ID_USUARIO_UNIDADE")), 7);
    EXPECT_GT(jsonInt(stored, QStringLiteral("[0].ID_PARAMETRO")), 0);
    EXPECT_NE(jsonInt(stored, QStringLiteral("[0].ID_PARAMETRO")), jsonInt(stored, QStringLiteral("[1].ID_PARAMETRO")));

    // The same key again keeps its id; the new password answers the login fallback.
    const ordered_json again = call(WsEndpoint::cadParam, {{"ID_USUARIO_UNIDADE", 7}, {"PARAMETROS", {items[0]}}});
    // Uploading the first item again returns the same ID_PARAMETRO, so a repeated upload does not
    // add a row.
    EXPECT_EQ(jsonInt(again, QStringLiteral("PARAMETROS[0].ID_PARAMETRO")),
              jsonInt(stored, QStringLiteral("[0].ID_PARAMETRO")));
    EXPECT_EQ(jsonString(call(WsEndpoint::getPassUsr, {{"DS_EMAIL", "ana@patio.com.br"}}), QStringLiteral("DS_PASSWORD")),
              QStringLiteral("trocada"));
    // The firm name was already there; the image and the user's option are new. The password is no item.
    EXPECT_EQ(standin().rows(QStringLiteral("parametros")).size(), stored_before + 2u);
}

TEST_F(WebStandIn, MalformedRequestIsRefusedNotCrashed)
{
    const QString reply = postWs(wsUrl(WsEndpoint::cadParam), std::string("{\"ID_UNIDADE\":\"12\"}"));
    const ordered_json root = parseReply(reply);
    EXPECT_EQ(erroWs(retorno_ws(root, ReplyAt::First)).idErro, 1);
}

} // namespace
