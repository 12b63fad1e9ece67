#include "ui/key_filter.h"

#include "core/br_number.h"
#include "ui/date_edit.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int cpfLength = 14;   // ###.###.###-##
constexpr int cnpjLength = 18;  // ##.###.###/####-##
constexpr int phoneLength = 15; // (##) #####-####
constexpr int cepLength = 9;    // #####-###
constexpr int dateLength = 10;  // dd/mm/yyyy
constexpr int plateLength = 8;  // AAA-9A99
constexpr int maxMoneyDigits = 9;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

int length(const QString& text)
{
    return static_cast<int>(text.size());
}

LineEditState caretAtEnd(const QString& text)
{
    return {text, length(text), 0};
}

// Where the comma mode's keys leave the caret, by the state of the comma: 0
// ahead of the comma, 1 after it, 2 after the first decimal, 3 at the end.
int commaCaret(const QString& text, int comma)
{
    return std::max(length(text) - (3 - std::clamp(comma, 0, 3)), 0);
}

KeyFilterResult refused(const LineEditState& edit)
{
    return {edit, QChar()};
}

QString without(QString text, QStringView characters)
{
    text.removeIf([characters](QChar c) { return characters.contains(c); });
    return text;
}

// The document-number masks rebuild the text from its digits, a separator
// after every group the digits complete. Only the digits count, so a key the
// mask refuses cannot add a second separator to the one already there.
QString rebuildDocument(const QString& text, std::initializer_list<int> groups, QStringView separators)
{
    const QString digits = without(text, u".-/");
    const int n = length(digits);
    int total = 0;
    for (int group : groups)
        total += group;
    const int first = *groups.begin();
    if (n < first || n > total)
        return text;

    QString rebuilt;
    int used = 0;
    int index = 0;
    for (int group : groups) {
        if (used >= n)
            break;
        rebuilt += digits.mid(used, group);
        used += group;
        if (used <= n && index < separators.size())
            rebuilt += separators[index];
        ++index;
    }
    return rebuilt;
}

KeyFilterResult documentMask(const LineEditState& edit, QChar key, int maxLength,
    std::initializer_list<int> groups, QStringView separators)
{
    if (key == keyBackspace)
        return {edit, key};
    const bool refuse = !isDigit(key) || length(edit.text) >= maxLength;
    // The text is rebuilt and the caret sent to the end even when the key is
    // refused.
    return {caretAtEnd(rebuildDocument(edit.text, groups, separators)), refuse ? QChar() : key};
}

KeyFilterResult plateMask(const LineEditState& edit, QChar key, bool lettersOnly, bool hyphenAtThree)
{
    if (key == keyBackspace)
        return {edit, key};
    const int l = length(edit.text);
    if (l >= plateLength && !lettersOnly)
        return refused(edit);
    if (l == 3 && hyphenAtThree) {
        if (!isDigit(key))
            return refused(edit);
        return {caretAtEnd(edit.text.toUpper() + u'-'), key};
    }
    if (l < 3 || lettersOnly)
        return isLetter(key) ? KeyFilterResult{edit, key} : refused(edit);
    if (l == 5 || l == 7)
        return isDigit(key) || isLetter(key) ? KeyFilterResult{edit, key} : refused(edit);
    if (l == 6) {
        if (!isDigit(key))
            return refused(edit);
        return {caretAtEnd(edit.text.toUpper()), key};
    }
    return isDigit(key) ? KeyFilterResult{edit, key} : refused(edit);
}

} // namespace

LineEditState insertKey(const LineEditState& edit, QChar key)
{
    LineEditState out = edit;
    out.selStart = std::clamp(out.selStart, 0, length(out.text));
    out.selLength = std::clamp(out.selLength, 0, length(out.text) - out.selStart);
    if (key.isNull())
        return out;
    if (key == keyBackspace) {
        if (out.selLength > 0) {
            out.text.remove(out.selStart, out.selLength);
        } else if (out.selStart > 0) {
            out.text.remove(out.selStart - 1, 1);
            --out.selStart;
        }
        out.selLength = 0;
        return out;
    }
    if (key.unicode() < u' ' || key.unicode() == 0x7f)
        return out; // a one-line edit types no control character
    out.text.replace(out.selStart, out.selLength, key);
    ++out.selStart;
    out.selLength = 0;
    return out;
}

