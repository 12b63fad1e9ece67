/*
 * Builds the about box's installation texts: the shown version, the licensee and unit ids and
 * names from the data module's parameters, and the station name from the station INI.
 */
#include "sync/about_info.h"

#include "core/ini_keys.h"
#include "core/param_keys.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "core/vinfo.h"

QString id_tres_digitos(const QString& id)
{
    bool ok = false;
    const qlonglong n = id.trimmed().toLongLong(&ok);
    if (!ok)
        return id;
    // The magnitude is padded and the sign put back in front: "-7" gives "007" then "-007", "1234"
    // stays "1234", and an unparsed text comes back untrimmed.
    const QString digitos = QStringLiteral("%1").arg(n < 0 ? -n : n, 3, 10, QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + digitos : digitos;
}

SobreTextos le_sobre(Tdm& dm)
{
    SobreTextos t;
    t.versao = QStringLiteral("Versão: ") + versao_exibida();
    t.idLicenciada = id_tres_digitos(dm.veire_parametro(ParamDefault::companyIdInAboutBox));
    t.licenciada = dm.veire_parametro(ParamDefault::companyNameInAboutBox);
    t.idUnidade = id_tres_digitos(dm.veire_parametro(ParamDefault::unitIdInAboutBox));
    t.unidade = dm.veire_parametro(ParamDefault::unitNameInAboutBox);
    t.estacao = readStationIni(IniKeys::NM_ESTACAO_aboutBox);
    return t;
}
