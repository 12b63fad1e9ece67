#include "core/password_hash.h"
#include "core/u_dm.h"
#include "shell/fmmenu_login.h"
#include "shell/u_fmmenu.h"
#include "shell/u_frecuperarsenha.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "web/station_device.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kGetPass = QStringLiteral("/ws/getPassUsr.php");
const QString kMailPass = QStringLiteral("/sendMailRedPassFromDesk.php");

// Each test starts with a fresh main window on the login screen (estado_tela 1); when the base
// SetUp skips or fails, gtest does not run the body, so the null window is never used.
class Login : public StationWebTest {
protected:
    void SetUp() override
    {
        StationWebTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        window = makeMainWindow();
        ASSERT_EQ(estado_tela, 1);
    }
    void TearDown() override
    {
        // The window goes first, so it is destroyed while everything the base fixture set up still
        // exists.
        window.reset();
        StationWebTest::TearDown();
    }

    // Back to the login screen, as a fresh start would show it.
    void loggedOut()
    {
        // The table loops call this before each case, so a case that logged in does not leave the
        // next one on the yard screen.
        estado_tela = 1;
        id_usuario_logado = 0;
        window->refresha_tela_inicial();
    }

    QString storedPassword(int user)
    {
        // The id goes in through arg(int), so only digits reach the SQL text.
        return db->scalar(QStringLiteral("SELECT DS_SENHA FROM USUARIO WHERE ID_USUARIO_UNIDADE = %1").arg(user));
    }

    void setWebPassword(int user, const char* email, const char* password)
    {
        // The address and password seeded here for kUnit are what the web fallback will confirm
        // for this user.
        standin().seed({{"usuarios",
                         {{{"id_usuario_unidade", user}, {"id_unidade", kUnit}, {"ds_email", email},
                           {"ds_senha", password}}}}});
    }

    std::unique_ptr<TfMMenu> window;
};

