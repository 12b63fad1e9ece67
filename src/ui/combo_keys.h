#pragma once

class QComboBox;

// Which keys may change a combo's item. Qt's combo steps through its items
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

// Binds the rule to the combo for as long as it lives. The wheel is the
// application's rule for every control (wheel_guard.h).
void restrictComboKeys(QComboBox* combo, ComboKeys keys);