namespace {

// The mask at the end of the text: a key it lets through reaches the edit
// after the mask's rebuild; a key it refuses changes nothing.
LineEditState typeAtEnd(const KeyPressFilter& filter, const LineEditState& edit, QChar key)
{
    const KeyFilterResult result = filter(edit, key);
    if (!result.accepted())
        return edit;
    return insertKey(result.edit, result.key);
}

// A letter or digit of any script: the mask may have no place for it, but
// it is never a separator of the number.
bool isLetterOrDigit(QChar c)
{
    return c.isLetterOrNumber();
}

bool isSign(QChar c)
{
    return c == u'-' || c == u'+' || c == QChar(0x2212); // the minus sign
}

int lettersAndDigits(QStringView text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), isLetterOrDigit));
}

// The place after the n-th letter or digit of the text.
int afterLettersAndDigits(const QString& text, int n)
{
    int position = 0;
    for (; position < length(text) && n > 0; ++position) {
        if (isLetterOrDigit(text[position]))
            --n;
    }
    return position;
}

} // namespace

LineEditState remask(const KeyPressFilter& filter, const LineEditState& edit)
{
    LineEditState masked;
    for (const QChar c : edit.text)
        masked = typeAtEnd(filter, masked, c);
    masked.selLength = 0;
    const int caret = std::clamp(edit.selStart + edit.selLength, 0, length(edit.text));
    masked.selStart = caret == length(edit.text)
        ? length(masked.text)
        : afterLettersAndDigits(masked.text, lettersAndDigits(QStringView(edit.text).left(caret)));
    return masked;
}

std::optional<LineEditState> remaskWhole(const KeyPressFilter& filter, const LineEditState& edit)
{
    const LineEditState masked = remask(filter, edit);
    if (lettersAndDigits(masked.text) < lettersAndDigits(edit.text))
        return std::nullopt;
    return masked;
}

std::optional<LineEditState> remaskPasted(const KeyPressFilter& filter, const LineEditState& edit, int from, int to)
{
    const std::optional<LineEditState> masked = remaskWhole(filter, edit);
    if (!masked)
        return std::nullopt;
    const QString& text = edit.text;
    to = std::clamp(to, 0, length(text));
    const int total = lettersAndDigits(text);
    int before = lettersAndDigits(QStringView(text).left(std::clamp(from, 0, to)));
    for (int i = std::clamp(from, 0, to); i < to;) {
        if (isLetterOrDigit(text[i])) {
            ++before;
            ++i;
            continue;
        }
        const int run = i;
        while (i < to && !isLetterOrDigit(text[i]))
            ++i;
        if (before == 0 && std::any_of(text.begin() + run, text.begin() + i, isSign))
            return std::nullopt; // a sign ahead of the number: another number
        if (before == 0 || before >= total)
            continue; // ahead of the number or after it: nothing it separates
        const int at = afterLettersAndDigits(masked->text, before);
        if (at >= length(masked->text) || isLetterOrDigit(masked->text[at]))
            return std::nullopt;
    }
    return masked;
}

QString asciiDigits(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const int value = QChar::digitValue(c);
        if (c > 0x7f && QChar::category(c) == QChar::Number_DecimalDigit && value >= 0 && value <= 9)
            out += QChar(u'0' + value);
        else
            out += QStringView(QChar::fromUcs4(c));
    }
    return out;
}

