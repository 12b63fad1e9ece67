#pragma once

#include "settings/config_ini.h"
#include "settings/config_items.h"
#include "settings/config_load.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <vector>

class Tdm;
struct datainfo;

// Applying the settings window: the station's settings go to the INI file
// and the e-mail account to PARAMETRO at every apply; the tracked items that
// changed go to the web service ("cadParam.php"), and only the rows it
// returns are written to PARAMETRO_UNI, PARAMETRO_USR and USUARIO, the image
// files also to the unit's folder on the file server.

// What the window's controls hold when the apply starts.
struct ConfigApplyInput {
    ConfigIniValues ini;
    EmailTexts emailTexts;
    bool casasDecimaisDiretas = false;      // item 0: "1" ticked, "2" not
    std::array<QString, 7> firmTexts;       // items 1 to 7, as typed
};

namespace ConfigApplyError {
inline constexpr char semConexao[] = "ERRO: Sem conexão web. Tente novamente";
inline constexpr char apiWeb[] = "ERRO API WEB";
// Replies the program does not take: nothing of such a reply is written.
inline constexpr char senhaOutroUsuario[] = "ERRO API WEB (senha de outro usuário)";
inline constexpr char parametroOutroUsuario[] = "ERRO API WEB (parâmetro de outro usuário)";
inline constexpr char senhaVazia[] = "ERRO API WEB (senha vazia)";
inline constexpr char arquivoInvalido[] = "ERRO API WEB (arquivo inválido)";
inline constexpr char parametroInvalido[] = "ERRO API WEB (parâmetro inválido)";
// An image the file server did not take; followed by its name and the reason.
inline constexpr char upload[] = "ERRO UPLOAD ARQUIVO";
} // namespace ConfigApplyError

// One object of the reply's "PARAMETROS".
struct CadParamRow {
    int owner = 0;
    int idParametro = 0;
    QString key;
    QString value;
    int hasFile = 0;
    int idUsuario = 0;
};

// Empty when each of the nine e-mail texts, trimmed, fits PARAMETRO;
// otherwise the message naming the first that does not.
QString emailTextTooLong(const EmailTexts& texts);

// Empty when each address key ("sorREM", "sorTO", "sorCC") is blank or a
// plausible address; otherwise the message naming the first that is not (a
// blank or a line break inside, say).
QString emailAddressRefused(const EmailTexts& texts);

// Empty when each port typed is one a connection can use, a number from 1
// to 65535: the SMTP "Porta" and the scale's "Port" (blank, neither is
// set); otherwise the message naming the first that is not.
QString portRefused(const ConfigApplyInput& input);

// Writes the nine e-mail settings, trimmed, one committed statement each.
void writeEmailParams(Tdm& dm, const EmailTexts& texts);

// The bytes of each changed image item as they passed the picker's tests
// again, by item; the error text of the first that no longer passes.
struct CheckedImages {
    std::map<int, QByteArray> bytes;
    QString erro;
};
CheckedImages recheckPickedImages(const TrackedItems& items);

// Items 0 to 7 take their values from the controls; the others keep theirs.
void refreshItemValues(TrackedItems& items, bool casasDecimaisDiretas, const std::array<QString, 7>& firmTexts);

// The request body: the envelope, the user, and one object per changed item
// in item order.
nlohmann::ordered_json cadParamRequest(const datainfo& info, int idUsuario, const TrackedItems& items);

// The rows of a result object; a missing key raises WebReplyError.
std::vector<CadParamRow> cadParamRows(const nlohmann::ordered_json& retorno);

// Whether the program takes the reply's rows: empty when it does, otherwise
// the apply's error text. A user parameter or password row must be the
// logged user's; a file row must name an image item the user picked for this
// apply, under that item's own fixed file name; owners other than 0, 1 and 2
// are refused.
QString refuseCadParamRows(const std::vector<CadParamRow>& rows, const TrackedItems& items, int idUsuario);

// The whole apply (TfConfigQLX.aplica_alteracoes without the window): true
// when nothing failed, otherwise erro holds the message. An e-mail text too
// long for its column, or a port that is no port, stops it before anything
// is written; a picked image
// that no longer passes its picker's tests stops it before the web service
// is asked. Items whose rows were written become unchanged, and on success
// all of them do; items that failed stay marked, so a later apply sends them
// again. Database errors and replies that are not JSON are raised.
bool aplicaAlteracoes(Tdm& dm, int idUsuario, const ConfigApplyInput& input, TrackedItems& items, QString& erro);
