/*
 * TfConfigQLX is a settings dialog: a filterable tree of nine nodes picks one of seven stacked
 * pages. The pages hold INI-file options, the user's account, firm texts, five image pickers, the
 * e-mail account, the printer and the scale. The constructor builds the widgets, resets state in
 * FormCreate and wires the signals. ConfigQLXWindow::load then fills the controls from
 * readConfigIni and loadConfigDb, and only afterwards sets carregou, so edits made by loading
 * neither mark items nor enable "Aplicar". Applying gathers the controls into a ConfigApplyInput
 * and passes it, with the tracked items in m_items, to aplicaAlteracoes. aplicou reports a
 * successful apply to the opener.
 */
#include "settings/u_fconfigqlx.h"
#include "core/timings.h"

#include "core/backup_folder.h"
#include "core/prompts.h"
#include "core/scale_models.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "settings/config_apply.h"
#include "settings/config_images.h"
#include "settings/config_ini.h"
#include "settings/config_load.h"
#include "settings/u_ftrocasenha.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"
#include "ui/opener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Each tree item stores its node index under this role; tv1Change reads it back to pick the page.
constexpr int kNoRole = Qt::UserRole + 1;
constexpr int kIconeTrocaSenha = 7;

const char kAjuda[] = "AJUDA AINDA NÃO DISPONÍVEL";
const char kSucesso[] = "ALTERAÇÕES EFETIVADAS COM SUCESSO";
const char kTrocaSenha[] = "Clique no botão \"Aplicar\" para efetivar a troca da senha";

// The firm's edits, items 1 to 7, with their captions.
const char* const kFirmCaptions[7] = {
    "Razão Social:", "CNPJ/CPF:", "Telefone:", "Endereço:", "CEP:", "Cidade/UF:", "Website (url):",
};

// Indices into EmailParams::kKeys: position 3 is sorPASS and position 7 is sorSUBJ.
constexpr int kSorPASS = 3;
constexpr int kSorSUBJ = 7;

// A parent must come before its child in kNos, because buildLayout adds the child to the already
// created m_nos[parent].
struct NoInfo {
    const char* text;
    int parent; // -1 for a top node
};

// Nodes 0, 1, 2 and 6 are top nodes. For example, "Dados cadastrais" hangs under node 2,
// "Licenciada".
const NoInfo kNos[TfConfigQLX::kNos] = {
    {"Configurações gerais", -1}, {"Preferências do usuário", -1}, {"Licenciada", -1},
    {"Dados cadastrais", 2},      {"Imagens", 2},                  {"Email", 2},
    {"Periféricos", -1},          {"Impressora", 6},               {"Balança", 6},
};

// Captions and messages are UTF-8 literals with accents, so they are decoded here rather than as
// Latin-1.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QGroupBox* group(const char* title, QLayout* layout, const char* name = nullptr)
{
    auto* box = new QGroupBox(u8(title));
    if (name)
        box->setObjectName(QString::fromLatin1(name));
    box->setLayout(layout);
    return box;
}

// Stacks the groups vertically; the closing stretch keeps them at the top of a tall page.
QWidget* page(const char* name, std::initializer_list<QWidget*> groups)
{
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(w);
    for (QWidget* g : groups)
        layout->addWidget(g);
    layout->addStretch(1);
    return w;
}

} // namespace

// buildLayout must run first: FormCreate uses tv1, m_msg and btn_Aplicar, and
// connectChangeTracking connects the widgets that buildLayout creates.
TfConfigQLX::TfConfigQLX(int idUsuarioLogado, QWidget* owner)
    : QDialog(owner)
    , m_idUsuario(idUsuarioLogado)
{
    setObjectName(QStringLiteral("fConfigQLX"));
    setWindowTitle(QStringLiteral("CONFIGURAÇÕES"));
    buildLayout();
    FormCreate();
    connectChangeTracking();
}

TfConfigQLX::~TfConfigQLX() = default;

// ---------------------------------------------------------------- layout

