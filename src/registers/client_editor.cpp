/*
 * Builds and drives the client editor, a RecordEditor for one client document with its phones,
 * e-mails, addresses and, in the variant built with vehicles, its linked vehicles. The constructor
 * lays out the form through buildForm, which also builds the top bar, the contact panel, the
 * optional vehicle panel and the menu. It then resets the form through FormCreate. load_info reads
 * the document in txt_json_reg through leCliente and fills the controls and contact rows. Saving
 * runs leFormulario, verificaCliente, the text-length check, the web check and then gravaNaWeb,
 * whose callback writes the local rows through gravaCliente; only a successful store sets gravou
 * and accepts.
 */
#include "registers/client_editor.h"
#include "core/timings.h"

#include "core/param_keys.h"
#include "core/u_dm.h"
#include "registers/web_first_store.h"
#include "ui/date_edit.h"
#include "ui/edit_width.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/key_filter_binding.h"
#include "ui/memo_edit.h"
#include "ui/message_line.h"
#include "web/web_probe.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The preferred name's width for a person, beside the sex, and for a company.
constexpr int kLarguraPreferidoPF = 200;
constexpr int kLarguraPreferidoPJ = 264;

// Sets the Qt object name and returns the same pointer, so a widget is created, named and assigned
// in one expression.
template <typename W>
W* nomeado(W* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}

// Puts one auto-raised 16-pixel tool button in its own toolbar. The button comes back through the
// reference, which sets the caller's member. The bar is returned so it can be disabled and hidden
// as a whole, as aplicaSomenteLeitura does.
QToolBar* barraDeUmBotao(QWidget* pai, const char* nomeBarra, QToolButton*& botao, const char* nomeBotao, int icone,
                         const QString& dica)
{
    auto* barra = nomeado(new QToolBar(pai), nomeBarra);
    barra->setIconSize(QSize(16, 16));
    botao = nomeado(new QToolButton(barra), nomeBotao);
    botao->setIcon(Icons::general(icone));
    botao->setToolTip(dica);
    botao->setAutoRaise(true);
    barra->addWidget(botao);
    return barra;
}

} // namespace

ClientEditor::ClientEditor(bool comVeiculos, QWidget* owner)
    : RecordEditor(owner)
    , m_comVeiculos(comVeiculos)
{
    // buildForm must come first: FormCreate uses controls it creates, such as pnChooseCity,
    // lbl_classcli and op_PF.
    buildForm();
    FormCreate();
}

QWidget* ClientEditor::barraSuperior()
{
    Panel1 = nomeado(new QWidget(this), "Panel1");
    auto* h = new QHBoxLayout(Panel1);
    h->setContentsMargins(0, 0, 0, 0);
    st_ID = criaRotuloId(Panel1);
    st_ID->setMinimumWidth(56);
    op_PF = nomeado(new QRadioButton(QStringLiteral("P&F"), Panel1), "op_PF");
    op_PF->setToolTip(QStringLiteral(" Tipo de cadastro: PF (Pessoa Física) "));
    op_PF->setChecked(true);
    op_PJ = nomeado(new QRadioButton(QStringLiteral("P&J"), Panel1), "op_PJ");
    op_PJ->setToolTip(QStringLiteral(" Tipo de cadastro: PJ (Pessoa Jurídica) "));
    chk_Cli = nomeado(new QCheckBox(QStringLiteral("&Cliente"), Panel1), "chk_Cli");
    chk_For = nomeado(new QCheckBox(QStringLiteral("Fornecedor"), Panel1), "chk_For");
    chk_showVal = nomeado(new QCheckBox(QStringLiteral("Mostrar valores"), Panel1), "chk_showVal");
    chk_showVal->setToolTip(QStringLiteral(" Sinaliza se os valores devem ou não ser mostrados no ticket "));
    chk_showVal->setChecked(true);
    tb_atina = nomeado(new QWidget(Panel1), "tb_atina");
    auto* barraStatus = new QHBoxLayout(tb_atina);
    barraStatus->setContentsMargins(0, 0, 0, 0);
    barraStatus->setSpacing(0);
    // Each status button is checkable and shows its text beside its icon. The icons are not set
    // here but by btn_atiClick, from the checked state.
    auto status = [this, barraStatus](const char* nome, const QString& texto, const QString& dica) {
        auto* b = nomeado(new QToolButton(tb_atina), nome);
        b->setText(texto);
        b->setToolTip(dica);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        barraStatus->addWidget(b);
        return b;
    };
    btn_ati = status("btn_ati", QStringLiteral("ativo"), QStringLiteral(" Clique para ativar este usuário "));
    btn_ina = status("btn_ina", QStringLiteral("inativo"), QStringLiteral(" Clique para desativar este usuário "));
    // The exclusive group, with ativo checked at the start, keeps one of the two checked. Both
    // buttons run btn_atiClick, which only redraws the icons and the menu text.
    auto* grupo = new QButtonGroup(this);
    grupo->setExclusive(true);
    grupo->addButton(btn_ati);
    grupo->addButton(btn_ina);
    btn_ati->setChecked(true);
    connect(btn_ati, &QToolButton::clicked, this, &ClientEditor::btn_atiClick);
    connect(btn_ina, &QToolButton::clicked, this, &ClientEditor::btn_atiClick);
    // Both radio buttons run op_PFClick, which reads op_PF and relabels the whole form.
    connect(op_PF, &QRadioButton::clicked, this, &ClientEditor::op_PFClick);
    connect(op_PJ, &QRadioButton::clicked, this, &ClientEditor::op_PFClick);

    h->addWidget(st_ID);
    h->addWidget(op_PF);
    h->addWidget(op_PJ);
    h->addSpacing(4);
    h->addWidget(chk_Cli);
    h->addWidget(chk_For);
    h->addWidget(chk_showVal);
    h->addStretch();
    h->addWidget(tb_atina);
    return Panel1;
}

