/*
 * Runs the movement edit window. The constructor builds the header, weighing, values, composition
 * and foot panels and the menu, and FormCreate then sets the start state and the scale mode from
 * the station settings. load_movimento fills every field from carregaMovimento, rebuilding the
 * receipt and composition rows. Edits reach refresha_valoires and Timer3Timer through short
 * timers, so totals follow typing. grava_mov gathers the fields in digitado, checks them with
 * confereMovimento and stores them with gravaMovimento. The flag carregou gates the change
 * handlers: they act only after loading, and clear it while they change controls themselves.
 */
#include "movements/u_fmovmod1.h"
#include "core/timings.h"

#include "core/br_number.h"
#include "core/composition_shares.h"
#include "core/ini_keys.h"
#include "core/prompts.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "db/timestamp.h"
#include "movements/movement_check.h"
#include "movements/movement_load.h"
#include "movements/movement_money.h"
#include "movements/movement_store.h"
#include "movements/scale_answer.h"
#include "movements/scale_port.h"
#include "movements/u_fmulta.h"
#include "ui/combo_keys.h"
#include "ui/edit_width.h"
#include "ui/elided_name_combo.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/key_filter_binding.h"
#include "ui/message_line.h"
#include "ui/text_limit.h"
#include "ui/window_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyle>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Vertical step of both row lists: row n of receipts or classes sits at y = 25 × n.
constexpr int kAlturaLinha = 25;
// The form's widths of a row's combo and value edit; an edit grows where
// the largest amount or share its mask takes needs more here.
constexpr int kLarguraFormas = 131;
// Form width of a receipt's value edit; larguraDoValor widens it when the largest amount needs
// more here.
constexpr int kLarguraValor = 60;
// Form width of a composition row's class combo.
constexpr int kLarguraClasses = 128;
// Form width of a composition share edit; larguraDaParte widens it when the largest share needs
// more here.
constexpr int kLarguraParte = 44;
// The window's form width; ajustaLarguraJanela makes it wider only when this platform's fonts need
// more.
constexpr int kLarguraJanela = 776;
// Grey text for the items that acrescentaItem marks as inactive.
const QColor kCinzaInativo(0x8c, 0x8c, 0x8c);
const QColor kMarinho(0x00, 0x00, 0x80);
const QColor kVerde(0x00, 0x80, 0x00);
const QColor kRoxo(0x80, 0x00, 0x80);

QString dicaMultaPadrao()
{
    return QStringLiteral(" Clique para editar a multa (valor e descrição) ");
}

QString dicaTroco()
{
    return QStringLiteral(" Valor TROCO ");
}

void pinta(QWidget* w, const QColor& cor)
{
    // WindowText is the colour labels and tool buttons draw their caption with, so pinta colours
    // their text and not their background.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    w->setPalette(p);
}

// An amount the store would not take is shown in the error colour in its
// own edit, so the operator sees which one to mend.
void marcaLegivel(QLineEdit* e, bool legivel)
{
    QPalette p = e->palette();
    // A readable amount gets back the application's usual text colour rather than the edit's
    // current one, so a mended amount loses the error colour.
    p.setColor(QPalette::Text, legivel ? QApplication::palette(e).color(QPalette::Text) : corDeValor(187));
    e->setPalette(p);
}

// A total that would count such an amount: "ERRO!" in the error colour,
// its hint naming what does not read.
void mostraTotal(QLabel* total, const QColor& cor, qint64 centavos, bool legivel, const QString& ilegivel)
{
    // The colour, the text and the hint change together, so a total that was "ERRO!" loses its
    // hint once everything reads.
    pinta(total, legivel ? cor : corDeValor(187));
    total->setText(legivel ? textoReais(centavos) : QStringLiteral("ERRO!"));
    total->setToolTip(legivel ? QString() : ilegivel);
}

template <typename W>
W* nomeado(W* w, const char* nome)
{
    // Returns the same widget, so a member can be created, named and assigned in one expression.
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QFrame* painel(QWidget* dono, const char* nome)
{
    auto* f = nomeado(new QFrame(dono), nome);
    // A plain frame: the constructor draws the three outer panels again as StyledPanel, while
    // inner panels stay borderless.
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// A weight as the typed-weight edits show it: a plain number.
QString pesoSimples(double peso)
{
    // With 'g' and 15 digits, 18750 shows as "18750" and 0.5 as "0.5": no thousands point and no
    // trailing zeros, which the typed-weight validator accepts back.
    return QString::number(peso, 'g', 15);
}

// Fixes the width of a control whose caption follows what the operator
// does (a weight) at what its widest caption needs, so that no caption it
// takes moves the fields beside it: a click aimed at a field lands there.
template <typename Controle>
void larguraDoMaiorTexto(Controle* controle, const QString& maior)
{
    const QString texto = controle->text();
    // The style is applied first, so the size hint measured with the widest text uses the final
    // font. The current text is put back afterwards.
    controle->ensurePolished();
    controle->setText(maior);
    controle->setFixedWidth(controle->sizeHint().width());
    controle->setText(texto);
}

// The id of the item a combo names: its selected item, or for a combo that
// takes typed text, the item whose text is the one typed; 0 for none.
int idDoCombo(const QComboBox* cb)
{
    // For a combo that takes typed text, the selected index counts only while its text still
    // matches what is typed. Otherwise the exact text is looked up, so a typed name that is no
    // item gives 0.
    int i = cb->currentIndex();
    if (cb->isEditable()) {
        const QString texto = cb->currentText().trimmed();
        if (i < 0 || cb->itemText(i) != texto)
            i = cb->findText(texto, Qt::MatchExactly);
    }
    // Each item's data holds its database id, put there by addNamedItem through acrescentaItem.
    return i < 0 ? 0 : cb->itemData(i).toInt();
}

// A row's combo drawn for another platform's fonts: as wide as its longest
// item needs here, never narrower than the form's width.
int larguraDoCombo(const QComboBox* cb, int larguraForm)
{
    return std::max(larguraForm, cb->sizeHint().width());
}

// A receipt's value and a composition share, as wide as the largest amount
// and share their masks take, never narrower than the form's width.
int larguraDoValor(const QLineEdit& edit)
{
    return std::max(kLarguraValor, lineEditWidthFor(edit, LargestText::money));
}

int larguraDaParte(const QLineEdit& edit)
{
    // Shares use the percent mask's largest text, receipts the money mask's.
    return std::max(kLarguraParte, lineEditWidthFor(edit, LargestText::percent));
}

// The window keeps the form's width while its rows and edits fit in it, and
// grows where this platform's fonts need more: squeezed, the layout would
// lay the values' labels over their edits.
void ajustaLarguraJanela(QWidget* janela)
{
    // The panels answer with the widths their rows ask for now, not with
    // what their layouts kept from before: a hidden window's layouts are
    // only brought up to date when it shows, and a nested layout keeps its
    // sizes until it is invalidated itself.
    for (QLayout* l : janela->findChildren<QLayout*>())
        l->invalidate();
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (w->layout())
            w->updateGeometry();
    }
    // The window is never narrower than 776 pixels, and wider only when its content's minimum hint
    // asks for it. The width is fixed, so the operator cannot squeeze it.
    janela->setFixedWidth(std::max(kLarguraJanela, janela->minimumSizeHint().width()));
}

void selecionaId(QComboBox* cb, int id)
{
    // An id that is not in the combo selects the first item. For an editable combo the cursor goes
    // to 0, so a long name shows from its start.
    const int i = cb->findData(id);
    cb->setCurrentIndex(i < 0 ? 0 : i);
    if (cb->lineEdit())
        cb->lineEdit()->setCursorPosition(0);
}

// A button on a tool bar is shown and hidden through the bar's action for it.
void mostraNaBarra(QToolBar* barra, QWidget* botao, bool mostra)
{
    // A tool bar hides its widgets through their actions, so the action whose widget is this
    // button is the one made visible or hidden. The button is also disabled while it is hidden.
    for (QAction* a : barra->actions())
        if (barra->widgetForAction(a) == botao)
            a->setVisible(mostra);
    botao->setEnabled(mostra);
}

void acrescentaItem(QComboBox* cb, const QString& nome, const QString& valor, int id, bool inativo,
                    const QString& marca)
{
    // Inactive items stay in the list, with the mark appended to their text and a grey colour,
    // instead of being left out.
    addNamedItem(cb, nome, inativo ? valor + marca : valor, id);
    if (inativo)
        cb->setItemData(cb->count() - 1, kCinzaInativo, Qt::ForegroundRole);
}

// The exact stored time when the window still shows its minute, else what
// the window shows.
QDateTime momento(const QDateEdit* data, const QTimeEdit* hora, const QDateTime& gravado)
{
    // Zone-less, as the database keeps it: a wall-clock time inside a
    // daylight-saving gap is still the time the operator typed.
    const QDateTime mostrado = fb::timestamp(data->date(), QTime(hora->time().hour(), hora->time().minute()));
    // The stored time wins only while the date, hour and minute shown are its own. A stored
    // 10:15:42 shown as 10:15 comes back as 10:15:42, but once the minute is changed to 10:16 the
    // result is 10:16:00.
    if (gravado.isValid() && gravado.date() == mostrado.date() && gravado.time().hour() == mostrado.time().hour()
        && gravado.time().minute() == mostrado.time().minute())
        return gravado;
    return mostrado;
}

} // namespace

