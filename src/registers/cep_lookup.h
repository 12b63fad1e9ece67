#pragma once

#include <QString>

// The postal-code lookup of an address row: the public postal-code service
// ("web_cep.php?cep=DIGITS&formato=json", plain HTTP, at the UrlCep setting)
// answers the street, district and city of a postal code.

// The eight digits of a typed postal code, "-" and blanks removed; empty
// when what is left is not exactly eight digits (nothing is then asked).
QString digitosCep(const QString& digitado);

struct CepResposta {
    enum class Estado {
        Encontrado,
        NaoEncontrado, // "resultado" "0"
        Falha,         // not asked, no answer, an HTTP failure, a reply that cannot be read
    };
    Estado estado = Estado::Falha;
    QString logradouro; // the street's kind, a blank and its name; empty when the reply has no street
    QString bairro;
    QString cidadeUf; // "city/UF"
};

// Asks the service, with the reply held to 64 KiB and the whole exchange to
// the CepTimeout setting.
CepResposta consultaCep(const QString& digitado);
