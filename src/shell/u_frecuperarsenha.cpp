/*
 * Builds the forgotten-password dialog and runs its single request. The constructor places two
 * panels on the same spot (the e-mail entry and the "message sent" notice), adds a message line
 * driven by Timer1 and two buttons, then FormCreate hides the notice. Confirming runs the request
 * under the hourglass. An exception shows an error prompt, a returned message goes to the message
 * line, and success swaps the panels and leaves only the close button.
 */
#include "shell/u_frecuperarsenha.h"

#include "core/prompts.h"
#include "core/u_dm.h"
#include "shell/fmmenu_login.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Client size of the dialog; FormCreate fixes the window to it, and the panels and buttons are
// placed from it.
constexpr int kWidth = 440;
constexpr int kHeight = 190;

} // namespace

TfRecuperarSenha::TfRecuperarSenha(QWidget* parent, Pedido pedido)
    : QDialog(parent)
    , m_pedido(pedido ? std::move(pedido) : Pedido(solicita_redefinicao_senha))
{
    setObjectName(QStringLiteral("fRecuperarSenha"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(16, 16, kWidth - 32, 100);
    auto* instrucao = new QLabel(
        QStringLiteral("Informe o seu email abaixo e clique no botão \"Recuperar senha\""), Panel1);
    instrucao->setObjectName(QStringLiteral("Label1"));
    instrucao->setGeometry(0, 8, kWidth - 32, 24);
    ed_DS_EMAIL = new QLineEdit(Panel1);
    ed_DS_EMAIL->setObjectName(QStringLiteral("ed_DS_EMAIL"));
    ed_DS_EMAIL->setGeometry(0, 40, kWidth - 32, 26);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(16, 16, kWidth - 32, 100);
    auto* enviada = new QLabel(QStringLiteral("Foi enviada uma mensagem para o seu email, com instruções \r\n"
                                              "para redefinir a senha.\r\n\r\n"
                                              "Por favor, verifique sua caixa postal em alguns instantes.")
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                               Panel2);
    enviada->setObjectName(QStringLiteral("Label2"));
    enviada->setTextFormat(Qt::PlainText);
    enviada->setGeometry(0, 0, kWidth - 32, 100);
    QPalette navy = enviada->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    enviada->setPalette(navy);

    lbl_msg = new QLabel(this);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    lbl_msg->setGeometry(16, 118, kWidth - 32, 22);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    m_msg = new MessageLine(lbl_msg, Timer1, this);

    btn_Confirma = new QPushButton(QStringLiteral("Recuper&ar senha"), this);
    btn_Confirma->setObjectName(QStringLiteral("btn_Confirma"));
    // With the width at 440 this puts the button at x 176 to 306, 8 pixels left of the cancel
    // button at 314, both 44 pixels above the bottom edge.
    btn_Confirma->setGeometry(kWidth - 16 - 130 - 8 - 110, kHeight - 44, 130, 30);
    btn_Confirma->setDefault(true);
    btn_close = new QPushButton(QStringLiteral("Cancela&r"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setGeometry(kWidth - 16 - 110, kHeight - 44, 110, 30);

    connect(btn_Confirma, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_ConfirmaClick(); }); });
    connect(btn_close, &QPushButton::clicked, this, &TfRecuperarSenha::btn_closeClick);

    FormCreate();
}

void TfRecuperarSenha::FormCreate()
{
    m_msg->clear();
    setFixedSize(kWidth, kHeight);
    // Panel2 has Panel1's exact geometry, so it is raised and hidden; Panel1 shows until a request
    // succeeds.
    Panel2->raise();
    Panel2->setVisible(false);
}

void TfRecuperarSenha::btn_ConfirmaClick()
{
    std::optional<QString> falha;
    std::optional<QString> erro; // set whenever something was raised, even without a message
    {
        // Scoped so the hourglass ends before any prompt or message appears.
        HourglassGuard hourglass;
        try {
            falha = m_pedido(*dm, ed_DS_EMAIL->text());
        } catch (...) {
            // Set on any exception, even when its text is empty, so the check below tests
            // presence, not content.
            erro = currentExceptionText();
        }
    }
    if (erro) {
        prompts().showError(QStringLiteral("Erro ao redefinir senha\r") + *erro);
        return;
    }
    if (falha) {
        m_msg->showError(*falha);
        return;
    }
    // Past this point the request cannot be sent again from this dialog; only closing remains.
    Panel1->setVisible(false);
    Panel2->setVisible(true);
    btn_Confirma->setEnabled(false);
    btn_Confirma->setVisible(false);
    btn_close->setText(QStringLiteral("Fecha&r"));
}