void TfConfigQLX::buildLayout()
{
    auto* left = new QVBoxLayout;
    ed_filtro = named(new QLineEdit, "ed_filtro");
    ed_filtro->setPlaceholderText(QStringLiteral("(filtrar)"));
    ed_filtro->setClearButtonEnabled(true);
    tv1 = named(new QTreeWidget, "tv1");
    tv1->setHeaderHidden(true);
    tv1->setColumnCount(1);
    // Parents precede children in kNos, so m_nos[parent] is always set when a child is added.
    for (int i = 0; i < kNos; ++i) {
        auto* item = new QTreeWidgetItem(QStringList(u8(::kNos[i].text)));
        item->setData(0, kNoRole, i);
        if (::kNos[i].parent < 0)
            tv1->addTopLevelItem(item);
        else
            m_nos[::kNos[i].parent]->addChild(item);
        m_nos[i] = item;
    }
    tv1->expandAll();
    left->addWidget(ed_filtro);
    left->addWidget(tv1, 1);

    pc1 = named(new QStackedWidget, "pc1");
    QWidget* geral = pageGeral();
    QWidget* usuario = pageUsuario();
    QWidget* licenciada = pageLicenciada();
    QWidget* imagens = pageImagens();
    QWidget* email = pageEmail();
    QWidget* impressora = pageImpressora();
    QWidget* balanca = pageBalanca();
    for (QWidget* p : {geral, usuario, licenciada, imagens, email, impressora, balanca})
        pc1->addWidget(p);
    // Maps each of the nine nodes to a page, in kNos order. Nodes 2 and 3 both show the firm page,
    // and nodes 6 and 7 both show the printer page.
    QWidget* porNo[kNos] = {geral, usuario, licenciada, licenciada, imagens, email, impressora, impressora, balanca};
    std::copy(std::begin(porNo), std::end(porNo), m_pagePorNo);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(pc1, 3);

    auto* root = new QVBoxLayout(this);
    root->addLayout(body, 1);
    root->addWidget(bottomBar());
    resize(760, 520);
}

QWidget* TfConfigQLX::pageGeral()
{
    auto* sync = new QHBoxLayout;
    cb_syncOnStart = named(new QCheckBox(QStringLiteral("Ao iniciar")), "cb_syncOnStart");
    cb_syncOnQuit = named(new QCheckBox(QStringLiteral("Ao sair")), "cb_syncOnQuit");
    sync->addWidget(cb_syncOnStart);
    sync->addWidget(cb_syncOnQuit);
    sync->addStretch(1);

    auto* versoes = new QVBoxLayout;
    cb_verNVini = named(new QCheckBox(u8("Pesquisar por atualização de versão ao iniciar")), "cb_verNVini");
    versoes->addWidget(cb_verNVini);

    auto* backup = new QVBoxLayout;
    backup->addWidget(new QLabel(QStringLiteral("Pasta destino para os arquivos de backup:")));
    auto* chooser = new QHBoxLayout;
    ed_KeepPath = named(new QLineEdit, "ed_KeepPath");
    // Only the folder chooser writes this edit, through ed_KeepPathAcceptDirectory.
    ed_KeepPath->setReadOnly(true);
    auto* browse = named(new QToolButton, "btn_KeepPath");
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] { runGuarded([this] { escolhePastaBackup(); }); });
    chooser->addWidget(ed_KeepPath, 1);
    chooser->addWidget(browse);
    backup->addLayout(chooser);

    return page("ts_geral", {group("Atualizar dados automaticamente", sync), group("Novas versões", versoes),
                             group("Backup", backup)});
}

QWidget* TfConfigQLX::pageUsuario()
{
    auto* valores = new QVBoxLayout;
    cb_opValAutoCD = named(new QCheckBox(QStringLiteral("Casas decimais de forma direta")), "cb_opValAutoCD");
    // The "tag" property names the ConfigItem that chanja_item marks as changed.
    cb_opValAutoCD->setProperty("tag", ConfigItem::op_ValAuto);
    valores->addWidget(cb_opValAutoCD);

    auto* cadastro = new QFormLayout;
    lbl_usr_email = named(new QLabel, "lbl_usr_email");
    lbl_usr_nome = named(new QLabel, "lbl_usr_nome");
    // Plain text, so a stored name or address is shown literally and never read as rich text.
    for (QLabel* l : {lbl_usr_email, lbl_usr_nome})
        l->setTextFormat(Qt::PlainText);
    auto* senha = new QHBoxLayout;
    senha->addWidget(named(new QLabel(QStringLiteral("******")), "lbl_usr_senha"));
    btn_chanjapass = named(new QPushButton(QStringLiteral("Alterar senha")), "btn_chanjapass");
    connect(btn_chanjapass, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_chanjapassClick(); }); });
    senha->addWidget(btn_chanjapass);
    senha->addStretch(1);
    cadastro->addRow(QStringLiteral("Email:"), lbl_usr_email);
    cadastro->addRow(QStringLiteral("Nome:"), lbl_usr_nome);
    cadastro->addRow(QStringLiteral("Senha:"), senha);

    return page("ts_usuario", {group("Campos com valores", valores), group("Cadastro", cadastro)});
}

