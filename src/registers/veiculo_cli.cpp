/*
 * Reads vehicle records in two forms. One is a document built from the local database, which the
 * record source pairs with the vehicle web endpoint and the ID_VEICULOCLI key. The other is the
 * typed DadosVeiculo and VeiculoDoc values the editor shows, read from any such document. A local
 * document carries the vehicle's fields, OP_OFFLINE set to 1, and its linked clients under VEICS.
 * The four list functions fill the category, class, brand and model boxes with id and name pairs.
 */
#include "registers/veiculo_cli.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/query.h"
#include "web/web_settings.h"

#include <nlohmann/json.hpp>

namespace {

// Field text as std::string, the form the JSON document stores.
std::string texto(const fb::Query& q, int coluna)
{
    return q.field(coluna).asString().toStdString();
}

nlohmann::ordered_json documentoLocal(Tdm& dm, int id)
{
    // This builder uses MySQL1, while the list functions use MySQL2, so the two kinds of query run
    // on separate query objects.
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral(
        "SELECT     VCL.ID_VEICULOCLI, VCL.DS_PLACAS, VCC.ID_VEICULOCLI_CATEG, VCL.ID_VEICULOCLI_CLASS,     "
        "VMA.NM_VEICULOCLI_MARCA, VMO.NM_VEICULOCLI_MODELO,     COALESCE(DS_COR, '') AS DSCOR,     "
        "COALESCE(NM_MOTORISTA, '') AS NMMOTORISTA,     COALESCE(CAST(NR_ANOFAB AS VARCHAR(4)), '') AS ANOFAB,     "
        "COALESCE(CAST(NR_ANOMOD AS VARCHAR(4)), '') AS ANOMOD,     COALESCE(DS_OBSERVACOES, '') AS DSOBSERVACOES, "
        "VCL.OP_STATUS FROM VEICULOCLI VCL JOIN VEICULOCLI_CLASS VCC ON VCL.ID_VEICULOCLI_CLASS = "
        "VCC.ID_VEICULOCLI_CLASS                     JOIN VEICULOCLI_MODELO VMO ON VCL.ID_VEICULOCLI_MODELO = "
        "VMO.ID_VEICULOCLI_MODELO                     JOIN VEICULOCLI_MARCA VMA ON VMO.ID_VEICULOCLI_MARCA = "
        "VMA.ID_VEICULOCLI_MARCA WHERE (VCL.ID_VEICULOCLI = :IDVCL);"));
    q.paramByName(QStringLiteral("IDVCL")).setInteger(id);
    q.open();
    // When no row matches the id, every integer becomes 0 and every text empty, so the document
    // still has every key, with ID_VEICULOCLI 0.
    const bool tem = !q.eof();
    const auto inteiro = [&q, tem](int c) { return tem ? q.field(c).asInteger() : 0; };
    const auto txt = [&q, tem](int c) { return tem ? texto(q, c) : std::string(); };
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["ID_VEICULOCLI"] = inteiro(0);
    doc["DS_PLACAS"] = txt(1);
    doc["ID_VEICULOCLI_CATEG"] = inteiro(2);
    doc["ID_VEICULOCLI_CLASS"] = inteiro(3);
    doc["NM_VEICULOCLI_MARCA"] = txt(4);
    doc["NM_VEICULOCLI_MODELO"] = txt(5);
    doc["DS_COR"] = txt(6);
    doc["NM_MOTORISTA"] = txt(7);
    doc["NR_ANOFAB"] = txt(8);
    doc["NR_ANOMOD"] = txt(9);
    doc["DS_OBSERVACOES"] = txt(10);
    doc["OP_STATUS"] = inteiro(11);
    // Marks every locally built document, and leVeiculoCli turns it into VeiculoDoc::offLine.
    doc["OP_OFFLINE"] = 1;
    // The client links are looked up by the id the document holds, which is 0 when the vehicle was
    // not found.
    const qint64 idLido = doc["ID_VEICULOCLI"].get<qint64>();
    q.close();

    const nlohmann::ordered_json veics = filhosLocais(
        dm,
        QStringLiteral("SELECT VCCF.ID_VEICULOCLI_CLIFOR, VCCF.ID_CLIFOR, COALESCE(CF.NM_CLIFOR, "
                       "CF.NM_CLIFOR_PREF) AS NMCLI FROM VEICULOCLI_CLIFOR VCCF JOIN CLIFOR CF ON "
                       "VCCF.ID_CLIFOR = CF.ID_CLIFOR WHERE (VCCF.ID_VEICULOCLI = :IDVC) ORDER BY 1 ASC;"),
        "IDVC", idLido, [](const fb::Query& v) {
            nlohmann::ordered_json e = nlohmann::ordered_json::object();
            e["ID_VEICULOCLI_CLIFOR"] = v.field(0).asInteger();
            e["ID_CLIFOR"] = v.field(1).asInteger();
            e["NM_CLIFOR"] = texto(v, 2);
            return e;
        });
    // VEICS appears only when there are links; leVeiculoCli reads a missing VEICS as no clients.
    if (!veics.empty())
        doc["VEICS"] = veics;
    return doc;
}