TfMovMod1::TfMovMod1(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fMovMod1"));
    // The title bar has no close or system buttons, so the window ends through its own buttons,
    // the menu or Esc, and each of these passes through done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(6, 4, 6, 6);
    corpo->setSpacing(4);
    auto* cabecalho = new QWidget(this);
    montaCabecalho(cabecalho);
    corpo->addWidget(cabecalho);
    pn_Lanctos = painel(this, "pn_Lanctos");
    pn_Lanctos->setFrameShape(QFrame::StyledPanel);
    montaPesagem(pn_Lanctos);
    corpo->addWidget(pn_Lanctos);
    auto* meio = new QHBoxLayout;
    Panel1 = painel(this, "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    montaValores(Panel1);
    Panel9 = painel(this, "Panel9");
    Panel9->setFrameShape(QFrame::StyledPanel);
    montaComposicao(Panel9);
    // The values panel takes three parts of the width and the composition panel two.
    meio->addWidget(Panel1, 3);
    meio->addWidget(Panel9, 2);
    corpo->addLayout(meio, 1);
    auto* rodape = new QWidget(this);
    montaRodape(rodape);
    corpo->addWidget(rodape);
    montaMenu();

    Timer1 = nomeado(new QTimer(this), "Timer1");
    // lbl_msg exists only after montaRodape, so the message line is made after the panels.
    m_msg = new MessageLine(lbl_msg, Timer1, this);
    Timer2 = nomeado(new QTimer(this), "Timer2");
    // Timer2 is the pause between a successful store and the window closing.
    Timer2->setInterval(timings().movementRefreshMs);
    Timer3 = nomeado(new QTimer(this), "Timer3");
    Timer3->setInterval(timings().movementRefreshMs);
    tmr_refresha_valoires = nomeado(new QTimer(this), "tmr_refresha_valoires");
    // Totals wait 150 ms after the last change. Each keystroke restarts the timer, so typing a
    // whole amount recomputes once.
    tmr_refresha_valoires->setInterval(150);
    tmr_hide_btn_addcls = nomeado(new QTimer(this), "tmr_hide_btn_addcls");
    // Shortly after rows are added or loaded, only the last row of each list keeps its "+" button
    // (escondeAcrescentar).
    tmr_hide_btn_addcls->setInterval(200);
    tmr_hide_btn_addcls->setSingleShot(true);
    tmr_hide_btn_addrec = nomeado(new QTimer(this), "tmr_hide_btn_addrec");
    tmr_hide_btn_addrec->setInterval(200);
    tmr_hide_btn_addrec->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] {
        // Timer2 is stopped before accept, so it closes the window once even though it is not
        // single-shot.
        Timer2->stop();
        accept();
    });
    connect(Timer3, &QTimer::timeout, this, &TfMovMod1::Timer3Timer);
    // This timer is repeating, so the slot stops it first and each burst of edits gives one
    // refresh.
    connect(tmr_refresha_valoires, &QTimer::timeout, this, [this] {
        tmr_refresha_valoires->stop();
        refresha_valoires();
    });
    connect(tmr_hide_btn_addcls, &QTimer::timeout, this, [this] { escondeAcrescentar(m_cls); });
    connect(tmr_hide_btn_addrec, &QTimer::timeout, this, [this] { escondeAcrescentar(m_recs); });

    montaPopupsPeso();
    montaImpressao();
    // FormCreate runs last, as it uses widgets made by every build step above and by the pop-up
    // and print setup.
    FormCreate();
}

TfMovMod1::~TfMovMod1() = default;

void TfMovMod1::done(int r)
{
    // Every way the dialog ends (accept, reject, Esc) passes through done, so
    // InicializarBalanca(false) runs on each of them before the dialog closes.
    InicializarBalanca(false);
    QDialog::done(r);
}

void TfMovMod1::montaCabecalho(QWidget* area)
{
    auto* grade = new QGridLayout(area);
    grade->setContentsMargins(0, 0, 0, 0);
    st_ID_OS = nomeado(new QLabel(area), "st_ID_OS");
    QFont grande(QStringLiteral("Calibri"), 24);
    grande.setBold(true);
    // The movement number is shown large; load_movimento pads it to five digits.
    st_ID_OS->setFont(grande);
    st_DT_OS = nomeado(new QLabel(area), "st_DT_OS");
    st_HR_OS = nomeado(new QLabel(area), "st_HR_OS");
    auto* quando = new QVBoxLayout;
    quando->addWidget(st_DT_OS);
    quando->addWidget(st_HR_OS);

    st_ID_CLIENTE = nomeado(new QLabel(area), "st_ID_CLIENTE");
    st_NM_CLIENTE = nomeado(new QLabel(area), "st_NM_CLIENTE");
    QFont negrito = st_NM_CLIENTE->font();
    negrito.setBold(true);
    st_NM_CLIENTE->setFont(negrito);
    st_Tel1 = nomeado(new QLabel(area), "st_Tel1");
    st_Tel2 = nomeado(new QLabel(area), "st_Tel2");
    auto* cliente = new QGridLayout;
    cliente->addWidget(new QLabel(QStringLiteral("Cliente:"), area), 0, 0);
    cliente->addWidget(st_ID_CLIENTE, 0, 1);
    cliente->addWidget(st_NM_CLIENTE, 0, 2, 1, 2);
    cliente->addWidget(st_Tel1, 1, 2);
    cliente->addWidget(st_Tel2, 1, 3);
    // The client's name takes the spare width of the header's client block.
    cliente->setColumnStretch(2, 1);

    lbl_Placas = nomeado(new QLabel(area), "lbl_Placas");
    QFont placa(QStringLiteral("Courier New"), 19);
    placa.setBold(true);
    lbl_Placas->setFont(placa);
    lbl_Placas->setFrameShape(QFrame::Box);
    pinta(lbl_Placas, kMarinho);
    lbl_Propriedades = nomeado(new QLabel(area), "lbl_Propriedades");
    ed_MOTORISTA = nomeado(new QLineEdit(area), "ed_MOTORISTA");
    setTextLimit(ed_MOTORISTA, 100);
    auto* motorista = new QHBoxLayout;
    motorista->addWidget(new QLabel(QStringLiteral("Motorista:"), area));
    motorista->addWidget(ed_MOTORISTA, 1);

    op_IN = nomeado(new QRadioButton(QStringLiteral("Entrada"), area), "op_IN");
    op_OUT = nomeado(new QRadioButton(QStringLiteral("Saída"), area), "op_OUT");
    // Entrada is the default type until load_movimento sets the movement's own.
    op_IN->setChecked(true);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(new QLabel(QStringLiteral("Tipo movimento"), area));
    tipo->addWidget(op_IN);
    tipo->addWidget(op_OUT);
    tipo->addStretch();

    grade->addWidget(st_ID_OS, 0, 0, 2, 1);
    grade->addLayout(quando, 0, 1, 2, 1);
    grade->addLayout(cliente, 0, 2, 2, 2);
    grade->addWidget(lbl_Placas, 2, 0, 2, 2);
    grade->addWidget(lbl_Propriedades, 2, 2, 1, 2);
    grade->addLayout(motorista, 3, 2);
    grade->addLayout(tipo, 3, 3);
    grade->setColumnStretch(2, 1);

    // Either type button recomputes the net weight, since pesoLiquido takes the type as its first
    // argument.
    connect(op_IN, &QRadioButton::clicked, this, &TfMovMod1::ed_QT_PESO_ENTRADAChange);
    connect(op_OUT, &QRadioButton::clicked, this, &TfMovMod1::ed_QT_PESO_ENTRADAChange);
}

