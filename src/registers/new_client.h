#pragma once

#include "registers/client_editor.h"

#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>

// Where a new client's editor opens: at `pos`, moved left to the screen's
// width - its width - 60 or up to the screen's height - its height - 75
// when it would not fit.
QPoint posicaoNaTela(const QPoint& pos, const QSize& janela, const QSize& tela);

// The new-client routine in the client editor `cria` makes: the blank
// document with the default class, placed, captioned "CADASTRAR UM NOVO
// CLIENTE" with the "new" image, loaded and shown modally. The web id of the
// client stored, 0 otherwise; a failure on the way ends it without a message
// and with nothing written. The client list and picker reach it through
// u_fcadclim2's cadastra_novo_cliente, the vehicle editor through
// cadastraClienteDoVeiculo (new_client_link).
int cadastra_novo_cliente(const std::function<std::unique_ptr<ClientEditor>()>& cria, const QPoint& pos, bool cli,
                          bool forn, int modo);

template <typename Editor>
int cadastra_novo_cliente(QWidget* owner, const QPoint& pos, bool cli, bool forn, int modo)
{
    return cadastra_novo_cliente([owner] { return std::unique_ptr<ClientEditor>(new Editor(owner)); }, pos, cli, forn,
                                 modo);
}
