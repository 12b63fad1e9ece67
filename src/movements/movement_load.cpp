/*
 * Loads one stored movement into a MovimentoCarregado for the movement window by running its
 * statements in turn on the single shared query dm.MySQL1, inside one DmBracket, and commits tr1
 * only after the last reader returns. The order is fixed: services before the movement, so
 * acrescentaServicoGravado can see whether the stored service is already offered, and classes
 * before the composition, so composition rows can be matched against them. Every reader closes and
 * reopens the shared query, so none keeps a cursor across another. A missing movement, client,
 * vehicle or service row raises MovimentoIncompleto, which leaves carregaMovimento before the
 * commit.
 */
#include "movements/movement_load.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "movements/payment_forms.h"
#include "movements/service_choice.h"

#include <QStringList>

#include <algorithm>

namespace {

// The client's kind, by the movement: it chooses the price table.
QString tipoCadastroDoMovimento()
{
    // The client's kind is looked up through :IDMOV, so every statement that embeds this subquery
    // must have IDMOV bound, even one that does not otherwise filter by movement.
    return QStringLiteral("(SELECT CLI.OP_TIPOCAD FROM CLIFOR CLI JOIN MOVTOCAR MOV ON CLI.ID_CLIFOR = MOV.ID_CLIFOR "
                          "WHERE MOV.ID_MOVTOCAR_L = :IDMOV)");
}

// PRECO and MULTA of service PS in the table of the movement's client, as
// the new entry prices them (EscolhaServico::subconsultaTabelaPreco).
QString precoEMultaDoServico()
{
    // The service is passed as a column reference, not a value, so the subquery correlates with
    // the outer row; the calling query must alias SERVICOCARGA as PS.
    const QString servico = QStringLiteral("PS.ID_SERVICOCARGA");
    // Yields two select-list columns, PRECO then MULTA; sqlServicos and sqlServicoGravado place
    // them third and fourth, and their readers take them by index 2 and 3.
    return QStringLiteral("%1 AS PRECO, %2 AS MULTA")
        .arg(EscolhaServico::subconsultaTabelaPreco("VL_PRECO", servico, tipoCadastroDoMovimento()),
             EscolhaServico::subconsultaTabelaPreco("VL_MULTA", servico, tipoCadastroDoMovimento()));
}

// The active services with a price in either table.
QString sqlServicos()
{
    // Columns by index are 0 id, 1 name, 2 price, 3 fine, as leServicos reads them; the EXISTS
    // drops an active service with no row in SERVICOCARGA_TABPRECO.
    return QStringLiteral("SELECT PS.ID_SERVICOCARGA, PS.NM_SERVICOCARGA, %1 FROM SERVICOCARGA PS "
                          "WHERE PS.OP_STATUS = 1 AND EXISTS (SELECT 1 FROM SERVICOCARGA_TABPRECO PX "
                          "WHERE PX.ID_SERVICOCARGA = PS.ID_SERVICOCARGA) ORDER BY 1 ASC;")
        .arg(precoEMultaDoServico());
}

// Outer joins, so that a missing client, vehicle or service shows as such
// (its key column null) instead of hiding the whole movement.
const QString kMovimento = QStringLiteral(
    "SELECT T.*, IIF(T.IDNOTSHOW = 0, 1, 0) AS OP_SHOW_VLONTICKET FROM ("
    "SELECT M.ID_MOVTOCAR_L, M.TP_MOVTOCAR, M.DT_ADD, M.ID_CLIFOR, C.ID_CLIFOR AS CLIENTE_ACHADO, C.NM_CLIFOR, "
    "M.DT_ENTRADA, M.OP_STATUSMOV, M.OP_STATUS, "
    "COALESCE((SELECT FIRST 1 F.NR_TELEFONE FROM CLIFOR_FONE F WHERE F.ID_CLIFOR = M.ID_CLIFOR "
    "ORDER BY F.ID_CLIFOR_FONE), '') AS TELEFONE1, "
    "COALESCE((SELECT FIRST 1 SKIP 1 F.NR_TELEFONE FROM CLIFOR_FONE F WHERE F.ID_CLIFOR = M.ID_CLIFOR "
    "ORDER BY F.ID_CLIFOR_FONE), '') AS TELEFONE2, "
    "COALESCE(M.DT_SAIDA, DATEADD(30 MINUTE TO M.DT_ENTRADA)) AS DTSAIDA, "
    "COALESCE(M.NM_MOTORISTA, '') AS MOTORISTA, COALESCE(M.DS_OBSERVACOES, '') AS OBSERV, "
    "COALESCE(M.DS_ENDE_LOGRAD, '') AS DSENDELOGRAD, COALESCE(M.DS_ENDE_CITYUF, '') AS DSENDECITYUF, "
    "COALESCE(M.DS_MULTA, '') AS DSMULTA, "
    "COALESCE(S.ID_SERVICOCARGA, 0) AS IDPROD, COALESCE(S.QT_MOVTO2, 0) AS QUANT2, "
    "COALESCE(S.VL_MOVTO, 0) AS VALOIRE, M.ID_VEICULOCLI, V.ID_VEICULOCLI AS VEICULO_ACHADO, "
    "V.DS_PLACAS, CT.NM_VEICULOCLI_CATEG AS CATEGORIA, CL.NM_VEICULOCLI_CLASS AS CLASSIFICACAO, "
    "MA.NM_VEICULOCLI_MARCA AS MARCA, MO.NM_VEICULOCLI_MODELO AS MODELO, "
    "COALESCE(M.VL_MULTA, 0) AS VLMULTA, COALESCE(M.QT_PESO_ENTRADA, 0) AS QTPESOENTRADA, "
    "COALESCE(M.QT_PESO_SAIDA, 0) AS QTPESOSAIDA, COALESCE(M.QT_PESO_LIQUIDO, 0) AS QTPESOLIQUIDO, "
    "COALESCE((SELECT FIRST 1 P.ID_CLIFOR_PARAMADIC FROM CLIFOR_PARAMADIC P WHERE P.ID_CLIFOR = M.ID_CLIFOR "
    "AND P.OP_CLIFOR_PARAMADIC = 'op_show_values'), 0) AS IDNOTSHOW "
    "FROM MOVTOCAR M "
    "LEFT JOIN CLIFOR C ON C.ID_CLIFOR = M.ID_CLIFOR "
    "LEFT JOIN VEICULOCLI V ON V.ID_VEICULOCLI = M.ID_VEICULOCLI "
    "LEFT JOIN VEICULOCLI_CLASS CL ON CL.ID_VEICULOCLI_CLASS = V.ID_VEICULOCLI_CLASS "
    "LEFT JOIN VEICULOCLI_CATEG CT ON CT.ID_VEICULOCLI_CATEG = CL.ID_VEICULOCLI_CATEG "
    "LEFT JOIN VEICULOCLI_MODELO MO ON MO.ID_VEICULOCLI_MODELO = V.ID_VEICULOCLI_MODELO "
    "LEFT JOIN VEICULOCLI_MARCA MA ON MA.ID_VEICULOCLI_MARCA = MO.ID_VEICULOCLI_MARCA "
    "LEFT JOIN MOVTOCAR_SERVCAR S ON S.ID_MOVTOCAR_SERVCAR_L = (SELECT MIN(S1.ID_MOVTOCAR_SERVCAR_L) "
    "FROM MOVTOCAR_SERVCAR S1 WHERE S1.ID_MOVTOCAR_L = M.ID_MOVTOCAR_L) "
    "WHERE M.ID_MOVTOCAR_L = :IDMOV) T;");

// The active classes, and those this movement stored that are not active.
const QString kClasses = QStringLiteral(
    "SELECT C.ID_CLASS_CARGA, C.DS_CLASS_CARGA, C.OP_STATUS FROM CLASS_CARGA C WHERE C.OP_STATUS = 1 "
    "OR C.ID_CLASS_CARGA IN (SELECT MC.ID_CLASS_CARGA FROM MOVTOCAR_CLASS MC WHERE MC.ID_MOVTOCAR_L = :IDMOV) "
    "ORDER BY 1 ASC;");

// Outer joins again: a row whose form or class is unknown stays on the
// window (and in its totals) instead of vanishing from it.
const QString kRecebimentos = QStringLiteral(
    "SELECT MP.ID_MOVTOCAR_PAGTO_L, MP.ID_FORMAPAGTO, COALESCE(FP.DS_FORMAPAGTO, 'Forma ' || MP.ID_FORMAPAGTO) "
    "AS DS_FORMAPAGTO, MP.VL_MOVTOCAR_PAGTO FROM MOVTOCAR_PAGTO MP LEFT JOIN FORMAPAGTO FP "
    "ON MP.ID_FORMAPAGTO = FP.ID_FORMAPAGTO WHERE MP.ID_MOVTOCAR_L = :IDMOV ORDER BY 1 ASC;");

// The outer join keeps a row whose class is gone from CLASS_CARGA (its name then null);
// leComposicao adds a placeholder class for it by the id in column 1.
const QString kComposicao = QStringLiteral(
    "SELECT MC.ID_MOVTOCAR_CLASS_L, MC.ID_CLASS_CARGA, C.DS_CLASS_CARGA, MC.PC_DISTRIBUICAO "
    "FROM MOVTOCAR_CLASS MC LEFT JOIN CLASS_CARGA C ON MC.ID_CLASS_CARGA = C.ID_CLASS_CARGA "
    "WHERE MC.ID_MOVTOCAR_L = :IDMOV ORDER BY 1 ASC;");

// A stored service the price list does not offer: its name, status and
// prices by the same rule.
QString sqlServicoGravado()
{
    // Its columns differ from sqlServicos: 0 name, 1 status, 2 price, 3 fine. It takes :IDPS and
    // also :IDMOV through the embedded price subqueries.
    return QStringLiteral("SELECT PS.NM_SERVICOCARGA, PS.OP_STATUS, %1 FROM SERVICOCARGA PS "
                          "WHERE PS.ID_SERVICOCARGA = :IDPS;")
        .arg(precoEMultaDoServico());
}

// Zero-padded to at least six digits: id 42 gives "000042"; a longer id prints in full.
QString numeroMovimento(qint64 id)
{
    return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
}

// Closing first releases whatever cursor the previous reader left; only IDMOV is bound, so this
// suits statements whose sole parameter is IDMOV.
void abre(fb::Query& q, const QString& sql, qint64 idMovimento)
{
    q.close();
    q.setSql(sql);
    q.paramByName(QStringLiteral("IDMOV")).setInteger(idMovimento);
    q.open();
}

QString texto(const fb::Query& q, const char* coluna)
{
    return q.fieldByName(QString::fromLatin1(coluna)).asString();
}

void leServicos(fb::Query& q, qint64 id, MovimentoCarregado& m)
{
    // Every service appended here carries the inactive flag false, since the statement only
    // returns status 1.
    abre(q, sqlServicos(), id);
    for (; !q.eof(); q.next())
        m.servicos.append({static_cast<int>(q.field(0).asInteger()), q.field(1).asString(), q.field(2).asFloat(),
                           q.field(3).asFloat(), false});
    q.close();
}

// Fills the movement's own columns.
void leMovimento(fb::Query& q, qint64 id, MovimentoCarregado& m)
{
    // Nothing of the movement is copied into m until the row is found and its client, vehicle and
    // service are confirmed.
    abre(q, kMovimento, id);
    if (q.eof())
        throw MovimentoIncompleto(QStringLiteral("MOVIMENTO %1 NÃO ENCONTRADO.").arg(numeroMovimento(id)));
    const auto f = [&q](const char* coluna) -> const fb::Field& { return q.fieldByName(QString::fromLatin1(coluna)); };
    // Builds the exception instead of throwing it, so each check below reads as a single throw.
    const auto incompleto = [id](const QString& falta) {
        return MovimentoIncompleto(
            QStringLiteral("MOVIMENTO %1 INCOMPLETO: %2 não foi encontrado.").arg(numeroMovimento(id), falta));
    };
    // CLIENTE_ACHADO is the joined client's key: null means the LEFT JOIN found no CLIFOR row for
    // M.ID_CLIFOR.
    if (f("CLIENTE_ACHADO").isNull())
        throw incompleto(QStringLiteral("o cliente %1").arg(f("ID_CLIFOR").asInteger()));
    if (f("VEICULO_ACHADO").isNull())
        throw incompleto(QStringLiteral("o veículo %1").arg(f("ID_VEICULOCLI").asInteger()));
    // IDPROD is COALESCEd to 0 when the movement has no MOVTOCAR_SERVCAR row, so 0 means no
    // service.
    if (f("IDPROD").asInteger() == 0)
        throw incompleto(QStringLiteral("o serviço do movimento"));
    m.id = f("ID_MOVTOCAR_L").asInteger();
    m.tipo = static_cast<int>(f("TP_MOVTOCAR").asInteger());
    m.inclusao = f("DT_ADD").asDateTime();
    m.idCliente = static_cast<int>(f("ID_CLIFOR").asInteger());
    m.nomeCliente = texto(q, "NM_CLIFOR");
    m.entrada = f("DT_ENTRADA").asDateTime();
    m.statusMov = static_cast<int>(f("OP_STATUSMOV").asInteger());
    m.status = static_cast<int>(f("OP_STATUS").asInteger());
    // The client's first and second phones by ID_CLIFOR_FONE order; either is '' when absent.
    m.telefone1 = texto(q, "TELEFONE1");
    m.telefone2 = texto(q, "TELEFONE2");
    // DTSAIDA is the stored exit, or entry + 30 minutes while the exit is still null.
    m.saida = f("DTSAIDA").asDateTime();
    m.motorista = texto(q, "MOTORISTA");
    m.observacoes = texto(q, "OBSERV");
    m.logradouro = texto(q, "DSENDELOGRAD");
    m.cidadeUf = texto(q, "DSENDECITYUF");
    m.descricaoMulta = texto(q, "DSMULTA");
    m.idServico = static_cast<int>(f("IDPROD").asInteger());
    m.quantidade = f("QUANT2").asFloat();
    m.valor = f("VALOIRE").asFloat();
    m.placas = texto(q, "DS_PLACAS");
    m.categoria = texto(q, "CATEGORIA");
    m.classificacao = texto(q, "CLASSIFICACAO");
    m.marca = texto(q, "MARCA");
    m.modelo = texto(q, "MODELO");
    m.valorMulta = f("VLMULTA").asFloat();
    m.pesoEntrada = f("QTPESOENTRADA").asFloat();
    m.pesoSaida = f("QTPESOSAIDA").asFloat();
    m.pesoLiquido = f("QTPESOLIQUIDO").asFloat();
    // 1 when the client has no 'op_show_values' parameter row (IDNOTSHOW 0), otherwise 0.
    m.mostraValores = static_cast<int>(f("OP_SHOW_VLONTICKET").asInteger());
    q.close();
}

// The stored service joins the offered ones when the price list left it
// out: marked inactive only when its status says so (a service without any
// price row is active all the same).
void acrescentaServicoGravado(fb::Query& q, MovimentoCarregado& m)
{
    // The stored service is already offered: the list stays as leServicos left it.
    for (const ServicoOferecido& s : m.servicos)
        if (s.id == m.idServico)
            return;
    // Reaching here, the service is inactive or has no price row, so leServicos could not return
    // it.
    q.close();
    q.setSql(sqlServicoGravado());
    // IDMOV is needed by the price subqueries, which choose the table by the movement's client.
    q.paramByName(QStringLiteral("IDMOV")).setInteger(m.id);
    q.paramByName(QStringLiteral("IDPS")).setInteger(m.idServico);
    q.open();
    // No SERVICOCARGA row at all for the stored id: the movement cannot be shown.
    if (q.eof())
        throw MovimentoIncompleto(QStringLiteral("MOVIMENTO %1 INCOMPLETO: o serviço %2 não foi encontrado.")
                                      .arg(numeroMovimento(m.id))
                                      .arg(m.idServico));
    // The inactive flag comes from status alone, so an active service without price rows joins as
    // active.
    m.servicos.append(
        {m.idServico, q.field(0).asString(), q.field(2).asFloat(), q.field(3).asFloat(), q.field(1).asInteger() != 1});
    q.close();
}

void leClasses(fb::Query& q, qint64 id, MovimentoCarregado& m)
{
    // The statement already adds inactive classes this movement stored; the flag marks them by
    // status other than 1.
    abre(q, kClasses, id);
    for (; !q.eof(); q.next())
        m.classes.append(
            {static_cast<int>(q.field(0).asInteger()), q.field(1).asString(), q.field(2).asInteger() != 1});
    q.close();
}

void leRecebimentos(fb::Query& q, qint64 id, MovimentoCarregado& m)
{
    // The list starts from formasPagtoFixas; only stored forms outside it are appended below.
    m.formas = formasPagtoFixas();
    abre(q, kRecebimentos, id);
    for (; !q.eof(); q.next()) {
        const RecebimentoGravado r{q.field(0).asInteger(), static_cast<int>(q.field(1).asInteger()),
                                   q.field(3).asFloat()};
        m.recebimentos.append(r);
        // Matched by id before appending, so several receipts of one unknown form add it once.
        const bool conhecida = std::any_of(m.formas.cbegin(), m.formas.cend(),
                                           [&r](const FormaPagtoItem& f) { return f.id == r.idForma; });
        if (!conhecida)
            m.formas.append({r.idForma, q.field(2).asString(), true});
    }
    q.close();
}

void leComposicao(fb::Query& q, qint64 id, MovimentoCarregado& m)
{
    // Must run after leClasses, whose list it checks and extends.
    abre(q, kComposicao, id);
    for (; !q.eof(); q.next()) {
        const ComposicaoGravada c{q.field(0).asInteger(), static_cast<int>(q.field(1).asInteger()),
                                  q.field(3).asFloat()};
        m.composicao.append(c);
        const bool conhecida = std::any_of(m.classes.cbegin(), m.classes.cend(),
                                           [&c](const ClasseCargaItem& k) { return k.id == c.idClasse; });
        // kClasses already returns every stored class still in CLASS_CARGA, so only an id deleted
        // from it reaches here, shown as "Classe N".
        if (!conhecida) // a class the registers no longer hold
            m.classes.append({c.idClasse, QStringLiteral("Classe %1").arg(c.idClasse), true});
    }
    q.close();
}

} // namespace

