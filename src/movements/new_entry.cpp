/*
 * Looks up what the new-entry wizard needs and writes the new entry, each function running its
 * statement on dm.MySQL1 inside a DmBracket and closing the query before setting its SQL and after
 * reading. buscaPlaca turns a typed plate into a vehicle id or the reason it cannot enter.
 * veiculoEntrada, clientesDoVeiculo and legendasQuantidade fill the confirmation and quantity
 * dialogs. criaEntrada then writes the movement with its receipt, service and composition rows in
 * one commit, rolling back and rethrowing on any failure.
 */
#include "movements/new_entry.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/query.h"
#include "db/timestamp.h"
#include "movements/service_choice.h"
#include "ui/key_filter.h"

namespace NovaEntrada {

namespace {

// A column as trimmed text; a null column gives an empty string, so callers never see a null.
QString texto(const fb::Query& q, int coluna)
{
    return q.field(coluna).isNull() ? QString() : q.field(coluna).asString().trimmed();
}

} // namespace

// Only the three reasons that block an entry have a text; Encontrado and NaoCadastrada fall to the
// default and give an empty string.
QString textoErroPlaca(ResultadoPlaca resultado)
{
    switch (resultado) {
    case ResultadoPlaca::Incorreta:
        return QStringLiteral("PLACA INCORRETA");
    case ResultadoPlaca::NoPatio:
        return QStringLiteral("ERRO!! VEÍCULO JÁ ESTÁ NO PÁTIO");
    case ResultadoPlaca::Inativo:
        return QStringLiteral("ERRO!! VEÍCULO INATIVO");
    default:
        return QString();
    }
}

BuscaPlaca buscaPlaca(Tdm& dm, const QString& digitada)
{
    BuscaPlaca busca;
    // The register keeps plates in capitals; a plate typed or pasted in
    // small letters is the same vehicle.
    const QString placa = placaCanonica(digitada);
    // A plate that is not 8 characters once made canonical gets the default answer, Incorreta with
    // id 0, without touching the database.
    if (placa.size() != 8)
        return busca;
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    // FIRST 1 with the ORDER BY picks the lowest-id vehicle when several share the plate, while
    // NOPATIO counts movements with OP_STATUSMOV 0 over every vehicle carrying that plate.
    q.setSql(QStringLiteral(
        "SELECT FIRST 1 VC.ID_VEICULOCLI, VC.OP_STATUS, (SELECT COUNT(1) FROM MOVTOCAR M JOIN VEICULOCLI V2 "
        "ON V2.ID_VEICULOCLI = M.ID_VEICULOCLI WHERE V2.DS_PLACAS = :PLACA AND M.OP_STATUSMOV = 0) AS NOPATIO "
        "FROM VEICULOCLI VC WHERE VC.DS_PLACAS = :PLACA ORDER BY VC.ID_VEICULOCLI;"));
    q.paramByName(QStringLiteral("PLACA")).setText(placa);
    q.open();
    if (q.eof()) {
        busca.resultado = ResultadoPlaca::NaoCadastrada;
    } else {
        busca.idVeiculo = static_cast<int>(q.field(0).asInteger());
        busca.resultado = ResultadoPlaca::Encontrado;
        // Tested in this order so an inactive vehicle (OP_STATUS 0) reports Inativo even when it
        // is also in the yard; both cases keep the found id.
        if (q.field(2).asInteger() > 0)
            busca.resultado = ResultadoPlaca::NoPatio;
        if (q.field(1).asInteger() == 0)
            busca.resultado = ResultadoPlaca::Inativo;
    }
    q.close();
    return busca;
}

VeiculoEntrada veiculoEntrada(Tdm& dm, int idVeiculo)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral(
        "SELECT VC.DS_PLACAS, CT.NM_VEICULOCLI_CATEG AS CATEGORIA, CL.NM_VEICULOCLI_CLASS AS CLASSIFICACAO, "
        "MA.NM_VEICULOCLI_MARCA AS MARCA, MO.NM_VEICULOCLI_MODELO AS MODELO, COALESCE(VC.DS_COR, '') AS DSCOR, "
        "COALESCE(VC.NM_MOTORISTA, '') AS MOTORISTA FROM VEICULOCLI VC "
        "JOIN VEICULOCLI_CLASS CL ON CL.ID_VEICULOCLI_CLASS = VC.ID_VEICULOCLI_CLASS "
        "JOIN VEICULOCLI_CATEG CT ON CT.ID_VEICULOCLI_CATEG = CL.ID_VEICULOCLI_CATEG "
        "JOIN VEICULOCLI_MODELO MO ON MO.ID_VEICULOCLI_MODELO = VC.ID_VEICULOCLI_MODELO "
        "JOIN VEICULOCLI_MARCA MA ON MA.ID_VEICULOCLI_MARCA = MO.ID_VEICULOCLI_MARCA WHERE VC.ID_VEICULOCLI = :IDVC;"));
    q.paramByName(QStringLiteral("IDVC")).setInteger(idVeiculo);
    q.open();
    // The joins are inner: a vehicle without class, category, model or brand gives no row, and v
    // keeps empty texts, as it does for an unknown id.
    VeiculoEntrada v;
    if (!q.eof())
        v = {texto(q, 0), texto(q, 1), texto(q, 2), texto(q, 3), texto(q, 4), texto(q, 5), texto(q, 6)};
    q.close();
    return v;
}

