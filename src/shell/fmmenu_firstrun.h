#pragma once

#include <QString>

#include <functional>

class Tdm;

// The first run of a station: ties it to a prepared database and registers
// it there, without widgets (the main window's first-run panel calls it).

// The station's identity for the first run. The prepared database brings it
// in its PARAMETRO rows.
struct IdentidadeEstacao {
    int idUnidade = 0;
    int idUnidadeEstacao = 0;
    QString cdKeyUnidadeEstacao;
    QString nmEmpresa;
    QString nmUnidade;
};

// Reads the identity from the rows pID_UNIDADE, pID_UNIDADE_ESTACAO,
// pCD_KEY_UNIDADE_ESTACAO, pNM_EMPRESA and pNM_UNIDADE of the database the
// connection points at, in its own bracket; a missing unit id, station id or
// station key raises an error that says which.
IdentidadeEstacao le_identidade_estacao(Tdm& dm);

using IdentitySource = std::function<IdentidadeEstacao(Tdm& dm)>;

// The environment variable COMPUTERNAME, trimmed, when it is set; else the
// machine's host name.
QString nome_da_estacao();

struct PrimeiraExecucao {
    bool ok = false;
    QString mensagem; // the refusal's message; empty on success
};

// The checks and writes of the first run, in order: a file is required; the
// database must answer; the identity is read; the database must belong to
// the identity's unit; the station row is written into UNIDADE_ESTACAO in
// one statement, which the table's unique key refuses when another device
// holds the station id (the same device running its first run again keeps
// its row), and committed; only then the INI file names the database (section Database)
// and receives the station (section InfoDispositivo). A refusal at any step
// leaves the INI file as it was.
PrimeiraExecucao primeira_execucao(Tdm& dm, const QString& host, const QString& arquivo,
                                   const IdentitySource& identidade = le_identidade_estacao);
