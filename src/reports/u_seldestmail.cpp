/*
 * A dialog that collects the recipients of one e-mail as a list of tickable addresses, with
 * emails_dest holding the same addresses at the same indexes. setRecipients resets the list to the
 * default recipient alone, ticked, and shows or hides the copy line. loademails fills the combo
 * from knownRecipients. Each accepted "Incluir" appends a ticked row and stores the address
 * through rememberRecipient. "Confirmar" accepts only when at least one row is ticked, after which
 * the caller reads confirmou and tickedAddresses().
 */
#include "reports/u_seldestmail.h"

#include "core/u_dm.h"
#include "core/u_utils.h"
#include "reports/email_dest.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"

#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Fixed heights of the list: it is 15 pixels shorter (129 against 144) when the copy line beneath
// it is shown.
constexpr int kListaComCopia = 129;
constexpr int kListaSemCopia = 144;
// The two texts this window shows on its message line; keepRoomFor below is given both.
const QString kContaInvalida = QStringLiteral("CONTA DE EMAIL INVÁLIDA");
const QString kSelecioneEndereco = QStringLiteral("SELECIONE AO MENOS UM ENDEREÇO DE EMAIL");

} // namespace

TfSelDestMail::TfSelDestMail(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fSelDestMail"));

    auto* rotulo = new QLabel(QStringLiteral("D&estinatário(s):"), this);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    QPalette verde = rotulo->palette();
    verde.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x80)); // teal
    rotulo->setPalette(verde);

    lv_mails = new QTreeWidget(this);
    lv_mails->setObjectName(QStringLiteral("lv_mails"));
    lv_mails->setHeaderHidden(true);
    lv_mails->setRootIsDecorated(false);
    lv_mails->setColumnCount(1);
    lv_mails->setSelectionMode(QAbstractItemView::SingleSelection);
    rotulo->setBuddy(lv_mails);

    lbl_CC = new QLabel(this);
    lbl_CC->setObjectName(QStringLiteral("lbl_CC"));
    lbl_CC->setTextFormat(Qt::PlainText);
    QPalette azul = lbl_CC->palette();
    azul.setColor(QPalette::WindowText, MessageLine::successColor());
    lbl_CC->setPalette(azul);

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnl_NovoMail"));
    painel->setFrameShape(QFrame::StyledPanel);
    auto* rotuloNovo = new QLabel(QStringLiteral("&Incluir outro email à lista"), painel);
    ed_NovoMail = new QComboBox(painel);
    ed_NovoMail->setObjectName(QStringLiteral("ed_NovoMail"));
    ed_NovoMail->setEditable(true);
    // Enter adds the address through "Incluir"; the combo itself keeps its
    // items as the table gives them.
    ed_NovoMail->setInsertPolicy(QComboBox::NoInsert);
    ed_NovoMail->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ed_NovoMail->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    rotuloNovo->setBuddy(ed_NovoMail);
    btn_incMail = new QPushButton(QStringLiteral("I&ncluir"), painel);
    btn_incMail->setObjectName(QStringLiteral("btn_incMail"));
    // None of the buttons is auto-default, so no button takes Enter and Enter in the combo reaches
    // only the returnPressed handler below.
    btn_incMail->setAutoDefault(false);
    auto* linhaNovo = new QHBoxLayout;
    linhaNovo->addWidget(ed_NovoMail, 1);
    linhaNovo->addWidget(btn_incMail);
    auto* layoutPainel = new QVBoxLayout(painel);
    layoutPainel->setContentsMargins(6, 4, 6, 4);
    layoutPainel->addWidget(rotuloNovo);
    layoutPainel->addLayout(linhaNovo);

    lbl_msg = new QLabel(this);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    m_msg = new MessageLine(lbl_msg, Timer1, this);
    // Beside its two buttons: the window is wide enough for its own messages.
    m_msg->keepRoomFor({kContaInvalida, kSelecioneEndereco});
    btn_Confirmar = new QPushButton(Icons::general(16), QStringLiteral("Confirm&ar"), this);
    btn_Confirmar->setObjectName(QStringLiteral("btn_Confirmar"));
    btn_Confirmar->setAutoDefault(false);
    btn_Cancelar = new QPushButton(Icons::general(94), QStringLiteral("Cancela&r"), this);
    btn_Cancelar->setObjectName(QStringLiteral("btn_Cancelar"));
    btn_Cancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbl_msg, 1);
    botoes->addWidget(btn_Confirmar);
    botoes->addWidget(btn_Cancelar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(rotulo);
    layout->addWidget(lv_mails);
    layout->addWidget(lbl_CC);
    layout->addWidget(painel);
    layout->addStretch();
    layout->addLayout(botoes);
    setMinimumHeight(217);

    connect(btn_incMail, &QPushButton::clicked, this, &TfSelDestMail::btn_incMailClick);
    // Enter on an empty field does nothing, instead of raising the invalid-address error that
    // "Incluir" would show.
    connect(ed_NovoMail->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (!ed_NovoMail->currentText().trimmed().isEmpty())
            btn_incMailClick();
    });
    connect(btn_Confirmar, &QPushButton::clicked, this, &TfSelDestMail::btn_ConfirmarClick);
    // Esc rejects the dialog, which is what "Cancelar" does.
    connect(btn_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(lv_mails, &QTreeWidget::itemSelectionChanged, this, &TfSelDestMail::lv_mailsSelectItem);

    // The window opens with an empty message line.
    m_msg->clear();
}

