/*
 * Points the shared paged list window at the vehicle list and supplies the caption, number,
 * position and success message its editor opens with.
 */
#include "registers/u_fcadveiculoscli.h"

TfCadVeiculosCli::TfCadVeiculosCli(QWidget* owner)
    : RegisterListWindow(PagedList::veiculos(), owner)
{
    setObjectName(QStringLiteral("fCadVeiculosCli"));
    setAcaoNovo(QStringLiteral("Cadatrar um novo veículo"), QString());
}

RegisterListWindow::AberturaEditor TfCadVeiculosCli::aberturaEdicao() const
{
    return {QStringLiteral("EDITAR VEÍCULO"), 1, QPoint(33, 119), QStringLiteral("DADOS DO VEÍCULO ALTERADOS COM SUCESSO")};
}
