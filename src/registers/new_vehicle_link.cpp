#include "registers/new_vehicle_link.h"

#include "core/prompts.h"

#include <QString>

int cadastraVeiculoDoCliente(QWidget*, const QPoint&)
{
    // The vehicle editor is not part of this build yet.
    prompts().showMessage(QStringLiteral("CADASTRO DE NOVO VEÍCULO AINDA NÃO DISPONÍVEL"));
    return 0;
}
