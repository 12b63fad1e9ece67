#pragma once

#include "registers/register_list_window.h"

// The list of the clients and suppliers (never the unit's default client), with client and
// supplier switches beside the status switches. Its editor comes with the client register;
// until then the list shows its rows and pages only.
class TfCadClis : public RegisterListWindow {
    Q_OBJECT

public:
    explicit TfCadClis(QWidget* owner = nullptr);

protected:
    AberturaEditor aberturaEdicao() const override;
    // The editor shows its side panel of linked rows.
    void preparaEdicao(RecordEditor& editor) override { editor.modo_tela = 1; }
    // Sorted by "Editado", the edited record moves to the top: page 1.
    int paginaAposEdicao() const override { return coluna_ordem == 4 ? 1 : pagina_atual; }
};
