/*
 * Moves client records between the local tables, JSON documents and the editor's form structs.
 * documentoLocal builds from the local tables the same document the web fetch yields, and
 * leCliente turns either one into a ClienteDoc. Before storing, verificaCliente checks a
 * ClienteForm and fills each address's city id; chavesCliente then builds the document sent to the
 * store. gravaCliente writes the store's reply back into CLIFOR and its child tables in one
 * transaction on tr2. Child kinds are read in through filhosDoCliente, which gives each one its
 * reply key, table, upsert and binding, and every function here runs its SQL on the shared MySQL1
 * or MySQL2 query of dm.
 */
#include "registers/clifor.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "db/query.h"
#include "registers/local_mirror.h"
#include "ui/key_filter.h"
#include "web/web_settings.h"

#include <QStringList>

using nlohmann::ordered_json;

namespace {

// QString::toStdString yields UTF-8, and every text put into a JSON document here goes through
// this.
std::string utf8(const QString& s)
{
    return s.toStdString();
}

// A NULL column reads as 0.
int inteiro(const fb::Query& q, int coluna)
{
    const fb::Field& f = q.field(coluna);
    return f.isNull() ? 0 : static_cast<int>(f.asInteger());
}

QString texto(const fb::Query& q, int coluna)
{
    return q.field(coluna).asString();
}

// Builds the client's document from the local tables with the keys leCliente reads. OP_SHOWVALUES
// is 1 when the client has no 'op_show_values' row in CLIFOR_PARAMADIC, since the subquery then
// falls back to 0, and 0 when it has one.
ordered_json documentoLocal(Tdm& dm, int id)
{
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral(
        "SELECT T1.*, CASE T1.IDNOTSHOW WHEN 0 THEN 1 ELSE 0 END AS OP_SHOWVALUES FROM ( SELECT C.ID_CLIFOR, "
        "C.NM_CLIFOR, COALESCE(C.NM_CLIFOR_PREF, '') AS NMCLIFORPREF, C.OP_TIPOCAD, COALESCE(C.ID_CLIFOR_CLASS_TP, 0) "
        "AS ID_CLIFOR_CLASS_TP, C.OP_CLI, C.OP_FOR, COALESCE(C.NR_CPF_CNPJ, '') AS NRCPFCNPJ, COALESCE(C.NR_RG_IE, '') "
        "AS NRRGIE, C.OP_SEXO, COALESCE(CAST(C.DT_NASC_FUND AS VARCHAR(20)), '') AS DTNASCFUND, "
        "COALESCE(C.DS_OBSERVACOES, '') AS OBSERV, C.OP_STATUS, COALESCE((SELECT CP.ID_CLIFOR_PARAMADIC FROM "
        "CLIFOR_PARAMADIC CP WHERE ((CP.ID_CLIFOR = :IDCLI) AND (CP.OP_CLIFOR_PARAMADIC='op_show_values'))),0) AS "
        "IDNOTSHOW FROM CLIFOR C WHERE (C.ID_CLIFOR = :IDCLI)) AS T1"));
    q.paramByName(QStringLiteral("IDCLI")).setInteger(id);
    q.open();
    // With no client row every field below becomes 0 or empty, and the child queries then run for
    // id 0.
    const bool tem = !q.eof();
    auto i = [&](const char* coluna) {
        if (!tem)
            return 0;
        const fb::Field& f = q.fieldByName(QLatin1String(coluna));
        return f.isNull() ? 0 : static_cast<int>(f.asInteger());
    };
    auto t = [&](const char* coluna) {
        return tem ? utf8(q.fieldByName(QLatin1String(coluna)).asString()) : std::string();
    };
    ordered_json doc = ordered_json::object();
    doc["ID_CLIFOR"] = i("ID_CLIFOR");
    doc["NM_CLIFOR"] = t("NM_CLIFOR");
    doc["NM_CLIFOR_PREF"] = t("NMCLIFORPREF");
    doc["OP_TIPOCAD"] = i("OP_TIPOCAD");
    doc["ID_CLIFOR_CLASS_TP"] = i("ID_CLIFOR_CLASS_TP");
    doc["OP_CLI"] = i("OP_CLI");
    doc["OP_FOR"] = i("OP_FOR");
    doc["NR_CPF_CNPJ"] = t("NRCPFCNPJ");
    doc["NR_RG_IE"] = t("NRRGIE");
    doc["OP_SEXO"] = i("OP_SEXO");
    doc["DT_NASC_FUND"] = t("DTNASCFUND");
    doc["DS_OBSERVACOES"] = t("OBSERV");
    doc["OP_SHOWVALUES"] = i("OP_SHOWVALUES");
    doc["OP_STATUS"] = i("OP_STATUS");
    // Marks the document as built from local tables; leCliente copies this into offLine, and
    // documentoNovoCliente sets 0.
    doc["OP_OFFLINE"] = 1;
    const int idCliente = doc["ID_CLIFOR"].get<int>();
    q.close();

