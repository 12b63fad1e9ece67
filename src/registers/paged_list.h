#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <utility>

class Tdm;

namespace fb {
class Query;
}

// The paged list of a register: a statement that pages on the database
// server (FIRST/SKIP) in an order an index gives, so a page reads its 15
// rows whatever the size of the register, and a count of the filtered set
// that reads no column it does not filter on. A count over the window
// (COUNT(1) OVER ()) would make the engine read, sort and keep the whole
// set for every page. Everything here works without a window; the list
// windows only show what it reads.
namespace PagedList {

inline constexpr int kLinhasPorPagina = 15;

// The record behind one grid row.
struct dados_sg1 {
    qint32 id = 0;       // the register's key
    qint32 status = 0;   // OP_STATUS: 1 active, 0 inactive
    qint32 opCli = 0;    // client list only: OP_CLI
    qint32 opFor = 0;    // client list only: OP_FOR
    qint32 tipo = 0;     // movements only: TP_MOVTOCAR, 0 entry, 1 exit
    QString cor;         // text colour, six hex digits: grey for inactive rows, else black
};

// How a column's value becomes its cell text.
enum class Celula {
    Id,          // six digits with leading zeros
    Texto,       // trimmed
    DataHora,    // "dd/mm/yyyy hh:nn", empty when null
    Contagem,    // an integer in the mask "0"
    Preco,       // a price kept as text: empty stays empty, else "#,##0.00"
    NomeIcones,  // 11 blanks (room for the client and supplier icons), then the trimmed text
    Documento,   // the trimmed text followed by 2 blanks
    IdRecuado,   // a blank, then the id as six digits
    TextoRecuado, // a blank, then the trimmed text
};

struct Coluna {
    Coluna(QString titulo_, int largura_, Qt::Alignment alinhamento_, QString dica_, Celula celula_ = Celula::Texto,
           QString ordem_ = {})
        : titulo(std::move(titulo_))
        , largura(largura_)
        , alinhamento(alinhamento_)
        , dica(std::move(dica_))
        , celula(celula_)
        , ordem(std::move(ordem_))
    {
    }
    QString titulo;
    int largura = 0;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QString dica; // the title's hint
    Celula celula = Celula::Texto;
    // What a click on the title sorts by when it is not the column as shown
    // (a price shown as text sorts by its value); empty: the column itself.
    QString ordem;
};

// What one register's list shows and how.
struct Especificacao {
    // The inner select: the register's own columns, those of the tables its
    // rows cannot be listed without, OP_STATUS, DSSEARCH and (client list)
    // OP_CLI and OP_FOR. No column of it is a subquery: the engine walks an
    // index through a derived table only when it has none, and the count
    // would pay for it on every row. A name column is selected COLLATE
    // WIN_PTBR, so it sorts as a Brazilian reads it (blind to case and
    // accents), and its index is on that same expression.
    QString selecaoInterna;
    // The columns the page reads: the grid's in order (a value counted or
    // looked up in another table is a subquery here, run for the page's
    // rows only), then OP_STATUS (and OP_CLI, OP_FOR). DSSEARCH is left
    // inside: only the filter reads it.
    QString camposPagina;
    QList<Coluna> colunas;
    // The client list never shows the default client, and filters by role.
    bool soNaoPadraoEPapeis = false;
    QString rotuloGrade;    // the grid's label, with its mnemonic
    QString textoNenhum;    // "nenhuma classificação"
    QString textoUm;        // "1 registro"
    QString sufixoPlural;   // " classificações"
    QSize tamanho;          // the window's client size as designed
    // The movements' browser also filters by direction (entries, exits)
    // and reads TP_MOVTOCAR.
    bool direcao = false;
};

// The switches and the text that narrow the list.
struct Filtro {
    bool ativos = true;
    bool inativos = false;
    bool clientes = true;     // client list only
    bool fornecedores = true; // client list only
    QString texto;
    bool entradas = true; // movements only
    bool saidas = true;   // movements only
};

// The WHERE clause and the pattern its parameter FILTRO takes (none when the
// clause has no text condition).
struct Clausula {
    QString sql;
    std::optional<QString> padrao;
};

// The typed filter as a LIKE pattern: letters A to Z lower-cased, trimmed,
// "%", "_" and the escape character "\" taken literally, every blank made
// "%" (so the words match in order with anything between them), and the
// whole wrapped in "%".
QString padraoLike(const QString& texto);

Clausula clausulaFiltro(const Especificacao& desenho, const Filtro& filtro);

// "ASC" stays "ASC"; anything else is "DESC".
QString sentidoValido(const QString& sentido);

// The page statement: parameters REGS, SKIPAR and, with a text condition, FILTRO.
QString sqlPagina(const Especificacao& desenho, const QString& clausula, int colunaOrdem, const QString& sentido);

// The count of the filtered set (QTREGS): parameter FILTRO with a text condition.
QString sqlContagem(const Especificacao& desenho, const QString& clausula);

// Binds the page statement's parameters.
void vinculaPagina(fb::Query& q, const Clausula& clausula, int pagina);

// The count of a filtered set as it was read: the set (the filter's clause
// and its bound text) and its rows.
struct Contagem {
    QString conjunto;
    qint64 qtregs = 0;
};

struct Pagina {
    int pagina = 1;              // the page read
    QList<dados_sg1> linhas;     // at most 15
    QList<QStringList> celulas;  // the cell texts of each row
    Contagem contagem;           // the whole filtered set and its rows
};

// Reads one page inside the data module's connection bracket, on MySQL1.
// A page past the last one (rows removed by another station since the
// pager was drawn) reads the last page instead. The count is one pass over
// the whole filtered set, the dearest part of a page over a large register:
// `conhecida`, the count of an earlier page, is taken instead when it counted
// the same set (a page turn or a sort click); otherwise the set is counted.
Pagina carregaPagina(Tdm& dm, const Especificacao& desenho, const Filtro& filtro, int colunaOrdem,
                     const QString& sentido, int pagina, const std::optional<Contagem>& conhecida = std::nullopt);

// Pages of a filtered set of qtregs rows.
int totalPaginas(qint64 qtregs);

// The cell text of a value.
QString textoCelula(Celula celula, const fb::Query& q, int coluna);

// The count text: "none", "one" or the number grouped ("#,##0") with the plural suffix.
QString textoContagem(const Especificacao& desenho, qint64 qtregs, bool vazia);

// The four registers, as their lists show them.
const Especificacao& classesCarga();
const Especificacao& veiculos();
const Especificacao& servicos();
const Especificacao& clientes();

} // namespace PagedList
