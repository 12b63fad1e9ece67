/*
 * Reads and writes single keys of the station's INI file through a fresh IniFile each call, so
 * each read reloads the file and each write saves it at once; the integer readers convert with
 * IniFile::toInteger and name the file, section and key when that fails.
 */
#include "core/station_settings.h"

#include "core/station_ini.h"

#include <QDir>
#include <QFileInfo>

QString readStationIni(const IniKey& key, const QString& defaultValue)
{
    return IniFile(stationIniPath()).readString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), defaultValue);
}

QString readStationIni(const IniKey& key)
{
    return readStationIni(key, QString::fromUtf8(key.defaultValue));
}

void writeStationIni(const IniKey& key, const QString& value)
{
    IniFile(stationIniPath()).writeString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
}

namespace {

IniPlace placeOf(const IniKey& key)
{
    return IniPlace{stationIniPath(), QString::fromUtf8(key.section), QString::fromUtf8(key.key)};
}

} // namespace

bool readStationFlag(const IniKey& key)
{
    return readStationInteger(key) != 0;
}

int readStationInteger(const IniKey& key, int fallback)
{
    const QString text = readStationIni(key, QString());
    return text.isEmpty() ? fallback : IniFile::toInteger(text, placeOf(key));
}

int readStationInteger(const IniKey& key)
{
    // The key's own default is converted too, so a missing value with an empty default raises
    // IniConversionError instead of giving a number.
    return IniFile::toInteger(readStationIni(key), placeOf(key));
}

int readStationId()
{
    return readStationInteger(IniKeys::ID_UNIDADE_ESTACAO, 0);
}

QString pasta_backup_padrao()
{
    return QDir(QFileInfo(stationIniPath()).absolutePath()).filePath(QStringLiteral("bak"));
}