    // Each kind of child row, under its key only when the client has some.
    auto acrescenta = [&](const char* chave, const QString& sql,
                          const std::function<ordered_json(const fb::Query&)>& linha) {
        ordered_json lista = filhosLocais(dm, sql, "IDCF", idCliente, linha);
        if (!lista.empty())
            doc[chave] = std::move(lista);
    };
    // These keys (FONES, EMAILS, ENDES, VEICS) are the ones leCliente reads, unlike the TELEFONES
    // and ENDERECOS keys that chavesCliente sends and gravaCliente reads in the reply.
    acrescenta("FONES",
               QStringLiteral("SELECT CF.ID_CLIFOR_FONE, CF.NR_TELEFONE, COALESCE(CF.DS_MARCADOR, '') AS "
                              "DSMARCADOR FROM CLIFOR_FONE CF WHERE (CF.ID_CLIFOR = :IDCF) ORDER BY 1 ASC;"),
               [](const fb::Query& r) {
                   return ordered_json{{"ID_CLIFOR_FONE", inteiro(r, 0)},
                                       {"NR_TELEFONE", utf8(texto(r, 1))},
                                       {"DS_MARCADOR", utf8(texto(r, 2))}};
               });
    // E-mails come newest id first, while the other kinds come oldest id first.
    acrescenta("EMAILS",
               QStringLiteral("SELECT CM.ID_CLIFOR_MAIL, CM.DS_EMAIL, COALESCE(CM.DS_MARCADOR, '') AS "
                              "DSMARCADOR FROM CLIFOR_MAIL CM WHERE (CM.ID_CLIFOR = :IDCF) ORDER BY 1 DESC;"),
               [](const fb::Query& r) {
                   return ordered_json{{"ID_CLIFOR_MAIL", inteiro(r, 0)},
                                       {"DS_EMAIL", utf8(texto(r, 1))},
                                       {"DS_MARCADOR", utf8(texto(r, 2))}};
               });
    // The city comes as one "city/state" text, the same form idCidadeUf splits back apart when the
    // client is checked.
    acrescenta(
        "ENDES",
        QStringLiteral("SELECT CE.ID_CLIFOR_ENDERECO, CE.DS_LOGRADOURO, CE.DS_NRO, COALESCE(CE.DS_COMPL, '') AS "
                       "DSCOMPL, COALESCE(CE.DS_BAIRRO, '') AS DSBAIRRO,   COALESCE(CE.DS_CEP, '') AS DSCEP, "
                       "CE.ID_CIDADE,   COALESCE((SELECT CID.DS_CIDADE || '/' || EST.DS_ESTADO FROM CIDADE CID JOIN "
                       "ESTADO EST ON CID.ID_ESTADO = EST.ID_ESTADO WHERE CID.ID_CIDADE = CE.ID_CIDADE),'') AS "
                       "DSCIDADEUF, COALESCE(CE.DS_MARCADOR, '') AS DSMARCADOR FROM CLIFOR_ENDERECO CE WHERE "
                       "(CE.ID_CLIFOR = :IDCF) ORDER BY 1 ASC;"),
        [](const fb::Query& r) {
            return ordered_json{{"ID_CLIFOR_ENDERECO", inteiro(r, 0)}, {"DS_LOGRADOURO", utf8(texto(r, 1))},
                                {"DS_NRO", utf8(texto(r, 2))},         {"DS_COMPL", utf8(texto(r, 3))},
                                {"DS_BAIRRO", utf8(texto(r, 4))},      {"DS_CEP", utf8(texto(r, 5))},
                                {"ID_CIDADE", inteiro(r, 6)},          {"DSCIDADEUF", utf8(texto(r, 7))},
                                {"DS_MARCADOR", utf8(texto(r, 8))}};
        });
    acrescenta("VEICS",
               QStringLiteral("SELECT VCCF.ID_VEICULOCLI_CLIFOR, VCCF.ID_VEICULOCLI, VC.DS_PLACAS FROM "
                              "VEICULOCLI_CLIFOR VCCF JOIN VEICULOCLI VC ON VCCF.ID_VEICULOCLI = "
                              "VC.ID_VEICULOCLI WHERE (VCCF.ID_CLIFOR = :IDCF) ORDER BY 1 ASC;"),
               [](const fb::Query& r) {
                   return ordered_json{{"ID_VEICULOCLI_CLIFOR", inteiro(r, 0)},
                                       {"ID_VEICULOCLI", inteiro(r, 1)},
                                       {"DS_PLACAS", utf8(texto(r, 2))}};
               });
    return doc;
}

