#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// What the movement window shows and edits, as plain records: the load
// routine fills MovimentoCarregado from the database, the window turns its
// controls into MovimentoDigitado, the checks turn that into
// MovimentoGravavel, and the store writes it.

// An item of the service combo (dados_idps): the service with the price and
// fine of the client's price table. An item that is inactive, or has no
// price in that table, is offered only because the movement stored it.
struct ServicoOferecido {
    int id = 0;
    QString nome;
    double preco = 0;
    double multa = 0;
    bool inativo = false;
};

// A load class of the composition combos (dadoscls).
struct ClasseCargaItem {
    int id = 0;
    QString descricao;
    bool inativa = false;
};

// A payment form of the receipt combos (dadosrec).
struct FormaPagtoItem {
    int id = 0;
    QString nome;
    bool inativa = false;
};

// A stored receipt row (MOVTOCAR_PAGTO) and composition row (MOVTOCAR_CLASS).
struct RecebimentoGravado {
    qint64 id = 0;
    int idForma = 0;
    double valor = 0;
};

struct ComposicaoGravada {
    qint64 id = 0;
    int idClasse = 0;
    double participacao = 0; // PC_DISTRIBUICAO, 0 to 1
};

// One movement as load_movimento reads it.
struct MovimentoCarregado {
    qint64 id = 0;
    int tipo = 0; // TP_MOVTOCAR: 0 "Entrada", anything else "Saída"
    QDateTime inclusao;
    int idCliente = 0;
    QString nomeCliente;
    QString telefone1;
    QString telefone2;
    QDateTime entrada;
    QDateTime saida; // the stored exit, or the entry + 30 minutes
    int statusMov = 0;
    int status = 1;
    QString motorista;
    QString observacoes;
    QString logradouro;
    QString cidadeUf;
    QString descricaoMulta;
    int idServico = 0;
    double quantidade = 0;
    double valor = 0;
    QString placas;
    QString categoria;
    QString classificacao;
    QString marca;
    QString modelo;
    double valorMulta = 0;
    double pesoEntrada = 0;
    double pesoSaida = 0;
    double pesoLiquido = 0;
    int mostraValores = 1;

    QList<ServicoOferecido> servicos;
    QList<ClasseCargaItem> classes;
    QList<FormaPagtoItem> formas;
    QList<RecebimentoGravado> recebimentos;
    QList<ComposicaoGravada> composicao;
};

// The window's rows as typed: texts where the operator types, ids where a
// combo chose (0 = the text names no item).
struct ComposicaoDigitada {
    qint64 idGravado = 0;
    int idClasse = 0;
    QString percentual;
};

struct RecebimentoDigitado {
    qint64 idGravado = 0;
    int idForma = 0;
    QString valor;
};

struct MovimentoDigitado {
    qint64 id = 0;
    bool lancaSaida = false;
    bool tipoEntrada = true;
    // Both weights taken (typed mode: both edits filled; scale mode: both read).
    bool pesosCompletos = false;
    // Every weight text reads as a weight (typed mode; lePesoDigitado).
    bool pesosLegiveis = true;
    double pesoEntrada = 0;
    double pesoSaida = 0;
    QDateTime entrada;
    QDateTime saida;
    // The station's clock as the store runs (zone-less, as the entry and
    // the exit): an exit is never later.
    QDateTime agora;
    int idServico = 0;
    QString quantidade;
    QString valor;
    qint64 multaCentavos = 0;
    QString descricaoMulta;
    QString motorista;
    QString observacoes;
    QString logradouro;
    QString cidadeUf;
    QList<ComposicaoDigitada> composicao;
    QList<RecebimentoDigitado> recebimentos;
    QList<qint64> removidasComposicao;   // dels_cls
    QList<qint64> removidosRecebimentos; // dels_recs
};

// A movement that passed every check: numbers only, money in cents,
// shares in whole percentages.
struct ComposicaoGravavel {
    qint64 idGravado = 0;
    int idClasse = 0;
    int percentual = 0; // 0 to 100
};

struct RecebimentoGravavel {
    qint64 idGravado = 0;
    int idForma = 0;
    qint64 centavos = 0;
};

struct MovimentoGravavel {
    qint64 id = 0;
    bool lancaSaida = false;
    int tipo = 0;
    double pesoEntrada = 0;
    double pesoSaida = 0;
    double pesoLiquido = 0;
    QDateTime entrada;
    QDateTime saida;
    int idServico = 0;
    double quantidade = 0;
    qint64 valorCentavos = 0;
    qint64 multaCentavos = 0;
    QString descricaoMulta;
    QString motorista;
    QString observacoes;
    QString logradouro;
    QString cidadeUf;
    QList<ComposicaoGravavel> composicao;
    QList<RecebimentoGravavel> recebimentos;
    QList<qint64> removidasComposicao;
    QList<qint64> removidosRecebimentos;
};
