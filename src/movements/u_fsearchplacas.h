#pragma once

#include <QDialog>

class MessageLine;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

// The plate search that starts a new entry: a known vehicle out of the
// yard, or a new one registered through the vehicle editor from its plate.
// The opener clears confirmou and id_veiculo, shows it modally and reads them.
class TfSearchPlacas : public QDialog {
    Q_OBJECT

public:
    explicit TfSearchPlacas(QWidget* owner = nullptr);

    bool confirmou = false;
    int id_veiculo = 0;

    void pesquisa();
    void btn_AjudaClick();

    QLineEdit* ed_PLACAS = nullptr;
    QPushButton* btn_pesquisar = nullptr; // the edit's button "Pesquisar"
    QPushButton* btn_close = nullptr;
    QToolButton* btn_Ajuda = nullptr;
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;

    MessageLine* messageLine() const { return m_msg; }

private:
    void cadastraVeiculo(const QString& placa);
    bool eventFilter(QObject* watched, QEvent* event) override;
    MessageLine* m_msg = nullptr;
};
