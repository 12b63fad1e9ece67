/*
 * Normalizes a typed postal code and asks the postal-code web service for it, turning the JSON
 * reply into a CepResposta. Every way the lookup can go wrong, from a malformed code to a reply
 * that cannot be parsed, returns the default Falha with empty fields.
 */
#include "registers/cep_lookup.h"

#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

namespace {

// A reply of the postal-code service is a few hundred bytes.
constexpr qsizetype kMaxResposta = 64 * 1024;

} // namespace

// Dashes and blanks are skipped wherever they appear; any other non-digit ends the scan. For
// example "12345-678" gives "12345678", while "1234-567" (seven digits) gives empty.
QString digitosCep(const QString& digitado)
{
    QString digitos;
    for (QChar c : digitado) {
        if (c == u'-' || c.isSpace())
            continue;
        // Compared as characters, so only ASCII 0 to 9 pass.
        if (c < u'0' || c > u'9')
            return {};
        digitos.append(c);
    }
    return digitos.size() == 8 ? digitos : QString();
}

CepResposta consultaCep(const QString& digitado)
{
    CepResposta r;
    const QString digitos = digitosCep(digitado);
    if (digitos.isEmpty())
        return r;
    const WebSettings s = webSettings();
    QString base = s.urlCep;
    // The setting may or may not end in "/"; one is added so the path joins either way.
    if (!base.endsWith(u'/'))
        base += u'/';
    const HttpReply http = httpGet(base + QStringLiteral("web_cep.php?cep=") + digitos + QStringLiteral("&formato=json"),
                                   PlainHttp::Allowed, HttpLimits{kMaxResposta, s.cepTimeoutSec});
    if (http.status != 200)
        return r;
    try {
        const nlohmann::ordered_json raiz = parseReply(QString::fromUtf8(http.body));
        if (!raiz.is_object())
            return r;
        // Compared as text: a "0" result is a definite not-found, kept apart from Falha.
        if (jsonString(raiz, QStringLiteral("resultado")) == QStringLiteral("0")) {
            r.estado = CepResposta::Estado::NaoEncontrado;
            return r;
        }
        const QString logradouro = jsonString(raiz, QStringLiteral("logradouro"));
        // The street's kind is added only when there is a street name, so a reply without one
        // leaves logradouro empty.
        if (!logradouro.trimmed().isEmpty())
            r.logradouro = jsonString(raiz, QStringLiteral("tipo_logradouro")) + u' ' + logradouro;
        r.bairro = jsonString(raiz, QStringLiteral("bairro"));
        r.cidadeUf = jsonString(raiz, QStringLiteral("cidade")) + u'/' + jsonString(raiz, QStringLiteral("uf"));
        r.estado = CepResposta::Estado::Encontrado;
    } catch (const std::exception&) {
        // Resets anything already filled, so a partly read reply comes back as a plain Falha.
        r = CepResposta{};
    }
    return r;
}
