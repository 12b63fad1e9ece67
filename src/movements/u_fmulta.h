#pragma once

#include <QDialog>

class MessageLine;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The fine dialog: value and description of a movement's fine. The opener
// fills the two edits, clears confirmou, shows it modally and, when
// confirmou is set, reads them back. The dialog itself checks nothing.
class TfMulta : public QDialog {
    Q_OBJECT

public:
    explicit TfMulta(QWidget* owner = nullptr);

    bool confirmou = false;
    int modoValor() const { return m_modoValor; }

    void btn_OkClick();
    void btn_CloseClick();

    QLineEdit* ed_VALOR = nullptr;
    QLineEdit* ed_OBSERVACAO = nullptr;
    QPushButton* btn_Ok = nullptr;
    QPushButton* btn_Close = nullptr;
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void FormCreate();

    MessageLine* m_msg = nullptr;
    int m_modoValor = 0;
};
