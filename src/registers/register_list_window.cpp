/*
 * Builds and runs the list window shared by the registers: a fixed-size dialog with a page-sized
 * grid, switch buttons mirrored by checkable menu items, a text filter, a pager and a bottom
 * message line. Every load goes through PagedList::carregaPagina with the filter read from the
 * menu items, the sort column and direction, and a page number; mostraPagina then refills the
 * grid, the record list linhas_sg1 kept parallel to its rows, the count and pager labels, the
 * column widths and the sort marks. Turning pages and sorting pass the saved count back, so the
 * set is not counted again. Opening and adding records go through virtual hooks; after a store the
 * list reloads and reselects the stored record by its key.
 */
#include "registers/register_list_window.h"

#include "core/br_number.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "registers/record_editor.h"
#include "ui/column_width.h"
#include "ui/edit_width.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"
#include "web/web_probe.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Grid row and title heights in pixels; together with the page's row count they fix the grid's
// height, so a full page fits with no scroll bar.
constexpr int kAlturaLinha = 20;
constexpr int kAlturaTitulo = 22;
// How long a column title's hint stays up, in milliseconds.
constexpr int kDicaVisivelMs = 5000;
const QColor kTeal(0x00, 0x80, 0x80);

// The client and supplier flags of a row, for the icons of the name column.
constexpr int kCliRole = Qt::UserRole + 1;
// Item data roles carrying a row's client and supplier flags into the name cell; the delegate
// draws an icon only where the flag equals 1.
constexpr int kForRole = Qt::UserRole + 2;

// Images of bi_general_16 of the switches, down and up.
struct ImagensAlternancia {
    // Icon shown while the switch is checked (down).
    int baixo;
    // Icon shown while the switch is unchecked (up).
    int cima;
};
constexpr ImagensAlternancia kImgAtivos{124, 125};
constexpr ImagensAlternancia kImgInativos{126, 127};
constexpr ImagensAlternancia kImgClientes{64, 121};
constexpr ImagensAlternancia kImgFornecedores{80, 122};
constexpr ImagensAlternancia kImgEntradas{99, 101};
constexpr ImagensAlternancia kImgSaidas{100, 102};

// The client list's name column: image 64 at the cell's left + 2 for a
// client and image 80 at + 16 for a supplier, 3 pixels below its top.
class IconesClienteDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base paint runs first, so the icons are drawn over the cell; cells outside column 1 get
    // the plain paint only.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() != 1)
            return;
        const QPoint topo = option.rect.topLeft() + QPoint(0, 3);
        if (index.data(kCliRole).toInt() == 1)
            Icons::general(64).paint(painter, QRect(topo + QPoint(2, 0), QSize(16, 16)));
        if (index.data(kForRole).toInt() == 1)
            Icons::general(80).paint(painter, QRect(topo + QPoint(16, 0), QSize(16, 16)));
    }
};

// A flat tool button with a general icon, a hint and an object name.
QToolButton* botao(QWidget* parent, const char* name, int icone, const QString& dica)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(Icons::general(icone));
    b->setToolTip(dica);
    b->setAutoRaise(true);
    return b;
}

// A pager button whose icon comes from the resultset set; the tag is also stored as the "Tag"
// property, which the click handler reads back to pick first (0), previous (1), next (2) or last
// (3).
QToolButton* botaoPagina(QWidget* parent, const char* name, int tag, const QString& dica)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(Icons::resultset(tag));
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setProperty("Tag", tag);
    return b;
}

// Picks the down or up image by the button's checked state; a null button is skipped, so the calls
// for switches the register lacks do nothing.
void ajustaImagem(QToolButton* b, const ImagensAlternancia& img)
{
    if (b)
        b->setIcon(Icons::general(b->isChecked() ? img.baixo : img.cima));
}

// The button shown pressed for the length of a page change, released also
// when the load fails.
class BotaoPressionado {
public:
    // repaint() rather than update() so the pressed look is drawn at once, before the synchronous
    // load blocks the event loop.
    BotaoPressionado(QToolButton* b, QWidget* janela)
        : m_b(b)
        , m_janela(janela)
    {
        m_b->setDown(true);
        m_janela->repaint();
    }
    // Runs on every exit from the scope that owns it, so the button comes back up whether the page
    // loads or not.
    ~BotaoPressionado()
    {
        m_b->setDown(false);
        m_janela->repaint();
    }
    BotaoPressionado(const BotaoPressionado&) = delete;
    BotaoPressionado& operator=(const BotaoPressionado&) = delete;

private:
    QToolButton* m_b;
    QWidget* m_janela;
};

} // namespace