// Each row's first column becomes the integer id and its second the name. The text parameter is
// bound only when a name is given.
QList<ItemLista> lista(Tdm& dm, const QString& sql, const char* parametro, const QString& valor)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL2;
    q.close();
    q.setSql(sql);
    if (parametro)
        q.paramByName(QLatin1String(parametro)).setText(valor);
    q.open();
    QList<ItemLista> itens;
    for (; !q.eof(); q.next())
        itens.append({static_cast<int>(q.field(0).asInteger()), q.field(1).asString()});
    q.close();
    return itens;
}

} // namespace

const RecordSource& fonteVeiculoCli()
{
    // Built on the first call and shared by every later one.
    static const RecordSource fonte{WsEndpoint::buscaVeiculoCli, "ID_VEICULOCLI", documentoLocal};
    return fonte;
}

DadosVeiculo leDadosVeiculo(const nlohmann::ordered_json& origem)
{
    DadosVeiculo d;
    // Only a status of exactly 1 counts as active.
    d.ativo = documentoInt(origem, "OP_STATUS") == 1;
    d.categoria = documentoInt(origem, "ID_VEICULOCLI_CATEG");
    d.classe = documentoInt(origem, "ID_VEICULOCLI_CLASS");
    d.marca = documentoTexto(origem, "NM_VEICULOCLI_MARCA");
    d.modelo = documentoTexto(origem, "NM_VEICULOCLI_MODELO");
    d.cor = documentoTexto(origem, "DS_COR");
    d.motorista = documentoTexto(origem, "NM_MOTORISTA");
    d.anoFab = documentoTexto(origem, "NR_ANOFAB");
    d.anoMod = documentoTexto(origem, "NR_ANOMOD");
    d.observacoes = documentoTexto(origem, "DS_OBSERVACOES");
    return d;
}

VeiculoDoc leVeiculoCli(const QString& txt_json_reg)
{
    const nlohmann::ordered_json doc = leDocumento(txt_json_reg);
    VeiculoDoc v;
    const int id = documentoInt(doc, "ID_VEICULOCLI");
    // The plate is trimmed. The id and plate are set after leDadosVeiculo, because it leaves both
    // alone.
    const QString placa = documentoTexto(doc, "DS_PLACAS").trimmed();
    v.dados = leDadosVeiculo(doc);
    v.dados.id = id;
    v.dados.placa = placa;
    v.offLine = documentoInt(doc, "OP_OFFLINE") != 0;
    // A document that is not an object, or has no VEICS, yields a vehicle with no clients.
    if (doc.is_object() && doc.contains("VEICS")) {
        for (const auto& e : doc["VEICS"])
            v.clientes.append({documentoInt(e, "ID_VEICULOCLI_CLIFOR"), documentoInt(e, "ID_CLIFOR"),
                               documentoTexto(e, "NM_CLIFOR"), false});
    }
    return v;
}

QList<ItemLista> categoriasVeiculo(Tdm& dm)
{
    return lista(dm,
                 QStringLiteral("SELECT VCT.ID_VEICULOCLI_CATEG, VCT.NM_VEICULOCLI_CATEG FROM VEICULOCLI_CATEG VCT "
                                "ORDER BY 1 ASC;"),
                 nullptr, QString());
}

QList<ItemLista> classesVeiculo(Tdm& dm, const QString& nomeCategoria)
{
    // The category is matched by name through the subquery. A name matching no category compares
    // with NULL, so the list comes back empty.
    return lista(dm,
                 QStringLiteral("SELECT VCL.ID_VEICULOCLI_CLASS, VCL.NM_VEICULOCLI_CLASS FROM VEICULOCLI_CLASS VCL "
                                "WHERE VCL.ID_VEICULOCLI_CATEG = (SELECT VCT.ID_VEICULOCLI_CATEG FROM "
                                "VEICULOCLI_CATEG VCT WHERE VCT.NM_VEICULOCLI_CATEG = :NMCAT) ORDER BY 1 ASC;"),
                 "NMCAT", nomeCategoria);
}

// The name selected COLLATE WIN_PTBR, as the register lists select theirs.
QList<ItemLista> marcasVeiculo(Tdm& dm)
{
    // Ordered by name (column 2), where the other lists go by id.
    return lista(dm,
                 QStringLiteral("SELECT VCM.ID_VEICULOCLI_MARCA, VCM.NM_VEICULOCLI_MARCA COLLATE WIN_PTBR "
                                "AS NM_VEICULOCLI_MARCA FROM VEICULOCLI_MARCA VCM ORDER BY 2 ASC;"),
                 nullptr, QString());
}

QList<ItemLista> modelosVeiculo(Tdm& dm, const QString& nomeMarca)
{
    // Models of the brand with that exact name. As with classes, an unknown brand gives an empty
    // list.
    return lista(dm,
                 QStringLiteral("SELECT VMO.ID_VEICULOCLI_MODELO, VMO.NM_VEICULOCLI_MODELO FROM VEICULOCLI_MODELO VMO "
                                "WHERE VMO.ID_VEICULOCLI_MARCA = (SELECT VMA.ID_VEICULOCLI_MARCA FROM "
                                "VEICULOCLI_MARCA VMA WHERE VMA.NM_VEICULOCLI_MARCA = :NMMAR) ORDER BY 1 ASC;"),
                 "NMMAR", nomeMarca);
}
