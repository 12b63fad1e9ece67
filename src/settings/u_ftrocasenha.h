#pragma once

#include <QDialog>
#include <QString>

class MessageLine;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

// The change-password dialog. The opener sets senha_atual (the user's
// password as stored: a hash, or as typed in an older database), shows the
// dialog and, when confirmou is set, takes the trimmed text of
// ed_DS_SENHA_NOVA as the new password. The dialog itself touches neither
// the database nor the web service.
class TfTrocaSenha : public QDialog {
    Q_OBJECT

public:
    explicit TfTrocaSenha(QWidget* parent = nullptr);

    QString senha_atual;
    bool confirmou = false;

    void btn_GravaCliClick();
    void btn_closeClick() { close(); }
    void btn_AjudaClick();

    QLineEdit* ed_DS_SENHA_ATUAL;
    QLineEdit* ed_DS_SENHA_NOVA;
    QLineEdit* ed_DS_SENHA_NOVA_REPEAT;
    QPushButton* btn_GravaCli;
    QPushButton* btn_close;
    QToolButton* btn_Ajuda;
    QLabel* lbl_msg;
    QTimer* Timer1;

    MessageLine* messageLine() const { return m_msg; }

private:
    void FormCreate();
    MessageLine* m_msg;
};
