#include "registers/u_fcadclis.h"

TfCadClis::TfCadClis(QWidget* owner)
    : RegisterListWindow(PagedList::clientes(), owner)
{
    setObjectName(QStringLiteral("fCadClis"));
    setAcaoNovo(QStringLiteral("Cadatrar um novo cliente"), QStringLiteral(" Cadastra um novo cliente (Alt+N) "));
    // The client list's message line leaves the pointer alone when it hides.
    setTimerRestauraCursor(false);
}
