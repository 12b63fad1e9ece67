/*
 * Edits one load service: its active flag, its name, and two price rows, PJ and PF. Each row is
 * switched on by a checkbox that shows or hides a panel holding a price and a fine. The
 * constructor builds the form, and FormCreate reads the user's money typing mode and fits the
 * money edits to it. load_info then fills the form from txt_json_reg, where id 0 means a new
 * service, and disables it when the document is offline. btn_GravaCliClick gathers and validates
 * the fields, stores them through gravaNaWeb, writes the reply into the local data and accepts the
 * dialog.
 */
#include "registers/u_fcadserv.h"

#include "core/br_number.h"
#include "core/param_keys.h"
#include "core/u_dm.h"
#include "registers/servico_carga.h"
#include "ui/hourglass.h"
#include "ui/edit_width.h"
#include "ui/icons.h"
#include "ui/key_filter_binding.h"
#include "ui/message_line.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kNavy(0x00, 0x00, 0x80);

// Shows one price row: the checkbox and the panel's visibility follow p.tem. The money texts are
// set only when the row is on, so a row that is off keeps what its edits held, which is "0,00" on
// a fresh form.
void mostraPreco(QCheckBox* caixa, QWidget* painel, QLineEdit* preco, QLineEdit* multa, const PrecoServico& p)
{
    caixa->setChecked(p.tem);
    if (p.tem) {
        preco->setText(formatMoney(p.preco));
        multa->setText(formatMoney(p.multa));
    }
    painel->setVisible(p.tem);
}

} // namespace

TfCadServ::TfCadServ(QWidget* owner)
    : RecordEditor(owner)
{
    setObjectName(QStringLiteral("fCadServ"));

    st_ID = new QLabel(this);
    st_ID->setObjectName(QStringLiteral("st_ID"));
    QPalette navy = st_ID->palette();
    navy.setColor(QPalette::WindowText, kNavy);
    st_ID->setPalette(navy);
    cb_OP_STATUS = new QCheckBox(QStringLiteral("Serviço ati&vo"), this);
    cb_OP_STATUS->setObjectName(QStringLiteral("cb_OP_STATUS"));
    // A form starts with the service active.
    cb_OP_STATUS->setChecked(true);
    ed_NM_SERVICOCARGA = new QLineEdit(this);
    ed_NM_SERVICOCARGA->setObjectName(QStringLiteral("ed_NM_SERVICOCARGA"));
    auto* lbl_nome = new QLabel(QStringLiteral("&Nome (descritivo):"), this);
    lbl_nome->setBuddy(ed_NM_SERVICOCARGA);
    guardaNaColuna(ed_NM_SERVICOCARGA, "SERVICOCARGA", "NM_SERVICOCARGA");

    auto* grupo = new QGroupBox(QStringLiteral(" Tabela de preços "), this);
    cb_OP_PJ = new QCheckBox(QStringLiteral("PJ"), grupo);
    cb_OP_PJ->setObjectName(QStringLiteral("cb_OP_PJ"));
    cb_OP_PF = new QCheckBox(QStringLiteral("PF"), grupo);
    cb_OP_PF->setObjectName(QStringLiteral("cb_OP_PF"));
    pn_PJ = new QWidget(grupo);
    pn_PJ->setObjectName(QStringLiteral("pn_PJ"));
    pn_PF = new QWidget(grupo);
    pn_PF->setObjectName(QStringLiteral("pn_PF"));
    // Each panel owns its own two money edits, created price first and fine second.
    ed_VL_CARGA_PJ = dinheiro(pn_PJ, "ed_VL_CARGA_PJ");
    ed_VL_MULTA_PJ = dinheiro(pn_PJ, "ed_VL_MULTA_PJ");
    ed_VL_CARGA_PF = dinheiro(pn_PF, "ed_VL_CARGA_PF");
    ed_VL_MULTA_PF = dinheiro(pn_PF, "ed_VL_MULTA_PF");
    for (QWidget* painel : {pn_PJ, pn_PF}) {
        auto* linha = new QHBoxLayout(painel);
        linha->setContentsMargins(0, 0, 0, 0);
        // findChildren gives the edits in creation order, so the price sits left of the fine,
        // under their headings.
        const auto edits = painel->findChildren<QLineEdit*>();
        for (QLineEdit* e : edits)
            linha->addWidget(e);
    }
    // Row 0 holds the headings over columns 1 and 2. Each later row puts its checkbox in column 0
    // and its panel across both money columns, which stretch equally.
    auto* tabela = new QGridLayout(grupo);
    tabela->addWidget(new QLabel(QStringLiteral("Valor carga"), grupo), 0, 1, Qt::AlignRight);
    tabela->addWidget(new QLabel(QStringLiteral("Valor multa"), grupo), 0, 2, Qt::AlignRight);
    tabela->addWidget(cb_OP_PJ, 1, 0);
    tabela->addWidget(pn_PJ, 1, 1, 1, 2);
    tabela->addWidget(cb_OP_PF, 2, 0);
    tabela->addWidget(pn_PF, 2, 1, 1, 2);
    tabela->setColumnStretch(1, 1);
    tabela->setColumnStretch(2, 1);
    // The 28-pixel minimum keeps a row's height when its panel is hidden.
    tabela->setRowMinimumHeight(1, 28);
    tabela->setRowMinimumHeight(2, 28);

    btn_GravaCli = new QPushButton(Icons::general(81), QStringLiteral("Gr&avar"), this);
    btn_GravaCli->setObjectName(QStringLiteral("btn_GravaCli"));
    // Neither button becomes the dialog's default, so Enter in a field presses neither.
    btn_GravaCli->setAutoDefault(false);
    btn_close = new QPushButton(Icons::general(94), QStringLiteral("Volta&r"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(cb_OP_STATUS);
    topo->addStretch();
    topo->addWidget(st_ID);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btn_Ajuda);
    botoes->addStretch();
    botoes->addWidget(btn_GravaCli);
    botoes->addWidget(btn_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(lbl_nome);
    layout->addWidget(ed_NM_SERVICOCARGA);
    layout->addWidget(grupo);
    layout->addWidget(lbl_msg);
    layout->addStretch();
    layout->addLayout(botoes);

    connect(cb_OP_PJ, &QCheckBox::toggled, this, &TfCadServ::cb_OP_PJClick);
    connect(cb_OP_PF, &QCheckBox::toggled, this, &TfCadServ::cb_OP_PFClick);
    // Storing runs inside runGuarded; the toggles and the close call their handlers directly.
    connect(btn_GravaCli, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_GravaCliClick(); }); });
    connect(btn_close, &QPushButton::clicked, this, &TfCadServ::btn_closeClick);

    // FormCreate runs after the widgets exist, because it fits the size to the built layout and
    // puts filters on the money edits.
    FormCreate();
}

