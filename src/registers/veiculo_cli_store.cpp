/*
 * Carries out the vehicle's two stages against the web service and the local mirror. consultaPlaca
 * posts the plate and reads a known vehicle into DadosVeiculo. verificaVeiculo checks the editor's
 * fields and resolves the class id on MySQL2. chavesVeiculoCli builds the keys sent with the
 * StoreEndpoint from destinoVeiculoCli, and gravaVeiculoCli writes an accepted reply in a fixed
 * order: brand, model, vehicle, links, then the pruning of other links. Each write goes on its own
 * query and transaction and is committed at once.
 */
#include "registers/veiculo_cli_store.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/query.h"
#include "registers/local_mirror.h"
#include "registers/record_document.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

namespace {

// Built once from the header's constant, so the plate check, the unreadable-reply case and the
// endpoint all report the same text.
const QString kErroAcesso = QString::fromLatin1(kErroAcessoVeiculo);

// A year: NULL when nothing was typed.
void anoOuNulo(fb::Param& p, const QString& texto)
{
    // A year of only spaces is also NULL. Text that toInt cannot read would be stored as 0;
    // anoInvalido is the check that flags such text.
    if (texto.trimmed().isEmpty())
        p.setNull();
    else
        p.setInteger(texto.trimmed().toInt());
}

bool anoInvalido(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    t.toInt(&ok);
    // Empty counts as valid because it is stored as NULL; "20a4" is invalid; " 2019 " is valid
    // after trimming.
    return !t.isEmpty() && !ok;
}

} // namespace

ConsultaPlaca consultaPlaca(const QString& placa)
{
    nlohmann::ordered_json pedido = envelopeRegistro();
    pedido["DS_PLACAS"] = placa.trimmed().toStdString();
    // Posts the envelope plus DS_PLACAS. A failed reply's text from leRespostaBusca is passed on
    // unchanged, and nothing below runs for it.
    const RespostaBusca lida = leRespostaBusca(postWs(wsUrl(WsEndpoint::preCadVeiculoCli), pedido));
    ConsultaPlaca c;
    if (!lida.ok) {
        c.erro = lida.erro;
        return c;
    }
    try {
        const nlohmann::ordered_json& r = lida.retorno;
        const int id = jsonInt(r, QStringLiteral("ID_VEICULOCLI"));
        // Only a known plate (id not 0) has its fields read; an unknown one returns default fields
        // with id 0.
        if (id != 0) {
            c.dados = leDadosVeiculo(r);
            // The plate is taken as typed, trimmed, instead of from the reply.
            c.dados.placa = placa.trimmed();
        }
        c.dados.id = id;
    } catch (const std::exception&) {
        c.erro = kErroAcesso;
        c.dados = {};
        return c;
    }
    c.ok = true;
    return c;
}

int classeVeiculoPorNomes(Tdm& dm, const QString& nomeCategoria, const QString& nomeClasse)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL2;
    q.close();
    // Exactly one row comes from RDB$DATABASE, and COALESCE turns "no such class under that
    // category" into 0. A class name counts only under the category named, so equal class names in
    // two categories stay apart.
    q.setSql(QStringLiteral(
        "SELECT COALESCE((SELECT VCL.ID_VEICULOCLI_CLASS FROM VEICULOCLI_CLASS VCL WHERE ((VCL.NM_VEICULOCLI_CLASS = "
        ":NMCLAS) AND VCL.ID_VEICULOCLI_CATEG = (SELECT VCT.ID_VEICULOCLI_CATEG FROM VEICULOCLI_CATEG VCT WHERE "
        "(VCT.NM_VEICULOCLI_CATEG = :NMCAT)))),0) AS IDCLASS FROM RDB$DATABASE;"));
    q.paramByName(QStringLiteral("NMCAT")).setText(nomeCategoria.trimmed());
    q.paramByName(QStringLiteral("NMCLAS")).setText(nomeClasse.trimmed());
    q.open();
    const int classe = q.eof() ? 0 : static_cast<int>(q.field(0).asInteger());
    q.close();
    return classe;
}

VerificacaoVeiculo verificaVeiculo(Tdm& dm, const VeiculoCampos& campos)
{
    VerificacaoVeiculo v;
    // Each failure overwrites erro and foco. With both years bad and no brand, the report is
    // INFORME MARCA/MODELO, focused on Marca.
    const auto falha = [&v](const char* texto, VerificacaoVeiculo::Campo foco) {
        v.erro = QString::fromUtf8(texto);
        v.foco = foco;
    };
    if (anoInvalido(campos.anoMod))
        falha("ANO MODELO INVÁLIDO", VerificacaoVeiculo::AnoModelo);
    if (anoInvalido(campos.anoFab))
        falha("ANO FABRICAÇÃO INVÁLIDO", VerificacaoVeiculo::AnoFabricacao);
    if (campos.marca.trimmed().isEmpty() || campos.modelo.trimmed().isEmpty())
        falha("INFORME MARCA/MODELO", VerificacaoVeiculo::Marca);
    // The class lookup, which opens a database bracket, runs only when every earlier check passed;
    // only then can CLASSIFICAÇÃO INVÁLIDA be the result.
    if (v.ok()) {
        v.classe = classeVeiculoPorNomes(dm, campos.categoria, campos.classe);
        if (v.classe == 0)
            falha("CLASSIFICAÇÃO INVÁLIDA", VerificacaoVeiculo::Classe);
    }
    return v;
}

