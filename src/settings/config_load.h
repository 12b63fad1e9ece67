#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

class Tdm;

// The e-mail account of the period export, in PARAMETRO: shown in the edits
// "edp_" + key and, for "sorBODY", the memo "mmp_sorBODY"; written at every
// apply.
namespace EmailParams {
inline constexpr int kCount = 9;
extern const std::array<const char*, kCount> kKeys;
// The caption of each key's edit (and of the memo), as the window shows it.
extern const std::array<const char*, kCount> kCaptions;
inline constexpr int kPort = 1; // "sorSMTPPort"
inline constexpr int kBody = 8; // "sorBODY"
// The keys that hold an address: "sorREM", "sorTO" and "sorCC".
inline constexpr std::array<int, 3> kAddresses{2, 5, 6};
// What PARAMETRO.DS_PARAMETRO holds (VARCHAR(4000) in db/schema.sql), in
// characters of the connection's WIN1252, one byte each.
inline constexpr int kMaxLength = 4000;
} // namespace EmailParams

using EmailTexts = std::array<QString, EmailParams::kCount>;

// What the settings window reads from the database for the logged user.
struct ConfigDbValues {
    QString opValAuto;  // PARAMETRO_USR "op_ValAuto", "2" when missing
    QString shwDiasSem; // PARAMETRO_USR "shw_DiasSem", "1111100" when missing; read, not used
    QString email;      // USUARIO, empty when missing
    QString nome;
    std::array<QString, 7> firm; // PARAMETRO_UNI "nmLic" ... "url1Lic", empty when missing
    QString senha;               // USUARIO DS_SENHA as stored
    EmailTexts emailTexts;       // PARAMETRO, empty when missing
    // The stored image of each picker, in the pickers' order; nothing when
    // the unit has no row for it.
    std::array<std::optional<QByteArray>, 5> images;
};

// Reads it all in one connection bracket. Values are read whole: a long
// e-mail body is not cut.
ConfigDbValues loadConfigDb(Tdm& dm, int idUsuario);

// "Casas decimais de forma direta" is ticked unless the stored mode reads as
// the integer 2.
bool casasDecimaisDiretas(const QString& opValAuto);