// The elements of an optional array of the document.
template <typename Item>
QList<Item> linhasDoDocumento(const ordered_json& doc, const char* chave,
                              const std::function<Item(const ordered_json&)>& le)
{
    // An absent key gives an empty list, but a key present with anything other than an array, null
    // included, throws WebReplyError.
    QList<Item> itens;
    const auto it = doc.find(chave);
    if (it == doc.end())
        return itens;
    if (!it->is_array())
        throw WebReplyError(QStringLiteral("\"%1\" não é uma lista").arg(QLatin1String(chave)));
    for (const ordered_json& e : *it)
        itens.append(le(e));
    return itens;
}

QString campo(const ordered_json& e, const char* chave)
{
    return documentoTexto(e, chave);
}

// A kind of child row in the store's reply: its key, its table's id column,
// its upsert and how an element binds it.
struct Filho {
    // Key of this kind's array in the store's reply.
    const char* chaveResposta;
    const char* tabela;
    // Primary key column of the table, used by the prune statement that follows the upserts.
    const char* colunaId;
    // Key of each element's own id inside the reply.
    const char* chaveId;
    // Upsert matched on the element's id, so a row keeps the id the store gave it; :IDCF is bound
    // by gravaCliente, not by vincula.
    QString upsert;
    std::function<void(fb::Query&, const ordered_json&)> vincula;
};

// Built once on first call; its order is the order in which gravaCliente writes and prunes the
// kinds.
const QList<Filho>& filhosDoCliente()
{
    static const QList<Filho> lista{
        {"TELEFONES", "CLIFOR_FONE", "ID_CLIFOR_FONE", "ID_CLIFOR_FONE",
         QStringLiteral("UPDATE OR INSERT INTO CLIFOR_FONE (ID_CLIFOR_FONE, ID_CLIFOR, NR_TELEFONE, DS_MARCADOR) VALUES "
                        "(:IDCFF, :IDCF, :NRTEL, :MARCA) MATCHING (ID_CLIFOR_FONE);"),
         [](fb::Query& q, const ordered_json& e) {
             q.paramByName(QStringLiteral("IDCFF")).setInteger(idDaResposta(e, "ID_CLIFOR_FONE"));
             q.paramByName(QStringLiteral("NRTEL")).setText(jsonString(e, QStringLiteral("NR_TELEFONE")));
             textoOuNulo(q, "MARCA", jsonString(e, QStringLiteral("DS_MARCADOR")));
         }},
        {"EMAILS", "CLIFOR_MAIL", "ID_CLIFOR_MAIL", "ID_CLIFOR_MAIL",
         QStringLiteral("UPDATE OR INSERT INTO CLIFOR_MAIL (ID_CLIFOR_MAIL, ID_CLIFOR, DS_EMAIL, DS_MARCADOR) VALUES "
                        "(:IDCFM, :IDCF, :DSMAIL, :MARCA) MATCHING (ID_CLIFOR_MAIL);"),
         [](fb::Query& q, const ordered_json& e) {
             q.paramByName(QStringLiteral("IDCFM")).setInteger(idDaResposta(e, "ID_CLIFOR_MAIL"));
             q.paramByName(QStringLiteral("DSMAIL")).setText(jsonString(e, QStringLiteral("DS_EMAIL")));
             textoOuNulo(q, "MARCA", jsonString(e, QStringLiteral("DS_MARCADOR")));
         }},
        {"ENDERECOS", "CLIFOR_ENDERECO", "ID_CLIFOR_ENDERECO", "ID_CLIFOR_ENDERECO",
         QStringLiteral("UPDATE OR INSERT INTO CLIFOR_ENDERECO (ID_CLIFOR_ENDERECO, ID_CLIFOR, DS_LOGRADOURO, DS_NRO, "
                        "DS_COMPL, DS_BAIRRO, DS_CEP, ID_CIDADE, DS_MARCADOR) VALUES (:IDCFE, :IDCF, :DSLOG, :DSNRO, "
                        ":DSCOM, :DSBAI, :DSCEP, :IDCID, :MARCA) MATCHING (ID_CLIFOR_ENDERECO);"),
         [](fb::Query& q, const ordered_json& e) {
             q.paramByName(QStringLiteral("IDCFE")).setInteger(idDaResposta(e, "ID_CLIFOR_ENDERECO"));
             q.paramByName(QStringLiteral("DSLOG")).setText(jsonString(e, QStringLiteral("DS_LOGRADOURO")));
             q.paramByName(QStringLiteral("DSNRO")).setText(jsonString(e, QStringLiteral("DS_NRO")));
             textoOuNulo(q, "DSCOM", jsonString(e, QStringLiteral("DS_COMPL")));
             q.paramByName(QStringLiteral("DSBAI")).setText(jsonString(e, QStringLiteral("DS_BAIRRO")));
             textoOuNulo(q, "DSCEP", jsonString(e, QStringLiteral("DS_CEP")));
             q.paramByName(QStringLiteral("IDCID")).setInteger(idDaResposta(e, "ID_CIDADE"));
             textoOuNulo(q, "MARCA", jsonString(e, QStringLiteral("DS_MARCADOR")));
         }},
        {"VEICS", "VEICULOCLI_CLIFOR", "ID_VEICULOCLI_CLIFOR", "ID_VEICULOCLI_CLIFOR", sqlVinculoVeiculoCliente(),
         [](fb::Query& q, const ordered_json& e) {
             q.paramByName(QStringLiteral("IDVCCF")).setInteger(idDaResposta(e, "ID_VEICULOCLI_CLIFOR"));
             q.paramByName(QStringLiteral("IDVC")).setInteger(idDaResposta(e, "ID_VEICULOCLI"));
         }},
        {"PARAMADIC", "CLIFOR_PARAMADIC", "ID_CLIFOR_PARAMADIC", "ID_CLIFOR_PARAMADIC",
         QStringLiteral("UPDATE OR INSERT INTO CLIFOR_PARAMADIC (ID_CLIFOR_PARAMADIC, ID_CLIFOR, OP_CLIFOR_PARAMADIC, "
                        "DS_CLIFOR_PARAMADIC) VALUES (:IDCFPM, :IDCF, :OPPAR, :DSPAR) MATCHING (ID_CLIFOR_PARAMADIC);"),
         [](fb::Query& q, const ordered_json& e) {
             q.paramByName(QStringLiteral("IDCFPM")).setInteger(idDaResposta(e, "ID_CLIFOR_PARAMADIC"));
             q.paramByName(QStringLiteral("OPPAR")).setText(jsonString(e, QStringLiteral("OP_CLIFOR_PARAMADIC")));
             q.paramByName(QStringLiteral("DSPAR")).setText(jsonString(e, QStringLiteral("DS_CLIFOR_PARAMADIC")));
         }},
    };
    return lista;
}

