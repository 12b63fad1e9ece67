#include "shell/fmmenu_firstrun.h"

#include "core/dm_bracket.h"
#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "db/error.h"
#include "web/station_device.h"

#include <QSysInfo>

#include <stdexcept>

namespace {

// The probe of step 2 only asks whether the file is a database at all: a
// database of another unit answers 2, which passes.
constexpr int kProbeUnit = 999;

PrimeiraExecucao recusa(const QString& mensagem)
{
    return PrimeiraExecucao{false, mensagem};
}

[[noreturn]] void faltaLinha(const char* chave)
{
    throw std::runtime_error(
        QStringLiteral("A base de dados não traz a identificação da estação (%1)").arg(QLatin1String(chave)).toStdString());
}

} // namespace

IdentidadeEstacao le_identidade_estacao(Tdm& dm)
{
    DmBracket bracket(dm);
    dm.MySQL1.close();
    dm.MySQL1.setSql(QStringLiteral(
        "SELECT (SELECT CAST(P.DS_PARAMETRO AS INTEGER) FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pID_UNIDADE') AS IDUNI, "
        "(SELECT CAST(P.DS_PARAMETRO AS INTEGER) FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pID_UNIDADE_ESTACAO') AS IDUE, "
        "(SELECT CAST(P.DS_PARAMETRO AS VARCHAR(300)) FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pCD_KEY_UNIDADE_ESTACAO') AS CDKEYUE, "
        "(SELECT CAST(P.DS_PARAMETRO AS VARCHAR(300)) FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pNM_EMPRESA') AS NMEMP, "
        "(SELECT CAST(P.DS_PARAMETRO AS VARCHAR(300)) FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pNM_UNIDADE') AS NMUNI "
        "FROM RDB$DATABASE;"));
    dm.MySQL1.open();
    auto field = [&](const char* name) -> const fb::Field& { return dm.MySQL1.fieldByName(QLatin1String(name)); };
    IdentidadeEstacao id;
    if (field("IDUNI").isNull())
        faltaLinha("pID_UNIDADE");
    if (field("IDUE").isNull() || field("IDUE").asInteger() <= 0)
        faltaLinha("pID_UNIDADE_ESTACAO");
    if (field("CDKEYUE").asString().trimmed().isEmpty())
        faltaLinha("pCD_KEY_UNIDADE_ESTACAO");
    id.idUnidade = static_cast<int>(field("IDUNI").asInteger());
    id.idUnidadeEstacao = static_cast<int>(field("IDUE").asInteger());
    id.cdKeyUnidadeEstacao = field("CDKEYUE").asString().trimmed();
    id.nmEmpresa = field("NMEMP").asString();
    id.nmUnidade = field("NMUNI").asString();
    dm.MySQL1.close();
    return id;
}

QString nome_da_estacao()
{
    const QString computerName = qEnvironmentVariable("COMPUTERNAME").trimmed();
    if (!computerName.isEmpty())
        return computerName;
    return QSysInfo::machineHostName().trimmed();
}

PrimeiraExecucao primeira_execucao(Tdm& dm, const QString& hostDigitado, const QString& arquivoDigitado,
                                   const IdentitySource& identidade)
{
    if (arquivoDigitado.trimmed().isEmpty())
        return recusa(QStringLiteral("INFORME O ARQUIVO PARA A BASE DE DADOS"));
    const QString host = hostDigitado.trimmed();
    const QString arquivo = arquivoDigitado.trimmed();
    if (dm.conectou_database_ini(host, arquivo, kProbeUnit) == 1)
        return recusa(QStringLiteral("ERRO: ARQUIVO INVÁLIDO"));

    try {
        const IdentidadeEstacao id = identidade(dm);
        const QString nome = nome_da_estacao();
        const QString dispositivo = id_dispositivo();

        // The station row first, and only in a database of the identity's
        // unit: the INI file is written once the row is committed.
        {
            DmBracket bracket(dm);
            dm.MySQL2.close();
            dm.MySQL2.setSql(QStringLiteral(
                "SELECT CAST(P.DS_PARAMETRO AS INTEGER) AS IDUNI FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pID_UNIDADE';"));
            dm.MySQL2.open();
            const bool mesmaUnidade = !dm.MySQL2.eof() && !dm.MySQL2.fieldByName(QStringLiteral("IDUNI")).isNull()
                && dm.MySQL2.fieldByName(QStringLiteral("IDUNI")).asInteger() == id.idUnidade;
            dm.MySQL2.close();
            if (!mesmaUnidade)
                return recusa(QStringLiteral("ERRO: Base de dados inválida"));

            // Every workstation of one database reads the same identity: a
            // station id another device already registered would make two
            // stations share one synchronisation work list. The device that
            // registered it may run its first run again and keeps its one
            // row; another device's row under the id fails on the table's
            // unique key, also when both first runs write at the same moment
            // (the later one waits for the earlier and then fails).
            dm.MySQL2.setSql(QStringLiteral("UPDATE OR INSERT INTO UNIDADE_ESTACAO (ID_UNIDADE_ESTACAO, ID_MODULO, "
                                            "NM_ESTACAO, ID_DISPOSITIVO) VALUES (:IDUE, 4, :NME, :IDDISP) "
                                            "MATCHING (ID_UNIDADE_ESTACAO, ID_DISPOSITIVO);"));
            dm.MySQL2.paramByName(QStringLiteral("IDUE")).setInteger(id.idUnidadeEstacao);
            dm.MySQL2.paramByName(QStringLiteral("NME")).setText(nome);
            dm.MySQL2.paramByName(QStringLiteral("IDDISP")).setText(dispositivo);
            try {
                dm.MySQL2.execSql();
            } catch (const fb::Error& e) {
                if (!e.isDuplicateKey())
                    throw;
                return recusa(QStringLiteral("ERRO: A ESTAÇÃO %1 JÁ ESTÁ REGISTRADA NESTA BASE POR OUTRO DISPOSITIVO")
                                  .arg(id.idUnidadeEstacao));
            }
            dm.tr2.commit();
        }

        switch (dm.conectou_database_ini(host, arquivo, id.idUnidade)) {
        case 0:
            break;
        case 2:
            return recusa(QStringLiteral("ERRO: Base de dados inválida"));
        default:
            return recusa(QStringLiteral("ERRO: ARQUIVO INVÁLIDO"));
        }
        writeStationIni(IniKeys::NM_ESTACAO, nome);
        writeStationIni(IniKeys::ID_UNIDADE_ESTACAO, QString::number(id.idUnidadeEstacao));
        writeStationIni(IniKeys::CD_KEY_UNIDADE_ESTACAO, id.cdKeyUnidadeEstacao);
        writeStationIni(IniKeys::ID_DISPOSITIVO, dispositivo);
    } catch (const std::exception& e) {
        return recusa(QStringLiteral("ERRO! ") + QString::fromUtf8(e.what()));
    }
    return PrimeiraExecucao{true, QString()};
}
