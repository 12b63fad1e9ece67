#pragma once

#include "registers/record_editor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The load-class editor: the class's name and status. It stores through
// the web service ("cadClassCarga.php") and mirrors the accepted class into
// CLASS_CARGA. Opened by the load-class list to edit a class (with its
// document and load_info) or to register a new one (preparaNovo, no
// document).
class TfCadClassCarg : public RecordEditor {
    Q_OBJECT

public:
    explicit TfCadClassCarg(QWidget* owner = nullptr);

    void load_info() override;
    // A new class: always active, no id yet, editable.
    void preparaNovo();

    void btn_ConfirmaClick();

    QLabel* st_ID = nullptr;
    QLineEdit* ed_DS_CLASSIFICACAO = nullptr;
    QCheckBox* cb_OP_STATUS = nullptr;
    QPushButton* btn_Confirma = nullptr;
    QPushButton* btn_close = nullptr;

private:
    void FormCreate();
    void mostraId();
};
