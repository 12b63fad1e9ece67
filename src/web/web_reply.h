#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

// Reading the replies of the web service. Every text taken from a reply is
// plain text: whoever shows it must not let a widget interpret it as markup.

// An error while reading a reply: not JSON, a missing element, a value of the
// wrong kind. Callers report what() as the operation's error.
class WebReplyError : public std::runtime_error {
public:
    explicit WebReplyError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// The reply text without the blanks and control characters around it.
QString trimReply(const QString& reply);

// Nothing left after trimming: the request failed and the caller shows its
// own message.
bool isEmptyReply(const QString& reply);

// Whether the text is valid JSON no deeper than parseReply takes (the check
// the register calls make before parsing, to report "ERRO API WEB (Parse
// return)").
bool isValidJson(const QString& reply);

// The deepest a reply may nest arrays and objects. Real replies go a few
// levels deep; a deeper one is refused whole, before anything walks it.
inline constexpr int kMaxReplyDepth = 32;

// Parses the reply as UTF-8 JSON; the parser's message on failure, and a
// reply nested deeper than kMaxReplyDepth is refused as invalid too.
nlohmann::ordered_json parseReply(const QString& reply);

// A value in a few dozen characters for a message: a scalar as JSON text
// (a long string cut short), an array or object by its size alone, so a
// value of any size or depth is described without walking it.
QString shortJson(const nlohmann::ordered_json& value);

// Where an endpoint puts its result object.
enum class ReplyAt {
    Root,         // the root object
    First,        // root[0]
    FirstOfFirst, // root[0][0] (the version query)
};

// The result object `retorno_ws` of a parsed reply. A missing element raises
// "Path "%s" invalid: element "%s" not found.".
const nlohmann::ordered_json& retorno_ws(const nlohmann::ordered_json& root, ReplyAt at);
// The result lives inside the parsed reply: keep the reply while using it.
const nlohmann::ordered_json& retorno_ws(nlohmann::ordered_json&& root, ReplyAt at) = delete;

// The element a path names: member names and indexes, "DS_ERRO", "[0].DS_PASSWORD",
// "PARAMETROS[2].OP_OWNER". A missing element raises the message above with
// the whole path and the element that was not found.
const nlohmann::ordered_json& jsonPath(const nlohmann::ordered_json& from, const QString& path);
const nlohmann::ordered_json& jsonPath(nlohmann::ordered_json&& from, const QString& path) = delete;

// A JSON integer number as a signed 64-bit value, whether the parser kept it
// signed or, above 2^63 - 1, unsigned (read as signed, 2^64 - 1 would come
// back as -1). Nothing for a number beyond that range, nor for any value
// that is no integer number.
std::optional<qint64> integerNumber(const nlohmann::ordered_json& value);

// Values read the lenient way the replies need: a number given as text reads
// as a number and a number as its text; anything else that does not fit
// raises WebReplyError.
int jsonInt(const nlohmann::ordered_json& value);
double jsonFloat(const nlohmann::ordered_json& value);
QString jsonString(const nlohmann::ordered_json& value);

int jsonInt(const nlohmann::ordered_json& from, const QString& path);
QString jsonString(const nlohmann::ordered_json& from, const QString& path);

// "ID_ERRO" and "DS_ERRO" of a result object: 0 is success; otherwise the
// text is the refusal's message, shown to the user as it comes.
struct ErroWs {
    int idErro = 0;
    QString dsErro;
    bool ok() const { return idErro == 0; }
};
ErroWs erroWs(const nlohmann::ordered_json& retorno);