QList<dados_clis> clientesDoVeiculo(Tdm& dm, int idVeiculo)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    // Only active clients (OP_STATUS 1) linked to the vehicle, ordered by the shown name
    // (preferred name, else legal name) under WIN_PTBR; the phone is the one with the lowest phone
    // id.
    q.setSql(QStringLiteral(
        "SELECT C.ID_CLIFOR, COALESCE(C.NM_CLIFOR_PREF, C.NM_CLIFOR) COLLATE WIN_PTBR AS NOME, "
        "COALESCE(C.NM_CLIFOR, C.NM_CLIFOR_PREF) AS RAZAO, "
        "C.OP_TIPOCAD, COALESCE((SELECT FIRST 1 F.NR_TELEFONE FROM CLIFOR_FONE F WHERE F.ID_CLIFOR = C.ID_CLIFOR "
        "ORDER BY F.ID_CLIFOR_FONE), '') AS FONE, COALESCE(C.NR_CPF_CNPJ, '') AS DOC FROM VEICULOCLI_CLIFOR VF "
        "JOIN CLIFOR C ON C.ID_CLIFOR = VF.ID_CLIFOR WHERE VF.ID_VEICULOCLI = :IDVC AND C.OP_STATUS = 1 ORDER BY 2 ASC;"));
    q.paramByName(QStringLiteral("IDVC")).setInteger(idVeiculo);
    QList<dados_clis> lista;
    for (q.open(); !q.eof(); q.next()) {
        // OP_TIPOCAD 0 is taken as a person: the tip marks [PF] and labels the document CPF; any
        // other value gives [PJ] and CNPJ.
        const bool pessoa = q.field(3).asInteger() == 0;
        const QString dica = QStringLiteral("Nome: ") + texto(q, 2) + (pessoa ? QStringLiteral(" [PF]") : QStringLiteral(" [PJ]"))
            + QStringLiteral("\r\nTelefone: ") + texto(q, 4) + (pessoa ? QStringLiteral("\r\nCPF: ") : QStringLiteral("\r\nCNPJ: "))
            + texto(q, 5);
        lista.append({static_cast<int>(q.field(0).asInteger()), texto(q, 1), dica});
    }
    q.close();
    // The id 0 row is always appended, so the list is never empty; it reads "Selecionar cliente"
    // when the vehicle has no active client, "Selecionar outro" otherwise.
    lista.append({0, lista.isEmpty() ? QStringLiteral("Selecionar cliente") : QStringLiteral("Selecionar outro"),
                  QStringLiteral(" Marque para selecionar outro cliente para a entrada ")});
    return lista;
}

Legendas legendasQuantidade(Tdm& dm, int idVeiculo, int idCliFor)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    // A select from RDB$DATABASE returns one row and each subquery is coalesced, so an unknown
    // vehicle or client gives an empty caption rather than no row.
    q.setSql(QStringLiteral(
        "SELECT COALESCE((SELECT VCL.DS_PLACAS FROM VEICULOCLI VCL WHERE (VCL.ID_VEICULOCLI = :IDVC)),'') AS DSPLACAS, "
        "COALESCE((SELECT COALESCE(CF.NM_CLIFOR_PREF, CF.NM_CLIFOR) FROM CLIFOR CF WHERE (CF.ID_CLIFOR = :IDC)),'') AS NMCLIFOR "
        "FROM RDB$DATABASE;"));
    q.paramByName(QStringLiteral("IDVC")).setInteger(idVeiculo);
    q.paramByName(QStringLiteral("IDC")).setInteger(idCliFor);
    q.open();
    Legendas l{texto(q, 0), texto(q, 1)};
    q.close();
    return l;
}

