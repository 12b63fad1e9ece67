/*
 * Edits a client's vehicle in two steps. First a plate-only form checks the plate on the web
 * service; then the full form holds category, class, brand, model, details and the linked clients,
 * and storing validates the fields and sends them to the web service. preparaNovo and
 * preparaNovoAutomatico start the plate step, while load_info opens a stored record's document
 * straight into the full form. btn_ConfirmaClick picks the step by whether pn_body is hidden. The
 * class and model lists reload only when the category or brand text differs from the last name,
 * kept in file-level statics that every editor shares. Links live in clis_veic, where removed ones
 * are flagged rather than dropped, and linhas_clis maps each table row back to its entry.
 */
#include "registers/u_fcadveiculocli.h"

#include "core/prompts.h"
#include "core/u_dm.h"
#include "registers/new_client_link.h"
#include "registers/record_document.h"
#include "registers/u_fselect.h"
#include "registers/veiculo_cli.h"
#include "registers/veiculo_cli_links.h"
#include "registers/veiculo_cli_store.h"
#include "ui/column_width.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/key_filter.h"
#include "ui/key_filter_binding.h"
#include "ui/memo_edit.h"
#include "ui/message_line.h"
#include "ui/text_limit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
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
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The names the category and brand boxes last changed to, kept for the run.
QString s_ultimaCategoria;
QString s_ultimaMarca;

// Sizes in pixels. The form is 420 wide with the plate and body alone, and 655 with the clients
// panel (235 wide) on the right. It is 395 high in full and 142 for the plate step; the top strip
// is 56 high and the body 280 below it. Both timers wait 200 ms.
constexpr int kLarguraEstreita = 420;
constexpr int kLarguraLarga = 655;
constexpr int kAlturaCompleta = 395;
constexpr int kAlturaPlaca = 142;
constexpr int kAlturaTopo = 56;
constexpr int kAlturaCorpo = 280;
constexpr int kTimerCurto = 200;

QString seisDigitos(int id)
{
    // Pads the id with zeros to six digits: 42 gives "000042".
    return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
}

QComboBox* caixa(QWidget* parent, const char* nome)
{
    // An editable box that adds nothing typed to its list and completes inline from its entries,
    // ignoring case; the typed text stays readable through currentText.
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(nome));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->completer()->setCompletionMode(QCompleter::InlineCompletion);
    c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

QLineEdit* edit(QWidget* parent, const char* nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// Fills a box and selects the entry of `id`, else the default entry.
void preenche(QComboBox* c, const QList<ItemLista>& itens, int id, int padrao)
{
    c->clear();
    int escolhido = -1;
    for (const ItemLista& i : itens) {
        if (i.id == id)
            escolhido = c->count();
        c->addItem(i.nome, i.id);
    }
    // With no match, the default index applies only when it exists. For example, padrao 0 on three
    // entries picks the first, while padrao 0 on an empty list, or padrao -1 on any list, gives
    // -1.
    if (escolhido < 0)
        escolhido = padrao < c->count() ? padrao : -1;
    c->setCurrentIndex(escolhido);
    // With nothing selected, the typed text is cleared too, so the box shows blank.
    if (escolhido < 0)
        c->setEditText(QString());
}

} // namespace

TfCadVeiculoCli::TfCadVeiculoCli(QWidget* owner)
    : RecordEditor(owner)
{
    setObjectName(QStringLiteral("fCadVeiculoCli"));
    // The widgets are built first, since FormCreate resets the table and sizes the form that
    // montaTela built.
    montaTela();
    FormCreate();
}

QString TfCadVeiculoCli::ultimaCategoria()
{
    // The file-level name, the same for every editor in the run.
    return s_ultimaCategoria;
}

QString TfCadVeiculoCli::ultimaMarca()
{
    return s_ultimaMarca;
}

