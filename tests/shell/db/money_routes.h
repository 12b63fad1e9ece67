#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The money fields of a window under the operator's hands, found by what
// they show and do: a one-line edit that shows an amount ("1.250,00"), or,
// in a window with no edit to type in, a label that shows one and follows
// the digit keys typed into the window (the quantity of a new entry).
//
// Each field is reached by every route the window offers, each time right
// after digits were typed into another money field (the program's fine
// dialog, opened over the window): the window opening on it (the field
// that has the focus when the walk meets the window, typed into first),
// a click, Tab from the field before it, the shortcut of its label, and
// the window activated again after the other one. What the keys then give
// must be what the field showed when reached, continued by them in the
// money typing mode `modo` of the walk: a whole amount selected starts a
// new one, an amount shown without a selection goes on (1: from the cents,
// 2: the digits before the comma while its decimals are zero, 0: as any
// edit types). A label types from the cents in every mode.
struct MoneyRoutes {
    QStringList faults;
    QStringList fields; // each field with the routes it was reached by
};
MoneyRoutes typeMoneyByEveryRoute(QWidget* window, int modo);