QWidget* ClientEditor::painelContatos()
{
    sb1 = nomeado(new QScrollArea(this), "sb1");
    // The panel keeps its own size, at a fixed 548 wide, and the area scrolls it vertically only.
    sb1->setWidgetResizable(false);
    sb1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget below hands it to the scroll area.
    pnContacts = nomeado(new QWidget, "pnContacts");
    pnContacts->setFixedWidth(548);
    pnTelMail = nomeado(new QWidget(pnContacts), "pnTelMail");
    pnTel = nomeado(new QWidget(pnTelMail), "pnTel");
    pnMail = nomeado(new QWidget(pnTelMail), "pnMail");
    pnEnde = nomeado(new QWidget(pnContacts), "pnEnde");
    tb_btn_add_tel = barraDeUmBotao(pnTel, "tb_btn_add_tel", btn_add_tel, "btn_add_tel", 89,
                                    QStringLiteral(" Adicionar um telefone"));
    tb_btn_add_mail = barraDeUmBotao(pnMail, "tb_btn_add_mail", btn_add_mail, "btn_add_mail", 90,
                                     QStringLiteral(" Adicionar um email"));
    tb_btn_add_ende = barraDeUmBotao(pnEnde, "tb_btn_add_ende", btn_add_ende, "btn_add_ende", 91,
                                     QStringLiteral(" Adicionar um endereço"));
    connect(btn_add_tel, &QToolButton::clicked, this, &ClientEditor::btn_add_telbakClick);
    connect(btn_add_mail, &QToolButton::clicked, this, &ClientEditor::btn_add_mailClick);
    connect(btn_add_ende, &QToolButton::clicked, this, &ClientEditor::btn_add_endeClick);
    sb1->setWidget(pnContacts);
    return sb1;
}

QWidget* ClientEditor::painelVeiculos()
{
    pn_Veics = nomeado(new QWidget(this), "pn_Veics");
    pn_Veics->setFixedWidth(108);
    auto* v = new QVBoxLayout(pn_Veics);
    v->setContentsMargins(2, 0, 0, 0);
    auto* rotulo = new QLabel(QStringLiteral("V&eículos:"), pn_Veics);
    sgV = nomeado(new QTableWidget(0, 1, pn_Veics), "sgV");
    sgV->horizontalHeader()->hide();
    sgV->verticalHeader()->hide();
    sgV->horizontalHeader()->setStretchLastSection(true);
    sgV->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgV->setSelectionMode(QAbstractItemView::SingleSelection);
    sgV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgV->installEventFilter(this);
    rotulo->setBuddy(sgV);
    btn_add = nomeado(new QToolButton(pn_Veics), "btn_add");
    btn_add->setIcon(Icons::general(Icons::General::novo));
    btn_add->setToolTip(QStringLiteral(" Associa um veículo para este cliente (Alt+N) "));
    btn_add->setAutoRaise(true);
    // The button goes through runGuarded to mnu_arq_addClick, as the Alt+N action does in
    // buildMenu.
    connect(btn_add, &QToolButton::clicked, this, [this] { runGuarded([this] { mnu_arq_addClick(); }); });
    v->addWidget(rotulo);
    v->addWidget(sgV, 1);
    v->addWidget(btn_add, 0, Qt::AlignLeft);
    return pn_Veics;
}