// The layout must exist before FormCreate, which measures the grid font, reads the menu bar's
// height and enables the add actions.
RegisterListWindow::RegisterListWindow(const PagedList::Especificacao& desenho, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , m_spec(desenho)
{
    buildLayout();
    FormCreate();
}

// Hands back a wait cursor still pushed for a message, so the application's cursor stack is not
// left holding it.
RegisterListWindow::~RegisterListWindow()
{
    soltaAmpulhetaDaMensagem();
}

// Closing the modal dialog hides it, so the message's hourglass is released here even if its timer
// has not yet fired.
void RegisterListWindow::hideEvent(QHideEvent* event)
{
    soltaAmpulhetaDaMensagem();
    QDialog::hideEvent(event);
}

// The flag ensures one restore for each push made by cadastraComWeb; the overrideCursor() check
// keeps restoreOverrideCursor from running on an empty cursor stack.
void RegisterListWindow::soltaAmpulhetaDaMensagem()
{
    if (!m_ampulhetaDaMensagem)
        return;
    m_ampulhetaDaMensagem = false;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// Creates every widget and wires it; each handler that loads data runs inside runGuarded, while
// help and close are connected directly.
void RegisterListWindow::buildLayout()
{
    lbl_msg = new QLabel(this);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    m_msg = new MessageLine(lbl_msg, Timer1, this);
    // When the message times out: first the hourglass left by a refused add, then, if the register
    // asked for it, the default cursor.
    connect(m_msg, &MessageLine::expired, this, [this] {
        soltaAmpulhetaDaMensagem();
        if (m_timerRestauraCursor)
            restoreDefaultCursor();
    });

    // One grid column per designed column; rows are added per page in mostraPagina.
    sg1 = new QTableWidget(0, static_cast<int>(m_spec.colunas.size()), this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->verticalHeader()->setVisible(false);
    sg1->verticalHeader()->setDefaultSectionSize(kAlturaLinha);
    sg1->verticalHeader()->setMinimumSectionSize(kAlturaLinha);
    sg1->horizontalHeader()->setFixedHeight(kAlturaTitulo);
    sg1->horizontalHeader()->setMinimumSectionSize(0);
    sg1->horizontalHeader()->setSectionsClickable(true);
    sg1->horizontalHeader()->setHighlightSections(false);
    sg1->horizontalHeader()->setStretchLastSection(true);
    // Both scroll bars off: the grid is sized to hold exactly one page, and the widths are fitted
    // to its width.
    sg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sg1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1->setAlternatingRowColors(true);
    sg1->setShowGrid(true);
    // A small font; the columns are fitted to each page (mostraPagina).
    QFont fonteGrade = sg1->font();
    fonteGrade.setPointSize(8);
    sg1->setFont(fonteGrade);
    sg1->setWordWrap(false);
    // Only registers with client and supplier flags get the delegate that paints their icons in
    // the name column.
    if (m_spec.soNaoPadraoEPapeis)
        sg1->setItemDelegate(new IconesClienteDelegate(sg1));
    for (int c = 0; c < m_spec.colunas.size(); ++c) {
        const PagedList::Coluna& coluna = m_spec.colunas[c];
        auto* titulo = new QTableWidgetItem(coluna.titulo);
        titulo->setForeground(kTeal);
        sg1->setHorizontalHeaderItem(c, titulo);
        sg1->setColumnWidth(c, coluna.largura);
    }
    // Titles plus one page of rows plus the frame on both sides; for example, with 15 rows a page
    // and a 1-pixel frame, 22 + 15 × 20 + 2 = 324 pixels.
    sg1->setFixedHeight(kAlturaTitulo + PagedList::kLinhasPorPagina * kAlturaLinha + 2 * sg1->frameWidth());
    // The grid, its header viewport and the filter edit are all routed through eventFilter: pager
    // and open keys, title hints, and Enter in the filter.
    sg1->installEventFilter(this);
    sg1->horizontalHeader()->viewport()->installEventFilter(this);
    connect(sg1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { runGuarded([this, c] { sg1HeaderClick(c); }); });
    connect(sg1, &QTableWidget::cellDoubleClicked, this, [this] { runGuarded([this] { sg1DblClick(); }); });

    lbl_grade = new QLabel(m_spec.rotuloGrade, this);
    lbl_grade->setObjectName(QStringLiteral("lbl_grade"));
    lbl_grade->setBuddy(sg1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addWidget(barraSuperior());
    layout->addWidget(lbl_grade);
    layout->addWidget(sg1);
    layout->addWidget(barraPaginas());
    layout->addStretch();
    layout->addWidget(barraInferior());
    buildMenus();
    // The menu bar from buildMenus is found by its object name and placed above the layout, which
    // lets FormCreate add its height to the window.
    layout->setMenuBar(findChild<QMenuBar*>(QStringLiteral("MainMenu1")));
}

QWidget* RegisterListWindow::barraSuperior()
{
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("pn_top"));
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);

    // Every switch, whatever its kind, calls btn_show_atiClick, which copies all the switch states
    // to the menu items and reloads from page 1.
    auto alternancia = [&](const char* name, const ImagensAlternancia& img, const QString& dica, bool baixo) {
        QToolButton* b = botao(barra, name, baixo ? img.baixo : img.cima, dica);
        b->setCheckable(true);
        b->setChecked(baixo);
        connect(b, &QToolButton::clicked, this, [this] { runGuarded([this] { btn_show_atiClick(); }); });
        h->addWidget(b);
        return b;
    };
    btn_show_ati = alternancia("btn_show_ati", kImgAtivos, QStringLiteral(" Mostrar cadastros ativos "), true);
    btn_show_ina = alternancia("btn_show_ina", kImgInativos, QStringLiteral(" Mostrar cadastros inativos "), false);
    // The client and supplier switches, like their menu items, exist only in lists with those
    // flags; elsewhere their pointers stay null.
    if (m_spec.soNaoPadraoEPapeis) {
        btn_show_cli = alternancia("btn_show_cli", kImgClientes, QStringLiteral(" Mostrar clientes "), true);
        btn_show_for = alternancia("btn_show_for", kImgFornecedores, QStringLiteral(" Mostrar fornecedores "), true);
    }
    if (m_spec.direcao) {
        btn_show_ent = alternancia("btn_show_ent", kImgEntradas, QStringLiteral(" Mostrar entradas "), true);
        btn_show_sai = alternancia("btn_show_sai", kImgSaidas, QStringLiteral(" Mostrar saídas "), true);
    }
    // The add button's hint is set later by setAcaoNovo; FormCreate enables it only when the
    // register has an editor.
    btn_add = botao(barra, "btn_add", Icons::General::novo, QString());
    connect(btn_add, &QToolButton::clicked, this, [this] { runGuarded([this] { mnu_arq_addClick(); }); });
    h->addSpacing(6);
    h->addWidget(btn_add);
    h->addStretch();

    lbl_filtrar = new QLabel(QStringLiteral("&Filtrar:"), barra);
    lbl_filtrar->setObjectName(QStringLiteral("lbl_filtrar"));
    ed_filtrar = new QLineEdit(barra);
    ed_filtrar->setObjectName(QStringLiteral("ed_filtrar"));
    ed_filtrar->setToolTip(QStringLiteral(" Informe um texto para filtrar a lista na grade "));
    ed_filtrar->setFixedWidth(150);
    lbl_filtrar->setBuddy(ed_filtrar);
    btn_filtrar = new QToolButton(barra);
    btn_filtrar->setObjectName(QStringLiteral("btn_filtrar"));
    btn_filtrar->setText(QStringLiteral("Ok"));
    btn_filtrar->setToolTip(ed_filtrar->toolTip());
    connect(btn_filtrar, &QToolButton::clicked, this, [this] { runGuarded([this] { ed_filtrarButtonClick(); }); });
    // Enter in the filter edit is caught in eventFilter and applies the filter just as the Ok
    // button does.
    ed_filtrar->installEventFilter(this);
    h->addWidget(lbl_filtrar);
    h->addWidget(ed_filtrar);
    h->addWidget(btn_filtrar);
    return barra;
}

QWidget* RegisterListWindow::barraPaginas()
{
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("pn_pager"));
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    lbl_count1 = new QLabel(barra);
    lbl_count1->setObjectName(QStringLiteral("lbl_count1"));
    h->addWidget(lbl_count1);
    h->addStretch();

    btn_first_1 = botaoPagina(barra, "btn_first_1", 0, QStringLiteral("Volta para a primeira página (Ctrl+Shift+Esquerda)"));
    btn_previous_1 = botaoPagina(barra, "btn_previous_1", 1, QStringLiteral("Volta uma página (Ctrl+Esquerda)"));
    btn_next_1 = botaoPagina(barra, "btn_next_1", 2, QStringLiteral("Avança uma página  (Ctrl+Direita)"));
    btn_last_1 = botaoPagina(barra, "btn_last_1", 3, QStringLiteral("Avança para a última página (Ctrl+Shift+Direita)"));
    pn_paginas_1 = new QLabel(barra);
    pn_paginas_1->setObjectName(QStringLiteral("pn_paginas_1"));
    pn_paginas_1->setAlignment(Qt::AlignCenter);
    pn_paginas_1->setMinimumWidth(130);
    pn_paginas_1->setFrameShape(QFrame::StyledPanel);
    // First and previous start disabled because the list opens on page 1; ajustaPaginador resets
    // all four after each load.
    for (QToolButton* b : {btn_first_1, btn_previous_1}) {
        h->addWidget(b);
        b->setEnabled(false);
    }
    h->addWidget(pn_paginas_1);
    h->addWidget(btn_next_1);
    h->addWidget(btn_last_1);
    // One handler for the four pager buttons; the stored tag selects the direction.
    for (QToolButton* b : {btn_first_1, btn_previous_1, btn_next_1, btn_last_1})
        connect(b, &QToolButton::clicked, this,
                [this, b] { runGuarded([this, b] { btn_first_1Click(b->property("Tag").toInt()); }); });
    return barra;
}

QWidget* RegisterListWindow::barraInferior()
{
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("pn_bottom"));
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(0, 0, 0, 0);
    // The message line is bold and takes the spare width of the bottom bar.
    QFont negrito = lbl_msg->font();
    negrito.setBold(true);
    lbl_msg->setFont(negrito);
    h->addWidget(lbl_msg, 1);
    h->addStretch();
    btn_Ajuda = botao(barra, "btn_Ajuda", 43, QString());
    connect(btn_Ajuda, &QToolButton::clicked, this, [this] { btn_AjudaClick(); });
    btn_close = botao(barra, "btn_close", 94, QString());
    btn_close->setText(QStringLiteral("Fecha&r"));
    btn_close->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(btn_close, &QToolButton::clicked, this, &RegisterListWindow::btn_closeClick);
    h->addWidget(btn_Ajuda);
    h->addWidget(btn_close);
    return barra;
}