const StoreEndpoint& destinoVeiculoCli()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The true is testaJson, and the id is read from ID_VEICULOCLI at the root.
    static const StoreEndpoint destino{WsEndpoint::cadVeiculoCli, ReplyAt::Root, kErroAcesso, true, "ID_VEICULOCLI"};
    return destino;
}

nlohmann::ordered_json chavesVeiculoCli(int id, int classe, const VeiculoCampos& campos)
{
    // ordered_json keeps insertion order, so the keys follow the envelope in the order written
    // here.
    nlohmann::ordered_json c = nlohmann::ordered_json::object();
    const auto texto = [](const QString& t) { return t.trimmed().toStdString(); };
    c["ID_VEICULOCLI"] = id;
    c["DS_PLACAS"] = texto(campos.placa);
    c["ID_VEICULOCLI_CLASS"] = classe;
    c["DS_MARCA"] = texto(campos.marca);
    c["DS_MODELO"] = texto(campos.modelo);
    c["DS_COR"] = texto(campos.cor);
    // Years are sent as trimmed text, empty included; only the local write turns an empty year
    // into NULL.
    c["NR_ANOFAB"] = texto(campos.anoFab);
    c["NR_ANOMOD"] = texto(campos.anoMod);
    c["NM_MOTORISTA"] = texto(campos.motorista);
    c["DS_OBSERVACOES"] = texto(campos.observacoes);
    c["OP_STATUS"] = campos.ativo ? 1 : 0;
    nlohmann::ordered_json clientes = nlohmann::ordered_json::array();
    // A removed link is simply absent from the list, and a link added since the editor opened
    // carries ID_VEICULOCLI_CLIFOR 0.
    for (const dados_clis& v : campos.clientes) {
        if (v.removido)
            continue;
        nlohmann::ordered_json e = nlohmann::ordered_json::object();
        e["ID_VEICULOCLI_CLIFOR"] = v.ID_VEICULOCLI_CLIFOR;
        e["ID_CLIFOR"] = v.ID_CLIFOR;
        clientes.push_back(e);
    }
    // With no link left, CLIFORS is omitted instead of being sent empty.
    if (!clientes.empty())
        c["CLIFORS"] = clientes;
    return c;
}

