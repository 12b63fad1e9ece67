#pragma once

#include <QString>

// A decimal as the web service reads it: a "." before the places, no
// thousands separator, rounded half away from zero on the value's first 15
// significant digits (so 1.005 gives "1.01", as the stored value was meant),
// and never a "-" before a value that rounds to zero. Nothing of the
// station's regional settings is used.
QString textoDecimal(double valor, int casas);