LineEditState typeKey(const KeyPressFilter& filter, const LineEditState& edit, QChar key)
{
    if (key != keyBackspace && key.unicode() < u' ')
        return edit; // types nothing
    if (edit.selLength == 0 && edit.selStart >= length(edit.text))
        return typeAtEnd(filter, edit, key);
    if (key != keyBackspace && !isLetterOrDigit(key))
        return edit; // the separators are the mask's to put
    // The mask has no room for the key, no place for such a key, or no text
    // left without it: nothing changes.
    return remaskWhole(filter, insertKey(edit, key)).value_or(edit);
}

QString singleLineText(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\t\\x{2028}\\x{2029}\\v\\f]+"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

QString placaCanonica(const QString& placa)
{
    return placa.trimmed().toUpper();
}

LineEditState oe_valor(MoneyTypingState& state, const LineEditState& current)
{
    state = MoneyTypingState();
    // Selected over the length of the trimmed text, counted from the start.
    return {current.text, 0, length(current.text.trimmed())};
}

KeyFilterResult kp_valor_centavos(MoneyTypingState& state, const LineEditState& edit, QChar key)
{
    if (key != keyBackspace && !isDigit(key))
        return refused(edit);
    if (key == keyBackspace) {
        if (!state.digits.isEmpty())
            state.digits.chop(1);
    } else if (state.digits.size() < maxMoneyDigits) {
        state.digits += key;
    }
    // The digits are kept as "000": at least three, no further leading zeros.
    const qlonglong cents = state.digits.toLongLong(); // no digits count as zero
    state.digits = QStringLiteral("%1").arg(cents, 3, 10, QChar(u'0'));
    return {caretAtEnd(formatMoney(static_cast<double>(cents) / 100.0)), QChar()};
}

KeyFilterResult kp_valor_virgula(MoneyTypingState& state, const LineEditState& edit, QChar key)
{
    if (key != keyBackspace && key != u',' && !isDigit(key))
        return refused(edit);

    if (key == u',') {
        if (state.comma == 0)
            state.comma = 1;
    } else if (key == keyBackspace) {
        switch (state.comma) {
        case 0:
            if (!state.digits.isEmpty())
                state.digits.chop(1);
            break;
        case 1:
            state.decimals = QStringLiteral("00");
            state.comma = 0;
            break;
        case 2:
            state.decimals = QStringLiteral("00");
            state.comma = 1;
            break;
        case 3:
            state.decimals = state.decimals.left(1) + u'0';
            state.comma = 2;
            break;
        }
    } else {
        switch (state.comma) {
        case 0:
            // Leading zeros stay and count toward the nine digits.
            if (state.digits.size() < maxMoneyDigits)
                state.digits += key;
            break;
        case 1:
            state.decimals = QString(key) + u'0';
            state.comma = 2;
            break;
        case 2:
            state.decimals = state.decimals.left(1) + key;
            state.comma = 3;
            break;
        case 3:
            break;
        }
    }
    if (state.digits.isEmpty())
        state.digits = QStringLiteral("0");

    const QString text = formatMoney(parseNumberBr(state.digits + u',' + state.decimals));
    return {LineEditState{text, commaCaret(text, state.comma), 0}, QChar()};
}

namespace {

// The keys a money mask types: digits, Backspace and, with the comma, ",".
bool typesMoney(int modoValor, QChar key)
{
    return isDigit(key) || key == keyBackspace || (modoValor == 2 && key == u',');
}

KeyFilterResult moneyKey(MoneyTypingState& state, int modoValor, const LineEditState& edit, QChar key)
{
    return modoValor == 1 ? kp_valor_centavos(state, edit, key) : kp_valor_virgula(state, edit, key);
}

// Forgets what was typed.
void restart(MoneyTypingState& state)
{
    state = MoneyTypingState();
}

} // namespace

