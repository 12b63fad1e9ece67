/*
 * Merges one downloaded movement row into MOVTOCAR. procuraGemeo finds the local twin by the row's
 * database of origin (position 0) and its key there (position 1). mesclaMovimento then inserts a
 * new movement or updates the twin, writes the row's child lists through gravaListasFilhas and,
 * for an existing twin, runs the statements sqlPodaMovimento builds from the child keys just
 * written. Column values come from the MOVTOCARS catalogue entry and pass through rows.cabendo
 * before binding. A twin waiting for upload, or changed later than the row, is left untouched, and
 * the merge reports false.
 */
#include "sync/movement_merge.h"

#include "sync/sync_values.h"

using nlohmann::ordered_json;

namespace {

// The row's columns of the movement (positions 2 to 21), by their names.
Valores valoresDoMovimento(const TipoDado& tipo, const ordered_json& linha)
{
    Valores v;
    for (const Coluna& c : tipo.colunas)
        v.emplace_back(c.nome, valorDaColuna(linha, c));
    return v;
}

// Looked up by member name on each call and dereferenced without a null check, so MOVTOCARS must
// stay in the catalogue.
const TipoDado& tipoMovimento()
{
    return *tipoDoMembro("MOVTOCARS");
}

} // namespace

GemeoLocal procuraGemeo(DayRows& rows, qint64 idUnidadeDatabase, qint64 idMovtocarLpk)
{
    // COALESCE turns a Null OP_CHANGED_L into 0, so a twin that was never flagged counts as not
    // waiting for upload.
    fb::Query& q = rows.fixa(QStringLiteral("SELECT ID_MOVTOCAR_L, COALESCE(OP_CHANGED_L, 0) FROM MOVTOCAR WHERE "
                                            "((ID_UNIDADE_DATABASE = :IDUD) AND (ID_MOVTOCAR_LPK = :IDPKL));"));
    q.paramByName(QStringLiteral("IDUD")).setInteger(idUnidadeDatabase);
    q.paramByName(QStringLiteral("IDPKL")).setInteger(idMovtocarLpk);
    q.open();
    // The origin is unique (UQ_MOVTOCAR_ORIGEM): one row or none.
    GemeoLocal g;
    // With no row, g keeps idLocal 0, which mesclaMovimento reads as no twin.
    if (!q.eof()) {
        g.idLocal = q.field(0).asInteger();
        g.opChanged = static_cast<int>(q.field(1).asInteger());
    }
    return g;
}

qint64 insereMovimento(DayRows& rows, const ordered_json& linha)
{
    fb::Query& q = rows.fixa(QStringLiteral(
        "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, ID_MOVTOCAR_LPK, ID_MOVTOCAR_WPK, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, "
        "NM_MOTORISTA, DT_ENTRADA, DT_SAIDA, QT_PESO_ENTRADA, QT_PESO_SAIDA, QT_PESO_LIQUIDO, DS_ENDE_LOGRAD, DS_ENDE_CITYUF, "
        "VL_MULTA, DS_MULTA, OP_PRINTED,OP_STATUSMOV, DS_OBSERVACOES, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) VALUES "
        "(:IDUDB, :IDPKL, :ID_MOVTOCAR_WPK, :TP_MOVTOCAR, :ID_CLIFOR, :ID_VEICULOCLI, :NM_MOTORISTA, :DT_ENTRADA, :DT_SAIDA, "
        ":QT_PESO_ENTRADA, :QT_PESO_SAIDA, :QT_PESO_LIQUIDO, :DS_ENDE_LOGRAD, :DS_ENDE_CITYUF, :VL_MULTA, :DS_MULTA, "
        ":OP_PRINTED, :OP_STATUSMOV, :DS_OBSERVACOES, :OP_STATUS, 0, :DT_ADD, :DT_UPDATE) RETURNING (ID_MOVTOCAR_L);"));
    // Positions 0 and 1 form the origin key and are bound with strictInteger here; the catalogue
    // columns bound in the loop below cover only positions 2 to 21.
    q.paramByName(QStringLiteral("IDUDB")).setInteger(strictInteger(posicao(linha, 0)));
    q.paramByName(QStringLiteral("IDPKL")).setInteger(strictInteger(posicao(linha, 1)));
    for (const auto& [nome, valor] :
         rows.cabendo("MOVTOCAR", "ID_MOVTOCAR_WPK", valoresDoMovimento(tipoMovimento(), linha)))
        q.paramByName(QLatin1String(nome)) = valor;
    q.execSql();
    // RETURNING makes the executed statement yield the new ID_MOVTOCAR_L as field 0; OP_CHANGED_L
    // is written as the literal 0, so the new row does not wait for upload.
    return q.field(0).asInteger();
}

