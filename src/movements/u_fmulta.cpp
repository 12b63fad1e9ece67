/*
 * Builds the fine dialog: a value edit that starts at "0,00", a description edit, and Confirm and
 * Cancel buttons beside a message line driven by its own timer. FormCreate runs last in the
 * constructor, once every widget exists, to fix the size and bind the money key filter to the
 * value edit. Confirm sets confirmou before accepting; Cancel only rejects and leaves confirmou as
 * the opener set it.
 */
#include "movements/u_fmulta.h"

#include "core/u_dm.h"
#include "ui/edit_width.h"
#include "ui/icons.h"
#include "ui/key_filter_binding.h"
#include "ui/message_line.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TfMulta::TfMulta(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fMulta"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);

    ed_VALOR = new QLineEdit(QStringLiteral("0,00"), this);
    ed_VALOR->setObjectName(QStringLiteral("ed_VALOR"));
    ed_VALOR->setAlignment(Qt::AlignRight);
    fitLineEditTo(ed_VALOR, LargestText::money);
    auto* lbl_valor = new QLabel(QStringLiteral("&Valor da multa:"), this);
    lbl_valor->setBuddy(ed_VALOR);
    ed_OBSERVACAO = new QLineEdit(this);
    ed_OBSERVACAO->setObjectName(QStringLiteral("ed_OBSERVACAO"));
    auto* lbl_descricao = new QLabel(QStringLiteral("D&escrição:"), this);
    lbl_descricao->setBuddy(ed_OBSERVACAO);

    btn_Ok = new QPushButton(Icons::general(81), QStringLiteral("Confirm&ar"), this);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    // As the default button, Confirm is pressed by Enter in either edit; Cancel is kept from
    // becoming the default when it has focus.
    btn_Ok->setDefault(true);
    btn_Close = new QPushButton(Icons::general(94), QStringLiteral("Cancela&r"), this);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));
    btn_Close->setAutoDefault(false);

    lbl_msg = new QLabel(this);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    m_msg = new MessageLine(lbl_msg, Timer1, this);

    auto* grade = new QGridLayout(this);
    grade->addWidget(lbl_valor, 0, 0);
    grade->addWidget(ed_VALOR, 0, 1);
    grade->addWidget(lbl_descricao, 1, 0);
    grade->addWidget(ed_OBSERVACAO, 1, 1, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbl_msg, 1);
    botoes->addWidget(btn_Ok);
    botoes->addWidget(btn_Close);
    grade->addLayout(botoes, 2, 0, 1, 3);

    connect(btn_Ok, &QPushButton::clicked, this, &TfMulta::btn_OkClick);
    connect(btn_Close, &QPushButton::clicked, this, &TfMulta::btn_CloseClick);
    FormCreate();
}

void TfMulta::FormCreate()
{
    m_msg->clear();
    setFixedSize(362, 168);
    // The mode is the logged user's movementMoneyMode parameter, or 0 when there is no data
    // module; the same value drives the key filter and is returned by modoValor().
    m_modoValor = dm ? dm->veire_parametro_usr(id_usuario_logado, ParamUsrDefault::movementMoneyMode).toInt() : 0;
    installMoneyFilter(ed_VALOR, m_modoValor);
}

void TfMulta::btn_OkClick()
{
    confirmou = true;
    accept();
}

void TfMulta::btn_CloseClick()
{
    reject();
}
