#pragma once

#include <QList>
#include <QString>

#include <functional>

class Tdm;

// The lookups and the store of a new entry, without the wizard's dialogs.
namespace NovaEntrada {

// The plate search's answer.
enum class ResultadoPlaca {
    Encontrado,    // a known, active vehicle out of the yard
    NaoCadastrada, // no vehicle has this plate
    Incorreta,     // not 8 characters: no query
    NoPatio,       // "ERRO!! VEÍCULO JÁ ESTÁ NO PÁTIO"
    Inativo,       // "ERRO!! VEÍCULO INATIVO" (wins over NoPatio)
};

struct BuscaPlaca {
    ResultadoPlaca resultado = ResultadoPlaca::Incorreta;
    int idVeiculo = 0;
};

// The text an error of the search shows; empty for a found or unknown plate.
QString textoErroPlaca(ResultadoPlaca resultado);

BuscaPlaca buscaPlaca(Tdm& dm, const QString& placa);

// The vehicle as the client confirmation shows it; empty texts when the
// vehicle lacks a class, model or brand.
struct VeiculoEntrada {
    QString placas, categoria, classificacao, marca, modelo, cor, motorista;
};
VeiculoEntrada veiculoEntrada(Tdm& dm, int idVeiculo);

// A row of the client confirmation; id 0 is the row that asks for another client.
struct dados_clis {
    int id = 0;
    QString nome;
    QString dica;
};
// The vehicle's active clients by shown name, then the "another client" row.
QList<dados_clis> clientesDoVeiculo(Tdm& dm, int idVeiculo);

// The captions of the quantity dialog: the plate and the client's shown name.
struct Legendas {
    QString placas;
    QString cliente;
};
Legendas legendasQuantidade(Tdm& dm, int idVeiculo, int idCliFor);

struct Entrada {
    int idCliFor = 0;
    int idVeiculo = 0;
    double quantidade = 0; // m³
    int idServico = 0;
};

// Writes the new movement in the yard with its origin key, one receipt
// (form 9) and one service row at the price of the client's own table, and
// one composition row (class 1 at 100 %), all in one transaction: any
// failure rolls it all back and is raised, and nothing stays. Returns the
// new ID_MOVTOCAR_L. `depoisDoMovimento`, when given, runs right after the
// movement's insert, inside the transaction (a test makes it fail there).
int criaEntrada(Tdm& dm, const Entrada& entrada, const std::function<void()>& depoisDoMovimento = {});

} // namespace NovaEntrada
