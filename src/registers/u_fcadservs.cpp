/*
 * The service list: the shared list over the service pages, with its add caption and its edit
 * caption, offset and success text.
 */
#include "registers/u_fcadservs.h"

TfCadServs::TfCadServs(QWidget* owner)
    : RegisterListWindow(PagedList::servicos(), owner)
{
    setObjectName(QStringLiteral("fCadServs"));
    setAcaoNovo(QStringLiteral("Cadatrar novo serviço"), QString());
}

RegisterListWindow::AberturaEditor TfCadServs::aberturaEdicao() const
{
    return {QStringLiteral("EDITAR SERVIÇO"), 1, QPoint(164, 55), QStringLiteral("DADOS DO SERVIÇO ALTERADOS COM SUCESSO")};
}