void RegisterListWindow::buildMenus()
{
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* arquivo = menu->addMenu(QStringLiteral("&Arquivo"));
    // The caption of the add item comes from setAcaoNovo.
    mnu_arq_add = arquivo->addAction(Icons::general(Icons::General::novo), QString());
    mnu_arq_add->setObjectName(QStringLiteral("mnu_arq_add"));
    mnu_arq_add->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    connect(mnu_arq_add, &QAction::triggered, this, [this] { runGuarded([this] { mnu_arq_addClick(); }); });
    arquivo->addSeparator();
    mnu_arrq_quit = arquivo->addAction(Icons::general(38), QStringLiteral("Fecha&r"));
    mnu_arrq_quit->setObjectName(QStringLiteral("mnu_arrq_quit"));
    connect(mnu_arrq_quit, &QAction::triggered, this, &RegisterListWindow::btn_closeClick);

    QMenu* mostrar = menu->addMenu(QStringLiteral("&Mostrar"));
    // The menu counterpart of the switches: each item's initial check matches its button, and
    // every item calls mnu_show_atiClick.
    auto item = [&](const char* name, const QString& legenda, bool marcado) {
        QAction* a = mostrar->addAction(legenda);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        a->setChecked(marcado);
        connect(a, &QAction::triggered, this, [this] { runGuarded([this] { mnu_show_atiClick(); }); });
        return a;
    };
    mnu_show_ati = item("mnu_show_ati", QStringLiteral("Cadastros ativos"), true);
    mnu_show_ina = item("mnu_show_ina", QStringLiteral("Cadastros inativos"), false);
    if (m_spec.soNaoPadraoEPapeis) {
        mnu_show_cli = item("mnu_show_cli", QStringLiteral("Clientes"), true);
        mnu_show_for = item("mnu_show_for", QStringLiteral("Fornecedores"), true);
    }
    // The separator is added only when the direction items follow it.
    if (m_spec.direcao) {
        mostrar->addSeparator();
        mnu_show_ent = item("mnu_show_ent", QStringLiteral("Entradas"), true);
        mnu_show_sai = item("mnu_show_sai", QStringLiteral("Saídas"), true);
    }
    // Shortcuts of the menu work while the window is active, menu open or not.
    addActions({mnu_arq_add, mnu_arrq_quit});
}