QLineEdit* TfCadServ::dinheiro(QWidget* parent, const char* nome)
{
    // A money edit starts at "0,00", aligned right and wide enough for the largest money text.
    auto* e = new QLineEdit(QStringLiteral("0,00"), parent);
    e->setObjectName(QLatin1String(nome));
    e->setAlignment(Qt::AlignRight);
    fitLineEditTo(e, LargestText::money);
    return e;
}

void TfCadServ::FormCreate()
{
    m_msg->clear();
    defineSomenteLeitura(false);
    // The form's size, wider where the prices at their largest need it.
    setFixedSize(std::max(289, minimumSizeHint().width()), 295);
    // The user's mode is read before the filters go on, and all four money edits get the same
    // mode.
    modo_valor = dm->veire_parametro_usr(id_usuario_logado, ParamUsrDefault::serviceEditorMoneyMode).toInt();
    for (QLineEdit* e : {ed_VL_CARGA_PJ, ed_VL_MULTA_PJ, ed_VL_CARGA_PF, ed_VL_MULTA_PF})
        installMoneyFilter(e, modo_valor);
    // Handlers stay idle until load_info has filled the form.
    carregou = false;
}

void TfCadServ::load_info()
{
    HourglassGuard ampulheta;
    // An empty document leaves the form as FormCreate left it.
    if (txt_json_reg.trimmed().isEmpty())
        return;
    const ServicoDoc doc = leServicoCarga(txt_json_reg);
    id_registro = doc.id;
    // A stored service fills every field; for example, id 7 shows as "000007".
    if (doc.id != 0) {
        st_ID->setText(QStringLiteral("%1").arg(doc.id, 6, 10, QLatin1Char('0')));
        cb_OP_STATUS->setChecked(doc.ativo);
        ed_NM_SERVICOCARGA->setText(doc.nome);
        mostraPreco(cb_OP_PJ, pn_PJ, ed_VL_CARGA_PJ, ed_VL_MULTA_PJ, doc.pj);
        mostraPreco(cb_OP_PF, pn_PF, ed_VL_CARGA_PF, ed_VL_MULTA_PF, doc.pf);
    } else {
        st_ID->clear();
        cb_OP_STATUS->setChecked(true);
        mostraPreco(cb_OP_PJ, pn_PJ, ed_VL_CARGA_PJ, ed_VL_MULTA_PJ, {});
        mostraPreco(cb_OP_PF, pn_PF, ed_VL_CARGA_PF, ed_VL_MULTA_PF, {});
    }
    // An offline document disables the fields and the store button; the close button stays usable.
    for (QWidget* w : std::initializer_list<QWidget*>{btn_GravaCli, cb_OP_STATUS, ed_NM_SERVICOCARGA, cb_OP_PJ, cb_OP_PF,
                                                      pn_PJ, pn_PF})
        w->setEnabled(!doc.offLine);
    defineSomenteLeitura(doc.offLine);
    carregou = true;
}

