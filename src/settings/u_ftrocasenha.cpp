/*
 * Builds the change-password dialog and checks its three fields when the user confirms. The
 * constructor lays out the edits, message line and buttons, then calls FormCreate to fix the size.
 * btn_GravaCliClick compares the typed current password with senha_atual, which the opener must
 * set before showing the dialog. Only when every check passes does it set confirmou and close; any
 * other way of closing leaves confirmou false.
 */
#include "settings/u_ftrocasenha.h"

#include "core/password_hash.h"
#include "ui/message_line.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfTrocaSenha::TfTrocaSenha(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fTrocaSenha"));
    setWindowTitle(QStringLiteral("ALTERAR MINHA SENHA"));

    auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    };
    ed_DS_SENHA_ATUAL = makeEdit("ed_DS_SENHA_ATUAL");
    ed_DS_SENHA_NOVA = makeEdit("ed_DS_SENHA_NOVA");
    ed_DS_SENHA_NOVA_REPEAT = makeEdit("ed_DS_SENHA_NOVA_REPEAT");

    auto* grid = new QGridLayout;
    auto addRow = [&](int row, const QString& caption, QLineEdit* edit) {
        auto* label = new QLabel(caption, this);
        // The buddy makes each caption's ampersand mnemonic, such as Alt+S for "&Senha atual:",
        // move the focus to its edit.
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addRow(0, QStringLiteral("&Senha atual:"), ed_DS_SENHA_ATUAL);
    addRow(1, QStringLiteral("N&ova senha:"), ed_DS_SENHA_NOVA);
    addRow(2, QStringLiteral("Repita a no&va senha:"), ed_DS_SENHA_NOVA_REPEAT);

    lbl_msg = new QLabel(this);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    lbl_msg->setMinimumHeight(20);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The message line writes into lbl_msg and is handed Timer1; nothing in this file starts the
    // timer itself.
    m_msg = new MessageLine(lbl_msg, Timer1, this);

    btn_Ajuda = new QToolButton(this);
    btn_Ajuda->setObjectName(QStringLiteral("btn_Ajuda"));
    btn_Ajuda->setText(QStringLiteral("?"));
    btn_GravaCli = new QPushButton(QStringLiteral("Confirm&ar"), this);
    btn_GravaCli->setObjectName(QStringLiteral("btn_GravaCli"));
    // Confirm is the default button, so Enter in a field runs btn_GravaCliClick; Cancel is kept
    // from becoming the default when it takes the focus.
    btn_GravaCli->setDefault(true);
    btn_close = new QPushButton(QStringLiteral("Cancela&r"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_Ajuda);
    buttons->addStretch();
    buttons->addWidget(btn_GravaCli);
    buttons->addWidget(btn_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lbl_msg);
    layout->addLayout(buttons);

    connect(btn_GravaCli, &QPushButton::clicked, this, &TfTrocaSenha::btn_GravaCliClick);
    connect(btn_close, &QPushButton::clicked, this, &TfTrocaSenha::btn_closeClick);
    connect(btn_Ajuda, &QToolButton::clicked, this, &TfTrocaSenha::btn_AjudaClick);

    // This must come after the layout is set, because FormCreate reads the finished layout's
    // sizeHint.
    FormCreate();
}

void TfTrocaSenha::FormCreate()
{
    m_msg->clear();
    // The width is fixed at 360 and the height at what the layout asks for, so the user cannot
    // resize the dialog.
    setFixedSize(360, sizeHint().height());
}

void TfTrocaSenha::btn_GravaCliClick()
{
    // Every check runs; each failing one sets the message and the focus, so
    // the last failing check is the one the user sees.
    QString mensagem;
    QLineEdit* foco = nullptr;
    // Every field is trimmed before the checks, so a password made only of spaces counts as empty.
    const QString atual = ed_DS_SENHA_ATUAL->text().trimmed();
    const QString nova = ed_DS_SENHA_NOVA->text().trimmed();
    const QString repetida = ed_DS_SENHA_NOVA_REPEAT->text().trimmed();
    if (atual.isEmpty() || nova.isEmpty() || repetida.isEmpty()) {
        mensagem = QStringLiteral("INFORME TODOS OS CAMPOS");
        foco = ed_DS_SENHA_ATUAL;
    }
    // A stored hash is verified; a password kept as typed is compared as it stands.
    const bool confere = isPasswordHash(senha_atual) ? passwordMatches(senha_atual, atual) : senha_atual == atual;
    if (!confere) {
        mensagem = QStringLiteral("SENHA ATUAL NÃO CONFERE");
        foco = ed_DS_SENHA_ATUAL;
    }
    // For example, nova "x1" with repetida "x2" sets this message and focus, replacing any message
    // from the checks above.
    if (repetida != nova) {
        mensagem = QStringLiteral("REPITA CORRETAMENTE A NOVA SENHA");
        foco = ed_DS_SENHA_NOVA_REPEAT;
    }
    if (foco) {
        foco->setFocus();
        m_msg->showError(mensagem);
        return;
    }
    // The opener reads confirmou after the dialog closes; the new password stays in
    // ed_DS_SENHA_NOVA.
    confirmou = true;
    close();
}

void TfTrocaSenha::btn_AjudaClick()
{
    m_msg->showError(QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
}