QWidget* TfConfigQLX::pageLicenciada()
{
    auto* form = new QFormLayout;
    const TrackedItems items = buildTrackedItems();
    for (int i = 0; i < 7; ++i) {
        const int item = ConfigItem::kFirstFirmText + i;
        auto* edit = new QLineEdit;
        // The edit is named "ed_" plus the item's key, and its tag is the item index for
        // chanja_item.
        edit->setObjectName(QStringLiteral("ed_") + items[item].key);
        edit->setProperty("tag", item);
        m_firmEdits[i] = edit;
        form->addRow(u8(kFirmCaptions[i]), edit);
    }
    return page("ts_licenciada", {group("Dados cadastrais da licenciada", form)});
}

QWidget* TfConfigQLX::pageImagens()
{
    struct Caption {
        const char* title;
        const char* note;
    };
    const Caption captions[5] = {
        {"Logomarca mod 1", "PNG 130x60 / 72 dpi"},     {"Logomarca mod 2", "JPG 480x220 / 200 dpi"},
        {"Logomarca mod 3", "BMP mono 250x110 / 72 dpi"}, {"Logomarca mod 4", "JPG 194x70 / 72 dpi"},
        {"Assinatura", "JPG 190x57 / 200 dpi"},
    };
    auto* grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        const ImagePicker& picker = ImagePickers::kAll[i];
        auto* box = named(new QLabel, picker.boxName);
        box->setFrameShape(QFrame::Box);
        box->setAlignment(Qt::AlignCenter);
        // The minimum size is capped at 240x110. A 480x220 picker gets a 240x110 box, while a
        // 130x60 picker keeps its own size.
        box->setMinimumSize(std::min(picker.width, 240), std::min(picker.height, 110));
        box->setCursor(Qt::PointingHandCursor);
        // Clicks on the label reach eventFilter, which turns a left-button release into that
        // picker's handler.
        box->installEventFilter(this);
        auto* cell = new QVBoxLayout;
        cell->addWidget(new QLabel(u8(captions[i].title)));
        cell->addWidget(box);
        cell->addWidget(new QLabel(u8(captions[i].note)));
        // Two columns: picker i goes to row i/2, column i%2, so the fifth picker sits alone at row
        // 2, column 0.
        grid->addLayout(cell, i / 2, i % 2);
    }
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("ts_imagens"));
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(grid);
    layout->addStretch(1);
    return w;
}

QWidget* TfConfigQLX::pageEmail()
{
    auto* conta = new QFormLayout;
    auto* mensagem = new QFormLayout;
    // Only the first eight keys get a line edit; index 8 (sorBODY) uses the memo. The subject edit
    // goes to "Mensagem" and the rest go to the account group.
    for (int i = 0; i < 8; ++i) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("edp_") + QString::fromLatin1(EmailParams::kKeys[i]));
        if (i == kSorPASS)
            edit->setEchoMode(QLineEdit::Password);
        m_emailEdits[i] = edit;
        (i == kSorSUBJ ? mensagem : conta)->addRow(u8(EmailParams::kCaptions[i]), edit);
    }
    mmp_sorBODY = named(new QPlainTextEdit, "mmp_sorBODY");
    mensagem->addRow(u8(EmailParams::kCaptions[EmailParams::kBody]), mmp_sorBODY);
    return page("ts_email", {group("Parâmetros para envio de email", conta), group("Mensagem", mensagem)});
}

