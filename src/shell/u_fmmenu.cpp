/*
 * The main window. It builds the first-run, login and logged-in screens, three menu bars and a
 * nine-panel status bar, and refresha_tela_inicial switches between them by estado_tela (0 first
 * run, 1 login, 2 logged in). refresha_ti fills the yard buttons and the last-ten grid from
 * carrega_patio after login and after a run or a dialog that saved. F5 runs the registered engine
 * through mnu_log_refresharClick, guarded by m_syncEmAndamento; a close asked during a run sets
 * m_fechamentoAdiado and is finished by fechaAposSincronizacao. An application-wide event filter
 * tracks Ctrl and handles the login fields' Enter, Escape and completion.
 */
#include "shell/u_fmmenu.h"
#include "core/timings.h"

#include "core/ini_keys.h"
#include "core/param_keys.h"
#include "core/program_end.h"
#include "core/prompts.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "core/vinfo.h"
#include "movements/movement_load.h"
#include "shell/backup.h"
#include "shell/fmmenu_firstrun.h"
#include "shell/fmmenu_login.h"
#include "shell/fmmenu_panels.h"
#include "shell/fmmenu_progress.h"
#include "shell/sync_runner.h"
#include "shell/u_frecuperarsenha.h"
#include "sync/version_check.h"
#include "ui/access_keys.h"
#include "ui/column_width.h"
#include "ui/flow_layout.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"
#include "ui/panel_status_bar.h"
#include "web/web_probe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

// Set by the constructor; cleared when FormCreate throws and by the destructor, there only while
// it still points to that window.
TfMMenu* fMMenu = nullptr;

namespace {

// Start widths of the nine status bar panels, by Panel index; FormCreate then sets panel 4 to 180
// and panels 5 and 6 to 0.
const int kPanelWidths[] = {115, 115, 115, 115, 115, 200, 55, 200, 50};

// The idle text of panel 4: shown with the login screen and when the reset timer fires after a
// clean run.
const QString kF5Texto = QString::fromUtf8(kF5Text);

// The data of a grid row: the icon index of its upload state.
constexpr int kIconRole = Qt::UserRole + 1;

// Half of a length, rounded to the nearest integer (an exact half to the even one).
int metade(int value)
{
    // Examples: 5 / 2.0 = 2.5 gives 2, 7 / 2.0 = 3.5 gives 4, under the default round-to-nearest
    // mode.
    return static_cast<int>(std::nearbyint(value / 2.0));
}

// Every panel starts with a styled frame; FormCreate removes it again from pn_First, pn_Signin,
// pn_Cars and pn_lastmovs, and buildPanels from pn_Bottom.
QFrame* panel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// Flat 32x30 buttons with a 16x16 icon of the general set; an empty hint leaves the button without
// a tooltip.
QToolButton* toolButton(QWidget* parent, const char* name, int icon, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(Icons::general(icon));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(32, 30);
    return button;
}

// Column 4 of the last-ten grid: the upload mark of the row, drawn at the
// cell's left + 2 and top + 3 (sg1DrawCell); the row's text colour comes
// from its record (sg1PrepareCanvas, set on the items).
class Sg1Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The item is painted as usual first, then the 16x16 mark is drawn over it, only in column 4
    // and only where marcaUpload stored an icon; other opChangedL values left an invalid QVariant
    // and get no mark.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() != 4)
            return;
        const QVariant icon = index.data(kIconRole);
        if (!icon.isValid())
            return;
        const QPixmap pixmap = Icons::general(icon.toInt()).pixmap(16, 16);
        painter->drawPixmap(option.rect.left() + 2, option.rect.top() + 3, pixmap);
    }
};

// The form's widths of the last-ten grid were drawn for another platform's
// fonts: a column of fixed-format text takes what its widest text needs with
// the fonts at hand, and never less than the form's width. The client name
// is free text: its column takes what the names shown need. The last column
// holds the upload mark. Returns the grid's width.
int fitSg1Columns(QTableWidget& grid, const QStringList& names)
{
    // The widest digit and the widest letter of the grid's font are used for every position, so
    // the sample strings are at least as wide as any value of those fixed formats.
    const QFontMetrics metrics(grid.font());
    const QChar figure = widestCharacter(metrics, u"0123456789");
    const QChar letter = widestCharacter(metrics, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Three letters and a hyphen: the start of a plate in both formats.
    const QString letters = QString(3, letter) + u'-';
    const QStringList widest[] = {
        {QString(6, figure)},                                // the movement id, "000000"
        {QStringLiteral("%1%1/%1%1 %1%1:%1%1").arg(figure)}, // the exit, "dd/mm hh:nn"
        {letters + QString(4, figure),                       // a plate, older format
         letters + figure + letter + figure + figure},       // and the newer one
        names,
    };
    // The least width of each column; column 4 holds no text and keeps 23.
    const int formWidths[] = {44, 68, 61, 90, 23};
    int width = 0;
    for (int c = 0; c < 5; ++c) {
        // Only the four text columns are measured; the mark column's fit is 0, so it takes its
        // form width.
        const int fit = c < 4 ? columnWidthFor(grid, widest[c]) : 0;
        grid.setColumnWidth(c, std::max(formWidths[c], fit));
        // The width is read back from the grid after it was set, and summed into the returned
        // total.
        width += grid.columnWidth(c);
    }
    return width;
}

// The ids keep the buttons' order, so a button's place n indexes the list built from the same
// rows.
QList<dadosveicsp> idsDosVeiculos(const QList<YardButton>& veiculos)
{
    QList<dadosveicsp> ids;
    ids.reserve(veiculos.size());
    for (const YardButton& b : veiculos)
        ids.append(b.ids);
    return ids;
}

// The mark of a grid row: uploaded, or waiting for its upload; other values draw nothing.
QVariant marcaUpload(int opChangedL)
{
    // Stored as the icon index under kIconRole, which Sg1Delegate reads when painting column 4.
    if (opChangedL == 0)
        return Icons::General::sincronizado;
    if (opChangedL == 1)
        return Icons::General::pendente;
    return QVariant();
}

// How abreLista dresses a list window: its title, its icon (-1 for a window not listed) and
// whether it gets a load request before it shows.
struct AparenciaLista {
    QString caption;
    int icon;
    bool carregaLista;
};

// Relatorios is the only listed window opened without a load; any window not listed gets an empty
// title, icon -1 and a load.
AparenciaLista aparenciaDaLista(QlxWindow janela)
{
    switch (janela) {
    case QlxWindow::Clientes:
        return {QStringLiteral("CADASTRO DE CLIENTES"), Icons::General::clientes, true};
    case QlxWindow::Veiculos:
        return {QStringLiteral("CADASTRO DE VEÍCULOS"), Icons::General::veiculos, true};
    case QlxWindow::Servicos:
        return {QStringLiteral("CADASTRO DE SERVIÇOS"), Icons::General::servicos, true};
    case QlxWindow::ClassesCarga:
        return {QStringLiteral("CLASSIFICAÇÕES DE CARGAS"), Icons::General::classesCarga, true};
    case QlxWindow::UltimosLancamentos:
        return {QStringLiteral("ÚLTIMOS LANÇAMENTOS"), Icons::General::pendente, true};
    case QlxWindow::Relatorios:
        return {QStringLiteral("RELATÓRIOS"), Icons::General::relatorios, false};
    default:
        return {QString(), -1, true};
    }
}

} // namespace

// Widgets, menus, status bar and timers all exist before FormCreate, which reads the INI file and
// calls refresha_tela_inicial; that may start tmr_refreshaire or tmr_focaire and write to every
// panel.
TfMMenu::TfMMenu(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMMenu"));
    fMMenu = this;
    buildPanels();
    buildMenus();
    buildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // lbl_msg must already exist here, so buildPanels has to run first.
    m_msg = new MessageLine(lbl_msg, Timer1, this);
    // The main window's line also puts the pointer back when it hides, but
    // not over a run, which paints between its requests and keeps its hourglass.
    connect(m_msg, &MessageLine::expired, this, [this] {
        // While a run is under way the pointer keeps the run's hourglass when the message hides.
        if (!m_syncEmAndamento)
            restoreDefaultCursor();
    });

    // Single-shot timers; callers stop then start them, which restarts the full interval each
    // time.
    auto oneShot = [this](const char* name, int interval) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setInterval(interval);
        timer->setSingleShot(true);
        return timer;
    };
    tmr_refreshaire = oneShot("tmr_refreshaire", timings().startRefreshMs);
    tmr_focaire = oneShot("tmr_focaire", timings().startFocusMs);
    Timer1_sb_pn4_rst = oneShot("Timer1_sb_pn4_rst", timings().statusResetMs);
    // The refresh handler runs a synchronisation and reaches the screen switch, so it goes through
    // runGuarded; the focus and reset handlers only touch widgets.
    connect(tmr_refreshaire, &QTimer::timeout, this, [this] { runGuarded([this] { tmr_refreshaireTimer(); }); });
    connect(tmr_focaire, &QTimer::timeout, this, &TfMMenu::tmr_focaireTimer);
    connect(Timer1_sb_pn4_rst, &QTimer::timeout, this, &TfMMenu::Timer1_sb_pn4_rstTimer);

    // The login and first-run buttons share their access keys with the menus.
    new AccessKeys(this);

    // Application-wide: key events of every widget pass through eventFilter, which picks out those
    // belonging to this window.
    qApp->installEventFilter(this);
    // A window whose creation failed halfway (a station INI file with a
    // number key that is not a number) could be neither used nor closed: the
    // failure goes to whoever makes the window, and the program ends.
    try {
        // FormCreate reads the INI file's numbers, which is where creation can fail.
        FormCreate();
    } catch (...) {
        // Undone before the exception leaves, so a window about to be destroyed by the unwinding
        // neither filters events nor stays in fMMenu.
        qApp->removeEventFilter(this);
        fMMenu = nullptr;
        throw;
    }
}

