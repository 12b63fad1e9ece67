#pragma once

#include "movements/movement_types.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class MessageLine;
class ScalePort;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimeEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

// The movement window: one visit of a vehicle (a MOVTOCAR row) with its
// client and vehicle, service and quantity, weights, load composition,
// fine and receipts, its exit mark and its store. The opener sets
// id_movimento, calls load_movimento, clears gravou, shows it modally and
// reads gravou afterwards. The checks and the store live beside it
// (movement_check.h, movement_store.h); the window only moves values
// between its controls and them. In scale mode the weights come from the
// scale port (scale_port.h, read by scale_answer.h); the ticket and the
// manifest are built and drawn beside it (movement_ticket.h, movement_mtr.h).
class TfMovMod1 : public QDialog {
    Q_OBJECT

public:
    explicit TfMovMod1(QWidget* owner = nullptr);
    ~TfMovMod1() override;

    qint64 id_movimento = 0;
    bool gravou = false;
    bool carregou = false;

    QList<ServicoOferecido> servicos;
    QList<ClasseCargaItem> classes_cat;
    QList<FormaPagtoItem> formas_pagto;
    QList<qint64> dels_cls;
    QList<qint64> dels_recs;
    double peso_entrada = 0;
    double peso_saida = 0;
    double peso_liquido = 0;
    qint64 vl_multa = 0; // in cents, as every total of the window
    QString ds_multa;
    qint64 vl_receber = 0;
    qint64 vl_recebido = 0;
    qint64 vl_troco = 0;
    int modo_valor = 0;
    int modo_lan_mov = 0;
    bool printar_peso = true;
    int mostra_valores = 1;
    QString msg_erro;
    QString porta_bal;
    int lado_peso = 0; // which weight the next scale answer fills: 0 entry, else exit

    int qt_cls() const { return static_cast<int>(m_cls.size()); }
    int qt_recs() const { return static_cast<int>(m_recs.size()); }
    // ids_cls and recs: the stored key of each row, 0 when not stored yet.
    QList<qint64> ids_cls() const;
    QList<qint64> ids_recs() const;

    // Fills the window from the database. A movement that cannot be shown
    // as it is (not found, or missing its client, vehicle or service)
    // leaves the window read-only with the reason on its message line and
    // in an error box; falhaCarga() then holds it.
    void load_movimento();
    const QString& falhaCarga() const { return m_falhaCarga; }

    void refresha_valoires();
    bool grava_mov();
    void btn_GravaCliClick();
    void btn_AjudaClick();
    void btn_nowClick();
    void op_NaoLSChange();
    void ed_QT_PESO_ENTRADAChange();
    void add_novorec();
    void add_novacls();
    void aperta_del_rec(int n);
    void aperta_del_cls(int n);
    void somaPurca();
    void Timer3Timer();
    // The service chosen: the value becomes its price; the fine is left as
    // it is.
    void cb_PRODSERVChange();
    void cb_MULTAClick();
    void btn_MULTAClick();

    // The scale (scale mode): switched on with the window, off as it closes.
    void InicializarBalanca(bool ligar);
    ScalePort* balanca() const { return ACBrBAL1.get(); }
    void mnu_ler_entClick();
    void mnu_ler_saiClick();
    void ACBrBAL1LePeso(const QByteArray& resposta);
    void mnu_lan_entClick();
    void mnu_lan_saiClick();
    void mnu_zera_peso_entClick();
    void mnu_zera_peso_saiClick();
    // The pop-up of a read button, made ready for the weight it belongs to.
    QMenu* preparaPopupPeso(bool saida);
    void refresha_pesoliquido();

    // The printouts: each stores the movement first and prints only after a
    // successful store; the window stays open.
    void btn_PrintCupomClick();
    void btn_PrintMTRClick();
    // How a printout is previewed; a test may draw it elsewhere instead of
    // the modal preview. The drawing routine paints on the printer it is given.
    using MostraPrevia = std::function<void(QPrinter& printer, const std::function<void(QPrinter*)>& desenha)>;
    void setMostraPrevia(MostraPrevia mostra) { m_mostraPrevia = std::move(mostra); }