void TfMovMod1::montaPesagem(QWidget* area)
{
    auto* linha = new QHBoxLayout(area);
    linha->setContentsMargins(4, 2, 4, 2);
    // Builds a typed-weight panel and returns the edit through the reference, so the member
    // pointer is set as the panel is made.
    const auto pesoDigitado = [this](QWidget* dono, const char* painelNome, const char* editNome, const QString& rotulo,
                                     const QString& dica, QLineEdit*& edit) {
        QFrame* p = painel(dono, painelNome);
        auto* l = new QHBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        edit = nomeado(new QLineEdit(QStringLiteral("0"), p), editNome);
        // Digits, and the thousands points the window itself shows ("18.750").
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setToolTip(dica);
        // Both typed-weight edits are 70 pixels wide, and larguraDoMaiorTexto is not needed since
        // typing does not resize them.
        edit->setFixedWidth(70);
        l->addWidget(new QLabel(rotulo, p));
        l->addWidget(edit);
        // Each change of a typed weight recomputes the net weight; the handler ignores changes
        // made before loading ends.
        connect(edit, &QLineEdit::textChanged, this, &TfMovMod1::ed_QT_PESO_ENTRADAChange);
        return p;
    };
    // Builds a read-weight panel; the button's caption is "Ler" until a weight is read or loaded.
    const auto pesoLido = [](QWidget* dono, const char* painelNome, const char* botaoNome, const QString& rotulo,
                             const QString& dica, QToolButton*& botao) {
        QFrame* p = painel(dono, painelNome);
        auto* l = new QHBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        botao = nomeado(new QToolButton(p), botaoNome);
        botao->setText(QStringLiteral("Ler"));
        // A weight read or typed becomes its caption.
        larguraDoMaiorTexto(botao, QString::number(kMaiorPeso));
        botao->setToolTip(dica);
        // A right-click emits customContextMenuRequested instead of opening a default menu, so the
        // window can offer its own choices there.
        botao->setContextMenuPolicy(Qt::CustomContextMenu);
        l->addWidget(new QLabel(rotulo, p));
        l->addWidget(botao);
        return p;
    };

    pn_Lanctos_Ent = painel(area, "pn_Lanctos_Ent");
    auto* ent = new QGridLayout(pn_Lanctos_Ent);
    ent->setContentsMargins(0, 0, 0, 0);
    ed_DataEntrada = nomeado(new QDateEdit(pn_Lanctos_Ent), "ed_DataEntrada");
    ed_DataEntrada->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ed_DataEntrada->setCalendarPopup(true);
    ed_HoraEntrada = nomeado(new QTimeEdit(pn_Lanctos_Ent), "ed_HoraEntrada");
    ed_HoraEntrada->setDisplayFormat(QStringLiteral("HH:mm"));
    ed_DataEntrada->setFixedWidth(104);
    ed_HoraEntrada->setFixedWidth(64);
    pn_peso_ent_m1 = pesoDigitado(pn_Lanctos_Ent, "pn_peso_ent_m1", "ed_QT_PESO_ENTRADA",
                                  QStringLiteral("Peso entrada:"), QStringLiteral("Informe o peso de entrada (kg)"),
                                  ed_QT_PESO_ENTRADA);
    pn_peso_ent_m2 = pesoLido(pn_Lanctos_Ent, "pn_peso_ent_m2", "btn_ler_ent", QStringLiteral("Peso entrada:"),
                              QStringLiteral(" Clique para ler o peso da balança - Entrada (Ctrl+E) "), btn_ler_ent);
    op_NaoLS = nomeado(new QRadioButton(QStringLiteral("Não"), pn_Lanctos_Ent), "op_NaoLS");
    op_SimLS = nomeado(new QRadioButton(QStringLiteral("Sim"), pn_Lanctos_Ent), "op_SimLS");
    op_NaoLS->setChecked(true);
    auto* lancar = new QHBoxLayout;
    lancar->addWidget(new QLabel(QStringLiteral("Lançar saída"), pn_Lanctos_Ent));
    lancar->addWidget(op_NaoLS);
    lancar->addWidget(op_SimLS);
    ent->addWidget(new QLabel(QStringLiteral("Entrada do veículo:"), pn_Lanctos_Ent), 0, 0);
    ent->addWidget(ed_DataEntrada, 0, 1);
    ent->addWidget(ed_HoraEntrada, 0, 2);
    // The typed and read panels share one grid cell; FormCreate shows only the one that matches
    // the station's mode.
    ent->addWidget(pn_peso_ent_m1, 1, 0);
    ent->addWidget(pn_peso_ent_m2, 1, 0);
    ent->addLayout(lancar, 1, 1, 1, 2, Qt::AlignRight);

    pn_Lanctos_Sai = painel(area, "pn_Lanctos_Sai");
    auto* sai = new QGridLayout(pn_Lanctos_Sai);
    sai->setContentsMargins(0, 0, 0, 0);
    ed_DataSaida = nomeado(new QDateEdit(pn_Lanctos_Sai), "ed_DataSaida");
    ed_DataSaida->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ed_DataSaida->setCalendarPopup(true);
    ed_HoraSaida = nomeado(new QTimeEdit(pn_Lanctos_Sai), "ed_HoraSaida");
    ed_HoraSaida->setDisplayFormat(QStringLiteral("HH:mm"));
    ed_DataSaida->setFixedWidth(104);
    ed_HoraSaida->setFixedWidth(64);
    for (QDateTimeEdit* e : {static_cast<QDateTimeEdit*>(ed_DataEntrada), static_cast<QDateTimeEdit*>(ed_HoraEntrada),
             static_cast<QDateTimeEdit*>(ed_DataSaida), static_cast<QDateTimeEdit*>(ed_HoraSaida)})
        installKeyFilter(e);
    btn_now = nomeado(new QPushButton(QStringLiteral("agora"), pn_Lanctos_Sai), "btn_now");
    // Not an auto-default button, so Enter in a field of the window does not press "agora".
    btn_now->setAutoDefault(false);
    pn_peso_sai_m1 = pesoDigitado(pn_Lanctos_Sai, "pn_peso_sai_m1", "ed_QT_PESO_SAIDA", QStringLiteral("Peso saída:"),
                                  QStringLiteral("Informe o peso de saída (kg)"), ed_QT_PESO_SAIDA);
    pn_peso_sai_m2 = pesoLido(pn_Lanctos_Sai, "pn_peso_sai_m2", "btn_ler_sai", QStringLiteral("Peso saída:"),
                              QStringLiteral(" Clique para ler o peso da balança - Saída (Ctrl+S) "), btn_ler_sai);
    lbl_QT_PESO_LIQUIDO = nomeado(new QLabel(QStringLiteral("0"), pn_Lanctos_Sai), "lbl_QT_PESO_LIQUIDO");
    lbl_QT_PESO_LIQUIDO->setToolTip(QStringLiteral("Peso líquido calculado"));
    lbl_QT_PESO_LIQUIDO->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrito = lbl_QT_PESO_LIQUIDO->font();
    negrito.setBold(true);
    lbl_QT_PESO_LIQUIDO->setFont(negrito);
    // Sized for the widest net weight: a minus, the largest weight and the trailing blank that the
    // window adds after a weight.
    larguraDoMaiorTexto(lbl_QT_PESO_LIQUIDO, u'-' + formatWeight(static_cast<double>(kMaiorPeso)) + u' ');
    auto* liquido = new QHBoxLayout;
    liquido->addWidget(new QLabel(QStringLiteral("Peso líquido:"), pn_Lanctos_Sai));
    liquido->addWidget(lbl_QT_PESO_LIQUIDO, 1);
    liquido->addWidget(new QLabel(QStringLiteral("kg"), pn_Lanctos_Sai));
    sai->addWidget(new QLabel(QStringLiteral("Saída do veículo:"), pn_Lanctos_Sai), 0, 0);
    sai->addWidget(ed_DataSaida, 0, 1);
    sai->addWidget(ed_HoraSaida, 0, 2);
    sai->addWidget(btn_now, 0, 3);
    sai->addWidget(pn_peso_sai_m1, 1, 0, 1, 2);
    sai->addWidget(pn_peso_sai_m2, 1, 0, 1, 2);
    sai->addLayout(liquido, 1, 2, 1, 2);

    linha->addWidget(pn_Lanctos_Ent);
    linha->addWidget(pn_Lanctos_Sai);
    linha->addStretch();

    // toggled fires both when Não is set and when it is cleared, so this one connection covers
    // either choice.
    connect(op_NaoLS, &QRadioButton::toggled, this, [this] { op_NaoLSChange(); });
    connect(btn_now, &QPushButton::clicked, this, &TfMovMod1::btn_nowClick);
}