void TfCadVeiculoCli::montaTela()
{
    // The area holds three panels placed by fixed geometry, not by a layout: the plate strip on
    // top, the body below it, and the clients panel at x 420. The form's width decides whether
    // that panel is seen.
    auto* area = new QWidget(this);
    m_area = area;

    pn_top = new QWidget(area);
    pn_top->setObjectName(QStringLiteral("pn_top"));
    pn_top->setGeometry(0, 0, kLarguraEstreita, kAlturaTopo);
    st_ID = new QLabel(pn_top);
    st_ID->setObjectName(QStringLiteral("st_ID"));
    QPalette teal = st_ID->palette();
    teal.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x80));
    st_ID->setPalette(teal);
    ed_DS_PLACAS = edit(pn_top, "ed_DS_PLACAS");
    ed_DS_PLACAS->setFont(QFont(QStringLiteral("Calibri"), 15, QFont::Bold));
    ed_DS_PLACAS->setFixedWidth(150);
    installKeyFilter(ed_DS_PLACAS, KeyMask::Placa);
    auto* lbl_placa = new QLabel(QStringLiteral("&Placa:"), pn_top);
    lbl_placa->setBuddy(ed_DS_PLACAS);
    cb_OP_STATUS = new QCheckBox(QStringLiteral("Veículo ati&vo"), pn_top);
    cb_OP_STATUS->setObjectName(QStringLiteral("cb_OP_STATUS"));
    auto* topo = new QHBoxLayout(pn_top);
    topo->addWidget(lbl_placa);
    topo->addWidget(ed_DS_PLACAS);
    topo->addWidget(cb_OP_STATUS);
    topo->addStretch();
    topo->addWidget(st_ID);

    pn_body = new QWidget(area);
    pn_body->setObjectName(QStringLiteral("pn_body"));
    pn_body->setGeometry(0, kAlturaTopo, kLarguraEstreita, kAlturaCorpo);
    ed_ID_CATEGORIA = caixa(pn_body, "ed_ID_CATEGORIA");
    ed_ID_CLASSIFICACAO = caixa(pn_body, "ed_ID_CLASSIFICACAO");
    cb_MARCA = caixa(pn_body, "cb_MARCA");
    cb_MODELO = caixa(pn_body, "cb_MODELO");
    ed_DS_COR = edit(pn_body, "ed_DS_COR");
    ed_NR_ANOFAB = edit(pn_body, "ed_NR_ANOFAB");
    // Years take at most four characters.
    setTextLimit(ed_NR_ANOFAB, 4);
    ed_NR_ANOMOD = edit(pn_body, "ed_NR_ANOMOD");
    setTextLimit(ed_NR_ANOMOD, 4);
    ed_NM_MOTORISTA = edit(pn_body, "ed_NM_MOTORISTA");
    ed_DS_OBSERVACOES = new MemoEdit(pn_body);
    ed_DS_OBSERVACOES->setObjectName(QStringLiteral("ed_DS_OBSERVACOES"));
    // Tab leaves the notes instead of typing a tab.
    ed_DS_OBSERVACOES->setTabChangesFocus(true);
    auto* corpo = new QGridLayout(pn_body);
    const auto rotulo = [this](const char* texto, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(texto), pn_body);
        l->setBuddy(buddy);
        return l;
    };
    corpo->addWidget(rotulo("Categoria:", ed_ID_CATEGORIA), 0, 0, 1, 2);
    corpo->addWidget(rotulo("Classificação:", ed_ID_CLASSIFICACAO), 0, 2, 1, 2);
    corpo->addWidget(ed_ID_CATEGORIA, 1, 0, 1, 2);
    corpo->addWidget(ed_ID_CLASSIFICACAO, 1, 2, 1, 2);
    corpo->addWidget(rotulo("Marca:", cb_MARCA), 2, 0, 1, 2);
    corpo->addWidget(rotulo("Modelo:", cb_MODELO), 2, 2, 1, 2);
    corpo->addWidget(cb_MARCA, 3, 0, 1, 2);
    corpo->addWidget(cb_MODELO, 3, 2, 1, 2);
    corpo->addWidget(rotulo("Cor:", ed_DS_COR), 4, 0, 1, 2);
    corpo->addWidget(rotulo("Ano fabricação:", ed_NR_ANOFAB), 4, 2);
    corpo->addWidget(rotulo("Ano modelo:", ed_NR_ANOMOD), 4, 3);
    corpo->addWidget(ed_DS_COR, 5, 0, 1, 2);
    corpo->addWidget(ed_NR_ANOFAB, 5, 2);
    corpo->addWidget(ed_NR_ANOMOD, 5, 3);
    corpo->addWidget(rotulo("Motorista:", ed_NM_MOTORISTA), 6, 0, 1, 4);
    corpo->addWidget(ed_NM_MOTORISTA, 7, 0, 1, 4);
    corpo->addWidget(rotulo("Observações:", ed_DS_OBSERVACOES), 8, 0, 1, 4);
    corpo->addWidget(ed_DS_OBSERVACOES, 9, 0, 1, 4);
    corpo->setRowStretch(9, 1);
    // Each text field is tied to its table and column; the brand and model names belong to their
    // own tables, not to VEICULOCLI.
    guardaNaColuna(ed_DS_PLACAS, "VEICULOCLI", "DS_PLACAS");
    guardaNaColuna(cb_MARCA, "VEICULOCLI_MARCA", "NM_VEICULOCLI_MARCA");
    guardaNaColuna(cb_MODELO, "VEICULOCLI_MODELO", "NM_VEICULOCLI_MODELO");
    guardaNaColuna(ed_DS_COR, "VEICULOCLI", "DS_COR");
    guardaNaColuna(ed_NM_MOTORISTA, "VEICULOCLI", "NM_MOTORISTA");
    guardaNaColuna(ed_DS_OBSERVACOES, "VEICULOCLI", "DS_OBSERVACOES");

    pn_right = new QWidget(area);
    pn_right->setObjectName(QStringLiteral("pn_right"));
    // The panel is 235 wide and as tall as the top strip and body together, 336.
    pn_right->setGeometry(kLarguraEstreita, 0, kLarguraLarga - kLarguraEstreita, kAlturaTopo + kAlturaCorpo);
    // One column of client names, with single whole-row selection and no editing in place.
    sgC = new QTableWidget(0, 1, pn_right);
    sgC->setObjectName(QStringLiteral("sgC"));
    sgC->horizontalHeader()->hide();
    sgC->verticalHeader()->hide();
    sgC->horizontalHeader()->setStretchLastSection(true);
    sgC->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgC->setSelectionMode(QAbstractItemView::SingleSelection);
    sgC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A Delete in the table goes through eventFilter.
    sgC->installEventFilter(this);
    btn_add = new QToolButton(pn_right);
    btn_add->setObjectName(QStringLiteral("btn_add"));
    btn_add->setIcon(Icons::general(Icons::General::novo));
    btn_add->setToolTip(QStringLiteral(" Associa um cliente a este veículo (Alt+N) "));
    btn_add->setAutoRaise(true);
    auto* lbl_clis = new QLabel(QStringLiteral("Cli&entes:"), pn_right);
    lbl_clis->setBuddy(sgC);
    auto* direito = new QGridLayout(pn_right);
    direito->addWidget(lbl_clis, 0, 0);
    direito->addWidget(btn_add, 0, 1, Qt::AlignRight);
    direito->addWidget(sgC, 1, 0, 1, 2);

    btn_Confirma = new QPushButton(Icons::general(81), QStringLiteral("Grav&ar"), this);
    btn_Confirma->setObjectName(QStringLiteral("btn_Confirma"));
    // Neither button becomes the form's default, so Enter in a field presses neither.
    btn_Confirma->setAutoDefault(false);
    btn_close = new QPushButton(Icons::general(94), QStringLiteral("Cancela&r"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);
    auto* base = new QHBoxLayout;
    base->setContentsMargins(6, 4, 6, 6);
    base->addWidget(btn_Ajuda);
    base->addWidget(lbl_msg, 1);
    base->addStretch();
    base->addWidget(btn_Confirma);
    base->addWidget(btn_close);

    auto* menu = new QMenuBar(this);
    QMenu* opcoes = menu->addMenu(QStringLiteral("&Opções"));
    mnu_opt_add = opcoes->addAction(Icons::general(Icons::General::novo), QStringLiteral("Associar um cliente..."));
    mnu_opt_add->setObjectName(QStringLiteral("mnu_opt_add"));
    mnu_opt_add->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    opcoes->addSeparator();
    mnu_opt_quit = opcoes->addAction(QStringLiteral("Fecha&r"));
    mnu_opt_quit->setObjectName(QStringLiteral("mnu_opt_quit"));
    // The action is added to the form as well, so its Alt+N shortcut belongs to the form itself.
    addAction(mnu_opt_add);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menu);
    layout->addWidget(area, 1);
    layout->addLayout(base);

    // tmr_aperta_cont presses confirm 200 ms after an automatic new plate. tmr_disabla_placa locks
    // the plate 200 ms after the full form opens. Both fire once per start.
    tmr_aperta_cont = new QTimer(this);
    tmr_aperta_cont->setObjectName(QStringLiteral("tmr_aperta_cont"));
    tmr_aperta_cont->setInterval(kTimerCurto);
    tmr_aperta_cont->setSingleShot(true);
    tmr_disabla_placa = new QTimer(this);
    tmr_disabla_placa->setObjectName(QStringLiteral("tmr_disabla_placa"));
    tmr_disabla_placa->setInterval(kTimerCurto);
    tmr_disabla_placa->setSingleShot(true);

    // Wraps a member handler so the signal runs it inside runGuarded.
    const auto guarded = [this](void (TfCadVeiculoCli::*handler)()) {
        return [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(btn_Confirma, &QPushButton::clicked, this, guarded(&TfCadVeiculoCli::btn_ConfirmaClick));
    connect(btn_close, &QPushButton::clicked, this, &TfCadVeiculoCli::btn_closeClick);
    connect(mnu_opt_quit, &QAction::triggered, this, &TfCadVeiculoCli::btn_closeClick);
    connect(mnu_opt_add, &QAction::triggered, this, guarded(&TfCadVeiculoCli::mnu_opt_addClick));
    connect(btn_add, &QToolButton::clicked, this, guarded(&TfCadVeiculoCli::mnu_opt_addClick));
    // A change of category or brand counts when the user leaves the box or
    // picks an entry of its list.
    connect(ed_ID_CATEGORIA->lineEdit(), &QLineEdit::editingFinished, this,
            guarded(&TfCadVeiculoCli::ed_ID_CATEGORIAEditingDone));
    connect(ed_ID_CATEGORIA, &QComboBox::activated, this, guarded(&TfCadVeiculoCli::ed_ID_CATEGORIAEditingDone));
    connect(cb_MARCA->lineEdit(), &QLineEdit::editingFinished, this, guarded(&TfCadVeiculoCli::cb_MARCAEditingDone));
    connect(cb_MARCA, &QComboBox::activated, this, guarded(&TfCadVeiculoCli::cb_MARCAEditingDone));
    connect(tmr_aperta_cont, &QTimer::timeout, this, guarded(&TfCadVeiculoCli::tmr_aperta_contTimer));
    connect(tmr_disabla_placa, &QTimer::timeout, this, &TfCadVeiculoCli::tmr_disabla_placaTimer);
    // When a message ends, the buttons a waiting plate check hid are back.
    connect(m_msg, &MessageLine::expired, this, [this] {
        btn_Confirma->setVisible(true);
        btn_close->setVisible(true);
    });
}

void TfCadVeiculoCli::FormCreate()
{
    // Starts empty, with no links, no rows and the wide full size; load_info or preparaNovo
    // reshapes the form afterwards.
    defineSomenteLeitura(false);
    m_msg->clear();
    clis_veic.clear();
    linhas_clis.clear();
    sgC->setRowCount(0);
    resize(kLarguraLarga, kAlturaCompleta);
}

void TfCadVeiculoCli::mostraId()
{
    // Id 0, a new vehicle, shows no number.
    st_ID->setText(id_registro != 0 ? seisDigitos(id_registro) : QString());
}

void TfCadVeiculoCli::mostraFalha(const QString& texto)
{
    mostraErroNegrito(texto);
}

void TfCadVeiculoCli::preparaNovo()
{
    // The plate step: only the plate strip shows, in a form fixed at 420 by 142. The confirm
    // button reads Continuar, and with the body hidden its click checks the plate.
    cb_OP_STATUS->setVisible(false);
    id_registro = 0;
    st_ID->clear();
    pn_body->setEnabled(false);
    pn_body->setVisible(false);
    // The area shrinks to the strip's height so the small fixed form still has room for the button
    // row.
    m_area->setMinimumHeight(kAlturaTopo);
    setFixedSize(kLarguraEstreita, kAlturaPlaca);
    btn_Confirma->setText(QStringLiteral("Continu&ar..."));
    btn_Confirma->setIcon(Icons::general(26));
    // gravou starts false for the new vehicle.
    gravou = false;
}

void TfCadVeiculoCli::preparaNovoAutomatico(const QString& placa)
{
    // The caller's plate is set and locked. With both buttons hidden and a wait line shown, the
    // timer presses confirm 200 ms later, which runs the plate check.
    preparaNovo();
    ed_DS_PLACAS->setText(placa);
    ed_DS_PLACAS->setEnabled(false);
    btn_Confirma->setVisible(false);
    btn_close->setVisible(false);
    // The buttons come back through abreEditorCompleto, or when a message line expires, for
    // example after a failed check.
    m_msg->show(QStringLiteral("       AGUARDE..."), Qt::black);
    tmr_aperta_cont->start();
}

void TfCadVeiculoCli::ajustaPainelDireito()
{
    // Undoes the plate step's fixed size. The width is pinned to 655 when modo_tela is 1, which
    // brings the clients panel at x 420 into view; otherwise it is pinned to 420 and the panel
    // lies past the right edge. The height has a minimum of 395 and no maximum.
    pn_right->setEnabled(true);
    pn_right->setVisible(true);
    const int largura = modo_tela == 1 ? kLarguraLarga : kLarguraEstreita;
    m_area->setMinimumHeight(kAlturaTopo + kAlturaCorpo);
    setMinimumWidth(largura);
    setMaximumWidth(largura);
    setMinimumHeight(kAlturaCompleta);
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(largura, kAlturaCompleta);
}

void TfCadVeiculoCli::carregaMarcaModelo(const QString& marca, const QString& modelo)
{
    cb_MARCA->setEditText(marca);
    // Loads the brand's models with no id, so the first model is picked, and the next line then
    // overrides it with the record's text.
    load_modelos(marca, -1);
    // A typed text: a model missing from the list still shows.
    cb_MODELO->setEditText(modelo);
    // The loaded brand is the brand the box last changed to, so leaving the
    // box unchanged keeps the loaded model instead of the list's first.
    s_ultimaMarca = marca.trimmed();
}

void TfCadVeiculoCli::mostraDados(const DadosVeiculo& d)
{
    // Each list loads before the one that depends on it: the classes follow the category that
    // load_categ selected, and the models follow the brand.
    load_categ(d.categoria);
    // The category load_categ left selected.
    load_class(s_ultimaCategoria, d.classe);
    // No brand is chosen here by the record's id; carregaMarcaModelo types the record's brand in
    // as text.
    load_marcas(0);
    carregaMarcaModelo(d.marca, d.modelo);
    ed_DS_COR->setText(d.cor);
    ed_NM_MOTORISTA->setText(d.motorista);
    ed_NR_ANOFAB->setText(d.anoFab);
    ed_NR_ANOMOD->setText(d.anoMod);
    ed_DS_OBSERVACOES->setPlainText(d.observacoes);
}

void TfCadVeiculoCli::load_info()
{
    HourglassGuard ampulheta;
    // An empty document leaves the form as FormCreate left it.
    if (txt_json_reg.trimmed().isEmpty())
        return;
    const VeiculoDoc doc = leVeiculoCli(txt_json_reg);
    const DadosVeiculo& d = doc.dados;
    id_registro = d.id;
    mostraId();
    cb_OP_STATUS->setChecked(d.ativo);
    ed_DS_PLACAS->setText(d.placa);
    mostraDados(d);
    if (!doc.clientes.isEmpty()) {
        // The links are appended to what clis_veic holds, and refresha_clis(0) selects the first
        // row.
        clis_veic.append(doc.clientes);
        refresha_clis(0);
    }
    // A stored record goes straight to the full form, with the panel shown according to modo_tela.
    ajustaPainelDireito();
    m_offLine = doc.offLine;
    // Offline, every field, the clients table and both add paths are disabled and the form is
    // read-only; the cancel button and the Fechar menu stay usable.
    for (QWidget* w : std::initializer_list<QWidget*>{btn_Confirma, ed_DS_PLACAS, ed_ID_CATEGORIA, ed_ID_CLASSIFICACAO,
                                                      cb_OP_STATUS, cb_MARCA, cb_MODELO, ed_DS_COR, ed_NM_MOTORISTA,
                                                      ed_NR_ANOFAB, ed_NR_ANOMOD, ed_DS_OBSERVACOES, sgC, btn_add})
        w->setEnabled(!m_offLine);
    mnu_opt_add->setEnabled(!m_offLine);
    defineSomenteLeitura(m_offLine);
}

void TfCadVeiculoCli::load_categ(int id)
{
    // No default applies: an id not in the list leaves the box blank. The shown name becomes the
    // last category, so an unchanged box does not reload the classes.
    preenche(ed_ID_CATEGORIA, categoriasVeiculo(*dm), id, -1);
    s_ultimaCategoria = ed_ID_CATEGORIA->currentText().trimmed();
}

void TfCadVeiculoCli::load_class(const QString& nomeCategoria, int id)
{
    // Loads the classes of the named category; with no match on id, the first class is chosen.
    preenche(ed_ID_CLASSIFICACAO, classesVeiculo(*dm, nomeCategoria), id, 0);
}

void TfCadVeiculoCli::load_marcas(int id)
{
    preenche(cb_MARCA, marcasVeiculo(*dm), id, -1);
}

void TfCadVeiculoCli::load_modelos(const QString& nomeMarca, int id)
{
    // Loads the models of the named brand; with no match on id, the first model is chosen.
    preenche(cb_MODELO, modelosVeiculo(*dm, nomeMarca), id, 0);
}

void TfCadVeiculoCli::ed_ID_CATEGORIAEditingDone()
{
    // Runs both when the box is left and when an entry is picked, so the same text can arrive
    // twice. The classes reload only on a real change, so an unchanged box keeps the chosen class.
    const QString categoria = ed_ID_CATEGORIA->currentText().trimmed();
    if (categoria == s_ultimaCategoria)
        return;
    HourglassGuard ampulheta;
    // The class list for the new category resets to its first entry.
    load_class(categoria, -1);
    s_ultimaCategoria = categoria;
}

void TfCadVeiculoCli::cb_MARCAEditingDone()
{
    const QString marca = cb_MARCA->currentText().trimmed();
    if (marca == s_ultimaMarca)
        return;
    HourglassGuard ampulheta;
    load_modelos(marca, -1);
    s_ultimaMarca = marca;
}

void TfCadVeiculoCli::refresha_clis(int id_sel)
{
    // Rebuilds the table from clis_veic, skipping removed entries, and records each row's entry
    // index in linhas_clis. For example, entries A, B (removed) and C give rows A and C, with
    // linhas_clis [0, 2].
    sgC->setRowCount(0);
    linhas_clis.clear();
    int selecionar = 0;
    for (int i = 0; i < clis_veic.size(); ++i) {
        const dados_clis& v = clis_veic[i];
        if (v.removido)
            continue;
        const int linha = sgC->rowCount();
        sgC->insertRow(linha);
        sgC->setItem(linha, 0, new QTableWidgetItem(v.NM_CLIFOR));
        linhas_clis.append(i);
        // The row whose client id equals id_sel is selected; when none matches, row 0 is selected.
        if (v.ID_CLIFOR == id_sel)
            selecionar = linha;
    }
    if (sgC->rowCount() > 0)
        sgC->setCurrentCell(selecionar, 0);
    // A name longer than the panel ends in "…" and is whole in its tooltip.
    fitColumns(*sgC, {}, 0);
}

void TfCadVeiculoCli::sgCKeyDown(int key)
{
    const int linha = sgC->currentRow();
    // Only Delete on a row that maps to an entry acts.
    if (key != Qt::Key_Delete || linha < 0 || linha >= linhas_clis.size())
        return;
    if (!prompts().askYesNo(QStringLiteral("Excluir veículo"), QStringLiteral("Confirma a retirada do cliente deste veículo?")))
        return;
    // The entry stays in clis_veic, flagged, and gravaRegistro sends clis_veic whole as
    // campos.clientes.
    clis_veic[linhas_clis[linha]].removido = true;
    HourglassGuard ampulheta;
    refresha_clis(0);
}

bool TfCadVeiculoCli::eventFilter(QObject* watched, QEvent* event)
{
    // Delete is handled here and consumed, so the table does nothing with it; all other events go
    // on to RecordEditor.
    if (watched == sgC && event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Delete) {
            runGuarded([this] { sgCKeyDown(Qt::Key_Delete); });
            return true;
        }
    }
    return RecordEditor::eventFilter(watched, event);
}

