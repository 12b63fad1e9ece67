/*
 * Implements the pick-from-list dialog and selecionaDaLista, the function that fills and runs it.
 * The opener sets the columns and then fills the rows with the filter switched off. Switching the
 * filter back on fits the columns and applies the filter text, which also selects the first row it
 * leaves. Confirming reads the selected row's caption and second column into the public result
 * fields, and "new" stores -1 instead. Both then accept the dialog, so the opener reads the
 * results only after exec() returns.
 */
#include "registers/u_fselect.h"

#include "core/u_utils.h"
#include "ui/column_width.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// The dialog's minimum width and height, in pixels, before any opener widens them.
constexpr int kMinimo = 240;

// The filter ignores case and accents: "conceicao" finds "Conceição".
QString comparavel(const QString& texto)
{
    return remove_acentos(texto).toCaseFolded();
}

} // namespace

// The frameless-hint set keeps the title bar, system menu and close button, but leaves out the
// minimise and maximise buttons.
TfSelect::TfSelect(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fSelect"));

    pn_top = new QWidget(this);
    pn_top->setObjectName(QStringLiteral("pn_top"));
    pn_left = new QWidget(pn_top);
    pn_left->setObjectName(QStringLiteral("pn_left"));
    pn_right = new QWidget(pn_top);
    pn_right->setObjectName(QStringLiteral("pn_right"));
    filtro1 = new QLineEdit(pn_left);
    filtro1->setObjectName(QStringLiteral("filtro1"));
    filtro1->setPlaceholderText(QStringLiteral("[filtrar]"));
    btn_add = new QToolButton(pn_right);
    btn_add->setObjectName(QStringLiteral("btn_add"));
    btn_add->setIcon(Icons::general(Icons::General::novo));
    btn_add->setText(QStringLiteral("&Novo..."));
    // Alt+N belongs to the menu entry; two owners of one key would leave it to neither.
    btn_add->setShortcut(QKeySequence());
    btn_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btn_add->setToolTip(QStringLiteral(" Cadastrar um novo registro "));
    btn_add->setAutoRaise(true);
    auto* left = new QHBoxLayout(pn_left);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(filtro1);
    auto* right = new QHBoxLayout(pn_right);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(btn_add);
    auto* top = new QHBoxLayout(pn_top);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(pn_left, 1);
    top->addWidget(pn_right);

    // Column 0 holds the key and column 1 the name. m_larguras keeps the widths as set, so that
    // each fitting starts from them and not from the last fitted widths.
    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setRootIsDecorated(false);
    lv1->setItemsExpandable(false);
    lv1->setUniformRowHeights(true);
    lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv1->setAllColumnsShowFocus(true);
    lv1->setColumnCount(2);
    lv1->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome")});
    lv1->header()->setStretchLastSection(false);
    lv1->setColumnWidth(0, 55);
    lv1->setColumnWidth(1, 233);
    m_larguras = {55, 233};
    // The selection stays visible when the list loses the focus.
    QPalette palette = lv1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    lv1->setPalette(palette);

    lbl_msg = new QLabel(this);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Messages go to lbl_msg, and Timer1 is handed to MessageLine along with it.
    m_msg = new MessageLine(lbl_msg, Timer1, this);
    btn_Ajuda = new QToolButton(this);
    btn_Ajuda->setObjectName(QStringLiteral("btn_Ajuda"));
    btn_Ajuda->setIcon(Icons::general(43));
    btn_Ajuda->setAutoRaise(true);
    btn_Confirma = new QPushButton(Icons::general(16), QStringLiteral("Selecion&ar"), this);
    btn_Confirma->setObjectName(QStringLiteral("btn_Confirma"));
    // As the default button, Enter in the filter or the list confirms the selection.
    btn_Confirma->setDefault(true);
    btn_close = new QPushButton(Icons::general(94), QStringLiteral("Cancela&r"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // Without this, the focused Cancel button would take Enter from Confirm.
    btn_close->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbl_msg, 1);
    bottom->addStretch();
    bottom->addWidget(btn_Ajuda);
    bottom->addWidget(btn_Confirma);
    bottom->addWidget(btn_close);

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* opcoes = menu->addMenu(QStringLiteral("&Opções"));
    mnu_opt_add = opcoes->addAction(Icons::general(Icons::General::novo), QStringLiteral("Cadastrar &novo..."));
    mnu_opt_add->setObjectName(QStringLiteral("mnu_opt_add"));
    mnu_opt_add->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    N1 = opcoes->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    mnu_opt_quit = opcoes->addAction(Icons::general(94), QStringLiteral("Fecha&r"));
    mnu_opt_quit->setObjectName(QStringLiteral("mnu_opt_quit"));
    // Adding the actions to the dialog itself as well keeps their shortcuts reachable from any
    // child with the focus.
    addActions({mnu_opt_add, mnu_opt_quit});

    sc_selecione = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), this);
    sc_selecione->setObjectName(QStringLiteral("sc_selecione"));
    sc_filtrar = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    sc_filtrar->setObjectName(QStringLiteral("sc_filtrar"));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(pn_top);
    layout->addWidget(lv1, 1);
    layout->addLayout(bottom);

    connect(btn_Confirma, &QPushButton::clicked, this, &TfSelect::btn_ConfirmaClick);
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, &TfSelect::btn_ConfirmaClick);
    connect(btn_close, &QPushButton::clicked, this, &TfSelect::btn_closeClick);
    connect(mnu_opt_quit, &QAction::triggered, this, &TfSelect::btn_closeClick);
    connect(mnu_opt_add, &QAction::triggered, this, &TfSelect::mnu_opt_addClick);
    connect(btn_add, &QToolButton::clicked, this, &TfSelect::mnu_opt_addClick);
    connect(btn_Ajuda, &QToolButton::clicked, this, &TfSelect::btn_AjudaClick);
    connect(filtro1, &QLineEdit::textChanged, this, &TfSelect::filtra);
    connect(sc_selecione, &QShortcut::activated, this, [this] { lv1->setFocus(Qt::ShortcutFocusReason); });
    connect(sc_filtrar, &QShortcut::activated, this, [this] { filtro1->setFocus(Qt::ShortcutFocusReason); });

    // Runs last, so that the message line, list and menu bar it touches already exist.
    FormCreate();
}

