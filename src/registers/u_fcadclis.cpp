#include "registers/u_fcadclis.h"

TfCadClis::TfCadClis(QWidget* owner)
    : RegisterListWindow(PagedList::clientes(), owner)
{
    setObjectName(QStringLiteral("fCadClis"));
    setAcaoNovo(QStringLiteral("Cadatrar um novo cliente"), QStringLiteral(" Cadastra um novo cliente (Alt+N) "));
    // The client list's message line leaves the pointer alone when it hides.
    setTimerRestauraCursor(false);
}

RegisterListWindow::AberturaEditor TfCadClis::aberturaEdicao() const
{
    return {QStringLiteral("EDITAR CADASTRO CLIENTE/FORNECEDOR"), 1, QPoint(8, 56), QStringLiteral("CADASTRO ALTERADO COM SUCESSO")};
}
