#pragma once

#include "registers/client_editor.h"

// The client editor with the side panel of the client's vehicles (shown
// when modo_tela is 1). Opened by the client list to edit a client and by
// cadastra_novo_cliente to register one.
class TfCadCliM2 : public ClientEditor {
    Q_OBJECT

public:
    explicit TfCadCliM2(QWidget* owner = nullptr);

    // The status tool bar's own click does nothing; its buttons act.
    void tb_atinaClick() {}
};

// The web id of the client registered by the last successful
// cadastra_novo_cliente.
extern int id_clifor_novo;

// Registers a new client from anywhere (the client list's add action, the
// client picker): a blank TfCadCliM2 owned by `owner`, at (left, top) kept
// on the screen, captioned "CADASTRAR UM NOVO CLIENTE", with the default
// class, the client and supplier flags given, and the vehicles panel when
// `modo` is set. True when the client was stored (its id in
// id_clifor_novo); false when the editor was closed without storing or
// anything failed on the way, without a message and with nothing written.
bool cadastra_novo_cliente(QWidget* owner, int left, int top, bool op_cli, bool op_for, bool modo);