void TfSelect::FormCreate()
{
    m_msg->clear();
    lv1->clear();
    // The list area is designed 223 pixels tall, so the menu bar's height is added on top of it.
    resize(520, 223 + (layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0));
    setMinimumSize(kMinimo, kMinimo);
}

// A column index past the end grows the list to reach it. For example, index 3 on a two-column
// list gives four columns, and m_larguras grows to four entries, with the skipped entry at 0.
void TfSelect::setColuna(int indice, const QString& titulo, int largura)
{
    if (indice >= lv1->columnCount())
        lv1->setColumnCount(indice + 1);
    lv1->headerItem()->setText(indice, titulo);
    lv1->setColumnWidth(indice, largura);
    if (indice >= m_larguras.size())
        m_larguras.resize(indice + 1);
    m_larguras[indice] = largura;
}

void TfSelect::adicionaColuna(const QString& titulo, int largura)
{
    // Appends after the last column, because columnCount() is the next free index.
    setColuna(lv1->columnCount(), titulo, largura);
}

void TfSelect::desligaFiltro()
{
    // While switched off, filtra returns at once, so typing in the filter hides nothing and moves
    // no selection.
    m_filtroLigado = false;
}

void TfSelect::limpaLinhas()
{
    lv1->clear();
}

void TfSelect::adicionaLinha(int chave, const QStringList& textos)
{
    auto* item = new QTreeWidgetItem(lv1);
    // The caption is the key padded to six digits: 42 becomes "000042". The texts fill columns 1
    // and onward.
    item->setText(0, QStringLiteral("%1").arg(chave, 6, 10, QLatin1Char('0')));
    for (int c = 0; c < textos.size(); ++c)
        item->setText(c + 1, textos[c].trimmed());
}

void TfSelect::ligaFiltro()
{
    // The columns are fitted first so the new rows' numbers show whole. filtra then hides rows by
    // any text already typed and selects the first row left.
    m_filtroLigado = true;
    ajustaColunas();
    filtra();
}

void TfSelect::ajustaColunas()
{
    fitColumns(*lv1, m_larguras, 1);
}

void TfSelect::showEvent(QShowEvent* event)
{
    // The columns are fitted after the base handler, once the list has its shown width.
    QDialog::showEvent(event);
    ajustaColunas();
}

void TfSelect::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ajustaColunas();
}

void TfSelect::ofereceNovo(bool oferece)
{
    // Hiding and disabling together keeps the button and Alt+N from firing "new" while it is not
    // offered.
    pn_right->setVisible(oferece);
    pn_right->setEnabled(oferece);
    mnu_opt_add->setVisible(oferece);
    mnu_opt_add->setEnabled(oferece);
    N1->setVisible(oferece);
}

bool TfSelect::novoOferecido() const
{
    // isVisibleTo answers before the dialog is shown, when isVisible would still be false for
    // every child.
    return pn_right->isVisibleTo(this);
}

void TfSelect::filtra()
{
    // A row stays when the filter is empty or any column, the key caption included, contains the
    // folded filter text. For example, "sao" keeps "São Paulo", and "42" keeps "000042".
    if (!m_filtroLigado)
        return;
    const QString procurado = comparavel(filtro1->text());
    for (int i = 0; i < lv1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lv1->topLevelItem(i);
        bool casa = procurado.isEmpty();
        for (int c = 0; !casa && c < lv1->columnCount(); ++c)
            casa = comparavel(item->text(c)).contains(procurado);
        item->setHidden(!casa);
    }
    // Runs even when every row stays, so each change of the filter text reselects the first
    // visible row.
    filtro1AfterFilter();
}

