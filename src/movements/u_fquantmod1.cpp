/*
 * Builds the quantity dialog and feeds its keys into a DigitacaoQuantidade, which holds the typed
 * digits. After each change, mostra copies that object's value into quantidade and its text into
 * the large label. Keys arrive through keyPressEvent, which passes every one to tecla; both
 * buttons take no focus. Enter confirms only a quantity above zero, and Escape first clears a
 * typed quantity, closing the dialog only once the label shows "0,00".
 */
#include "movements/u_fquantmod1.h"

#include "movements/entry_dialog_foot.h"
#include "ui/icons.h"
#include "ui/message_line.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

TfQuantMod1::TfQuantMod1(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("fQuantMod1"));
    lbl_placas = new QLabel(this);
    lbl_placas->setObjectName(QStringLiteral("lbl_placas"));
    lbl_clifor = new QLabel(this);
    lbl_clifor->setObjectName(QStringLiteral("lbl_clifor"));
    QFont negrito = lbl_placas->font();
    negrito.setBold(true);
    lbl_placas->setFont(negrito);
    lbl_clifor->setFont(negrito);
    lbl_qt = new QLabel(this);
    lbl_qt->setObjectName(QStringLiteral("lbl_qt"));
    lbl_qt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont grande = lbl_qt->font();
    grande.setPointSize(22);
    grande.setBold(true);
    lbl_qt->setFont(grande);
    lbl_qt->setAutoFillBackground(true);
    lbl_qt->setStyleSheet(QStringLiteral("QLabel { color: white; background: #1f4e79; padding: 4px; }"));
    auto* unidade = new QLabel(QStringLiteral("m³"), this);
    unidade->setFont(grande);

    btn_GravaCli = new QPushButton(Icons::general(81), QStringLiteral("Confirm&ar"), this);
    btn_GravaCli->setObjectName(QStringLiteral("btn_GravaCli"));
    btn_GravaCli->setAutoDefault(false);
    btn_GravaCli->setFocusPolicy(Qt::NoFocus);
    connect(btn_GravaCli, &QPushButton::clicked, this, &TfQuantMod1::btn_GravaCliClick);
    const EntryDialogFoot pe = makeEntryDialogFoot(this, MessageFont::Bold);
    btn_close = pe.btn_close;
    btn_close->setFocusPolicy(Qt::NoFocus);
    lbl_msg = pe.lbl_msg;
    Timer1 = pe.Timer1;
    m_msg = pe.line;

    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Veículo:"), this), 0, 0);
    grade->addWidget(lbl_placas, 0, 1, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Cliente:"), this), 1, 0);
    grade->addWidget(lbl_clifor, 1, 1, 1, 2);
    grade->addWidget(lbl_qt, 2, 0, 1, 2);
    grade->addWidget(unidade, 2, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbl_msg, 1);
    botoes->addWidget(btn_GravaCli);
    botoes->addWidget(btn_close);
    grade->addLayout(botoes, 3, 0, 1, 3);
    m_msg->clear();
    // The quantity grows as it is typed: its label is as wide as the
    // largest quantity from the start, so that nothing beside it moves.
    DigitacaoQuantidade maior;
    // Types kMaxDigitos nines into a scratch object to get the widest possible text.
    // ensurePolished applies the style sheet and font before sizeHint is measured, and mostra then
    // replaces the sample with the empty quantity.
    for (int i = 0; i < DigitacaoQuantidade::kMaxDigitos; ++i)
        maior.digito(u'9');
    lbl_qt->ensurePolished();
    lbl_qt->setText(maior.texto());
    lbl_qt->setMinimumWidth(lbl_qt->sizeHint().width());
    mostra();
    // At least 380 wide, or wider when the layout needs more; the height is fixed at 190.
    setFixedSize(std::max(380, minimumSizeHint().width()), 190);
}

void TfQuantMod1::mostra()
{
    quantidade = m_digitos.quantidade();
    lbl_qt->setText(m_digitos.texto());
}

bool TfQuantMod1::tecla(int key, const QString& texto)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Uses the event's own character, or works it out from the key code when the text is
        // empty: Qt::Key_7 gives '7'.
        m_digitos.digito(texto.isEmpty() ? QChar(u'0' + (key - Qt::Key_0)) : texto.at(0));
        mostra();
    } else if (key == Qt::Key_Backspace) {
        m_digitos.apaga();
        mostra();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        btn_GravaCliClick();
    } else if (key == Qt::Key_Escape) {
        // Pressing Escape with a typed quantity clears it; a second Escape, with the label back at
        // "0,00", rejects the dialog.
        if (lbl_qt->text() != QStringLiteral("0,00")) {
            m_digitos.zera();
            mostra();
        } else {
            reject();
        }
    }
    // Every key is reported as used, and keyPressEvent does not pass keys on, so QDialog's own
    // Escape and Enter handling never runs.
    return true;
}

void TfQuantMod1::btn_GravaCliClick()
{
    // A quantity of 0 keeps the dialog open with a message instead of confirming.
    if (quantidade > 0) {
        confirmou = true;
        accept();
        return;
    }
    m_msg->showError(QStringLiteral("INFORME A QUANTIDADE"));
}

void TfQuantMod1::keyPressEvent(QKeyEvent* event)
{
    tecla(event->key(), event->text());
}
