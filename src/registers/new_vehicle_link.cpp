/*
 * Builds the vehicle editor for a new vehicle, shows it modally and returns the stored vehicle's
 * web id.
 */
#include "registers/new_vehicle_link.h"

#include "registers/u_fcadveiculocli.h"
#include "ui/hourglass.h"
#include "ui/icons.h"

#include <QString>

#include <memory>

int cadastraVeiculoDoCliente(QWidget* owner, const QPoint& pos)
{
    std::unique_ptr<TfCadVeiculoCli> editor;
    {
        HourglassGuard ampulheta;
        editor = std::make_unique<TfCadVeiculoCli>(owner);
        editor->setWindowTitle(QStringLiteral("CADASTRAR NOVO VEÍCULO"));
        editor->setWindowIcon(Icons::general(Icons::General::novo));
        editor->move(pos);
        // Without the clients panel: the client that asked is the link.
        editor->modo_tela = 0;
        editor->preparaNovo();
    }
    editor->exec();
    return editor->gravou ? editor->id_registro : 0;
}
