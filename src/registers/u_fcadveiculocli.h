#pragma once

#include "registers/record_editor.h"
#include "registers/veiculo_cli.h"

#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;
class QWidget;

// The vehicle editor: plate, category and class, brand and model, colour,
// years, driver, notes, status and the linked clients. Opened by the
// vehicle list to edit a vehicle (its document and load_info) or to
// register a new one (preparaNovo: the plate alone first, which the web
// service is asked about before the editor opens out). It stores through
// the web service and mirrors the accepted reply (veiculo_cli_store.h).
class TfCadVeiculoCli : public RecordEditor {
    Q_OBJECT

public:
    explicit TfCadVeiculoCli(QWidget* owner = nullptr);

    void load_info() override;
    // A new vehicle: the plate-only first stage; modo_tela as the opener says.
    void preparaNovo();
    // A new vehicle whose plate the new-entry wizard already has: the plate
    // locked, the buttons hidden, and the plate check run on its own once
    // the window shows.
    void preparaNovoAutomatico(const QString& placa);

    // The four lists: fill the box and select the entry of `id`.
    void load_categ(int id);
    void load_class(const QString& nomeCategoria, int id);
    void load_marcas(int id);
    void load_modelos(const QString& nomeMarca, int id);

    void ed_ID_CATEGORIAEditingDone();
    void cb_MARCAEditingDone();
    void refresha_clis(int id_sel);
    void mnu_opt_addClick();
    void sgCKeyDown(int key);
    void btn_ConfirmaClick();

    QList<dados_clis> clis_veic;
    QList<int> linhas_clis;

    // The names the category and brand boxes last changed to: they carry
    // from one opening of the editor to the next within a run.
    static QString ultimaCategoria();
    static QString ultimaMarca();

    QWidget* pn_top = nullptr;
    QWidget* pn_body = nullptr;
    QWidget* pn_right = nullptr;
    QLabel* st_ID = nullptr;
    QLineEdit* ed_DS_PLACAS = nullptr;
    QCheckBox* cb_OP_STATUS = nullptr;
    QComboBox* ed_ID_CATEGORIA = nullptr;
    QComboBox* ed_ID_CLASSIFICACAO = nullptr;
    QComboBox* cb_MARCA = nullptr;
    QComboBox* cb_MODELO = nullptr;
    QLineEdit* ed_DS_COR = nullptr;
    QLineEdit* ed_NR_ANOFAB = nullptr;
    QLineEdit* ed_NR_ANOMOD = nullptr;
    QLineEdit* ed_NM_MOTORISTA = nullptr;
    QPlainTextEdit* ed_DS_OBSERVACOES = nullptr;
    QTableWidget* sgC = nullptr;
    QToolButton* btn_add = nullptr;
    QPushButton* btn_Confirma = nullptr;
    QPushButton* btn_close = nullptr;
    QAction* mnu_opt_add = nullptr;
    QAction* mnu_opt_quit = nullptr;
    QTimer* tmr_aperta_cont = nullptr;
    QTimer* tmr_disabla_placa = nullptr;

private:
    void FormCreate();
    void montaTela();
    void mostraId();
    void ajustaPainelDireito();
    // The fields of a document or of a known plate, with the lists they need.
    void mostraDados(const DadosVeiculo& d);
    void carregaMarcaModelo(const QString& marca, const QString& modelo);
    void verificaPlaca();
    void gravaRegistro();
    void abreEditorCompleto();
    void mostraFalha(const QString& texto);
    void tmr_aperta_contTimer();
    void tmr_disabla_placaTimer();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The loaded document was built off line: linking a client does nothing.
    // Each opening starts from false, so a new vehicle is never read-only.
    bool m_offLine = false;
    // The panels' ground: the plate alone in the first stage, all three after.
    QWidget* m_area = nullptr;
};