void TfCadVeiculoCli::mnu_opt_addClick()
{
    // Does nothing on an offline record.
    if (m_offLine)
        return;
    SelectOpening abertura;
    abertura.caption = QStringLiteral("ASSOCIAR UM CLIENTE");
    abertura.icone = 80;
    abertura.largura = 450;
    abertura.larguraMinima = 450;
    abertura.altura = 320;
    abertura.alturaMinima = 235;
    abertura.deslocamento = QPoint(195, 84);
    abertura.colunas = {{QStringLiteral("Nome"), 220}, {QStringLiteral("CPF/CNPJ"), 120}};
    {
        HourglassGuard ampulheta;
        // The candidate rows are built from the local data with the current links passed in; the
        // hourglass shows only while they are built.
        abertura.linhas = clientesParaVincular(*dm, clis_veic);
    }
    abertura.ofereceNovo = true;
    const SelectResult escolha = selecionaDaLista(this, abertura);
    if (!escolha.confirmou)
        return;
    // An id of 1 or more is a client picked from the list. Any other confirmed result goes on to
    // register a new client.
    if (escolha.id_selecionado >= 1) {
        // The picked client joins as a link that is not removed, named by the list's text, and its
        // row is selected.
        clis_veic.append({0, escolha.id_selecionado, escolha.txt_selecionado, false});
        refresha_clis(escolha.id_selecionado);
        return;
    }
    const NovoClienteVeiculo novo = cadastraClienteDoVeiculo(this);
    if (!novo.gravou)
        return;
    clis_veic.append({0, novo.id, nomeClienteVinculo(*dm, novo.id), false});
    // The name comes from the local data for the new id. No client has id -1, so the first row is
    // selected.
    refresha_clis(-1);
}

