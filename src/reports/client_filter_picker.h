#pragma once

#include <functional>

class QWidget;

// How the parameter dialog asks for one client to add to its filter. The
// client picker belongs to the movement windows; until it is there, the
// dialog says the search is not available yet. The movement windows (and the
// tests) install the function that opens it.
struct ClientPick {
    enum Outcome { Unavailable, Cancelled, Chosen };
    Outcome outcome = Unavailable;
    int id = 0; // the chosen ID_CLIFOR
};

// The picker's opener: the dialog it is opened from (it places itself below
// the dialog's top) and the client's choice.
using ClientFilterPicker = std::function<ClientPick(QWidget* dialog)>;

// Installs the picker; an empty function takes it away again.
void setClientFilterPicker(ClientFilterPicker picker);

// Opens the installed picker; Unavailable when none is installed.
ClientPick pickFilterClient(QWidget* dialog);