QWidget* TfConfigQLX::pageImpressora()
{
    auto* cupom = new QVBoxLayout;
    cb_NM_PRINTER_CUPOM = named(new QComboBox, "cb_NM_PRINTER_CUPOM");
    cb_NM_PRINTER_CUPOM->setEditable(false);
    cb_OP_PRINTAR_CLASS = named(new QCheckBox(u8("Imprimir composição (classificação)")), "cb_OP_PRINTAR_CLASS");
    cb_OP_PRINTAR_PESO = named(new QCheckBox(QStringLiteral("Imprimir peso")), "cb_OP_PRINTAR_PESO");
    cupom->addWidget(cb_NM_PRINTER_CUPOM);
    cupom->addWidget(cb_OP_PRINTAR_CLASS);
    cupom->addWidget(cb_OP_PRINTAR_PESO);
    return page("ts_impressora", {group("Impressão do cupom", cupom)});
}

QWidget* TfConfigQLX::pageBalanca()
{
    auto* modo = new QVBoxLayout;
    rb_bal_man = named(new QRadioButton(u8("Lançamento manual")), "rb_bal_man");
    rb_bal_aut = named(new QRadioButton(u8("Leitura direta da balança")), "rb_bal_aut");
    modo->addWidget(rb_bal_man);
    modo->addWidget(rb_bal_aut);

    auto* config = new QFormLayout;
    cmbBalanca = named(new QComboBox, "cmbBalanca");
    cmbBalanca->setEditable(false);
    edp_idModule = named(new QLineEdit, "edp_idModule");
    edp_idPort = named(new QLineEdit, "edp_idPort");
    config->addRow(u8("Modelo da balança"), cmbBalanca);
    config->addRow(QStringLiteral("Module IP"), edp_idModule);
    config->addRow(QString::fromLatin1(kScalePortCaption), edp_idPort);

    auto* leitura = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        rb_opml[i] = new QRadioButton(QStringLiteral("Modo %1").arg(i + 1));
        rb_opml[i]->setObjectName(QStringLiteral("rb_opml_%1").arg(i + 1));
        leitura->addWidget(rb_opml[i]);
    }
    QGroupBox* modoLeitura = group("Modo leitura", leitura, "gb_modo_leitura");
    // The group is hidden, but its radio buttons are still set by carrega_dados and read by
    // applyInput.
    modoLeitura->setVisible(false);

    return page("ts_balanca", {group("Modo informação do peso (movimento)", modo), group("Configurações", config),
                               modoLeitura});
}

QWidget* TfConfigQLX::bottomBar()
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    lbl_msg = named(new QLabel, "lbl_msg");
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // MessageLine shows its texts in lbl_msg and times them with Timer1; its expired signal runs
    // Timer1Timer.
    m_msg = new MessageLine(lbl_msg, Timer1, this);
    // A refusal names the field and says that nothing was stored: longer
    // than the line beside the buttons, it is read over two lines.
    m_msg->wrapOver(2);
    connect(m_msg, &MessageLine::expired, this, &TfConfigQLX::Timer1Timer);
    btn_Ajuda = named(new QPushButton(QStringLiteral("?")), "btn_Ajuda");
    btn_Ok = named(new QPushButton(QStringLiteral("Ok")), "btn_Ok");
    btn_Aplicar = named(new QPushButton(QStringLiteral("Aplic&ar")), "btn_Aplicar");
    btn_close = named(new QPushButton(QStringLiteral("Fecha&r")), "btn_close");
    // With auto-default off, a button does not become the dialog's default on focus, so Enter in
    // an edit presses none of them.
    for (QPushButton* b : {btn_Ajuda, btn_Ok, btn_Aplicar, btn_close})
        b->setAutoDefault(false);
    layout->addWidget(btn_Ajuda);
    layout->addWidget(lbl_msg, 1);
    layout->addWidget(btn_Ok);
    layout->addWidget(btn_Aplicar);
    layout->addWidget(btn_close);
    connect(btn_Ajuda, &QPushButton::clicked, this, &TfConfigQLX::btn_AjudaClick);
    connect(btn_Ok, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_OkClick(); }); });
    connect(btn_Aplicar, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_AplicarClick(); }); });
    connect(btn_close, &QPushButton::clicked, this, &TfConfigQLX::btn_closeClick);
    return bar;
}