// The elements of a kind in the reply; an absent key is an empty list.
QList<ordered_json> elementos(const ordered_json& retorno, const char* chave)
{
    QList<ordered_json> lista;
    const auto it = retorno.find(chave);
    // Unlike linhasDoDocumento, a null value is also an empty list here; anything else that is not
    // an array throws, and gravaCliente reads every kind before writing.
    if (it == retorno.end() || it->is_null())
        return lista;
    if (!it->is_array())
        throw WebReplyError(QStringLiteral("\"%1\" não é uma lista").arg(QLatin1String(chave)));
    for (const ordered_json& e : *it)
        lista.append(e);
    return lista;
}

} // namespace

const RecordSource& fonteCliente()
{
    // Pairs the fetch endpoint and the id key with documentoLocal, the builder of the same
    // document from local tables.
    static const RecordSource fonte{WsEndpoint::buscaCliForVei, "ID_CLIFOR", documentoLocal};
    return fonte;
}

// Reads a document from the web or from documentoLocal into a ClienteDoc; child lists whose keys
// are absent stay empty.
ClienteDoc leCliente(const QString& txt_json_reg, bool leVeiculos)
{
    const ordered_json doc = leDocumento(txt_json_reg);
    ClienteDoc c;
    c.id = documentoInt(doc, "ID_CLIFOR");
    c.nome = documentoTexto(doc, "NM_CLIFOR").trimmed();
    c.preferencia = documentoTexto(doc, "NM_CLIFOR_PREF").trimmed();
    c.pj = documentoInt(doc, "OP_TIPOCAD") != 0;
    // Sex is read only for a person; a negative value stays -1, any other nonzero value such as 2
    // becomes 1, and 0 stays 0.
    if (!c.pj)
        c.sexo = documentoInt(doc, "OP_SEXO") < 0 ? -1 : (documentoInt(doc, "OP_SEXO") != 0 ? 1 : 0);
    c.cli = documentoInt(doc, "OP_CLI") != 0;
    c.forn = documentoInt(doc, "OP_FOR") != 0;
    c.mostraValores = documentoInt(doc, "OP_SHOWVALUES") != 0;
    c.ativo = documentoInt(doc, "OP_STATUS") == 1;
    c.cpfCnpj = documentoTexto(doc, "NR_CPF_CNPJ");
    c.rgIe = documentoTexto(doc, "NR_RG_IE");
    const QString nasc = documentoTexto(doc, "DT_NASC_FUND").trimmed();
    if (!nasc.isEmpty())
        c.nascimento = QDate::fromString(nasc.left(10), QStringLiteral("yyyy-MM-dd"));
    c.classe = documentoInt(doc, "ID_CLIFOR_CLASS_TP");
    c.observacoes = documentoTexto(doc, "DS_OBSERVACOES");
    c.offLine = documentoInt(doc, "OP_OFFLINE") != 0;
    c.fones = linhasDoDocumento<ClienteFone>(doc, "FONES", [](const ordered_json& e) {
        return ClienteFone{documentoInt(e, "ID_CLIFOR_FONE"), campo(e, "NR_TELEFONE"), campo(e, "DS_MARCADOR")};
    });
    c.mails = linhasDoDocumento<ClienteMail>(doc, "EMAILS", [](const ordered_json& e) {
        return ClienteMail{documentoInt(e, "ID_CLIFOR_MAIL"), campo(e, "DS_EMAIL"), campo(e, "DS_MARCADOR")};
    });
    c.endes = linhasDoDocumento<ClienteEnde>(doc, "ENDES", [](const ordered_json& e) {
        ClienteEnde a;
        a.id = documentoInt(e, "ID_CLIFOR_ENDERECO");
        a.cep = campo(e, "DS_CEP");
        a.logradouro = campo(e, "DS_LOGRADOURO");
        a.nro = campo(e, "DS_NRO");
        a.complemento = campo(e, "DS_COMPL");
        a.bairro = campo(e, "DS_BAIRRO");
        a.cidadeUf = campo(e, "DSCIDADEUF");
        a.marcador = campo(e, "DS_MARCADOR");
        return a;
    });
    // With leVeiculos false the VEICS key is not read at all.
    if (leVeiculos)
        c.veics = linhasDoDocumento<ClienteVeic>(doc, "VEICS", [](const ordered_json& e) {
            return ClienteVeic{documentoInt(e, "ID_VEICULOCLI_CLIFOR"), documentoInt(e, "ID_VEICULOCLI"),
                               campo(e, "DS_PLACAS")};
        });
    return c;
}