void gravaVeiculoCli(Tdm& dm, const nlohmann::ordered_json& retorno, int classe, const VeiculoCampos& campos)
{
    DmBracket bracket(dm);
    // The three ids are read before any write, so a reply with an unreadable id raises before a
    // row changes.
    const int idVeiculo = idDaResposta(retorno, "ID_VEICULOCLI");
    const int idMarca = idDaResposta(retorno, "ID_VEICULOCLI_MARCA");
    const int idModelo = idDaResposta(retorno, "ID_VEICULOCLI_MODELO");

    // The service takes a typed brand or model for the one it holds under
    // another case and answers with that one's id: a row the station holds
    // keeps the name it has; only a row new to the station takes the text
    // typed, under which the service has just registered it.
    fb::Query& q = dm.MySQL2;
    q.close();
    q.setSql(
        QStringLiteral("UPDATE OR INSERT INTO VEICULOCLI_MARCA (ID_VEICULOCLI_MARCA, NM_VEICULOCLI_MARCA, DT_ADD, "
                       "DT_UPDATE) VALUES (:IDVMA, COALESCE((SELECT VMA.NM_VEICULOCLI_MARCA FROM VEICULOCLI_MARCA VMA "
                       "WHERE VMA.ID_VEICULOCLI_MARCA = :IDVMA), :NMMAR), :DTADD, :DTUPD) MATCHING "
                       "(ID_VEICULOCLI_MARCA);"));
    q.paramByName(QStringLiteral("IDVMA")).setInteger(idMarca);
    q.paramByName(QStringLiteral("NMMAR")).setText(campos.marca.trimmed());
    // A timestamp that cannot be read raises here, before this row's execSql. For the vehicle's
    // own dates, that happens after the brand and model are already committed.
    q.paramByName(QStringLiteral("DTADD")).setDateTime(dataHoraWs(retorno, "DTADDMAR"));
    q.paramByName(QStringLiteral("DTUPD")).setDateTime(dataHoraWs(retorno, "DTUPDMAR"));
    q.execSql();
    // Committed before the next statement is set on the same query, so a later failure leaves this
    // row in place.
    dm.tr2.commit();

    q.setSql(
        QStringLiteral("UPDATE OR INSERT INTO VEICULOCLI_MODELO (ID_VEICULOCLI_MODELO, ID_VEICULOCLI_MARCA, "
                       "NM_VEICULOCLI_MODELO, DT_ADD, DT_UPDATE) VALUES (:IDVMO, :IDVMA, COALESCE((SELECT "
                       "VMO.NM_VEICULOCLI_MODELO FROM VEICULOCLI_MODELO VMO WHERE VMO.ID_VEICULOCLI_MODELO = :IDVMO), "
                       ":NMMOD), :DTADD, :DTUPD) MATCHING (ID_VEICULOCLI_MODELO);"));
    q.paramByName(QStringLiteral("IDVMO")).setInteger(idModelo);
    // The model is stored under the brand id the reply gave, not under one looked up by name.
    q.paramByName(QStringLiteral("IDVMA")).setInteger(idMarca);
    q.paramByName(QStringLiteral("NMMOD")).setText(campos.modelo.trimmed());
    q.paramByName(QStringLiteral("DTADD")).setDateTime(dataHoraWs(retorno, "DTADDMOD"));
    q.paramByName(QStringLiteral("DTUPD")).setDateTime(dataHoraWs(retorno, "DTUPDMOD"));
    q.execSql();
    dm.tr2.commit();

    q.setSql(QStringLiteral(
        "UPDATE OR INSERT INTO VEICULOCLI (ID_VEICULOCLI, DS_PLACAS, ID_VEICULOCLI_CLASS, ID_VEICULOCLI_MODELO, DS_COR, "
        "NM_MOTORISTA, NR_ANOFAB, NR_ANOMOD, DS_OBSERVACOES, OP_STATUS, DT_ADD, DT_UPDATE) VALUES (:IDVCLI, :DSPLA, "
        ":IDCLASS, :IDMOD, :DSCOR, :NMMOT, :ANOFAB, :ANOMOD, :DSOBS, :OPSTT, :DTADD, :DTUPD) MATCHING (ID_VEICULOCLI);"));
    // The local key is the web id, so UPDATE OR INSERT updates a row the station already mirrors.
    q.paramByName(QStringLiteral("IDVCLI")).setInteger(idVeiculo);
    q.paramByName(QStringLiteral("DSPLA")).setText(campos.placa.trimmed());
    // The class id comes from the caller, not from the reply.
    q.paramByName(QStringLiteral("IDCLASS")).setInteger(classe);
    q.paramByName(QStringLiteral("IDMOD")).setInteger(idModelo);
    textoOuNulo(q, "DSCOR", campos.cor);
    textoOuNulo(q, "NMMOT", campos.motorista);
    anoOuNulo(q.paramByName(QStringLiteral("ANOFAB")), campos.anoFab);
    anoOuNulo(q.paramByName(QStringLiteral("ANOMOD")), campos.anoMod);
    textoOuNulo(q, "DSOBS", campos.observacoes);
    q.paramByName(QStringLiteral("OPSTT")).setInteger(campos.ativo ? 1 : 0);
    q.paramByName(QStringLiteral("DTADD")).setDateTime(dataHoraWs(retorno, "DTADDVEI"));
    q.paramByName(QStringLiteral("DTUPD")).setDateTime(dataHoraWs(retorno, "DTUPDVEI"));
    q.execSql();
    dm.tr2.commit();

    // The links: every id read before the first write, so a reply that
    // holds one that is no integer leaves the vehicle's links alone.
    struct Vinculo {
        int id, cliente;
    };
    QList<Vinculo> vinculos;
    // Without CLIFORS the list stays empty, and the pruning below then removes all of the
    // vehicle's links.
    if (retorno.is_object() && retorno.contains("CLIFORS")) {
        for (const auto& e : retorno["CLIFORS"])
            vinculos.append({idDaResposta(e, "ID_VEICULOCLI_CLIFOR"), idDaResposta(e, "ID_CLIFOR")});
    }
    fb::Query& l = dm.MySQL3;
    QList<int> mantidos;
    for (const Vinculo& v : vinculos) {
        l.close();
        // The SQL is set again after each close. Each link is committed on its own on MySQL3, and
        // its id joins the kept list only after that commit.
        l.setSql(sqlVinculoVeiculoCliente());
        l.paramByName(QStringLiteral("IDVCCF")).setInteger(v.id);
        l.paramByName(QStringLiteral("IDVC")).setInteger(idVeiculo);
        l.paramByName(QStringLiteral("IDCF")).setInteger(v.cliente);
        l.execSql();
        dm.tr3.commit();
        mantidos.append(v.id);
    }
    // The pruning runs on its own query and transaction after every link is written, so a failed
    // link raises before any link is removed.
    fb::Query& d = dm.MySQL4;
    d.close();
    // The kept ids are integers read strictly above, never the reply's text.
    d.setSql(sqlPodaFilhos("VEICULOCLI_CLIFOR", "ID_VEICULOCLI", "IDVC", "ID_VEICULOCLI_CLIFOR", mantidos));
    d.paramByName(QStringLiteral("IDVC")).setInteger(idVeiculo);
    d.execSql();
    dm.tr4.commit();
}
