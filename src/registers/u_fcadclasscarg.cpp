/*
 * The load-class editor: it builds its widgets and layout, fills them from a document or prepares
 * a new class, and stores through the web service. load_info reads txt_json_reg through
 * leClasseCarga. preparaNovo sets the defaults for a new class. btn_ConfirmaClick checks the name
 * and the connection, then gravaNaWeb sends the keys, and on acceptance gravaClasseCarga mirrors
 * the reply into the local database before the dialog accepts, with gravou set.
 */
#include "registers/u_fcadclasscarg.h"

#include "core/u_dm.h"
#include "registers/class_carga.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"
#include "web/web_probe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The longest name typing allows. load_info raises it only for a longer name already stored.
constexpr int kNomeMaximo = 18;

} // namespace

TfCadClassCarg::TfCadClassCarg(QWidget* owner)
    : RecordEditor(owner)
{
    setObjectName(QStringLiteral("fCadClassCarg"));

    st_ID = criaRotuloId(this);

    ed_DS_CLASSIFICACAO = new QLineEdit(this);
    ed_DS_CLASSIFICACAO->setObjectName(QStringLiteral("ed_DS_CLASSIFICACAO"));
    ed_DS_CLASSIFICACAO->setMaxLength(kNomeMaximo);
    ed_DS_CLASSIFICACAO->setToolTip(QStringLiteral(" Informe o nome para a classificação (composição da carga) "));
    QPalette navy = ed_DS_CLASSIFICACAO->palette();
    navy.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    ed_DS_CLASSIFICACAO->setPalette(navy);
    auto* lbl_nome = new QLabel(QStringLiteral("Nom&e da classificação:"), this);
    lbl_nome->setObjectName(QStringLiteral("lbl_nome"));
    lbl_nome->setBuddy(ed_DS_CLASSIFICACAO);

    cb_OP_STATUS = new QCheckBox(QStringLiteral("Ati&va"), this);
    cb_OP_STATUS->setObjectName(QStringLiteral("cb_OP_STATUS"));
    cb_OP_STATUS->setToolTip(QStringLiteral(" Desmarque este campo para sinalizar a classificação como INATIVA "));

    btn_Confirma = new QPushButton(Icons::general(81), QStringLiteral("Grav&ar"), this);
    btn_Confirma->setObjectName(QStringLiteral("btn_Confirma"));
    btn_Confirma->setDefault(true);
    btn_close = new QPushButton(Icons::general(94), QStringLiteral("Cancela&r"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);

    auto* corpo = new QGridLayout;
    corpo->addWidget(lbl_nome, 0, 0);
    // The id sits right-aligned on the caption row, across from the label.
    corpo->addWidget(st_ID, 0, 1, Qt::AlignRight);
    corpo->addWidget(ed_DS_CLASSIFICACAO, 1, 0, 1, 2);
    // The message line beside the status box: the bottom row holds the
    // buttons. It has the room of two lines, so that the service's refusals
    // ("Já existe uma classificação com este nome") are read whole.
    m_msg->wrapOver(2);
    auto* estado = new QHBoxLayout;
    estado->addWidget(cb_OP_STATUS);
    estado->addSpacing(12);
    estado->addWidget(lbl_msg, 1);
    corpo->addLayout(estado, 2, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btn_Ajuda);
    botoes->addStretch();
    botoes->addWidget(btn_Confirma);
    botoes->addWidget(btn_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addStretch();
    layout->addLayout(botoes);

    // The click goes through runGuarded rather than calling btn_ConfirmaClick directly.
    connect(btn_Confirma, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_ConfirmaClick(); }); });
    connect(btn_close, &QPushButton::clicked, this, &TfCadClassCarg::btn_closeClick);

    FormCreate();
}

void TfCadClassCarg::FormCreate()
{
    defineSomenteLeitura(false);
    m_msg->clear();
    // The dialog keeps one fixed size; the layout does not resize it.
    setFixedSize(332, 151);
}

void TfCadClassCarg::mostraId()
{
    st_ID->setText(textoId(id_registro));
}

void TfCadClassCarg::preparaNovo()
{
    cb_OP_STATUS->setChecked(true);
    // A new class cannot be stored inactive: the box is ticked and locked.
    cb_OP_STATUS->setEnabled(false);
    // Id 0 is what chavesClasseCarga and gravaNaWeb receive for a class not yet registered.
    id_registro = 0;
    st_ID->clear();
    gravou = false;
}

void TfCadClassCarg::load_info()
{
    HourglassGuard ampulheta;
    // An empty document loads nothing; the fields keep what they held.
    if (txt_json_reg.trimmed().isEmpty())
        return;
    const ClasseCargaDoc doc = leClasseCarga(txt_json_reg);
    id_registro = doc.id;
    mostraId();
    cb_OP_STATUS->setChecked(doc.ativa);
    // A longer name kept by the service (or the synchronisation) loads
    // whole; only typing is held to the limit.
    ed_DS_CLASSIFICACAO->setMaxLength(qMax(kNomeMaximo, static_cast<int>(doc.nome.size())));
    ed_DS_CLASSIFICACAO->setText(doc.nome);
    // Off line, the confirm button, the name and the status are disabled and the editor turns
    // read-only.
    for (QWidget* w : {static_cast<QWidget*>(btn_Confirma), static_cast<QWidget*>(ed_DS_CLASSIFICACAO),
                       static_cast<QWidget*>(cb_OP_STATUS)})
        w->setEnabled(!doc.offLine);
    defineSomenteLeitura(doc.offLine);
}

void TfCadClassCarg::btn_ConfirmaClick()
{
    HourglassGuard ampulheta;
    BotaoDuranteGravacao botao(btn_Confirma);
    const QString nome = ed_DS_CLASSIFICACAO->text().trimmed();
    QString erro;
    // An empty name after trimming is refused before anything is sent.
    if (nome.isEmpty())
        erro = QStringLiteral("Informe o nome para a classificação");
    // The probe runs whatever the check gave; its failure is the text shown.
    if (!web_online())
        erro = QStringLiteral("Falha ao gravar (sem conexão web)");
    if (!erro.isEmpty()) {
        mostraErro(erro);
        return;
    }
    const StoreOutcome resultado
        = gravaNaWeb(destinoClasseCarga(), chavesClasseCarga(id_registro, nome, cb_OP_STATUS->isChecked()), id_registro,
                     [this, &nome](const nlohmann::ordered_json& retorno) { gravaClasseCarga(*dm, retorno, nome); });
    if (!resultado.ok) {
        mostraErro(resultado.erro);
        return;
    }
    // gravou is set before accept, so the caller can tell a stored class from a cancel.
    gravou = true;
    accept();
}