LineEditState typeMoneyKey(MoneyTypingState& state, int modoValor, const LineEditState& edit, QChar key)
{
    if (edit.selLength <= 0)
        return moneyKey(state, modoValor, edit, key).edit;
    if (!typesMoney(modoValor, key))
        return edit;
    const LineEditState rest = insertKey(edit, keyBackspace);
    if (std::none_of(rest.text.begin(), rest.text.end(), isDigit)) {
        // The whole amount is typed over: a new one, as after entering the field.
        restart(state);
        return moneyKey(state, modoValor, {}, key).edit;
    }
    MoneyTypingState read = state;
    const std::optional<LineEditState> amount = moneyFromTypedText(
        read, modoValor, key == keyBackspace ? rest.text : insertKey(edit, key).text);
    if (!amount)
        return edit;
    state = read;
    return *amount;
}

std::optional<LineEditState> moneyFromText(MoneyTypingState& state, int modoValor, const QString& text)
{
    const QString t = text.trimmed();
    QString whole;
    QString decimals;
    if (lettersAndDigits(t) > 0) {
        // "1.250,5", "1250,50", ",5" or "3.5"; digits 0-9 only.
        static const QRegularExpression grouped(
            QStringLiteral("^([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]*)(?:,([0-9]{0,2}))?$"));
        static const QRegularExpression point(QStringLiteral("^([0-9]*)\\.([0-9]{1,2})$"));
        QRegularExpressionMatch m = grouped.match(t);
        if (!m.hasMatch())
            m = point.match(t);
        if (!m.hasMatch())
            return std::nullopt;
        whole = without(m.captured(1), u".");
        decimals = m.captured(2);
    }
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    decimals = decimals.leftJustified(2, u'0');
    // From the cents the nine digits hold the decimals too.
    if (length(whole) > (modoValor == 1 ? maxMoneyDigits - 2 : maxMoneyDigits))
        return std::nullopt;
    const qlonglong cents = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100 + decimals.toInt();
    const QString shown = formatMoney(static_cast<double>(cents) / 100.0);
    restart(state);
    if (modoValor == 1) {
        state.digits = QStringLiteral("%1").arg(cents, 3, 10, QChar(u'0'));
        return caretAtEnd(shown);
    }
    state.digits = whole;
    state.decimals = decimals;
    // As if the decimals shown had been typed: none, the first, or both.
    state.comma = decimals == QStringLiteral("00") ? 0 : (decimals[1] == u'0' ? 2 : 3);
    return LineEditState{shown, commaCaret(shown, state.comma), 0};
}

std::optional<LineEditState> moneyFromTypedText(MoneyTypingState& state, int modoValor, const QString& text)
{
    return moneyFromText(state, modoValor, without(text, u"."));
}

KeyFilterResult kp_data(const LineEditState& edit, QChar key)
{
    if (key == keyBackspace)
        return {edit, key};
    if (!isDigit(key))
        return refused(edit);
    const int l = length(edit.text);
    const bool wholeSelected = edit.selLength == l;
    const bool atEnd = edit.selStart == l && l < dateLength;
    if (!wholeSelected && !atEnd)
        return refused(edit);
    if (edit.selStart == 2 || edit.selStart == 5)
        return {caretAtEnd(edit.text + u'/'), key};
    if (edit.selStart == dateLength)
        return refused(edit);
    return {edit, key};
}

LineEditState ku_data(const LineEditState& edit, int virtualKey)
{
    int days = 0;
    if (virtualKey == vk::Up || virtualKey == vk::Add || virtualKey == vk::OemPlus)
        days = 1;
    else if (virtualKey == vk::Down || virtualKey == vk::Subtract || virtualKey == vk::OemMinus)
        days = -1;
    if (days == 0)
        return edit;
    const QDate date = dateFromBrText(edit.text).addDays(days);
    if (!date.isValid())
        return edit; // an empty or unreadable date is not stepped
    const QString text = brDateText(date);
    return {text, 0, length(text)};
}

