#pragma once

#include "movements/client_picker.h"

#include <QDialog>
#include <QList>

class MessageLine;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;

// The client picker: the operator types part of a client's name, trade name
// or phone and the matches drop down under the edit; F3 opens the full
// list, Alt+N registers a new client, Alt+F answers "no client". Which
// clients it offers is the opener's mode (client_picker.h).
//
// The opener creates it, sets caption, icon, place and `modo`, may hide the
// two tool buttons, clears confirmou, shows it modally and reads confirmou
// and id_clifor (0 = no client).
class TfSelCliForRoot : public QDialog {
    Q_OBJECT

public:
    explicit TfSelCliForRoot(QWidget* owner = nullptr);

    // Shown modally as both of its openers show it: "PESQUISAR CLIENTE)" with
    // image 129, 33 pixels below the opener's top, in `modo`, with
    // "Cadastrar novo..." offered when `comNovo` and "Não definir" never.
    // True when it closed with an answer (in id_clifor).
    bool abrePor(QWidget* opener, SeletorCliente::Modo modo, bool comNovo);

    SeletorCliente::Modo modo = SeletorCliente::Modo::NovaEntrada;
    bool confirmou = false;
    int id_clifor = 0;
    QList<SeletorCliente::dadosSgCliFor> resultados;

    // Handlers, public so that a test drives what a user does.
    void kuCliFor(int key, Qt::KeyboardModifiers modifiers);
    void tmr_cliforTimer();
    bool kdCliFor(int key, Qt::KeyboardModifiers modifiers);
    void abreListaCompleta();
    void putaCliForDaGrade();
    void putaCliForDaLista(int id, const QString& dica);
    void btn_addClick();
    void btn_naodefClick();
    void btn_AjudaClick();

    QLineEdit* ed_CLIFOR_0 = nullptr;
    QLabel* lbl_id = nullptr;
    QFrame* pnChooseCliFor = nullptr;
    QTableWidget* sgCliFor = nullptr;
    QPushButton* btn_Confirma = nullptr;
    QPushButton* btn_close = nullptr;
    QToolButton* btn_Ajuda = nullptr;
    QToolButton* btn_add = nullptr;
    QToolButton* btn_naodef = nullptr;
    QAction* mnu_add = nullptr;
    QAction* mnu_naodef = nullptr;
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* tmr_clifor = nullptr;

    MessageLine* messageLine() const { return m_msg; }

private:
    void FormCreate();
    void limpaEscolha();
    void ajustaColunas();
    void escolhe(int id, const QString& nome, const QString& dica);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    MessageLine* m_msg = nullptr;
};
