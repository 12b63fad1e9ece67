/*
 * Maps the settings window's station values to and from the station's INI file, one IniKeys entry
 * per value. Reading falls back to each key's own default text. Integers are read with recovery,
 * while flags are not. A blank backup folder is replaced with a created default folder. Writing
 * stores every value each time and normalises the printer choice and the scale texts. The printer
 * helpers build the window's list with the screen preview first.
 */
#include "settings/config_ini.h"

#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"

#include <QDir>
#include <QPrinterInfo>

namespace {

QString sec(const IniKey& k)
{
    return QString::fromLatin1(k.section);
}

QString key(const IniKey& k)
{
    return QString::fromLatin1(k.key);
}

QString readText(const IniFile& ini, const IniKey& k)
{
    // The key's default is UTF-8 text, so defaults with non-ASCII characters survive.
    return ini.readString(sec(k), key(k), QString::fromUtf8(k.defaultValue));
}

bool readFlag(const IniFile& ini, const IniKey& k)
{
    // Any non-zero number counts as on. A non-number is not caught here, so whatever toInteger
    // does with it reaches the caller.
    return IniFile::toInteger(readText(ini, k)) != 0;
}

// The scale's integers never stop the window: a bad value reads as the default.
int readIntegerOrDefault(const IniFile& ini, const IniKey& k)
{
    // The fallback comes from the key's default text; a default that is not a number gives 0.
    const int fallback = QString::fromLatin1(k.defaultValue).toInt();
    try {
        return ini.readInteger(sec(k), key(k), fallback);
    } catch (const IniConversionError&) {
        return fallback;
    }
}

void writeText(IniFile& ini, const IniKey& k, const QString& value)
{
    ini.writeString(sec(k), key(k), value);
}

void writeFlag(IniFile& ini, const IniKey& k, bool on)
{
    // Flags are always written as "1" or "0", whatever text was read.
    writeText(ini, k, on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString pastaBackupNaoCriada(const QString& folder)
{
    return QStringLiteral("ERRO: Não foi possível criar a pasta de backup \"%1\"").arg(QDir::toNativeSeparators(folder));
}

} // namespace

ConfigIniValues readConfigIni(QString& keepPathError)
{
    keepPathError.clear();
    using namespace IniKeys;
    IniFile ini(stationIniPath());
    ConfigIniValues v;
    v.syncOnStart = readFlag(ini, syncOnStart);
    v.syncOnQuit = readFlag(ini, syncOnQuit);
    v.verNVini = readFlag(ini, verNVini);
    // Unlike readFlag, only the exact text "1" is on, so "2" reads as off here, and a non-number
    // raises nothing.
    v.printarClass = readText(ini, OP_PRINTAR_CLASS) == QLatin1String("1");
    v.printarPeso = readFlag(ini, OP_PRINTAR_PESO);
    v.printerCupom = readText(ini, NM_PRINTER_CUPOM);
    v.idModule = readText(ini, edp_idModule);
    v.idPort = readText(ini, edp_idPort);
    v.idxBalanca = readIntegerOrDefault(ini, idxBalanca);
    v.modoLanMov = readIntegerOrDefault(ini, modoLanMov);
    v.modoBalLei = readIntegerOrDefault(ini, modoBalLei);
    v.keepPath = readText(ini, KeepPath);
    // Whitespace alone counts as blank.
    if (v.keepPath.trimmed().isEmpty()) {
        const QString folder = pasta_backup_padrao();
        // A folder that is not there would only make the backup at exit fail
        // later, where nobody sees why.
        if (QDir().mkpath(folder)) {
            v.keepPath = folder;
            writeText(ini, KeepPath, v.keepPath);
        } else {
            // Clears the field so a whitespace-only value is not kept. The INI file is left
            // untouched on this path.
            v.keepPath.clear();
            keepPathError = pastaBackupNaoCriada(folder);
        }
    }
    return v;
}

void writeConfigIni(const ConfigIniValues& v)
{
    using namespace IniKeys;
    IniFile ini(stationIniPath());
    writeFlag(ini, syncOnStart, v.syncOnStart);
    writeFlag(ini, syncOnQuit, v.syncOnQuit);
    writeFlag(ini, verNVini, v.verNVini);
    // An empty choice is stored as the screen preview entry, so a later read selects index 0
    // either way.
    writeText(ini, NM_PRINTER_CUPOM, v.printerCupom.isEmpty() ? QString::fromUtf8(kVisualizarNaTela) : v.printerCupom);
    writeFlag(ini, OP_PRINTAR_CLASS, v.printarClass);
    writeFlag(ini, OP_PRINTAR_PESO, v.printarPeso);
    writeText(ini, edp_idModule, v.idModule.trimmed());
    writeText(ini, edp_idPort, v.idPort.trimmed());
    // The three scale integers are written as numbers, with no check of their range.
    ini.writeInteger(sec(idxBalanca), key(idxBalanca), v.idxBalanca);
    ini.writeInteger(sec(modoLanMov), key(modoLanMov), v.modoLanMov);
    ini.writeInteger(sec(modoBalLei), key(modoBalLei), v.modoBalLei);
    writeText(ini, KeepPath, v.keepPath);
}

QStringList printerChoices(const QStringList& installed)
{
    QStringList choices{QString::fromUtf8(kVisualizarNaTela)};
    choices.append(installed);
    return choices;
}

int printerChoiceIndex(const QStringList& choices, const QString& stored)
{
    const qsizetype at = choices.indexOf(stored);
    // A stored name not in the list, such as a printer since removed, selects the screen preview
    // at index 0.
    return at < 0 ? 0 : static_cast<int>(at);
}

QStringList installedPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}