QStringList sqlCarregaMovimento()
{
    // Same order as carregaMovimento, without sqlServicoGravado, which also needs :IDPS.
    return {sqlServicos(), kMovimento, kClasses, kRecebimentos, kComposicao};
}

MovimentoCarregado carregaMovimento(Tdm& dm, qint64 idMovimento)
{
    // The bracket spans all six readers, so each runs on the same connection and query object.
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    MovimentoCarregado m;
    leServicos(q, idMovimento, m);
    leMovimento(q, idMovimento, m);
    acrescentaServicoGravado(q, m);
    leClasses(q, idMovimento, m);
    leRecebimentos(q, idMovimento, m);
    leComposicao(q, idMovimento, m);
    // Reached only when no reader threw.
    dm.tr1.commit();
    return m;
}

bool movimentoExcluido(Tdm& dm, qint64 idMovimento)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral("SELECT M.OP_STATUS FROM MOVTOCAR M WHERE M.ID_MOVTOCAR_L = :IDMOV;"));
    q.paramByName(QStringLiteral("IDMOV")).setInteger(idMovimento);
    q.open();
    // True only for an existing row whose status is not null and equals 0; a movement that is not
    // found counts as not deleted.
    const bool excluido = !q.eof() && !q.field(0).isNull() && q.field(0).asInteger() == 0;
    q.close();
    dm.tr1.commit();
    return excluido;
}
