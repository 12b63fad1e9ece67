/*
 * Connects the vehicle editor's "new" action to the generic new-client routine and wraps its
 * result.
 */
#include "registers/new_client_link.h"

#include "registers/new_client.h"
#include "registers/u_fcadclim3.h"

#include <QPoint>
#include <QWidget>

NovoClienteVeiculo cadastraClienteDoVeiculo(QWidget* editorVeiculo)
{
    const int id = cadastra_novo_cliente<TfCadCliM3>(editorVeiculo, editorVeiculo->pos() + QPoint(50, 30), true, false,
                                                     0);
    // Any non-zero id means the editor stored a client.
    return {id != 0, id};
}
