#pragma once

#include <QPoint>

class QWidget;

// "Cadastrar novo..." of the client picker: the client editor for a new
// client (client on, supplier off, no side panel), placed at `pos`. The id
// of the client stored, 0 when none was.
int cadastraClienteDaEntrada(QWidget* owner, const QPoint& pos);

// Whether the client editor is in this build: without it the picker says so
// instead of opening nothing.
bool cadastroClienteDisponivel();