bool atualizaMovimento(DayRows& rows, qint64 idLocal, const ordered_json& linha)
{
    Valores v = rows.cabendo("MOVTOCAR", "ID_MOVTOCAR_WPK", valoresDoMovimento(tipoMovimento(), linha));
    fb::Param chave;
    chave.setInteger(idLocal);
    // The local key joins the values after cabendo, so only the row's own columns go through it;
    // the WHERE clause reads it as :IDPKL.
    v.emplace_back("IDPKL", chave);
    // A row that waits for upload (OP_CHANGED_L 1) is never overwritten, nor
    // one changed later than the version brought: this day's reply may have
    // been fetched before another station uploaded a newer one.
    const fb::Query& q = rows.executaFixa(
        QStringLiteral(
            "UPDATE MOVTOCAR SET ID_MOVTOCAR_WPK = :ID_MOVTOCAR_WPK, TP_MOVTOCAR = :TP_MOVTOCAR, ID_CLIFOR = :ID_CLIFOR, "
            "ID_VEICULOCLI = :ID_VEICULOCLI, NM_MOTORISTA = :NM_MOTORISTA, DT_ENTRADA = :DT_ENTRADA, DT_SAIDA = :DT_SAIDA, "
            "QT_PESO_ENTRADA = :QT_PESO_ENTRADA, QT_PESO_SAIDA = :QT_PESO_SAIDA, QT_PESO_LIQUIDO = :QT_PESO_LIQUIDO, "
            "DS_ENDE_LOGRAD = :DS_ENDE_LOGRAD, DS_ENDE_CITYUF = :DS_ENDE_CITYUF, VL_MULTA = :VL_MULTA, DS_MULTA = :DS_MULTA, "
            "OP_PRINTED = :OP_PRINTED, OP_STATUSMOV = :OP_STATUSMOV, DS_OBSERVACOES = :DS_OBSERVACOES, OP_STATUS = :OP_STATUS, "
            "OP_CHANGED_L = 0, DT_ADD = :DT_ADD, DT_UPDATE = :DT_UPDATE WHERE ((ID_MOVTOCAR_L = :IDPKL) AND "
            "(COALESCE(OP_CHANGED_L, 0) = 0) AND ((DT_UPDATE IS NULL) OR (DT_UPDATE <= :DT_UPDATE)));"),
        v);
    // No affected row means the WHERE guard held the twin back, for instance because OP_CHANGED_L
    // became 1 after procuraGemeo or because its DT_UPDATE is later than the row's.
    return q.rowsAffected() > 0;
}

bool mesclaMovimento(DayRows& rows, const TipoDado& tipo, const ordered_json& linha)
{
    const GemeoLocal gemeo = procuraGemeo(rows, strictInteger(posicao(linha, 0)), strictInteger(posicao(linha, 1)));
    // A twin waiting for upload wins: nothing is written, and the false return tells the caller
    // not to count the row.
    if (gemeo.idLocal != 0 && gemeo.opChanged != 0)
        return false;
    qint64 idLocal = gemeo.idLocal;
    const bool novo = idLocal == 0;
    if (novo)
        idLocal = insereMovimento(rows, linha);
    else if (!atualizaMovimento(rows, idLocal, linha))
        return false;

    fb::Param pai;
    pai.setInteger(idLocal);
    // enviados[f] holds the keys written for child kind f, in tipo.filhos order, and the prune
    // loop below relies on that index match.
    const std::vector<QList<qint64>> enviados = gravaListasFilhas(rows, tipo, linha, pai);
    // A movement inserted just now has no other children to prune.
    if (!novo)
        for (size_t f = 0; f < tipo.filhos.size(); ++f)
            rows.executa(sqlPodaMovimento(tipo.filhos[f].tabela, tipo.filhos[f].chave, enviados[f]), {{"IDPAI", pai}});
    return true;
}