void TfCadServ::cb_OP_PJClick()
{
    // Before load_info the toggle does nothing. Afterwards the PJ panel shows exactly while its
    // box is checked.
    if (carregou)
        pn_PJ->setVisible(cb_OP_PJ->isChecked());
}

void TfCadServ::cb_OP_PFClick()
{
    if (carregou)
        pn_PF->setVisible(cb_OP_PF->isChecked());
}

void TfCadServ::btn_GravaCliClick()
{
    // The guard holds the button for the whole click, including the early returns.
    BotaoDuranteGravacao botao(btn_GravaCli);
    ServicoCampos campos;
    campos.nome = ed_NM_SERVICOCARGA->text();
    campos.ativo = cb_OP_STATUS->isChecked();
    campos.pj = cb_OP_PJ->isChecked();
    campos.precoPj = ed_VL_CARGA_PJ->text();
    campos.multaPj = ed_VL_MULTA_PJ->text();
    campos.pf = cb_OP_PF->isChecked();
    campos.precoPf = ed_VL_CARGA_PF->text();
    campos.multaPf = ed_VL_MULTA_PF->text();

    // verificaServico returns the message and the field to focus; Nenhum focuses nothing.
    const VerificacaoServico verificacao = verificaServico(campos);
    if (!verificacao.ok()) {
        mostraErroNegrito(verificacao.erro);
        QLineEdit* foco = nullptr;
        switch (verificacao.foco) {
        case VerificacaoServico::PrecoPj:
            foco = ed_VL_CARGA_PJ;
            break;
        case VerificacaoServico::MultaPj:
            foco = ed_VL_MULTA_PJ;
            break;
        case VerificacaoServico::PrecoPf:
            foco = ed_VL_CARGA_PF;
            break;
        case VerificacaoServico::MultaPf:
            foco = ed_VL_MULTA_PF;
            break;
        case VerificacaoServico::Nome:
            foco = ed_NM_SERVICOCARGA;
            break;
        case VerificacaoServico::Nenhum:
            break;
        }
        if (foco)
            foco->setFocus();
        return;
    }
    // Stops here when recusaTextoQueNaoCabe refuses a field's text.
    if (recusaTextoQueNaoCabe(true, true))
        return;
    HourglassGuard ampulheta;
    QString erro;
    try {
        // The name is copied for the callback, which runs inside gravaNaWeb and writes the name
        // along with the reply.
        const QString nome = campos.nome;
        // The keys are built from the current id and the fields. The callback runs on an accepted
        // reply and writes it into the local data.
        const StoreOutcome resultado
            = gravaNaWeb(destinoServicoCarga(), chavesServicoCarga(id_registro, campos), id_registro,
                         [this, &nome](const nlohmann::ordered_json& retorno) { gravaServicoCarga(*dm, retorno, nome); });
        // A reply that was not accepted brings its own message.
        if (!resultado.ok)
            erro = resultado.erro;
    } catch (...) {
        // A reply that cannot be read, or a local write that failed: the rows
        // written before stay.
        erro = QStringLiteral("ERRO AO ACESSAR API WEB");
    }
    if (!erro.isEmpty()) {
        mostraErroNegrito(erro);
        return;
    }
    // gravou is set before accept, so the opener sees the dialog as both accepted and stored.
    gravou = true;
    accept();
}