// Two kinds of change: a tagged control marks its own tracked item, while every other control only
// enables "Aplicar", since those values are written at each apply.
void TfConfigQLX::connectChangeTracking()
{
    connect(ed_filtro, &QLineEdit::textChanged, this, &TfConfigQLX::filtraArvore);
    connect(tv1, &QTreeWidget::currentItemChanged, this, &TfConfigQLX::tv1Change);
    connect(pc1, &QStackedWidget::currentChanged, this, &TfConfigQLX::pc1Change);

    // Items 0 to 7: the control's tag names its item.
    connect(cb_opValAutoCD, &QCheckBox::clicked, this, [this] { chanja_item(cb_opValAutoCD); });
    for (QLineEdit* e : m_firmEdits)
        connect(e, &QLineEdit::textChanged, this, [this, e] { chanja_item(e); });

    // Everything else is written at every apply; a change only enables "Aplicar".
    for (QCheckBox* c : {cb_syncOnStart, cb_syncOnQuit, cb_verNVini, cb_OP_PRINTAR_CLASS, cb_OP_PRINTAR_PESO})
        connect(c, &QCheckBox::toggled, this, &TfConfigQLX::ativa_btn_aplicaire);
    for (QComboBox* c : {cb_NM_PRINTER_CUPOM, cmbBalanca})
        connect(c, &QComboBox::currentIndexChanged, this, &TfConfigQLX::ativa_btn_aplicaire);
    for (QRadioButton* r : {rb_bal_man, rb_bal_aut})
        connect(r, &QRadioButton::toggled, this, &TfConfigQLX::ativa_btn_aplicaire);
    for (QLineEdit* e : {edp_idModule, edp_idPort})
        connect(e, &QLineEdit::textChanged, this, &TfConfigQLX::ativa_btn_aplicaire);
    for (QLineEdit* e : m_emailEdits)
        connect(e, &QLineEdit::textChanged, this, &TfConfigQLX::ativa_btn_aplicaire);
    connect(mmp_sorBODY, &QPlainTextEdit::textChanged, this, &TfConfigQLX::ativa_btn_aplicaire);
}

// ---------------------------------------------------------------- creation and loading

void TfConfigQLX::FormCreate()
{
    // Stays false until ConfigQLXWindow::load has filled the controls, so change signals from
    // loading are ignored.
    carregou = false;
    m_msg->clear();
    tv1->setCurrentItem(m_nos[noGeral]);
    pc1->setCurrentWidget(m_pagePorNo[noGeral]);
    btn_Aplicar->setEnabled(false);
    // Starts from fresh tracked items, so no item is marked changed and no stored value is held
    // yet.
    m_items = buildTrackedItems();
}

void TfConfigQLX::carrega_dados()
{
    QString keepPathError;
    // readConfigIni reports a backup-folder problem in keepPathError; it is shown only after the
    // other values are set.
    const ConfigIniValues ini = readConfigIni(keepPathError);
    cb_syncOnStart->setChecked(ini.syncOnStart);
    cb_syncOnQuit->setChecked(ini.syncOnQuit);
    cb_verNVini->setChecked(ini.verNVini);
    cb_OP_PRINTAR_CLASS->setChecked(ini.printarClass);
    cb_OP_PRINTAR_PESO->setChecked(ini.printarPeso);
    const QStringList printers = printerChoices(installedPrinterNames());
    cb_NM_PRINTER_CUPOM->clear();
    cb_NM_PRINTER_CUPOM->addItems(printers);
    cb_NM_PRINTER_CUPOM->setCurrentIndex(printerChoiceIndex(printers, ini.printerCupom));
    edp_idModule->setText(ini.idModule);
    edp_idPort->setText(ini.idPort);
    cmbBalanca->clear();
    cmbBalanca->addItems(ScaleModels::names());
    cmbBalanca->setCurrentIndex(ScaleModels::validIndex(ini.idxBalanca));
    (ini.modoLanMov != 0 ? rb_bal_aut : rb_bal_man)->setChecked(true);
    // A mode outside 0 to 2 leaves all three buttons unchecked, and applyInput then reads that as
    // 2.
    if (ini.modoBalLei >= 0 && ini.modoBalLei < 3)
        rb_opml[ini.modoBalLei]->setChecked(true);
    ed_KeepPath->setText(ini.keepPath);
    if (!keepPathError.isEmpty())
        m_msg->showError(keepPathError);

    const ConfigDbValues db = loadConfigDb(*dm, m_idUsuario);
    lbl_usr_email->setText(db.email.trimmed());
    lbl_usr_nome->setText(db.nome.trimmed());
    cb_opValAutoCD->setChecked(casasDecimaisDiretas(db.opValAuto));
    for (int i = 0; i < 7; ++i)
        m_firmEdits[i]->setText(db.firm[i]);
    // No widget shows the stored password; it is kept in the tracked item and handed to the
    // change-password dialog as the current one.
    m_items[ConfigItem::DS_SENHA].value = db.senha;
    // Eight edits; the body, at kBody, goes to the memo below.
    for (int i = 0; i < 8; ++i)
        m_emailEdits[i]->setText(db.emailTexts[i]);
    mmp_sorBODY->setPlainText(db.emailTexts[EmailParams::kBody]);
    for (std::size_t i = 0; i < ImagePickers::kAll.size(); ++i) {
        QLabel* box = imageBox(ImagePickers::kAll[i]);
        // A picker with no stored image, or whose bytes decodeStoredImage cannot turn into an
        // image, gets a null QImage and an empty box.
        const QImage image = db.images[i] ? decodeStoredImage(*db.images[i], ImagePickers::kAll[i]) : QImage();
        if (image.isNull())
            box->clear();
        else
            box->setPixmap(QPixmap::fromImage(image));
    }
}