void RegisterListWindow::FormCreate()
{
    m_msg->clear();
    // The initial sort is column 0 descending.
    coluna_ordem = 0;
    sentido_ordem = QStringLiteral("DESC");
    // Fixed size: the designed client area below the menu bar, wider by
    // what the columns of amounts need beyond their design to show the
    // largest amount whole, so that the names keep their column.
    const int menu = layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0;
    const int maisLargo = larguraParaValores();
    // Worked example: with a design of 600 × 400, one amount column that needs 15 pixels more and
    // a 21-pixel menu bar, the window is fixed at 615 × 421.
    setFixedSize(m_spec.tamanho.width() + maisLargo, m_spec.tamanho.height() + menu);
    // The grid has its width before the first page is fitted to it.
    layout()->activate();
    // With no editor both the add button and the menu item stay disabled.
    const bool editor = temEditor();
    btn_add->setEnabled(editor);
    mnu_arq_add->setEnabled(editor);
}

// Without a hint the caption doubles as the button's hint; the enable state is set again from
// temEditor().
void RegisterListWindow::setAcaoNovo(const QString& legenda, const QString& dica)
{
    mnu_arq_add->setText(legenda);
    btn_add->setToolTip(dica.isEmpty() ? legenda : dica);
    btn_add->setEnabled(temEditor());
    mnu_arq_add->setEnabled(temEditor());
}

