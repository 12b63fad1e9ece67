#pragma once

#include <QList>
#include <QString>

class Tdm;

// What the client picker searches, without its window. Its openers pick one
// of a closed set of modes; the allowed clients of each mode are fixed here,
// so no SQL text travels from an opener into the picker's statements, and
// the typed text is a bound LIKE parameter.
namespace SeletorCliente {

enum class Modo {
    NovaEntrada, // the client confirmation of a new entry
    Relatorio,   // the period and client dialog of the reports
};

// The WHERE clause on CLIFOR (alias CL) of a mode.
QString clausula(Modo modo);

struct dadosSgCliFor {
    int id = 0;
    QString nome;
    QString fone;
    QString nomeEdit; // the text put into the edit
};

// The typed text as a LIKE pattern of a substring: "%", "_" and "\" taken
// literally (ESCAPE '\'), an apostrophe an ordinary character.
QString padraoBusca(const QString& texto);

// The search as typed: nothing below 2 characters (`pesquisou` false).
// Blind to case and accents, as the register lists' filters are.
QList<dadosSgCliFor> pesquisa(Tdm& dm, Modo modo, const QString& texto, bool* pesquisou = nullptr);

// The full list (F3): id, name, CPF or CNPJ, phone.
struct LinhaLista {
    int id = 0;
    QString nome, documento, fone;
};
QList<LinhaLista> listaCompleta(Tdm& dm, Modo modo);

// The registered name (NM_CLIFOR) of a client.
QString nomeRegistrado(Tdm& dm, int idCliFor);

} // namespace SeletorCliente
