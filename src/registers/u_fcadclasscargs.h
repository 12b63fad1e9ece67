#pragma once

#include "registers/register_list_window.h"

// The list of the load classes, the named parts of a load's composition.
// A class opens in TfCadClassCarg on its record document; a new class
// needs the web service.
class TfCadClassCargs : public RegisterListWindow {
    Q_OBJECT

public:
    explicit TfCadClassCargs(QWidget* owner = nullptr);

    // Builds the document of class `id` into txt_json_reg; false with the
    // reason in txt_erro.
    bool criou_txt_json_2open_classcarg(int id);

protected:
    bool temEditor() const override { return true; }
    std::unique_ptr<RecordEditor> criaEditor() override;
    bool constroiDocumento(int id) override { return criou_txt_json_2open_classcarg(id); }
    AberturaEditor aberturaEdicao() const override;
    void cadastraNovo() override;
};
