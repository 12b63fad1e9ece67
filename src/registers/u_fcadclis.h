#pragma once

#include "registers/register_list_window.h"

// The list of the clients and suppliers (never the unit's default client), with client and
// supplier switches beside the status switches. A client opens in TfCadCliM2 on its record
// document, with the panel of its vehicles; a new one is registered through
// cadastra_novo_cliente, which checks the web service itself.
class TfCadClis : public RegisterListWindow {
    Q_OBJECT

public:
    explicit TfCadClis(QWidget* owner = nullptr);

    // Builds the document of client `id` into txt_json_reg; false with the
    // reason in txt_erro.
    bool criou_txt_json_2open(int id);

protected:
    bool temEditor() const override { return true; }
    std::unique_ptr<RecordEditor> criaEditor() override;
    bool constroiDocumento(int id) override { return criou_txt_json_2open(id); }
    AberturaEditor aberturaEdicao() const override;
    // The editor shows its side panel of linked rows.
    void preparaEdicao(RecordEditor& editor) override { editor.modo_tela = 1; }
    // Sorted by "Editado", the edited record moves to the top: page 1.
    int paginaAposEdicao() const override { return coluna_ordem == 4 ? 1 : pagina_atual; }
    void cadastraNovo() override;
};