// Selects and scrolls to the first row not hidden, top to bottom.
void TfSelect::filtro1AfterFilter()
{
    for (int i = 0; i < lv1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lv1->topLevelItem(i);
        if (!item->isHidden()) {
            lv1->setCurrentItem(item);
            item->setSelected(true);
            lv1->scrollToItem(item);
            return;
        }
    }
    // Nothing left: no row is selected, so confirming asks for one.
    lv1->clearSelection();
    lv1->setCurrentItem(nullptr);
}

QStringList TfSelect::linhasVisiveis() const
{
    QStringList linhas;
    for (int i = 0; i < lv1->topLevelItemCount(); ++i)
        if (!lv1->topLevelItem(i)->isHidden())
            linhas.append(lv1->topLevelItem(i)->text(0));
    return linhas;
}

QString TfSelect::linhaSelecionada() const
{
    const QList<QTreeWidgetItem*> selecionados = lv1->selectedItems();
    // A hidden row counts as no selection.
    if (selecionados.isEmpty() || selecionados.first()->isHidden())
        return QString();
    return selecionados.first()->text(0);
}

void TfSelect::btn_ConfirmaClick()
{
    const QList<QTreeWidgetItem*> selecionados = lv1->selectedItems();
    // Same rule as linhaSelecionada: nothing selected, or only a hidden row, leaves the dialog
    // open with an error.
    if (selecionados.isEmpty() || selecionados.first()->isHidden()) {
        m_msg->showError(QStringLiteral("SELECIONE UMA OPÇÃO"));
        return;
    }
    const QTreeWidgetItem* item = selecionados.first();
    bool inteiro = false;
    // The caption is read back as an integer: "000042" gives 42, and a caption that is not a
    // number gives 0.
    const int chave = item->text(0).toInt(&inteiro);
    id_selecionado = inteiro ? chave : 0;
    // With a single column, txt_selecionado keeps whatever value it had before.
    if (lv1->columnCount() > 1)
        txt_selecionado = item->text(1);
    confirmou = true;
    accept();
}

void TfSelect::mnu_opt_addClick()
{
    // The action is disabled while hidden, but the handler is public, so it checks again.
    if (!novoOferecido())
        return;
    // -1 tells the opener to create a record instead of using a row.
    id_selecionado = -1;
    confirmou = true;
    accept();
}

void TfSelect::btn_closeClick()
{
    // Rejecting leaves confirmou as the opener set it, false in selecionaDaLista.
    reject();
}

void TfSelect::btn_AjudaClick()
{
    m_msg->showError(QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
}

SelectResult selecionaDaLista(QWidget* owner, const SelectOpening& abertura)
{
    // The guard lives in an optional so that it can end just before exec(), rather than lasting
    // through the modal loop until the function returns.
    std::optional<HourglassGuard> ampulheta(std::in_place);
    TfSelect dialogo(owner);
    // A size of 0 in the opening keeps the dialog's own minimum or designed size, one dimension at
    // a time.
    dialogo.setMinimumSize(abertura.larguraMinima > 0 ? abertura.larguraMinima : dialogo.minimumWidth(),
                           abertura.alturaMinima > 0 ? abertura.alturaMinima : dialogo.minimumHeight());
    dialogo.resize(abertura.largura > 0 ? abertura.largura : dialogo.width(),
                   abertura.altura > 0 ? abertura.altura : dialogo.height());
    // The offset is added to the owner's top-left corner. Without an owner, the dialog stays where
    // the platform puts it.
    if (owner)
        dialogo.move(owner->pos() + abertura.deslocamento);
    dialogo.setWindowTitle(abertura.caption);
    dialogo.setWindowIcon(Icons::general(abertura.icone));
    for (int c = 0; c < abertura.colunas.size(); ++c) {
        // The first opening column replaces the "Nome" column and later ones are appended. Two
        // entries give Código, the first entry's title, then the second's.
        if (c == 0)
            dialogo.setColuna(1, abertura.colunas[c].titulo, abertura.colunas[c].largura);
        else
            dialogo.adicionaColuna(abertura.colunas[c].titulo, abertura.colunas[c].largura);
    }
    // The filter stays off while the rows go in and is switched back on after, so it is applied
    // once to the full set.
    dialogo.desligaFiltro();
    dialogo.limpaLinhas();
    for (const SelectRow& linha : abertura.linhas)
        dialogo.adicionaLinha(linha.chave, linha.textos);
    dialogo.ligaFiltro();
    dialogo.confirmou = false;
    dialogo.id_selecionado = 0;
    dialogo.ofereceNovo(abertura.ofereceNovo);
    ampulheta.reset();
    dialogo.exec();
    // txt_selecionado is empty unless a row was confirmed on a list with two or more columns.
    return {dialogo.confirmou, dialogo.id_selecionado, dialogo.txt_selecionado};
}