void TfSelDestMail::setRecipients(const QString& defaultRecipient, const QString& copyAddress)
{
    // Both the rows and emails_dest are emptied together, so index i of one still matches index i
    // of the other afterwards.
    lv_mails->clear();
    emails_dest.clear();
    // An empty default recipient still takes row 0, which keeps emails_dest aligned with the rows.
    addTicked(defaultRecipient.trimmed());
    const QString copia = copyAddress.trimmed();
    lbl_CC->setVisible(!copia.isEmpty());
    lbl_CC->setText(copia.isEmpty() ? QString() : QStringLiteral("C/C: ") + copia);
    lv_mails->setFixedHeight(copia.isEmpty() ? kListaSemCopia : kListaComCopia);
}

QStringList TfSelDestMail::tickedAddresses() const
{
    QStringList marcados;
    // Pairs row i with emails_dest[i], bounded by both counts; addTicked is the only place here
    // that grows either one, and it grows both.
    for (int i = 0; i < lv_mails->topLevelItemCount() && i < emails_dest.size(); ++i)
        if (lv_mails->topLevelItem(i)->checkState(0) == Qt::Checked)
            marcados.append(emails_dest[i]);
    return marcados;
}

void TfSelDestMail::addTicked(const QString& address)
{
    // The address is appended before its row is created, so both land at the same index.
    emails_dest.append(address);
    auto* item = new QTreeWidgetItem(lv_mails);
    item->setText(0, address);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
}

void TfSelDestMail::loademails()
{
    ed_NovoMail->clear();
    ed_NovoMail->addItems(knownRecipients(*dm));
    // No index and an empty edit text make the field start blank rather than showing the first
    // known address.
    ed_NovoMail->setCurrentIndex(-1);
    ed_NovoMail->setEditText(QString());
}

void TfSelDestMail::btn_incMailClick()
{
    const QString endereco = ed_NovoMail->currentText().trimmed();
    // An address the table cannot keep is no address this window can use.
    if (!valida_email(endereco) || !recipientFitsTheTable(endereco)) {
        m_msg->showError(kContaInvalida);
        ed_NovoMail->setFocus();
        return;
    }
    // Listed as often as it is added; the table keeps it once.
    addTicked(endereco);
    // The field is cleared and keeps focus, so the next address can be typed at once.
    ed_NovoMail->setEditText(QString());
    ed_NovoMail->setFocus();
    try {
        rememberRecipient(*dm, endereco);
    } catch (...) {
        // The address stays ticked for this message; only the next offer of
        // it in the combo is lost, and the line says why.
        m_msg->showError(currentExceptionText());
    }
}

void TfSelDestMail::btn_ConfirmarClick()
{
    // An error is shown unless at least one row is ticked. confirmou is set only on this path, so
    // "Cancelar" or Esc leave it false.
    if (tickedAddresses().isEmpty()) {
        m_msg->showError(kSelecioneEndereco);
        return;
    }
    confirmou = true;
    accept();
}

void TfSelDestMail::lv_mailsSelectItem()
{
    // Any change of selection clears the error left by an earlier action.
    m_msg->clear();
}
