/*
 * Builds and runs the client confirmation dialog. The constructor lays out the vehicle labels, an
 * empty scroll area for the client buttons and the foot from makeEntryDialogFoot. load_info fills
 * the labels from veiculoEntrada and makes one radio button per entry of clientesDoVeiculo. A
 * click on any of them enables Confirmar, and btn_ConfirmaClick sets id_clifor from the chosen
 * client or from the client picker. Each button's object name "rbcli_<n>" ties it to clientes[n],
 * for the focus timer and for the confirmation alike.
 */
#include "movements/u_fconfcliente.h"

#include "core/u_dm.h"
#include "movements/entry_dialog_foot.h"
#include "movements/u_fselcliforroot.h"
#include "ui/access_keys.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Delay before the first client button takes the focus once the dialog shows, so the focus lands
// after the window is up.
constexpr int kFocaClienteMs = 200;
// Vertical step between client buttons: button n sits at y = 22 × n inside the scroll area.
constexpr int kAlturaBotao = 22;

QLabel* valor(QWidget* parent, const char* nome)
{
    // Each value label is bold, so the vehicle's data stands out from the captions of the form
    // beside it.
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    return l;
}

} // namespace

TfconfCliente::TfconfCliente(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("fconfCliente"));
    lbl_Placas = new QLabel(this);
    lbl_Placas->setObjectName(QStringLiteral("lbl_Placas"));
    lbl_Placas->setAlignment(Qt::AlignCenter);
    lbl_Placas->setFrameShape(QFrame::Box);
    QFont placa(QStringLiteral("Courier New"), 18, QFont::Bold);
    placa.setStyleHint(QFont::Monospace);
    lbl_Placas->setFont(placa);
    lblCategoria = valor(this, "lblCategoria");
    lblClassificacao = valor(this, "lblClassificacao");
    lblMarca = valor(this, "lblMarca");
    lblModelo = valor(this, "lblModelo");
    lblCor = valor(this, "lblCor");
    lblMotorista = valor(this, "lblMotorista");
    auto* dados = new QFormLayout;
    dados->addRow(QStringLiteral("Categoria:"), lblCategoria);
    dados->addRow(QStringLiteral("Classificação:"), lblClassificacao);
    dados->addRow(QStringLiteral("Marca:"), lblMarca);
    dados->addRow(QStringLiteral("Modelo:"), lblModelo);
    dados->addRow(QStringLiteral("Cor:"), lblCor);
    dados->addRow(QStringLiteral("Motorista:"), lblMotorista);

    sb1 = new QScrollArea(this);
    sb1->setObjectName(QStringLiteral("sb1"));
    // Not resizable: load_info sizes the content itself, so the area scrolls once the list is
    // taller than the space the layout gives it.
    sb1->setWidgetResizable(false);
    m_clientes = new QWidget;
    m_clientes->setObjectName(QStringLiteral("sb1_conteudo"));
    sb1->setWidget(m_clientes);

    btn_Confirma = new QPushButton(Icons::general(81), QStringLiteral("Confirm&ar"), this);
    btn_Confirma->setObjectName(QStringLiteral("btn_Confirma"));
    btn_Confirma->setDefault(true);
    connect(btn_Confirma, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_ConfirmaClick(); }); });
    // The foot supplies the close button, the message label, its timer and the message line; this
    // dialog keeps only the pointers.
    const EntryDialogFoot pe = makeEntryDialogFoot(this, MessageFont::Plain);
    btn_close = pe.btn_close;
    lbl_msg = pe.lbl_msg;
    Timer1 = pe.Timer1;
    m_msg = pe.line;
    tmr_foca_cli = new QTimer(this);
    tmr_foca_cli->setObjectName(QStringLiteral("tmr_foca_cli"));
    tmr_foca_cli->setSingleShot(true);
    tmr_foca_cli->setInterval(kFocaClienteMs);
    connect(tmr_foca_cli, &QTimer::timeout, this, [this] {
        // Only the first client gets the focus. If load_info made no button, the timer does
        // nothing.
        if (auto* rb = findChild<QRadioButton*>(QStringLiteral("rbcli_0")))
            rb->setFocus();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Placas);
    layout->addLayout(dados);
    layout->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    layout->addWidget(sb1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbl_msg, 1);
    botoes->addWidget(btn_Confirma);
    botoes->addWidget(btn_close);
    layout->addLayout(botoes);
    m_msg->clear();
    // Confirmar stays disabled until a client button is clicked (clica_cli), so the dialog cannot
    // confirm without a choice.
    btn_Confirma->setEnabled(false);
    // The size is fixed; the scroll area absorbs any number of clients.
    setFixedSize(420, 400);
}

