#include "registers/u_fcadveiculoscli.h"

#include "core/u_dm.h"
#include "registers/u_fcadveiculocli.h"
#include "registers/veiculo_cli.h"
#include "ui/icons.h"

TfCadVeiculosCli::TfCadVeiculosCli(QWidget* owner)
    : RegisterListWindow(PagedList::veiculos(), owner)
{
    setObjectName(QStringLiteral("fCadVeiculosCli"));
    setAcaoNovo(QStringLiteral("Cadatrar um novo veículo"), QString());
}

bool TfCadVeiculosCli::criou_txt_json_2open_veiculocli(int id)
{
    return criaDocumento(fonteVeiculoCli(), id);
}

std::unique_ptr<RecordEditor> TfCadVeiculosCli::criaEditor()
{
    return std::make_unique<TfCadVeiculoCli>(this);
}

RegisterListWindow::AberturaEditor TfCadVeiculosCli::aberturaEdicao() const
{
    return {QStringLiteral("EDITAR VEÍCULO"), 1, QPoint(33, 119), QStringLiteral("DADOS DO VEÍCULO ALTERADOS COM SUCESSO")};
}

void TfCadVeiculosCli::cadastraNovo()
{
    cadastraComWeb({QStringLiteral("CADASTRAR NOVO VEÍCULO"), Icons::General::novo, QPoint(32, 54),
                    QStringLiteral("VEÍCULO CADASTRADO COM SUCESSO")},
                   [](RecordEditor& editor) {
                       editor.modo_tela = 1;
                       static_cast<TfCadVeiculoCli&>(editor).preparaNovo();
                   });
}