TEST_F(Login, RefusalsAndSuccessesFromTheLocalTableAndTheWebService)
{
    // User 3 is inactive (OP_STATUS 0) but has the demo password, so only the status check can
    // refuse it; UPDATE OR INSERT with MATCHING works whether or not the row already exists.
    db->exec(QStringLiteral("UPDATE OR INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA, NM_USUARIO, OP_STATUS) "
                            "VALUES (3, 'inativo@demo.vort', 'demo123', 'Inativo', 0) MATCHING (ID_USUARIO_UNIDADE)"));
    // This test seeds no web row for user 4, so a wrong password for it ends in the web service's
    // refusal.
    db->exec(QStringLiteral("UPDATE OR INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA, NM_USUARIO, OP_STATUS) "
                            "VALUES (4, 'so.local@demo.vort', 'local1', 'Só local', 1) MATCHING (ID_USUARIO_UNIDADE)"));

    struct Case {
        const char* name;
        const char* email;
        const char* senha;
        std::function<void()> prepare;
        const char* message; // empty: logged in
        // The id_usuario_logado expected on success; refusals expect 0.
        int user;
        bool webAsked;
        const char* newPassword; // what DS_SENHA verifies afterwards
    };
    const Case cases[] = {
        {"empty fields", "", "", {}, "INFORME EMAIL E SENHA", 0, false, nullptr},
        {"blank password", "operador@demo.vort", "   ", {}, "INFORME EMAIL E SENHA", 0, false, nullptr},
        {"unknown address", "ninguem@demo.vort", "x", {}, "EMAIL NÃO CADASTRADO", 0, false, nullptr},
        {"address compared as stored", "  Operador@Demo.vort ", "demo123", {}, "EMAIL NÃO CADASTRADO", 0, false, nullptr},
        {"inactive user, right password", "inativo@demo.vort", "demo123", {}, "USUÁRIO INATIVO", 0, false, nullptr},
        {"exact local match of a clear password", " operador@demo.vort ", "demo123", {}, "", 1, false, "demo123"},
        {"padded password: the hash never matches it, the web does", "operador@demo.vort", " demo123 ", {}, "", 1,
         true, "demo123"},
        {"hashed local match", "operador@demo.vort", "demo123", {}, "", 1, false, "demo123"},
        {"stale local password fixed by the web reply", "gerente@demo.vort", "nova456",
         [this] { setWebPassword(2, "gerente@demo.vort", "nova456"); }, "", 2, true, "nova456"},
        {"wrong password, the web has another", "operador@demo.vort", "errada", {}, "SENHA INCORRETA", 0, true, nullptr},
        {"web refusal", "so.local@demo.vort", "outra", {}, "SENHA INCORRETA", 0, true, nullptr},
        {"empty web reply", "operador@demo.vort", "errada",
         [this] { standin().script(kGetPass, nlohmann::json::array({{{"kind", "blanks"}}})); }, "ERRO (API WEB)", 0,
         true, nullptr},
        {"web service unreachable", "operador@demo.vort", "errada",
         [this] { standin().script(kGetPass, nlohmann::json::array({{{"kind", "close"}}})); }, "ERRO (API WEB)", 0,
         true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loggedOut();
        // Reset before prepare, so prepare's script or seed is not wiped and the request count
        // below covers this case only.
        standin().reset();
        if (c.prepare)
            c.prepare();
        // Built per case, so it records only the boxes this click raises.
        RecordingPrompts shown;
        window->ed_DS_EMAIL->setText(QString::fromUtf8(c.email));
        window->ed_DS_SENHA->setText(QString::fromUtf8(c.senha));
        window->btn_Acessar->click();

        // Every case here reports on lbl_msg; any message box counts as a failure.
        EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join(u'|').toStdString();
        EXPECT_EQ(standin().requests(kGetPass).size(), c.webAsked ? 1u : 0u);
        // An empty message marks a success case; a refusal must leave the screen, the user and the
        // login panel as they were.
        if (*c.message) {
            EXPECT_EQ(window->lbl_msg->text(), QString::fromUtf8(c.message));
            EXPECT_EQ(estado_tela, 1);
            EXPECT_EQ(id_usuario_logado, 0);
            EXPECT_FALSE(window->pn_Signin->isHidden()) << "the login panel stays";
            continue;
        }
        EXPECT_EQ(estado_tela, 2);
        EXPECT_EQ(id_usuario_logado, c.user);
        EXPECT_TRUE(window->pn_Signin->isHidden());
        const QString stored = storedPassword(c.user);
        // Whatever form it had before, a successful login leaves DS_SENHA as a hash of the proved
        // password, the web one when the web confirmed it.
        EXPECT_TRUE(isPasswordHash(stored)) << "never kept in clear after a login: " << stored.toStdString();
        EXPECT_TRUE(passwordMatches(stored, QString::fromUtf8(c.newPassword)));
    }
}

// A password the user proved, locally or through the web service, lets the
// user in even when its hash cannot be written; the failure shows on the
// message line, and the write is tried again at the next login.
TEST_F(Login, AMatchedPasswordLetsTheUserInEvenWhenItsHashCannotBeWritten)
{
    // The exception and a trigger that raises it on every update of USUARIO make the hash write
    // fail for the whole test.
    db->exec(QStringLiteral("CREATE EXCEPTION E_SEM_GRAVACAO 'gravacao recusada'"));
    db->exec(QStringLiteral("CREATE TRIGGER TRG_USUARIO_SEM_GRAVACAO FOR USUARIO BEFORE UPDATE AS "
                            "BEGIN EXCEPTION E_SEM_GRAVACAO; END"));
    ASSERT_EQ(storedPassword(1), QStringLiteral("demo123")) << "the demo keeps this password in clear";
    ASSERT_EQ(storedPassword(2), QStringLiteral("demo123"));
    struct Case {
        const char* name;
        const char* email;
        const char* senha;
        int user;
        bool webAsked;
    };
    const Case cases[] = {
        {"matched locally", "operador@demo.vort", "demo123", 1, false},
        {"confirmed by the web service", "gerente@demo.vort", "nova456", 2, true},
    };
    // The web knows a password for user 2 that differs from the local demo123, so the second case
    // can only be proved through the web service.
    setWebPassword(2, "gerente@demo.vort", "nova456");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loggedOut();
        const auto askedBefore = standin().requests(kGetPass).size();
        RecordingPrompts shown;
        window->ed_DS_EMAIL->setText(QString::fromUtf8(c.email));
        window->ed_DS_SENHA->setText(QString::fromUtf8(c.senha));
        window->btn_Acessar->click();
        EXPECT_EQ(standin().requests(kGetPass).size() - askedBefore, c.webAsked ? 1u : 0u);
        EXPECT_EQ(estado_tela, 2);
        EXPECT_EQ(id_usuario_logado, c.user);
        EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join(u'|').toStdString();
        EXPECT_TRUE(shown.errors.isEmpty()) << shown.errors.join(u'|').toStdString();
        // The write error goes to the message line, carrying the database exception's text.
        EXPECT_TRUE(window->lbl_msg->text().startsWith(QStringLiteral("ERRO AO GRAVAR A SENHA: ")))
            << window->lbl_msg->text().toStdString();
        EXPECT_TRUE(window->lbl_msg->text().contains(QStringLiteral("gravacao recusada")));
        // The trigger refused the update, so even user 2 keeps the clear demo123 rather than
        // nova456.
        EXPECT_EQ(storedPassword(c.user), QStringLiteral("demo123")) << "written at the next login";
    }
}

