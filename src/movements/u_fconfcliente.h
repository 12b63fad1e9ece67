#pragma once

#include "movements/new_entry.h"

#include <QDialog>
#include <QList>

class MessageLine;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QWidget;

// The client confirmation of a new entry: the vehicle's details and one
// radio button per active client of the vehicle, plus one that asks for
// another client through the client picker. The opener sets id_veiculo,
// clears id_clifor, calls load_info, starts tmr_foca_cli, shows it modally
// and goes on when id_clifor is greater than 0.
class TfconfCliente : public QDialog {
    Q_OBJECT

public:
    explicit TfconfCliente(QWidget* owner = nullptr);

    int id_veiculo = 0;
    int id_clifor = 0;
    QList<NovaEntrada::dados_clis> clientes;

    void load_info();
    void clica_cli();
    void btn_ConfirmaClick();

    QLabel* lbl_Placas = nullptr;
    QLabel* lblCategoria = nullptr;
    QLabel* lblClassificacao = nullptr;
    QLabel* lblMarca = nullptr;
    QLabel* lblModelo = nullptr;
    QLabel* lblCor = nullptr;
    QLabel* lblMotorista = nullptr;
    QScrollArea* sb1 = nullptr;
    QPushButton* btn_Confirma = nullptr;
    QPushButton* btn_close = nullptr;
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* tmr_foca_cli = nullptr;

    MessageLine* messageLine() const { return m_msg; }

private:
    QWidget* m_clientes = nullptr;
    MessageLine* m_msg = nullptr;
};
