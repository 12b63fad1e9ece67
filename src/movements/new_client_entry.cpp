#include "movements/new_client_entry.h"

// The client editor arrives with the client register; until then nothing
// opens and the picker tells the operator.
int cadastraClienteDaEntrada(QWidget*, const QPoint&)
{
    return 0;
}

bool cadastroClienteDisponivel()
{
    return false;
}