void ClientEditor::buildMenu()
{
    auto* menu = nomeado(new QMenuBar(this), "MainMenu1");
    QMenu* arquivo = menu->addMenu(QStringLiteral("&Arquivo"));
    mnu_opt_atina = arquivo->addAction(Icons::general(125), QStringLiteral("Desativar este cliente"));
    mnu_opt_atina->setObjectName(QStringLiteral("mnu_opt_atina"));
    connect(mnu_opt_atina, &QAction::triggered, this, &ClientEditor::mnu_opt_atinaClick);
    arquivo->addSeparator();
    // Only the vehicles variant gets this action; aplicaSomenteLeitura likewise touches
    // mnu_arq_add only in that variant.
    if (m_comVeiculos) {
        mnu_arq_add = arquivo->addAction(Icons::general(Icons::General::novo), QStringLiteral("Associar um veículo..."));
        mnu_arq_add->setObjectName(QStringLiteral("mnu_arq_add"));
        mnu_arq_add->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
        connect(mnu_arq_add, &QAction::triggered, this, [this] { runGuarded([this] { mnu_arq_addClick(); }); });
        arquivo->addSeparator();
        // Also added to the window itself, so the shortcut is bound to the editor as well as to
        // the menu.
        addAction(mnu_arq_add);
    }
    mnu_arq_quit = arquivo->addAction(Icons::general(94), QStringLiteral("Fecha&r"));
    mnu_arq_quit->setObjectName(QStringLiteral("mnu_arq_quit"));
    connect(mnu_arq_quit, &QAction::triggered, this, &ClientEditor::btn_closeClick);
    // layout() is the horizontal layout buildForm already set on the window, which is why
    // buildMenu runs after it.
    layout()->setMenuBar(menu);
}