void TfConfigQLX::selecionaNo(int indice)
{
    // An index outside 0 to 8 falls back to the general node. For example, -1 or 9 both select
    // noGeral.
    tv1->setCurrentItem(m_nos[indice >= 0 && indice < kNos ? indice : noGeral]);
}

// ---------------------------------------------------------------- tree and pages

void TfConfigQLX::tv1Change()
{
    const QTreeWidgetItem* item = tv1->currentItem();
    if (!item)
        return;
    const int no = item->data(0, kNoRole).toInt();
    if (no >= 0 && no < kNos)
        pc1->setCurrentWidget(m_pagePorNo[no]);
}

// The filter works on the two levels the tree has. A child shows when its text contains the
// filter, ignoring case. A top node shows when it matches or keeps a visible child, so "email"
// leaves "Licenciada" with only "Email" under it. A blank filter shows everything.
void TfConfigQLX::filtraArvore(const QString& text)
{
    const QString wanted = text.trimmed();
    auto matches = [&](const QTreeWidgetItem* item) {
        return wanted.isEmpty() || item->text(0).contains(wanted, Qt::CaseInsensitive);
    };
    for (int i = 0; i < tv1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tv1->topLevelItem(i);
        bool anyChild = false;
        for (int c = 0; c < top->childCount(); ++c) {
            const bool show = matches(top->child(c));
            top->child(c)->setHidden(!show);
            anyChild = anyChild || show;
        }
        top->setHidden(!(matches(top) || anyChild));
    }
}

// ---------------------------------------------------------------- change tracking

void TfConfigQLX::chanja_item(QObject* control)
{
    // Changes made while loading are not recorded.
    if (!carregou)
        return;
    const int tag = control->property("tag").toInt();
    if (tag >= 0 && tag < ConfigItem::kCount)
        m_items[tag].changed = true;
    btn_Aplicar->setEnabled(true);
}

void TfConfigQLX::ativa_btn_aplicaire()
{
    if (carregou)
        btn_Aplicar->setEnabled(true);
}

void TfConfigQLX::escolhePastaBackup()
{
    // The chooser lists the folder it opens in, and listing some entries of
    // /proc blocks for good: a folder there (or one that is gone) is not
    // where it opens.
    QString inicio = ed_KeepPath->text();
    // The chooser opens in the default backup folder when the current path is blank, lies on a
    // virtual file system or is not an existing folder.
    if (inicio.trimmed().isEmpty() || emSistemaDeArquivosVirtual(inicio) || !QFileInfo(inicio).isDir())
        inicio = pasta_backup_padrao();
    const QString folder = prompts().existingDirectory(QStringLiteral("Pasta destino para os arquivos de backup"), inicio);
    // Cancelling the chooser returns an empty string, which leaves the path unchanged.
    if (!folder.isEmpty())
        ed_KeepPathAcceptDirectory(folder);
}

void TfConfigQLX::ed_KeepPathAcceptDirectory(const QString& folder)
{
    ed_KeepPath->setText(folder);
    // Unlike chanja_item, this does not check carregou; it only runs from the chooser.
    btn_Aplicar->setEnabled(true);
}