// The filter is read from the menu items, which the switch handlers keep in step with the buttons;
// flags of switches the register lacks keep Filtro's defaults.
PagedList::Filtro RegisterListWindow::filtro() const
{
    PagedList::Filtro f;
    f.ativos = mnu_show_ati->isChecked();
    f.inativos = mnu_show_ina->isChecked();
    if (mnu_show_cli)
        f.clientes = mnu_show_cli->isChecked();
    if (mnu_show_for)
        f.fornecedores = mnu_show_for->isChecked();
    // mnu_show_ent and mnu_show_sai are created together, so one check covers both.
    if (mnu_show_ent) {
        f.entradas = mnu_show_ent->isChecked();
        f.saidas = mnu_show_sai->isChecked();
    }
    f.texto = ed_filtrar->text();
    return f;
}

// The optional guard shows the hourglass only when asked; callers that already hold one pass
// false. With no saved count, carregaPagina counts the set anew.
void RegisterListWindow::load_sg1(int id_sel, int linha, int pagina, bool ampulheta)
{
    std::optional<HourglassGuard> ampulhetaGuard;
    if (ampulheta)
        ampulhetaGuard.emplace();
    const PagedList::Pagina p = PagedList::carregaPagina(*dm, m_spec, filtro(), coluna_ordem, sentido_ordem, pagina);
    mostraPagina(p, id_sel, linha);
}

// Passes the saved count, and selects the first row of the new page.
void RegisterListWindow::carregaMesmoConjunto(int pagina)
{
    HourglassGuard ampulheta;
    const PagedList::Pagina p
        = PagedList::carregaPagina(*dm, m_spec, filtro(), coluna_ordem, sentido_ordem, pagina, m_contagem);
    mostraPagina(p, 0, 1);
}

// The grid, linhas_sg1 and the labels are rebuilt from scratch on every page, so no row of the old
// page survives.
void RegisterListWindow::mostraPagina(const PagedList::Pagina& p, int id_sel, int linha)
{
    m_contagem = p.contagem;
    sg1->clearContents();
    sg1->setRowCount(0);
    linhas_sg1.clear();
    // An empty set is one page of one with an empty pager label; the count label gets the
    // register's text for none.
    if (p.linhas.isEmpty()) {
        total_paginas = 1;
        pagina_atual = 1;
        lbl_count1->setText(PagedList::textoContagem(m_spec, 0, true));
        pn_paginas_1->clear();
    } else {
        pagina_atual = p.pagina;
        lbl_count1->setText(PagedList::textoContagem(m_spec, p.contagem.qtregs, false));
        total_paginas = PagedList::totalPaginas(p.contagem.qtregs);
        pn_paginas_1->setText(QStringLiteral("Página ") + formatNumberBr(pagina_atual, 0) + QStringLiteral(" de ")
                              + formatNumberBr(total_paginas, 0));
    }

    // Selection: the row whose key equals id_sel wins, else row `linha` (from 1), else the first
    // row. Example: id_sel found at r = 3 gives 4, so grid row 3; linha 20 on a 15-row page with
    // no match falls outside 1..15 and gives row 0.
    int selecionar = linha;
    sg1->setRowCount(static_cast<int>(p.linhas.size()));
    for (int r = 0; r < p.linhas.size(); ++r) {
        const PagedList::dados_sg1& registro = p.linhas[r];
        // The record's hex colour gets a leading '#'; black is the fallback.
        const QColor cor = cor_hex_para_cor(QStringLiteral("#") + registro.cor, QColor(Qt::black));
        for (int c = 0; c < m_spec.colunas.size(); ++c) {
            auto* item = new QTableWidgetItem(p.celulas[r][c]);
            item->setForeground(cor);
            item->setTextAlignment(m_spec.colunas[c].alinhamento);
            if (const QIcon icone = iconeDaCelula(registro, c); !icone.isNull())
                item->setData(Qt::DecorationRole, icone);
            // Only the name column of a list with flags carries the client and supplier flags for
            // the delegate.
            if (m_spec.soNaoPadraoEPapeis && c == 1) {
                item->setData(kCliRole, registro.opCli);
                item->setData(kForRole, registro.opFor);
            }
            sg1->setItem(r, c, item);
        }
        linhas_sg1.append(registro);
        if (registro.id == id_sel)
            selecionar = r + 1;
    }
    if (!linhas_sg1.isEmpty()) {
        const int alvo = selecionar >= 1 && selecionar <= linhas_sg1.size() ? selecionar - 1 : 0;
        sg1->setCurrentCell(alvo, 0);
        sg1->selectRow(alvo);
    }
    // Widths, pager buttons and sort marks all follow the page just shown.
    ajustaColunas();
    ajustaPaginador();
    ajustaMarcasOrdem();
}