// The filter goes first so no event reaches a window being destroyed.
TfMMenu::~TfMMenu()
{
    qApp->removeEventFilter(this);
    try {
        // Saves the geometry in the INI file; any failure is swallowed, since nothing may escape a
        // destructor.
        grava_coordenadas();
    } catch (...) {
    }
    // The global may point to another window by now; only its own pointer is cleared.
    if (fMMenu == this)
        fMMenu = nullptr;
}

// ---------------------------------------------------------------------------
// Building the window

void TfMMenu::buildPanels()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pn_central"));
    setCentralWidget(central);

    // First run.
    pn_First = panel(central, "pn_First");
    GroupBox1 = new QGroupBox(QStringLiteral("Base de dados"), pn_First);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ed_HOST = new QLineEdit(GroupBox1);
    ed_HOST->setObjectName(QStringLiteral("ed_HOST"));
    ed_DATABASEFILE = new QLineEdit(GroupBox1);
    ed_DATABASEFILE->setObjectName(QStringLiteral("ed_DATABASEFILE"));
    auto* firstForm = new QFormLayout(GroupBox1);
    auto* lblHost = new QLabel(QStringLiteral("&Host:"), GroupBox1);
    lblHost->setBuddy(ed_HOST);
    auto* lblArquivo = new QLabel(QStringLiteral("Arqui&vo:"), GroupBox1);
    lblArquivo->setBuddy(ed_DATABASEFILE);
    firstForm->addRow(lblHost, ed_HOST);
    firstForm->addRow(lblArquivo, ed_DATABASEFILE);
    btn_Iniciar = new QPushButton(QStringLiteral("Iniciar configur&ação"), pn_First);
    btn_Iniciar->setObjectName(QStringLiteral("btn_Iniciar"));
    auto* firstLayout = new QVBoxLayout(pn_First);
    firstLayout->addWidget(GroupBox1);
    firstLayout->addWidget(btn_Iniciar, 0, Qt::AlignRight);
    // pn_First and pn_Signin sit on the central widget outside its layout; resiza_pnLogin places
    // them by hand using these fixed sizes.
    pn_First->setFixedSize(460, 170);

    // Login.
    pn_Signin = panel(central, "pn_Signin");
    ed_DS_EMAIL = new QLineEdit(pn_Signin);
    ed_DS_EMAIL->setObjectName(QStringLiteral("ed_DS_EMAIL"));
    ed_DS_SENHA = new QLineEdit(pn_Signin);
    ed_DS_SENHA->setObjectName(QStringLiteral("ed_DS_SENHA"));
    ed_DS_SENHA->setEchoMode(QLineEdit::Password);
    btn_Acessar = new QPushButton(QStringLiteral("Acess&ar"), pn_Signin);
    btn_Acessar->setObjectName(QStringLiteral("btn_Acessar"));
    btn_recuperarsenha = new QToolButton(pn_Signin);
    btn_recuperarsenha->setObjectName(QStringLiteral("btn_recuperarsenha"));
    // The "&h" gives Alt+H, the key the tooltip names and the menu's Recuperar senha item also
    // uses.
    btn_recuperarsenha->setText(QStringLiteral("Esqueci min&ha senha"));
    btn_recuperarsenha->setToolTip(QStringLiteral(" Clique para receber sua senha por email  (Alt+H) "));
    btn_recuperarsenha->setAutoRaise(true);
    // Made without a parent; signinLayout takes it below.
    auto* signinForm = new QFormLayout;
    auto* lblEmail = new QLabel(QStringLiteral("&Email:"), pn_Signin);
    lblEmail->setBuddy(ed_DS_EMAIL);
    auto* lblSenha = new QLabel(QStringLiteral("&Senha:"), pn_Signin);
    lblSenha->setBuddy(ed_DS_SENHA);
    signinForm->addRow(lblEmail, ed_DS_EMAIL);
    signinForm->addRow(lblSenha, ed_DS_SENHA);
    auto* signinButtons = new QHBoxLayout;
    signinButtons->addWidget(btn_recuperarsenha);
    signinButtons->addStretch();
    signinButtons->addWidget(btn_Acessar);
    auto* signinLayout = new QVBoxLayout(pn_Signin);
    signinLayout->addLayout(signinForm);
    signinLayout->addLayout(signinButtons);
    pn_Signin->setFixedSize(380, 130);

    // Toolbars of the logged-in screen.
    pn_tb_left = panel(central, "pn_tb_left");
    btn_novaentrada = toolButton(pn_tb_left, "btn_novaentrada", Icons::General::novaEntrada,
                                 QStringLiteral(" Lançar uma nova entrada de veículo (Alt+N) "));
    // Alt+N on the button; the logged-in menu's item runs the same handler with F4.
    btn_novaentrada->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    auto* leftLayout = new QHBoxLayout(pn_tb_left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    leftLayout->addWidget(btn_novaentrada);

    pn_top_central = panel(central, "pn_top_central");

    pn_tb_top_right = panel(central, "pn_tb_top_right");
    btn_veiculos = toolButton(pn_tb_top_right, "btn_veiculos", Icons::General::veiculos,
                              QStringLiteral(" Cadastro de veiculos  (Shift+Ctrl+V) "));
    btn_clientes = toolButton(pn_tb_top_right, "btn_clientes", Icons::General::clientes,
                              QStringLiteral(" Cadastro de clientes (Shift+Ctrl+C) "));
    // Classes and services buttons have no tooltip.
    btn_classcargs = toolButton(pn_tb_top_right, "btn_classcargs", Icons::General::classesCarga, QString());
    btn_servicos = toolButton(pn_tb_top_right, "btn_servicos", Icons::General::servicos, QString());
    auto* divider = new QFrame(pn_tb_top_right);
    divider->setFrameShape(QFrame::VLine);
    auto* rightLayout = new QHBoxLayout(pn_tb_top_right);
    rightLayout->setContentsMargins(2, 2, 2, 2);
    rightLayout->addWidget(btn_veiculos);
    rightLayout->addWidget(divider);
    rightLayout->addWidget(btn_clientes);
    rightLayout->addWidget(btn_classcargs);
    rightLayout->addWidget(btn_servicos);

    auto* topRow = new QHBoxLayout;
    topRow->addWidget(pn_tb_left);
    // The central top panel takes the row's spare width between the two toolbars.
    topRow->addWidget(pn_top_central, 1);
    topRow->addWidget(pn_tb_top_right);

    // The yard: vehicles in the yard and the day's closed movements.
    pn_Cars = panel(central, "pn_Cars");
    auto* lblPatio = new QLabel(QStringLiteral("Veículos no pátio:"), pn_Cars);
    lblPatio->setObjectName(QStringLiteral("Label2"));
    ScrollBox1 = new QScrollArea(pn_Cars);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ToolBar3 = new QWidget;
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    // The yard bar's buttons flow horizontally and wrap; setWidget reparents ToolBar3 into the
    // scroll area.
    new FlowLayout(Qt::Horizontal, ToolBar3);
    ScrollBox1->setWidget(ToolBar3);
    auto* lblDia = new QLabel(QStringLiteral("Movimentação do dia:"), pn_Cars);
    lblDia->setObjectName(QStringLiteral("Label3"));
    ScrollBox2 = new QScrollArea(pn_Cars);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setWidgetResizable(true);
    ToolBar4 = new QWidget;
    ToolBar4->setObjectName(QStringLiteral("ToolBar4"));
    // Today's exits flow vertically.
    new FlowLayout(Qt::Vertical, ToolBar4);
    ScrollBox2->setWidget(ToolBar4);
    auto* carsLayout = new QVBoxLayout(pn_Cars);
    carsLayout->addWidget(lblPatio);
    // The two scroll areas share the panel's height 3 to 2.
    carsLayout->addWidget(ScrollBox1, 3);
    carsLayout->addWidget(lblDia);
    carsLayout->addWidget(ScrollBox2, 2);

    // The ten latest finished movements.
    pn_lastmovs = panel(central, "pn_lastmovs");
    auto* lblUltimas = new QLabel(QStringLiteral("Últimas movimentações"), pn_lastmovs);
    lblUltimas->setObjectName(QStringLiteral("Label4"));
    ToolBar5 = new QWidget(pn_lastmovs);
    ToolBar5->setObjectName(QStringLiteral("ToolBar5"));
    btn_todas = new QToolButton(ToolBar5);
    btn_todas->setObjectName(QStringLiteral("btn_todas"));
    btn_todas->setText(QStringLiteral("todas"));
    btn_todas->setAutoRaise(true);
    auto* tb5Layout = new QHBoxLayout(ToolBar5);
    tb5Layout->setContentsMargins(0, 0, 0, 0);
    tb5Layout->addWidget(btn_todas);
    // Columns: movement id, exit, plate, client, upload mark.
    sg1 = new QTableWidget(0, 5, pn_lastmovs);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->horizontalHeader()->setVisible(false);
    sg1->verticalHeader()->setVisible(false);
    sg1->verticalHeader()->setDefaultSectionSize(22);
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1->setAlternatingRowColors(true);
    // The columns are narrow: a small font, and texts cut at the cell's edge
    // rather than shortened with an ellipsis.
    QFont gridFont = sg1->font();
    gridFont.setPointSize(8);
    sg1->setFont(gridFont);
    sg1->setTextElideMode(Qt::ElideNone);
    sg1->setWordWrap(false);
    sg1->setItemDelegate(new Sg1Delegate(sg1));
    // Lets the header take the form's narrow widths, such as 23 for the mark column.
    sg1->horizontalHeader()->setMinimumSectionSize(0);
    auto* lastTop = new QHBoxLayout;
    lastTop->addWidget(lblUltimas);
    lastTop->addStretch();
    lastTop->addWidget(ToolBar5);
    auto* lastLayout = new QVBoxLayout(pn_lastmovs);
    lastLayout->addLayout(lastTop);
    lastLayout->addWidget(sg1);
    // The columns are fitted with no client names yet, so pn_lastmovs has a fixed width before any
    // data loads.
    ajustaColunasUltimas({});

    auto* middleRow = new QHBoxLayout;
    middleRow->addWidget(pn_Cars, 1);
    // No stretch for pn_lastmovs: its width is the fixed one ajustaColunasUltimas sets; pn_Cars
    // takes the rest.
    middleRow->addWidget(pn_lastmovs);

    // Message line and status bar.
    pn_Bottom = panel(central, "pn_Bottom");
    pn_Bottom->setFrameShape(QFrame::NoFrame);
    auto* msgRow = new QWidget(pn_Bottom);
    msgRow->setFixedHeight(22);
    lbl_msg = new QLabel(msgRow);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    auto* msgLayout = new QHBoxLayout(msgRow);
    msgLayout->setContentsMargins(6, 0, 6, 0);
    msgLayout->addWidget(lbl_msg);
    // Nine panels; buildStatusBar sizes them from kPanelWidths.
    StatusBar1 = new PanelStatusBar(9, pn_Bottom);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    auto* bottomLayout = new QVBoxLayout(pn_Bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    bottomLayout->addWidget(msgRow);
    bottomLayout->addWidget(StatusBar1);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(topRow);
    layout->addLayout(middleRow, 1);
    layout->addWidget(pn_Bottom);

    // Every screen starts hidden; refresha_tela_inicial shows those estado_tela calls for.
    for (QWidget* w : {static_cast<QWidget*>(pn_First), static_cast<QWidget*>(pn_Signin),
                       static_cast<QWidget*>(pn_tb_left), static_cast<QWidget*>(pn_top_central),
                       static_cast<QWidget*>(pn_tb_top_right), static_cast<QWidget*>(pn_Cars),
                       static_cast<QWidget*>(pn_lastmovs)})
        w->setVisible(false);

    // Each click goes through runGuarded, so an exception from a handler ends there instead of in
    // the event loop.
    connect(btn_Iniciar, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_IniciarClick(); }); });
    connect(btn_Acessar, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_AcessarClick(); }); });
    connect(btn_recuperarsenha, &QToolButton::clicked, this,
            [this] { runGuarded([this] { mnu_stt_recuperarsenhaClick(); }); });
    connect(btn_novaentrada, &QToolButton::clicked, this, [this] { runGuarded([this] { mnu_log_novaentradaClick(); }); });
    connect(btn_veiculos, &QToolButton::clicked, this, [this] { runGuarded([this] { mnu_cad_veiClick(); }); });
    connect(btn_clientes, &QToolButton::clicked, this, [this] { runGuarded([this] { mnu_cad_cliClick(); }); });
    connect(btn_classcargs, &QToolButton::clicked, this, [this] { runGuarded([this] { mnu_cad_classcargsClick(); }); });
    connect(btn_servicos, &QToolButton::clicked, this, [this] { runGuarded([this] { mnu_cad_servClick(); }); });
    connect(btn_todas, &QToolButton::clicked, this, [this] { runGuarded([this] { mnu_show_utClick(); }); });
    // A double-click opens the selected row: sg1DblClick reads the selection, not the cell
    // clicked.
    connect(sg1, &QTableWidget::cellDoubleClicked, this, [this] { runGuarded([this] { sg1DblClick(); }); });
}

