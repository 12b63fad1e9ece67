#pragma once

#include "registers/client_editor.h"

#include <QPoint>

// The client editor without the vehicles panel: the vehicle editor's way to
// register the client it links.
class TfCadCliM3 : public ClientEditor {
    Q_OBJECT

public:
    explicit TfCadCliM3(QWidget* owner = nullptr);
};

// The vehicle editor's "new client": a blank TfCadCliM3 (client on,
// supplier off, the default class) owned by `owner` at `pos`, kept on the
// screen, captioned "CADASTRAR UM NOVO CLIENTE". The web id of the client
// stored, or 0 when none was (closed without storing, or a failure on the
// way, without a message).
int cadastraClienteDoVeiculo(QWidget* owner, const QPoint& pos);
