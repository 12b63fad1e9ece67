#include "registers/u_fcadclim3.h"

#include "registers/new_client.h"

TfCadCliM3::TfCadCliM3(QWidget* owner)
    : ClientEditor(false, owner)
{
    setObjectName(QStringLiteral("fCadCliM3"));
}

int cadastraClienteDoVeiculo(QWidget* owner, const QPoint& pos)
{
    return cadastraClienteNovo<TfCadCliM3>(owner, pos, true, false, 0);
}