// The one-row system table makes the query return exactly one value, and the fallback gives 0 when
// no class is marked as the default.
int classePadraoCliente(Tdm& dm)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL2;
    q.close();
    // COALESCE turns a missing default into 0, the same value the defaults use when there is none.
    q.setSql(QStringLiteral("SELECT COALESCE((SELECT CFTP.ID_CLIFOR_CLASS_TP FROM CLIFOR_CLASS_TP CFTP WHERE "
                            "CFTP.OP_DEFAULT = 1),0) AS ID_CLIFOR_CLASS_TP FROM RDB$DATABASE;"));
    q.open();
    const int classe = q.eof() ? 0 : inteiro(q, 0);
    q.close();
    return classe;
}

// Defaults for a new client; OP_SEXO of -1 means not chosen, which verificaCliente rejects for a
// person.
ordered_json documentoNovoCliente(int classePadrao, bool cli, bool forn)
{
    ordered_json doc = ordered_json::object();
    doc["ID_CLIFOR"] = 0;
    doc["NM_CLIFOR"] = "";
    doc["NM_CLIFOR_PREF"] = "";
    doc["OP_TIPOCAD"] = 0;
    doc["ID_CLIFOR_CLASS_TP"] = classePadrao;
    doc["OP_CLI"] = bool2int(cli);
    doc["OP_FOR"] = bool2int(forn);
    doc["OP_SHOWVALUES"] = 1;
    doc["NR_CPF_CNPJ"] = "";
    doc["NR_RG_IE"] = "";
    doc["OP_SEXO"] = -1;
    doc["DT_NASC_FUND"] = "";
    doc["DS_OBSERVACOES"] = "";
    doc["OP_STATUS"] = 1;
    doc["OP_OFFLINE"] = 0;
    return doc;
}

// Returns the active classes plus the given one even when inactive, so a client's current class
// still shows; the default class comes first, then the rest by id.
QList<ClasseCliente> classesCliente(Tdm& dm, int idClasse)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL2;
    q.close();
    q.setSql(QStringLiteral("SELECT CTP.OP_DEFAULT, CTP.ID_CLIFOR_CLASS_TP, CTP.NM_CLIFOR_CLASS_TP, CTP.OP_STATUS FROM "
                            "CLIFOR_CLASS_TP CTP WHERE ((CTP.OP_STATUS = 1) OR (CTP.ID_CLIFOR_CLASS_TP = :IDCFTP)) "
                            "ORDER BY 1 DESC, 2 ASC;"));
    q.paramByName(QStringLiteral("IDCFTP")).setInteger(idClasse);
    q.open();
    QList<ClasseCliente> classes;
    while (!q.eof()) {
        classes.append({inteiro(q, 1), texto(q, 2), inteiro(q, 3)});
        q.next();
    }
    q.close();
    return classes;
}

