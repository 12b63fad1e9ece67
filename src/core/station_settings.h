#pragma once

#include "core/ini_keys.h"

#include <QString>

// One read or write of one key of the station's INI file: opens the file,
// does it, lets the file go.
QString readStationIni(const IniKey& key);
QString readStationIni(const IniKey& key, const QString& defaultValue);
void writeStationIni(const IniKey& key, const QString& value);

// A flag of the file: the text converted to an integer, non-zero is on. A text
// that is not a number raises IniConversionError.
bool readStationFlag(const IniKey& key);

// An integer of the file: a missing or empty value gives the fallback, any
// other text is converted (IniConversionError when it is not a number).
int readStationInteger(const IniKey& key, int fallback);

// An integer of the file read as its text with the key's own default, then
// converted: an empty value is not a number either. Every conversion error
// of these readers names the file, the section and the key.
int readStationInteger(const IniKey& key);

// This station's id in its unit (ID_UNIDADE_ESTACAO). A missing or empty
// value is a station not configured yet, read as 0; any other text is
// converted as above.
int readStationId();

// The default backup folder: "bak" beside the station's INI file.
QString pasta_backup_padrao();
