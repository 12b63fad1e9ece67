/*
 * Writes an edited movement back to the database in one transaction and returns the keys of its
 * composition and receipt rows. gravaMovimento runs the steps in a fixed order: the MOVTOCAR row,
 * the service row, the composition rows, then the receipt rows, and finally the commit. Every step
 * reuses the same query, dm.MySQL1, and sets new SQL on it each time. Each step runs through
 * etapa, so an error reaches the caller as a FalhaGravacao that names the step. Any failure rolls
 * the transaction back before the error is rethrown.
 */
#include "movements/movement_store.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/error.h"
#include "db/timestamp.h"
#include "movements/movement_money.h"

#include <QStringList>

#include <functional>

namespace {

void texto(fb::Query& q, const char* nome, const QString& valor)
{
    // An empty text is stored as Null, as the window has always done.
    if (valor.isEmpty())
        q.paramByName(QString::fromLatin1(nome)).setNull();
    else
        q.paramByName(QString::fromLatin1(nome)).setText(valor);
}

// One step of the store: a failure names the step.
void etapa(const QString& nome, const std::function<void()>& passo)
{
    // A FalhaGravacao raised inside a step is rethrown as it is, so its own step and text survive
    // instead of being wrapped a second time. An exception not derived from std::exception is not
    // caught here and passes through unchanged.
    try {
        passo();
    } catch (const FalhaGravacao&) {
        throw;
    } catch (const std::exception& e) {
        throw FalhaGravacao(nome, QString::fromUtf8(e.what()));
    }
}

void atualizaMovimento(fb::Query& q, const MovimentoGravavel& m)
{
    q.setSql(QStringLiteral(
        "UPDATE MOVTOCAR SET NM_MOTORISTA = :MOTORISTA, DT_ENTRADA = :DTIN, DT_SAIDA = :DTOUT, OP_STATUSMOV = :OPSTM, "
        "DS_OBSERVACOES = :OBSERV, DS_ENDE_LOGRAD = :LOGRAD, DS_ENDE_CITYUF = :CITY, TP_MOVTOCAR = :TPES, "
        "VL_MULTA = :VLMUL, DS_MULTA = :DSMUL, QT_PESO_ENTRADA = :PESOENT, QT_PESO_SAIDA = :PESOSAI, "
        "QT_PESO_LIQUIDO = :PESOLIQ, DT_UPDATE = :AGORA, OP_CHANGED_L = 1 WHERE ID_MOVTOCAR_L = :IDMOV;"));
    // The station's clock, not the server's: the server may keep another zone.
    q.paramByName(QStringLiteral("AGORA")).setDateTime(fb::timestampNow());
    texto(q, "MOTORISTA", m.motorista);
    texto(q, "OBSERV", m.observacoes);
    texto(q, "LOGRAD", m.logradouro);
    texto(q, "CITY", m.cidadeUf);
    q.paramByName(QStringLiteral("DTIN")).setDateTime(m.entrada);
    // Without an exit, the exit date goes to Null, the status to 0 and both exit and net weights
    // to 0, so an exit stored earlier is cleared.
    if (m.lancaSaida) {
        q.paramByName(QStringLiteral("DTOUT")).setDateTime(m.saida);
        q.paramByName(QStringLiteral("OPSTM")).setInteger(1);
        q.paramByName(QStringLiteral("PESOSAI")).setDouble(m.pesoSaida);
        q.paramByName(QStringLiteral("PESOLIQ")).setDouble(m.pesoLiquido);
    } else {
        q.paramByName(QStringLiteral("DTOUT")).setNull();
        q.paramByName(QStringLiteral("OPSTM")).setInteger(0);
        q.paramByName(QStringLiteral("PESOSAI")).setDouble(0);
        q.paramByName(QStringLiteral("PESOLIQ")).setDouble(0);
    }
    q.paramByName(QStringLiteral("PESOENT")).setDouble(m.pesoEntrada);
    q.paramByName(QStringLiteral("TPES")).setInteger(m.tipo);
    // The fine is held in cents and stored as deCentavos(multaCentavos).
    q.paramByName(QStringLiteral("VLMUL")).setDouble(deCentavos(m.multaCentavos));
    texto(q, "DSMUL", m.descricaoMulta);
    q.paramByName(QStringLiteral("IDMOV")).setInteger(m.id);
    q.execSql();
    // A missing movement affects zero rows, and that fails the store before any child row is
    // touched.
    if (q.rowsAffected() != 1)
        throw FalhaGravacao(QStringLiteral("Movimento"), QStringLiteral("o movimento não foi encontrado"));
}

// Sets every MOVTOCAR_SERVCAR row of the movement to these values. The count of rows affected is
// not checked.
void atualizaServico(fb::Query& q, const MovimentoGravavel& m)
{
    q.setSql(QStringLiteral(
        "UPDATE MOVTOCAR_SERVCAR SET ID_SERVICOCARGA = :IDPS, QT_MOVTO2 = :QT, VL_MOVTO = :VL WHERE ID_MOVTOCAR_L = :IDM;"));
    q.paramByName(QStringLiteral("IDPS")).setInteger(m.idServico);
    q.paramByName(QStringLiteral("QT")).setDouble(m.quantidade);
    q.paramByName(QStringLiteral("VL")).setDouble(deCentavos(m.valorCentavos));
    q.paramByName(QStringLiteral("IDM")).setInteger(m.id);
    q.execSql();
}

void apaga(fb::Query& q, const QString& tabela, const QString& chave, const QList<qint64>& ids)
{
    // An empty list would produce "IN ()", so the function returns without running anything.
    if (ids.isEmpty())
        return;
    // The table and key come from this file. The ids are written as integers through
    // listaDeChaves.
    q.setSql(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3);").arg(tabela, chave, listaDeChaves(ids)));
    q.execSql();
}

// Another station's synchronisation may have removed a row this window still
// shows; writing "nothing" there would lose the operator's row while the
// store reports success.
void exigeUmaLinha(const fb::Query& q, const QString& etapaNome)
{
    if (q.rowsAffected() != 1)
        throw FalhaGravacao(etapaNome,
                            QStringLiteral("uma linha deste movimento não existe mais nesta estação. "
                                           "Feche o movimento e abra-o de novo."));
}

// Deletes through the IN form and does not check the row count, so a row that is already gone is
// not an error.
void apagaUma(fb::Query& q, const QString& tabela, const QString& chave, qint64 id)
{
    apaga(q, tabela, chave, {id});
}

// Each window row becomes an UPDATE, an INSERT or a DELETE. A row with a percentage and a key is
// updated. A row with a percentage and no key is inserted. A row at 0 % or below is deleted if it
// was stored. The returned list follows m.composicao position by position.
QList<qint64> gravaComposicao(fb::Query& q, const MovimentoGravavel& m)
{
    QList<qint64> chaves;
    for (const ComposicaoGravavel& linha : m.composicao) {
        qint64 chave = linha.idGravado;
        // The whole percentage is stored as a fraction, for example 25 becomes 0.25.
        const double participacao = linha.percentual / 100.0;
        if (linha.percentual > 0 && chave != 0) {
            q.setSql(QStringLiteral("UPDATE MOVTOCAR_CLASS SET ID_MOVTOCAR_L = :IDM, ID_CLASS_CARGA = :IDCC, "
                                    "PC_DISTRIBUICAO = :PCD WHERE ID_MOVTOCAR_CLASS_L = :IDMC;"));
            q.paramByName(QStringLiteral("IDMC")).setInteger(chave);
        } else if (linha.percentual > 0) {
            q.setSql(QStringLiteral("INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) "
                                    "VALUES (:IDM, :IDCC, :PCD) RETURNING ID_MOVTOCAR_CLASS_L;"));
        } else {
            if (chave != 0)
                apagaUma(q, QStringLiteral("MOVTOCAR_CLASS"), QStringLiteral("ID_MOVTOCAR_CLASS_L"), chave);
            chaves.append(0);
            // Skips the parameter binding below, because the query now holds the DELETE.
            continue;
        }
        q.paramByName(QStringLiteral("IDM")).setInteger(m.id);
        q.paramByName(QStringLiteral("IDCC")).setInteger(linha.idClasse);
        q.paramByName(QStringLiteral("PCD")).setDouble(participacao);
        q.execSql();
        // The key of a new row comes back through RETURNING as field 0. An updated row must have
        // hit exactly one row.
        if (chave == 0)
            chave = q.field(0).asInteger();
        else
            exigeUmaLinha(q, QStringLiteral("Composição da carga"));
        chaves.append(chave);
    }
    return chaves;
}

// No amount deletes a row here. Every receipt row is updated when it has a key and inserted when
// it does not.
QList<qint64> gravaRecebimentos(fb::Query& q, const MovimentoGravavel& m)
{
    QList<qint64> chaves;
    for (const RecebimentoGravavel& linha : m.recebimentos) {
        qint64 chave = linha.idGravado;
        if (chave != 0) {
            q.setSql(QStringLiteral("UPDATE MOVTOCAR_PAGTO SET ID_FORMAPAGTO = :IDFP, VL_MOVTOCAR_PAGTO = :VL "
                                    "WHERE ID_MOVTOCAR_PAGTO_L = :IDMP;"));
            q.paramByName(QStringLiteral("IDMP")).setInteger(chave);
        } else {
            q.setSql(QStringLiteral("INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) "
                                    "VALUES (:IDM, :IDFP, :VL) RETURNING ID_MOVTOCAR_PAGTO_L;"));
            // IDM is bound only for the INSERT, because the UPDATE has no :IDM parameter.
            q.paramByName(QStringLiteral("IDM")).setInteger(m.id);
        }
        q.paramByName(QStringLiteral("IDFP")).setInteger(linha.idForma);
        q.paramByName(QStringLiteral("VL")).setDouble(deCentavos(linha.centavos));
        q.execSql();
        if (chave == 0)
            chave = q.field(0).asInteger();
        else
            exigeUmaLinha(q, QStringLiteral("Recebimentos"));
        chaves.append(chave);
    }
    return chaves;
}

} // namespace