// Splits "city/state" by position: the last two characters are the state and everything before the
// three last is the city, so "Campinas/SP" gives "Campinas" and "SP". Opens no bracket of its own,
// and returns 0 when no city matches.
int idCidadeUf(Tdm& dm, const QString& cidadeUf)
{
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral("SELECT C.ID_CIDADE FROM CIDADE C JOIN ESTADO E ON C.ID_ESTADO = E.ID_ESTADO WHERE "
                            "C.DS_CIDADE = :NMCIDADE AND  E.DS_ESTADO = :NMUF;"));
    // qMax keeps the length at zero for texts shorter than three characters.
    q.paramByName(QStringLiteral("NMCIDADE")).setText(cidadeUf.left(qMax(0, cidadeUf.size() - 3)));
    q.paramByName(QStringLiteral("NMUF")).setText(cidadeUf.right(2));
    q.open();
    const int id = q.eof() ? 0 : inteiro(q, 0);
    q.close();
    return id;
}

// Checks the form and fills each address's idCidade. Every failing check overwrites falha, so the
// last failure in check order is returned: a form with no name and a bad phone in row 2 reports
// the phone, with row 2.
FalhaCliente verificaCliente(Tdm& dm, ClienteForm& form)
{
    FalhaCliente falha;
    auto falhou = [&falha](const char* texto, CampoCliente campo = CampoCliente::Nenhum, int n = -1) {
        falha = {QString::fromUtf8(texto), campo, n};
    };
    if (!form.cli && !form.forn)
        falhou("INFORME TIPO DE CADASTRO: CLIENTE/FORNECEDOR");
    if (!form.pj && form.sexo < 0)
        falhou("INFORME O SEXO (M/F)");
    if (form.nome.trimmed().isEmpty())
        falhou("INFORME O NOME");
    if (!form.cpfCnpj.trimmed().isEmpty()) {
        if (!form.pj && !valida_cpf(form.cpfCnpj))
            falhou("CPF INCORRETO");
        if (form.pj && !valida_cnpj(form.cpfCnpj))
            falhou("CNPJ INCORRETO");
    }
    if (form.nascimentoIlegivel)
        falhou(form.pj ? "DATA DE FUNDAÇÃO INVÁLIDA" : "DATA DE NASCIMENTO INVÁLIDA", CampoCliente::Data);
    if (!form.classe)
        falhou("INFORME A CLASSIFICAÇÃO");
    for (const ClienteForm::Fone& f : form.fones) {
        // The length of limpa_fone's result must be 0, 10 or 11; 0 lets an empty row pass.
        const qsizetype digitos = limpa_fone(f.valor.numero).size();
        if (digitos != 0 && digitos != 10 && digitos != 11)
            falhou("TELEFONE INCORRETO", CampoCliente::Telefone, f.n);
    }
    for (const ClienteForm::Mail& m : form.mails) {
        const QString email = m.valor.email.trimmed();
        if (!email.isEmpty() && !valida_email(email))
            falhou("EMAIL INVÁLIDO", CampoCliente::Email, m.n);
    }
    // Without addresses the check ends before any bracket or query.
    if (form.endes.isEmpty())
        return falha;
    DmBracket bracket(dm);
    for (ClienteForm::Ende& linha : form.endes) {
        ClienteEnde& e = linha.valor;
        // Reset first, so a blank or failing row carries city id 0 into chavesCliente.
        e.idCidade = 0;
        const QStringList todos{e.cep, e.logradouro, e.nro, e.complemento, e.bairro, e.cidadeUf, e.marcador};
        bool vazio = true;
        for (const QString& t : todos)
            vazio = vazio && t.trimmed().isEmpty();
        // A row with every field blank is skipped, not flagged.
        if (vazio)
            continue;
        if (e.logradouro.trimmed().isEmpty() || e.nro.trimmed().isEmpty() || e.bairro.trimmed().isEmpty()
            || e.cidadeUf.trimmed().isEmpty()) {
            falhou("PREENCHA O ENDEREÇO", CampoCliente::Logradouro, linha.n);
            continue;
        }
        // A filled postal code shorter than nine characters, the length of 99999-999, fails.
        if (!e.cep.trimmed().isEmpty() && e.cep.trimmed().size() < 9) {
            falhou("CEP INVÁLIDO", CampoCliente::Cep, linha.n);
            continue;
        }
        e.idCidade = idCidadeUf(dm, e.cidadeUf);
        if (e.idCidade == 0)
            falhou("CIDADE INVÁLIDA", CampoCliente::Cidade, linha.n);
    }
    return falha;
}