    // The fine dialog as the window opens it; a test may put its own answer
    // in place of the modal dialog. Answers the typed value and description,
    // or nothing when cancelled.
    using PedeMulta = std::function<std::optional<std::pair<QString, QString>>(
        const QString& caption, const QString& valor, const QString& descricao)>;
    void setPedeMulta(PedeMulta pede) { m_pedeMulta = std::move(pede); }

    MessageLine* messageLine() const { return m_msg; }

    QLabel* st_ID_OS = nullptr;
    QLabel* st_DT_OS = nullptr;
    QLabel* st_HR_OS = nullptr;
    QLabel* st_ID_CLIENTE = nullptr;
    QLabel* st_NM_CLIENTE = nullptr;
    QLabel* st_Tel1 = nullptr;
    QLabel* st_Tel2 = nullptr;
    QLabel* lbl_Placas = nullptr;
    QLabel* lbl_Propriedades = nullptr;
    QLineEdit* ed_MOTORISTA = nullptr;
    QRadioButton* op_IN = nullptr;
    QRadioButton* op_OUT = nullptr;
    QFrame* pn_Lanctos = nullptr;
    QFrame* pn_Lanctos_Ent = nullptr;
    QFrame* pn_Lanctos_Sai = nullptr;
    QFrame* pn_peso_ent_m1 = nullptr;
    QFrame* pn_peso_ent_m2 = nullptr;
    QFrame* pn_peso_sai_m1 = nullptr;
    QFrame* pn_peso_sai_m2 = nullptr;
    QDateEdit* ed_DataEntrada = nullptr;
    QTimeEdit* ed_HoraEntrada = nullptr;
    QDateEdit* ed_DataSaida = nullptr;
    QTimeEdit* ed_HoraSaida = nullptr;
    QLineEdit* ed_QT_PESO_ENTRADA = nullptr;
    QLineEdit* ed_QT_PESO_SAIDA = nullptr;
    QToolButton* btn_ler_ent = nullptr;
    QToolButton* btn_ler_sai = nullptr;
    QRadioButton* op_NaoLS = nullptr;
    QRadioButton* op_SimLS = nullptr;
    QPushButton* btn_now = nullptr;
    QLabel* lbl_QT_PESO_LIQUIDO = nullptr;
    QFrame* Panel1 = nullptr;
    QComboBox* cb_PRODSERV = nullptr;
    QLineEdit* ed_QT = nullptr;
    QLineEdit* ed_VALOIRE = nullptr;
    QCheckBox* cb_MULTA = nullptr;
    QToolBar* tb_MULTA = nullptr;
    QToolButton* btn_MULTA = nullptr;
    QScrollArea* sb2 = nullptr;
    QLabel* st_VL_RECEBER = nullptr;
    QLabel* st_VL_RECEBIDO = nullptr;
    QLabel* lbl_VL_TROCO = nullptr;
    QLabel* st_VL_TROCO = nullptr;
    QFrame* Panel9 = nullptr;
    QLabel* lbl_pctotal = nullptr;
    QScrollArea* sb1 = nullptr;
    QLineEdit* ed_DS_ENDE_LOGRAD = nullptr;
    QLineEdit* ed_DS_ENDE_CITYUF = nullptr;
    QPlainTextEdit* txt_DS_NOTAS = nullptr;
    QPushButton* btn_PrintMTR = nullptr;
    QPushButton* btn_PrintCupom = nullptr;
    QPushButton* btn_GravaCli = nullptr;
    QPushButton* btn_close = nullptr;
    QToolButton* btn_Ajuda = nullptr;
    QLabel* lbl_msg = nullptr;
    QAction* mnu_print_cupom = nullptr;
    QAction* mnu_print_mtr = nullptr;
    QAction* N2 = nullptr;
    QAction* mnu_ler_ent = nullptr;
    QAction* mnu_lan_ent = nullptr;
    QAction* mnu_ler_sai = nullptr;
    QAction* mnu_lan_sai = nullptr;
    QAction* mnu_fechar = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* tmr_refresha_valoires = nullptr;
    QTimer* tmr_hide_btn_addcls = nullptr;
    QTimer* tmr_hide_btn_addrec = nullptr;
    QMenu* ppm_peso_ent = nullptr;
    QAction* mnu_zera_peso_ent = nullptr;
    QAction* mnu_lanca_peso_ent = nullptr;
    QMenu* ppm_peso_sai = nullptr;
    QAction* mnu_zera_peso_sai = nullptr;
    QAction* mnu_lanca_peso_sai = nullptr;

protected:
    void done(int r) override;

private:
    // A composition or receipt row: combo, value edit and the tool bar with
    // its delete and add buttons, named by prefix and row index.
    struct Linha {
        QComboBox* combo = nullptr;
        QLineEdit* edit = nullptr;
        QToolBar* barra = nullptr;
        QToolButton* apaga = nullptr;
        QToolButton* acrescenta = nullptr;
        qint64 id = 0;
    };