void TfconfCliente::load_info()
{
    const NovaEntrada::VeiculoEntrada v = NovaEntrada::veiculoEntrada(*dm, id_veiculo);
    lbl_Placas->setText(v.placas);
    lblCategoria->setText(v.categoria);
    lblClassificacao->setText(v.classificacao);
    lblMarca->setText(v.marca);
    lblModelo->setText(v.modelo);
    lblCor->setText(v.cor);
    lblMotorista->setText(v.motorista);
    // clientes keeps the order of the buttons: button "rbcli_n" stands for clientes[n], which
    // btn_ConfirmaClick relies on.
    clientes = NovaEntrada::clientesDoVeiculo(*dm, id_veiculo);
    int largura = 0;
    for (int i = 0; i < clientes.size(); ++i) {
        auto* rb = new QRadioButton(literalCaption(clientes[i].nome), m_clientes);
        rb->setObjectName(QStringLiteral("rbcli_") + QString::number(i));
        rb->setToolTip(clientes[i].dica);
        // Buttons are placed by hand, kAlturaBotao pixels apart and 8 pixels from the left: client
        // 3 sits at y 66.
        rb->move(8, i * kAlturaBotao);
        rb->adjustSize();
        // The widest button plus its left margin sets the content width, so no name is cut off
        // horizontally.
        largura = qMax(largura, rb->width() + 8);
        connect(rb, &QRadioButton::clicked, this, &TfconfCliente::clica_cli);
        rb->show();
    }
    // The content is at least 300 wide and tall enough for every button plus 4 pixels: five
    // clients make 5 × 22 + 4 = 114.
    m_clientes->resize(qMax(largura, 300), static_cast<int>(clientes.size()) * kAlturaBotao + 4);
}

void TfconfCliente::clica_cli()
{
    // The button is shown as well as enabled, so a click also brings back a Confirmar that was
    // hidden.
    btn_Confirma->setVisible(true);
    btn_Confirma->setEnabled(true);
}

void TfconfCliente::btn_ConfirmaClick()
{
    int escolhido = -1;
    // Every button is checked in turn and the last checked one wins. Radio buttons that share a
    // parent are exclusive, so at most one is checked.
    for (int i = 0; i < clientes.size(); ++i) {
        auto* rb = findChild<QRadioButton*>(QStringLiteral("rbcli_") + QString::number(i));
        if (rb && rb->isChecked())
            escolhido = i;
    }
    // With nothing checked the dialog simply stays open.
    if (escolhido < 0)
        return;
    // A client with id 0 asks for another client: it opens the picker instead of accepting at
    // once.
    if (clientes[escolhido].id != 0) {
        id_clifor = clientes[escolhido].id;
        accept();
        return;
    }
    TfSelCliForRoot seletor(this);
    // If abrePor returns false, id_clifor keeps its value and the dialog stays open for another
    // choice.
    if (!seletor.abrePor(this, SeletorCliente::Modo::NovaEntrada, true))
        return;
    // The picker's client is taken as the confirmed client, so the opener sees id_clifor greater
    // than 0 after accept.
    id_clifor = seletor.id_clifor;
    accept();
}