void TfMMenu::buildMenus()
{
    // The three menu bars share one host widget set as the window's menu widget; mostra_menu shows
    // only one at a time.
    m_menuHost = new QWidget(this);
    m_menuHost->setObjectName(QStringLiteral("menuHost"));
    auto* hostLayout = new QVBoxLayout(m_menuHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->setSpacing(0);

    auto makeBar = [&](const char* name) {
        auto* bar = new QMenuBar(m_menuHost);
        bar->setObjectName(QLatin1String(name));
        // Kept inside the window even where the platform has a global menu bar, so hiding a bar
        // hides its menus.
        bar->setNativeMenuBar(false);
        hostLayout->addWidget(bar);
        bar->setVisible(false);
        return bar;
    };
    // Adds an action named for lookup by action(), with an optional shortcut; an empty handler
    // leaves the item inert, and a given one runs through runGuarded.
    auto item = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& shortcut,
                       std::function<void()> handler) {
        auto* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        if (handler)
            connect(a, &QAction::triggered, this, [handler] { runGuarded(handler); });
        return a;
    };
    const auto none = std::function<void()>();
    const auto sair = [this] { mnu_log_getOutClick(); };
    const auto sobre = [this] { mnu_hlp_aboClick(); };

    mnu_first = makeBar("mnu_first");
    {
        QMenu* arquivo = mnu_first->addMenu(QStringLiteral("&Arquivo"));
        item(arquivo, "mnu_first_getOut", QStringLiteral("Sai&r"), {}, sair);
        QMenu* ajuda = mnu_first->addMenu(QStringLiteral("Aj&uda"));
        // Índice and FAQ have no handler in any of the three bars.
        item(ajuda, "mnu_first_hlp_ind", QStringLiteral("Índice"), {}, none);
        item(ajuda, "mnu_first_hlp_faq", QStringLiteral("FAQ"), {}, none);
        item(ajuda, "mnu_first_hlp_abo", QStringLiteral("Sobre"), {}, sobre);
    }

    mnu_start = makeBar("mnu_start");
    {
        QMenu* arquivo = mnu_start->addMenu(QStringLiteral("&Arquivo"));
        item(arquivo, "mnu_stt_recuperarsenha", QStringLiteral("Recuperar senha"), QKeySequence(Qt::ALT | Qt::Key_H),
             [this] { mnu_stt_recuperarsenhaClick(); });
        // The login screen's F5 item has no handler; on that screen a double-click on panel 4
        // starts a run.
        item(arquivo, "mnu_stt_refreshar", QStringLiteral("Atualizar"), QKeySequence(Qt::Key_F5), none);
        item(arquivo, "mnu_stt_logatu", QStringLiteral("Log de atualizações"), {}, none);
        arquivo->addSeparator();
        item(arquivo, "mnu_stt_getOut", QStringLiteral("Sai&r"), {}, sair);
        QMenu* ajuda = mnu_start->addMenu(QStringLiteral("Aj&uda"));
        item(ajuda, "mnu_stt_hlp_ind", QStringLiteral("Índice"), {}, none);
        item(ajuda, "mnu_stt_hlp_faq", QStringLiteral("FAQ"), {}, none);
        item(ajuda, "mnu_stt_hlp_atu", QStringLiteral("Pesquisar novas atualizações"), {}, none);
        item(ajuda, "mnu_stt_hlp_abo", QStringLiteral("Sobre"), {}, sobre);
    }

    mnu_logado = makeBar("mnu_logado");
    {
        QMenu* arquivo = mnu_logado->addMenu(QStringLiteral("&Arquivo"));
        item(arquivo, "mnu_log_novaentrada", QStringLiteral("&Nova entrada de veículo"), QKeySequence(Qt::Key_F4),
             [this] { mnu_log_novaentradaClick(); });
        item(arquivo, "mnu_log_refreshar", QStringLiteral("Atuali&zar"), QKeySequence(Qt::Key_F5),
             [this] { mnu_log_refresharClick(); });
        item(arquivo, "mnu_log_logatu", QStringLiteral("L&og de atualizações"), {}, [this] { mnu_log_logatuClick(); });
        // Present but neither shown nor enabled, with no handler.
        QAction* logout = item(arquivo, "mnu_file_logout", QStringLiteral("&Logout (sair da conta)"),
                               QKeySequence(Qt::CTRL | Qt::Key_L), none);
        logout->setVisible(false);
        logout->setEnabled(false);
        arquivo->addSeparator();
        item(arquivo, "mnu_log_getOut", QStringLiteral("Sai&r"), QKeySequence(Qt::CTRL | Qt::Key_Q), sair);

        QMenu* exibir = mnu_logado->addMenu(QStringLiteral("E&xibir"));
        item(exibir, "mnu_show_ut", QStringLiteral("Últimos lançamentos"), {}, [this] { mnu_show_utClick(); });

        QMenu* cadastro = mnu_logado->addMenu(QStringLiteral("&Cadastro"));
        item(cadastro, "mnu_cad_cli", QStringLiteral("&Clientes"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_C),
             [this] { mnu_cad_cliClick(); });
        item(cadastro, "mnu_cad_vei", QStringLiteral("&Veículos"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_V),
             [this] { mnu_cad_veiClick(); });
        item(cadastro, "mnu_cad_serv", QStringLiteral("&Serviços"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S),
             [this] { mnu_cad_servClick(); });
        QMenu* auxiliares = cadastro->addMenu(QStringLiteral("Tabelas auxiliares"));
        auxiliares->setObjectName(QStringLiteral("mnu_cad_aux"));
        item(auxiliares, "mnu_cad_classcargs", QStringLiteral("Classificações de cargas"), {},
             [this] { mnu_cad_classcargsClick(); });

        QMenu* ferramentas = mnu_logado->addMenu(QStringLiteral("&Ferramentas"));
        item(ferramentas, "mnu_tools_rep", QStringLiteral("&Relatórios"), QKeySequence(Qt::CTRL | Qt::Key_R),
             [this] { mnu_tools_repClick(); });
        // Page 0; the status bar's user panel opens page 1.
        item(ferramentas, "mnu_tools_config", QStringLiteral("Configurações"), {}, [this] { mnu_tools_configClick(0); });
        item(ferramentas, "mnu_tools_recibo", QStringLiteral("Emitir recibo avulso"), {}, none);
        item(ferramentas, "mnu_tools_trocasenha", QStringLiteral("Alterar senha"), {}, none)->setVisible(false);

        QMenu* ajuda = mnu_logado->addMenu(QStringLiteral("Aj&uda"));
        item(ajuda, "mnu_hlp_ind", QStringLiteral("Í&ndice"), {}, none);
        item(ajuda, "mnu_hlp_faq", QStringLiteral("FAQ"), {}, none);
        item(ajuda, "mnu_hlp_atu", QStringLiteral("Pesquisar novas atualizações"), {}, [this] { mnu_hlp_atuClick(); });
        item(ajuda, "mnu_hlp_abo", QStringLiteral("Sobre"), {}, sobre);
    }

    // The window takes ownership of the host and its bars.
    setMenuWidget(m_menuHost);
}

