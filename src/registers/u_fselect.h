#pragma once

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class MessageLine;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;

// The pick-from-list dialog: the user picks one row of a list the opener
// has filled, narrowing it with the filter edit, or asks for a new record
// instead. It holds no data of its own and runs no query.
//
// Results, read by the opener after the dialog closes: confirmou (a row was
// confirmed or a new record asked for), id_selecionado (the chosen row's
// key, its caption read as an integer, 0 when it is not one; -1 for a new
// record) and txt_selecionado (the chosen row's second column, set only
// when the list has at least two columns).
class TfSelect : public QDialog {
    Q_OBJECT

public:
    explicit TfSelect(QWidget* owner = nullptr);

    bool confirmou = false;
    int id_selecionado = 0;
    QString txt_selecionado;

    // The opener's calls, in the order it makes them: column 1 retitled
    // and resized, further columns added; the filter unbound while the rows
    // are filled (caption = the key in six digits, sub-items = the texts
    // trimmed) and bound again, so that it works on the rows present when
    // the dialog opens; the first row selected.
    void setColuna(int indice, const QString& titulo, int largura);
    void adicionaColuna(const QString& titulo, int largura);
    void desligaFiltro();
    void limpaLinhas();
    void adicionaLinha(int chave, const QStringList& textos);
    void ligaFiltro();
    // "New" is offered while the right panel shows (as designed); hiding it
    // also hides the menu entry and its separator.
    void ofereceNovo(bool oferece);
    bool novoOferecido() const;

    // Rows that the filter leaves, top to bottom, by caption.
    QStringList linhasVisiveis() const;
    // The caption of the selected row; empty when none is.
    QString linhaSelecionada() const;

    // Handlers, public so that a test drives what a user does.
    void btn_ConfirmaClick();
    void mnu_opt_addClick();
    void btn_closeClick();
    void btn_AjudaClick();
    void filtro1AfterFilter();

    QWidget* pn_top = nullptr;
    QWidget* pn_left = nullptr;
    QWidget* pn_right = nullptr;
    QLineEdit* filtro1 = nullptr;
    QToolButton* btn_add = nullptr;
    QTreeWidget* lv1 = nullptr;
    QPushButton* btn_Confirma = nullptr;
    QPushButton* btn_close = nullptr;
    QToolButton* btn_Ajuda = nullptr;
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;
    QAction* mnu_opt_add = nullptr;
    QAction* N1 = nullptr;
    QAction* mnu_opt_quit = nullptr;
    // The list's and the filter's mnemonics (Alt+E, Alt+F): their labels are
    // never seen, so the keys are shortcuts of their own.
    QShortcut* sc_selecione = nullptr;
    QShortcut* sc_filtrar = nullptr;

    MessageLine* messageLine() const { return m_msg; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void filtra();
    // The widths were drawn for another platform's fonts: every number of
    // the rows shows whole, and the name column (column 1) takes the room
    // the list has left, its names ending in "…" and whole in their
    // tooltips when the room is short. Done whenever the rows or the
    // list's width change.
    void ajustaColunas();

    MessageLine* m_msg = nullptr;
    bool m_filtroLigado = true;
    QList<int> m_larguras; // as the opener set them
};

// What an opener shows in the dialog.
struct SelectColumn {
    QString titulo;
    int largura = 0;
};

struct SelectRow {
    int chave = 0;
    QStringList textos;
};

struct SelectOpening {
    QString caption;
    int icone = -1;              // an image of bi_general_16
    int largura = 0;             // 0: as designed
    int altura = 0;
    int larguraMinima = 0;       // 0: the dialog's own minimum
    int alturaMinima = 0;
    QPoint deslocamento;         // from the opener's top-left corner
    QList<SelectColumn> colunas; // after "Código": the first retitles column 1, the others are added
    QList<SelectRow> linhas;
    bool ofereceNovo = true;
};

struct SelectResult {
    bool confirmou = false;
    int id_selecionado = 0;
    QString txt_selecionado;
};

// The opener's side of the dialog, in its order: hourglass, the dialog
// created, sized, placed and captioned, its columns and rows, the results
// cleared, the hourglass gone, shown modally; its results.
SelectResult selecionaDaLista(QWidget* owner, const SelectOpening& abertura);
