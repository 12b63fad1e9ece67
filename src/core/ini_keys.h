#pragma once

// The keys of the station's INI file, with the default most readers apply.
// Where a reader applies another default, the constant for that reader says so.

struct IniKey {
    const char* section;
    const char* key;
    const char* defaultValue;
};

namespace IniKeys {

// [Preferences]
inline constexpr IniKey MainForm_Top{"Preferences", "MainForm_Top", ""};       // empty: 5
inline constexpr IniKey MainForm_Left{"Preferences", "MainForm_Left", ""};     // empty: 2
inline constexpr IniKey MainForm_Width{"Preferences", "MainForm_Width", ""};   // empty: screen width - 18
inline constexpr IniKey MainForm_Height{"Preferences", "MainForm_Height", ""}; // empty: screen height - 80
inline constexpr IniKey syncOnStart{"Preferences", "syncOnStart", "0"};
inline constexpr IniKey syncOnQuit{"Preferences", "syncOnQuit", "0"};
inline constexpr IniKey verNVini{"Preferences", "verNVini", "0"};
inline constexpr IniKey FirstAccess{"Preferences", "FirstAccess", "1"};

// [Controls]
inline constexpr IniKey FirstSync{"Controls", "FirstSync", "1"};
inline constexpr IniKey pDT_LAST_UPDT{"Controls", "pDT_LAST_UPDT", ""};
// The planning's DT_PER_MIN as the service wrote it, beside the staged
// DT_PER_MAX: the download steps send both window ends back as written.
inline constexpr IniKey pDT_PER_MIN{"Controls", "pDT_PER_MIN", ""};

// [Database]
inline constexpr IniKey HostDB{"Database", "HostDB", ""};
inline constexpr IniKey PathDB{"Database", "PathDB", ""};
// The database password. It was built into the program; it stays the default.
inline constexpr IniKey PassDB{"Database", "PassDB", "Qn7Rk59217w"};
// Milliseconds the database attachment stays open after a unit of work, for
// the next one to reuse; 0 closes it with each unit of work.
inline constexpr IniKey IdleCloseMs{"Database", "IdleCloseMs", "1500"};

// [InfoDispositivo]: the station's identity.
inline constexpr IniKey ID_UNIDADE_ESTACAO{"InfoDispositivo", "ID_UNIDADE_ESTACAO", "0"};
// The data module reads the station id with an empty default: empty means the
// station is not configured (readStationId reads that as 0).
inline constexpr IniKey ID_UNIDADE_ESTACAO_orEmpty{"InfoDispositivo", "ID_UNIDADE_ESTACAO", ""};
inline constexpr IniKey CD_KEY_UNIDADE_ESTACAO{"InfoDispositivo", "CD_KEY_UNIDADE_ESTACAO", ""};
inline constexpr IniKey NM_ESTACAO{"InfoDispositivo", "NM_ESTACAO", ""};
inline constexpr IniKey NM_ESTACAO_aboutBox{"InfoDispositivo", "NM_ESTACAO", "(não informado)"};
inline constexpr IniKey ID_DISPOSITIVO{"InfoDispositivo", "ID_DISPOSITIVO", ""};

// [Sobre]
inline constexpr IniKey vAtual{"Sobre", "vAtual", ""};

// [Parametros]: ticket printing.
inline constexpr IniKey NM_PRINTER_CUPOM{"Parametros", "NM_PRINTER_CUPOM", ""};
inline constexpr IniKey OP_PRINTAR_CLASS{"Parametros", "OP_PRINTAR_CLASS", ""}; // on only when exactly "1"
inline constexpr IniKey OP_PRINTAR_PESO{"Parametros", "OP_PRINTAR_PESO", "1"};

// [BalConfig]: the scale. idxBalanca, modoLanMov and modoBalLei are integers.
inline constexpr IniKey edp_idModule{"BalConfig", "edp_idModule", ""};
inline constexpr IniKey edp_idPort{"BalConfig", "edp_idPort", ""};
inline constexpr IniKey idxBalanca{"BalConfig", "idxBalanca", "0"};
inline constexpr IniKey modoLanMov{"BalConfig", "modoLanMov", "0"};
inline constexpr IniKey modoBalLei{"BalConfig", "modoBalLei", "1"};

// [Backup]: an empty value takes the default the backup computes and writes back.
inline constexpr IniKey ExecPath{"Backup", "ExecPath", ""};
inline constexpr IniKey KeepPath{"Backup", "KeepPath", ""};
inline constexpr IniKey NumBakKeep{"Backup", "NumBakKeep", "10"};

} // namespace IniKeys