void TfMMenu::buildStatusBar()
{
    // The loop relies on kPanelWidths holding one width per panel the bar was made with, nine.
    for (int i = 0; i < StatusBar1->panelCount(); ++i)
        StatusBar1->setPanelWidth(i, kPanelWidths[i]);
    StatusBar1->setOwnerDrawn(pnProgresso, [this](QPainter& painter, const QRect& rect) {
        // Drawn from feitos_sync, the steps finished, and total_sync: the bar grows as each step
        // ends, not as it starts.
        desenha_progresso(painter, rect, feitos_sync, total_sync);
    });
    StatusBar1->setOwnerDrawn(pnOffline, [](QPainter& painter, const QRect& rect) {
        desenha_modo_offline(painter, rect);
    });
    // The bar reports the x of the double-click; StatusBar1DblClick turns it into a panel.
    connect(StatusBar1, &PanelStatusBar::doubleClicked, this,
            [this](int x) { runGuarded([this, x] { StatusBar1DblClick(x); }); });
}

// A recursive search by object name among the window's descendants; an unknown name gives null,
// which atualiza_disponiveis skips.
QAction* TfMMenu::action(const char* name) const
{
    return findChild<QAction*>(QLatin1String(name));
}

// The windows of the other subsystems open once they are registered; until
// then what opens them is there but disabled.
void TfMMenu::atualiza_disponiveis()
{
    struct Pair {
        const char* item;
        QlxWindow janela;
    };
    // Sobre appears three times, once for each menu bar.
    const Pair items[] = {
        {"mnu_first_hlp_abo", QlxWindow::Sobre},
        {"mnu_stt_hlp_abo", QlxWindow::Sobre},
        {"mnu_hlp_abo", QlxWindow::Sobre},
        {"mnu_hlp_atu", QlxWindow::VersaoUpdate},
        {"mnu_log_logatu", QlxWindow::LogAtualizacoes},
        {"mnu_log_novaentrada", QlxWindow::NovaEntrada},
        {"mnu_show_ut", QlxWindow::UltimosLancamentos},
        {"mnu_cad_cli", QlxWindow::Clientes},
        {"mnu_cad_vei", QlxWindow::Veiculos},
        {"mnu_cad_serv", QlxWindow::Servicos},
        {"mnu_cad_classcargs", QlxWindow::ClassesCarga},
        {"mnu_tools_rep", QlxWindow::Relatorios},
        {"mnu_tools_config", QlxWindow::Configuracoes},
    };
    for (const Pair& p : items)
        if (QAction* a = action(p.item))
            a->setEnabled(windowAvailable(p.janela));
    btn_novaentrada->setEnabled(windowAvailable(QlxWindow::NovaEntrada));
    btn_veiculos->setEnabled(windowAvailable(QlxWindow::Veiculos));
    btn_clientes->setEnabled(windowAvailable(QlxWindow::Clientes));
    btn_classcargs->setEnabled(windowAvailable(QlxWindow::ClassesCarga));
    btn_servicos->setEnabled(windowAvailable(QlxWindow::Servicos));
    btn_todas->setEnabled(windowAvailable(QlxWindow::UltimosLancamentos));
    const bool movimento = windowAvailable(QlxWindow::Movimento);
    // Yard buttons already built follow the movement window's availability; new ones get it in
    // ajustaBotoes.
    for (QToolButton* b : ToolBar3->findChildren<QToolButton*>())
        b->setEnabled(movimento);
    for (QToolButton* b : ToolBar4->findChildren<QToolButton*>())
        b->setEnabled(movimento);
}

// ---------------------------------------------------------------------------
// Start-up and screens

void TfMMenu::FormCreate()
{
    // 1.
    setWindowTitle(QStringLiteral("QLEX"));
    lbl_msg->clear();
    // The window's own frame shapes replace the ones panel() gave.
    for (QFrame* f : {pn_First, pn_Signin, pn_Cars, pn_lastmovs})
        f->setFrameShape(QFrame::NoFrame);

    // 2. Geometry: a key counts when it is not empty.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                          : QRect(0, 0, 1024, 768);
    // A missing key takes these defaults: top 5, left 2, the primary screen's width less 18 and
    // height less 80.
    const int top = readStationInteger(IniKeys::MainForm_Top, 5);
    const int left = readStationInteger(IniKeys::MainForm_Left, 2);
    const int width = readStationInteger(IniKeys::MainForm_Width, screen.width() - 18);
    const int height = readStationInteger(IniKeys::MainForm_Height, screen.height() - 80);
    // Read now; the version check runs only after geometry, version panel and screen are set.
    const bool verNVini = readStationFlag(IniKeys::verNVini);

    // 3.
    setMinimumSize(971, 550);
    move(left, top);
    // A stored size below 971x550 is raised to it by the minimum set above.
    resize(width, height);

    // 4.
    writeStationIni(IniKeys::vAtual, versao_compacta());
    // The version panel is sized to its text; the others keep their start widths until they get
    // text.
    StatusBar1->setPanelText(pnVersao, QStringLiteral("Versão ") + versao_exibida());
    StatusBar1->fitPanelToText(pnVersao, kPanelMargin);

    // 5.
    const int idUnidadeEstacao = readStationId();
    // FirstSync goes to the version query; verifica_versao_inicio writes it back as 0 after a
    // successful reply.
    const int firstSync = readStationInteger(IniKeys::FirstSync);

    // 6.
    StatusBar1->setPanelWidth(pnSync, 180);
    // The progress and off-line panels take no room until a run widens panel 5.
    StatusBar1->setPanelWidth(pnProgresso, 0);
    StatusBar1->setPanelWidth(pnOffline, 0);

    // 7.
    refresha_tela_inicial();
    // Nobody is logged in at start.
    id_usuario_logado = 0;

    // 8.
    if (verNVini)
        verifica_versao_inicio(idUnidadeEstacao, firstSync);

    // 9.
    refresha_tela_inicial();
    id_usuario_logado = 0;
    // A Ctrl held while the window was starting must not turn the first double-click on panel 4
    // into a full resynchronisation.
    m_ctrlHeld = false;
}