void TfMovMod1::montaValores(QWidget* area)
{
    auto* grade = new QGridLayout(area);
    // The service's name gives way to its price.
    cb_PRODSERV = nomeado(new ElidedNameComboBox(area), "cb_PRODSERV");
    restrictComboKeys(cb_PRODSERV, ComboKeys::ArrowsOnly);
    ed_QT = nomeado(new QLineEdit(area), "ed_QT");
    ed_QT->setAlignment(Qt::AlignRight);
    ed_VALOIRE = nomeado(new QLineEdit(area), "ed_VALOIRE");
    ed_VALOIRE->setAlignment(Qt::AlignRight);
    for (QLineEdit* e : {ed_QT, ed_VALOIRE})
        fitLineEditTo(e, LargestText::money);
    cb_MULTA = nomeado(new QCheckBox(QStringLiteral("Multa"), area), "cb_MULTA");
    cb_MULTA->setToolTip(QStringLiteral(" Definir se será aplicada MULTA "));
    tb_MULTA = nomeado(new QToolBar(area), "tb_MULTA");
    btn_MULTA = nomeado(new QToolButton(tb_MULTA), "btn_MULTA");
    // The fine's button shows the fine itself; aplicaMulta and load_movimento keep its caption up
    // to date.
    btn_MULTA->setText(QStringLiteral("R$ 0,00"));
    tb_MULTA->addWidget(btn_MULTA);

    sb2 = nomeado(new QScrollArea(area), "sb2");
    m_areaRecs = new QWidget;
    sb2->setWidget(m_areaRecs);
    // Not resizable: ajustaAreaLinhas sizes the rows' content, so the area scrolls once there are
    // more receipts than fit.
    sb2->setWidgetResizable(false);
    // At least 90 pixels tall, room for about three receipt rows of 25 pixels.
    sb2->setMinimumHeight(90);

    st_VL_RECEBER = nomeado(new QLabel(area), "st_VL_RECEBER");
    pinta(st_VL_RECEBER, kMarinho);
    st_VL_RECEBIDO = nomeado(new QLabel(area), "st_VL_RECEBIDO");
    pinta(st_VL_RECEBIDO, kVerde);
    lbl_VL_TROCO = nomeado(new QLabel(QStringLiteral("Troco"), area), "lbl_VL_TROCO");
    st_VL_TROCO = nomeado(new QLabel(area), "st_VL_TROCO");
    st_VL_TROCO->setToolTip(dicaTroco());
    for (QLabel* l : {st_VL_RECEBER, st_VL_RECEBIDO, st_VL_TROCO}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // The totals follow what is typed, in the column of the captions
        // of the fields beside them: each is as wide as the widest total
        // (ten receipts at the largest amount), so no amount moves the
        // fields where the operator aims.
        larguraDoMaiorTexto(l, textoReais(kMaiorCentavos * 10 + 9));
    }
    // The change and its caption come and go with the amounts received, and
    // the fine's bar with the fine; they keep their room meanwhile, so that
    // the receipt rows stay where the operator aims.
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_VL_TROCO, st_VL_TROCO, tb_MULTA}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    auto* qtd = new QHBoxLayout;
    qtd->addWidget(ed_QT);
    qtd->addWidget(new QLabel(QStringLiteral("m³"), area));
    auto* adicional = new QHBoxLayout;
    adicional->addWidget(cb_MULTA);
    adicional->addWidget(tb_MULTA);
    adicional->addStretch();
    // The totals under the receipts' caption, so the receipt rows get the
    // width of the panel.
    auto* totais = new QVBoxLayout;
    totais->setSpacing(1);
    totais->addWidget(new QLabel(QStringLiteral("Recebimento(s):"), area));
    totais->addSpacing(8);
    totais->addWidget(new QLabel(QStringLiteral("Total a receber"), area));
    totais->addWidget(st_VL_RECEBER);
    totais->addWidget(new QLabel(QStringLiteral("Recebido"), area));
    totais->addWidget(st_VL_RECEBIDO);
    totais->addWidget(lbl_VL_TROCO);
    totais->addWidget(st_VL_TROCO);
    totais->addStretch();

    grade->addWidget(new QLabel(QStringLiteral("Produto/serviço:"), area), 0, 0);
    grade->addWidget(cb_PRODSERV, 0, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Quantidade:"), area), 1, 0);
    grade->addLayout(qtd, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Valor (R$)"), area), 1, 2, Qt::AlignRight);
    grade->addWidget(ed_VALOIRE, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Adicional"), area), 2, 0);
    grade->addLayout(adicional, 2, 1, 1, 3);
    grade->addLayout(totais, 3, 0);
    grade->addWidget(sb2, 3, 1, 1, 3);
    grade->setRowStretch(3, 1);

    connect(cb_MULTA, &QCheckBox::clicked, this, [this] { runGuarded([this] { cb_MULTAClick(); }); });
    connect(btn_MULTA, &QToolButton::clicked, this, [this] { runGuarded([this] { btn_MULTAClick(); }); });
    // A change of the value restarts the totals timer, the same as a receipt edit does.
    connect(ed_VALOIRE, &QLineEdit::textChanged, this, [this] { tmr_refresha_valoires->start(); });
    connect(ed_QT, &QLineEdit::textChanged, this, [this] {
        const std::optional<double> quantidade = leQuantia(ed_QT->text());
        // Only the edit's colour follows the quantity here; nothing is recomputed and nothing is
        // stored until grava_mov.
        marcaLegivel(ed_QT, quantidade && *quantidade >= 0);
    });
    // However the service changes (arrows, list, wheel), the value follows its price.
    connect(cb_PRODSERV, &QComboBox::currentIndexChanged, this, &TfMovMod1::cb_PRODSERVChange);
}

void TfMovMod1::montaComposicao(QWidget* area)
{
    auto* coluna = new QVBoxLayout(area);
    auto* topo = new QHBoxLayout;
    // The "&" makes Alt+C an access key; criaLinhaCls later makes row 0's class combo its buddy.
    auto* titulo = nomeado(new QLabel(QStringLiteral("&Composição:"), area), "lbl_composicao");
    lbl_pctotal = nomeado(new QLabel(QStringLiteral("000"), area), "lbl_pctotal");
    topo->addWidget(titulo);
    topo->addStretch();
    topo->addWidget(lbl_pctotal);
    topo->addWidget(new QLabel(QStringLiteral("%"), area));
    sb1 = nomeado(new QScrollArea(area), "sb1");
    m_areaCls = new QWidget;
    sb1->setWidget(m_areaCls);
    sb1->setWidgetResizable(false);
    coluna->addLayout(topo);
    coluna->addWidget(sb1, 1);
    // Kept so that criaLinhaCls can give the title its buddy; rows made while this is still null
    // get none.
    m_tituloComposicao = titulo;
}

void TfMovMod1::montaRodape(QWidget* area)
{
    auto* grade = new QGridLayout(area);
    grade->setContentsMargins(0, 0, 0, 0);
    ed_DS_ENDE_LOGRAD = nomeado(new QLineEdit(area), "ed_DS_ENDE_LOGRAD");
    ed_DS_ENDE_LOGRAD->setPlaceholderText(QStringLiteral("Logradouro, Nº e bairro"));
    // Limits of 200 and 100 characters for the two address lines, and 100 for the driver in the
    // header.
    setTextLimit(ed_DS_ENDE_LOGRAD, 200);
    ed_DS_ENDE_CITYUF = nomeado(new QLineEdit(area), "ed_DS_ENDE_CITYUF");
    ed_DS_ENDE_CITYUF->setPlaceholderText(QStringLiteral("Cidade/UF"));
    setTextLimit(ed_DS_ENDE_CITYUF, 100);
    txt_DS_NOTAS = nomeado(new QPlainTextEdit(area), "txt_DS_NOTAS");
    txt_DS_NOTAS->setToolTip(QStringLiteral(" Informe observações (notas) pertinentes a esta conta "));
    txt_DS_NOTAS->setMaximumHeight(48);
    // Tab moves to the next field instead of typing a tab into the notes.
    txt_DS_NOTAS->setTabChangesFocus(true);

    btn_PrintMTR = nomeado(new QPushButton(QStringLiteral("Imprimir &MTR"), area), "btn_PrintMTR");
    btn_PrintCupom = nomeado(new QPushButton(QStringLiteral("Im&primir cupom"), area), "btn_PrintCupom");
    btn_GravaCli = nomeado(new QPushButton(Icons::general(81), QStringLiteral("Grav&ar"), area), "btn_GravaCli");
    btn_close = nomeado(new QPushButton(Icons::general(94), QStringLiteral("Fecha&r"), area), "btn_close");
    // None of the foot's buttons is auto-default, so Enter in a field never prints, stores or
    // closes.
    for (QPushButton* b : {btn_PrintMTR, btn_PrintCupom, btn_GravaCli, btn_close})
        b->setAutoDefault(false);
    btn_Ajuda = nomeado(new QToolButton(area), "btn_Ajuda");
    btn_Ajuda->setText(QStringLiteral("?"));
    lbl_msg = nomeado(new QLabel(area), "lbl_msg");

    grade->addWidget(new QLabel(QStringLiteral("Endereço:"), area), 0, 0);
    grade->addWidget(ed_DS_ENDE_LOGRAD, 0, 1);
    grade->addWidget(ed_DS_ENDE_CITYUF, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Observações:"), area), 1, 0, Qt::AlignTop);
    grade->addWidget(txt_DS_NOTAS, 1, 1, 1, 2);
    // The message line has a row of its own over the buttons: the longest
    // messages of this window (the scale's) are read whole, and the buttons
    // never give it room.
    grade->addWidget(lbl_msg, 2, 0, 1, 3);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btn_Ajuda);
    botoes->addStretch(1);
    botoes->addWidget(btn_PrintMTR);
    botoes->addWidget(btn_PrintCupom);
    botoes->addWidget(btn_GravaCli);
    botoes->addWidget(btn_close);
    grade->addLayout(botoes, 3, 0, 1, 3);
    grade->setColumnStretch(1, 2);
    grade->setColumnStretch(2, 1);

    connect(btn_GravaCli, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_GravaCliClick(); }); });
    // Fechar rejects the dialog, which runs done and its scale shutdown like every other way out.
    connect(btn_close, &QPushButton::clicked, this, &TfMovMod1::reject);
    connect(btn_Ajuda, &QToolButton::clicked, this, &TfMovMod1::btn_AjudaClick);
}

