/*
 * Picks the services a new entry may use. load_ps reads three things in one query: the client's
 * type, the vehicle's category and class, and the free disposal used this month. It passes them to
 * servicosPermitidos, then loads the allowed active services with prices from the shared price
 * sub-select. Volumes are compared as whole hundredths of m³, from the database sum to this
 * entry's quantity.
 */
#include "movements/service_choice.h"

#include "core/br_number.h"
#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/query.h"

#include <QDate>
#include <QStringList>

#include <cmath>

namespace EscolhaServico {

qint64 centesimos(double metrosCubicos)
{
    // llround rounds half away from zero: 0.125 m³ gives 13 hundredths, and a 1.0 that a sum left
    // a hair off still gives exactly 100.
    return std::llround(metrosCubicos * 100.0);
}

QList<int> servicosPermitidos(int tipoCadastro, int categoria, int classe, qint64 centesimosNoMes,
                              qint64 centesimosDaEntrada, QString* mensagem)
{
    if (mensagem)
        mensagem->clear();
    // A person always gets services 5, 6 and 12, and gets the free disposal 7 only while this
    // month's volume plus this entry stays within the limit. Example: 60 used and 40 typed make
    // 100, so 7 is offered. With 41 typed the total is 101, 7 is dropped and mensagem reads
    // "VOLUME ACUMULADO NO MÊS: 1,01 m3".
    if (tipoCadastro == 0) {
        const qint64 total = centesimosNoMes + centesimosDaEntrada;
        if (total <= kLimiteGratuitoCentesimos)
            return {5, 6, kServicoGratuito, 12};
        if (mensagem)
            *mensagem = QStringLiteral("VOLUME ACUMULADO NO MÊS: ") + formatNumberBr(static_cast<double>(total) / 100.0, 2)
                + QStringLiteral(" m3");
        return {5, 6, 12};
    }
    // Types other than 0 and 1 get an empty list, which load_ps turns into the no-services text.
    if (tipoCadastro != 1)
        return {};
    // A company vehicle in category 1 gets the one service its class fixes, plus 12. Other
    // categories, and classes outside 0..5, fall through to the full company list.
    if (categoria == 1) {
        switch (classe) {
        case 0:
            return {1, 12};
        case 1:
            return {2, 12};
        case 2:
            return {4, 12};
        case 3:
            return {3, 12};
        case 4:
            return {8, 12};
        case 5:
            return {9, 12};
        default:
            break;
        }
    }
    return {1, 2, 3, 4, 8, 9, 12};
}

QString subconsultaTabelaPreco(const char* coluna, const QString& servico, const QString& tipoCadastro)
{
    // FIRST 1 with this ORDER BY takes the client's own table first (key 0 before 1), then the
    // lowest table id. COALESCE gives 0 when the service has no price row at all. The arguments
    // are pasted into the SQL as they are, so each must already be a valid SQL expression.
    return QStringLiteral("COALESCE((SELECT FIRST 1 PT.%1 FROM SERVICOCARGA_TABPRECO PT "
                          "WHERE PT.ID_SERVICOCARGA = %2 ORDER BY CASE WHEN PT.ID_TABPRECO = "
                          "(CASE %3 WHEN 1 THEN 1 ELSE 2 END) THEN 0 ELSE 1 END, PT.ID_TABPRECO), 0)")
        .arg(QLatin1String(coluna), servico, tipoCadastro);
}

QString subconsultaPreco(const QString& servico)
{
    // The client type comes from a sub-select on :IDCLI, so any statement that uses this text must
    // bind IDCLI.
    return subconsultaTabelaPreco("VL_PRECO", servico,
                                  QStringLiteral("(SELECT CT.OP_TIPOCAD FROM CLIFOR CT WHERE CT.ID_CLIFOR = :IDCLI)"));
}

QString textoSemServicos()
{
    return QStringLiteral("NENHUM PRODUTO/SERVIÇO PERMITIDO PARA ESTA ENTRADA");
}

Lista load_ps(Tdm& dm, int idCliFor, int idVeiculo, double quantidade)
{
    // The bracket lives until load_ps returns, so both queries on the shared MySQL1 run inside it.
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    // MySQL1 belongs to the data module and may still be open from another use, so it is closed
    // before its SQL is replaced.
    q.close();
    // The month's free volume counts valid movements only, summed in
    // hundredths so that 0.1 + 0.2 + 0.7 is exactly 1.
    q.setSql(QStringLiteral(
        "SELECT C.OP_TIPOCAD, COALESCE((SELECT VCLS.ID_VEICULOCLI_CATEG FROM VEICULOCLI CV JOIN VEICULOCLI_CLASS VCLS "
        "ON CV.ID_VEICULOCLI_CLASS = VCLS.ID_VEICULOCLI_CLASS WHERE CV.ID_VEICULOCLI = :IDCV),0) AS CAT, "
        "COALESCE((SELECT CV.ID_VEICULOCLI_CLASS FROM VEICULOCLI CV WHERE CV.ID_VEICULOCLI = :IDCV),0) AS CLASS, "
        "COALESCE((SELECT SUM(CAST(ROUND(MP.QT_MOVTO2 * 100, 0) AS BIGINT)) FROM MOVTOCAR_SERVCAR MP "
        "JOIN MOVTOCAR M ON MP.ID_MOVTOCAR_L = M.ID_MOVTOCAR_L WHERE M.ID_CLIFOR = :IDCLI AND M.OP_STATUS = 1 "
        "AND MP.ID_SERVICOCARGA = 7 AND EXTRACT(YEAR FROM M.DT_ENTRADA) = EXTRACT(YEAR FROM CAST(:HOJE AS DATE)) "
        "AND EXTRACT(MONTH FROM M.DT_ENTRADA) = EXTRACT(MONTH FROM CAST(:HOJE AS DATE))),0) AS CTFREEMES "
        "FROM CLIFOR C WHERE C.ID_CLIFOR = :IDCLI;"));
    q.paramByName(QStringLiteral("IDCLI")).setInteger(idCliFor);
    q.paramByName(QStringLiteral("IDCV")).setInteger(idVeiculo);
    // The station's month, not the server's: the server may keep another zone.
    q.paramByName(QStringLiteral("HOJE")).setDate(QDate::currentDate());
    q.open();
    Lista lista;
    QList<int> permitidos;
    // A client id with no row leaves permitidos empty, and the operator gets the no-services text
    // below.
    if (!q.eof())
        permitidos = servicosPermitidos(static_cast<int>(q.field(0).asInteger()), static_cast<int>(q.field(1).asInteger()),
                                        static_cast<int>(q.field(2).asInteger()), q.field(3).asInteger(),
                                        centesimos(quantidade), &lista.mensagem);
    q.close();
    if (permitidos.isEmpty()) {
        // Never an empty IN (): nothing to offer, and the operator is told.
        lista.mensagem = textoSemServicos();
        return lista;
    }
    // The ids come only from servicosPermitidos's fixed lists, so joining them into the IN list
    // puts only numbers into the SQL.
    QStringList ids;
    for (int id : permitidos)
        ids.append(QString::number(id));
    q.setSql(QStringLiteral("SELECT P.ID_SERVICOCARGA, P.NM_SERVICOCARGA, ") + subconsultaPreco(QStringLiteral("P.ID_SERVICOCARGA"))
             + QStringLiteral(" AS PRECO FROM SERVICOCARGA P WHERE P.OP_STATUS = 1 AND P.ID_SERVICOCARGA IN (")
             + ids.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY 1;"));
    // The second statement uses IDCLI inside the price sub-select, so it is bound for this
    // statement as well.
    q.paramByName(QStringLiteral("IDCLI")).setInteger(idCliFor);
    for (q.open(); !q.eof(); q.next())
        lista.servicos.append({static_cast<int>(q.field(0).asInteger()), q.field(1).asString().trimmed(), q.field(2).asFloat()});
    q.close();
    return lista;
}

} // namespace EscolhaServico