int criaEntrada(Tdm& dm, const Entrada& e, const std::function<void()>& depoisDoMovimento)
{
    // Read before the bracket and outside the try, so a failure here is raised without the
    // rollback below.
    const int unidade = dm.veire_parametro(QStringLiteral("pID_UNIDADE_DATABASE"), QStringLiteral("0")).toInt();
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    try {
        q.close();
        q.setSql(QStringLiteral("SELECT COALESCE(VC.NM_MOTORISTA, '') AS NMMOTORISTA FROM VEICULOCLI VC WHERE VC.ID_VEICULOCLI = :IDVC;"));
        q.paramByName(QStringLiteral("IDVC")).setInteger(e.idVeiculo);
        q.open();
        // The movement copies the driver stored on the vehicle; an unknown vehicle leaves it
        // empty.
        const QString motorista = q.eof() ? QString() : q.field(0).asString();
        q.close();

        q.setSql(QStringLiteral(
            "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, ID_CLIFOR, ID_VEICULOCLI, NM_MOTORISTA, DT_ENTRADA, DT_SAIDA, "
            "OP_STATUSMOV, DS_OBSERVACOES, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) VALUES (:UDUDB, :IDCLI, :IDCV, "
            ":MOTORISTA, :AGORA, NULL, 0, NULL, 1, 1, :AGORA, :AGORA) RETURNING ID_MOVTOCAR_L;"));
        // The station's clock, not the server's: the server may keep another zone.
        q.paramByName(QStringLiteral("AGORA")).setDateTime(fb::timestampNow());
        q.paramByName(QStringLiteral("UDUDB")).setInteger(unidade);
        q.paramByName(QStringLiteral("IDCLI")).setInteger(e.idCliFor);
        q.paramByName(QStringLiteral("IDCV")).setInteger(e.idVeiculo);
        q.paramByName(QStringLiteral("MOTORISTA")).setText(motorista);
        q.execSql();
        const qint64 id = q.field(0).asInteger();
        if (depoisDoMovimento)
            depoisDoMovimento();

        // The origin key is set to the movement's own key in a second statement, because RETURNING
        // gives that key only after the insert.
        q.setSql(QStringLiteral("UPDATE MOVTOCAR SET ID_MOVTOCAR_LPK = :IDLPK WHERE ID_MOVTOCAR_L = :IDLPK;"));
        q.paramByName(QStringLiteral("IDLPK")).setInteger(id);
        q.execSql();

        // The price comes from the client's table through the shared subquery, which takes the
        // service as :IDPS and the client as :IDCLI; an empty result gives 0.
        q.setSql(QStringLiteral("SELECT ") + EscolhaServico::subconsultaPreco(QStringLiteral(":IDPS"))
                 + QStringLiteral(" FROM RDB$DATABASE;"));
        q.paramByName(QStringLiteral("IDPS")).setInteger(e.idServico);
        q.paramByName(QStringLiteral("IDCLI")).setInteger(e.idCliFor);
        q.open();
        const double preco = q.eof() ? 0.0 : q.field(0).asFloat();
        q.close();

        q.setSql(QStringLiteral("INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) "
                                "VALUES (:IDMOV, :IDFP, :VL) RETURNING ID_MOVTOCAR_PAGTO_L;"));
        q.paramByName(QStringLiteral("IDMOV")).setInteger(id);
        q.paramByName(QStringLiteral("IDFP")).setInteger(9);
        q.paramByName(QStringLiteral("VL")).setDouble(preco);
        q.execSql();

        // QT_MOVTO1 is always 1 and QT_MOVTO2 carries the typed quantity; VL_MOVTO is the price as
        // read, not multiplied by the quantity, and the receipt above carries the same amount.
        q.setSql(QStringLiteral("INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_L, ID_SERVICOCARGA, QT_MOVTO1, QT_MOVTO2, VL_MOVTO) "
                                "VALUES (:IDMOV, :IDPS, 1, :QT2, :VLMOV);"));
        q.paramByName(QStringLiteral("IDMOV")).setInteger(id);
        q.paramByName(QStringLiteral("IDPS")).setInteger(e.idServico);
        q.paramByName(QStringLiteral("QT2")).setDouble(e.quantidade);
        q.paramByName(QStringLiteral("VLMOV")).setDouble(preco);
        q.execSql();

        // Class 1 with PC_DISTRIBUICAO 1, the whole load on the 0 to 1 scale of shares.
        q.setSql(QStringLiteral("INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES (:IDMOV, 1, 1);"));
        q.paramByName(QStringLiteral("IDMOV")).setInteger(id);
        q.execSql();

        // Committed only after every statement succeeded, so the movement and its rows appear
        // together.
        dm.tr1.commit();
        return static_cast<int>(id);
    } catch (...) {
        // Close and rollback failures are swallowed so that the original exception, not the
        // cleanup's, reaches the caller.
        try {
            q.close();
            dm.tr1.rollback();
        } catch (...) {
        }
        throw;
    }
}

} // namespace NovaEntrada
