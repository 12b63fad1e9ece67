/*
 * Turns the web service's reply text into JSON and reads values out of it. trimReply and
 * isEmptyReply look at the raw text, and isValidJson and parseReply both refuse nesting beyond
 * kMaxReplyDepth. jsonPath walks a path of names and indexes and returns a reference into the
 * caller's value, and jsonInt, jsonFloat and jsonString convert leniently, raising WebReplyError
 * with shortJson or type descriptions. erroWs combines both to read the status pair, so every
 * reference it and retorno_ws use points into a parsed root that must outlive them.
 */
#include "web/web_reply.h"

#include <cmath>
#include <limits>

using nlohmann::ordered_json;

namespace {

// Every code unit up to space counts, tab, CR, LF and NUL included, plus DEL; characters above
// 0x7f, such as a no-break space, are kept.
bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x7f;
}

[[noreturn]] void notFound(const QString& path, const QString& element)
{
    throw WebReplyError(QStringLiteral("Path \"%1\" invalid: element \"%2\" not found.").arg(path, element));
}

[[noreturn]] void cannotConvert(const ordered_json& value, const char* to)
{
    throw WebReplyError(QStringLiteral("Cannot convert JSON %1 to %2")
                            .arg(QString::fromUtf8(value.type_name()), QString::fromUtf8(to)));
}

// One step of a path: a member name, or an index written "[n]".
struct Step {
    QString text; // as written, the element named in the error
    bool isIndex = false;
    qsizetype index = -1;
};

// Reads one step starting at `at` (which must be inside path) and returns the position just past
// it, skipping one leading '.'. An index runs to its ']' inclusive, or to the end when unclosed;
// an unclosed or non-numeric index such as "[x]" gets -1, which jsonPath reports as not found.
// Example: "PARAMETROS[2].OP_OWNER" gives "PARAMETROS" ending at 10, "[2]" with index 2 ending at
// 13, then "OP_OWNER".
qsizetype readStep(const QString& path, qsizetype at, Step& step)
{
    if (path[at] == u'.')
        ++at;
    if (at < path.size() && path[at] == u'[') {
        const qsizetype close = path.indexOf(u']', at);
        const qsizetype end = close < 0 ? path.size() : close + 1;
        step.text = path.mid(at, end - at);
        step.isIndex = true;
        bool ok = false;
        step.index = close < 0 ? -1 : path.mid(at + 1, close - at - 1).toLongLong(&ok);
        if (!ok)
            step.index = -1;
        return end;
    }
    qsizetype end = at;
    while (end < path.size() && path[end] != u'.' && path[end] != u'[')
        ++end;
    step.text = path.mid(at, end - at);
    return end;
}

