#pragma once

class QWidget;

// Registering a new client from the vehicle editor's pick dialog ("new").
struct NovoClienteVeiculo {
    bool gravou = false; // a client was stored
    int id = 0;          // its web id when it was
};

// The client editor without the vehicles panel (TfCadCliM3) on a blank
// client (client on, supplier off, the default class), owned by the vehicle
// editor and placed at its left + 50, top + 30, kept on the screen. Closed
// without storing, or failing on the way (without a message), nothing was
// stored.
NovoClienteVeiculo cadastraClienteDoVeiculo(QWidget* editorVeiculo);
