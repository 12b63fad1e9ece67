#pragma once

class QWidget;

// Registering a new client from the vehicle editor's pick dialog ("new").
// The client editor opens here once the client register exists; until then
// the vehicle editor is told that it is not available yet.
struct NovoClienteVeiculo {
    bool gravou = false; // a client was stored
    int id = 0;          // its web id when it was
    bool disponivel = false; // false: nothing opened; the editor says so
};

// Opens the client editor for a new client, placed from the vehicle editor.
NovoClienteVeiculo cadastraClienteDoVeiculo(QWidget* editorVeiculo);
