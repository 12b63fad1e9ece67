#pragma once

#include "registers/register_list_window.h"

// The list of the clients' vehicles. A vehicle opens in TfCadVeiculoCli on
// its record document, with the linked-clients panel; a new vehicle needs
// the web service and starts from its plate.
class TfCadVeiculosCli : public RegisterListWindow {
    Q_OBJECT

public:
    explicit TfCadVeiculosCli(QWidget* owner = nullptr);

    // Builds the document of vehicle `id` into txt_json_reg; false with the
    // reason in txt_erro.
    bool criou_txt_json_2open_veiculocli(int id);

protected:
    bool temEditor() const override { return true; }
    std::unique_ptr<RecordEditor> criaEditor() override;
    bool constroiDocumento(int id) override { return criou_txt_json_2open_veiculocli(id); }
    AberturaEditor aberturaEdicao() const override;
    // The editor shows its side panel of linked rows.
    void preparaEdicao(RecordEditor& editor) override { editor.modo_tela = 1; }
    void cadastraNovo() override;
};
