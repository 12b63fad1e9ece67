#pragma once

#include "ui/key_filter.h"

class DateEdit;
class QDateTimeEdit;
class QCoreApplication;
class QKeyEvent;
class QLineEdit;

// Puts the edit masks of key_filter.h on Qt edits. One call per edit: the
// binding lives as a child of the edit, watches its key presses (the mask
// decides what the key does), its key releases (date stepping) and, for
// money, its entry by focus (also a window opening on it, not a window
// coming back) and its clicks without a drag (oe_valor, once Qt has placed
// the caret); each money edit keeps its own typing state. Installing again
// replaces what was there. Every typed character is the mask's (typeKey,
// typeMoneyKey), a digit of another script as the digit it is: it replaces a
// selection however it was made (keys, mouse drag, double-click) and the
// mask then applies to the result; a key the mask refuses changes nothing.
// Ctrl+Z steps back through the texts the edit showed, Ctrl+Y and
// Ctrl+Shift+Z forward. Keys that type no character (Enter, Esc, Tab,
// arrows, Delete, Ctrl shortcuts) reach the edit untouched, so default
// buttons, navigation, selection and the clipboard keep working; what they
// change meets the mask through the edit's validator
// (installSingleLineInput), which refuses a text the mask cannot hold whole.
// A read-only or disabled edit is left alone.

enum class KeyMask {
    ValorCentavos, // money, mode 1: oe_valor and kp_valor_centavos
    ValorVirgula,  // money, mode 2: oe_valor and kp_valor_virgula
    Data,          // kp_data on key press, ku_data on key release
    Cpf,
    Cnpj,
    Telefone,
    Cep,
    Placa,    // the vehicle editor's plate
    PlacaBtn, // the plate search's edit with a button
};

void installKeyFilter(QLineEdit* edit, KeyMask mask);

// The date masks on the typing part of a date field.
void installKeyFilter(DateEdit* edit);

// Digits typed into a date or time edit take the place of the digits at the
// caret or from the start of a selection (overtypeDigit), wherever a click,
// a double-click or the keys put it; the edit's own handling of the other
// keys stays. A text pasted or dropped whole is taken only when it is a date
// or time as it stands; otherwise the edit keeps its text.
void installKeyFilter(QDateTimeEdit* edit);

// A mask of the caller's own, consulted at every key (for example CPF or
// CNPJ by the person/company switch of the moment).
void installKeyFilter(QLineEdit* edit, KeyPressFilter filter);

// Money typing by the user's typing mode: 1 digits fill from the cents, 2 the
// comma is typed; any other mode takes the keys as typed (and removes a
// binding installed before). Returns whether a mask was installed.
bool installMoneyFilter(QLineEdit* edit, int modoValor);

void removeKeyFilter(QLineEdit* edit);

// Text the operator puts into any one-line edit of the application other
// than key by key (Ctrl+V, Shift+Insert, the context menu, the middle
// button's paste of the X selection, a drop, undo) meets the same rules as
// typed text: line breaks and tabs become blanks (singleLineText), the text
// is composed (composedText), a change that goes past the edit's text limit
// (setTextLimit) is refused with the text unchanged, and on an
// edit with a mask above the whole text goes through the mask (remaskWhole,
// moneyFromText, a phone's "+55" dropped by nationalPhone) or, when the mask
// cannot hold it, the change is refused and the text stays as it was. Both
// are the edit's validator, which a masked edit gets from its binding and
// every other edit, when first polished, from this; an edit with a validator
// of its own keeps it. Installed once, right after the application object is
// made.
void installSingleLineInput(QCoreApplication* application);

// The Windows virtual-key number of a Qt key event, as the date stepping
// knows its keys (vk:: in key_filter.h); 0 for any other key.
int virtualKeyOf(const QKeyEvent& event);
