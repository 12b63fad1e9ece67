/*
 * Builds the station identity record from the INI file, from PARAMETRO values read through the
 * data module and from the device id. It then turns that record into the JSON envelopes of the web
 * requests. fillInfoEstacao runs both partial fills before setting the remaining fields.
 */
#include "web/info_estacao.h"

#include "core/ini_keys.h"
#include "core/param_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "web/station_device.h"

datainfo info_estacao;

namespace {

std::string utf8(const QString& text)
{
    // QString::toStdString gives UTF-8 bytes, which is what the JSON strings carry.
    return text.toStdString();
}

// A parameter read as an integer: a text that is not one counts as missing.
qint32 parameterInteger(const ParamRead& read)
{
    bool ok = false;
    const qint32 value = dm->veire_parametro(read).trimmed().toInt(&ok);
    // Surrounding blanks are dropped first, so " 12 " reads as 12 and "12a" as 0.
    return ok ? value : 0;
}

} // namespace

nlohmann::ordered_json identidade_ws(const datainfo& info)
{
    // An ordered_json object keeps keys in insertion order, so the envelope serialises in exactly
    // the order of these lines.
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["ID_UNIDADE"] = info.idUnidade;
    envelope["CD_KEY_UNIDADE"] = utf8(info.cdKeyUnidade);
    envelope["ID_UNIDADE_ESTACAO"] = info.idUnidadeEstacao;
    envelope["CD_KEY_UNIDADE_ESTACAO"] = utf8(info.cdKeyUnidadeEstacao);
    envelope["ID_ESTACAO"] = utf8(info.idDispositivo);
    return envelope;
}

nlohmann::ordered_json identidade_unidade(const datainfo& info)
{
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["ID_UNIDADE"] = info.idUnidade;
    envelope["CD_KEY_UNIDADE"] = utf8(info.cdKeyUnidade);
    return envelope;
}

void fillStationFromIni(datainfo& info)
{
    info.idUnidadeEstacao = readStationId();
    info.cdKeyUnidadeEstacao = readStationIni(IniKeys::CD_KEY_UNIDADE_ESTACAO);
}

void fillUnitFromParameters(datainfo& info)
{
    info.idUnidade = parameterInteger(ParamDefault::unitIdInEnvelope);
    info.cdKeyUnidade = dm->veire_parametro(ParamDefault::unitKeyInEnvelope);
    // Reads the machine-id files again on every call.
    info.idDispositivo = id_dispositivo();
}

void fillInfoEstacao(datainfo& info)
{
    fillStationFromIni(info);
    fillUnitFromParameters(info);
    info.idUnidadeDatabase = parameterInteger(ParamDefault::unitDatabaseInSync);
    info.nmEstacao = readStationIni(IniKeys::NM_ESTACAO);
    info.dtLastUpdt = dm->veire_parametro(ParamDefault::lastDownloadMark);
}
