/*
 * Authenticates a user against the local USUARIO table, completes a typed e-mail from that table
 * and asks the web service to send a password-reset mail. autentica_usuario tries the stored
 * password first and falls back to the web service's current password. A local match against a
 * password kept as typed, and every match through the web service, store the password's hash. The
 * web calls send identidade_envelope's unit and station identity together with the lower-case
 * e-mail. Every query closes its dataset before setting new SQL.
 */
#include "shell/fmmenu_login.h"

#include "core/dm_bracket.h"
#include "core/password_hash.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "web/station_device.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

namespace {

// DS_EMAIL holds at most this many characters; a longer prefix matches nothing.
constexpr int kEmailColumnSize = 255;

// A refusal sets only the message; every other field keeps LoginResult's default.
LoginResult recusa(const QString& mensagem)
{
    LoginResult result;
    result.mensagem = mensagem;
    return result;
}

// An acceptance carries ok and the user's id and has no message.
LoginResult aceita(int idUsuario)
{
    LoginResult result;
    result.ok = true;
    result.idUsuario = idUsuario;
    return result;
}

// Stores hashPassword(senha) in DS_SENHA and commits tr3; a failure of execSql or of the commit
// reaches the caller.
void gravaSenha(Tdm& dm, int idUsuario, const QString& senha)
{
    dm.MySQL3.close();
    dm.MySQL3.setSql(QStringLiteral("UPDATE USUARIO SET DS_SENHA = :DSPASSNEW WHERE ID_USUARIO_UNIDADE = :IDUU;"));
    dm.MySQL3.paramByName(QStringLiteral("DSPASSNEW")).setText(hashPassword(senha));
    dm.MySQL3.paramByName(QStringLiteral("IDUU")).setInteger(idUsuario);
    dm.MySQL3.execSql();
    dm.tr3.commit();
}

// The user proved the password; its hash is kept locally. A hash that
// cannot be written now keeps nobody out: the failure is shown, and the
// write is tried again at the next login.
LoginResult aceitaGravandoSenha(Tdm& dm, int idUsuario, const QString& senha)
{
    LoginResult result = aceita(idUsuario);
    try {
        gravaSenha(dm, idUsuario, senha);
    } catch (const std::exception& e) {
        result.aviso = QStringLiteral("ERRO AO GRAVAR A SENHA: ") + QString::fromUtf8(e.what());
    }
    return result;
}

// The body of the login fallback and of the password mail: the envelope
// followed by the address in lower case.
nlohmann::ordered_json corpoComEmail(Tdm& dm, const QString& email)
{
    nlohmann::ordered_json body = identidade_ws(identidade_envelope(dm));
    body["DS_EMAIL"] = email.toLower().toStdString();
    return body;
}

} // namespace

// Opens no bracket of its own: both callers in this file reach it through corpoComEmail, inside
// the bracket they opened.
datainfo identidade_envelope(Tdm& dm)
{
    datainfo info;
    dm.MySQL2.close();
    // COALESCE makes the single row always present; a missing pID_UNIDADE row gives idUnidade 0,
    // and a missing key gives an empty string.
    dm.MySQL2.setSql(QStringLiteral(
        "SELECT COALESCE((SELECT CAST(P.DS_PARAMETRO AS INTEGER) FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pID_UNIDADE'), 0) AS IDUNI, "
        "COALESCE((SELECT CAST(P.DS_PARAMETRO AS VARCHAR(300)) FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pCD_KEY_UNIDADE'), '') AS CDKEYUNI, "
        "COALESCE((SELECT CAST(P.DS_PARAMETRO AS INTEGER) FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pID_UNIDADE_ESTACAO'), 0) AS IDUNIEST, "
        "COALESCE((SELECT CAST(P.DS_PARAMETRO AS VARCHAR(300)) FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pCD_KEY_UNIDADE_ESTACAO'), '') AS CDKEYUNIEST "
        "FROM RDB$DATABASE;"));
    dm.MySQL2.open();
    info.idUnidade = static_cast<qint32>(dm.MySQL2.fieldByName(QStringLiteral("IDUNI")).asInteger());
    info.cdKeyUnidade = dm.MySQL2.fieldByName(QStringLiteral("CDKEYUNI")).asString();
    dm.MySQL2.close();
    // The station's own id and key are those of the INI file, not the parameter rows.
    fillStationFromIni(info);
    info.idDispositivo = id_dispositivo();
    return info;
}

