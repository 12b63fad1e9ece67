#pragma once

#include <QDialog>

class MessageLine;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The forgotten-password dialog: the web service mails the user instructions
// to reset the password. Made for one use by its opener.
class TfRecuperarSenha : public QDialog {
    Q_OBJECT

public:
    explicit TfRecuperarSenha(QWidget* parent = nullptr);

    void btn_ConfirmaClick();
    void btn_closeClick() { close(); }

    QFrame* Panel1;
    QFrame* Panel2;
    QLineEdit* ed_DS_EMAIL;
    QPushButton* btn_Confirma;
    QPushButton* btn_close;
    QLabel* lbl_msg;
    QTimer* Timer1;

    MessageLine* messageLine() const { return m_msg; }

private:
    void FormCreate();
    MessageLine* m_msg;
};
