#pragma once

#include "registers/paged_list.h"
#include "registers/record_document.h"
#include "registers/record_editor.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class MessageLine;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;
class QTimer;
class QToolButton;

// The list window of a register, one design for the four of them: 15 rows a
// page from the register's paged statement, the active/inactive switches
// (and in the client list the client/supplier switches), a free-text
// filter, sorting by a column title, the pager with its keys, and the way
// into the register's editor. Each register's window is a thin subclass
// that names its list and, once its editor exists, opens and adds records.
//
// The main window creates it, sets its caption, icon and place, calls
// load_sg1(0, 1, 1, false), shows it modally and frees it.
class RegisterListWindow : public QDialog {
    Q_OBJECT

public:
    RegisterListWindow(const PagedList::Especificacao& desenho, QWidget* owner);
    ~RegisterListWindow() override;

    // Loads page `pagina` under the switches, the filter and the sort, then
    // selects the row of key id_sel when it is on the page, else data row
    // `linha` (from 1; 0 leaves the first row selected). With ampulheta the
    // hourglass shows for the duration.
    void load_sg1(int id_sel, int linha, int pagina, bool ampulheta);

    // "first", "previous", "next" or "last": only when that pager button is enabled.
    void muda_pagina1(const QString& nome);

    // State of the list.
    int coluna_ordem = 0;
    QString sentido_ordem = QStringLiteral("DESC");
    int pagina_atual = 1;
    int total_paginas = 1;
    QList<PagedList::dados_sg1> linhas_sg1; // the records of the data rows, in grid order
    QString txt_json_reg; // the document most recently built by the register's builder
    QString txt_erro;     // the reason of the builder's last failure

    const PagedList::Especificacao& especificacao() const { return m_spec; }
    PagedList::Filtro filtro() const;

    // The title hint of column c: empty while the grid has no data row.
    QString dicaTitulo(int coluna) const;
    // The sort mark of a column title: 0 ascending, 1 descending, -1 none.
    int marcaOrdem(int coluna) const;
    // The id of the selected data row; 0 when none is.
    int idSelecionado() const;

    // Handlers, public so that a test drives what a user does.
    void btn_closeClick();
    void btn_AjudaClick();
    void btn_first_1Click(int tag);
    void btn_show_atiClick();
    void mnu_show_atiClick();
    void ed_filtrarButtonClick();
    void sg1HeaderClick(int coluna);
    void sg1DblClick();
    void mnu_arq_addClick();

    QTableWidget* sg1 = nullptr;
    QLabel* lbl_grade = nullptr;
    QLabel* lbl_filtrar = nullptr;
    QLineEdit* ed_filtrar = nullptr;
    QToolButton* btn_filtrar = nullptr; // the "Ok" button of ed_filtrar
    QToolButton* btn_show_ati = nullptr;
    QToolButton* btn_show_ina = nullptr;
    QToolButton* btn_show_cli = nullptr; // client list only
    QToolButton* btn_show_for = nullptr; // client list only
    QToolButton* btn_show_ent = nullptr; // movements only
    QToolButton* btn_show_sai = nullptr; // movements only
    QToolButton* btn_add = nullptr;
    QToolButton* btn_first_1 = nullptr;
    QToolButton* btn_previous_1 = nullptr;
    QToolButton* btn_next_1 = nullptr;
    QToolButton* btn_last_1 = nullptr;
    QLabel* pn_paginas_1 = nullptr;
    QLabel* lbl_count1 = nullptr;
    QLabel* lbl_msg = nullptr;
    QToolButton* btn_Ajuda = nullptr;
    QToolButton* btn_close = nullptr;
    QTimer* Timer1 = nullptr;
    QAction* mnu_arq_add = nullptr;
    QAction* mnu_arrq_quit = nullptr;
    QAction* mnu_show_ati = nullptr;
    QAction* mnu_show_ina = nullptr;
    QAction* mnu_show_cli = nullptr; // client list only
    QAction* mnu_show_for = nullptr; // client list only
    QAction* mnu_show_ent = nullptr; // movements only
    QAction* mnu_show_sai = nullptr; // movements only