LineEditState overtypeDigit(const LineEditState& edit, QChar digit, const std::function<bool(const QString&)>& valid)
{
    if (!isDigit(digit))
        return edit;
    int at = std::clamp(edit.selStart, 0, length(edit.text));
    while (at < length(edit.text) && !isDigit(edit.text[at]))
        ++at;
    if (at == length(edit.text))
        return edit;
    QString text = edit.text;
    text[at] = digit;
    if (!valid(text)) {
        for (int i = at + 1; i < length(text) && isDigit(text[i]); ++i)
            text[i] = u'0';
        if (!valid(text))
            return edit;
    }
    int caret = at + 1;
    while (caret < length(text) && !isDigit(text[caret]))
        ++caret;
    return {text, caret, 0};
}

KeyFilterResult kp_cpf(const LineEditState& edit, QChar key)
{
    return documentMask(edit, key, cpfLength, {3, 3, 3, 2}, u"..-");
}

KeyFilterResult kp_cnpj(const LineEditState& edit, QChar key)
{
    return documentMask(edit, key, cnpjLength, {2, 3, 3, 4, 2}, u"../-");
}

KeyFilterResult kp_telefone(const LineEditState& edit, QChar key)
{
    if (key == keyBackspace) {
        if (length(edit.text) != phoneLength)
            return {edit, key};
        // Back to ten digits: the layout of ten followed by a spare copy of
        // the tenth, which the Backspace itself then removes. The eleventh
        // digit goes, wherever the caret was.
        const QString d = without(edit.text, u" ()-");
        return {caretAtEnd(u'(' + d.mid(0, 2) + QStringLiteral(") ") + d.mid(2, 4) + u'-' + d.mid(6, 4) + d.mid(9, 1)), key};
    }

    const bool refuse = !isDigit(key) || length(edit.text) >= phoneLength;
    // Each step looks at the text as the one before left it; only a step that
    // acts moves the caret to the end.
    LineEditState out = edit;
    if (length(out.text) == 1)
        out = caretAtEnd(out.text == QStringLiteral("(") ? QString() : u'(' + out.text);
    if (length(out.text) == 3)
        out = caretAtEnd(out.text + QStringLiteral(") "));
    if (length(out.text) == 4)
        out = caretAtEnd(out.text + u' ');
    if (length(out.text) == 9)
        out = caretAtEnd(out.text + u'-');
    if (length(out.text) == 14) {
        const QString d = without(out.text, u" ()-");
        out = caretAtEnd(u'(' + d.mid(0, 2) + QStringLiteral(") ") + d.mid(2, 5) + u'-' + d.mid(7, 3));
    }
    return {out, refuse ? QChar() : key};
}

KeyFilterResult kp_cep(const LineEditState& edit, QChar key)
{
    if (key == keyBackspace)
        return {edit, key};
    const bool refuse = !isDigit(key) || length(edit.text) >= cepLength;
    LineEditState out = edit;
    if (length(out.text) == 5)
        out = caretAtEnd(out.text + u'-');
    return {out, refuse ? QChar() : key};
}

KeyFilterResult kp_placa(const LineEditState& edit, QChar key)
{
    // Eight characters selected (the whole plate) may be typed over, letter first.
    const bool lettersOnly = edit.selLength == plateLength;
    return plateMask(edit, key, lettersOnly, true);
}

KeyFilterResult kp_placa_btn(const LineEditState& edit, QChar key)
{
    const bool wholeSelected = edit.selLength == length(edit.text);
    return plateMask(edit, key, wholeSelected, !wholeSelected);
}

QString limpa_fone(const QString& phone)
{
    return without(phone, u"()- ");
}

std::optional<QString> nationalPhone(const QString& text)
{
    QString national = text;
    qsizetype start = 0;
    while (start < national.size() && national[start].isSpace())
        ++start;
    if (QStringView(national).mid(start).startsWith(u"+55"))
        national.remove(start, 3);
    if (national.contains(u'+'))
        return std::nullopt;
    return national;
}

std::optional<QString> undottedPostalCode(const QString& text)
{
    static const QRegularExpression dotted(QStringLiteral("^\\s*[0-9]{2}\\.[0-9]{3}-[0-9]{3}\\s*$"));
    if (!dotted.match(text).hasMatch())
        return text;
    return QString(text).remove(u'.');
}
