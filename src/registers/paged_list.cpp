/*
 * Builds and reads one page of a filtered, sorted register grid. clausulaFiltro turns the switches
 * and search text into a WHERE text plus an optional LIKE pattern. sqlPagina and sqlContagem wrap
 * the layout's inner selection with that clause. carregaPagina reads the page through dm.MySQL1
 * while a DmBracket lives, counts the whole set only when the page has rows, and reuses a count
 * passed in for the same set. When a later page comes back empty it falls back to the last page
 * that still has rows. textoCelula and textoContagem turn fields and counts into grid text.
 */
#include "registers/paged_list.h"

#include "core/br_number.h"
#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "db/query.h"


namespace PagedList {

namespace {

// The one parameter name the page and count statements share; it is bound only when the clause
// carries a pattern.
const QString kFiltro = QStringLiteral("FILTRO");

// The status switches as the statement sees them: "10" active only, "01"
// inactive only, "11" both; with none the page is always empty.
QString condicaoStatus(const Filtro& f)
{
    if (f.ativos && f.inativos)
        return QStringLiteral("(OP_STATUS IN (0,1))");
    if (f.ativos)
        return QStringLiteral("(OP_STATUS = 1)");
    if (f.inativos)
        return QStringLiteral("(OP_STATUS = 0)");
    return QStringLiteral("(OP_STATUS = 99)");
}

// The leading " AND " lets the text follow the status condition. Both roles on adds nothing.
QString condicaoPapel(const Filtro& f)
{
    if (f.clientes && f.fornecedores)
        return QString();
    if (f.clientes)
        return QStringLiteral(" AND ((OP_CLI = 1))");
    if (f.fornecedores)
        return QStringLiteral(" AND ((OP_FOR = 1))");
    return QStringLiteral(" AND (OP_CLI = 99)");
}

// Entries test TP_MOVTOCAR = 0 and exits test 1. Both on adds nothing.
QString condicaoDirecao(const Filtro& f)
{
    if (f.entradas && f.saidas)
        return QString();
    if (f.entradas)
        return QStringLiteral(" AND (TP_MOVTOCAR = 0)");
    if (f.saidas)
        return QStringLiteral(" AND (TP_MOVTOCAR = 1)");
    return QStringLiteral(" AND (TP_MOVTOCAR = 99)");
}

// The filter text never enters the statement: it is bound as FILTRO, and
// the ESCAPE clause makes its "%" and "_" plain characters.
QString condicaoTexto()
{
    return QStringLiteral(" AND (DSSEARCH COLLATE WIN_PTBR LIKE :FILTRO ESCAPE '\\')");
}

// A column the page's statement lacks reads as 0, so layouts without status, role or direction
// columns still fill the row.
int inteiro(const fb::Query& q, const QString& nome)
{
    return q.hasField(nome) ? static_cast<int>(q.fieldByName(nome).asInteger()) : 0;
}

// The rows of the whole filtered set: asked only when the page has rows.
qint64 contaLinhas(Tdm& dm, const Especificacao& desenho, const Clausula& clausula)
{
    // This is the same query object lePagina uses, so it is closed first and again after. An empty
    // result counts as 0.
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(sqlContagem(desenho, clausula.sql));
    if (clausula.padrao)
        q.paramByName(kFiltro).setText(*clausula.padrao);
    q.open();
    const qint64 total = q.eof() ? 0 : q.fieldByName(QStringLiteral("QTREGS")).asInteger();
    q.close();
    return total;
}

// The set a clause selects: its conditions and the text bound to them.
QString conjuntoDa(const Clausula& clausula)
{
    // Example: clause "WHERE (X)" with pattern "%ab%" gives "WHERE (X)\n%ab%". Sort column,
    // direction and page are not part of it, so paging or re-sorting the same filter keeps the
    // count.
    return clausula.sql + u'\n' + clausula.padrao.value_or(QString());
}

Pagina lePagina(Tdm& dm, const Especificacao& desenho, const Clausula& clausula, const QString& sql, int pagina,
                const std::optional<Contagem>& conhecida)
{
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(sql);
    vinculaPagina(q, clausula, pagina);
    q.open();
    Pagina p;
    p.pagina = pagina;
    const int colunas = static_cast<int>(desenho.colunas.size());
    while (!q.eof()) {
        dados_sg1 linha;
        // Field 0 is taken as the row id whatever the layout's first column shows.
        linha.id = static_cast<qint32>(q.field(0).asInteger());
        linha.status = inteiro(q, QStringLiteral("OP_STATUS"));
        if (desenho.soNaoPadraoEPapeis) {
            linha.opCli = inteiro(q, QStringLiteral("OP_CLI"));
            linha.opFor = inteiro(q, QStringLiteral("OP_FOR"));
        }
        if (desenho.direcao)
            linha.tipo = inteiro(q, QStringLiteral("TP_MOVTOCAR"));
        linha.cor = QString::fromLatin1(linha.status == 0 ? cores_fonte[4] : cores_fonte[2]);
        QStringList textos;
        textos.reserve(colunas);
        // Cells are read by field position, so the layout's columns must follow the order of
        // camposPagina.
        for (int c = 0; c < colunas; ++c)
            textos.append(textoCelula(desenho.colunas[c].celula, q, c));
        p.linhas.append(linha);
        p.celulas.append(textos);
        q.next();
    }
    q.close();
    p.contagem.conjunto = conjuntoDa(clausula);
    if (!p.linhas.isEmpty()) {
        // An empty set counted before has grown since: it is counted again.
        const bool mesmoConjunto
            = conhecida && conhecida->qtregs > 0 && conhecida->conjunto == p.contagem.conjunto;
        // Example: moving from page 1 to page 2 of an unchanged filter passes the page-1 count,
        // which is reused without a COUNT query.
        p.contagem.qtregs = mesmoConjunto ? conhecida->qtregs : contaLinhas(dm, desenho, clausula);
    }
    return p;
}

} // namespace

// Example: " Ab_c d " trims to "Ab_c d" and gives "%ab\_c%d%". Only A–Z are lowered, the three
// escape-worthy characters get a backslash, and each space becomes "%", so words match in order
// with anything between them. The reserve covers every character being escaped plus the two ends.
QString padraoLike(const QString& texto)
{
    QString escapado;
    const QString limpo = texto.trimmed();
    escapado.reserve(limpo.size() * 2 + 2);
    escapado.append(u'%');
    for (QChar c : limpo) {
        if (c >= u'A' && c <= u'Z')
            c = c.toLower();
        if (c == u'%' || c == u'_' || c == u'\\')
            escapado.append(u'\\');
        else if (c == u' ')
            c = u'%';
        escapado.append(c);
    }
    escapado.append(u'%');
    return escapado;
}

Clausula clausulaFiltro(const Especificacao& desenho, const Filtro& filtro)
{
    const bool temTexto = !filtro.texto.trimmed().isEmpty();
    // Every switch on, counting only the switches the layout uses.
    const bool tudo = filtro.ativos && filtro.inativos && (!desenho.soNaoPadraoEPapeis || (filtro.clientes && filtro.fornecedores))
        && (!desenho.direcao || (filtro.entradas && filtro.saidas));
    Clausula c;
    if (temTexto)
        c.padrao = padraoLike(filtro.texto);
    // With nothing to narrow, the client-style layout still excludes the default row and the
    // others get an empty clause.
    if (tudo && !temTexto) {
        if (desenho.soNaoPadraoEPapeis)
            c.sql = QStringLiteral("WHERE (OP_DEFAULT=0)");
        return c;
    }
    const QString texto = temTexto ? condicaoTexto() : QString();
    // Example: client-style layout, active only, both roles, no text gives "WHERE ((OP_DEFAULT=0)
    // AND (OP_STATUS = 1))". The client-style layout adds role conditions and no direction; other
    // layouts add direction only when desenho.direcao is set.
    if (desenho.soNaoPadraoEPapeis)
        c.sql = QStringLiteral("WHERE ((OP_DEFAULT=0) AND ") + condicaoStatus(filtro) + texto + condicaoPapel(filtro)
            + QStringLiteral(")");
    else
        c.sql = QStringLiteral("WHERE (") + condicaoStatus(filtro) + texto
            + (desenho.direcao ? condicaoDirecao(filtro) : QString()) + QStringLiteral(")");
    return c;
}

QString sentidoValido(const QString& sentido)
{
    // Only "ASC" passes; any other text becomes "DESC", so just these two words reach ORDER BY.
    return sentido == QStringLiteral("ASC") ? sentido : QStringLiteral("DESC");
}

namespace {

// What a grid column sorts by: its place in the page's columns, or the
// expression the column names for its order.
QString ordemDaColuna(const Especificacao& desenho, int coluna)
{
    const QString& ordem = desenho.colunas[coluna].ordem;
    // Example: grid column 2 with no expression sorts by "3", the 1-based position in the page's
    // select list.
    return ordem.isEmpty() ? QString::number(coluna + 1) : ordem;
}

} // namespace

QString sqlPagina(const Especificacao& desenho, const QString& clausula, int colunaOrdem, const QString& sentido)
{
    // The requested column is clamped into the layout, so 9 with five columns sorts by column 4
    // and −1 by column 0.
    const int coluna = qBound(0, colunaOrdem, static_cast<int>(desenho.colunas.size()) - 1);
    return QStringLiteral("SELECT FIRST :REGS SKIP :SKIPAR ") + desenho.camposPagina + QStringLiteral(" FROM (")
        + desenho.selecaoInterna + QStringLiteral(") AS T1 ") + clausula + QStringLiteral(" ORDER BY ")
        + ordemDaColuna(desenho, coluna) + u' ' + sentidoValido(sentido) + u';';
}

QString sqlContagem(const Especificacao& desenho, const QString& clausula)
{
    // The same inner selection and clause as the page, so the total matches the set being paged.
    return QStringLiteral("SELECT COUNT(*) AS QTREGS FROM (") + desenho.selecaoInterna + QStringLiteral(") AS T1 ")
        + clausula + u';';
}

void vinculaPagina(fb::Query& q, const Clausula& clausula, int pagina)
{
    q.paramByName(QStringLiteral("REGS")).setInteger(kLinhasPorPagina);
    // Pages below 1 read as page 1. Page 3 skips 2 × kLinhasPorPagina rows. The multiply is done
    // in 64 bits so large page numbers cannot overflow int.
    q.paramByName(QStringLiteral("SKIPAR")).setInteger(static_cast<qint64>(qMax(pagina, 1) - 1) * kLinhasPorPagina);
    if (clausula.padrao)
        q.paramByName(kFiltro).setText(*clausula.padrao);
}

int totalPaginas(qint64 qtregs)
{
    // Rounds up: 2 × kLinhasPorPagina + 1 rows give 3 pages, an exact multiple gives no extra
    // page, and 0 rows give 0.
    return static_cast<int>(qtregs / kLinhasPorPagina + (qtregs % kLinhasPorPagina != 0 ? 1 : 0));
}

Pagina carregaPagina(Tdm& dm, const Especificacao& desenho, const Filtro& filtro, int colunaOrdem,
                     const QString& sentido, int pagina, const std::optional<Contagem>& conhecida)
{
    const Clausula clausula = clausulaFiltro(desenho, filtro);
    const QString sql = sqlPagina(desenho, clausula.sql, colunaOrdem, sentido);
    DmBracket bracket(dm);
    Pagina p = lePagina(dm, desenho, clausula, sql, pagina, conhecida);
    if (p.linhas.isEmpty() && pagina > 1) {
        // The set shrank under the pager: the first page, counted again,
        // tells how many rows are left, and the last of their pages is shown.
        const Pagina primeira = lePagina(dm, desenho, clausula, sql, 1, std::nullopt);
        const int ultima = totalPaginas(primeira.contagem.qtregs);
        // When at most one page remains, the first page already read is returned rather than read
        // again.
        p = ultima > 1 ? lePagina(dm, desenho, clausula, sql, ultima, primeira.contagem) : primeira;
    }
    return p;
}

QString textoCelula(Celula celula, const fb::Query& q, int coluna)
{
    const fb::Field& f = q.field(coluna);
    switch (celula) {
    case Celula::Id:
        // Zero-padded to six digits: 42 gives "000042".
        return QStringLiteral("%1").arg(f.asInteger(), 6, 10, QLatin1Char('0'));
    case Celula::Texto:
        return f.asString().trimmed();
    case Celula::DataHora:
        return f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case Celula::Contagem:
        return QString::number(f.asInteger());
    case Celula::Preco: {
        const QString texto = f.asString().trimmed();
        if (texto.isEmpty())
            return QString();
        QString comVirgula = texto;
        // The field's text uses a decimal point; it is switched to a comma so parseNumberBr reads
        // it, e.g. "1234.5" becomes "1234,5" before formatMoney.
        comVirgula.replace(u'.', u',');
        return formatMoney(parseNumberBr(comVirgula));
    }
    case Celula::NomeIcones:
        return QString(11, u' ') + f.asString().trimmed();
    case Celula::Documento:
        return f.asString().trimmed() + QStringLiteral("  ");
    case Celula::IdRecuado:
        return u' ' + textoCelula(Celula::Id, q, coluna);
    case Celula::TextoRecuado:
        return u' ' + f.asString().trimmed();
    }
    // Reached only for a Celula value outside the cases above.
    return f.asString();
}

QString textoContagem(const Especificacao& desenho, qint64 qtregs, bool vazia)
{
    // vazia takes precedence over qtregs; otherwise 0 or 1 rows give textoUm, and larger counts
    // give the number formatted without decimals followed by sufixoPlural.
    if (vazia)
        return desenho.textoNenhum;
    if (qtregs < 2)
        return desenho.textoUm;
    return formatNumberBr(static_cast<double>(qtregs), 0) + desenho.sufixoPlural;
}

} // namespace PagedList
