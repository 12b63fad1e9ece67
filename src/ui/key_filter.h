#pragma once

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

// The masks of the money, date, document-number, phone, postal-code and plate
// edits, written as pure functions so they can be checked without a widget:
// each takes what the edit holds (text, selection start and length) and the
// character the user typed, and answers with what the edit must hold before
// the character reaches it and whether the character still reaches it (a null
// character means it was swallowed). key_filter_binding.h hooks them to a
// QLineEdit.
//
// The functions keep the behaviour operators have known for years, quirks
// included: they rebuild the text and move the caret to the end even for a
// key they refuse. What the operator sees is typeKey: a refused key changes
// nothing at all, and a key typed over a selection or inside the text does
// first what it does in any edit, the mask then applying to the result.

// What a one-line edit holds. A selection of length 0 is the caret at
// selStart.
struct LineEditState {
    QString text;
    int selStart = 0;
    int selLength = 0;

    bool operator==(const LineEditState&) const = default;
};

// The answer of a key-press mask: the edit as the mask leaves it and the key
// that goes on to the edit (null: swallowed).
struct KeyFilterResult {
    LineEditState edit;
    QChar key;

    bool accepted() const { return !key.isNull(); }
};

// Backspace as a typed character, the way the key-press masks receive it.
inline constexpr QChar keyBackspace{u'\b'};

// Key codes of the key releases that step a date (the Windows virtual-key
// numbers the stepping rules are written in).
namespace vk {
inline constexpr int Up = 38;
inline constexpr int Down = 40;
inline constexpr int Add = 107;      // numeric keypad "+"
inline constexpr int Subtract = 109; // numeric keypad "-"
inline constexpr int OemPlus = 187;  // the "=+" key
inline constexpr int OemMinus = 189; // the "-_" key
} // namespace vk

// What the edit itself does with a key that reached it: Backspace deletes the
// selection or the character before the caret, another printable character
// replaces the selection, control characters and null change nothing.
LineEditState insertKey(const LineEditState& edit, QChar key);

using KeyPressFilter = std::function<KeyFilterResult(const LineEditState&, QChar)>;

// A text as the mask makes it: typed again from an empty edit, character by
// character, through the mask; a character the mask refuses changes nothing.
// The caret keeps its place among the letters and digits (the separators are
// the mask's); at the end it stays at the end.
LineEditState remask(const KeyPressFilter& filter, const LineEditState& edit);

// A text that did not come key by key (pasted, dropped, what a deletion
// left) as the mask takes it: remasked, or nothing when the mask cannot hold
// every letter and digit of it (a CNPJ pasted into a CPF, a plate too long,
// a letter of any script the mask has no place for).
std::optional<LineEditState> remaskWhole(const KeyPressFilter& filter, const LineEditState& edit);

// remaskWhole for a text of which the characters from `from` to `to` came
// in whole (pasted, dropped): besides, each run of separators (blanks,
// points, slashes...) in that part that stands between two letters or digits
// must stand where the mask puts one, or the text is read as another number
// than the one it shows ("1/5/2024" is no "15/20/24", a CPF's
// "123.456.789-01" no CNPJ "12.345.678/901"), and a sign ahead of the
// number makes it another number ("-5" is no 5): nothing.
std::optional<LineEditState> remaskPasted(const KeyPressFilter& filter, const LineEditState& edit, int from, int to);

// The digits of other scripts (full-width, Arabic-Indic, Devanagari...) as
// the digits 0 to 9 they are, so that a mask reads them as it reads typed
// digits; every other character stays.
QString asciiDigits(const QString& text);

// The state the user sees after a key. With the caret at the end and nothing
// selected the mask decides and the edit handles the key it let through; a
// key the mask refuses changes nothing, not even the rebuild the mask made
// for it. Over a selection or inside the text the key does what it does in
// any edit (replaces the selection, Backspace deletes it) and the mask then
// applies to the result; a typed character the mask cannot keep, and one
// that is no letter or digit (the separators are the mask's), changes
// nothing. Not for the money masks, which own every key of their field
// (typeMoneyKey).
LineEditState typeKey(const KeyPressFilter& filter, const LineEditState& edit, QChar key);

// Text entering a one-line edit: each run of line breaks and tabs becomes
// one blank, so a name copied over two lines stays on one.
QString singleLineText(const QString& text);

// A plate as the register keeps it and compares it: trimmed, upper case.
QString placaCanonica(const QString& placa);

// The money typing state of one money field: what its keys typed since it
// was entered. Each field keeps its own, so what is typed into a field
// continues only that field's amount, however the focus came back to it;
// oe_valor resets it when the field is entered or clicked.
struct MoneyTypingState {
    QString digits; // integer digits typed (at most 9)
    QString decimals = QStringLiteral("00");
    int comma = 0; // 0 integer part, 1 comma typed, 2 first decimal, 3 second decimal
};