void TfMMenu::verifica_versao_inicio(int idUnidadeEstacao, int firstSync)
{
    // Without the web service the check is skipped with no message.
    if (!web_online())
        return;
    VersionReply reply;
    try {
        // Query errors and a refused reply both go to the message line; the start goes on.
        reply = consulta_versao(consulta_versao_inicio(*dm, estado_tela, idUnidadeEstacao, firstSync));
    } catch (...) {
        m_msg->showError(currentExceptionText());
        return;
    }
    if (!reply.ok) {
        m_msg->showError(reply.erro);
        return;
    }
    // Cleared only after a reply that succeeded, so a failed check sends the same FirstSync value
    // on the next start.
    writeStationIni(IniKeys::FirstSync, QStringLiteral("0"));
    if (reply.versaoAtual == versao_compacta())
        return;
    // An outdated version opens the version window at once, while the window is still being
    // created.
    if (windowAvailable(QlxWindow::VersaoUpdate)) {
        mnu_hlp_atuClick();
    } else {
        // Until the version window exists, the news shows on the message line.
        m_msg->showSuccess(QStringLiteral("Há uma nova versão disponível."));
    }
}

void TfMMenu::mostra_menu(QMenuBar* menu)
{
    // Exactly the chosen bar is visible; a null argument hides all three.
    for (QMenuBar* bar : {mnu_first, mnu_start, mnu_logado})
        bar->setVisible(bar == menu);
}

void TfMMenu::mostra_login()
{
    // Both fields start empty each time the login shows.
    ed_DS_EMAIL->clear();
    ed_DS_SENHA->clear();
    pn_First->setVisible(false);
    pn_First->setEnabled(false);
    pn_Signin->setEnabled(true);
    pn_Signin->setVisible(true);
    // Raised over the other panels of the central widget, since it lies outside the layout.
    pn_Signin->raise();
    for (QFrame* f : {pn_tb_left, pn_top_central, pn_tb_top_right, pn_Cars, pn_lastmovs})
        f->setVisible(false);
    StatusBar1->setPanelText(pnSync, kF5Texto);
    tmr_focaire->stop();
    // The e-mail field gets the focus after tmr_focaire's delay, and only if the screen is still
    // the login one by then.
    tmr_focaire->start();
}

void TfMMenu::refresha_tela_inicial()
{
    // Enablement is refreshed first, whatever the screen.
    atualiza_disponiveis();
    switch (estado_tela) {
    // First run: only the database panel and the first-run menu.
    case 0:
        ed_HOST->clear();
        ed_DATABASEFILE->clear();
        ed_HOST->setEnabled(true);
        pn_First->setEnabled(true);
        pn_First->setVisible(true);
        pn_First->raise();
        pn_Signin->setVisible(false);
        pn_Signin->setEnabled(false);
        for (QFrame* f : {pn_tb_left, pn_top_central, pn_tb_top_right}) {
            f->setVisible(false);
            f->setEnabled(false);
        }
        pn_Cars->setVisible(false);
        pn_lastmovs->setVisible(false);
        mostra_menu(mnu_first);
        StatusBar1->setPanelText(pnSync, QString());
        break;
    case 1:
        mostra_menu(mnu_start);
        // Unit, station and last-run panels, read from PARAMETRO and the INI file.
        logaire_dispositivo();
        StatusBar1->setPanelText(pnUsuario, QString());
        StatusBar1->setPanelText(pnSync, QString());
        // With syncOnStart, the run comes first from tmr_refreshaire and tmr_refreshaireTimer
        // shows the login after it; without it the login shows now.
        if (readStationFlag(IniKeys::syncOnStart)) {
            // The login panel appears once the start-up run is over.
            tmr_refreshaire->stop();
            tmr_refreshaire->start();
        } else {
            mostra_login();
        }
        break;
    case 2: {
        HourglassGuard hourglass;
        // Painting stops while panels swap; it is turned back on whether the user's e-mail and the
        // yard load or raise, and the exception goes on to the caller.
        setUpdatesEnabled(false);
        pn_First->setVisible(false);
        pn_First->setEnabled(false);
        pn_Signin->setVisible(false);
        pn_Signin->setEnabled(false);
        for (QFrame* f : {pn_tb_left, pn_top_central, pn_tb_top_right}) {
            f->setEnabled(true);
            f->setVisible(true);
        }
        pn_Cars->setVisible(true);
        pn_lastmovs->setVisible(true);
        mostra_menu(mnu_logado);
        // The user panel and the yard are read here, with the grid's first row selected.
        try {
            logaire_usr();
            refresha_ti(0);
        } catch (...) {
            setUpdatesEnabled(true);
            throw;
        }
        setUpdatesEnabled(true);
        repaint();
        break;
    }
    // Any other estado_tela changes no panel, but the visible floating panel is still re-centred.
    default:
        break;
    }
    // Runs after every switch, so the panel just shown is placed for the current size.
    resiza_pnLogin();
    StatusBar1->update();
}

void TfMMenu::tmr_refreshaireTimer()
{
    // Stopped before the run, so a run that processes events does not see the timer still active.
    tmr_refreshaire->stop();
    mnu_log_refresharClick();
    setUpdatesEnabled(false);
    mostra_login();
    resiza_pnLogin();
    setUpdatesEnabled(true);
    repaint();
}

void TfMMenu::tmr_focaireTimer()
{
    // The timer may fire after the screen has moved on; the focus is then left where it is.
    if (estado_tela == 1)
        ed_DS_EMAIL->setFocus();
    tmr_focaire->stop();
}

void TfMMenu::resiza_pnLogin()
{
    // isHidden rather than isVisible, so this works before the window itself is shown; pn_Signin
    // wins when both are shown.
    QFrame* visible = !pn_Signin->isHidden() ? pn_Signin : (!pn_First->isHidden() ? pn_First : nullptr);
    if (visible)
        visible->move(metade(width() - 20) - metade(visible->width()), metade(height() - 80) - metade(visible->height()));
    update();
}

void TfMMenu::grava_coordenadas()
{
    // The keys FormCreate reads; x() and y() include the frame, as move() does.
    writeStationIni(IniKeys::MainForm_Top, QString::number(y()));
    writeStationIni(IniKeys::MainForm_Left, QString::number(x()));
    writeStationIni(IniKeys::MainForm_Width, QString::number(width()));
    writeStationIni(IniKeys::MainForm_Height, QString::number(height()));
}

void TfMMenu::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The floating login or first-run panel stays centred as the window resizes.
    resiza_pnLogin();
}

// ---------------------------------------------------------------------------
// First run

void TfMMenu::btn_IniciarClick()
{
    PrimeiraExecucao resultado;
    {
        HourglassGuard hourglass;
        // The typed host and file go to primeira_execucao; the hourglass ends before any message
        // shows.
        resultado = primeira_execucao(*dm, ed_HOST->text(), ed_DATABASEFILE->text());
    }
    // A refusal leaves the first-run screen as it was, with the message on the line.
    if (!resultado.ok) {
        m_msg->showError(resultado.mensagem);
        return;
    }
    pn_First->setVisible(false);
    pn_First->setEnabled(false);
    repaint();
    // The first run's synchronisation runs while estado_tela is still 0; the switch to the login
    // comes after it.
    mnu_log_refresharClick();
    setUpdatesEnabled(false);
    estado_tela = 1;
    // Painting comes back on even when the switch raises, and the exception goes on to runGuarded.
    try {
        refresha_tela_inicial();
        writeStationIni(IniKeys::syncOnStart, QStringLiteral("0"));
    } catch (...) {
        setUpdatesEnabled(true);
        throw;
    }
    setUpdatesEnabled(true);
    repaint();
}

