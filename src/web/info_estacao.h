#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

// The identity of this installation, carried by every request to the web
// service. Fields in the documented order.
struct datainfo {
    qint32 idUnidade = 0;         // PARAMETRO pID_UNIDADE, 0 when missing
    qint32 idUnidadeEstacao = 0;  // INI InfoDispositivo/ID_UNIDADE_ESTACAO, "0" when missing
    qint32 idUnidadeDatabase = 0; // PARAMETRO pID_UNIDADE_DATABASE, 0 when missing
    QString cdKeyUnidade;         // PARAMETRO pCD_KEY_UNIDADE, empty when missing
    QString cdKeyUnidadeEstacao;  // INI InfoDispositivo/CD_KEY_UNIDADE_ESTACAO
    QString idDispositivo;        // id_dispositivo()
    QString nmEstacao;            // INI InfoDispositivo/NM_ESTACAO
    QString dtLastUpdt;           // PARAMETRO pDT_LAST_UPDT, "2005-01-01 00:00:01" when missing
};

// The program's own record; empty until a synchronisation run, a client store
// or a settings apply fills it.
extern datainfo info_estacao;

// The request envelope that begins the body of the register, settings, login,
// password-mail and planning requests: ID_UNIDADE, CD_KEY_UNIDADE,
// ID_UNIDADE_ESTACAO, CD_KEY_UNIDADE_ESTACAO, ID_ESTACAO, in this order.
// The caller appends its endpoint's keys.
nlohmann::ordered_json identidade_ws(const datainfo& info);

// The short envelope of the day download and upload: ID_UNIDADE and
// CD_KEY_UNIDADE.
nlohmann::ordered_json identidade_unidade(const datainfo& info);

// Station id and station key from the INI file. A station id that is not a
// number raises IniConversionError, as every numeric read of the file does.
void fillStationFromIni(datainfo& info);

// Unit id and unit key from PARAMETRO through the data module's lookups
// (their defaults on a missing row or any failure), and the device id.
void fillUnitFromParameters(datainfo& info);

// Every field from its source.
void fillInfoEstacao(datainfo& info);