    void FormCreate();
    void montaCabecalho(QWidget* area);
    void montaPesagem(QWidget* area);
    void montaValores(QWidget* area);
    void montaComposicao(QWidget* area);
    void montaRodape(QWidget* area);
    void montaMenu();

    Linha criaLinhaRec(int n);
    Linha criaLinhaCls(int n);
    // A row's combo, edit and buttons; the caller fills and places them.
    Linha criaLinha(QWidget* dono, const QString& sufixoNome, int n, const QString& dicaApaga,
                    const QString& dicaAcrescenta);
    void preencheServicos(int idServico);
    void preencheClasses(QComboBox* cb);
    void preencheFormas(QComboBox* cb);
    void esvaziaLinhas(QList<Linha>& linhas);
    void removeLinha(QList<Linha>& linhas, int n, QList<qint64>& removidas);
    void escondeAcrescentar(QList<Linha>& linhas);
    void mostraAcrescentar(Linha& linha, bool mostra);
    void posicionaLinha(Linha& linha, int n, int larguraCombo, int larguraEdit);
    void ajustaAreaLinhas(QScrollArea* area, int linhas);
    void mostraPesosBalanca();
    void montaPopupsPeso();
    void montaImpressao();
    void mostraPrevia(QPrinter& printer, const std::function<void(QPrinter*)>& desenha);
    void lePeso(bool saida);
    void lancaPeso(bool saida);
    void zeraPeso(bool saida);
    void tomaPeso(bool saida, double peso);
    bool aplicaMulta(const QString& valor, const QString& descricao);
    std::optional<std::pair<QString, QString>> pedeMulta(const QString& caption, qint64 proposta);
    void mostraTroco();
    void bloqueiaEdicao(const QString& motivo);
    MovimentoDigitado digitado() const;
    // The service the combo shows; none while it shows none.
    const ServicoOferecido* servicoEscolhido() const;
    // A typed-weight edit's weight: nothing for a text that reads as none.
    std::optional<double> pesoDoEdit(bool saida) const;

    QList<Linha> m_cls;
    QList<Linha> m_recs;
    QWidget* m_areaCls = nullptr;
    QWidget* m_areaRecs = nullptr;
    QLabel* m_tituloComposicao = nullptr;
    MessageLine* m_msg = nullptr;
    QString m_falhaCarga;
    // The stored entry and exit to the second (the exit also as "agora"
    // took it): written back as they were when the operator left the minute
    // shown unchanged.
    QDateTime m_entradaGravada;
    QDateTime m_saidaGravada;
    // The stored weights and the texts the typed-weight edits showed for
    // them: while a text is unchanged the stored weight stands, so a
    // fraction another station stored is neither rounded nor lost.
    struct PesoCarregado {
        QString texto;
        double peso = 0;
    };
    PesoCarregado m_pesoEntradaCarregado;
    PesoCarregado m_pesoSaidaCarregado;
    PedeMulta m_pedeMulta;
    std::unique_ptr<ScalePort> ACBrBAL1;
    MostraPrevia m_mostraPrevia;
};
