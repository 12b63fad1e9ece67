#pragma once

class QCoreApplication;

// The mouse wheel changes a value only where the operator is: over a control
// that holds a value (a combo, a spin box, a date or time edit, a slider) and
// does not have the focus, a turn of the wheel changes nothing and goes on to
// what holds the control, so a scroll area under the pointer scrolls. Nor
// does the wheel give such a control the focus. The control that has the
// focus steps its value by the wheel as Qt has it.

// Every window of the application, once per application, right after the
// application object is made.
void installWheelGuard(QCoreApplication* application);