void TfMovMod1::montaMenu()
{
    auto* barra = nomeado(new QMenuBar(this), "MainMenu1");
    // The menu bar goes above the panels in the dialog's main layout, which the constructor made
    // before calling this.
    layout()->setMenuBar(barra);
    QMenu* opcoes = barra->addMenu(QStringLiteral("&Opções"));
    // Adds an item to Opções with its object name and shortcut and returns it for the member.
    const auto item = [opcoes](const QString& texto, const char* nome, const QKeySequence& atalho) {
        QAction* a = opcoes->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(atalho);
        return a;
    };
    mnu_print_cupom = item(QStringLiteral("Imprimir cupom"), "mnu_print_cupom", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnu_print_mtr = item(QStringLiteral("Imprimir MTR"), "mnu_print_mtr", QKeySequence(Qt::CTRL | Qt::Key_M));
    N2 = opcoes->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    mnu_ler_ent = item(QStringLiteral("Ler peso da balança - Entrada"), "mnu_ler_ent",
                       QKeySequence(Qt::CTRL | Qt::Key_E));
    mnu_lan_ent = item(QStringLiteral("Lançar o peso manualmente - Entrada"), "mnu_lan_ent",
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    mnu_ler_sai = item(QStringLiteral("Ler peso da balança - Saída"), "mnu_ler_sai",
                       QKeySequence(Qt::CTRL | Qt::Key_S));
    mnu_lan_sai = item(QStringLiteral("Lançar o peso manualmente - Saída"), "mnu_lan_sai",
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // The weight items start disabled; mostraPesosBalanca enables them according to the stored
    // weights once a movement loads.
    for (QAction* a : {mnu_ler_ent, mnu_lan_ent, mnu_ler_sai, mnu_lan_sai})
        a->setEnabled(false);
    opcoes->addSeparator();
    // Esc closes the window as a dialog's own key, not as a shortcut: a
    // shortcut would fire past an open drop-down list (a service, a receipt's
    // form, a calendar) and close the window with the list. Only the keys
    // that reach the window close it; the item just shows the key.
    mnu_fechar = item(QStringLiteral("Fecha&r\t") + QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText),
                      "mnu_fechar", QKeySequence());
    // The item closes the window the same way Fechar does.
    connect(mnu_fechar, &QAction::triggered, this, &TfMovMod1::reject);
    // The weights are read and typed from any field: the driver's edit, where
    // the window opens, would take Ctrl+E as "end of line".
    new WindowShortcutsFirst(this, {mnu_ler_ent, mnu_lan_ent, mnu_ler_sai, mnu_lan_sai});
}

void TfMovMod1::FormCreate()
{
    m_msg->clear();
    // carregou is false until load_movimento finishes, so the change handlers ignore every value
    // set before then.
    carregou = false;
    peso_entrada = peso_saida = peso_liquido = 0;
    dels_cls.clear();
    dels_recs.clear();
    // Without a data module the money mode is 0; the same mode drives the filters of the value,
    // quantity and receipt edits.
    modo_valor = dm ? dm->veire_parametro_usr(id_usuario_logado, ParamUsrDefault::movementMoneyMode).toInt() : 0;
    for (QLineEdit* e : {ed_QT, ed_VALOIRE})
        installMoneyFilter(e, modo_valor);

    // Row 0 of each list is made here and kept for the window's life; load_movimento removes only
    // the rows after it.
    m_recs.append(criaLinhaRec(0));
    m_cls.append(criaLinhaCls(0));
    // Row 0 of either kind can never be removed.
    for (const Linha& l : {m_recs[0], m_cls[0]}) {
        l.apaga->setIcon(QIcon());
        l.apaga->setEnabled(false);
    }
    formas_pagto.clear();

    // All amounts start at zero cents and the change is hidden, so a window that never loads shows
    // no stale totals.
    vl_multa = vl_receber = vl_recebido = vl_troco = 0;
    ds_multa.clear();
    st_VL_RECEBER->clear();
    st_VL_RECEBIDO->clear();
    st_VL_TROCO->clear();
    lbl_VL_TROCO->hide();
    st_VL_TROCO->hide();
    ed_QT_PESO_ENTRADA->setText(QStringLiteral("0"));
    ed_QT_PESO_SAIDA->setText(QStringLiteral("0"));
    lbl_QT_PESO_LIQUIDO->setText(QStringLiteral("0"));

    // Weights are printed unless the station's setting is 0; the default is 1.
    printar_peso = readStationInteger(IniKeys::OP_PRINTAR_PESO, 1) != 0;
    modo_lan_mov = readStationInteger(IniKeys::modoLanMov, 0);
    // Mode 1 is the scale: read buttons and reading menu items. Any other mode shows the
    // typed-weight edits.
    const bool balanca = modo_lan_mov == 1;
    N2->setVisible(balanca);
    mnu_ler_ent->setVisible(balanca);
    mnu_lan_ent->setVisible(balanca);
    // The exit items stay hidden until a loaded movement, or the operator, launches the exit.
    mnu_ler_sai->setVisible(false);
    mnu_lan_sai->setVisible(false);
    pn_peso_ent_m1->setVisible(!balanca);
    pn_peso_sai_m1->setVisible(!balanca);
    pn_peso_ent_m2->setVisible(balanca);
    pn_peso_sai_m2->setVisible(balanca);
    // The port is worked out even when the scale is not used. "com3" gives "COM3", and a host
    // "balanca" with port "4001" gives "TCP:balanca:4001".
    porta_bal = portaBalanca(readStationIni(IniKeys::edp_idModule), readStationIni(IniKeys::edp_idPort));
    if (balanca)
        InicializarBalanca(true);

    // The width is set only once every panel and row 0 exist, then kept by ajustaLarguraJanela on
    // each row change.
    ajustaLarguraJanela(this);
    setMinimumHeight(550);
}

// --------------------------------------------------------------------------
// Rows

TfMovMod1::Linha TfMovMod1::criaLinha(QWidget* dono, const QString& sufixo, int n, const QString& dicaApaga,
                                      const QString& dicaAcrescenta)
{
    Linha l;
    const QString indice = QString::number(n);
    l.combo = new QComboBox(dono);
    l.combo->setObjectName(QStringLiteral("cb_%1_").arg(sufixo) + indice);
    // The combo would adjust to its items, but posicionaLinha fixes its size right after.
    l.combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    l.edit = new QLineEdit(dono);
    l.edit->setAlignment(Qt::AlignRight);
    // The edit's tag holds its row number, the same as the remove button's tag.
    l.edit->setProperty("tag", n);
    l.barra = new QToolBar(dono);
    l.barra->setObjectName(QStringLiteral("tb_%1_").arg(sufixo) + indice);
    l.barra->setIconSize(QSize(16, 16));
    l.barra->setMovable(false);
    l.barra->setContentsMargins(0, 0, 0, 0);
    l.barra->layout()->setContentsMargins(0, 0, 0, 0);
    l.barra->layout()->setSpacing(1);
    l.apaga = new QToolButton(l.barra);
    l.apaga->setObjectName(QStringLiteral("btn_del_%1_").arg(sufixo) + indice);
    l.apaga->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
    l.apaga->setText(QStringLiteral("-"));
    l.apaga->setToolTip(dicaApaga);
    // The tag is read at click time. Rows never change number, as removeLinha moves contents up
    // and deletes the last row's widgets, so row n's button always removes row n.
    l.apaga->setProperty("tag", n);
    l.acrescenta = new QToolButton(l.barra);
    l.acrescenta->setObjectName(QStringLiteral("btn_add_%1_").arg(sufixo) + indice);
    l.acrescenta->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    l.acrescenta->setText(QStringLiteral("+"));
    l.acrescenta->setToolTip(dicaAcrescenta);
    l.apaga->setFixedSize(22, 23);
    l.acrescenta->setFixedSize(22, 23);
    l.barra->addWidget(l.apaga);
    l.barra->addWidget(l.acrescenta);
    // Widgets created after their parent is shown stay hidden until they are shown, so each row is
    // shown as soon as it is made.
    for (QWidget* w : {static_cast<QWidget*>(l.combo), static_cast<QWidget*>(l.edit), static_cast<QWidget*>(l.barra)})
        w->show();
    return l;
}

TfMovMod1::Linha TfMovMod1::criaLinhaRec(int n)
{
    Linha l = criaLinha(m_areaRecs, QStringLiteral("rec"), n,
                        QStringLiteral(" Clique para excluir este recebimento "),
                        QStringLiteral(" Clique para adicionar um novo recebimento "));
    l.edit->setObjectName(QStringLiteral("ed_vl_rec_") + QString::number(n));
    // A receipt starts at 0,00, in the Brazilian notation the money filter expects.
    l.edit->setText(QStringLiteral("0,00"));
    l.edit->setToolTip(n == 0 ? QStringLiteral(" valor do recebimento ") : QStringLiteral(" valor recebido "));
    // Row 0 changes its form only by the arrows or the list; the others
    // also take typed text, completed from the forms.
    l.combo->setEditable(n != 0);
    if (n != 0)
        l.combo->setInsertPolicy(QComboBox::NoInsert);
    restrictComboKeys(l.combo, n == 0 ? ComboKeys::ArrowsOnly : ComboKeys::TypedText);
    preencheFormas(l.combo);
    // The combo's width follows the forms in the list, and the edit's width the largest amount.
    posicionaLinha(l, n, larguraDoCombo(l.combo, kLarguraFormas), larguraDoValor(*l.edit));
    installMoneyFilter(l.edit, modo_valor);
    connect(l.edit, &QLineEdit::textChanged, this, [this] { tmr_refresha_valoires->start(); });
    // The button passes its own tag, so the click removes the row it sits on.
    connect(l.apaga, &QToolButton::clicked, this, [this, b = l.apaga] { aperta_del_rec(b->property("tag").toInt()); });
    connect(l.acrescenta, &QToolButton::clicked, this, &TfMovMod1::add_novorec);
    // The area is sized for n + 1 rows, the new row included, before the caller appends it. For
    // row 0 the list is still empty, so the width falls back to the minimum until a later call.
    ajustaAreaLinhas(sb2, n + 1);
    return l;
}

TfMovMod1::Linha TfMovMod1::criaLinhaCls(int n)
{
    Linha l = criaLinha(m_areaCls, QStringLiteral("cls"), n,
                        QStringLiteral(" Clique para excluir esta classificação "),
                        QStringLiteral(" Clique para adicionar uma nova classificação "));
    l.edit->setObjectName(QStringLiteral("ed_pc_") + QString::number(n));
    // A share starts at 0; Timer3Timer sums the shares of all rows into lbl_pctotal.
    l.edit->setText(QStringLiteral("0"));
    l.edit->setToolTip(QStringLiteral(" % de composição para esta classificação "));
    installKeyFilter(l.edit, kp_percentual);
    l.combo->setEditable(true);
    l.combo->setInsertPolicy(QComboBox::NoInsert);
    // Inline completion fills in the rest of a class name as it is typed.
    l.combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    restrictComboKeys(l.combo, ComboKeys::TypedText);
    preencheClasses(l.combo);
    posicionaLinha(l, n, larguraDoCombo(l.combo, kLarguraClasses), larguraDaParte(*l.edit));
    // Every change of a share restarts the delayed sum.
    connect(l.edit, &QLineEdit::textChanged, this, &TfMovMod1::somaPurca);
    connect(l.apaga, &QToolButton::clicked, this, [this, b = l.apaga] { aperta_del_cls(b->property("tag").toInt()); });
    connect(l.acrescenta, &QToolButton::clicked, this, &TfMovMod1::add_novacls);
    ajustaAreaLinhas(sb1, n + 1);
    if (n == 0 && m_tituloComposicao)
        m_tituloComposicao->setBuddy(l.combo);
    return l;
}

void TfMovMod1::posicionaLinha(Linha& l, int n, int larguraCombo, int larguraEdit)
{
    // Fixed: a combo that adjusts to its items would otherwise resize itself
    // a moment after its items change, and the row's edit, placed beside
    // it, would no longer be where the row put it.
    l.combo->setFixedSize(larguraCombo, 23);
    l.combo->move(0, kAlturaLinha * n);
    // The edit goes 3 pixels right of the combo, and the bar 4 pixels after the edit, one pixel
    // higher and 26 tall to hold 23-pixel buttons. A 131-pixel combo with a 60-pixel edit puts the
    // edit at x 134 and the bar at x 198.
    l.edit->setGeometry(larguraCombo + 3, kAlturaLinha * n, larguraEdit, 23);
    l.barra->setGeometry(larguraCombo + larguraEdit + 7, kAlturaLinha * n - 1, 50, 26);
}

void TfMovMod1::ajustaAreaLinhas(QScrollArea* area, int linhas)
{
    QWidget* conteudo = area->widget();
    // The area decides which list is measured: sb1 holds the classes, any other area the receipts.
    const QList<Linha>& l = area == sb1 ? m_cls : m_recs;
    // The width comes from the first row's bar: its right edge plus 2 pixels.
    const int direita = l.isEmpty() ? 0 : l.first().barra->geometry().right() + 2;
    // The content is at least 232 pixels wide for classes and 252 for receipts, and tall enough
    // for every row: three receipts make 3 × 25 + 2 = 77 pixels.
    conteudo->resize(std::max(area == sb1 ? 232 : 252, direita), kAlturaLinha * linhas + 2);
    // The rows are never cut at the side: the area asks for their width
    // (and room for its scroll bar) from the window's layout.
    area->setMinimumWidth(conteudo->width() + 2 * area->frameWidth()
                          + area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area));
    // The window's width is checked again, since a wider area may need a wider window.
    ajustaLarguraJanela(this);
}

void TfMovMod1::preencheClasses(QComboBox* cb)
{
    // Signals are blocked while the list is refilled, so the clear and the reselection call no
    // index-change handler.
    const QSignalBlocker bloqueio(cb);
    cb->clear();
    for (const ClasseCargaItem& c : classes_cat)
        acrescentaItem(cb, c.descricao, QString(), c.id, c.inativa, QStringLiteral(" (inativa)"));
    // The first class is selected, or none when there are no classes.
    cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
}

void TfMovMod1::preencheFormas(QComboBox* cb)
{
    const QSignalBlocker bloqueio(cb);
    cb->clear();
    for (const FormaPagtoItem& f : formas_pagto)
        acrescentaItem(cb, f.nome, QString(), f.id, f.inativa, QStringLiteral(" (inativa)"));
    cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
}

void TfMovMod1::preencheServicos(int idServico)
{
    // Signals are blocked while the list is refilled, so cb_PRODSERVChange does not overwrite the
    // value with a price.
    const QSignalBlocker bloqueio(cb_PRODSERV);
    cb_PRODSERV->clear();
    for (const ServicoOferecido& s : servicos)
        acrescentaItem(cb_PRODSERV, s.nome, QStringLiteral(" (R$ ") + formatMoney(s.preco) + QStringLiteral(")"), s.id,
                       s.inativo, QStringLiteral(" (inativo)"));
    selecionaId(cb_PRODSERV, idServico);
}

void TfMovMod1::esvaziaLinhas(QList<Linha>& linhas)
{
    // Row 0 stays. The others are hidden at once and deleted later, once control is back in the
    // event loop.
    while (linhas.size() > 1) {
        Linha l = linhas.takeLast();
        for (QWidget* w :
             {static_cast<QWidget*>(l.combo), static_cast<QWidget*>(l.edit), static_cast<QWidget*>(l.barra)}) {
            w->hide();
            w->deleteLater();
        }
    }
}

QList<qint64> TfMovMod1::ids_cls() const
{
    QList<qint64> ids;
    for (const Linha& l : m_cls)
        ids.append(l.id);
    return ids;
}

QList<qint64> TfMovMod1::ids_recs() const
{
    QList<qint64> ids;
    for (const Linha& l : m_recs)
        ids.append(l.id);
    return ids;
}

void TfMovMod1::mostraAcrescentar(Linha& linha, bool mostra)
{
    // The "+" sits on the row's tool bar, so it is shown and hidden through the bar's action.
    mostraNaBarra(linha.barra, linha.acrescenta, mostra);
}

void TfMovMod1::escondeAcrescentar(QList<Linha>& linhas)
{
    for (int i = 0; i < linhas.size(); ++i) {
        // Only the last row keeps its "+", so rows are added at the end of the list only.
        const bool ultima = i == linhas.size() - 1;
        mostraAcrescentar(linhas[i], ultima);
    }
}

void TfMovMod1::add_novorec()
{
    const int n = qt_recs();
    // The new row gets the next number, which is the current count of rows.
    Linha l = criaLinhaRec(n);
    l.apaga->setEnabled(true);
    // With change below zero, the new receipt proposes the amount still missing; otherwise it
    // starts at 0,00.
    l.edit->setText(vl_troco < 0 ? formatMoney(deCentavos(-vl_troco)) : QStringLiteral("0,00"));
    m_recs.append(l);
    // The timer hides the "+" of the rows above the new one and shows it on the new last row.
    tmr_hide_btn_addrec->start();
    tmr_refresha_valoires->start();
}

void TfMovMod1::add_novacls()
{
    const int n = qt_cls();
    Linha l = criaLinhaCls(n);
    l.apaga->setEnabled(true);
    m_cls.append(l);
    tmr_hide_btn_addcls->start();
}

// Row n goes: the rows below move up one (form or class, value and stored
// key), the last row's controls are released once the click that asked
// for it has returned, and a stored row's key waits in `removidas` for the
// next store.
void TfMovMod1::removeLinha(QList<Linha>& linhas, int n, QList<qint64>& removidas)
{
    // Row 0 and numbers past the end are ignored, so row 0 can never be removed.
    if (n < 1 || n >= linhas.size())
        return;
    // A row that has a stored key is kept for deletion at the next store. A new row (key 0) simply
    // goes.
    if (linhas[n].id != 0)
        removidas.append(linhas[n].id);
    for (int i = n + 1; i < linhas.size(); ++i) {
        Linha& acima = linhas[i - 1];
        const Linha& abaixo = linhas[i];
        // The editable combo's typed text is copied as well, as it may name no item in the list.
        acima.combo->setCurrentIndex(abaixo.combo->currentIndex());
        if (acima.combo->isEditable())
            acima.combo->setEditText(abaixo.combo->currentText());
        acima.edit->setText(abaixo.edit->text());
        acima.id = abaixo.id;
    }
    // The last row's widgets go, not row n's. Every row's widgets keep their position and tag, and
    // only the contents moved up.
    Linha ultima = linhas.takeLast();
    for (QWidget* w : {static_cast<QWidget*>(ultima.combo), static_cast<QWidget*>(ultima.edit),
                       static_cast<QWidget*>(ultima.barra)}) {
        w->hide();
        w->deleteLater();
    }
    // The new last row gets its "+" back.
    mostraAcrescentar(linhas.last(), true);
}

void TfMovMod1::aperta_del_rec(int n)
{
    removeLinha(m_recs, n, dels_recs);
    // The area shrinks to the rows left, and the totals are refreshed after the usual delay.
    ajustaAreaLinhas(sb2, qt_recs());
    tmr_refresha_valoires->start();
}

void TfMovMod1::aperta_del_cls(int n)
{
    removeLinha(m_cls, n, dels_cls);
    ajustaAreaLinhas(sb1, qt_cls());
    // The composition total is summed again after Timer3's delay.
    somaPurca();
}

void TfMovMod1::somaPurca()
{
    // Each change restarts Timer3, so the total is summed once typing pauses for
    // movementRefreshMs.
    Timer3->start();
}

void TfMovMod1::Timer3Timer()
{
    QList<QString> percentuais;
    // With no classes loaded the total is taken over an empty list of shares.
    if (!classes_cat.isEmpty())
        for (const Linha& l : m_cls)
            percentuais.append(l.edit->text());
    lbl_pctotal->setText(textoTotalComposicao(somaComposicao(percentuais)));
    // Timer3 repeats, so it is stopped after each sum.
    Timer3->stop();
}

// --------------------------------------------------------------------------
// Loading

void TfMovMod1::load_movimento()
{
    HourglassGuard ampulheta;
    carregou = false;
    // A reason left by an earlier load is cleared first, so a load that succeeds unlocks the
    // store.
    m_falhaCarga.clear();
    MovimentoCarregado m;
    try {
        m = carregaMovimento(*dm, id_movimento);
    } catch (const MovimentoIncompleto& e) {
        // An incomplete movement locks the window and leaves carregou false, so no handler acts
        // and grava_mov refuses with the reason.
        bloqueiaEdicao(e.mensagem());
        return;
    }

    servicos = m.servicos;
    classes_cat = m.classes;
    formas_pagto = m.formas;
    // Removals pending from an earlier load are dropped, since the rows are rebuilt from the
    // database below.
    dels_cls.clear();
    dels_recs.clear();
    // The service list is filled before any value, so servicoEscolhido finds the movement's
    // service.
    preencheServicos(m.idServico);

    // The number is padded to five digits: id 42 shows as 00042.
    st_ID_OS->setText(QStringLiteral("%1").arg(m.id, 5, 10, QLatin1Char('0')));
    mostra_valores = m.mostraValores;
    st_DT_OS->setText(m.inclusao.toString(QStringLiteral("dd/MM/yyyy")));
    st_HR_OS->setText(m.inclusao.toString(QStringLiteral("hh:mm")));
    peso_entrada = m.pesoEntrada;
    peso_saida = m.pesoSaida;
    peso_liquido = m.pesoLiquido;
    // The loaded text and weight are kept together, so pesoDoEdit returns the exact stored weight
    // while the edit still shows this text.
    m_pesoEntradaCarregado = {formatWeight(m.pesoEntrada), m.pesoEntrada};
    m_pesoSaidaCarregado = {formatWeight(m.pesoSaida), m.pesoSaida};
    ed_QT_PESO_ENTRADA->setText(m_pesoEntradaCarregado.texto);
    ed_QT_PESO_SAIDA->setText(m_pesoSaidaCarregado.texto);
    lbl_QT_PESO_LIQUIDO->setText(formatWeight(m.pesoLiquido) + QLatin1Char(' '));
    // The client id is padded to six digits: 42 shows as 000042.
    st_ID_CLIENTE->setText(QStringLiteral("%1").arg(m.idCliente, 6, 10, QLatin1Char('0')));
    st_NM_CLIENTE->setText(m.nomeCliente);
    st_Tel1->setText(m.telefone1);
    st_Tel2->setText(m.telefone2);
    lbl_Placas->setText(m.placas);
    (m.tipo == 0 ? op_IN : op_OUT)->setChecked(true);
    m_entradaGravada = m.entrada;
    // A movement still in the yard (status 0) has no stored exit time, so momento uses what the
    // exit edits show.
    m_saidaGravada = m.statusMov == 0 ? QDateTime() : m.saida;
    ed_DataEntrada->setDate(m.entrada.date());
    ed_HoraEntrada->setTime(QTime(m.entrada.time().hour(), m.entrada.time().minute()));
    ed_DataSaida->setDate(m.saida.date());
    ed_HoraSaida->setTime(QTime(m.saida.time().hour(), m.saida.time().minute()));
    lbl_Propriedades->setText(QStringList{m.categoria, m.classificacao, m.marca, m.modelo}.join(QStringLiteral(" / ")));
    const bool noPatio = m.statusMov == 0;
    (noPatio ? op_NaoLS : op_SimLS)->setChecked(true);
    // The exit panel shows only for a movement whose exit is launched.
    pn_Lanctos_Sai->setVisible(!noPatio);
    if (modo_lan_mov == 1) {
        mnu_ler_sai->setVisible(!noPatio);
        mnu_lan_sai->setVisible(!noPatio);
        // In scale mode the read buttons show the stored weights, and the reading items are
        // enabled only for a weight that is 0.
        mostraPesosBalanca();
    }
    ed_MOTORISTA->setText(m.motorista);
    ed_QT->setText(formatMoney(m.quantidade));
    ed_VALOIRE->setText(formatMoney(m.valor));
    txt_DS_NOTAS->setPlainText(m.observacoes);
    ed_DS_ENDE_LOGRAD->setText(m.logradouro);
    ed_DS_ENDE_CITYUF->setText(m.cidadeUf);

    vl_multa = centavos(m.valorMulta);
    ds_multa = m.descricaoMulta;
    // A fine of zero cents leaves the box unticked and its button hidden.
    cb_MULTA->setChecked(vl_multa != 0);
    tb_MULTA->setVisible(vl_multa != 0);
    btn_MULTA->setText(textoReais(vl_multa));
    btn_MULTA->setToolTip(vl_multa != 0 ? QLatin1Char(' ') + ds_multa + QLatin1Char(' ') : dicaMultaPadrao());

    // Receipts: the first row is the design's, the others are made.
    esvaziaLinhas(m_recs);
    // Row 0 is refilled, as the forms list has just been replaced with the movement's.
    preencheFormas(m_recs[0].combo);
    m_recs[0].id = 0;
    m_recs[0].edit->setText(QStringLiteral("0,00"));
    for (int n = 0; n < m.recebimentos.size(); ++n) {
        const RecebimentoGravado& r = m.recebimentos[n];
        // Row 0 takes the first stored receipt, and each further receipt gets a new row with its
        // remove button enabled.
        if (n > 0) {
            m_recs.append(criaLinhaRec(n));
            m_recs[n].apaga->setEnabled(true);
        }
        selecionaId(m_recs[n].combo, r.idForma);
        m_recs[n].edit->setText(formatMoney(r.valor));
        // The stored key goes with the row, so a later removal is sent to the store.
        m_recs[n].id = r.id;
    }
    ajustaAreaLinhas(sb2, qt_recs());
    tmr_hide_btn_addrec->start();

    esvaziaLinhas(m_cls);
    preencheClasses(m_cls[0].combo);
    // Row 0 is placed again, as its combo's width follows the movement's classes.
    posicionaLinha(m_cls[0], 0, larguraDoCombo(m_cls[0].combo, kLarguraClasses), larguraDaParte(*m_cls[0].edit));
    m_cls[0].id = 0;
    m_cls[0].edit->setText(QStringLiteral("0"));
    // Whole percentages, rounded as the day upload rounds them: a
    // composition stored with finer shares still shows a total of 100.
    // Shares outside 0..1 never come this far (carregaMovimento refuses them).
    QList<double> participacoes;
    for (const ComposicaoGravada& c : m.composicao)
        participacoes.append(c.participacao);
    const QList<int> percentuais = percentuaisInteiros(participacoes).value();
    for (int n = 0; n < m.composicao.size(); ++n) {
        const ComposicaoGravada& c = m.composicao[n];
        if (n > 0) {
            m_cls.append(criaLinhaCls(n));
            m_cls[n].apaga->setEnabled(true);
        }
        selecionaId(m_cls[n].combo, c.idClasse);
        // Row n shows the whole percentage computed for share n, so the rows and the total agree.
        m_cls[n].edit->setText(QString::number(percentuais[n]));
        m_cls[n].id = c.id;
    }
    ajustaAreaLinhas(sb1, qt_cls());
    tmr_hide_btn_addcls->start();
    // The total is shown now instead of after Timer3's delay.
    Timer3Timer();

    // The money totals follow 150 ms later, through the same timer the edits use.
    tmr_refresha_valoires->start();
    // carregou is set last, so none of the values set above reached a change handler.
    carregou = true;
}

void TfMovMod1::bloqueiaEdicao(const QString& motivo)
{
    m_falhaCarga = motivo;
    // The panels and every editable field are disabled, while Fechar and the menu stay usable, so
    // the window can still be left.
    for (QWidget* w :
         {static_cast<QWidget*>(pn_Lanctos), static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel9),
          static_cast<QWidget*>(btn_GravaCli), static_cast<QWidget*>(ed_MOTORISTA), static_cast<QWidget*>(op_IN),
          static_cast<QWidget*>(op_OUT), static_cast<QWidget*>(ed_DS_ENDE_LOGRAD),
          static_cast<QWidget*>(ed_DS_ENDE_CITYUF), static_cast<QWidget*>(txt_DS_NOTAS)})
        w->setEnabled(false);
    // The reason stays on the message line and is also shown in an error box.
    m_msg->setStandingNotice(motivo, MessageLine::errorColor());
    m_msg->clear();
    prompts().showError(motivo);
}