// Builds the document sent to the store; ID_CIDADE comes from the idCidade that verificaCliente
// fills, so the check must run first.
ordered_json chavesCliente(const ClienteForm& form)
{
    ordered_json c = ordered_json::object();
    c["ID_CLIFOR"] = form.id;
    c["OP_TIPOCAD"] = bool2int(form.pj);
    c["ID_CLIFOR_CLASS_TP"] = form.classe.value_or(0);
    c["OP_CLI"] = bool2int(form.cli);
    c["OP_FOR"] = bool2int(form.forn);
    // A new client (id 0) is always sent as active.
    c["OP_STATUS"] = form.id == 0 ? 1 : bool2int(form.ativo);
    c["NM_CLIFOR"] = utf8(form.nome.trimmed());
    c["NM_CLIFOR_PREF"] = utf8(form.preferencia.trimmed());
    c["NR_CPF_CNPJ"] = utf8(form.cpfCnpj);
    c["NR_RG_IE"] = utf8(form.rgIe);
    c["DT_NASC_FUND"] = form.nascimento.isValid() ? utf8(form.nascimento.toString(QStringLiteral("yyyy-MM-dd"))) : "";
    // Only 0 is sent as 0; any other value, -1 included, is sent as 1.
    c["OP_SEXO"] = form.sexo == 0 ? 0 : 1;
    c["OP_SHOWVALUES"] = bool2int(form.mostraValores);
    c["DS_OBSERVACOES"] = utf8(form.observacoes.trimmed());
    c["NR_STEP"] = 1;

    ordered_json fones = ordered_json::array();
    for (const ClienteForm::Fone& f : form.fones) {
        const qsizetype digitos = limpa_fone(f.valor.numero).size();
        // Only numbers with 10 or 11 digits are sent, so empty phone rows are dropped.
        if (digitos == 10 || digitos == 11)
            fones.push_back({{"ID_CLIFOR_FONE", f.valor.id},
                             {"NR_TELEFONE", utf8(f.valor.numero.trimmed())},
                             {"DS_MARCADOR", utf8(f.valor.marcador.trimmed())}});
    }
    if (!fones.empty())
        c["TELEFONES"] = std::move(fones);
    // A row of blanks is an empty row: it is neither checked nor sent.
    ordered_json mails = ordered_json::array();
    for (const ClienteForm::Mail& m : form.mails) {
        if (!m.valor.email.trimmed().isEmpty())
            mails.push_back({{"ID_CLIFOR_MAIL", m.valor.id},
                             {"DS_EMAIL", utf8(m.valor.email.trimmed().toLower())},
                             {"DS_MARCADOR", utf8(m.valor.marcador.trimmed())}});
    }
    if (!mails.empty())
        c["EMAILS"] = std::move(mails);
    ordered_json endes = ordered_json::array();
    for (const ClienteForm::Ende& linha : form.endes) {
        const ClienteEnde& e = linha.valor;
        // Only addresses with a street are sent, and verificaCliente already rejects a filled row
        // without one.
        if (!e.logradouro.trimmed().isEmpty())
            endes.push_back({{"ID_CLIFOR_ENDERECO", e.id},
                             {"DS_CEP", utf8(e.cep.trimmed())},
                             {"DS_LOGRADOURO", utf8(e.logradouro.trimmed())},
                             {"DS_NRO", utf8(e.nro.trimmed())},
                             {"DS_COMPL", utf8(e.complemento.trimmed())},
                             {"DS_BAIRRO", utf8(e.bairro.trimmed())},
                             {"ID_CIDADE", e.idCidade},
                             {"DS_MARCADOR", utf8(e.marcador.trimmed())}});
    }
    if (!endes.empty())
        c["ENDERECOS"] = std::move(endes);
    // Vehicle links are sent only when the form handles vehicles and has some; otherwise the key
    // is absent.
    if (form.comVeiculos && !form.veics.isEmpty()) {
        ordered_json veics = ordered_json::array();
        for (const ClienteVeic& v : form.veics)
            veics.push_back({{"ID_VEICULOCLI_CLIFOR", v.idLink}, {"ID_VEICULOCLI", v.idVeiculo}});
        c["VEICS"] = std::move(veics);
    }
    return c;
}

const StoreEndpoint& destinoCliente()
{
    static const StoreEndpoint destino{WsEndpoint::cadCliForVei, ReplyAt::First, QStringLiteral("ERRO API WEB"), true,
                                       "ID_CLIFOR"};
    return destino;
}

