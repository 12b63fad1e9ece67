#pragma once

#include <QList>
#include <QString>

class Tdm;

// The services a new entry may use, chosen by fixed rules on the client's
// type, the vehicle's category and class and, for persons, the free
// disposal (service 7) already used this month; each with the price of the
// client's own price table. Works without a window.
namespace EscolhaServico {

inline constexpr int kServicoGratuito = 7;
// The free disposal a person may use in a month, in hundredths of m³.
inline constexpr qint64 kLimiteGratuitoCentesimos = 100;

struct Servico {
    int id = 0;
    QString nome;
    double preco = 0;
};

struct Lista {
    QList<Servico> servicos;
    QString mensagem; // shown in red for ten seconds when not empty
};

// A volume in m³ as whole hundredths, so that sums compare exactly.
qint64 centesimos(double metrosCubicos);

// The allowed ids by the rules' table; `mensagem` gets the month's volume
// when the free disposal is refused. A client type other than 0 and 1 allows
// nothing.
QList<int> servicosPermitidos(int tipoCadastro, int categoria, int classe, qint64 centesimosNoMes,
                              qint64 centesimosDaEntrada, QString* mensagem);

// The one price sub-select of the new entry and the movement window: the
// column `coluna` ("VL_PRECO" or "VL_MULTA") of the service's row in the
// client's own table (1 for a company, 2 otherwise), the other table only
// when the client's has none, 0 without any. `servico` is the SQL
// expression of the service id and `tipoCadastro` that of the client's
// OP_TIPOCAD.
QString subconsultaTabelaPreco(const char* coluna, const QString& servico, const QString& tipoCadastro);

// The price sub-select for the client that is the parameter IDCLI.
QString subconsultaPreco(const QString& servico);

// The text shown when no service may be offered.
QString textoSemServicos();

// load_ps: the services offered for this client, vehicle and quantity, in
// id order, inside the data module's bracket.
Lista load_ps(Tdm& dm, int idCliFor, int idVeiculo, double quantidade);

} // namespace EscolhaServico
