#pragma once

#include "support/wheel_turn.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <map>

class QWidget;

// A user's hands and eyes on the controls of any window, for the tests that
// walk every window of the program (the wheel turned as in wheel_turn.h).

// Counts the wheel events that reach a widget, for as long as it lives.
class WheelCount : public QObject {
public:
    explicit WheelCount(QWidget* w);
    int times = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override;
};

// The wheel over every visible control of a window whose value the wheel
// steps while the operator is in it, turned while another field has the
// focus: one line per fault, naming the window and the control, where the
// value changed, the control took the focus, or the turn did not go on to
// what holds the control. Which controls those are, the walk finds out by
// turning the wheel over each field that takes the focus and holds a value
// (Qt's user property of its class: a combo's text, a spin box's or a
// slider's value, a date edit's date, an edit's text, a button's check),
// with the focus in it, whatever its kind. The window's pages (a stack of
// pages, a tab widget's) are walked one by one.
struct WheelWalk {
    QStringList faults;
    QStringList controls; // the controls the wheel was turned over
};
WheelWalk wheelOverUnfocusedValues(QWidget* window);

// Where each visible widget of a window lies, in the window's coordinates,
// once the window has laid itself out; each widget named by its path of
// object names (or class and place among its kind), never by its caption.
// A hidden widget that keeps its room (a message line at rest) lies there
// too, not shown: it shows where it was kept.
struct Place {
    QRect rect;
    bool shown = true;
};
using Places = std::map<QString, Place>;
Places placesIn(QWidget* window);

// What each visible label and button of a window says, named as placesIn
// names them.
using Captions = std::map<QString, QString>;
Captions captionsIn(QWidget* window);

// The widgets whose place or size differs between two looks at a window,
// one line each; and those shown in one look only, but for what fills or
// leaves a room kept for it (the widgets inside a hidden one that keeps it).
QStringList moved(const Places& before, const Places& after);
