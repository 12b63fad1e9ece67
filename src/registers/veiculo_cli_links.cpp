/*
 * Builds the client list for the vehicle editor's pick dialog and merges its link lists.
 * clientesParaVincular runs on MySQL1 inside its own connection bracket, using the clause from
 * filtroClientesVeiculo so that clients already in the editor's list are not offered again.
 * nomeClienteVinculo reads one name for the grid, and vinculosDoVeiculoConhecido works only on the
 * lists it is given.
 */
#include "registers/veiculo_cli_links.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/query.h"

#include <QStringList>

#include <algorithm>

QString filtroClientesVeiculo(const QList<dados_clis>& clis_veic)
{
    // With no links the NOT IN list would be empty, so only the status test is kept.
    if (clis_veic.isEmpty())
        return QStringLiteral("WHERE (CF.OP_STATUS = 1) ");
    QStringList ids;
    for (const dados_clis& v : clis_veic)
        ids.append(QString::number(v.ID_CLIFOR));
    // Links to clients 12 and 40 give "WHERE ((CF.OP_STATUS = 1) AND (CF.ID_CLIFOR NOT IN (12,
    // 40))) "; the trailing space is needed because ORDER BY is appended directly.
    return QStringLiteral("WHERE ((CF.OP_STATUS = 1) AND (CF.ID_CLIFOR NOT IN (") + ids.join(QStringLiteral(", "))
           + QStringLiteral("))) ");
}

QList<SelectRow> clientesParaVincular(Tdm& dm, const QList<dados_clis>& clis_veic)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral("SELECT CF.ID_CLIFOR, COALESCE(CF.NM_CLIFOR, CF.NM_CLIFOR_PREF) COLLATE WIN_PTBR "
                            "AS NMCLIFOR, "
                            "COALESCE(CF.NR_CPF_CNPJ, '') AS NRCPFCNPJ FROM CLIFOR CF ")
             + filtroClientesVeiculo(clis_veic) + QStringLiteral("ORDER BY 2 ASC;"));
    q.open();
    QList<SelectRow> linhas;
    for (; !q.eof(); q.next())
        linhas.append({static_cast<int>(q.field(0).asInteger()), {q.field(1).asString(), q.field(2).asString()}});
    q.close();
    return linhas;
}

QString nomeClienteVinculo(Tdm& dm, int idCliFor)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral("SELECT COALESCE(CF.NM_CLIFOR, CF.NM_CLIFOR_PREF) AS NMCLIFOR FROM CLIFOR CF WHERE "
                            "CF.ID_CLIFOR = :IDCF;"));
    q.paramByName(QStringLiteral("IDCF")).setInteger(idCliFor);
    q.open();
    // An id with no row gives an empty name instead of raising.
    const QString nome = q.eof() ? QString() : q.field(0).asString();
    q.close();
    return nome;
}

QList<dados_clis> vinculosDoVeiculoConhecido(const QList<dados_clis>& doVeiculo, const QList<dados_clis>& feitos)
{
    QList<dados_clis> vinculos = doVeiculo;
    for (const dados_clis& feito : feitos) {
        // Entries match by client id only, so a made link for a client the vehicle already has is
        // dropped and the vehicle's own entry keeps its web id.
        const bool jaTem = std::any_of(vinculos.cbegin(), vinculos.cend(),
                                       [&feito](const dados_clis& v) { return v.ID_CLIFOR == feito.ID_CLIFOR; });
        if (!jaTem)
            vinculos.append(feito);
    }
    return vinculos;
}
