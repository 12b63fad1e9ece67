#pragma once

#include "registers/city_search.h"
#include "registers/clifor.h"
#include "registers/record_editor.h"

#include <QList>
#include <QString>

class DateEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableWidget;
class QToolBar;
class QToolButton;

// The client and supplier editor, both form variants: TfCadCliM2 with the
// side panel of the client's vehicles, TfCadCliM3 without it. A person (CPF)
// or a company (CNPJ) with its names, documents, date, flags, class, status,
// notes, any number of phone, e-mail and address rows made at run time, and
// the vehicles linked to it. It stores through the web service
// ("cadCliForVei.php") and mirrors the accepted reply (clifor.h).
//
// Rows are named by a prefix and their row number n ("ed_NR_TELEFONE_0");
// a deleted row stays, hidden, and keeps its number.
class ClientEditor : public RecordEditor {
    Q_OBJECT

public:
    // The row records, one per row ever made in this opening.
    struct dados_tel {
        int ID_CLIFOR_FONE = 0;
        QString numero, marcador; // as the row was made
        bool emUso = true;
        bool extra = false; // kept as the row records have it; nothing reads it
    };
    struct dados_mail {
        int ID_CLIFOR_MAIL = 0;
        QString email, marcador;
        bool emUso = true;
        bool extra = false;
    };
    struct dados_ende {
        int ID_CLIFOR_ENDERECO = 0;
        int ID_CIDADE = 0;
        QString cep, marcador;
        bool emUso = true;
        bool extra = false;
    };
    struct dados_cftp {
        int ID_CLIFOR_CLASS_TP = 0;
        int OP_STATUS = 0;
    };
    struct dados_veics {
        int ID_VEICULOCLI_CLIFOR = 0;
        int ID_VEICULOCLI = 0;
        QString DS_PLACAS;
        bool removido = false;
    };

    void load_info() override;

    // The store.
    void btn_ConfirmaClick();

    // Rows: appended to their list and made in their column.
    void padd_tel(int id, const QString& numero, const QString& marcador, bool emUso, bool extra);
    void padd_mail(int id, const QString& email, const QString& marcador, bool emUso, bool extra);
    void padd_ende(int id, const QString& cep, const QString& logradouro, const QString& nro, const QString& complemento,
                   const QString& bairro, const QString& cidadeUf, const QString& marcador, bool emUso, bool extra);
    void btn_add_telbakClick();
    void btn_add_mailClick();
    void btn_add_endeClick();
    void aperta_del_tel(int n);
    void aperta_del_mail(int n);
    void aperta_del_ende(int n);
    void redimensiona_contatos();

    void op_PFClick();
    void btn_atiClick();
    void mnu_opt_atinaClick();

    // Postal code and city chooser.
    void fillEndeCEP(int n);
    void changeCity(int n);
    void Timer5Timer();
    // Up and Down while the chooser shows; true when the key was used.
    bool cityKD(int key);
    // Enter while the chooser shows takes its selected city; true when used.
    bool cityKP(int key);
    void sg2DblClick(int linha);
    void entraireCampo();

    // Vehicles panel (TfCadCliM2).
    bool temPainelVeiculos() const { return m_comVeiculos; }
    void refresha_veics(int idVeiculo);
    void mnu_arq_addClick();
    void sgVKeyDown(int key);
    // The exclusion filter of the vehicle pick: active vehicles not yet
    // linked in this opening (removed links included).
    QString filtroVeiculos() const;

    QList<dados_tel> fones;
    QList<dados_mail> mails;
    QList<dados_ende> endes;
    QList<dados_cftp> classes;
    QList<dados_veics> veics;
    QList<int> mapaVeics; // grid row of sgV -> position in veics
    QList<dados_city> cidades;
    int linhaCidade = -1;
    bool buscaCidadeLigada = false;
    bool somenteLeitura = false;

    // The row controls, found by name.
    QLineEdit* edit(const QString& prefixo, int n) const;
    QWidget* painel(const QString& prefixo, int n) const;