    MessageLine* messageLine() const { return m_msg; }

protected:
    // How the register's editor is opened: caption, icon, place from the
    // list's top-left corner, and the text shown after a store.
    struct AberturaEditor {
        QString caption;
        int icone = -1;
        QPoint deslocamento;
        QString textoSucesso;
    };

    // Whether this register's editor exists in this build: without it the
    // add action stays disabled and opening a row does nothing.
    virtual bool temEditor() const { return false; }
    virtual std::unique_ptr<RecordEditor> criaEditor() { return nullptr; }
    // The register's document builder: true with txt_json_reg, false with txt_erro.
    virtual bool constroiDocumento(int) { return false; }
    virtual AberturaEditor aberturaEdicao() const { return {}; }
    // Settings of the editor beyond its document (modo_tela).
    virtual void preparaEdicao(RecordEditor&) {}
    // The page reloaded after an edit.
    virtual int paginaAposEdicao() const { return pagina_atual; }
    // The register's own add action.
    virtual void cadastraNovo() {}
    // Opens data row `linha` (from 1) of key `id`: the register's editor by default.
    virtual void abreLinha(int linha, int id);
    // A key on the grid before the list's own keys; true consumes it.
    virtual bool teclaGrade(int, Qt::KeyboardModifiers) { return false; }
    // An icon a cell of the register shows beside its text (the cell's
    // decoration, so the column's width makes room for both); none by default.
    virtual QIcon iconeDaCelula(const PagedList::dados_sg1&, int) const { return {}; }
    // The register's editor with its caption, icon and place.
    std::unique_ptr<RecordEditor> criaEditorEm(const AberturaEditor& abertura);

    // The register's document of record `id` from `fonte` into txt_json_reg;
    // false with the reason in txt_erro.
    bool criaDocumento(const RecordSource& fonte, int id);
    // Opens data row `linha` (from 1), whose key is `id`, in the editor on
    // the register's document, and reloads on the stored record.
    void editaRegistro(int linha, int id);
    // Adds a record in an editor that needs the web service: without it the
    // list refuses with "ERRO! Sem conexão web." and keeps the hourglass
    // until the message ends.
    void cadastraComWeb(const AberturaEditor& abertura, const std::function<void(RecordEditor&)>& prepara);

    // The add action's menu caption and hint (table of the add actions).
    void setAcaoNovo(const QString& legenda, const QString& dica);
    // The pointer is set back when the message line hides (every list but the client list).
    void setTimerRestauraCursor(bool restaura) { m_timerRestauraCursor = restaura; }

    MessageLine* m_msg = nullptr;

private:
    void FormCreate();
    void buildLayout();
    QWidget* barraSuperior();
    QWidget* barraPaginas();
    QWidget* barraInferior();
    void buildMenus();
    void mostraPagina(const PagedList::Pagina& pagina, int id_sel, int linha);
    // Widens the columns of amounts to the largest amount; answers by how much.
    int larguraParaValores();
    void ajustaColunas();
    void ajustaPaginador();
    void ajustaMarcasOrdem();
    void ajustaImagensAlternancia();
    void recarregaPrimeiraPagina();
    // Page `pagina` of the set shown, in the order now chosen: turning pages
    // and sorting leave the set as it is, so its count is not read again.
    void carregaMesmoConjunto(int pagina);
    bool sg1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Takes back the hourglass the refusal of an add left for its message,
    // when the message ends or the list closes first.
    void soltaAmpulhetaDaMensagem();
    const PagedList::Especificacao& m_spec;
    // The columns' widths as designed, an amount's column widened to hold
    // the largest amount whole.
    QList<int> m_larguras;
    bool m_timerRestauraCursor = true;
    bool m_ampulhetaDaMensagem = false;
    std::optional<PagedList::Contagem> m_contagem; // of the page shown
};