TEST_F(Login, FallbackRequestCarriesTheEnvelopeAndTheAddressInLowerCase)
{
    standin().reset();
    // The stored address has capitals, so the mixed-case typed one is found locally; the wrong
    // password then falls back to the web.
    db->exec(QStringLiteral("UPDATE USUARIO SET DS_EMAIL = 'Operador@Demo.vort' WHERE ID_USUARIO_UNIDADE = 1"));
    window->ed_DS_EMAIL->setText(QStringLiteral("Operador@Demo.vort"));
    window->ed_DS_SENHA->setText(QStringLiteral("errada"));
    window->btn_Acessar->click();
    const nlohmann::json sent = standin().requests(kGetPass);
    ASSERT_EQ(sent.size(), 1u);
    // ordered_json keeps keys in the order they appear in the body, so the key list checks the
    // order the program writes them.
    const nlohmann::ordered_json body = nlohmann::ordered_json::parse(sent[0]["body"].get<std::string>());
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ID_UNIDADE", "CD_KEY_UNIDADE", "ID_UNIDADE_ESTACAO",
                                              "CD_KEY_UNIDADE_ESTACAO", "ID_ESTACAO", "DS_EMAIL"}));
    EXPECT_EQ(body["ID_UNIDADE"], 12);
    EXPECT_EQ(body["CD_KEY_UNIDADE"], "QLXDEMO12U7K4M9P2X");
    EXPECT_EQ(body["ID_UNIDADE_ESTACAO"], 1) << "the station of the INI file";
    EXPECT_EQ(body["ID_ESTACAO"], id_dispositivo().toStdString());
    // Sent in lower case although both the typed and the stored address have capitals.
    EXPECT_EQ(body["DS_EMAIL"], "operador@demo.vort");
    EXPECT_EQ(window->lbl_msg->text(), QStringLiteral("SENHA INCORRETA"));
}