void gravaCliente(Tdm& dm, const ordered_json& retorno, const ClienteForm& form, const ordered_json& chaves)
{
    // Everything is read from the reply before the first statement runs.
    const int id = idDaResposta(retorno, "ID_CLIFOR");
    // The status the service kept; a reply that does not say keeps the one sent.
    const int status = retorno.contains("OP_STATUS") ? jsonInt(retorno, QStringLiteral("OP_STATUS"))
                                                     : chaves["OP_STATUS"].get<int>();
    const QDateTime incluido = dataHoraWs(retorno, "DT_ADD");
    const QDateTime alterado = dataHoraWs(retorno, "DT_UPDATE");
    // One child kind with its reply elements and their ids, all gathered before the bracket opens.
    struct Tipo {
        const Filho* filho;
        QList<ordered_json> linhas;
        QList<int> ids;
    };
    QList<Tipo> tipos;
    for (const Filho& f : filhosDoCliente()) {
        Tipo t{&f, elementos(retorno, f.chaveResposta), {}};
        for (const ordered_json& e : t.linhas)
            t.ids.append(idDaResposta(e, f.chaveId));
        tipos.append(t);
    }

    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL2;
    try {
        q.close();
        q.setSql(QStringLiteral(
            "UPDATE OR INSERT INTO CLIFOR (ID_CLIFOR, NM_CLIFOR, NM_CLIFOR_PREF, ID_CLIFOR_CLASS_TP, OP_CLI, OP_FOR, "
            "OP_TIPOCAD, NR_CPF_CNPJ, NR_RG_IE, OP_SEXO, DT_NASC_FUND, OP_STATUS, DS_OBSERVACOES, DT_ADD, DT_UPDATE) "
            "VALUES (:IDCLIFOR, :NMCLIFOR, :NMCLIFORPREF, :IDCFTP, :OPCLI, :OPFOR, :OPTPCAD, :NRCPF, :NRRG, :OPSX, "
            ":DTNASC, :OPSTT, :DSOBSERV, :DTADD, :DTUPDT) MATCHING (ID_CLIFOR);"));
        q.paramByName(QStringLiteral("IDCLIFOR")).setInteger(id);
        q.paramByName(QStringLiteral("NMCLIFOR")).setText(form.nome.trimmed());
        textoOuNulo(q, "NMCLIFORPREF", form.preferencia);
        // Class, flags, kind and sex come from the document sent, the texts from the form, and the
        // id, status and dates from the reply.
        q.paramByName(QStringLiteral("IDCFTP")).setInteger(chaves["ID_CLIFOR_CLASS_TP"].get<int>());
        q.paramByName(QStringLiteral("OPCLI")).setInteger(chaves["OP_CLI"].get<int>());
        q.paramByName(QStringLiteral("OPFOR")).setInteger(chaves["OP_FOR"].get<int>());
        q.paramByName(QStringLiteral("OPTPCAD")).setInteger(chaves["OP_TIPOCAD"].get<int>());
        textoOuNulo(q, "NRCPF", form.cpfCnpj);
        textoOuNulo(q, "NRRG", form.rgIe);
        q.paramByName(QStringLiteral("OPSX")).setInteger(chaves["OP_SEXO"].get<int>());
        q.paramByName(QStringLiteral("DTNASC")).setDate(form.nascimento);
        q.paramByName(QStringLiteral("OPSTT")).setInteger(status);
        textoOuNulo(q, "DSOBSERV", form.observacoes);
        q.paramByName(QStringLiteral("DTADD")).setDateTime(incluido);
        q.paramByName(QStringLiteral("DTUPDT")).setDateTime(alterado);
        q.execSql();
        // For each kind, every element is upserted with the client's id, then the prune statement
        // runs with the ids just written.
        for (const Tipo& t : tipos) {
            for (const ordered_json& e : t.linhas) {
                q.close();
                q.setSql(t.filho->upsert);
                q.paramByName(QStringLiteral("IDCF")).setInteger(id);
                t.filho->vincula(q, e);
                q.execSql();
            }
            q.close();
            // This runs even when the reply held no element of the kind, with an empty id list.
            q.setSql(sqlPodaFilhos(t.filho->tabela, "ID_CLIFOR", "IDCF", t.filho->colunaId, t.ids));
            q.paramByName(QStringLiteral("IDCF")).setInteger(id);
            q.execSql();
        }
        // Everything written above is committed together on tr2.
        dm.tr2.commit();
    } catch (...) {
        try {
            // An error in the rollback is swallowed so the original exception is the one rethrown.
            dm.tr2.rollback();
        } catch (...) {
        }
        throw;
    }
}
