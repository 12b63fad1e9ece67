#pragma once

#include <QDialog>
#include <QList>

class MessageLine;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;

// The service choice, the last dialog of a new entry: the services this
// entry may use, each with the price of the client's own table. The opener
// sets the three inputs, calls load_ps, clears confirmou, shows it modally
// and reads confirmou and id_servico.
class TfSelProdServ : public QDialog {
    Q_OBJECT

public:
    explicit TfSelProdServ(QWidget* owner = nullptr);

    int id_clifor = 0;
    int id_veiculo = 0;
    double quantidade = 0;
    bool confirmou = false;
    int id_servico = 0;
    QList<int> ids; // the service of each row of lv1

    void load_ps();
    void btn_GravaCliClick();
    void btn_AjudaClick();

    QTreeWidget* lv1 = nullptr;
    QPushButton* btn_GravaCli = nullptr;
    QPushButton* btn_close = nullptr;
    QToolButton* btn_Ajuda = nullptr;
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;

    MessageLine* messageLine() const { return m_msg; }

private:
    void keyPressEvent(QKeyEvent* event) override;
    MessageLine* m_msg = nullptr;
};