// ---------------------------------------------------------------- image pickers

bool TfConfigQLX::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on an object named like a picker box is taken; everything else
    // goes to QDialog.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (const ImagePicker* picker = ImagePickers::byBoxName(watched->objectName())) {
            using Handler = void (TfConfigQLX::*)();
            static const Handler handlers[5] = {
                &TfConfigQLX::img_logolic_mod1Click, &TfConfigQLX::img_logolic_mod2Click,
                &TfConfigQLX::img_logolic_mod3Click, &TfConfigQLX::img_logolic_mod4Click,
                &TfConfigQLX::img_logolic_mod5Click,
            };
            // The picker's offset from kAll.data() picks the handler at the same position: the
            // third box runs handlers[2].
            const Handler handler = handlers[picker - ImagePickers::kAll.data()];
            runGuarded([this, handler] { (this->*handler)(); });
            // Returning true consumes the release.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QLabel* TfConfigQLX::imageBox(const ImagePicker& picker) const
{
    // Finds the box by the object name that pageImagens gave it.
    return findChild<QLabel*>(QString::fromLatin1(picker.boxName));
}

void TfConfigQLX::img_logolicClick(const ImagePicker& picker)
{
    // Cancelling the dialog gives an empty path, and nothing changes.
    const QString path = prompts().openFileName(u8(picker.title), QString(), u8(picker.filter));
    if (path.isEmpty())
        return;
    std::optional<QByteArray> bytes;
    QImage image;
    {
        HourglassGuard hourglass;
        // readAcceptableImage gives nothing when the file is refused, and the picker's own error
        // text is shown.
        bytes = readAcceptableImage(path, picker);
        if (bytes)
            image.loadFromData(*bytes, picker.format);
    }
    if (!bytes) {
        m_msg->showError(u8(picker.errorText));
        return;
    }
    imageBox(picker)->setPixmap(QPixmap::fromImage(image));
    // The path is kept and the item marked, so the next apply stores this file.
    m_items[picker.item].localFile = path;
    m_items[picker.item].changed = true;
    btn_Aplicar->setEnabled(true);
}

void TfConfigQLX::img_logolic_mod1Click()
{
    img_logolicClick(ImagePickers::kAll[0]);
}

void TfConfigQLX::img_logolic_mod2Click()
{
    img_logolicClick(ImagePickers::kAll[1]);
}

void TfConfigQLX::img_logolic_mod3Click()
{
    img_logolicClick(ImagePickers::kAll[2]);
}

void TfConfigQLX::img_logolic_mod4Click()
{
    img_logolicClick(ImagePickers::kAll[3]);
}

void TfConfigQLX::img_logolic_mod5Click()
{
    img_logolicClick(ImagePickers::kAll[4]);
}

// ---------------------------------------------------------------- password

void TfConfigQLX::btn_chanjapassClick()
{
    // The dialog runs modally; confirmou stays false unless the dialog sets it.
    TfTrocaSenha dialog(this);
    dialog.setWindowTitle(QStringLiteral("ALTERAR MINHA SENHA"));
    dialog.setWindowIcon(Icons::general(kIconeTrocaSenha));
    dialog.move(geometry().topLeft() + QPoint(210, 230));
    // The change-password dialog gets the stored password to check against.
    dialog.senha_atual = m_items[ConfigItem::DS_SENHA].value;
    dialog.confirmou = false;
    dialog.exec();
    if (!dialog.confirmou)
        return;
    // Nothing is stored until the apply.
    m_items[ConfigItem::DS_SENHA].value = dialog.ed_DS_SENHA_NOVA->text().trimmed();
    m_items[ConfigItem::DS_SENHA].changed = true;
    btn_Aplicar->setEnabled(true);
    m_msg->showSuccess(u8(kTrocaSenha));
    // This message uses its own interval; Timer1Timer restores messageLineMs when it expires.
    Timer1->setInterval(timings().passwordMessageMs);
    Timer1->start();
}

// ---------------------------------------------------------------- apply and close

