/*
 * Defines the client editor that has the vehicles panel, and cadastra_novo_cliente, which opens it
 * blank through the shared template and keeps any nonzero returned id in id_clifor_novo.
 */
#include "registers/u_fcadclim2.h"

#include "registers/new_client.h"

int id_clifor_novo = 0;

TfCadCliM2::TfCadCliM2(QWidget* owner)
    : ClientEditor(true, owner)
{
    setObjectName(QStringLiteral("fCadCliM2"));
}

bool cadastra_novo_cliente(QWidget* owner, int left, int top, bool op_cli, bool op_for, bool modo)
{
    // modo true becomes mode 1; an id of 0 means nothing was stored.
    const int id = cadastra_novo_cliente<TfCadCliM2>(owner, QPoint(left, top), op_cli, op_for, modo ? 1 : 0);
    if (id == 0)
        return false;
    id_clifor_novo = id;
    return true;
}