void ClientEditor::buildForm()
{
    lbl_nm = nomeado(new QLabel(this), "lbl_nm");
    ed_NM_CLIFOR = nomeado(new QLineEdit(this), "ed_NM_CLIFOR");
    ed_NM_CLIFOR->setMinimumWidth(304);
    lbl_nm_pref = nomeado(new QLabel(this), "lbl_nm_pref");
    ed_NM_CLIFOR_PREF = nomeado(new QLineEdit(this), "ed_NM_CLIFOR_PREF");
    pn_Sexo = nomeado(new QWidget(this), "pn_Sexo");
    auto* sexo = new QHBoxLayout(pn_Sexo);
    sexo->setContentsMargins(0, 0, 0, 0);
    rb_Masc = nomeado(new QRadioButton(QStringLiteral("M"), pn_Sexo), "rb_Masc");
    rb_Masc->setToolTip(QStringLiteral(" Sinalizar sexo MASCULINO "));
    rb_Fem = nomeado(new QRadioButton(QStringLiteral("F"), pn_Sexo), "rb_Fem");
    rb_Fem->setToolTip(QStringLiteral(" Sinalizar sexo FEMININO"));
    sexo->addWidget(new QLabel(QStringLiteral("Sexo"), pn_Sexo));
    sexo->addWidget(rb_Masc);
    sexo->addWidget(rb_Fem);
    lbl_cpf_cnpj = nomeado(new QLabel(this), "lbl_cpf_cnpj");
    ed_NR_CPF_CNPJ = nomeado(new QLineEdit(this), "ed_NR_CPF_CNPJ");
    // The filter reads the kind at each keystroke: the CPF rule while PF is checked, the CNPJ rule
    // otherwise. A kind change therefore needs no new filter.
    installKeyFilter(ed_NR_CPF_CNPJ, [this](const LineEditState& e, QChar k) {
        return op_PF->isChecked() ? kp_cpf(e, k) : kp_cnpj(e, k);
    });
    // Sized for a CNPJ, the longer of the two, so switching kinds never resizes the field.
    fitLineEditTo(ed_NR_CPF_CNPJ, LargestText::cnpj);
    lbl_rg_ie = nomeado(new QLabel(this), "lbl_rg_ie");
    ed_NR_RG_IE = nomeado(new QLineEdit(this), "ed_NR_RG_IE");
    lbl_dt = nomeado(new QLabel(this), "lbl_dt");
    ed_DT_NASC_FUND = nomeado(new DateEdit(this), "ed_DT_NASC_FUND");
    installKeyFilter(ed_DT_NASC_FUND);
    lbl_classcli = nomeado(new QLabel(this), "lbl_classcli");
    cb_ID_CLIFOR_CLASS_TP = nomeado(new QComboBox(this), "cb_ID_CLIFOR_CLASS_TP");
    lbl_nm->setBuddy(ed_NM_CLIFOR);
    lbl_nm_pref->setBuddy(ed_NM_CLIFOR_PREF);
    lbl_cpf_cnpj->setBuddy(ed_NR_CPF_CNPJ);
    lbl_rg_ie->setBuddy(ed_NR_RG_IE);
    // The date editor's buddy is its inner line edit, the part that takes focus.
    lbl_dt->setBuddy(ed_DT_NASC_FUND->lineEdit());
    lbl_classcli->setBuddy(cb_ID_CLIFOR_CLASS_TP);
    guardaNaColuna(ed_NM_CLIFOR, "CLIFOR", "NM_CLIFOR");
    guardaNaColuna(ed_NM_CLIFOR_PREF, "CLIFOR", "NM_CLIFOR_PREF");
    guardaNaColuna(ed_NR_CPF_CNPJ, "CLIFOR", "NR_CPF_CNPJ");
    guardaNaColuna(ed_NR_RG_IE, "CLIFOR", "NR_RG_IE");

    auto* campos = new QGridLayout;
    campos->setHorizontalSpacing(6);
    campos->setVerticalSpacing(1);
    campos->addWidget(lbl_nm, 0, 0);
    campos->addWidget(lbl_nm_pref, 0, 1);
    campos->addWidget(ed_NM_CLIFOR, 1, 0);
    // The preferred name and the sex share a column as wide as a person's
    // need: a company's preferred name, wider, takes the sex's room, and
    // nothing else of the window moves when the kind of client changes.
    auto* preferido = new QHBoxLayout;
    // Uses the grid's spacing of 6, so the width reserved below matches what the row really uses.
    preferido->setSpacing(campos->horizontalSpacing());
    preferido->addWidget(ed_NM_CLIFOR_PREF);
    preferido->addWidget(pn_Sexo);
    preferido->addStretch(1);
    campos->addLayout(preferido, 1, 1);
    // Column 1 reserves 200 + 6 + the sex panel's width hint. A company's 264-pixel field hides
    // the panel and fits in that room as long as the hint is at least 58 pixels; otherwise the
    // column grows.
    campos->setColumnMinimumWidth(1, kLarguraPreferidoPF + preferido->spacing() + pn_Sexo->sizeHint().width());
    // Column 2 is empty and takes all the spare width, so columns 0 and 1 keep their sizes.
    campos->setColumnStretch(2, 1);
    auto* docs = new QGridLayout;
    docs->setHorizontalSpacing(6);
    docs->setVerticalSpacing(1);
    docs->addWidget(lbl_cpf_cnpj, 0, 0);
    docs->addWidget(lbl_rg_ie, 0, 1);
    docs->addWidget(lbl_dt, 0, 2);
    docs->addWidget(lbl_classcli, 0, 3);
    docs->addWidget(ed_NR_CPF_CNPJ, 1, 0);
    docs->addWidget(ed_NR_RG_IE, 1, 1);
    docs->addWidget(ed_DT_NASC_FUND, 1, 2);
    docs->addWidget(cb_ID_CLIFOR_CLASS_TP, 1, 3);
    // The classification combo takes the spare width of the documents row.
    docs->setColumnStretch(3, 1);

    auto* obs = new QLabel(QStringLiteral("O&bservações:"), this);
    ed_DS_OBSERVACOES = nomeado(new MemoEdit(this), "ed_DS_OBSERVACOES");
    ed_DS_OBSERVACOES->setFixedHeight(46);
    obs->setBuddy(ed_DS_OBSERVACOES);
    guardaNaColuna(ed_DS_OBSERVACOES, "CLIFOR", "DS_OBSERVACOES");

    auto* Panel4 = nomeado(new QWidget(this), "Panel4");
    auto* rodape = new QHBoxLayout(Panel4);
    rodape->setContentsMargins(0, 0, 0, 0);
    btn_Confirma = nomeado(new QPushButton(Icons::general(81), QStringLiteral("Grav&ar"), Panel4), "btn_Confirma");
    btn_close = nomeado(new QPushButton(Icons::general(94), QStringLiteral("Fecha&r"), Panel4), "btn_close");
    btn_Confirma->setAutoDefault(false);
    btn_close->setAutoDefault(false);
    // lbl_msg and btn_Ajuda are members this method only places. The message gets ten times the
    // stretch of the gap beside it.
    rodape->addWidget(lbl_msg, 10);
    rodape->addStretch(1);
    rodape->addWidget(btn_Ajuda);
    rodape->addWidget(btn_Confirma);
    rodape->addWidget(btn_close);
    // Saving runs under runGuarded; closing calls btn_closeClick directly.
    connect(btn_Confirma, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_ConfirmaClick(); }); });
    connect(btn_close, &QPushButton::clicked, this, &ClientEditor::btn_closeClick);

    auto* principal = new QVBoxLayout;
    principal->setSpacing(3);
    principal->addWidget(barraSuperior());
    principal->addLayout(campos);
    principal->addLayout(docs);
    // The contact area takes all the spare height of the main column.
    principal->addWidget(painelContatos(), 1);
    principal->addWidget(obs);
    principal->addWidget(ed_DS_OBSERVACOES);
    principal->addWidget(Panel4);

    auto* tudo = new QHBoxLayout(this);
    tudo->setContentsMargins(6, 4, 6, 4);
    tudo->addLayout(principal, 1);
    // The vehicles variant adds its panel to the right of the main column.
    if (m_comVeiculos)
        tudo->addWidget(painelVeiculos());
    buildMenu();

    // The city chooser floats over the address rows.
    pnChooseCity = nomeado(new QWidget(this), "pnChooseCity");
    auto* escolha = new QVBoxLayout(pnChooseCity);
    escolha->setContentsMargins(0, 0, 0, 0);
    sg2 = nomeado(new QTableWidget(0, 2, pnChooseCity), "sg2");
    sg2->setHorizontalHeaderLabels({QStringLiteral("Cidade"), QStringLiteral("UF")});
    sg2->horizontalHeader()->hide();
    sg2->verticalHeader()->hide();
    sg2->setColumnWidth(0, 228);
    sg2->setColumnWidth(1, 30);
    // Rows are 22 pixels high, the figure the chooser's fixed height is built on.
    sg2->verticalHeader()->setDefaultSectionSize(22);
    sg2->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg2->setSelectionMode(QAbstractItemView::SingleSelection);
    sg2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sg2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    escolha->addWidget(sg2);
    // Two columns plus 20 for the scroll bar, and four 22-pixel rows plus 4: 228 + 30 + 20 = 278
    // wide and 4 × 22 + 4 = 92 high.
    pnChooseCity->setFixedSize(228 + 30 + 20, 4 * 22 + 4);
    // Only the row is used: the lambda takes the first argument of cellDoubleClicked and drops the
    // column.
    connect(sg2, &QTableWidget::cellDoubleClicked, this, [this](int linha) { runGuarded([this, linha] { sg2DblClick(linha); }); });

    Timer5 = nomeado(new QTimer(this), "Timer5");
    // Single shot: each start gives one Timer5Timer call, cityLookupMs later.
    Timer5->setSingleShot(true);
    Timer5->setInterval(timings().cityLookupMs);
    connect(Timer5, &QTimer::timeout, this, [this] { runGuarded([this] { Timer5Timer(); }); });

    // Entering any field hides the city chooser (entraireCampo).
    for (QWidget* w : std::initializer_list<QWidget*>{ed_NM_CLIFOR, ed_NM_CLIFOR_PREF, ed_NR_CPF_CNPJ, ed_NR_RG_IE,
                                                     ed_DT_NASC_FUND->lineEdit(), cb_ID_CLIFOR_CLASS_TP,
                                                     ed_DS_OBSERVACOES})
        w->installEventFilter(this);
}

