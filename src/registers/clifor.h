#pragma once

#include "registers/record_document.h"
#include "registers/web_first_store.h"

#include <QDate>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class Tdm;

// The client and supplier register: its document, the checks and request
// of its store, and the local mirror of an accepted reply. The editors only
// move values between these and their controls.

// The document: from "buscaCliForVei.php", or off line from CLIFOR and its
// child rows (phones and addresses oldest first, e-mail addresses newest
// first), with "OP_OFFLINE": 1.
const RecordSource& fonteCliente();

struct ClienteFone {
    int id = 0; // 0: a row added in the editor
    QString numero;
    QString marcador;
};

struct ClienteMail {
    int id = 0;
    QString email;
    QString marcador;
};

struct ClienteEnde {
    int id = 0;
    QString cep;
    QString logradouro;
    QString nro;
    QString complemento;
    QString bairro;
    QString cidadeUf; // "city/UF"
    QString marcador;
    int idCidade = 0; // found by the store's checks
};

struct ClienteVeic {
    int idLink = 0; // ID_VEICULOCLI_CLIFOR, 0 for a link made in this opening
    int idVeiculo = 0;
    QString placas;
};

// The document as the editor reads it. A missing required key raises the
// JSON reader's error naming it.
struct ClienteDoc {
    int id = 0;
    QString nome;        // trimmed
    QString preferencia; // trimmed
    bool pj = false;
    int classe = 0;
    bool cli = false;
    bool forn = false;
    bool mostraValores = false;
    QString cpfCnpj; // as stored
    QString rgIe;
    int sexo = -1; // 0 male, 1 female, -1 none (always -1 for a company)
    QDate nascimento; // invalid: none
    QString observacoes;
    bool ativo = false;
    bool offLine = false;
    QList<ClienteFone> fones;
    QList<ClienteMail> mails;
    QList<ClienteEnde> endes;
    QList<ClienteVeic> veics;
};
ClienteDoc leCliente(const QString& txt_json_reg, bool leVeiculos);

// The default class of a new client (OP_DEFAULT 1), 0 when none is.
int classePadraoCliente(Tdm& dm);

// The blank document of a new client, with every key the editor requires.
nlohmann::ordered_json documentoNovoCliente(int classePadrao, bool cli, bool forn);

// The classes the class box offers: the active ones, the default first,
// then by id, and the client's own class even when inactive.
struct ClasseCliente {
    int id = 0;
    QString nome;
    int status = 0;
};
QList<ClasseCliente> classesCliente(Tdm& dm, int idClasse);

// What the editor holds when the user stores: its fields, and its rows in
// use in row order (n is the row's number, which names its controls).
struct ClienteForm {
    int id = 0;
    bool pj = false;
    bool cli = false;
    bool forn = false;
    int sexo = -1; // the selected sex button: 0 M, 1 F, -1 none
    QString nome;
    QString preferencia;
    QString cpfCnpj;
    QString rgIe;
    QDate nascimento;
    // Something was typed in the date that reads as no date: refused, never
    // stored as "no date".
    bool nascimentoIlegivel = false;
    std::optional<int> classe; // the class-list id of the selected class
    bool mostraValores = true;
    bool ativo = true;
    QString observacoes;
    struct Fone {
        int n = 0;
        ClienteFone valor;
    };
    struct Mail {
        int n = 0;
        ClienteMail valor;
    };
    struct Ende {
        int n = 0;
        ClienteEnde valor;
    };
    QList<Fone> fones;
    QList<Mail> mails;
    QList<Ende> endes;
    // The vehicle links not removed; sent only by the editor with the panel.
    QList<ClienteVeic> veics;
    bool comVeiculos = false;
};

// The control a failing check puts the focus on.
enum class CampoCliente { Nenhum, Data, Telefone, Email, Logradouro, Cep, Cidade };

struct FalhaCliente {
    QString erro; // empty: every check passed
    CampoCliente campo = CampoCliente::Nenhum;
    int n = -1; // the row whose edit gets the focus
    bool ok() const { return erro.isEmpty(); }
};

// The store's checks in their order; of several failures the last one's
// text and control remain. The address checks look the city up and put its
// id into the form's address rows.
FalhaCliente verificaCliente(Tdm& dm, ClienteForm& form);

// The city id of a "city/UF" text: the last two characters are the state,
// the text before the "/" the city; 0 when the local tables have no such city.
int idCidadeUf(Tdm& dm, const QString& cidadeUf);

// The record's keys after the envelope, as the store sends them. A new
// client is always sent active.
nlohmann::ordered_json chavesCliente(const ClienteForm& form);

// "cadCliForVei.php": result in the first element, "ERRO API WEB" for an
// empty reply, the JSON validity test first.
const StoreEndpoint& destinoCliente();

// The local mirror of an accepted reply: the client's row, then each kind
// of child row from the reply, the client's rows of that kind the reply no
// longer lists deleted. Everything in one transaction: a failure leaves the
// local rows as they were.
void gravaCliente(Tdm& dm, const nlohmann::ordered_json& retorno, const ClienteForm& form,
                  const nlohmann::ordered_json& chaves);