// Compact text with non-ASCII kept as is; invalid UTF-8 inside a string is replaced instead of
// raising, so describing a value for a message cannot itself fail.
QString dumped(const ordered_json& scalar)
{
    return QString::fromStdString(scalar.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

} // namespace

// Scans in from both ends; a reply of nothing but blanks leaves begin equal to end and returns an
// empty string.
QString trimReply(const QString& reply)
{
    qsizetype begin = 0;
    qsizetype end = reply.size();
    while (begin < end && isBlankOrControl(reply[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(reply[end - 1]))
        --end;
    return reply.mid(begin, end - begin);
}

bool isEmptyReply(const QString& reply)
{
    return trimReply(reply).isEmpty();
}

bool isValidJson(const QString& reply)
{
    // What the parser accepts, read without building the value.
    class Check final : public nlohmann::json_sax<ordered_json> {
    public:
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool key(string_t&) override { return true; }
        // The counter goes up on each opening, so the opening that would make kMaxReplyDepth + 1
        // levels returns false and sax_parse stops with false.
        bool start_object(std::size_t) override { return ++m_depth <= kMaxReplyDepth; }
        bool start_array(std::size_t) override { return ++m_depth <= kMaxReplyDepth; }
        bool end_object() override { return --m_depth >= 0; }
        bool end_array() override { return --m_depth >= 0; }
        // Returning false rather than raising makes a syntax error a plain false from sax_parse.
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    private:
        int m_depth = 0;
    } check;
    try {
        return ordered_json::sax_parse(reply.toStdString(), &check);
    } catch (const ordered_json::exception&) {
        return false; // a number beyond a double
    }
}

ordered_json parseReply(const QString& reply)
{
    // The parser itself keeps its own stack, but whatever walks the value
    // afterwards (a copy, a dump for a message) recurses once per level: a
    // reply of nothing but "[" must not reach that. The parser tells the
    // depth of each array or object it opens.
    const auto refuseDeep = [](int depth, ordered_json::parse_event_t event, ordered_json&) {
        // Only openings at depth kMaxReplyDepth or more raise; every other event returns true, so
        // the whole value is kept. The WebReplyError raised here is no parser exception, so it
        // passes the catch below unchanged.
        if (depth >= kMaxReplyDepth
            && (event == ordered_json::parse_event_t::array_start || event == ordered_json::parse_event_t::object_start))
            throw WebReplyError(QStringLiteral("The reply is nested deeper than %1 levels").arg(kMaxReplyDepth));
        return true;
    };
    // Besides the syntax errors, a number too large for a double
    // ("1e180922") is the parser's out_of_range: both are the reply's fault.
    try {
        return ordered_json::parse(reply.toStdString(), refuseDeep);
    } catch (const ordered_json::exception& e) {
        throw WebReplyError(QString::fromUtf8(e.what()));
    }
}

// Containers are described by size alone, never walked, so a huge or deep value costs nothing to
// describe.
QString shortJson(const ordered_json& value)
{
    constexpr qsizetype kLongest = 40;
    switch (value.type()) {
    case ordered_json::value_t::array:
        return QStringLiteral("[...] (%1 elements)").arg(value.size());
    case ordered_json::value_t::object:
        return QStringLiteral("{...} (%1 members)").arg(value.size());
    case ordered_json::value_t::string: {
        const QString text = QString::fromStdString(value.get_ref<const std::string&>());
        if (text.size() <= kLongest)
            return dumped(value);
        // Example: a 50-character string is cut to 40, dumped with its quotes, its closing quote
        // chopped, then `..." (50 characters)` appended.
        return dumped(ordered_json(text.left(kLongest).toStdString())).chopped(1)
               + QStringLiteral("...\" (%1 characters)").arg(text.size());
    }
    default:
        return dumped(value);
    }
}

const ordered_json& retorno_ws(const ordered_json& root, ReplyAt at)
{
    switch (at) {
    case ReplyAt::Root:
        return root;
    case ReplyAt::First:
        return jsonPath(root, QStringLiteral("[0]"));
    case ReplyAt::FirstOfFirst:
        return jsonPath(root, QStringLiteral("[0][0]"));
    }
    // Reached only for a value outside the three enumerators.
    return root;
}

// Follows the steps from `from` by pointer, never copying. Empty steps (an empty path, "a..b", a
// trailing '.') are skipped, so "" returns `from` itself. An index needs an array with that many
// elements, a name needs an object with that member; otherwise notFound names the whole path and
// the failing step.
const ordered_json& jsonPath(const ordered_json& from, const QString& path)
{
    const ordered_json* current = &from;
    qsizetype at = 0;
    while (at < path.size()) {
        Step step;
        at = readStep(path, at, step);
        if (step.text.isEmpty())
            continue;
        if (step.isIndex) {
            if (!current->is_array() || step.index < 0 || step.index >= static_cast<qsizetype>(current->size()))
                notFound(path, step.text);
            current = &(*current)[static_cast<size_t>(step.index)];
        } else {
            if (!current->is_object())
                notFound(path, step.text);
            const auto it = current->find(step.text.toStdString());
            if (it == current->end())
                notFound(path, step.text);
            current = &*it;
        }
    }
    return *current;
}

// The unsigned test comes first because the library also calls an unsigned number an integer.
// Example: 2^63 is unsigned and above the signed maximum, so nothing comes back.
std::optional<qint64> integerNumber(const ordered_json& value)
{
    if (value.is_number_unsigned()) {
        if (value.get<quint64>() <= static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return static_cast<qint64>(value.get<quint64>());
        return std::nullopt;
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    return std::nullopt;
}

// Integers outside int's range, null, arrays and objects end in cannotConvert. Floats are rounded
// by nearbyint, under the default rounding mode to the nearest even (2.5 gives 2, 3.5 gives 4),
// then range-checked as doubles. Strings are trimmed before toInt, and booleans give 1 or 0.
int jsonInt(const ordered_json& value)
{
    if (value.is_number_integer()) {
        const std::optional<qint64> v = integerNumber(value);
        if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
            return static_cast<int>(*v);
    } else if (value.is_number_float()) {
        const double v = std::nearbyint(value.get<double>());
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    } else if (value.is_string()) {
        bool ok = false;
        const int v = QString::fromStdString(value.get<std::string>()).trimmed().toInt(&ok);
        if (ok)
            return v;
        throw WebReplyError(QStringLiteral("%1 is an invalid integer").arg(shortJson(value)));
    } else if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    cannotConvert(value, "integer");
}

double jsonFloat(const ordered_json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double v = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        // "nan" and "inf" read as numbers too; no value of a reply is either.
        if (ok && std::isfinite(v))
            return v;
        throw WebReplyError(QStringLiteral("%1 is an invalid float").arg(shortJson(value)));
    }
    cannotConvert(value, "float");
}

// Numbers come back as the library writes them, "42" or "1.5"; booleans as "True" or "False";
// null, arrays and objects raise.
QString jsonString(const ordered_json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer() || value.is_number_unsigned() || value.is_number_float())
        return QString::fromStdString(value.dump());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    cannotConvert(value, "string");
}

int jsonInt(const ordered_json& from, const QString& path)
{
    return jsonInt(jsonPath(from, path));
}

QString jsonString(const ordered_json& from, const QString& path)
{
    return jsonString(jsonPath(from, path));
}

// DS_ERRO is read only when ID_ERRO is nonzero, so a success may omit it; a missing ID_ERRO raises
// the path error.
ErroWs erroWs(const ordered_json& retorno)
{
    ErroWs e;
    e.idErro = jsonInt(retorno, QStringLiteral("ID_ERRO"));
    if (!e.ok())
        e.dsErro = jsonString(retorno, QStringLiteral("DS_ERRO"));
    return e;
}