TEST_F(Login, UnreadableWebReplyGoesToTheErrorBox)
{
    standin().reset();
    // Unlike the empty or closed replies of the table test, a reply scripted as invalid ends in an
    // error box rather than on lbl_msg.
    standin().script(kGetPass, nlohmann::json::array({{{"kind", "invalid"}}}));
    RecordingPrompts shown;
    window->ed_DS_EMAIL->setText(QStringLiteral("operador@demo.vort"));
    window->ed_DS_SENHA->setText(QStringLiteral("errada"));
    window->btn_Acessar->click();
    EXPECT_EQ(shown.errors.size(), 1);
    EXPECT_EQ(estado_tela, 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass is gone";
}

TEST_F(Login, EnterInThePasswordLogsInAndTheYardAppears)
{
    window->ed_DS_EMAIL->setText(QStringLiteral("operador@demo.vort"));
    window->ed_DS_SENHA->setText(QStringLiteral("demo123"));
    // Escape in the password field does not submit the login.
    pressKey(window->ed_DS_SENHA, Qt::Key_Escape);
    EXPECT_EQ(estado_tela, 1);
    // Return, carrying the "\r" text a real key press has, submits it.
    pressKey(window->ed_DS_SENHA, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_EQ(estado_tela, 2);
    EXPECT_TRUE(shownIn(window->mnu_logado));
    EXPECT_FALSE(shownIn(window->mnu_start));
    EXPECT_TRUE(shownIn(window->pn_Cars));
    EXPECT_TRUE(shownIn(window->pn_lastmovs));
    EXPECT_EQ(window->StatusBar1->panelText(3), QStringLiteral("operador@demo.vort"));
    // Panel 3 is sized to the address's measured width plus 18; a 120-pixel text gives 138.
    EXPECT_EQ(window->StatusBar1->panelWidth(3),
              window->StatusBar1->textWidth(QStringLiteral("operador@demo.vort")) + 18);
}

TEST_F(Login, EmailCompletion)
{
    // Addresses with a quote, #, % and _ check that typed characters reach the lookup literally:
    // each pair shares a start that a wildcard reading of % or _ would also match.
    db->exec(QStringLiteral("UPDATE OR INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA, OP_STATUS) "
                            "VALUES (5, 'o''neil@demo.vort', 'x', 1) MATCHING (ID_USUARIO_UNIDADE)"));
    db->exec(QStringLiteral("UPDATE OR INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA, OP_STATUS) "
                            "VALUES (6, 'perc#a@demo.vort', 'x', 1) MATCHING (ID_USUARIO_UNIDADE)"));
    db->exec(QStringLiteral("UPDATE OR INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA, OP_STATUS) "
                            "VALUES (7, 'perc%ent@demo.vort', 'x', 1) MATCHING (ID_USUARIO_UNIDADE)"));
    db->exec(QStringLiteral("UPDATE OR INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA, OP_STATUS) "
                            "VALUES (8, 'u#v@demo.vort', 'x', 1) MATCHING (ID_USUARIO_UNIDADE)"));
    db->exec(QStringLiteral("UPDATE OR INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA, OP_STATUS) "
                            "VALUES (9, 'u_v@demo.vort', 'x', 1) MATCHING (ID_USUARIO_UNIDADE)"));
    QLineEdit* edit = window->ed_DS_EMAIL;

    struct Case {
        const char* typed;
        const char* text;
        int selectionStart; // -1: nothing selected
    };
    const Case cases[] = {
        {"ope", "operador@demo.vort", 3},
        {"g", "gerente@demo.vort", 1},
        {"o'", "o'neil@demo.vort", 2},
        {"perc%", "perc%ent@demo.vort", 5},
        {"u_", "u_v@demo.vort", 2},
        {"zz", "zz", -1},
        {"operador@demo.vort", "operador@demo.vort", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->clear();
        typeText(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(edit->selectionStart(), c.selectionStart);
        if (c.selectionStart >= 0) {
            EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.text).mid(c.selectionStart));
        }
    }

    // Typing on replaces the proposal; Backspace shortens and proposes nothing.
    edit->clear();
    typeText(edit, QStringLiteral("ope"));
    // The x replaces the selected proposal, and "opex" matches no address, so nothing is added.
    typeText(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("opex"));
    edit->clear();
    typeText(edit, QStringLiteral("oper"));
    ASSERT_EQ(edit->text(), QStringLiteral("operador@demo.vort"));
    // The first Backspace removes just the selected tail, leaving the four typed characters.
    pressKey(edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(edit->text(), QStringLiteral("oper"));
    pressKey(edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(edit->text(), QStringLiteral("ope")) << "Backspace can shorten a completed address";
}

TEST_F(Login, SettingsNeedALoggedUser)
{
    // settings.openings collects each opening of the Configuracoes window caused by the menu or
    // the status bar.
    RegisteredTestWindow settings(QlxWindow::Configuracoes, true);
    // Before any login, the menu action refuses with a message and opens nothing.
    window->mnu_tools_configClick(0);
    EXPECT_EQ(window->lbl_msg->text(), QStringLiteral("ERRO: USUÁRIO NÃO LOGADO"));
    EXPECT_TRUE(settings.openings.isEmpty());

    window->ed_DS_EMAIL->setText(QStringLiteral("operador@demo.vort"));
    window->ed_DS_SENHA->setText(QStringLiteral("demo123"));
    window->btn_Acessar->click();
    ASSERT_EQ(estado_tela, 2);
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("mnu_tools_config"))->isEnabled());
    window->mnu_tools_configClick(0);
    // Three openings follow in order: page argument 0, page argument 150, then a double click in
    // panel 3, the panel that shows the logged user's address.
    window->mnu_tools_configClick(150);
    window->StatusBar1DblClick(window->StatusBar1->panelRect(3).center().x());
    ASSERT_EQ(settings.openings.size(), 3);
    EXPECT_EQ(settings.openings[0].caption, QStringLiteral("CONFIGURAÇÕES"));
    // The settings window opens at a fixed offset of (2, 77) from the main window's position.
    EXPECT_EQ(settings.openings[0].position, window->pos() + QPoint(2, 77));
    EXPECT_TRUE(settings.openings[0].iconSet);
    EXPECT_EQ(settings.openings[0].request.page, 0);
    EXPECT_EQ(settings.openings[1].request.page, 0) << "a page above 100 counts as 0";
    EXPECT_EQ(settings.openings[2].request.page, 1) << "the user's panel opens page 1";
}

// Adds nothing to the base fixture; each test builds its own recovery dialog.
class PasswordMail : public StationWebTest {};

TEST_F(PasswordMail, RequestAndItsAnswers)
{
    // User 4 exists only locally, so the dialog's local check passes and the web service answers
    // in its own words.
    db->exec(QStringLiteral("UPDATE OR INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA, OP_STATUS) "
                            "VALUES (4, 'so.local@demo.vort', 'x', 1) MATCHING (ID_USUARIO_UNIDADE)"));
    struct Case {
        const char* email;
        nlohmann::json script;
        const char* message; // empty: sent
        bool webAsked;
    };
    // Checks run from the cheapest up: blank, malformed, unknown locally, then web replies; only
    // cases that pass the local checks make a request. A ds_erro with markup is shown as it is,
    // and an empty one falls back to ERRO (API WEB).
    const Case cases[] = {
        {"  ", nullptr, "INFORME UM EMAIL", false},
        {"operador@", nullptr, "EMAIL INVÁLIDO", false},
        {"ninguem@demo.vort", nullptr, "EMAIL NÃO CADASTRADO", false},
        {"so.local@demo.vort", nullptr, "Email não cadastrado", true}, // the web service's own words
        {"operador@demo.vort", {{"kind", "empty"}}, "ERRO (API WEB)", true},
        {"operador@demo.vort", {{"kind", "error"}, {"id_erro", 4}, {"ds_erro", "<i>Limite</i> de envios"}},
         "<i>Limite</i> de envios", true},
        {"operador@demo.vort", {{"kind", "error"}, {"id_erro", 4}, {"ds_erro", ""}}, "ERRO (API WEB)", true},
        {" operador@demo.vort ", nullptr, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        standin().reset();
        if (!c.script.is_null())
            standin().script(kMailPass, nlohmann::json::array({c.script}));
        RecordingPrompts shown;
        TfRecuperarSenha dialog;
        dialog.show();
        dialog.ed_DS_EMAIL->setText(QString::fromUtf8(c.email));
        dialog.btn_Confirma->click();
        EXPECT_TRUE(shown.messages.isEmpty());
        const nlohmann::json sent = standin().requests(kMailPass);
        EXPECT_EQ(sent.size(), c.webAsked ? 1u : 0u);
        if (*c.message) {
            EXPECT_EQ(dialog.lbl_msg->text(), QString::fromUtf8(c.message));
            // Plain text format keeps a reply such as "<i>Limite</i> de envios" from being
            // rendered as markup.
            EXPECT_EQ(dialog.lbl_msg->textFormat(), Qt::PlainText);
            EXPECT_TRUE(dialog.Timer1->isActive());
            EXPECT_FALSE(dialog.Panel1->isHidden());
            EXPECT_TRUE(dialog.Panel2->isHidden());
            continue;
        }
        EXPECT_TRUE(dialog.Panel1->isHidden());
        EXPECT_FALSE(dialog.Panel2->isHidden());
        EXPECT_TRUE(dialog.btn_Confirma->isHidden());
        EXPECT_FALSE(dialog.btn_Confirma->isEnabled());
        // The "&" marks the mnemonic letter, as Qt reads button text.
        EXPECT_EQ(dialog.btn_close->text(), QStringLiteral("Fecha&r"));
        const auto body = nlohmann::ordered_json::parse(sent[0]["body"].get<std::string>());
        EXPECT_EQ(body.begin().key(), "ID_UNIDADE");
        // The padded address is sent trimmed.
        EXPECT_EQ(body["DS_EMAIL"], "operador@demo.vort");
        EXPECT_EQ(standin().rows(QStringLiteral("emails_senha")).size(), 1u);
    }
}

TEST_F(PasswordMail, UnreadableReplyShowsTheMessageBox)
{
    standin().reset();
    standin().script(kMailPass, nlohmann::json::array({{{"kind", "invalid"}}}));
    RecordingPrompts shown;
    TfRecuperarSenha dialog;
    dialog.ed_DS_EMAIL->setText(QStringLiteral("operador@demo.vort"));
    // Calls the slot directly, without showing the dialog.
    dialog.btn_ConfirmaClick();
    ASSERT_EQ(shown.errors.size(), 1);
    // The box text begins with this heading followed by a carriage return.
    EXPECT_TRUE(shown.errors[0].startsWith(QStringLiteral("Erro ao redefinir senha\r")));
    EXPECT_TRUE(dialog.Panel2->isHidden());
}

TEST_F(PasswordMail, AFailureWithoutWordsIsStillAFailure)
{
    RecordingPrompts shown;
    // The injected sender replaces the web call and throws with an empty message, so the box holds
    // only the heading and its carriage return.
    TfRecuperarSenha dialog(nullptr, [](Tdm&, const QString&) -> std::optional<QString> {
        throw std::runtime_error("");
    });
    dialog.ed_DS_EMAIL->setText(QStringLiteral("operador@demo.vort"));
    dialog.btn_ConfirmaClick();
    EXPECT_EQ(shown.errors, QStringList{QStringLiteral("Erro ao redefinir senha\r")});
    // The form stays as it was before the click, so the user can try again.
    EXPECT_FALSE(dialog.Panel1->isHidden());
    EXPECT_TRUE(dialog.Panel2->isHidden()) << "no word of a mail that was not sent";
    EXPECT_FALSE(dialog.btn_Confirma->isHidden());
}

TEST_F(PasswordMail, OpenedFromTheLoginPanelWithTheTypedAddress)
{
    auto window = makeMainWindow();
    window->ed_DS_EMAIL->setText(QStringLiteral("  Operador@Demo.Vort "));
    QString title;
    QString email;
    bool iconSet = false;
    bool panel2Hidden = false;
    // The click below runs the dialog modally and does not return until it closes; this timer
    // fires inside the dialog's event loop, reads what it shows and closes it, so the click can
    // return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfRecuperarSenha*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        email = dialog->ed_DS_EMAIL->text();
        iconSet = !dialog->windowIcon().isNull();
        panel2Hidden = dialog->Panel2->isHidden();
        dialog->btn_close->click();
    });
    window->btn_recuperarsenha->click();
    EXPECT_EQ(title, QStringLiteral("RECUPERAR SENHA"));
    // The typed address arrives trimmed and in lower case.
    EXPECT_EQ(email, QStringLiteral("operador@demo.vort"));
    EXPECT_TRUE(iconSet);
    EXPECT_TRUE(panel2Hidden);
}

} // namespace