// Entering or clicking a money field: forgets what was typed before and
// selects the shown amount, so the first digit starts a new one.
LineEditState oe_valor(MoneyTypingState& state, const LineEditState& current);

// Money typed like a cash register, digits filling from the cents (mode 1).
// Every key is consumed: the mask writes the text itself.
KeyFilterResult kp_valor_centavos(MoneyTypingState& state, const LineEditState& edit, QChar key);

// Money typed with the comma (mode 2). Every key is consumed.
KeyFilterResult kp_valor_virgula(MoneyTypingState& state, const LineEditState& edit, QChar key);

// A key typed into a money edit of the mode (1 from the cents, 2 with the
// comma), as the operator sees it. Without a selection the mask types it
// (kp_valor_centavos, kp_valor_virgula). Over a selection that holds every
// digit of the amount it starts a new amount, as after entering the field
// (Backspace: the zero amount); over part of the amount it replaces the
// part (Backspace deletes it) and what is left is read as typed digits
// (moneyFromTypedText): "1.250,00" with "250" typed over by 3 is 13,00. A
// key the mask does not type, and a text it cannot hold, change nothing.
LineEditState typeMoneyKey(MoneyTypingState& state, int modoValor, const LineEditState& edit, QChar key);

// A money text that did not come from the keys (pasted, dropped, what a
// deletion left) read as the amount it shows, in either mode: "." groups
// thousands and "," starts the decimals ("1.250,5"), or a lone "." followed
// by one or two digits is the decimal point ("3.5"); blanks around it do not
// count, and a text without letters or digits is the zero amount. Shown as
// "#,##0.00", the caret where the mask's keys would leave it, and `state` set
// so that further keys continue the amount. Nothing for any other text and
// for an amount the mode's keys could not type (more than nine digits in all
// from the cents, nine whole digits with the comma).
std::optional<LineEditState> moneyFromText(MoneyTypingState& state, int modoValor, const QString& text);

// moneyFromText for what the operator left of an amount shown by the mask
// after changing part of it (keys typed or deleted over a selection): its
// points no longer group anything, so the digits left are grouped anew.
std::optional<LineEditState> moneyFromTypedText(MoneyTypingState& state, int modoValor, const QString& text);

// Date "dd/mm/yyyy": digits only, slashes put in by the mask.
KeyFilterResult kp_data(const LineEditState& edit, QChar key);

// Date stepping on a key release: one day forward on Up and the plus keys,
// back on Down and the minus keys, then the whole text is selected. A text
// that holds no date is left as it is.
LineEditState ku_data(const LineEditState& edit, int virtualKey);

// A digit typed into a date or a time of fixed layout ("dd/MM/yyyy",
// "HH:mm"): it takes the place of the digit at the caret, or at the start of
// a selection, a separator skipped, and the caret goes past it. When that
// makes no date or time (`valid` tells), the digits after it in its field
// become zeros ("2" over the 0 of "06:39" gives "20:39"); when still none,
// or at the end of the text, the key changes nothing.
LineEditState overtypeDigit(const LineEditState& edit, QChar digit, const std::function<bool(const QString&)>& valid);

// CPF "###.###.###-##" and CNPJ "##.###.###/####-##".
KeyFilterResult kp_cpf(const LineEditState& edit, QChar key);
KeyFilterResult kp_cnpj(const LineEditState& edit, QChar key);

// Phone "(##) ####-####" or "(##) #####-####".
KeyFilterResult kp_telefone(const LineEditState& edit, QChar key);

// Postal code "#####-###".
KeyFilterResult kp_cep(const LineEditState& edit, QChar key);

// Plate "AAA-9999" or "AAA-9A99", in the vehicle editor's plain edit
// (kp_placa) and in the plate search's edit with a button (kp_placa_btn).
KeyFilterResult kp_placa(const LineEditState& edit, QChar key);
KeyFilterResult kp_placa_btn(const LineEditState& edit, QChar key);

// A phone text without its mask: every "(", ")", "-" and blank removed.
QString limpa_fone(const QString& phone);

// A phone text that did not come key by key, without Brazil's country code:
// a leading "+55" goes. Nothing for a number with another country's code (a
// "+" anywhere else), which no phone mask here holds.
std::optional<QString> nationalPhone(const QString& text);

// A postal code that did not come key by key, in its other whole form: the
// point of "13.010-050" goes ("13010-050"). Any other text stays as it is.
std::optional<QString> undottedPostalCode(const QString& text);