void ClientEditor::FormCreate()
{
    // The segment is a number: "01" is segment 1 as much as "1" is.
    const bool convenio = dm->veire_parametro(ParamDefault::businessSegment).trimmed().toInt() == 1;
    lbl_classcli->setText(convenio ? QStringLiteral("Convênio:") : QStringLiteral("Classificação:"));
    // The form starts editable; load_info can switch it to read-only for an off-line document.
    defineSomenteLeitura(false);
    m_msg->clear();
    // The vehicles variant can be resized, with a minimum height of 400. The other variant has its
    // width fixed at 593.
    if (m_comVeiculos) {
        setMinimumHeight(400);
        resize(710, 540);
    } else {
        setFixedWidth(593);
        resize(593, 390);
        setMinimumHeight(390);
    }
    // The contact lists are emptied before redimensiona_contatos runs.
    fones.clear();
    mails.clear();
    endes.clear();
    redimensiona_contatos();
    veics.clear();
    mapaVeics.clear();
    // sgV is created only by painelVeiculos, hence the test.
    if (sgV)
        sgV->setRowCount(0);
    // The chooser starts hidden at its resting place over the address area.
    pnChooseCity->hide();
    pnChooseCity->move(160, 136);
    // Applies the labels of the person kind and the icons of the active state, both checked by
    // default in barraSuperior.
    op_PFClick();
    btn_atiClick();
    // Set last, after every field has its starting value.
    buscaCidadeLigada = true;
}