void TfMovMod1::mostraPesosBalanca()
{
    const auto mostra = [](double peso, QToolButton* botao) {
        // A weight of 0 shows as "Ler", and any other weight shows as a plain number.
        botao->setText(peso != 0 ? pesoSimples(peso) : QStringLiteral("Ler"));
    };
    // A weight stored with the movement blocks a new reading until zeroed.
    for (QAction* a : {mnu_ler_ent, mnu_lan_ent})
        a->setEnabled(peso_entrada == 0);
    for (QAction* a : {mnu_ler_sai, mnu_lan_sai})
        a->setEnabled(peso_saida == 0);
    mostra(peso_entrada, btn_ler_ent);
    mostra(peso_saida, btn_ler_sai);
}

// --------------------------------------------------------------------------
// Values

void TfMovMod1::refresha_valoires()
{
    HourglassGuard ampulheta;
    QList<QString> valores;
    for (const Linha& l : m_recs)
        valores.append(l.edit->text());
    // Totals come from the text of the value, the fine in cents and each receipt's text, so
    // unreadable texts can be reported row by row.
    const TotaisMovimento t = calculaTotais(ed_VALOIRE->text(), vl_multa, valores);
    vl_receber = t.receber;
    vl_recebido = t.recebido;
    vl_troco = t.troco;
    const QString valorInvalido = QStringLiteral("VALOR INVÁLIDO");
    const QString recebimentoInvalido = QStringLiteral("RECEBIMENTO INVÁLIDO");
    marcaLegivel(ed_VALOIRE, t.valorLegivel);
    for (int n = 0; n < m_recs.size(); ++n)
        marcaLegivel(m_recs[n].edit, !t.recebimentosIlegiveis.contains(n));
    mostraTotal(st_VL_RECEBER, kMarinho, vl_receber, t.valorLegivel, valorInvalido);
    mostraTotal(st_VL_RECEBIDO, kVerde, vl_recebido, t.recebidoLegivel(), recebimentoInvalido);
    // If the value or any receipt does not read, the change shows "ERRO!" with a hint naming the
    // value before the receipts, and its caption is hidden.
    if (!t.legiveis()) {
        mostraTotal(st_VL_TROCO, kRoxo, 0, false, t.valorLegivel ? recebimentoInvalido : valorInvalido);
        lbl_VL_TROCO->hide();
        st_VL_TROCO->show();
        return;
    }
    st_VL_TROCO->setText(textoReais(vl_troco));
    mostraTroco();
}