void TfCadVeiculoCli::btn_ConfirmaClick()
{
    // The same button is the plate step's Continuar and the full form's Gravar; whether the body
    // is hidden tells which. The guard holds the button for the whole click.
    BotaoDuranteGravacao botao(btn_Confirma);
    if (pn_body->isHidden())
        verificaPlaca();
    else
        gravaRegistro();
}

void TfCadVeiculoCli::verificaPlaca()
{
    // The register keeps and compares plates in capitals.
    const QString placa = placaCanonica(ed_DS_PLACAS->text());
    ed_DS_PLACAS->setText(placa);
    // Only a canonical plate of exactly 8 characters goes on to the web check.
    if (placa.size() != 8) {
        mostraFalha(QStringLiteral("PLACA INVÁLIDA"));
        ed_DS_PLACAS->setFocus();
        return;
    }
    HourglassGuard ampulheta;
    // A failed lookup shows its reason and leaves the form on the plate step.
    const ConsultaPlaca consulta = consultaPlaca(placa);
    if (!consulta.ok) {
        mostraFalha(consulta.erro);
        return;
    }
    const DadosVeiculo& d = consulta.dados;
    if (d.id != 0) {
        // The service keeps only the links a store sends: the known
        // vehicle's links come into the editor before it opens out, beside
        // any the clerk made meanwhile, so storing it sends them all back
        // instead of dropping some.
        const RecordDocument doc = criaDocumentoRegistro(*dm, fonteVeiculoCli(), d.id);
        if (!doc.ok) {
            mostraFalha(doc.txt_erro);
            return;
        }
        QList<dados_clis> clientes;
        try {
            clientes = leVeiculoCli(doc.txt_json_reg).clientes;
        } catch (const std::exception&) {
            mostraFalha(QString::fromLatin1(kErroAcessoVeiculo));
            return;
        }
        // The stored record's links are merged with those already in clis_veic.
        clis_veic = vinculosDoVeiculoConhecido(clientes, clis_veic);
        refresha_clis(0);
    }
    // Id 0 from the lookup means the plate is not registered.
    id_registro = d.id;
    if (d.id != 0) {
        mostraId();
        setWindowTitle(QStringLiteral("EDITAR DADOS DO VEÍCULO"));
        setWindowIcon(Icons::general(1));
        cb_OP_STATUS->setChecked(d.ativo);
        cb_OP_STATUS->setEnabled(true);
        mostraDados(d);
    } else {
        // A new vehicle is active.
        cb_OP_STATUS->setChecked(true);
        cb_OP_STATUS->setEnabled(false);
        // A new vehicle starts with a blank category and brand, and with the class list loaded for
        // an empty category name.
        load_categ(-1);
        load_class(QString(), -1);
        load_marcas(-1);
    }
    abreEditorCompleto();
}

