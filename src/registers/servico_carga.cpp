/*
 * Builds and reads the service register's document, checks the editor's fields, shapes the keys
 * sent to the web store and mirrors an accepted reply into the local tables. Off line,
 * documentoLocal assembles the same keys as the web document from SERVICOCARGA and correlated
 * subqueries on SERVICOCARGA_TABPRECO, and leServicoCarga turns either kind of document into a
 * ServicoDoc. On a store, verificaServico runs over the typed fields, chavesServicoCarga builds
 * the request, and gravaServicoCarga writes the reply's rows: the service first, then each price
 * table. Decimal texts from documents and replies go through decimalWs, so "." and "," before the
 * decimals read the same.
 */
#include "registers/servico_carga.h"

#include "core/br_number.h"
#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/query.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

namespace {

// The price columns of one table, cast to text, '' without the row.
QString precoLocal(const char* coluna, int tabela, const char* apelido)
{
    // A correlated subquery on the outer alias SCA, so it only works inside a query on
    // SERVICOCARGA aliased SCA. The column and alias are spliced into the SQL text, not bound, so
    // only literal names may go in. precoLocal("VL_PRECO", 1, "VLPRPJ") reads the price of table 1
    // as text, or '' when the service has no row for that table.
    return QStringLiteral("COALESCE((SELECT CAST(SCTBJ.%1 AS VARCHAR(12)) FROM SERVICOCARGA_TABPRECO SCTBJ WHERE "
                          "((SCTBJ.ID_SERVICOCARGA = SCA.ID_SERVICOCARGA) AND (SCTBJ.ID_TABPRECO = %2))),'') AS %3")
        .arg(QLatin1String(coluna))
        .arg(tabela)
        .arg(QLatin1String(apelido));
}

QString tabelaLocal(int tabela, const char* apelido)
{
    // Yields the table's own id when the row exists, else 0. The document's IDTPPJ and IDTPPF are
    // therefore nonzero exactly when that table has a row, which is how precoDoDocumento decides
    // the table is present.
    return QStringLiteral("COALESCE((SELECT SCTBJ.ID_TABPRECO FROM SERVICOCARGA_TABPRECO SCTBJ WHERE "
                          "((SCTBJ.ID_SERVICOCARGA = SCA.ID_SERVICOCARGA) AND (SCTBJ.ID_TABPRECO = %1))),0) AS %2")
        .arg(tabela)
        .arg(QLatin1String(apelido));
}

nlohmann::ordered_json documentoLocal(Tdm& dm, int id)
{
    // Shares dm.MySQL1, so it is closed first to drop whatever statement it last ran.
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral("SELECT SCA.ID_SERVICOCARGA, SCA.NM_SERVICOCARGA, ") + tabelaLocal(1, "IDTPPJ")
             + QStringLiteral(", ") + precoLocal("VL_PRECO", 1, "VLPRPJ") + QStringLiteral(", ")
             + precoLocal("VL_MULTA", 1, "VLMTPJ") + QStringLiteral(", ") + tabelaLocal(2, "IDTPPF")
             + QStringLiteral(", ") + precoLocal("VL_PRECO", 2, "VLPRPF") + QStringLiteral(", ")
             + precoLocal("VL_MULTA", 2, "VLMTPF")
             + QStringLiteral(", SCA.OP_STATUS, SCA.DT_UPDATE FROM SERVICOCARGA SCA WHERE SCA.ID_SERVICOCARGA = :IDSC;"));
    q.paramByName(QStringLiteral("IDSC")).setInteger(id);
    q.open();
    // With no such record every integer reads 0 and every text "", so the document carries id 0,
    // and leServicoCarga then stops after the id and OP_OFFLINE.
    const bool tem = !q.eof();
    const auto inteiro = [&q, tem](const char* c) { return tem ? q.fieldByName(QLatin1String(c)).asInteger() : 0; };
    const auto texto = [&q, tem](const char* c) {
        return tem ? q.fieldByName(QLatin1String(c)).asString().toStdString() : std::string();
    };
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["ID_SERVICOCARGA"] = inteiro("ID_SERVICOCARGA");
    // Always 1 here: the document came from the local database, not from the web service.
    doc["OP_OFFLINE"] = 1;
    doc["NM_SERVICOCARGA"] = texto("NM_SERVICOCARGA");
    doc["IDTPPJ"] = inteiro("IDTPPJ");
    doc["IDTPPF"] = inteiro("IDTPPF");
    doc["VLPRPJ"] = texto("VLPRPJ");
    doc["VLMTPJ"] = texto("VLMTPJ");
    doc["VLPRPF"] = texto("VLPRPF");
    doc["VLMTPF"] = texto("VLMTPF");
    doc["OP_STATUS"] = inteiro("OP_STATUS");
    // Closed once every value has been copied into the document.
    q.close();
    return doc;
}