// ---------------------------------------------------------------------------
// Login

void TfMMenu::btn_AcessarClick()
{
    // Cleared first, so a refused or failed login leaves no user id behind.
    id_usuario_logado = 0;
    LoginResult resultado;
    QString erro;
    {
        HourglassGuard hourglass;
        try {
            // The error is kept and shown only after the hourglass scope ends.
            resultado = autentica_usuario(*dm, ed_DS_EMAIL->text(), ed_DS_SENHA->text());
        } catch (...) {
            erro = currentExceptionText();
        }
    }
    // Database errors and unreadable replies get an error box; refusals go to the message line
    // below.
    if (!erro.isEmpty()) {
        prompts().showError(erro);
        return;
    }
    if (!resultado.ok) {
        m_msg->showError(resultado.mensagem);
        return;
    }
    // The id is set before the switch, since refresha_tela_inicial's case 2 reads it for the user
    // panel.
    id_usuario_logado = resultado.idUsuario;
    estado_tela = 2;
    refresha_tela_inicial();
    // A login that succeeded with a warning shows it after the switch to the logged-in screen.
    if (!resultado.aviso.isEmpty())
        m_msg->showError(resultado.aviso);
}

void TfMMenu::ed_DS_EMAILKeyUp()
{
    // Only after a key that put a character in: Backspace and Delete may
    // shorten the address without it growing back.
    if (!m_emailInserted)
        return;
    // Reset on use, so one key release completes at most once per inserted character.
    m_emailInserted = false;
    const QString typed = ed_DS_EMAIL->text();
    if (typed.isEmpty())
        return;
    const QString found = completa_email(*dm, typed);
    // Example: typed "ab", found "abcde": the field shows "abcde" with "cde" selected (start 2,
    // length 3), so the next typed character replaces the suggestion.
    if (found.isEmpty() || found.size() <= typed.size())
        return;
    // The typed part keeps the user's own text; only the rest comes from the stored address.
    ed_DS_EMAIL->setText(typed + found.mid(typed.size()));
    ed_DS_EMAIL->setSelection(static_cast<int>(typed.size()), static_cast<int>(found.size() - typed.size()));
}

void TfMMenu::logaire_usr()
{
    // The panel is emptied when the user row is gone.
    StatusBar1->setPanelText(pnUsuario, email_do_usuario(*dm, id_usuario_logado));
    StatusBar1->fitPanelToText(pnUsuario, kPanelMargin);
}

void TfMMenu::logaire_dispositivo()
{
    // The unit's name comes from PARAMETRO, read through veire_parametro with its default key.
    StatusBar1->setPanelText(pnUnidade, dm->veire_parametro(ParamDefault::unitNameInStatusBar));
    StatusBar1->fitPanelToText(pnUnidade, kPanelMargin);

    const int idEstacao = readStationId();
    // Example: station 42 shows "00042-" followed by its INI name.
    StatusBar1->setPanelText(pnEstacao, QStringLiteral("%1-%2")
                                            .arg(idEstacao, 5, 10, QChar(u'0'))
                                            .arg(readStationIni(IniKeys::NM_ESTACAO)));
    StatusBar1->fitPanelToText(pnEstacao, kPanelMargin);

    // The last clean run's start, as stored in PARAMETRO.
    const QString ultima = dm->veire_parametro(ParamDefault::lastCleanRun);
    StatusBar1->setPanelText(pnAtualizacao, ultima.isEmpty() ? QStringLiteral("Sem atualizações")
                                                             : dadosAtualizadosEm(ultima));
    StatusBar1->fitPanelToText(pnAtualizacao, kPanelMargin);
}

void TfMMenu::mnu_stt_recuperarsenhaClick()
{
    TfRecuperarSenha dialog(this);
    dialog.setWindowIcon(Icons::general(Icons::General::recuperarSenha));
    dialog.setWindowTitle(QStringLiteral("RECUPERAR SENHA"));
    // Centred over this window using the dialog's own size.
    dialog.move(x() + metade(width()) - metade(dialog.width()), y() + metade(height()) - metade(dialog.height()));
    // The dialog starts with the login field's address, lower-cased and trimmed.
    dialog.ed_DS_EMAIL->setText(ed_DS_EMAIL->text().toLower().trimmed());
    dialog.exec();
}

// ---------------------------------------------------------------------------
// Yard panel and grid

void TfMMenu::ajustaColunasUltimas(const QStringList& nomes)
{
    const int largura = fitSg1Columns(*sg1, nomes);
    // The panel is as wide as the grid's columns, both grid frames and 24 pixels more.
    pn_lastmovs->setFixedWidth(largura + 2 * sg1->frameWidth() + 24);
}

void TfMMenu::refresha_ti(int linha)
{
    YardSnapshot patio;
    try {
        // A yard that cannot be read removes all yard buttons and leaves the grid's rows as they
        // were; the exception goes on to the caller.
        patio = carrega_patio(*dm);
    } catch (...) {
        // A yard that could not be read shows no vehicle.
        mostraBotoesPatio({}, {});
        throw;
    }
    // Buttons first, then the grid, with the row linha selected when it qualifies.
    mostraBotoesPatio(patio.noPatio, patio.saidasHoje);
    mostraUltimas(patio.ultimas, linha);
}

void TfMMenu::mostraBotoesPatio(const QList<YardButton>& noPatio, const QList<YardButton>& saidasHoje)
{
    // The in-yard plates use the system's fixed font in bold; the exits bar keeps the default
    // font.
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixa.setBold(true);
    ajustaBotoes(m_botoesNoPatio, noPatio, [&](int n) {
        QToolButton* button = novoBotaoPatio(ToolBar3, QStringLiteral("btn_plt_%1").arg(n), n, Icons::Yard::noPatio);
        button->setFont(fixa);
        // Each button captures its place n, not a vehicle: the click reads m_noPatio[n] when it
        // happens, and the lines below refresh that list.
        connect(button, &QToolButton::clicked, this, [this, n] { runGuarded([this, n] { abreMov(n); }); });
        return button;
    });
    ajustaBotoes(m_botoesSaidasHoje, saidasHoje, [this](int n) {
        QToolButton* button = novoBotaoPatio(ToolBar4, QStringLiteral("btn_plt_out_%1").arg(n), n, Icons::Yard::saiuHoje);
        connect(button, &QToolButton::clicked, this, [this, n] { runGuarded([this, n] { abreMovOut(n); }); });
        return button;
    });
    // The id lists are replaced after the buttons, in the same order, so place n maps to the plate
    // now shown there.
    m_noPatio = idsDosVeiculos(noPatio);
    m_saidasHoje = idsDosVeiculos(saidasHoje);
    ToolBar3->updateGeometry();
    ToolBar4->updateGeometry();
}

// A yard button's name, tag, icon, font and click depend only on its place
// in its bar, so the buttons stay from one rebuild to the next: each takes
// the plate now at its place, the places the bar gained get new buttons and
// those it lost lose theirs. Remaking every button on each rebuild cost more
// than reading the yard. The window does not give the focus back to a
// place whose vehicle may have changed.
void TfMMenu::ajustaBotoes(QList<QToolButton*>& botoes, const QList<YardButton>& veiculos,
                           const std::function<QToolButton*(int)>& novoBotao)
{
    // Surplus buttons are deleted from the end, so places 0 to size - 1 keep theirs.
    while (botoes.size() > veiculos.size())
        delete botoes.takeLast();
    // A kept button with the focus loses it, since its place may now hold another vehicle.
    if (auto* foco = qobject_cast<QToolButton*>(focusWidget()); foco && botoes.contains(foco))
        foco->clearFocus();
    // New buttons are created with their place index, which their click captures.
    while (botoes.size() < veiculos.size())
        botoes.append(novoBotao(static_cast<int>(botoes.size())));
    // Every button, kept or new, takes its plate and the movement window's availability.
    const bool movimento = windowAvailable(QlxWindow::Movimento);
    for (qsizetype n = 0; n < veiculos.size(); ++n) {
        botoes[n]->setText(literalCaption(veiculos[n].placa));
        botoes[n]->setEnabled(movimento);
    }
}

