#pragma once

#include "registers/record_editor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The service editor: the service's name, status and its two price rows
// (PJ, price table 1; PF, price table 2), each a price and a fine typed as
// money. Opened by the service list on a record document (a new service's
// document carries only its id 0 and whether the web service was
// reachable); it stores through the web service ("cadServCarga.php") and
// mirrors the accepted reply (servico_carga.h).
class TfCadServ : public RecordEditor {
    Q_OBJECT

public:
    explicit TfCadServ(QWidget* owner = nullptr);

    void load_info() override;

    void cb_OP_PJClick();
    void cb_OP_PFClick();
    void btn_GravaCliClick();

    // Change handlers act only while it is set (load_info sets it).
    bool carregou = false;
    // The money typing mode of the logged user ("op_ValAuto"): 0 plain
    // typing, 1 digits fill from the cents, 2 the comma is typed.
    int modo_valor = 2;

    QLabel* st_ID = nullptr;
    QCheckBox* cb_OP_STATUS = nullptr;
    QLineEdit* ed_NM_SERVICOCARGA = nullptr;
    QCheckBox* cb_OP_PJ = nullptr;
    QCheckBox* cb_OP_PF = nullptr;
    QWidget* pn_PJ = nullptr;
    QWidget* pn_PF = nullptr;
    QLineEdit* ed_VL_CARGA_PJ = nullptr;
    QLineEdit* ed_VL_MULTA_PJ = nullptr;
    QLineEdit* ed_VL_CARGA_PF = nullptr;
    QLineEdit* ed_VL_MULTA_PF = nullptr;
    QPushButton* btn_GravaCli = nullptr;
    QPushButton* btn_close = nullptr;

private:
    void FormCreate();
    QLineEdit* dinheiro(QWidget* parent, const char* nome);
};
