/*
 * Describes the latest-entries list as a static PagedList specification and performs the soft
 * delete of a movement. The delete marks the row inactive inside MySQL1's transaction tr1. It asks
 * the user while that change is still uncommitted, then commits or rolls back. Both exception
 * paths roll back before rethrowing.
 */
#include "movements/latest_entries.h"

#include "core/u_dm.h"
#include "db/query.h"
#include "db/timestamp.h"

namespace UltimosLancamentos {

const PagedList::Especificacao& movimentos()
{
    using PagedList::Celula;
    constexpr Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
    // Inner joins: a movement whose vehicle or client row is missing is not listed.
    static const PagedList::Especificacao desenho{
        QStringLiteral(
            "SELECT M.ID_MOVTOCAR_L, V.DS_PLACAS, C.NM_CLIFOR COLLATE WIN_PTBR AS NM_CLIFOR, M.DT_SAIDA, M.DT_UPDATE, "
            "M.OP_STATUS, M.TP_MOVTOCAR, "
            "CAST(M.ID_MOVTOCAR_L AS VARCHAR(9)) || ' ' || V.DS_PLACAS || ' ' || C.NM_CLIFOR || ' ' "
            "|| COALESCE(C.NM_CLIFOR_PREF, '') || ' ' || COALESCE(M.DS_OBSERVACOES, '') AS DSSEARCH "
            "FROM MOVTOCAR M JOIN VEICULOCLI V ON V.ID_VEICULOCLI = M.ID_VEICULOCLI "
            "JOIN CLIFOR C ON C.ID_CLIFOR = M.ID_CLIFOR WHERE M.OP_STATUSMOV = 1"),
        QStringLiteral("T1.ID_MOVTOCAR_L, T1.DS_PLACAS, T1.NM_CLIFOR, T1.DT_SAIDA, T1.DT_UPDATE, T1.OP_STATUS, T1.TP_MOVTOCAR"),
        {
            {QStringLiteral("#"), 70, kEsquerda, QStringLiteral("ID da movimentação, gerado automaticamente pelo sistema"),
             Celula::IdRecuado},
            {QStringLiteral("Veículo"), 69, kEsquerda, QStringLiteral("Placa do veículo"), Celula::TextoRecuado},
            {QStringLiteral("Cliente"), 160, kEsquerda, QStringLiteral("Nome do cliente"), Celula::Texto},
            {QStringLiteral("Data/hora saída"), 101, Qt::AlignCenter,
             QStringLiteral("Data/hora em que foi realizada a saída do veículo do pátio"), Celula::DataHora},
            {QStringLiteral("Editado"), 102, Qt::AlignCenter, QStringLiteral("Data da última edição do registro"),
             Celula::DataHora},
        },
        false,
        QStringLiteral("Movim&entações:"),
        QStringLiteral("nenhuma movimentação"),
        QStringLiteral("1 movimentação"),
        QStringLiteral(" movimentações"),
        QSize(521, 461),
        true,
    };
    return desenho;
}

QString perguntaExclusao(int idMovimento)
{
    // Pads the id to six digits with zeros: 42 gives "000042".
    return QStringLiteral("CONFIRMA A EXCLUSÃO DO MOVIMENTO Nº %1 ?").arg(idMovimento, 6, 10, QLatin1Char('0'));
}

Exclusao excluiMovimento(Tdm& dm, bool podeExcluir, int idMovimento, const std::function<bool(const QString&)>& confirma)
{
    // Without permission nothing runs, not even the close of the query.
    if (!podeExcluir)
        return Exclusao::SemPermissao;
    fb::Query& q = dm.MySQL1;
    try {
        q.close();
        q.setSql(QStringLiteral("UPDATE MOVTOCAR SET OP_STATUS = 0, DT_UPDATE = :AGORA, OP_CHANGED_L = 1 "
                                "WHERE ID_MOVTOCAR_L = :IDMOV;"));
        q.paramByName(QStringLiteral("AGORA")).setDateTime(fb::timestampNow());
        q.paramByName(QStringLiteral("IDMOV")).setInteger(idMovimento);
        q.execSql();
    } catch (...) {
        // A failing rollback is swallowed so that the update's own error is the one rethrown.
        try {
            dm.tr1.rollback();
        } catch (...) {
        }
        throw;
    }
    bool sim = false;
    try {
        // The changed row stays uncommitted for as long as the question is open.
        sim = confirma(perguntaExclusao(idMovimento));
    } catch (...) {
        // If the question itself throws, the update is undone before the exception leaves.
        dm.tr1.rollback();
        throw;
    }
    if (!sim) {
        dm.tr1.rollback();
        return Exclusao::Desistiu;
    }
    // Only an explicit yes commits; DT_UPDATE then holds the time taken before the question was
    // shown.
    dm.tr1.commit();
    return Exclusao::Confirmada;
}

} // namespace UltimosLancamentos
