/*
 * Reads what the yard panel shows inside one database bracket: the two button lists through MySQL1
 * with botoes, then the last-ten grid through MySQL2, formatted for display. The statements are
 * also exposed on their own so they can run outside carrega_patio. prepara_sincronismo_completo
 * writes the full-resync mark and retires the station's SYNC_PATH rows, each statement on its own
 * transaction.
 */
#include "shell/fmmenu_yard.h"

#include "core/dm_bracket.h"
#include "core/param_keys.h"
#include "core/u_dm.h"
#include "core/u_utils.h"

#include <QDate>

namespace {

// Opens the already prepared query, turns each row into a button's ids and plate in the
// statement's order, and closes it again, so the same query can be given a new statement next.
QList<YardButton> botoes(fb::Query& q)
{
    QList<YardButton> list;
    q.open();
    while (!q.eof()) {
        YardButton b;
        b.ids.idMovimento = q.fieldByName(QStringLiteral("ID_MOVTOCAR_L")).asInteger();
        b.ids.idVeiculo = q.fieldByName(QStringLiteral("ID_VEICULOCLI")).asInteger();
        b.placa = q.fieldByName(QStringLiteral("DS_PLACAS")).asString();
        list.append(b);
        q.next();
    }
    q.close();
    return list;
}

} // namespace

QString sqlNoPatio()
{
    // OP_STATUS IS DISTINCT FROM 0 keeps rows whose status is NULL as well; only a status of
    // exactly 0 is left out.
    return QStringLiteral(
        "SELECT M.ID_MOVTOCAR_L, CV.DS_PLACAS, CV.ID_VEICULOCLI FROM MOVTOCAR M JOIN VEICULOCLI CV "
        "ON M.ID_VEICULOCLI = CV.ID_VEICULOCLI WHERE M.OP_STATUSMOV = 0 AND M.OP_STATUS IS DISTINCT FROM 0 "
        "ORDER BY 1 ASC;");
}

QString sqlSaidasHoje()
{
    // The CAST drops the entry's time, so :HOJE selects movements that entered on that date and
    // have OP_STATUSMOV 1, whatever the day they left.
    return QStringLiteral(
        "SELECT M.ID_MOVTOCAR_L, CV.DS_PLACAS, CV.ID_VEICULOCLI FROM MOVTOCAR M JOIN VEICULOCLI CV "
        "ON M.ID_VEICULOCLI = CV.ID_VEICULOCLI WHERE M.OP_STATUSMOV = 1 AND M.OP_STATUS IS DISTINCT FROM 0 "
        "AND CAST(M.DT_ENTRADA AS DATE) = :HOJE ORDER BY M.DT_SAIDA DESC;");
}

QString sqlUltimas()
{
    // FIRST 10 takes the first ten rows after the outer ORDER BY 2 DESC, that is by DT_SAIDA,
    // latest first; OP_STATUS is not filtered, so deleted movements are included.
    return QStringLiteral(
        "SELECT FIRST 10 SKIP 0 T1.* FROM (SELECT T2.* FROM ( SELECT MC.ID_MOVTOCAR_L, MC.DT_SAIDA, MC.DT_UPDATE, "
        "VC.DS_PLACAS, COALESCE(CF.NM_CLIFOR_PREF, CF.NM_CLIFOR) AS NMCLIFOR, MC.OP_STATUS, MC.TP_MOVTOCAR, "
        "MC.OP_CHANGED_L, COALESCE(MC.ID_MOVTOCAR_WPK, 0) AS IDPKW FROM MOVTOCAR MC JOIN VEICULOCLI VC ON "
        "MC.ID_VEICULOCLI = VC.ID_VEICULOCLI                 JOIN CLIFOR CF ON MC.ID_CLIFOR = CF.ID_CLIFOR "
        "WHERE (MC.OP_STATUSMOV = 1) ) AS T2) AS T1 ORDER BY 2 DESC;");
}

YardSnapshot carrega_patio(Tdm& dm)
{
    YardSnapshot snapshot;
    DmBracket bracket(dm);

    // Closed before the new statement is set; botoes closes it again after reading, so the second
    // setSql also finds it closed.
    dm.MySQL1.close();
    dm.MySQL1.setSql(sqlNoPatio());
    snapshot.noPatio = botoes(dm.MySQL1);
    dm.MySQL1.setSql(sqlSaidasHoje());
    // The station's today, not the server's: the server may keep another zone.
    dm.MySQL1.paramByName(QStringLiteral("HOJE")).setDate(QDate::currentDate());
    snapshot.saidasHoje = botoes(dm.MySQL1);

    dm.MySQL2.close();
    dm.MySQL2.setSql(sqlUltimas());
    dm.MySQL2.open();
    while (!dm.MySQL2.eof()) {
        auto field = [&](const char* name) -> const fb::Field& { return dm.MySQL2.fieldByName(QLatin1String(name)); };
        LastMovement row;
        row.registro.idMovimento = field("ID_MOVTOCAR_L").asInteger();
        row.registro.opStatus = static_cast<int>(field("OP_STATUS").asInteger());
        row.registro.opChangedL = static_cast<int>(field("OP_CHANGED_L").asInteger());
        // Deleted movements take the colour at index 4 of cores_fonte, all others the one at index
        // 2.
        row.registro.cor = QString::fromLatin1(row.registro.opStatus == 0 ? cores_fonte[4] : cores_fonte[2]);
        // Example: id 42 becomes "000042"; an id with more than six digits keeps them all.
        row.id = QStringLiteral("%1").arg(row.registro.idMovimento, 6, 10, QChar(u'0'));
        row.saida = field("DT_SAIDA").asDateTime().toString(QStringLiteral("dd/MM hh:mm"));
        row.placa = field("DS_PLACAS").asString().trimmed();
        row.cliente = field("NMCLIFOR").asString().trimmed();
        snapshot.ultimas.append(row);
        dm.MySQL2.next();
    }
    dm.MySQL2.close();
    return snapshot;
}

void prepara_sincronismo_completo(Tdm& dm, int idUnidadeEstacao)
{
    DmBracket bracket(dm);
    dm.MySQL2.close();
    dm.MySQL2.setSql(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES "
                                    "('pDT_LAST_UPDT', '%1') MATCHING (ID_PARAMETRO);")
                         .arg(QLatin1String(kFullResyncMark)));
    dm.MySQL2.execSql();
    // The watermark commits on tr2 before the SYNC_PATH update starts; that update commits
    // separately on tr3.
    dm.tr2.commit();
    dm.MySQL3.close();
    // Only this station's rows are touched: marked inactive and already carried out.
    dm.MySQL3.setSql(QStringLiteral("UPDATE SYNC_PATH SET OP_ATIVO = 0, OP_EFETIVADO = 1 WHERE (ID_UNIDADE_ESTACAO = :IDUU);"));
    dm.MySQL3.paramByName(QStringLiteral("IDUU")).setInteger(idUnidadeEstacao);
    dm.MySQL3.execSql();
    dm.tr3.commit();
}
