/*
 * Holds the load-class register's data rules for the generic web-first machinery. These are where
 * its document comes from, how a document is read, where a record is stored, and how an accepted
 * reply becomes the local row. fonteClasseCarga pairs the web endpoint with documentoLocal, the
 * off-line reader of CLASS_CARGA. chavesClasseCarga builds the request keys, and gravaClasseCarga
 * writes the reply's values back with an upsert.
 */
#include "registers/class_carga.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/query.h"
#include "web/web_settings.h"

namespace {

// Runs on MySQL1 without a bracket. An id missing from the table still gives a document: id 0, an
// empty name and status 0, marked off line.
nlohmann::ordered_json documentoLocal(Tdm& dm, int id)
{
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral("SELECT CCG.ID_CLASS_CARGA, CCG.DS_CLASS_CARGA, CCG.OP_STATUS FROM CLASS_CARGA CCG "
                            "WHERE (CCG.ID_CLASS_CARGA = :IDPK)"));
    q.paramByName(QStringLiteral("IDPK")).setInteger(id);
    q.open();
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    const bool tem = !q.eof();
    doc["ID_CLASS_CARGA"] = tem ? q.field(0).asInteger() : 0;
    doc["DS_CLASS_CARGA"] = tem ? q.field(1).asString().toStdString() : std::string();
    doc["OP_STATUS"] = tem ? q.field(2).asInteger() : 0;
    // Always 1 here; leClasseCarga turns it into offLine.
    doc["OP_OFFLINE"] = 1;
    q.close();
    return doc;
}

} // namespace

const RecordSource& fonteClasseCarga()
{
    // Built on the first call and shared by every caller after it.
    static const RecordSource fonte{WsEndpoint::buscaClassCarga, "ID_CLASS_CARGA", documentoLocal};
    return fonte;
}

ClasseCargaDoc leClasseCarga(const QString& txt_json_reg)
{
    const nlohmann::ordered_json doc = leDocumento(txt_json_reg);
    ClasseCargaDoc c;
    c.id = documentoInt(doc, "ID_CLASS_CARGA");
    // Only a status of exactly 1 is active; 0 or any other value is inactive.
    c.ativa = documentoInt(doc, "OP_STATUS") == 1;
    c.nome = documentoTexto(doc, "DS_CLASS_CARGA").trimmed();
    c.offLine = documentoInt(doc, "OP_OFFLINE") != 0;
    return c;
}

const StoreEndpoint& destinoClasseCarga()
{
    static const StoreEndpoint destino{WsEndpoint::cadClassCarga, ReplyAt::Root, QStringLiteral("ERRO AO GRAVAR"),
                                       false, "ID_CLASS_CARGA"};
    return destino;
}

nlohmann::ordered_json chavesClasseCarga(int id, const QString& nome, bool ativa)
{
    nlohmann::ordered_json chaves = nlohmann::ordered_json::object();
    chaves["ID_CLASS_CARGA"] = id;
    chaves["DS_CLASS_CARGA"] = nome.trimmed().toStdString();
    // Sent as 1 or 0, the same values leClasseCarga reads back as active or inactive.
    chaves["OP_STATUS"] = ativa ? 1 : 0;
    return chaves;
}

void gravaClasseCarga(Tdm& dm, const nlohmann::ordered_json& retorno, const QString& nome)
{
    // Everything is read from the reply before the statement runs, so a
    // reply that lacks a key writes nothing.
    const int id = jsonInt(retorno, QStringLiteral("ID_CLASS_CARGA"));
    const int status = jsonInt(retorno, QStringLiteral("OP_STATUS"));
    const QDateTime incluido = dataHoraWs(retorno, "DT_ADD");
    const QDateTime alterado = dataHoraWs(retorno, "DT_UPDATE");
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL2;
    q.close();
    // MATCHING on the id makes this an upsert: a class new to this database is inserted and a
    // known one is overwritten, so storing the same reply twice leaves one row.
    q.setSql(QStringLiteral("UPDATE OR INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS, DT_ADD, "
                            "DT_UPDATE) VALUES (:IDCC, :DSCC, :OPSTT, :DTADD, :DTUPD) MATCHING (ID_CLASS_CARGA);"));
    q.paramByName(QStringLiteral("IDCC")).setInteger(id);
    q.paramByName(QStringLiteral("DSCC")).setText(nome.trimmed());
    q.paramByName(QStringLiteral("OPSTT")).setInteger(status);
    q.paramByName(QStringLiteral("DTADD")).setDateTime(incluido);
    q.paramByName(QStringLiteral("DTUPD")).setDateTime(alterado);
    // If execSql throws, the commit is skipped and the exception reaches the caller.
    q.execSql();
    dm.tr2.commit();
}
