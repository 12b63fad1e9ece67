#pragma once

class QWidget;

// The wheel turned over a widget, one event a notch, down (negative: up),
// as the mouse delivers it: from the window system (so Qt may give the focus
// by the wheel and hands what is left on to the parents), to the child under
// the pointer. The tests' hands inside the real program turn it so too.
void turnWheel(QWidget* w, int notches);