void TfMovMod1::mostraTroco()
{
    // Positive change, what the operator hands back: purple, with its caption shown.
    if (vl_troco > 0) {
        pinta(lbl_VL_TROCO, kRoxo);
        pinta(st_VL_TROCO, kRoxo);
        lbl_VL_TROCO->show();
        st_VL_TROCO->show();
        st_VL_TROCO->setToolTip(dicaTroco());
    } else if (vl_troco < 0) {
        pinta(lbl_VL_TROCO, corDeValor(187));
        pinta(st_VL_TROCO, corDeValor(187));
        st_VL_TROCO->setText(QStringLiteral("ERRO!"));
        lbl_VL_TROCO->hide();
        st_VL_TROCO->show();
        st_VL_TROCO->setToolTip(QStringLiteral("Falta receber R$ ") + formatMoney(deCentavos(-vl_troco)));
    } else {
        // With no change both hide, keeping their room, so the rows beside them do not move.
        lbl_VL_TROCO->hide();
        st_VL_TROCO->hide();
        st_VL_TROCO->setToolTip(dicaTroco());
    }
}

std::optional<std::pair<QString, QString>> TfMovMod1::pedeMulta(const QString& caption, qint64 proposta)
{
    const QString valor = formatMoney(deCentavos(proposta));
    // When m_pedeMulta is set, it answers instead of the TfMulta dialog, with the same proposal
    // and description.
    if (m_pedeMulta)
        return m_pedeMulta(caption, valor, ds_multa);
    TfMulta multa(this);
    multa.setWindowIcon(Icons::general(6));
    multa.setWindowTitle(caption);
    multa.move(x() + 124, y() + 253);
    multa.ed_VALOR->setText(valor);
    multa.ed_OBSERVACAO->setText(ds_multa);
    // An answer is given only when the dialog set confirmou; closing or cancelling it gives none.
    multa.confirmou = false;
    multa.exec();
    if (!multa.confirmou)
        return std::nullopt;
    // The value goes back as typed text, read later by aplicaMulta; the description is trimmed.
    return std::make_pair(multa.ed_VALOR->text(), multa.ed_OBSERVACAO->text().trimmed());
}

bool TfMovMod1::aplicaMulta(const QString& valor, const QString& descricao)
{
    const std::optional<qint64> c = leCentavos(valor);
    // An unreadable or negative amount is refused and the fine stays as it was. A zero amount is
    // accepted.
    if (!c || *c < 0) {
        m_msg->showError(QStringLiteral("VALOR DA MULTA INVÁLIDO"));
        return false;
    }
    vl_multa = *c;
    ds_multa = descricao.trimmed();
    btn_MULTA->setText(textoReais(vl_multa));
    btn_MULTA->setToolTip(ds_multa.isEmpty() ? dicaMultaPadrao() : QLatin1Char(' ') + ds_multa + QLatin1Char(' '));
    // The fine's button is shown even for a fine of zero.
    tb_MULTA->show();
    tmr_refresha_valoires->start();
    return true;
}

void TfMovMod1::cb_MULTAClick()
{
    // Ignored while carregou is false, which covers loading and this handler's own resets below.
    if (!carregou)
        return;
    if (cb_MULTA->isChecked()) {
        // Proposed: the fine kept, else the fine of the selected service.
        qint64 proposta = vl_multa;
        const ServicoOferecido* servico = servicoEscolhido();
        if (proposta == 0 && servico)
            proposta = centavos(servico->multa);
        const auto resposta = pedeMulta(QStringLiteral("APLICAR MULTA"), proposta);
        // If cancelled or refused, the box goes back to unticked, with carregou held false
        // meanwhile, and the fine is left as it was.
        if (!resposta || !aplicaMulta(resposta->first, resposta->second)) {
            carregou = false;
            cb_MULTA->setChecked(false);
            carregou = true;
        }
        // The totals are refreshed at once, not after the timer's delay.
        refresha_valoires();
        return;
    }
    // Unticking asks first. Answering No ticks the box again and leaves the fine untouched.
    if (prompts().askYesNo(QStringLiteral("RETIRAR MULTA"), QStringLiteral("Retirar a multa para este movimento?"))) {
        // The description goes with the fine: the next fine starts without it.
        vl_multa = 0;
        ds_multa.clear();
        tb_MULTA->hide();
        tmr_refresha_valoires->start();
    } else {
        carregou = false;
        cb_MULTA->setChecked(true);
        carregou = true;
    }
}