LoginResult autentica_usuario(Tdm& dm, const QString& emailDigitado, const QString& senha)
{
    const QString email = emailDigitado.trimmed();
    // Only this emptiness test trims the password: "   " is refused, while " abc" is matched
    // locally with its spaces.
    if (email.isEmpty() || senha.trimmed().isEmpty())
        return recusa(QStringLiteral("INFORME EMAIL E SENHA"));

    DmBracket bracket(dm);
    dm.MySQL1.close();
    dm.MySQL1.setSql(QStringLiteral("SELECT U.ID_USUARIO_UNIDADE, U.DS_EMAIL, U.DS_SENHA, U.NM_USUARIO, U.OP_STATUS "
                                    "FROM USUARIO U WHERE (U.DS_EMAIL = :MAILINFO);"));
    dm.MySQL1.paramByName(QStringLiteral("MAILINFO")).setText(email);
    dm.MySQL1.open();
    // The e-mail is compared as trimmed, with no change of case.
    if (dm.MySQL1.eof())
        return recusa(QStringLiteral("EMAIL NÃO CADASTRADO"));
    const int idUsuario = static_cast<int>(dm.MySQL1.fieldByName(QStringLiteral("ID_USUARIO_UNIDADE")).asInteger());
    const QString guardada = dm.MySQL1.fieldByName(QStringLiteral("DS_SENHA")).asString();
    const qint64 status = dm.MySQL1.fieldByName(QStringLiteral("OP_STATUS")).asInteger();
    dm.MySQL1.close();
    // Only status 0 refuses; any other value lets the password checks run.
    if (status == 0)
        return recusa(QStringLiteral("USUÁRIO INATIVO"));

    // The password exactly as typed.
    if (passwordMatches(guardada, senha))
        return isPasswordHash(guardada) ? aceita(idUsuario) : aceitaGravandoSenha(dm, idUsuario, senha);

    // The web service knows the current password; it is asked without a probe.
    const QString reply = postWs(wsUrl(WsEndpoint::getPassUsr), corpoComEmail(dm, email));
    if (isEmptyReply(reply))
        return recusa(QStringLiteral("ERRO (API WEB)"));
    const nlohmann::ordered_json root = parseReply(reply);
    const nlohmann::ordered_json& retorno = retorno_ws(root, ReplyAt::First);
    // Any error the service reports is shown as a wrong password, not as a web error.
    if (!erroWs(retorno).ok())
        return recusa(QStringLiteral("SENHA INCORRETA"));
    const QString senhaWeb = jsonString(retorno, QStringLiteral("DS_PASSWORD"));
    // The web password is compared with the trimmed typed text. For example, " abc " typed against
    // "abc" from the service is accepted, and the hash of "abc" is stored.
    if (senhaWeb != senha.trimmed())
        return recusa(QStringLiteral("SENHA INCORRETA"));
    return aceitaGravandoSenha(dm, idUsuario, senhaWeb);
}

// Returns the first DS_EMAIL in name order that starts with the typed text, or empty when none
// does. Empty input, or input longer than the column, returns empty without a query.
QString completa_email(Tdm& dm, const QString& typed)
{
    if (typed.isEmpty() || typed.size() > kEmailColumnSize)
        return QString();
    dm.MySQL1.close();
    dm.MySQL1.setSql(QStringLiteral("SELECT FIRST 1 U.DS_EMAIL FROM USUARIO U "
                                    "WHERE (U.DS_EMAIL STARTING WITH :PREFIXO) ORDER BY U.DS_EMAIL;"));
    dm.MySQL1.paramByName(QStringLiteral("PREFIXO")).setText(typed);
    dm.MySQL1.open();
    const QString found = dm.MySQL1.eof() ? QString() : dm.MySQL1.fieldByName(QStringLiteral("DS_EMAIL")).asString();
    dm.MySQL1.close();
    return found;
}

// Returns an empty string when no user has that id.
QString email_do_usuario(Tdm& dm, int idUsuario)
{
    DmBracket bracket(dm);
    dm.MySQL2.close();
    dm.MySQL2.setSql(QStringLiteral("SELECT U.DS_EMAIL FROM USUARIO U WHERE U.ID_USUARIO_UNIDADE = :IDUSR;"));
    dm.MySQL2.paramByName(QStringLiteral("IDUSR")).setInteger(idUsuario);
    dm.MySQL2.open();
    const QString email = dm.MySQL2.eof() ? QString() : dm.MySQL2.fieldByName(QStringLiteral("DS_EMAIL")).asString();
    dm.MySQL2.close();
    return email;
}

// Returns nothing when the service accepted the request, otherwise the message to show. Local
// checks come first, so an e-mail that is malformed or not registered never reaches the web
// service.
std::optional<QString> solicita_redefinicao_senha(Tdm& dm, const QString& emailDigitado)
{
    const QString email = emailDigitado.trimmed();
    if (email.isEmpty())
        return QStringLiteral("INFORME UM EMAIL");
    if (!valida_email(email))
        return QStringLiteral("EMAIL INVÁLIDO");

    DmBracket bracket(dm);
    dm.MySQL1.close();
    // COALESCE turns "no such user" into one row with IDUU 0, which the test below refuses.
    dm.MySQL1.setSql(QStringLiteral("SELECT COALESCE((SELECT U.ID_USUARIO_UNIDADE FROM USUARIO U "
                                    "WHERE U.DS_EMAIL = :DSEMAIL),0) AS IDUU FROM RDB$DATABASE;"));
    dm.MySQL1.paramByName(QStringLiteral("DSEMAIL")).setText(email);
    dm.MySQL1.open();
    const qint64 idUsuario = dm.MySQL1.fieldByName(QStringLiteral("IDUU")).asInteger();
    dm.MySQL1.close();
    if (idUsuario == 0)
        return QStringLiteral("EMAIL NÃO CADASTRADO");

    // The user's id found above is not sent; the service receives only the identity envelope and
    // the lower-case e-mail.
    const QString reply = postWs(wsUrl(WsEndpoint::sendMailRedPassFromDesk), corpoComEmail(dm, email));
    if (isEmptyReply(reply))
        return QStringLiteral("ERRO (API WEB)");
    const nlohmann::ordered_json root = parseReply(reply);
    const ErroWs erro = erroWs(retorno_ws(root, ReplyAt::First));
    if (erro.ok())
        return std::nullopt;
    // A refusal without words must still read as one.
    if (erro.dsErro.trimmed().isEmpty())
        return QStringLiteral("ERRO (API WEB)");
    return erro.dsErro;
}