PrecoServico precoDoDocumento(const nlohmann::ordered_json& doc, const char* tabela, const char* preco, const char* multa)
{
    PrecoServico p;
    // The table counts as present when its id key is nonzero. Only then are its price and fine
    // parsed; otherwise both stay 0.
    p.tem = documentoInt(doc, tabela) != 0;
    if (p.tem) {
        p.preco = decimalWs(documentoTexto(doc, preco));
        p.multa = decimalWs(documentoTexto(doc, multa));
    }
    return p;
}

// A money text as the editor sends it: trimmed, without the thousands
// separator, with its decimal comma.
std::string textoDinheiro(const QString& texto)
{
    // Every '.' is removed and the comma kept, so " 12,50" goes as "12,50".
    return texto.trimmed().remove(QLatin1Char('.')).toStdString();
}

nlohmann::ordered_json precos(const QString& preco, const QString& multa)
{
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["VL_PRECO"] = textoDinheiro(preco);
    item["VL_MULTA"] = textoDinheiro(multa);
    // Each table's prices travel as an array holding a single object.
    return nlohmann::ordered_json::array({item});
}

void gravaTabela(Tdm& dm, const nlohmann::ordered_json& retorno, int idServico, int tabela, const char* chave)
{
    // When the reply lists the table, each listed row is upserted by its own id. When the reply
    // leaves the table out, or is not an object, that table's row for the service is deleted
    // further down.
    if (retorno.is_object() && retorno.contains(chave)) {
        fb::Query& q = dm.MySQL3;
        for (const auto& e : retorno[chave]) {
            const int idPreco = idDaResposta(e, "ID_SERVICOCARGA_TABPRECO");
            bool okPreco = false;
            bool okMulta = false;
            // Both values are parsed before anything is written, so a row with an unparsable price
            // or fine raises naming the table number. Rows committed earlier in the loop stay.
            const double preco = decimalWs(jsonString(e, QStringLiteral("VL_PRECO")), &okPreco);
            const double multa = decimalWs(jsonString(e, QStringLiteral("VL_MULTA")), &okMulta);
            if (!okPreco || !okMulta)
                throw WebReplyError(QStringLiteral("Valor inválido na tabela de preço %1").arg(tabela));
            q.close();
            // Matching on the row's id makes this an update of an existing price row or an insert
            // of a new one. The table number is spliced in as a literal.
            q.setSql(QStringLiteral("UPDATE OR INSERT INTO SERVICOCARGA_TABPRECO (ID_SERVICOCARGA_TABPRECO, "
                                    "ID_SERVICOCARGA, ID_TABPRECO, VL_PRECO, VL_MULTA) VALUES (:IDSCTP, :IDSC, %1, "
                                    ":VLPR, :VLMT) MATCHING (ID_SERVICOCARGA_TABPRECO);")
                         .arg(tabela));
            q.paramByName(QStringLiteral("IDSCTP")).setInteger(idPreco);
            q.paramByName(QStringLiteral("IDSC")).setInteger(idServico);
            q.paramByName(QStringLiteral("VLPR")).setDouble(preco);
            q.paramByName(QStringLiteral("VLMT")).setDouble(multa);
            q.execSql();
            // Committed per row, so each written row survives a later failure.
            dm.tr3.commit();
        }
        return;
    }
    // The removal runs on MySQL4 and tr4, apart from the upsert's MySQL3 and tr3.
    fb::Query& d = dm.MySQL4;
    d.close();
    d.setSql(QStringLiteral("DELETE FROM SERVICOCARGA_TABPRECO WHERE ((ID_SERVICOCARGA = :IDSC) AND (ID_TABPRECO = %1));")
                 .arg(tabela));
    d.paramByName(QStringLiteral("IDSC")).setInteger(idServico);
    d.execSql();
    dm.tr4.commit();
}

} // namespace

const RecordSource& fonteServicoCarga()
{
    // Built once on the first call. It pairs the search endpoint and the key naming the record
    // with documentoLocal, which builds the document from the local tables.
    static const RecordSource fonte{WsEndpoint::buscaServCarga, "ID_SERVICOCARGA", documentoLocal};
    return fonte;
}

QString documentoNovoServico(bool online)
{
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["ID_SERVICOCARGA"] = 0;
    // On line gives 0 and off line gives 1, the same key documentoLocal sets to 1.
    doc["OP_OFFLINE"] = online ? 0 : 1;
    return QString::fromStdString(jsonText(doc));
}

double decimalWs(const QString& texto, bool* ok)
{
    // Every '.' becomes ',' before the Brazilian parse, so "12.5" reads as "12,5", which is 12.5.
    // The caller's text is copied, not changed.
    return parseNumberBr(QString(texto).replace(QLatin1Char('.'), QLatin1Char(',')), ok);
}