void TfMovMod1::cb_PRODSERVChange()
{
    const ServicoOferecido* servico = servicoEscolhido();
    // Changes made while loading, and a combo with nothing selected, leave the value alone.
    if (!carregou || !servico)
        return;
    // The fine stays as the operator set it: only its check box and its
    // button change it.
    ed_VALOIRE->setText(formatMoney(servico->preco));
}

const ServicoOferecido* TfMovMod1::servicoEscolhido() const
{
    const int i = cb_PRODSERV->currentIndex();
    // The combo's items follow servicos in order (preencheServicos), so the index picks the entry;
    // no selection gives null.
    return i >= 0 && i < servicos.size() ? &servicos[i] : nullptr;
}

void TfMovMod1::btn_MULTAClick()
{
    // The current fine is proposed, and a refused amount leaves it unchanged.
    const auto resposta = pedeMulta(QStringLiteral("DEFINIR MULTA"), vl_multa);
    if (resposta)
        aplicaMulta(resposta->first, resposta->second);
}

// --------------------------------------------------------------------------
// Weights and exit

void TfMovMod1::ed_QT_PESO_ENTRADAChange()
{
    if (!carregou)
        return;
    // carregou is held false while the label changes, so nothing this handler sets calls it again.
    carregou = false;
    if (modo_lan_mov == 1) {
        // In scale mode the net weight needs both weights read; until then it is 0 and the label
        // is blank.
        if (peso_entrada > 0 && peso_saida > 0) {
            peso_liquido = pesoLiquido(op_IN->isChecked(), peso_entrada, peso_saida);
            lbl_QT_PESO_LIQUIDO->setText(formatWeight(peso_liquido) + QLatin1Char(' '));
        } else {
            peso_liquido = 0;
            lbl_QT_PESO_LIQUIDO->clear();
        }
    } else {
        // In typed mode the weights follow the edits, with 0 for an edit that does not read. The
        // net weight shows only when both edits read.
        const std::optional<double> entrada = pesoDoEdit(false);
        const std::optional<double> saida = pesoDoEdit(true);
        peso_entrada = entrada.value_or(0);
        peso_saida = saida.value_or(0);
        if (entrada && saida)
            lbl_QT_PESO_LIQUIDO->setText(formatWeight(pesoLiquido(op_IN->isChecked(), peso_entrada, peso_saida))
                                         + QLatin1Char(' '));
        else
            lbl_QT_PESO_LIQUIDO->clear();
    }
    carregou = true;
}

void TfMovMod1::op_NaoLSChange()
{
    if (!carregou)
        return;
    carregou = false;
    const bool sim = op_SimLS->isChecked();
    // The exit panel follows the choice. In scale mode so do the exit reading items.
    pn_Lanctos_Sai->setVisible(sim);
    if (modo_lan_mov == 1) {
        mnu_ler_sai->setVisible(sim);
        mnu_lan_sai->setVisible(sim);
    }
    carregou = true;
    // In typed mode, launching the exit recomputes the net weight with the exit edit's weight.
    if (sim && modo_lan_mov == 0)
        ed_QT_PESO_ENTRADAChange();
}

void TfMovMod1::btn_nowClick()
{
    // Now to the second, never before the entry (a station's clock behind
    // the one that stamped the entry): the minute shown, the second kept
    // while that minute is left as it is.
    const QDateTime agora = std::max(fb::timestampNow(), momento(ed_DataEntrada, ed_HoraEntrada, m_entradaGravada));
    ed_DataSaida->setDate(agora.date());
    ed_HoraSaida->setTime(QTime(agora.time().hour(), agora.time().minute()));
    // The full time, seconds included, is kept, so momento returns it while the exit edits show
    // this minute.
    m_saidaGravada = agora;
}

void TfMovMod1::btn_AjudaClick()
{
    // The help button only shows this notice on the message line.
    m_msg->showError(QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
}

// --------------------------------------------------------------------------
// Store

std::optional<double> TfMovMod1::pesoDoEdit(bool saida) const
{
    const QString texto = (saida ? ed_QT_PESO_SAIDA : ed_QT_PESO_ENTRADA)->text().trimmed();
    const PesoCarregado& carregado = saida ? m_pesoSaidaCarregado : m_pesoEntradaCarregado;
    // While the text is unchanged, the loaded weight comes back as it was stored, not as the shown
    // text would read.
    if (texto == carregado.texto)
        return carregado.peso;
    const std::optional<qint64> peso = lePesoDigitado(texto);
    if (!peso)
        return std::nullopt;
    // A typed weight is read as a whole number and then widened to double.
    return static_cast<double>(*peso);
}

MovimentoDigitado TfMovMod1::digitado() const
{
    MovimentoDigitado d;
    d.id = id_movimento;
    d.lancaSaida = op_SimLS->isChecked();
    d.tipoEntrada = op_IN->isChecked();
    if (modo_lan_mov == 1) {
        d.pesoEntrada = peso_entrada;
        d.pesoSaida = peso_saida;
        // In scale mode the weights are complete only when both are above zero.
        d.pesosCompletos = peso_entrada > 0 && peso_saida > 0;
    } else {
        // The weights as the edits hold them now, never a label an earlier
        // change left behind.
        const QString entrada = ed_QT_PESO_ENTRADA->text().trimmed();
        const QString saida = ed_QT_PESO_SAIDA->text().trimmed();
        const std::optional<double> pesoEntrada = pesoDoEdit(false);
        const std::optional<double> pesoSaida = pesoDoEdit(true);
        d.pesoEntrada = pesoEntrada.value_or(0);
        d.pesoSaida = pesoSaida.value_or(0);
        // In typed mode, complete means both edits hold text, even if that text is "0".
        d.pesosCompletos = !entrada.isEmpty() && !saida.isEmpty();
        // The exit edit counts only when the exit is launched: hidden, it is
        // not stored.
        d.pesosLegiveis = (entrada.isEmpty() || pesoEntrada) && (!d.lancaSaida || saida.isEmpty() || pesoSaida);
    }
    d.entrada = momento(ed_DataEntrada, ed_HoraEntrada, m_entradaGravada);
    d.saida = momento(ed_DataSaida, ed_HoraSaida, m_saidaGravada);
    d.agora = fb::timestampNow();
    const ServicoOferecido* servico = servicoEscolhido();
    d.idServico = servico ? servico->id : 0;
    d.quantidade = ed_QT->text();
    d.valor = ed_VALOIRE->text();
    // An unticked box stores no fine, whatever vl_multa still holds.
    d.multaCentavos = cb_MULTA->isChecked() ? vl_multa : 0;
    // No description is stored for a fine the movement does not have.
    d.descricaoMulta = cb_MULTA->isChecked() ? ds_multa : QString();
    d.motorista = ed_MOTORISTA->text();
    d.observacoes = txt_DS_NOTAS->toPlainText();
    d.logradouro = ed_DS_ENDE_LOGRAD->text();
    d.cidadeUf = ed_DS_ENDE_CITYUF->text();
    for (const Linha& l : m_cls)
        d.composicao.append({l.id, idDoCombo(l.combo), l.edit->text()});
    for (const Linha& l : m_recs)
        d.recebimentos.append({l.id, idDoCombo(l.combo), l.edit->text()});
    d.removidasComposicao = dels_cls;
    d.removidosRecebimentos = dels_recs;
    return d;
}

bool TfMovMod1::grava_mov()
{
    // A window locked by bloqueiaEdicao never stores and gives back the locking reason.
    if (!m_falhaCarga.isEmpty()) {
        msg_erro = m_falhaCarga;
        return false;
    }
    // Totals are refreshed first, so the check sees them even if the 150 ms timer has not fired.
    refresha_valoires();
    const Conferencia c = confereMovimento(digitado());
    if (!c.ok()) {
        msg_erro = c.erro;
        // The focus goes to the field the operator must change: the exit date when the exit is
        // before the entry, the exit hour when it is after now.
        if (c.saidaAntesDaEntrada)
            ed_DataSaida->setFocus();
        else if (c.saidaDepoisDeAgora)
            ed_HoraSaida->setFocus();
        return false;
    }
    try {
        HourglassGuard ampulheta;
        const ChavesGravadas chaves = gravaMovimento(*dm, c.movimento);
        // The store returns keys in row order, and each row keeps its key, so the next store sees
        // these rows as stored ones (key not 0).
        for (int n = 0; n < m_cls.size() && n < chaves.composicao.size(); ++n)
            m_cls[n].id = chaves.composicao[n];
        for (int n = 0; n < m_recs.size() && n < chaves.recebimentos.size(); ++n)
            m_recs[n].id = chaves.recebimentos[n];
        // The removals were sent with this store, so none is pending any more.
        dels_cls.clear();
        dels_recs.clear();
        // The stored times become the window's own, so momento keeps their seconds on the next
        // store.
        m_entradaGravada = c.movimento.entrada;
        m_saidaGravada = c.movimento.lancaSaida ? c.movimento.saida : QDateTime();
    } catch (...) {
        prompts().showError(QStringLiteral("Erro: \r") + currentExceptionText()
                            + QStringLiteral("\rNada foi gravado; o movimento continua como estava."));
        msg_erro = QStringLiteral("ERRO AO ATUALIZAR");
        return false;
    }
    // gravou tells the opener that something was stored.
    gravou = true;
    return true;
}

void TfMovMod1::btn_GravaCliClick()
{
    if (grava_mov()) {
        m_msg->showSuccess(QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
        // After a successful store, Timer2 accepts the dialog movementRefreshMs later, leaving
        // time to read the message.
        Timer2->start();
    } else {
        m_msg->showError(msg_erro);
    }
}
