#pragma once

class QComboBox;

// Which keys may change a combo's item, and when the wheel may. Qt's combo steps through its items
// on letters, Home/End and PgUp/PgDn as well; where an item must be chosen
// on purpose, only the arrows and the drop-down list change it.
enum class ComboKeys {
    // A list to choose from: only Tab (and Shift+Tab), Up, Down and the
    // drop-down (Alt+Down, F4) act; Enter and Esc go on to the window; every
    // other key is swallowed.
    ArrowsOnly,
    // A combo that takes typed text: letters, Home and End edit the text as
    // usual; PgUp and PgDn no longer step through the items.
    TypedText,
};

// Binds the rule to the combo for as long as it lives. With either rule
// the mouse wheel changes the item only while the combo has the focus (the
// wheel gives it none); over a combo the operator is not in, the wheel goes
// on to what holds it, a scroll area scrolls.
void restrictComboKeys(QComboBox* combo, ComboKeys keys);