// For example, {4, 9} becomes "4, 9".
QString listaDeChaves(const QList<qint64>& chaves)
{
    QStringList textos;
    for (qint64 chave : chaves)
        textos.append(QString::number(chave));
    return textos.join(QStringLiteral(", "));
}

ChavesGravadas gravaMovimento(Tdm& dm, const MovimentoGravavel& m)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    ChavesGravadas chaves;
    try {
        // Closes any result set left open before the first setSql.
        q.close();
        etapa(QStringLiteral("Movimento"), [&] { atualizaMovimento(q, m); });
        etapa(QStringLiteral("Serviço"), [&] { atualizaServico(q, m); });
        etapa(QStringLiteral("Composição da carga"), [&] {
            apaga(q, QStringLiteral("MOVTOCAR_CLASS"), QStringLiteral("ID_MOVTOCAR_CLASS_L"), m.removidasComposicao);
            chaves.composicao = gravaComposicao(q, m);
        });
        etapa(QStringLiteral("Recebimentos"), [&] {
            apaga(q, QStringLiteral("MOVTOCAR_PAGTO"), QStringLiteral("ID_MOVTOCAR_PAGTO_L"), m.removidosRecebimentos);
            chaves.recebimentos = gravaRecebimentos(q, m);
        });
        // Committing inside etapa means a failed commit is reported as "Confirmação".
        etapa(QStringLiteral("Confirmação"), [&] { dm.tr1.commit(); });
    } catch (...) {
        try {
            // An error during the rollback is dropped, so the error rethrown is the one that
            // stopped the store.
            dm.tr1.rollback();
        } catch (...) {
        }
        throw;
    }
    // The keys reach the caller only after a successful commit.
    return chaves;
}