void TfCadVeiculoCli::abreEditorCompleto()
{
    // Turns the plate step into the full form. The buttons are shown again, since
    // preparaNovoAutomatico may have hidden them.
    cb_OP_STATUS->setVisible(true);
    pn_body->setEnabled(true);
    pn_body->setVisible(true);
    ajustaPainelDireito();
    btn_Confirma->setText(QStringLiteral("Grav&ar"));
    btn_Confirma->setIcon(Icons::general(81));
    btn_Confirma->setVisible(true);
    btn_close->setVisible(true);
    m_msg->clear();
    // Stopping and then starting restarts any countdown still running, so the plate is locked 200
    // ms after this call.
    tmr_disabla_placa->stop();
    tmr_disabla_placa->start();
}

void TfCadVeiculoCli::gravaRegistro()
{
    // The fields are read as typed (the boxes' texts, not their indices), along with every link,
    // including removed ones.
    VeiculoCampos campos;
    campos.placa = ed_DS_PLACAS->text();
    campos.categoria = ed_ID_CATEGORIA->currentText();
    campos.classe = ed_ID_CLASSIFICACAO->currentText();
    campos.marca = cb_MARCA->currentText();
    campos.modelo = cb_MODELO->currentText();
    campos.cor = ed_DS_COR->text();
    campos.anoFab = ed_NR_ANOFAB->text();
    campos.anoMod = ed_NR_ANOMOD->text();
    campos.motorista = ed_NM_MOTORISTA->text();
    campos.observacoes = ed_DS_OBSERVACOES->toPlainText();
    campos.ativo = cb_OP_STATUS->isChecked();
    campos.clientes = clis_veic;

    // verificaVeiculo also yields the class that the store sends and writes locally.
    const VerificacaoVeiculo verificacao = verificaVeiculo(*dm, campos);
    if (!verificacao.ok()) {
        mostraFalha(verificacao.erro);
        switch (verificacao.foco) {
        case VerificacaoVeiculo::AnoModelo:
            ed_NR_ANOMOD->setFocus();
            break;
        case VerificacaoVeiculo::AnoFabricacao:
            ed_NR_ANOFAB->setFocus();
            break;
        case VerificacaoVeiculo::Marca:
            cb_MARCA->setFocus();
            break;
        case VerificacaoVeiculo::Classe:
            ed_ID_CLASSIFICACAO->setFocus();
            break;
        case VerificacaoVeiculo::Nenhum:
            break;
        }
        return;
    }
    // Stops here when recusaTextoQueNaoCabe refuses a field's text.
    if (recusaTextoQueNaoCabe(true, true))
        return;
    HourglassGuard ampulheta;
    QString erro;
    try {
        // Sends the keys built from the current id, the verified class and the fields. On an
        // accepted reply, the callback writes the reply, the class and the fields into the local
        // data.
        const StoreOutcome resultado = gravaNaWeb(
            destinoVeiculoCli(), chavesVeiculoCli(id_registro, verificacao.classe, campos), id_registro,
            [&](const nlohmann::ordered_json& retorno) { gravaVeiculoCli(*dm, retorno, verificacao.classe, campos); });
        if (!resultado.ok)
            erro = resultado.erro;
    } catch (...) {
        // A reply that cannot be read, or a local write that failed: the rows
        // written before stay, and a second attempt sends the web id.
        erro = QString::fromLatin1(kErroAcessoVeiculo);
    }
    if (!erro.isEmpty()) {
        mostraFalha(erro);
        return;
    }
    // gravou is set before accept, so the opener sees the dialog as both accepted and stored.
    gravou = true;
    accept();
}

void TfCadVeiculoCli::tmr_aperta_contTimer()
{
    tmr_aperta_cont->stop();
    // Presses confirm for preparaNovoAutomatico; the body is still hidden, so this runs the plate
    // check.
    btn_ConfirmaClick();
}

void TfCadVeiculoCli::tmr_disabla_placaTimer()
{
    tmr_disabla_placa->stop();
    // Focus moves to the category before the plate is disabled, so it does not stay on a disabled
    // field.
    ed_ID_CATEGORIA->setFocus();
    ed_DS_PLACAS->setEnabled(false);
}
