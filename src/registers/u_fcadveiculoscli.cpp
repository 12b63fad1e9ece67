#include "registers/u_fcadveiculoscli.h"

TfCadVeiculosCli::TfCadVeiculosCli(QWidget* owner)
    : RegisterListWindow(PagedList::veiculos(), owner)
{
    setObjectName(QStringLiteral("fCadVeiculosCli"));
    setAcaoNovo(QStringLiteral("Cadatrar um novo veículo"), QString());
}