    // Controls.
    QWidget* Panel1 = nullptr;
    QLabel* st_ID = nullptr;
    QRadioButton* op_PF = nullptr;
    QRadioButton* op_PJ = nullptr;
    QCheckBox* chk_Cli = nullptr;
    QCheckBox* chk_For = nullptr;
    QCheckBox* chk_showVal = nullptr;
    QWidget* tb_atina = nullptr; // the status buttons' bar
    QToolButton* btn_ati = nullptr;
    QToolButton* btn_ina = nullptr;
    QLabel* lbl_nm = nullptr;
    QLineEdit* ed_NM_CLIFOR = nullptr;
    QLabel* lbl_nm_pref = nullptr;
    QLineEdit* ed_NM_CLIFOR_PREF = nullptr;
    QWidget* pn_Sexo = nullptr;
    QRadioButton* rb_Masc = nullptr;
    QRadioButton* rb_Fem = nullptr;
    QLabel* lbl_cpf_cnpj = nullptr;
    QLineEdit* ed_NR_CPF_CNPJ = nullptr;
    QLabel* lbl_rg_ie = nullptr;
    QLineEdit* ed_NR_RG_IE = nullptr;
    QLabel* lbl_dt = nullptr;
    DateEdit* ed_DT_NASC_FUND = nullptr;
    QLabel* lbl_classcli = nullptr;
    QComboBox* cb_ID_CLIFOR_CLASS_TP = nullptr;
    QScrollArea* sb1 = nullptr;
    QWidget* pnContacts = nullptr;
    QWidget* pnTelMail = nullptr;
    QWidget* pnTel = nullptr;
    QWidget* pnMail = nullptr;
    QWidget* pnEnde = nullptr;
    QToolBar* tb_btn_add_tel = nullptr;
    QToolBar* tb_btn_add_mail = nullptr;
    QToolBar* tb_btn_add_ende = nullptr;
    QToolButton* btn_add_tel = nullptr;
    QToolButton* btn_add_mail = nullptr;
    QToolButton* btn_add_ende = nullptr;
    QPlainTextEdit* ed_DS_OBSERVACOES = nullptr;
    QPushButton* btn_Confirma = nullptr;
    QPushButton* btn_close = nullptr;
    QWidget* pn_Veics = nullptr;
    QTableWidget* sgV = nullptr;
    QToolButton* btn_add = nullptr;
    QWidget* pnChooseCity = nullptr;
    QTableWidget* sg2 = nullptr;
    QAction* mnu_opt_atina = nullptr;
    QAction* mnu_arq_add = nullptr;
    QAction* mnu_arq_quit = nullptr;
    QTimer* Timer5 = nullptr;

protected:
    ClientEditor(bool comVeiculos, QWidget* owner);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    QWidget* barraSuperior();
    QWidget* painelContatos();
    QWidget* painelVeiculos();
    void buildMenu();
    void FormCreate();
    void carregaClasses(int idClasse);
    void aplicaSomenteLeitura();
    // What the store sends, read from the controls.
    ClienteForm leFormulario() const;
    void focaFalha(const FalhaCliente& falha);
    void dispoeColuna(QWidget* coluna, const QString& prefixo, int quantas, const QList<bool>& emUso, int altura,
                      QToolBar* barra, QToolButton* botao, int imagemVazia);
    void dispoeTelefones();
    void dispoeEmails();
    void dispoeEnderecos();
    QWidget* novaLinha(QWidget* coluna, const QString& prefixo, int n, int largura, int altura, int icone);
    QLineEdit* novaEdicao(QWidget* linha, const QString& nome, int n, QRect onde, const QString& textoDica,
                          const QString& dica, const QString& texto);
    QToolButton* novoBotao(QWidget* linha, const QString& barra, const QString& nome, int n, QRect onde, int icone,
                           const QString& dica);
    void mostraCidades();
    void escondeEscolhaCidade();
    void tomaCidade(int linha);
    void mostraCinza(const QString& texto);

    bool m_comVeiculos;
};
