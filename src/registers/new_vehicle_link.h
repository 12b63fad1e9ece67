#pragma once

#include <QPoint>

class QWidget;

// The client editor's way to register a new vehicle ("new" in its pick
// dialog): the vehicle editor for a new vehicle in its plate-only first
// stage, captioned "CADASTRAR NOVO VEÍCULO", at `pos`. The web id of the
// vehicle stored, or 0 when none was.
int cadastraVeiculoDoCliente(QWidget* owner, const QPoint& pos);