QToolButton* TfMMenu::novoBotaoPatio(QWidget* bar, const QString& name, int n, int icon)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    // The place is also stored as the button's "tag" property.
    button->setProperty("tag", n);
    button->setIcon(Icons::yard(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFixedSize(90, 25);
    // Appended to the bar's flow layout after the buttons already there.
    bar->layout()->addWidget(button);
    return button;
}

void TfMMenu::mostraUltimas(const QList<LastMovement>& ultimas, int linha)
{
    // Grid rows and m_sg1 are cleared together, so row r and m_sg1[r] stay paired.
    sg1->clearContents();
    sg1->setRowCount(0);
    m_sg1.clear();
    QStringList nomes;
    for (const LastMovement& m : ultimas) {
        const int r = sg1->rowCount();
        sg1->insertRow(r);
        // The record's six hex digits take a "#" in front; black is passed as the fallback colour.
        const QColor cor = cor_hex_para_cor(QStringLiteral("#") + m.registro.cor, QColor(Qt::black));
        const QString textos[] = {m.id, m.saida, m.placa, m.cliente, QString()};
        for (int c = 0; c < 5; ++c) {
            auto* cell = new QTableWidgetItem(textos[c]);
            cell->setForeground(cor);
            // Only the mark column carries the icon role.
            if (c == 4)
                cell->setData(kIconRole, marcaUpload(m.registro.opChangedL));
            sg1->setItem(r, c, cell);
        }
        m_sg1.append(m.registro);
        // The client names shown decide the client column's width below.
        nomes.append(m.cliente);
    }
    // The panel's fixed width follows the names now in the grid.
    ajustaColunasUltimas(nomes);
    if (sg1->rowCount() > linha + 1)
        sg1->selectRow(linha);
}

void TfMMenu::abreMovimento(qint64 idMovimento, int linhaGrade)
{
    // Whichever list offered it: a list read earlier may still hold a
    // movement deleted since, here or at another station.
    if (movimentoExcluido(*dm, idMovimento)) {
        m_msg->showError(QString::fromUtf8(kMovimentoExcluido));
        return;
    }
    // The movement window gets the id as an int and 0; std::nullopt comes back when it is not
    // registered.
    const auto gravou = abreModal(QlxWindow::Movimento, OpenRequest{static_cast<int>(idMovimento), 0}, [this](QDialog* d) {
        d->setWindowTitle(QStringLiteral("MOVIMENTAÇÃO DE VEÍCULO"));
        d->move(x() + 5, y() + 78);
    });
    // Only a save reloads the yard, passing the grid row it was opened from.
    if (gravou.value_or(false))
        refresha_ti(linhaGrade);
}

void TfMMenu::abreMov(int tag)
{
    // A place outside the current list does nothing.
    if (tag < 0 || tag >= m_noPatio.size())
        return;
    // Yard buttons reload with the grid's first row.
    abreMovimento(m_noPatio[tag].idMovimento, 0);
}

void TfMMenu::abreMovOut(int tag)
{
    if (tag < 0 || tag >= m_saidasHoje.size())
        return;
    abreMovimento(m_saidasHoje[tag].idMovimento, 0);
}

void TfMMenu::sg1DblClick()
{
    // Single selection: at most one row.
    const QModelIndexList selected = sg1->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int linha = selected.first().row();
    // The row must also be in m_sg1, the records paired with the grid rows.
    if (linha < 0 || linha >= m_sg1.size())
        return;
    abreMovimento(m_sg1[linha].idMovimento, linha);
}

// ---------------------------------------------------------------------------
// Synchronisation

bool TfMMenu::mm_refreshaWeb()
{
    // Without a registered engine runSync returns the default outcome: ok, and no update asked
    // for.
    const SyncOutcome outcome = runSync(*this);
    // Kept for mnu_log_refresharClick, which opens the version window after the run when it is
    // set.
    m_atualizarVersao = outcome.atualizarVersao;
    return outcome.ok;
}

void TfMMenu::mnu_log_refresharClick()
{
    // Called from the menu, the status bar, the first run, the start-up timer
    // and the exit: nothing it raises may reach them (the exit must still
    // back up, the start-up must still show the login).
    // A second F5 or the start-up timer while a run is under way (its
    // progress repaint may process events) must not start a run inside it.
    if (m_syncEmAndamento)
        return;
    // Set before anything can process events, so a re-entrant call from the progress repaint
    // returns at the check above.
    m_syncEmAndamento = true;
    // Cleared on every way out of this function, the early return included.
    const auto fimDaExecucao = qScopeGuard([this] { m_syncEmAndamento = false; });
    m_atualizarVersao = false;
    std::optional<QString> erro;
    {
        HourglassGuard hourglass;
        try {
            // A run that succeeds reloads the yard; a failed run keeps the old yard and shows the
            // message line.
            if (mm_refreshaWeb())
                refresha_ti(0);
            else
                m_msg->showError(QStringLiteral("HOUVE FALHA NA ATUALIZAÇÃO"));
        } catch (...) {
            erro = currentExceptionText();
        }
    }
    // The box shows after the hourglass ends.
    if (erro)
        prompts().showError(*erro);
    // Deferred with a zero-delay single shot, so fechaAposSincronizacao runs from the event loop
    // after the present caller has returned; the version window is not offered then.
    if (m_fechamentoAdiado) {
        // The close asked for during the run goes on once the caller of this
        // run (the exit itself, perhaps) has finished with it.
        QTimer::singleShot(0, this, [this] { fechaAposSincronizacao(); });
        return;
    }
    // The version window opens once the run is over, guarded separately.
    if (m_atualizarVersao)
        runGuarded([this] { mnu_hlp_atuClick(); });
}

// ---------------------------------------------------------------------------
// Status bar

void TfMMenu::StatusBar1DblClick(int x)
{
    // The x of the double-click picks the panel.
    switch (StatusBar1->panelAt(x)) {
    case pnVersao:
        mnu_hlp_aboClick();
        break;
    case pnUsuario:
        // The user panel opens the settings at page 1, and only when logged in.
        if (estado_tela == 2)
            mnu_tools_configClick(1);
        break;
    case pnSync:
        // Nothing happens on the first-run screen.
        if (estado_tela < 1)
            break;
        // Without Ctrl, an ordinary run.
        if (!m_ctrlHeld) {
            mnu_log_refresharClick();
            break;
        }
        // With Ctrl and a confirmation: the watermark goes back and the station's pending steps
        // are dropped before the run, so it downloads everything.
        if (prompts().askYesNo(QStringLiteral("PROCESSAR ATUALIZAÇÃO COMPLETA"),
                               QStringLiteral("Esta ação irá executar o sincronismo das informações web de forma "
                                              "COMPLETA.\rEste processo poderá ser demorado.\r\rConfirma?"))) {
            m_ctrlHeld = false;
            prepara_sincronismo_completo(*dm, readStationId());
            // A blocking pause on the main thread; nothing paints during it, and the window is
            // repainted after it.
            QThread::msleep(timings().fullResyncPauseMs);
            repaint();
            mnu_log_refresharClick();
        }
        // Cleared whether or not the user confirmed; a Ctrl release while the box had the focus
        // belongs to another window and is not tracked.
        m_ctrlHeld = false;
        break;
    case pnAtualizacao:
        // The updates log opens from the login and logged-in screens.
        if (estado_tela >= 1)
            mnu_log_logatuClick();
        break;
    default:
        break;
    }
}

void TfMMenu::Timer1_sb_pn4_rstTimer()
{
    // Started by a clean run's end; puts the F5 text back on panel 4 after statusResetMs.
    StatusBar1->setPanelText(pnSync, kF5Texto);
    StatusBar1->repaint();
    Timer1_sb_pn4_rst->stop();
}

// ---------------------------------------------------------------------------
// Openers

void TfMMenu::abreLista(QlxWindow janela)
{
    // Title, icon and whether to load come from aparenciaDaLista.
    const AparenciaLista aparencia = aparenciaDaLista(janela);
    // A window without load (Relatorios) gets std::nullopt as its request; an unregistered window
    // gives std::nullopt back.
    const auto alterou = abreModal(
        janela, aparencia.carregaLista ? std::optional<OpenRequest>(OpenRequest{}) : std::nullopt, [&](QDialog* d) {
            d->setWindowTitle(aparencia.caption);
            d->setWindowIcon(Icons::general(aparencia.icon));
            d->move(x() + 2, y() + 77);
        });
    // Only the last-entries list reloads the yard when it reports a change.
    if (janela == QlxWindow::UltimosLancamentos && alterou.value_or(false))
        refresha_ti(0);
}

std::optional<bool> TfMMenu::abreModal(QlxWindow janela, const std::optional<OpenRequest>& carga,
                                       const std::function<void(QDialog*)>& prepara)
{
    std::unique_ptr<OpenedWindow> w;
    {
        HourglassGuard hourglass;
        // An unregistered window returns null; the caller then gets std::nullopt and nothing
        // shows.
        w = createWindow(janela, this);
        if (!w)
            return std::nullopt;
        // The caller's title, icon and position are set before the load.
        prepara(w->dialog());
        if (carga)
            w->load(*carga);
        // What the load changed does not count; changed() reports only what happened during
        // exec().
        w->clearChanged();
    }
    // exec() runs after the hourglass scope has ended, so the dialog shows with the normal
    // pointer.
    w->dialog()->exec();
    return w->changed();
}

void TfMMenu::mnu_tools_configClick(int pagina)
{
    // The settings need a logged user; without one the message line says so.
    if (id_usuario_logado == 0) {
        m_msg->showError(QStringLiteral("ERRO: USUÁRIO NÃO LOGADO"));
        return;
    }
    // Pages above 100 open page 0: 150 opens 0, 1 opens 1.
    const auto aplicou = abreModal(QlxWindow::Configuracoes, OpenRequest{0, pagina > 100 ? 0 : pagina}, [this](QDialog* d) {
        d->setWindowTitle(QStringLiteral("CONFIGURAÇÕES"));
        d->move(x() + 2, y() + 77);
        d->setWindowIcon(Icons::general(Icons::General::servicos));
    });
    // Applied settings only repaint the window.
    if (aplicou.value_or(false))
        update();
}

void TfMMenu::mnu_hlp_aboClick()
{
    // An empty request; the result is not used.
    abreModal(QlxWindow::Sobre, OpenRequest{}, [this](QDialog* d) {
        d->setWindowIcon(Icons::general(Icons::General::sobre));
        // Centred over this window, wherever it stands.
        d->move(x() + metade(width()) - metade(d->width()), y() + 120);
    });
}

void TfMMenu::mnu_hlp_atuClick()
{
    // Opened 10 pixels right and 77 down from the window's corner, with an empty request.
    abreModal(QlxWindow::VersaoUpdate, OpenRequest{}, [this](QDialog* d) {
        d->setWindowIcon(Icons::general(Icons::General::versao));
        d->move(x() + 10, y() + 77);
    });
}

void TfMMenu::mnu_log_logatuClick()
{
    abreModal(QlxWindow::LogAtualizacoes, OpenRequest{}, [this](QDialog* d) {
        // Centred on the screen that holds this window, not over the window; 1024x768 when there
        // is no screen.
        const QRect tela = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
        d->move(metade(tela.width()) - metade(d->width()), metade(tela.height()) - metade(d->height()));
    });
}

// A saved new entry reloads the yard with the grid's first row selected.
void TfMMenu::mnu_log_novaentradaClick()
{
    // The wizard places its own dialogs.
    if (abreModal(QlxWindow::NovaEntrada, OpenRequest{}, [](QDialog*) {}).value_or(false))
        refresha_ti(0);
}

// ---------------------------------------------------------------------------
// Exit

void TfMMenu::encerra(int exitCode)
{
    // Set first, so the closeEvent that the end brings accepts at once, with no second sync or
    // backup.
    m_closing = true;
    // The signal goes out before the program's end is requested.
    emit terminateRequested(exitCode);
    requestProgramEnd(exitCode);
}

void TfMMenu::closeOnRequest()
{
    // Asked again while the first close still runs (a box of the backup
    // waiting for an answer): every loop ends now, and the close finishes.
    if (m_closeRequested) {
        // A second request ends every running loop at once.
        requestProgramEnd(0);
        return;
    }
    m_closeRequested = true;
    // close() runs closeEvent, which may sync, back up and call encerra; when it did not
    // (first-run or login screen, or a deferred close) the end is requested here.
    close();
    // The login and first-run screens close without asking for the end; a
    // box left open over the window would keep the program alive.
    if (!m_closing && !m_fechamentoAdiado)
        encerra(0);
}

void TfMMenu::fechaAposSincronizacao()
{
    // m_fechamentoAdiado is still set, so closeEvent skips the quit-time sync but still backs up
    // when logged in.
    close();
    if (!m_closing)
        encerra(0);
}

void TfMMenu::gera_backup()
{
    // Whatever goes wrong is shown, and the program still ends: the user is
    // never kept in the program by a backup that cannot run.
    try {
        // gbak opens the database file itself, which the embedded engine
        // allows only once this program has let it go.
        dm->closeAttachment();
        ::gera_backup();
    } catch (...) {
        // Shown in a box; the caller still ends the program.
        prompts().showError(currentExceptionText());
    }
}

void TfMMenu::mnu_log_getOutClick()
{
    try {
        // The disconnect's failures are swallowed; the exit goes on.
        dm->desconectaire();
    } catch (...) {
    }
    // Only a logged-in exit syncs (when syncOnQuit) and backs up; the other screens just end.
    if (estado_tela == 2) {
        bool sincroniza = false;
        try {
            // A flag that cannot be read is shown, and the exit goes on without the sync.
            sincroniza = readStationFlag(IniKeys::syncOnQuit);
        } catch (...) {
            prompts().showError(currentExceptionText());
        }
        if (sincroniza) {
            // Runs before the backup, which detaches the database.
            mnu_log_refresharClick();
            repaint();
        }
        HourglassGuard hourglass;
        // The backup runs under the hourglass.
        gera_backup();
    }
    // After this, closeEvent sees m_closing and lets the window go.
    encerra(0);
}

void TfMMenu::closeEvent(QCloseEvent* event)
{
    // Closes that follow encerra pass straight through.
    if (m_closing) {
        event->accept();
        return;
    }
    if (m_syncEmAndamento) {
        // Read between two requests of a run (a termination signal, the close
        // box): the run stops at its next step boundary and the close comes
        // after it, so that the backup never takes the attachment from a step.
        m_fechamentoAdiado = true;
        // The window stays open; fechaAposSincronizacao closes it once the run returns.
        event->ignore();
        return;
    }
    // On the first-run and login screens the window closes with no sync or backup.
    if (estado_tela != 2) {
        event->accept();
        return;
    }
    // Whatever fails here is shown, and the backup still runs: the close box
    // never raises into the event loop. A close that waited for a run does
    // not start another one.
    runGuarded([this] {
        // A close that waited for a run does not start the quit-time sync; a fresh one does when
        // syncOnQuit is set.
        if (!m_fechamentoAdiado && readStationFlag(IniKeys::syncOnQuit))
            mnu_log_refresharClick();
    });
    // Runs even when the sync failed, since runGuarded showed that failure and returned.
    gera_backup();
    // encerra sets m_closing before the close is accepted.
    encerra(0);
    event->accept();
}

// ---------------------------------------------------------------------------
// Keys

void TfMMenu::FormKeyDown(int key)
{
    // Tracked only off the first-run screen; with it held, a double-click on panel 4 asks for a
    // full resynchronisation.
    if (key == Qt::Key_Control && estado_tela > 0)
        m_ctrlHeld = true;
}

void TfMMenu::FormKeyUp(int key)
{
    if (key == Qt::Key_Control && estado_tela > 0)
        m_ctrlHeld = false;
}

void TfMMenu::FormActivate()
{
    // A Ctrl released while another window had the focus is never seen here, so activation clears
    // the flag.
    m_ctrlHeld = false;
}

bool TfMMenu::event(QEvent* event)
{
    // Activation clears the Ctrl state before the base class handles the event.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

bool TfMMenu::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only key presses and releases are looked at; every other event goes to the base class.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);

    // The window sees every key of its own widgets first (its key preview).
    // A key that travels up the parents is seen once per receiver; setting
    // and clearing the flag twice does no harm.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only widgets whose top-level window is this one feed the Ctrl state; dialogs' keys do not.
    if (widget && widget->window() == this) {
        if (type == QEvent::KeyPress)
            FormKeyDown(key->key());
        else
            FormKeyUp(key->key());
    }

    if (watched == ed_DS_EMAIL || watched == ed_DS_SENHA) {
        if (type == QEvent::KeyPress) {
            // Any key pressed in the two fields clears the message line, so a refusal's text goes
            // once the user types again.
            m_msg->clear();
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter in the e-mail field clicks the button, whose connection runs the guarded
                // handler; in the password field the handler is called directly, also guarded.
                if (watched == ed_DS_EMAIL)
                    btn_Acessar->click();
                else
                    runGuarded([this] { btn_AcessarClick(); });
                // Enter is consumed in both fields.
                return true;
            }
            // Escape is swallowed in both fields and goes no further.
            if (key->key() == Qt::Key_Escape)
                return true;
            // Records whether this press typed a printable character; the release that follows
            // then completes the address.
            if (watched == ed_DS_EMAIL)
                m_emailInserted = !key->text().isEmpty() && key->text().front().isPrint();
        } else if (watched == ed_DS_EMAIL) {
            // Every release in the e-mail field tries completion; ed_DS_EMAILKeyUp returns at once
            // unless the last press inserted.
            runGuarded([this] { ed_DS_EMAILKeyUp(); });
        }
        // false: the field itself still receives the key.
        return false;
    }

    // Ctrl+Enter on the grid opens the selected row as a double-click does; Enter without Ctrl
    // goes on to the grid.
    if (watched == sg1 && type == QEvent::KeyPress
        && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & Qt::ControlModifier)) {
        runGuarded([this] { sg1DblClick(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
