#pragma once

#include "movements/quantity_typing.h"

#include <QDialog>

class MessageLine;
class QLabel;
class QPushButton;
class QTimer;

// The quantity of a new entry in m³, typed like a cash register. The opener
// fills lbl_placas and lbl_clifor, clears confirmou, shows it modally and
// reads quantidade when confirmou is set.
class TfQuantMod1 : public QDialog {
    Q_OBJECT

public:
    explicit TfQuantMod1(QWidget* owner = nullptr);

    bool confirmou = false;
    double quantidade = 0;

    // A key as the dialog takes it; true when it was used or swallowed.
    bool tecla(int key, const QString& texto);
    void btn_GravaCliClick();

    QLabel* lbl_placas = nullptr;
    QLabel* lbl_clifor = nullptr;
    QLabel* lbl_qt = nullptr;
    QPushButton* btn_GravaCli = nullptr;
    QPushButton* btn_close = nullptr;
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;

    MessageLine* messageLine() const { return m_msg; }

private:
    void mostra();
    void keyPressEvent(QKeyEvent* event) override;
    DigitacaoQuantidade m_digitos;
    MessageLine* m_msg = nullptr;
};
