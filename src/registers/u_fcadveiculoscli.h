#pragma once

#include "registers/register_list_window.h"

// The list of the clients' vehicles. Its editor comes with the vehicle register; until then
// the list shows its rows and pages only.
class TfCadVeiculosCli : public RegisterListWindow {
    Q_OBJECT

public:
    explicit TfCadVeiculosCli(QWidget* owner = nullptr);

protected:
    AberturaEditor aberturaEdicao() const override;
    // The editor shows its side panel of linked rows.
    void preparaEdicao(RecordEditor& editor) override { editor.modo_tela = 1; }
};