ConfigApplyInput TfConfigQLX::applyInput() const
{
    ConfigApplyInput in;
    in.ini.syncOnStart = cb_syncOnStart->isChecked();
    in.ini.syncOnQuit = cb_syncOnQuit->isChecked();
    in.ini.verNVini = cb_verNVini->isChecked();
    in.ini.printerCupom = cb_NM_PRINTER_CUPOM->currentText();
    in.ini.printarClass = cb_OP_PRINTAR_CLASS->isChecked();
    in.ini.printarPeso = cb_OP_PRINTAR_PESO->isChecked();
    in.ini.idModule = edp_idModule->text();
    in.ini.idPort = edp_idPort->text();
    in.ini.idxBalanca = cmbBalanca->currentIndex();
    // Manual entry is stored as 0 and direct reading as 1.
    in.ini.modoLanMov = rb_bal_aut->isChecked() ? 1 : 0;
    // The first checked reading mode wins, and none checked counts as 2.
    in.ini.modoBalLei = rb_opml[0]->isChecked() ? 0 : rb_opml[1]->isChecked() ? 1 : 2;
    in.ini.keepPath = ed_KeepPath->text();
    for (int i = 0; i < 8; ++i)
        in.emailTexts[i] = m_emailEdits[i]->text();
    in.emailTexts[EmailParams::kBody] = mmp_sorBODY->toPlainText();
    in.casasDecimaisDiretas = cb_opValAutoCD->isChecked();
    for (int i = 0; i < 7; ++i)
        in.firmTexts[i] = m_firmEdits[i]->text();
    return in;
}

bool TfConfigQLX::aplica_alteracoes()
{
    // On failure, aplicaAlteracoes leaves its message in erro_aplicacao.
    return aplicaAlteracoes(*dm, m_idUsuario, applyInput(), m_items, erro_aplicacao);
}

void TfConfigQLX::btn_AplicarClick()
{
    bool ok = false;
    {
        // The hourglass ends before the result message is shown.
        HourglassGuard hourglass;
        ok = aplica_alteracoes();
    }
    if (ok) {
        // Disabling "Aplicar" also tells btn_OkClick that the apply succeeded.
        btn_Aplicar->setEnabled(false);
        aplicou = true;
        m_msg->showSuccess(u8(kSucesso));
    } else {
        m_msg->showError(erro_aplicacao);
    }
}

void TfConfigQLX::btn_OkClick()
{
    // With changes pending, Ok applies first and closes only when the apply succeeded; otherwise
    // the dialog stays open showing the error.
    if (btn_Aplicar->isEnabled()) {
        btn_AplicarClick();
        if (!btn_Aplicar->isEnabled())
            accept();
        return;
    }
    {
        HourglassGuard hourglass;
        // With nothing to apply, the dialog pauses for settingsClosePauseMs under the hourglass
        // before closing.
        QThread::msleep(timings().settingsClosePauseMs);
    }
    accept();
}

void TfConfigQLX::btn_closeClick()
{
    reject();
}

void TfConfigQLX::btn_AjudaClick()
{
    m_msg->showError(u8(kAjuda));
}

void TfConfigQLX::Timer1Timer()
{
    // Restores the usual interval after a message timed with a different one, such as the password
    // note.
    Timer1->setInterval(timings().messageLineMs);
}

// ---------------------------------------------------------------- opening

namespace {

// Adapts the dialog to OpenedWindow: dialog() hands it out, load() fills it, and changed() reports
// whether an apply succeeded.
class ConfigQLXWindow final : public OpenedWindow {
public:
    ConfigQLXWindow(int idUsuario, QWidget* owner)
        : m_window(idUsuario, owner)
    {
    }

    QDialog* dialog() override { return &m_window; }

    void load(const OpenRequest& request) override
    {
        m_window.carrega_dados();
        // A page above 100 opens the general node; any other out-of-range value is caught by
        // selecionaNo.
        m_window.selecionaNo(request.page > 100 ? TfConfigQLX::noGeral : request.page);
        m_window.aplicou = false;
        // Set last, so the signals fired by carrega_dados and selecionaNo are not taken as user
        // changes.
        m_window.carregou = true;
    }

    void clearChanged() override { m_window.aplicou = false; }
    bool changed() const override { return m_window.aplicou; }

private:
    TfConfigQLX m_window;
};

} // namespace

void registerConfigQLXWindow()
{
    registerWindow(QlxWindow::Configuracoes, [](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        // Each opening reads id_usuario_logado at that moment for the new dialog.
        return std::make_unique<ConfigQLXWindow>(id_usuario_logado, owner);
    });
}