// Measures the widest amount in the grid's font; each Preco column grows to at least that, never
// shrinks. Example: designed 80, needed 95 gives 95 in m_larguras and 15 more window width; other
// columns keep their design.
int RegisterListWindow::larguraParaValores()
{
    const QString maior = withWidestFigures(QFontMetrics(sg1->font()), LargestText::money);
    int mais = 0;
    m_larguras.clear();
    for (const PagedList::Coluna& coluna : m_spec.colunas) {
        int largura = coluna.largura;
        if (coluna.celula == PagedList::Celula::Preco)
            largura = std::max(largura, columnWidthFor(*sg1, {maior}));
        mais += largura - coluna.largura;
        m_larguras.append(largura);
    }
    return mais;
}

// Every number of the page whole in its column; the widest text column of
// the design gives up the room they need beyond the window's width (an
// amount past the largest the program stores), its texts ending in "…" and
// whole in their tooltips. The window keeps its size.
void RegisterListWindow::ajustaColunas()
{
    // The widest text-like column by design width is chosen; on a tie the first one stays, since
    // the test is strict. -1 when there is none.
    int colunaTexto = -1;
    for (int c = 0; c < m_spec.colunas.size(); ++c) {
        const PagedList::Coluna& coluna = m_spec.colunas[c];
        const bool texto = coluna.celula == PagedList::Celula::Texto || coluna.celula == PagedList::Celula::NomeIcones
                           || coluna.celula == PagedList::Celula::TextoRecuado;
        if (texto && (colunaTexto < 0 || coluna.largura > m_spec.colunas[colunaTexto].largura))
            colunaTexto = c;
    }
    fitColumns(*sg1, m_larguras, colunaTexto);
}

void RegisterListWindow::ajustaPaginador()
{
    // Example: page 3 of 3 enables first and previous and disables next and last; a single page
    // disables all four.
    btn_first_1->setEnabled(pagina_atual != 1);
    btn_previous_1->setEnabled(pagina_atual != 1);
    btn_next_1->setEnabled(total_paginas > pagina_atual);
    btn_last_1->setEnabled(total_paginas > pagina_atual);
}

// Any direction other than "ASC" counts as descending.
int RegisterListWindow::marcaOrdem(int coluna) const
{
    if (coluna != coluna_ordem)
        return -1;
    return sentido_ordem == QStringLiteral("ASC") ? 0 : 1;
}

void RegisterListWindow::ajustaMarcasOrdem()
{
    for (int c = 0; c < sg1->columnCount(); ++c)
        sg1->horizontalHeaderItem(c)->setIcon(Icons::sortMark(marcaOrdem(c)));
}

QString RegisterListWindow::dicaTitulo(int coluna) const
{
    // The bounds test also covers the -1 that logicalIndexAt returns past the last section.
    if (linhas_sg1.isEmpty() || coluna < 0 || coluna >= m_spec.colunas.size())
        return QString();
    return m_spec.colunas[coluna].dica;
}

// currentRow() is -1 with no current cell, which falls outside the range and gives 0.
int RegisterListWindow::idSelecionado() const
{
    const int r = sg1->currentRow();
    return r >= 0 && r < linhas_sg1.size() ? linhas_sg1[r].id : 0;
}

void RegisterListWindow::muda_pagina1(const QString& nome)
{
    // The hourglass is taken before the name is checked, so it shows briefly even for a disabled
    // button.
    HourglassGuard ampulheta;
    QToolButton* b = nullptr;
    int pagina = 0;
    if (nome == QStringLiteral("next")) {
        b = btn_next_1;
        pagina = pagina_atual + 1;
    } else if (nome == QStringLiteral("previous")) {
        b = btn_previous_1;
        pagina = pagina_atual - 1;
    } else if (nome == QStringLiteral("last")) {
        b = btn_last_1;
        pagina = total_paginas;
    } else if (nome == QStringLiteral("first")) {
        b = btn_first_1;
        pagina = 1;
    }
    // An unknown name or a disabled button does nothing; this makes the keys as safe at the first
    // and last page as the buttons.
    if (!b || !b->isEnabled())
        return;
    BotaoPressionado pressionado(b, this);
    carregaMesmoConjunto(pagina);
}

