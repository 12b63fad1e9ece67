#pragma once

#include "settings/config_items.h"

#include <QDialog>
#include <QString>

class MessageLine;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
struct ConfigApplyInput;
struct ImagePicker;

// The settings window: for the logged user, the station's settings (INI
// file), the e-mail account of the period export (PARAMETRO) and the items
// the web service owns (the user's money typing mode and password, the
// firm's data and images). The opener creates it, calls carrega_dados,
// selects a page, clears aplicou, sets carregou and shows it modally.
class TfConfigQLX : public QDialog {
    Q_OBJECT

public:
    // The tree's nodes by absolute index.
    enum No : int {
        noGeral = 0,
        noUsuario = 1,
        noLicenciada = 2,
        noDadosCadastrais = 3,
        noImagens = 4,
        noEmail = 5,
        noPerifericos = 6,
        noImpressora = 7,
        noBalanca = 8,
    };
    static constexpr int kNos = 9;

    explicit TfConfigQLX(int idUsuarioLogado, QWidget* owner = nullptr);
    ~TfConfigQLX() override;

    // Set by the opener once the controls are loaded: until then no change
    // marks an item or enables "Aplicar".
    bool carregou = false;
    // Set when an apply succeeded during this opening.
    bool aplicou = false;
    // The error text of the last apply.
    QString erro_aplicacao;

    // Fills the controls from the INI file and the database. A flag of the
    // INI file that is not a number raises IniConversionError.
    void carrega_dados();

    // Selects the tree node of that absolute index (an index above 100, or
    // any other outside the tree, selects the first node).
    void selecionaNo(int indice);

    // Applies everything; true when nothing failed, otherwise erro_aplicacao
    // holds the message.
    bool aplica_alteracoes();

    const TrackedItems& itens() const { return m_items; }

private:
    void FormCreate();
    void buildLayout();
    QWidget* pageGeral();
    QWidget* pageUsuario();
    QWidget* pageLicenciada();
    QWidget* pageImagens();
    QWidget* pageEmail();
    QWidget* pageImpressora();
    QWidget* pageBalanca();
    QWidget* bottomBar();
    void connectChangeTracking();

    bool eventFilter(QObject* watched, QEvent* event) override;

    void tv1Change();
    void pc1Change() {}
    void filtraArvore(const QString& text);
    void chanja_item(QObject* control);
    void ativa_btn_aplicaire();
    void ed_KeepPathAcceptDirectory(const QString& folder);
    void escolhePastaBackup();
    void img_logolicClick(const ImagePicker& picker);
    void img_logolic_mod1Click();
    void img_logolic_mod2Click();
    void img_logolic_mod3Click();
    void img_logolic_mod4Click();
    void img_logolic_mod5Click();
    void btn_chanjapassClick();
    void btn_AplicarClick();
    void btn_OkClick();
    void btn_closeClick();
    void btn_AjudaClick();
    void Timer1Timer();

    ConfigApplyInput applyInput() const;
    QLabel* imageBox(const ImagePicker& picker) const;

    int m_idUsuario;
    TrackedItems m_items;

    QLineEdit* ed_filtro = nullptr;
    QTreeWidget* tv1 = nullptr;
    QTreeWidgetItem* m_nos[kNos] = {};
    QStackedWidget* pc1 = nullptr;
    QWidget* m_pagePorNo[kNos] = {};

    QCheckBox* cb_syncOnStart = nullptr;
    QCheckBox* cb_syncOnQuit = nullptr;
    QCheckBox* cb_verNVini = nullptr;
    QLineEdit* ed_KeepPath = nullptr;

    QCheckBox* cb_opValAutoCD = nullptr;
    QLabel* lbl_usr_email = nullptr;
    QLabel* lbl_usr_nome = nullptr;
    QPushButton* btn_chanjapass = nullptr;

    QLineEdit* m_firmEdits[7] = {};

    QComboBox* cb_NM_PRINTER_CUPOM = nullptr;
    QCheckBox* cb_OP_PRINTAR_CLASS = nullptr;
    QCheckBox* cb_OP_PRINTAR_PESO = nullptr;

    QRadioButton* rb_bal_man = nullptr;
    QRadioButton* rb_bal_aut = nullptr;
    QComboBox* cmbBalanca = nullptr;
    QLineEdit* edp_idModule = nullptr;
    QLineEdit* edp_idPort = nullptr;
    QRadioButton* rb_opml[3] = {};

    QLineEdit* m_emailEdits[8] = {};
    QPlainTextEdit* mmp_sorBODY = nullptr;

    QLabel* lbl_msg = nullptr;
    QPushButton* btn_Ok = nullptr;
    QPushButton* btn_Aplicar = nullptr;
    QPushButton* btn_close = nullptr;
    QPushButton* btn_Ajuda = nullptr;
    QTimer* Timer1 = nullptr;
    MessageLine* m_msg = nullptr;
};

// Puts the settings window into the main window's table of windows (menu
// "Configurações" and the user's status panel); it opens for the logged user.
void registerConfigQLXWindow();
