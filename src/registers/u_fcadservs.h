#pragma once

#include "registers/register_list_window.h"

// The list of the services (kinds of load). A service opens in TfCadServ on
// its record document; a new service opens read-only when the web service
// cannot be reached.
class TfCadServs : public RegisterListWindow {
    Q_OBJECT

public:
    explicit TfCadServs(QWidget* owner = nullptr);

    // Builds the document of service `id` into txt_json_reg; false with the
    // reason in txt_erro.
    bool criou_txt_json_2open_cadserv(int id);

protected:
    bool temEditor() const override { return true; }
    std::unique_ptr<RecordEditor> criaEditor() override;
    bool constroiDocumento(int id) override { return criou_txt_json_2open_cadserv(id); }
    AberturaEditor aberturaEdicao() const override;
    void cadastraNovo() override;
};
