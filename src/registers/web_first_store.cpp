/*
 * Runs the exchange behind every web-first store and reads reply values strictly. gravaNaWeb posts
 * the request and turns an empty, malformed or refused reply into a StoreOutcome error. On
 * acceptance it records the web id and then calls the register's write. dataHoraWs and
 * idDaResposta read values for such writes, raising WebReplyError instead of guessing a value.
 */
#include "registers/web_first_store.h"

#include "db/timestamp.h"
#include "registers/record_document.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

#include <QRegularExpression>

#include <limits>
#include <optional>

StoreOutcome gravaNaWeb(const StoreEndpoint& destino, const nlohmann::ordered_json& chaves, int& id_registro,
                        const std::function<void(const nlohmann::ordered_json& retorno)>& grava)
{
    nlohmann::ordered_json pedido = envelopeRegistro();
    // The record's keys follow the envelope's in their order; a key also in the envelope takes the
    // record's value.
    for (const auto& [chave, valor] : chaves.items())
        pedido[chave] = valor;
    const QString resposta = postWs(wsUrl(destino.endpoint), pedido);

    StoreOutcome resultado;
    if (isEmptyReply(resposta)) {
        resultado.erro = destino.respostaVazia;
        return resultado;
    }
    if (destino.testaJson && !isValidJson(resposta)) {
        resultado.erro = QStringLiteral("ERRO API WEB (Parse return)");
        return resultado;
    }
    const nlohmann::ordered_json raiz = parseReply(resposta);
    // destino.at picks where the result sits in the parsed reply; the refusal test and the id read
    // both work on that part.
    const nlohmann::ordered_json& retorno = retorno_ws(raiz, destino.at);
    const ErroWs erro = erroWs(retorno);
    if (!erro.ok()) {
        resultado.erro = erro.dsErro;
        return resultado;
    }
    id_registro = jsonInt(retorno, QLatin1String(destino.idKey));
    grava(retorno);
    resultado.ok = true;
    return resultado;
}

QDateTime dataHoraWs(const nlohmann::ordered_json& retorno, const char* chave)
{
    const QString texto = jsonString(retorno, QLatin1String(chave)).trimmed();
    const QDateTime quando = fb::timestampFromText(texto);
    if (!quando.isValid())
        throw WebReplyError(QStringLiteral("\"%1\" não é uma data e hora válida").arg(texto));
    return quando;
}

int idDaResposta(const nlohmann::ordered_json& retorno, const char* chave)
{
    const nlohmann::ordered_json& valor = jsonPath(retorno, QLatin1String(chave));
    // An integer outside int's range, such as 3000000000, falls through to the error instead of
    // being truncated.
    if (valor.is_number_integer()) {
        const std::optional<qint64> v = integerNumber(valor);
        if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
            return static_cast<int>(*v);
    } else if (valor.is_string()) {
        // Anchored at the very end: "$" would also match before a final
        // line break.
        static const QRegularExpression digitos(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]{1,10}")));
        const QString texto = QString::fromStdString(valor.get<std::string>());
        bool ok = false;
        // The pattern allows an optional minus and at most ten digits, and toInt then rejects
        // ten-digit text beyond int's range, so "9999999999" also raises.
        const int v = digitos.match(texto).hasMatch() ? texto.toInt(&ok) : 0;
        if (ok)
            return v;
    }
    throw WebReplyError(QStringLiteral("%1 não é um id inteiro (%2)").arg(shortJson(valor), QLatin1String(chave)));
}