void RegisterListWindow::btn_first_1Click(int tag)
{
    // Indexed by the pager tag; a tag outside 0..3 is ignored.
    static const char* const nomes[] = {"first", "previous", "next", "last"};
    if (tag >= 0 && tag < 4)
        muda_pagina1(QLatin1String(nomes[tag]));
}

void RegisterListWindow::ajustaImagensAlternancia()
{
    ajustaImagem(btn_show_ati, kImgAtivos);
    ajustaImagem(btn_show_ina, kImgInativos);
    ajustaImagem(btn_show_cli, kImgClientes);
    ajustaImagem(btn_show_for, kImgFornecedores);
    ajustaImagem(btn_show_ent, kImgEntradas);
    ajustaImagem(btn_show_sai, kImgSaidas);
}

void RegisterListWindow::recarregaPrimeiraPagina()
{
    load_sg1(0, 1, 1, true);
}

// The buttons are the source here: their states are copied to the menu items, which filtro()
// reads, and the images follow before reloading from page 1 with the first row selected.
void RegisterListWindow::btn_show_atiClick()
{
    mnu_show_ati->setChecked(btn_show_ati->isChecked());
    mnu_show_ina->setChecked(btn_show_ina->isChecked());
    if (mnu_show_cli) {
        // The button of each copied item exists whenever its menu item does, both being built
        // under the same flag.
        mnu_show_cli->setChecked(btn_show_cli->isChecked());
        mnu_show_for->setChecked(btn_show_for->isChecked());
    }
    if (mnu_show_ent) {
        mnu_show_ent->setChecked(btn_show_ent->isChecked());
        mnu_show_sai->setChecked(btn_show_sai->isChecked());
    }
    ajustaImagensAlternancia();
    recarregaPrimeiraPagina();
}

void RegisterListWindow::mnu_show_atiClick()
{
    // The menu item has flipped its own check already.
    btn_show_ati->setChecked(mnu_show_ati->isChecked());
    btn_show_ina->setChecked(mnu_show_ina->isChecked());
    if (mnu_show_cli) {
        btn_show_cli->setChecked(mnu_show_cli->isChecked());
        btn_show_for->setChecked(mnu_show_for->isChecked());
    }
    if (mnu_show_ent) {
        btn_show_ent->setChecked(mnu_show_ent->isChecked());
        btn_show_sai->setChecked(mnu_show_sai->isChecked());
    }
    ajustaImagensAlternancia();
    recarregaPrimeiraPagina();
}

void RegisterListWindow::ed_filtrarButtonClick()
{
    recarregaPrimeiraPagina();
}