void ClientEditor::op_PFClick()
{
    // Everything below is derived from op_PF alone. Calling it again is harmless, and it can
    // follow a programmatic change of kind, as load_info does.
    const bool pf = op_PF->isChecked();
    lbl_nm->setText(pf ? QStringLiteral("Nome:") : QStringLiteral("Razão Social:"));
    lbl_nm_pref->setText(pf ? QStringLiteral("Nome preferência:") : QStringLiteral("Nome fantasia:"));
    lbl_cpf_cnpj->setText(pf ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"));
    lbl_rg_ie->setText(pf ? QStringLiteral("RG:") : QStringLiteral("I.E.:"));
    lbl_dt->setText(pf ? QStringLiteral("Data nascimento:") : QStringLiteral("Data fundação:"));
    ed_NM_CLIFOR->setPlaceholderText(pf ? QStringLiteral("Nome completo do cliente") : QStringLiteral("Razão social"));
    ed_NM_CLIFOR->setToolTip(pf ? QStringLiteral(" Informe o nome completo do cliente ")
                                : QStringLiteral(" Informe a razão social do cliente "));
    ed_NM_CLIFOR_PREF->setPlaceholderText(pf ? QStringLiteral("Nome preferencia (apelido)")
                                             : QStringLiteral("Nome fantasia"));
    ed_NM_CLIFOR_PREF->setToolTip(pf ? QStringLiteral(" Informe o nome de prefencia (nome abreviado ou apelido) ")
                                     : QStringLiteral(" Informe o nome fantasia (ou nome abreviado do cliente) "));
    // The field is 200 wide for a person, beside the sex, and 264 for a company, in the room the
    // hidden sex panel leaves.
    ed_NM_CLIFOR_PREF->setFixedWidth(pf ? kLarguraPreferidoPF : kLarguraPreferidoPJ);
    ed_NR_CPF_CNPJ->setPlaceholderText(pf ? QStringLiteral("Número do CPF") : QStringLiteral("Número do CNPJ"));
    ed_NR_CPF_CNPJ->setToolTip(pf ? QStringLiteral(" Informe o número do CPF (digite apenas os números) ")
                                  : QStringLiteral(" Informe o número do CNPJ (digite apenas os números) "));
    ed_NR_RG_IE->setPlaceholderText(pf ? QStringLiteral("Nº do RG") : QStringLiteral("Nº IE"));
    ed_NR_RG_IE->setToolTip(pf ? QStringLiteral(" Informe o número do RG do cliente ")
                               : QStringLiteral(" Informe o número da inscrição estadual (IE) "));
    ed_DT_NASC_FUND->setToolTip(pf ? QStringLiteral(" Informe a data de nascimento ")
                                   : QStringLiteral(" Informe a data de fundação "));
    // The panel is enabled only for a person who is also editable, so relabeling never re-enables
    // it in read-only mode.
    pn_Sexo->setEnabled(pf && !somenteLeitura);
    pn_Sexo->setVisible(pf);
}

void ClientEditor::btn_atiClick()
{
    // The menu always offers the opposite of the current state: "Desativar" while active, "Ativar"
    // while inactive.
    const bool ativo = btn_ati->isChecked();
    btn_ati->setIcon(Icons::general(ativo ? 124 : 125));
    btn_ina->setIcon(Icons::general(ativo ? 127 : 126));
    mnu_opt_atina->setText(ativo ? QStringLiteral("Desativar este cliente") : QStringLiteral("Ativar este cliente"));
    mnu_opt_atina->setIcon(Icons::general(ativo ? 125 : 124));
}

void ClientEditor::mnu_opt_atinaClick()
{
    // setChecked does not emit clicked, so btn_atiClick is called explicitly to redraw.
    if (btn_ati->isChecked())
        btn_ina->setChecked(true);
    else
        btn_ati->setChecked(true);
    btn_atiClick();
}

void ClientEditor::carregaClasses(int idClasse)
{
    // Combo index i and classes[i] describe the same class; they are rebuilt together to stay
    // aligned.
    classes.clear();
    cb_ID_CLIFOR_CLASS_TP->clear();
    for (const ClasseCliente& c : classesCliente(*dm, idClasse)) {
        cb_ID_CLIFOR_CLASS_TP->addItem(c.nome.trimmed());
        classes.append({c.id, c.status});
    }
    // Nothing is selected unless an entry's id equals idClasse; if several match, the last one
    // wins.
    cb_ID_CLIFOR_CLASS_TP->setCurrentIndex(-1);
    for (int i = 0; i < classes.size(); ++i)
        if (classes[i].ID_CLIFOR_CLASS_TP == idClasse)
            cb_ID_CLIFOR_CLASS_TP->setCurrentIndex(i);
}

void ClientEditor::load_info()
{
    // A blank or all-space document loads nothing and leaves the reset form as it is.
    if (txt_json_reg.trimmed().isEmpty())
        return;
    const ClienteDoc doc = leCliente(txt_json_reg, m_comVeiculos);
    id_registro = doc.id;
    st_ID->setText(textoId(doc.id));
    ed_NM_CLIFOR->setText(doc.nome);
    ed_NM_CLIFOR_PREF->setText(doc.preferencia);
    (doc.pj ? op_PJ : op_PF)->setChecked(true);
    op_PFClick();
    // A negative sexo leaves both buttons unchecked. Any non-zero value checks F, and 0 checks M.
    if (!doc.pj && doc.sexo >= 0)
        (doc.sexo != 0 ? rb_Fem : rb_Masc)->setChecked(true);
    chk_Cli->setChecked(doc.cli);
    chk_For->setChecked(doc.forn);
    chk_showVal->setChecked(doc.mostraValores);
    (doc.ativo ? btn_ati : btn_ina)->setChecked(true);
    // setChecked does not emit clicked, so the icons and menu text are redrawn by hand.
    btn_atiClick();
    setTextFromStart(ed_NR_CPF_CNPJ, doc.cpfCnpj);
    ed_NR_RG_IE->setText(doc.rgIe);
    ed_DT_NASC_FUND->setDate(doc.nascimento);
    carregaClasses(doc.classe);
    ed_DS_OBSERVACOES->setPlainText(doc.observacoes);
    // An off-line document opens read-only.
    somenteLeitura = doc.offLine;
    for (const ClienteFone& f : doc.fones)
        padd_tel(f.id, f.numero, f.marcador, true, false);
    for (const ClienteMail& m : doc.mails)
        padd_mail(m.id, m.email, m.marcador, true, false);
    for (const ClienteEnde& e : doc.endes)
        padd_ende(e.id, e.cep, e.logradouro, e.nro, e.complemento, e.bairro, e.cidadeUf, e.marcador, true, false);
    if (m_comVeiculos) {
        for (const ClienteVeic& v : doc.veics)
            veics.append({v.idLink, v.idVeiculo, v.placas, false});
        refresha_veics(0);
    }
    redimensiona_contatos();
    if (m_comVeiculos) {
        // With modo_tela 1 the vehicle panel is shown and enabled and the window is 710 wide. Any
        // other mode hides the panel and fixes the width at 594.
        const bool painel = modo_tela == 1;
        pn_Veics->setEnabled(painel);
        pn_Veics->setVisible(painel);
        setFixedWidth(painel ? 710 : 594);
    }
    // Controls are disabled only for a read-only document; defineSomenteLeitura runs in either
    // case.
    if (somenteLeitura)
        aplicaSomenteLeitura();
    defineSomenteLeitura(somenteLeitura);
}

void ClientEditor::aplicaSomenteLeitura()
{
    const QList<QWidget*> campos{btn_Confirma,   tb_atina,        op_PF,          op_PJ,
                                 chk_Cli,        chk_For,         pn_Sexo,        ed_NM_CLIFOR,
                                 ed_NM_CLIFOR_PREF, ed_NR_CPF_CNPJ, ed_NR_RG_IE, ed_DT_NASC_FUND,
                                 cb_ID_CLIFOR_CLASS_TP, ed_DS_OBSERVACOES};
    for (QWidget* w : campos)
        w->setEnabled(false);
    mnu_opt_atina->setEnabled(false);
    // The add bars are hidden as well as disabled, so a read-only client shows no add button at
    // all.
    for (QToolBar* b : {tb_btn_add_tel, tb_btn_add_mail, tb_btn_add_ende}) {
        b->setEnabled(false);
        b->hide();
    }
    // These controls exist, or matter, only in the vehicles variant.
    if (m_comVeiculos) {
        chk_showVal->setEnabled(false);
        mnu_arq_add->setEnabled(false);
        btn_add->setEnabled(false);
        sgV->setEnabled(false);
    }
}

ClienteForm ClientEditor::leFormulario() const
{
    ClienteForm f;
    f.id = id_registro;
    f.pj = op_PJ->isChecked();
    f.cli = chk_Cli->isChecked();
    f.forn = chk_For->isChecked();
    // 0 for M, 1 for F, and -1 when neither is checked, for example a company or a person whose
    // sex was never loaded.
    f.sexo = rb_Masc->isChecked() ? 0 : (rb_Fem->isChecked() ? 1 : -1);
    f.nome = ed_NM_CLIFOR->text();
    f.preferencia = ed_NM_CLIFOR_PREF->text();
    f.cpfCnpj = ed_NR_CPF_CNPJ->text();
    f.rgIe = ed_NR_RG_IE->text();
    f.nascimento = ed_DT_NASC_FUND->date();
    // Tells an empty date apart from typed text: an empty field gives false, while text that
    // yields no valid date gives true.
    f.nascimentoIlegivel = !f.nascimento.isValid() && !ed_DT_NASC_FUND->text().trimmed().isEmpty();
    // An index outside classes, such as -1 with nothing chosen, leaves f.classe at its default.
    const int classe = cb_ID_CLIFOR_CLASS_TP->currentIndex();
    if (classe >= 0 && classe < classes.size())
        f.classe = classes[classe].ID_CLIFOR_CLASS_TP;
    f.mostraValores = chk_showVal->isChecked();
    f.ativo = btn_ati->isChecked();
    f.observacoes = ed_DS_OBSERVACOES->toPlainText();
    // Only rows in use are sent. Each keeps its row index n, so a failure can name row n and
    // focaFalha can find its edit by prefix and n.
    for (int n = 0; n < fones.size(); ++n)
        if (fones[n].emUso)
            f.fones.append({n, {fones[n].ID_CLIFOR_FONE, edit(QStringLiteral("ed_NR_TELEFONE_"), n)->text(),
                                edit(QStringLiteral("ed_DS_MARCADOR_"), n)->text()}});
    for (int n = 0; n < mails.size(); ++n)
        if (mails[n].emUso)
            f.mails.append({n, {mails[n].ID_CLIFOR_MAIL, edit(QStringLiteral("ed_DS_EMAIL_"), n)->text(),
                                edit(QStringLiteral("ed_DS_MARCADOR_MAIL_"), n)->text()}});
    for (int n = 0; n < endes.size(); ++n) {
        if (!endes[n].emUso)
            continue;
        ClienteEnde e;
        e.id = endes[n].ID_CLIFOR_ENDERECO;
        e.cep = edit(QStringLiteral("ed_DS_CEP_"), n)->text();
        e.logradouro = edit(QStringLiteral("ed_DS_LOGRADOURO_"), n)->text();
        e.nro = edit(QStringLiteral("ed_DS_NRO_"), n)->text();
        e.complemento = edit(QStringLiteral("ed_DS_COMPL_"), n)->text();
        e.bairro = edit(QStringLiteral("ed_DS_BAIRRO_"), n)->text();
        e.cidadeUf = edit(QStringLiteral("ed_ID_CIDADE_"), n)->text();
        e.marcador = edit(QStringLiteral("ed_DS_MARCADOR_ENDE_"), n)->text();
        f.endes.append({n, e});
    }
    // True only when the grid shows at least one vehicle. Links marked removed are left out of the
    // list sent.
    f.comVeiculos = m_comVeiculos && sgV->rowCount() > 0;
    if (m_comVeiculos)
        for (const dados_veics& v : veics)
            if (!v.removido)
                f.veics.append({v.ID_VEICULOCLI_CLIFOR, v.ID_VEICULOCLI, v.DS_PLACAS});
    return f;
}

void ClientEditor::focaFalha(const FalhaCliente& falha)
{
    const char* prefixo = nullptr;
    // Each failing field maps to the prefix of its row edits. If edit(prefix, n) finds nothing,
    // focus stays where it is.
    switch (falha.campo) {
    case CampoCliente::Nenhum:
        return;
    // The date has a single field, not one per row.
    case CampoCliente::Data:
        ed_DT_NASC_FUND->lineEdit()->setFocus();
        return;
    case CampoCliente::Telefone:
        prefixo = "ed_NR_TELEFONE_";
        break;
    case CampoCliente::Email:
        prefixo = "ed_DS_EMAIL_";
        break;
    case CampoCliente::Logradouro:
        prefixo = "ed_DS_LOGRADOURO_";
        break;
    case CampoCliente::Cep:
        prefixo = "ed_DS_CEP_";
        break;
    case CampoCliente::Cidade:
        prefixo = "ed_ID_CIDADE_";
        break;
    }
    if (QLineEdit* e = edit(QLatin1String(prefixo), falha.n))
        e->setFocus();
}

void ClientEditor::btn_ConfirmaClick()
{
    // The hourglass and the button guard last until the method returns, whichever exit it takes.
    HourglassGuard ampulheta;
    BotaoDuranteGravacao botao(btn_Confirma);
    ClienteForm form = leFormulario();
    // Validation comes first, then the length check, then the connection test, so a bad field is
    // reported before any web traffic.
    FalhaCliente falha = verificaCliente(*dm, form);
    if (!falha.ok()) {
        focaFalha(falha);
        mostraErro(falha.erro);
        return;
    }
    // A text too long for its column stops the save here.
    if (recusaTextoQueNaoCabe(true, false))
        return;
    // The envelope is read afresh from the INI file, PARAMETRO and the
    // device id when the request is built (envelopeRegistro).
    if (!web_online()) {
        mostraErro(QStringLiteral("Sem conexão web. Tente novamente mais tarde"));
        return;
    }
    // The keys are built once and serve both the request and gravaCliente.
    const nlohmann::ordered_json chaves = chavesCliente(form);
    const StoreOutcome resultado
        = gravaNaWeb(destinoCliente(), chaves, id_registro, [this, &form, &chaves](const nlohmann::ordered_json& retorno) {
              gravaCliente(*dm, retorno, form, chaves);
          });
    // A failed store shows its message and keeps the editor open with what was typed.
    if (!resultado.ok) {
        mostraErro(resultado.erro);
        return;
    }
    gravou = true;
    accept();
}

void ClientEditor::mostraCinza(const QString& texto)
{
    // Plain grey, not the message line's error style.
    m_msg->show(texto, QColor(128, 128, 128));
}

void ClientEditor::keyPressEvent(QKeyEvent* event)
{
    // A plain Escape first closes the city chooser if it is showing; only an Escape with the
    // chooser hidden closes the editor. Escape with any modifier goes to RecordEditor.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (pnChooseCity->isVisible())
            escondeEscolhaCidade();
        else
            btn_closeClick();
        event->accept();
        return;
    }
    RecordEditor::keyPressEvent(event);
}
