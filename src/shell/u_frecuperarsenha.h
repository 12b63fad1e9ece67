#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class MessageLine;
class Tdm;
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
    // The request behind the button: nothing when the mail was sent, else
    // the message to show; it raises what it cannot read.
    using Pedido = std::function<std::optional<QString>(Tdm& dm, const QString& email)>;

    // The request is the web service's unless another is given.
    explicit TfRecuperarSenha(QWidget* parent = nullptr, Pedido pedido = {});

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
    Pedido m_pedido;
};
