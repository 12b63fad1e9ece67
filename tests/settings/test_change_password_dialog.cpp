/*
 * Exercises the change-password dialog by setting the stored password directly, filling the three
 * password fields and calling the save handler, then checking the outcome. On success, confirmou
 * is set and the dialog is hidden. On error, the dialog stays open with the message in the error
 * colour, the message timer running at the configured interval and focus on one field. A second
 * test covers the title, the masked new-password field, the help message that the timer clears,
 * and cancelling.
 */
#include "core/timings.h"
#include "core/password_hash.h"
#include "settings/u_ftrocasenha.h"
#include "ui/message_line.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "support/main_window_support.h"

#include <gtest/gtest.h>

namespace {

// The change-password dialog runs every check; the last failing one is the
// message the user sees, with the focus where that check puts it.
TEST(ChangePasswordDialog, LastFailingCheckWins)
{
    struct Case {
        const char* stored;
        const char* atual;
        const char* nova;
        const char* repetida;
        const char* message; // empty: confirmed
        const char* focus;
    };
    // The expectations fix the order of the checks: blank fields, then the current password, then
    // the repeat. With "segredo" stored and everything blank, the first two checks fail and the
    // mismatch message is shown. With "errada" and nova1/nova2, the last two fail and the repeat
    // message is shown. Blanks around entries are ignored, so " segredo " matches and " nova1"
    // equals "nova1 ".
    const Case cases[] = {
        {"segredo", "", "", "", "SENHA ATUAL NÃO CONFERE", "ed_DS_SENHA_ATUAL"},
        {"", "", "", "", "INFORME TODOS OS CAMPOS", "ed_DS_SENHA_ATUAL"},
        {"segredo", "segredo", "nova1", "", "REPITA CORRETAMENTE A NOVA SENHA", "ed_DS_SENHA_NOVA_REPEAT"},
        {"segredo", "errada", "nova1", "nova2", "REPITA CORRETAMENTE A NOVA SENHA", "ed_DS_SENHA_NOVA_REPEAT"},
        {"segredo", "errada", "nova1", "nova1", "SENHA ATUAL NÃO CONFERE", "ed_DS_SENHA_ATUAL"},
        {"segredo", "segredo", "", "", "INFORME TODOS OS CAMPOS", "ed_DS_SENHA_ATUAL"},
        {"segredo", " segredo ", " nova1", "nova1 ", "", ""},
        {"hash:segredo", "segredo", "nova1", "nova1", "", ""},
        {"hash:segredo", "outra", "nova1", "nova1", "SENHA ATUAL NÃO CONFERE", "ed_DS_SENHA_ATUAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " | " + c.atual + " | " + c.nova + " | " + c.repetida);
        TfTrocaSenha dialog;
        dialog.show();
        const QString stored = QString::fromUtf8(c.stored);
        // A "hash:" prefix stores hashPassword of the rest instead of plain text, so both stored
        // forms are compared; mid(5) drops the five-character prefix.
        dialog.senha_atual = stored.startsWith(QStringLiteral("hash:")) ? hashPassword(stored.mid(5)) : stored;
        dialog.confirmou = false;
        dialog.ed_DS_SENHA_ATUAL->setText(QString::fromUtf8(c.atual));
        dialog.ed_DS_SENHA_NOVA->setText(QString::fromUtf8(c.nova));
        dialog.ed_DS_SENHA_NOVA_REPEAT->setText(QString::fromUtf8(c.repetida));
        dialog.btn_GravaCliClick();
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(dialog.confirmou);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.ed_DS_SENHA_NOVA->text().trimmed(), QStringLiteral("nova1"));
        } else {
            EXPECT_FALSE(dialog.confirmou);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.lbl_msg->text(), QString::fromUtf8(c.message));
            EXPECT_EQ(dialog.messageLine()->color(), MessageLine::errorColor());
            EXPECT_TRUE(dialog.Timer1->isActive());
            EXPECT_EQ(dialog.Timer1->interval(), timings().messageLineMs);
            ASSERT_NE(dialog.focusWidget(), nullptr);
            EXPECT_EQ(dialog.focusWidget()->objectName(), QString::fromUtf8(c.focus));
        }
    }
}

TEST(ChangePasswordDialog, HelpAndCancel)
{
    TfTrocaSenha dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ALTERAR MINHA SENHA"));
    EXPECT_EQ(dialog.ed_DS_SENHA_NOVA->echoMode(), QLineEdit::Password);
    dialog.show();
    dialog.btn_AjudaClick();
    EXPECT_EQ(dialog.lbl_msg->text(), QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
    // Firing the timer clears the message line and hides it.
    fireTimer(dialog.Timer1);
    EXPECT_TRUE(dialog.lbl_msg->text().isEmpty());
    EXPECT_TRUE(dialog.lbl_msg->isHidden());
    dialog.btn_closeClick();
    EXPECT_FALSE(dialog.confirmou);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