ServicoDoc leServicoCarga(const QString& txt_json_reg)
{
    const nlohmann::ordered_json doc = leDocumento(txt_json_reg);
    ServicoDoc s;
    s.id = documentoInt(doc, "ID_SERVICOCARGA");
    s.offLine = documentoInt(doc, "OP_OFFLINE") != 0;
    // A new service's document stops here: ativo stays false, the name stays empty and both tables
    // are absent.
    if (s.id == 0)
        return s;
    // Only status 1 counts as active; any other value reads as inactive.
    s.ativo = documentoInt(doc, "OP_STATUS") == 1;
    s.nome = documentoTexto(doc, "NM_SERVICOCARGA").trimmed();
    s.pj = precoDoDocumento(doc, "IDTPPJ", "VLPRPJ", "VLMTPJ");
    s.pf = precoDoDocumento(doc, "IDTPPF", "VLPRPF", "VLMTPF");
    return s;
}

VerificacaoServico verificaServico(const ServicoCampos& campos)
{
    VerificacaoServico v;
    // Each failure overwrites the last. With PJ ticked, precoPj "abc" and an empty name, v ends as
    // "INFORME O NOME" with focus Nome.
    const auto falha = [&v](const char* texto, VerificacaoServico::Campo foco) {
        v.erro = QString::fromUtf8(texto);
        v.foco = foco;
    };
    const auto invalido = [](const QString& texto) {
        bool ok = false;
        // The parsed amount is discarded; only its validity matters here.
        parseMoneyBr(texto, &ok);
        return !ok;
    };
    // With neither table ticked, the price checks are skipped and the error focuses no field.
    if (!campos.pj && !campos.pf) {
        falha("INFORME TABELA DE PREÇO", VerificacaoServico::Nenhum);
    } else {
        if (campos.pj && invalido(campos.precoPj))
            falha("VALOR INVÁLIDO 1", VerificacaoServico::PrecoPj);
        if (campos.pj && invalido(campos.multaPj))
            falha("VALOR INVÁLIDO 2", VerificacaoServico::MultaPj);
        if (campos.pf && invalido(campos.precoPf))
            falha("VALOR INVÁLIDO 3", VerificacaoServico::PrecoPf);
        if (campos.pf && invalido(campos.multaPf))
            falha("VALOR INVÁLIDO 4", VerificacaoServico::MultaPf);
    }
    if (campos.nome.trimmed().isEmpty())
        falha("INFORME O NOME", VerificacaoServico::Nome);
    return v;
}

const StoreEndpoint& destinoServicoCarga()
{
    static const StoreEndpoint destino{WsEndpoint::cadServCarga, ReplyAt::Root, QStringLiteral("ERRO AO ACESSAR API WEB"),
                                       true, "ID_SERVICOCARGA"};
    return destino;
}

nlohmann::ordered_json chavesServicoCarga(int id, const ServicoCampos& campos)
{
    nlohmann::ordered_json c = nlohmann::ordered_json::object();
    // The id goes as the editor holds it, and the status as 1 or 0 from the box.
    c["ID_SERVICOCARGA"] = id;
    c["NM_SERVICOCARGA"] = campos.nome.trimmed().toStdString();
    c["OP_STATUS"] = campos.ativo ? 1 : 0;
    // An unticked table is left out of the request entirely, not sent empty.
    if (campos.pj)
        c["PRECOS_PJ"] = precos(campos.precoPj, campos.multaPj);
    if (campos.pf)
        c["PRECOS_PF"] = precos(campos.precoPf, campos.multaPf);
    return c;
}

void gravaServicoCarga(Tdm& dm, const nlohmann::ordered_json& retorno, const QString& nome)
{
    // The bracket is held for the whole write, both price tables included.
    DmBracket bracket(dm);
    // The service's id comes from the reply, not from the editor, so a new service is written
    // under the id the service gave it.
    const int idServico = idDaResposta(retorno, "ID_SERVICOCARGA");
    fb::Query& q = dm.MySQL2;
    q.close();
    q.setSql(QStringLiteral("UPDATE OR INSERT INTO SERVICOCARGA (ID_SERVICOCARGA, NM_SERVICOCARGA, OP_STATUS, DT_ADD, "
                            "DT_UPDATE) VALUES (:IDSC, :NMSC, :OPSTT, :DTADD, :DTUPD) MATCHING (ID_SERVICOCARGA);"));
    q.paramByName(QStringLiteral("IDSC")).setInteger(idServico);
    // The name is the typed one, trimmed, not the reply's.
    q.paramByName(QStringLiteral("NMSC")).setText(nome.trimmed());
    q.paramByName(QStringLiteral("OPSTT")).setInteger(jsonInt(retorno, QStringLiteral("OP_STATUS")));
    q.paramByName(QStringLiteral("DTADD")).setDateTime(dataHoraWs(retorno, "DT_ADD"));
    q.paramByName(QStringLiteral("DTUPD")).setDateTime(dataHoraWs(retorno, "DT_UPDATE"));
    q.execSql();
    // The service row is committed before any price row, so a failure in a price table leaves it
    // written.
    dm.tr2.commit();
    // Table 1 (PJ) is handled before table 2 (PF). A failure in table 1 leaves table 2 untouched.
    gravaTabela(dm, retorno, idServico, 1, "PRECOS_PJ");
    gravaTabela(dm, retorno, idServico, 2, "PRECOS_PF");
}