// With no data rows the click is ignored. The same column flips the direction; a new column starts
// descending for column 0 and ascending for any other. Sorting reloads page 1 of the same set.
void RegisterListWindow::sg1HeaderClick(int coluna)
{
    if (linhas_sg1.isEmpty())
        return;
    if (coluna == coluna_ordem) {
        sentido_ordem = sentido_ordem == QStringLiteral("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    } else {
        coluna_ordem = coluna;
        sentido_ordem = coluna == 0 ? QStringLiteral("DESC") : QStringLiteral("ASC");
    }
    carregaMesmoConjunto(1);
}

void RegisterListWindow::sg1DblClick()
{
    // The current row, not the clicked cell, is opened; Ctrl+Enter reaches here too.
    const int r = sg1->currentRow();
    if (r < 0 || r >= linhas_sg1.size())
        return;
    abreLinha(r + 1, linhas_sg1[r].id);
}

// Registers without an editor ignore the open.
void RegisterListWindow::abreLinha(int linha, int id)
{
    if (temEditor())
        editaRegistro(linha, id);
}

// Placed at the list's top-left plus the offset, so each register's editor opens at its own spot
// relative to the list.
std::unique_ptr<RecordEditor> RegisterListWindow::criaEditorEm(const AberturaEditor& abertura)
{
    std::unique_ptr<RecordEditor> editor = criaEditor();
    editor->setWindowTitle(abertura.caption);
    editor->setWindowIcon(Icons::general(abertura.icone));
    editor->move(pos() + abertura.deslocamento);
    return editor;
}

// Only one of txt_json_reg and txt_erro is written; the other keeps its previous value.
bool RegisterListWindow::criaDocumento(const RecordSource& fonte, int id)
{
    const RecordDocument doc = criaDocumentoRegistro(*dm, fonte, id);
    if (doc.ok)
        txt_json_reg = doc.txt_json_reg;
    else
        txt_erro = doc.txt_erro;
    return doc.ok;
}

void RegisterListWindow::editaRegistro(int linha, int id)
{
    // The hourglass is scoped to building the document and editor, so it is gone before the modal
    // editor runs.
    std::unique_ptr<RecordEditor> editor;
    {
        HourglassGuard ampulheta;
        if (!constroiDocumento(id)) {
            m_msg->showError(txt_erro);
            return;
        }
        editor = criaEditorEm(aberturaEdicao());
        editor->txt_json_reg = txt_json_reg;
        preparaEdicao(*editor);
        editor->load_info();
    }
    // gravou is cleared before exec; only a store sets it, and without one the list is left
    // untouched.
    editor->gravou = false;
    editor->exec();
    if (!editor->gravou)
        return;
    {
        HourglassGuard ampulheta;
        // Reloads the page chosen by paginaAposEdicao and reselects the stored record by key,
        // falling back to the row that was opened; the outer guard replaces load_sg1's own.
        load_sg1(editor->id_registro, linha, paginaAposEdicao(), false);
    }
    m_msg->showSuccess(aberturaEdicao().textoSucesso);
}

void RegisterListWindow::cadastraComWeb(const AberturaEditor& abertura, const std::function<void(RecordEditor&)>& prepara)
{
    std::unique_ptr<RecordEditor> editor;
    {
        HourglassGuard ampulheta;
        // Refused before any editor is built, so nothing else changes.
        if (!web_online()) {
            m_msg->showError(QStringLiteral("ERRO! Sem conexão web."));
            // The hourglass stays until the message ends (the timer puts the
            // pointer back), or until the list closes, whichever comes first.
            if (!m_ampulhetaDaMensagem) {
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                m_ampulhetaDaMensagem = true;
            }
            return;
        }
        editor = criaEditorEm(abertura);
        prepara(*editor);
    }
    editor->gravou = false;
    editor->exec();
    if (!editor->gravou)
        return;
    // The new record is selected if it is on the current page; otherwise linha 0 leads to the
    // first row.
    load_sg1(editor->id_registro, 0, pagina_atual, false);
    m_msg->showSuccess(abertura.textoSucesso);
}

void RegisterListWindow::mnu_arq_addClick()
{
    // The register's add action runs only when it has an editor.
    if (temEditor())
        cadastraNovo();
}

void RegisterListWindow::btn_closeClick()
{
    close();
}

void RegisterListWindow::btn_AjudaClick()
{
    // The help text goes through the error style of the message line.
    m_msg->showError(QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
}

// The register's own keys come first, so a subclass can take any key before the pager keys.
bool RegisterListWindow::sg1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (teclaGrade(key, modifiers))
        return true;
    // The keypad flag is dropped, so keypad Enter and arrows with Ctrl match like the main keys.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] { sg1DblClick(); });
            return true;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            runGuarded([this, key] { muda_pagina1(key == Qt::Key_Left ? QStringLiteral("previous") : QStringLiteral("next")); });
            return true;
        }
    } else if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            runGuarded([this, key] { muda_pagina1(key == Qt::Key_Left ? QStringLiteral("first") : QStringLiteral("last")); });
            return true;
        }
    }
    return false;
}

bool RegisterListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only handled keys are consumed; the rest reach the grid for normal row movement.
    if (watched == sg1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (sg1KeyDown(key->key(), key->modifiers()))
            return true;
    } else if (watched == ed_filtrar && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the filter edit reloads from page 1; other keys type normally.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            runGuarded([this] { ed_filtrarButtonClick(); });
            return true;
        }
    } else if (watched == sg1->horizontalHeader()->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QHeaderView* header = sg1->horizontalHeader();
        const int coluna = header->logicalIndexAt(help->pos());
        const QString dica = dicaTitulo(coluna);
        // An empty hint hides any tip still showing, so a tip does not stay over a title without
        // one.
        if (dica.isEmpty()) {
            QToolTip::hideText();
        } else {
            // The tip is tied to the title's rectangle and hides when the pointer leaves it, or
            // after kDicaVisivelMs.
            const QRect celula(header->sectionViewportPosition(coluna), 0, header->sectionSize(coluna), header->height());
            QToolTip::showText(help->globalPos(), dica, header->viewport(), celula, kDicaVisivelMs);
        }
        // The tooltip event is always consumed, so the header's own tips never show.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
