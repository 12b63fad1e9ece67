/*
 * Tests the load-service register, the TfCadServs list and the TfCadServ editor, against a fresh
 * database and a scripted web service. Editors are opened through the list's
 * criou_txt_json_2open_cadserv. On line, that call asks kBusca for the service; off line, it
 * builds the document from local rows and the editor opens read-only. Stores post to kCad, and the
 * reply, not the request, decides which local rows are written. Results are read back through the
 * SQL helpers localService, localPrices and everything. One test changes the default locale, which
 * TearDown restores, and the failure cases reset the scripted replies on each pass.
 */
#include "core/yard_locale.h"
#include "list_support.h"
#include "register_web_test.h"
#include "registers/servico_carga.h"
#include "registers/u_fcadserv.h"
#include "registers/u_fcadservs.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// bodies(path) returns the JSON bodies posted to that path, oldest first.
const QString kBusca = QStringLiteral("/ws/buscaServCarga.php");
const QString kCad = QStringLiteral("/ws/cadServCarga.php");

// The demo yard on a fresh database, its web service the stand-in holding
// the demo unit's ten services with both price tables each.
class ServicoCarga : public RegisterWebTest {
protected:
    void TearDown() override
    {
        // QLocale::setDefault is process-wide, so the US locale set in one test would otherwise
        // carry into later tests.
        QLocale::setDefault(brLocale()); // the program's own default
        RegisterWebTest::TearDown();
    }

    // The service as "name|status" and its price rows as "id:table=price/fine;...".
    QString localService(int id)
    {
        // The || operator concatenates in SQL. For example, service 3 renamed and made inactive
        // reads back as "Basculante|0".
        return db->scalar(QStringLiteral("SELECT NM_SERVICOCARGA || '|' || OP_STATUS FROM SERVICOCARGA WHERE "
                                         "ID_SERVICOCARGA = %1")
                              .arg(id));
    }
    QString localPrices(int id)
    {
        // LIST joins the rows with ';', and the inner ORDER BY puts table 1 first. For example,
        // "32:2=480.00/180.00" is row 32, table 2, price 480.00 and fine 180.00. A service with no
        // rows gives an empty string.
        return db->scalar(QStringLiteral("SELECT LIST(ID_SERVICOCARGA_TABPRECO || ':' || ID_TABPRECO || '=' || VL_PRECO "
                                         "|| '/' || VL_MULTA, ';') FROM (SELECT * FROM SERVICOCARGA_TABPRECO WHERE "
                                         "ID_SERVICOCARGA = %1 ORDER BY ID_TABPRECO)")
                              .arg(id));
    }
    QString everything()
    {
        // This is a snapshot of both tables joined by '#'. Comparing it before and after a failed
        // store shows that nothing was written.
        return db->scalar(QStringLiteral("SELECT LIST(ID_SERVICOCARGA || NM_SERVICOCARGA || OP_STATUS, ';') FROM SERVICOCARGA"))
               + QStringLiteral("#")
               + db->scalar(QStringLiteral("SELECT LIST(ID_SERVICOCARGA_TABPRECO || '=' || VL_PRECO || '/' || VL_MULTA, ';') "
                                           "FROM SERVICOCARGA_TABPRECO"));
    }

    std::unique_ptr<TfCadServ> editorOf(int id)
    {
        // The list's member function builds the document for the given id; editorFrom then opens a
        // TfCadServ on it.
        return editorFrom<TfCadServ>(&TfCadServs::criou_txt_json_2open_cadserv, id);
    }
};

TEST_F(ServicoCarga, DocumentsOnAndOffLineFillTheEditor)
{
    auto editor = editorOf(8);
    EXPECT_EQ(editor->st_ID->text(), QStringLiteral("000008"));
    EXPECT_EQ(editor->ed_NM_SERVICOCARGA->text(), QStringLiteral("Entulho - Carreta"));
    EXPECT_TRUE(editor->cb_OP_STATUS->isChecked());
    EXPECT_TRUE(editor->cb_OP_PJ->isChecked());
    EXPECT_TRUE(editor->pn_PJ->isVisible());
    // Prices come back from the service with a point and are shown with a decimal comma and two
    // places.
    EXPECT_EQ(editor->ed_VL_CARGA_PJ->text(), QStringLiteral("780,00"));
    EXPECT_EQ(editor->ed_VL_MULTA_PF->text(), QStringLiteral("250,00"));
    EXPECT_TRUE(editor->btn_GravaCli->isEnabled());
    EXPECT_TRUE(editor->carregou);
    EXPECT_EQ(bodies(kBusca).at(0)["ID_SERVICOCARGA"], 8);

    goOffline();
    // Removing table 2 off line makes the local document show IDTPPF 0 with empty PF values. The
    // PJ values keep the database's point form, such as "780.00".
    db->exec(QStringLiteral("DELETE FROM SERVICOCARGA_TABPRECO WHERE ID_SERVICOCARGA = 8 AND ID_TABPRECO = 2"));
    TfCadServs lista;
    ASSERT_TRUE(lista.criou_txt_json_2open_cadserv(8));
    EXPECT_EQ(lista.txt_json_reg.toStdString(),
              R"({"ID_SERVICOCARGA":8,"OP_OFFLINE":1,"NM_SERVICOCARGA":"Entulho - Carreta","IDTPPJ":1,"IDTPPF":0,)"
              R"("VLPRPJ":"780.00","VLMTPJ":"250.00","VLPRPF":"","VLMTPF":"","OP_STATUS":1})");
    auto leitura = editorOf(8);
    EXPECT_FALSE(leitura->cb_OP_PF->isChecked());
    EXPECT_FALSE(leitura->pn_PF->isVisible());
    // Off line, every field that could change the record is disabled, not only the store button.
    for (QWidget* w : std::initializer_list<QWidget*>{leitura->btn_GravaCli, leitura->cb_OP_STATUS,
                                                      leitura->ed_NM_SERVICOCARGA, leitura->cb_OP_PJ, leitura->cb_OP_PF,
                                                      leitura->pn_PJ, leitura->pn_PF})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(leitura->lbl_msg->text(), QStringLiteral("MODO OFF-LINE (somente leitura)."));
}

TEST_F(ServicoCarga, PricesTravelWithADecimalCommaAndComeBackWhateverTheLocale)
{
    // A station whose own number format writes a decimal point.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto editor = editorOf(5);
    // The entry is "1.234,56" with a thousands dot. It is sent as "1234,56", with the dot dropped,
    // and the spaces around the PF fine are trimmed.
    editor->ed_VL_CARGA_PJ->setText(QStringLiteral("1.234,56"));
    editor->ed_VL_MULTA_PJ->setText(QStringLiteral("0,5"));
    editor->ed_VL_CARGA_PF->setText(QStringLiteral("0,5"));
    editor->ed_VL_MULTA_PF->setText(QStringLiteral(" 1.234,56 "));
    editor->btn_GravaCli->click();
    ASSERT_TRUE(editor->gravou) << editor->lbl_msg->text().toStdString();

    const auto sent = bodies(kCad);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : sent[0].items())
        keys.push_back(k);
    // ordered_json keeps insertion order and items() walks in that order, so this checks the exact
    // field order of the request.
    EXPECT_EQ(keys, (std::vector<std::string>{"ID_UNIDADE", "CD_KEY_UNIDADE", "ID_UNIDADE_ESTACAO",
                                              "CD_KEY_UNIDADE_ESTACAO", "ID_ESTACAO", "ID_SERVICOCARGA",
                                              "NM_SERVICOCARGA", "OP_STATUS", "PRECOS_PJ", "PRECOS_PF"}));
    EXPECT_EQ(sent[0]["PRECOS_PJ"], ordered_json::parse(R"([{"VL_PRECO":"1234,56","VL_MULTA":"0,5"}])"));
    EXPECT_EQ(sent[0]["PRECOS_PF"], ordered_json::parse(R"([{"VL_PRECO":"0,5","VL_MULTA":"1234,56"}])"));
    // The service answers with decimal points; the rows keep the same numbers.
    EXPECT_EQ(localPrices(5), QStringLiteral("51:1=1234.56/0.50;52:2=0.50/1234.56"));

    auto denovo = editorOf(5);
    // The reloaded editor shows "0,50", padded to two places, and "1.234,56" with the thousands
    // dot.
    EXPECT_EQ(denovo->ed_VL_CARGA_PJ->text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(denovo->ed_VL_MULTA_PJ->text(), QStringLiteral("0,50"));
    EXPECT_EQ(denovo->ed_VL_MULTA_PF->text(), QStringLiteral("1.234,56"));
    // decimalWs accepts either separator: "1234.56" gives 1234.56 and "0,5" gives 0.5.
    EXPECT_DOUBLE_EQ(decimalWs(QStringLiteral("1234.56")), 1234.56);
    EXPECT_DOUBLE_EQ(decimalWs(QStringLiteral("0,5")), 0.5);
}

TEST_F(ServicoCarga, ATableLeftOutOfTheReplyIsRemovedLocally)
{
    auto editor = editorOf(3);
    // Service 3 opens with PJ ticked; this click unticks it and hides its panel. The request then
    // omits PRECOS_PJ, and the local PJ row is removed, leaving only row 32.
    editor->cb_OP_PJ->click();
    EXPECT_FALSE(editor->pn_PJ->isVisible());
    // The name is trimmed before sending: "  Basculante  " is sent as "Basculante".
    editor->ed_NM_SERVICOCARGA->setText(QStringLiteral("  Basculante  "));
    editor->cb_OP_STATUS->setChecked(false);
    editor->btn_GravaCli->click();
    ASSERT_TRUE(editor->gravou) << editor->lbl_msg->text().toStdString();
    const auto sent = bodies(kCad);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].contains("PRECOS_PJ"));
    EXPECT_TRUE(sent[0].contains("PRECOS_PF"));
    EXPECT_EQ(sent[0]["NM_SERVICOCARGA"], "Basculante");
    EXPECT_EQ(localService(3), QStringLiteral("Basculante|0"));
    EXPECT_EQ(localPrices(3), QStringLiteral("32:2=480.00/180.00"));

    // Whatever the editor sent, the reply decides: a reply without either
    // table removes both.
    auto outro = editorOf(4);
    // The scripted reply carries no price lists, so both of service 4's rows go. Service 2 is
    // checked to show that other services keep theirs.
    standin().script(kCad, json::array({{{"kind", "raw"},
                                         {"text", R"({"ID_ERRO":0,"DS_ERRO":"","ID_SERVICOCARGA":4,"OP_STATUS":1,)"
                                                  R"("DT_ADD":"2024-02-01 09:00:00","DT_UPDATE":"2024-07-01 10:00:00"})"}}}));
    outro->btn_GravaCli->click();
    ASSERT_TRUE(outro->gravou);
    EXPECT_TRUE(localPrices(4).isEmpty());
    EXPECT_EQ(localPrices(2), QStringLiteral("21:1=320.00/120.00;22:2=350.00/120.00"));
}

TEST_F(ServicoCarga, EachFailureShowsItsTextAndWritesNothing)
{
    // A null reply means no scripted reply. An empty erro means the duplicate-name text is
    // expected. An empty foco skips the focus check. Both fines default to "0,00".
    struct Case {
        const char* name;
        bool pj, pf;
        const char* precoPj;
        const char* precoPf;
        const char* nome;
        json reply;
        const char* erro;
        const char* foco;
        const char* multaPj = "0,00";
        const char* multaPf = "0,00";
    };
    // In the "PF price and name" row the PF price is invalid and the name is blank, and the name
    // message is the one shown. The last row scripts nothing, so the service's own answer refuses
    // the name with the duplicate text.
    const Case cases[] = {
        {"no table", false, false, "1,00", "1,00", "Poda", nullptr, "INFORME TABELA DE PREÇO", ""},
        {"PJ price", true, false, "1,2,3", "1,00", "Poda", nullptr, "VALOR INVÁLIDO 1", "ed_VL_CARGA_PJ"},
        {"PF price", false, true, "x", "abc", "Poda", nullptr, "VALOR INVÁLIDO 3", "ed_VL_CARGA_PF"},
        {"PJ fine", true, false, "1,00", "1,00", "Poda", nullptr, "VALOR INVÁLIDO 2", "ed_VL_MULTA_PJ", "1,0,0"},
        {"PF fine after PJ price", true, true, "?", "1,00", "Poda", nullptr, "VALOR INVÁLIDO 4", "ed_VL_MULTA_PF", "",
         "dez"},
        {"PF price and name", true, true, "1,00", "abc", "   ", nullptr, "INFORME O NOME", "ed_NM_SERVICOCARGA"},
        {"empty reply", true, true, "1,00", "1,00", "Poda", {{"kind", "empty"}}, "ERRO AO ACESSAR API WEB", ""},
        {"closed", true, true, "1,00", "1,00", "Poda", {{"kind", "close"}}, "ERRO AO ACESSAR API WEB", ""},
        {"invalid", true, true, "1,00", "1,00", "Poda", {{"kind", "invalid"}}, "ERRO API WEB (Parse return)", ""},
        {"ID_ERRO", true, true, "1,00", "1,00", "Poda", {{"kind", "error"}, {"id_erro", 4}, {"ds_erro", "Serviço duplicado"}},
         "Serviço duplicado", ""},
        {"missing key", true, true, "1,00", "1,00", "Poda", {{"kind", "raw"}, {"text", R"({"ID_ERRO":0,"DS_ERRO":"","ID_SERVICOCARGA":6})"}},
         "ERRO AO ACESSAR API WEB", ""},
        {"service id is text", true, true, "1,00", "1,00", "Poda",
         {{"kind", "raw"}, {"text", R"({"ID_ERRO":0,"DS_ERRO":"","ID_SERVICOCARGA":"6; DELETE","OP_STATUS":1,)"
                                    R"("DT_ADD":"2024-02-01 09:00:00","DT_UPDATE":"2024-07-01 10:00:00"})"}},
         "ERRO AO ACESSAR API WEB", ""},
        {"refused by the service", true, true, "1,00", "1,00", "podas e galhos  ", nullptr, "", ""},
    };
    // The snapshot is taken once before the loop, so any pass that writes makes this and every
    // later comparison fail.
    const QString antes = everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting clears the scripted replies and recorded bodies left by the previous case.
        standin().reset();
        auto editor = editorOf(12);
        if (!c.reply.is_null())
            standin().script(kCad, json::array({c.reply}));
        // click runs the same handler as the operator's tick, including showing or hiding the
        // panel. It is only clicked when the state has to change.
        if (editor->cb_OP_PJ->isChecked() != c.pj)
            editor->cb_OP_PJ->click();
        if (editor->cb_OP_PF->isChecked() != c.pf)
            editor->cb_OP_PF->click();
        editor->ed_VL_CARGA_PJ->setText(QString::fromUtf8(c.precoPj));
        editor->ed_VL_CARGA_PF->setText(QString::fromUtf8(c.precoPf));
        editor->ed_VL_MULTA_PJ->setText(QString::fromUtf8(c.multaPj));
        editor->ed_VL_MULTA_PF->setText(QString::fromUtf8(c.multaPf));
        editor->ed_NM_SERVICOCARGA->setText(QString::fromUtf8(c.nome));
        // Focus is put on the button first, so the focus check shows that the editor moved it to
        // the faulty field.
        editor->btn_GravaCli->setFocus();
        editor->btn_GravaCli->click();
        EXPECT_FALSE(editor->gravou);
        EXPECT_TRUE(editor->isVisible());
        const QString esperado = *c.erro ? QString::fromUtf8(c.erro) : QStringLiteral("Já existe um serviço com este nome");
        EXPECT_EQ(editor->lbl_msg->text(), esperado);
        EXPECT_TRUE(editor->lbl_msg->font().bold());
        EXPECT_EQ(editor->messageLine()->color(), MessageLine::errorColor());
        EXPECT_TRUE(editor->btn_GravaCli->isEnabled()) << "enabled again whatever failed";
        if (*c.foco) {
            EXPECT_EQ(editor->focusWidget() ? editor->focusWidget()->objectName() : QString(), QString::fromUtf8(c.foco));
        }
        // No override cursor may be left active after a failed store.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(prompts.errors.isEmpty());
        EXPECT_EQ(everything(), antes) << "nothing written";
        // Firing Timer1 by hand stands for its timeout, which is expected to hide the message
        // line.
        fireTimer(editor->Timer1);
        EXPECT_FALSE(editor->lbl_msg->isVisible());
    }
}

TEST_F(ServicoCarga, NewServiceFromTheListOnAndOffLine)
{
    TfCadServs lista;
    // The list is placed at a known spot so the editor's position can be checked as an offset from
    // it.
    lista.move(10, 20);
    lista.load_sg1(0, 1, 1, false);
    EXPECT_TRUE(lista.btn_add->isEnabled());
    struct {
        QString caption;
        QPoint pos;
        bool ativa = false, statusEnabled = false, pj = true, painel = true;
    } seen;
    // This is queued before mnu_arq_add opens the editor modally; trigger returns only after the
    // editor closes.
    QTimer::singleShot(0, [&seen] {
        auto* e = qobject_cast<TfCadServ*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        seen.caption = e->windowTitle();
        seen.pos = e->pos();
        seen.ativa = e->cb_OP_STATUS->isChecked();
        seen.statusEnabled = e->cb_OP_STATUS->isEnabled();
        seen.pj = e->cb_OP_PJ->isChecked();
        seen.painel = e->pn_PJ->isVisible();
        e->ed_NM_SERVICOCARGA->setText(QStringLiteral("Gesso"));
        e->cb_OP_PF->click();
        e->ed_VL_CARGA_PF->setText(QStringLiteral("95,00"));
        e->ed_VL_MULTA_PF->setText(QStringLiteral("10,00"));
        e->btn_GravaCli->click();
    });
    lista.mnu_arq_add->trigger();
    EXPECT_EQ(seen.caption, QStringLiteral("CADASTRAR NOVO SERVIÇO"));
    EXPECT_EQ(seen.pos, QPoint(10 + 352, 20 + 85));
    EXPECT_TRUE(seen.ativa);
    EXPECT_TRUE(seen.statusEnabled);
    // A new service starts active with the status box enabled, and with PJ unticked and its panel
    // hidden.
    EXPECT_FALSE(seen.pj);
    EXPECT_FALSE(seen.painel);
    // A new service is sent with ID 0. The reply's id 13 and price row 123 are the ones stored
    // locally.
    EXPECT_EQ(bodies(kCad).at(0)["ID_SERVICOCARGA"], 0);
    EXPECT_EQ(localService(13), QStringLiteral("Gesso|1"));
    EXPECT_EQ(localPrices(13), QStringLiteral("123:2=95.00/10.00"));
    // After the store the list selects the new service, stays on page 1 and shows no message.
    EXPECT_EQ(lista.idSelecionado(), 13);
    EXPECT_EQ(lista.pagina_atual, 1);
    EXPECT_FALSE(lista.messageLine()->isShown()) << "no message after a new service";

    // Off line, the add button still opens the editor, but the store button is disabled and the
    // read-only text is shown.
    goOffline();
    QTimer::singleShot(0, [&seen] {
        auto* e = qobject_cast<TfCadServ*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        seen.statusEnabled = e->btn_GravaCli->isEnabled();
        seen.caption = e->lbl_msg->text();
        e->close();
    });
    lista.btn_add->click();
    EXPECT_FALSE(seen.statusEnabled);
    EXPECT_EQ(seen.caption, QStringLiteral("MODO OFF-LINE (somente leitura)."));
}

TEST_F(ServicoCarga, EditingFromTheListReloadsOnTheService)
{
    TfCadServs lista;
    lista.move(10, 20);
    lista.load_sg1(0, 1, 1, false);
    // indexOf gives -1 if service 6 is not on the first page, which the ASSERT stops on.
    const int row = static_cast<int>(pageIds(lista).indexOf(6));
    ASSERT_GE(row, 0);
    lista.sg1->setCurrentCell(row, 0);
    QPoint pos;
    QTimer::singleShot(0, [&pos] {
        auto* e = qobject_cast<TfCadServ*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        pos = e->pos();
        e->ed_VL_CARGA_PJ->setText(QStringLiteral("75,00"));
        e->btn_GravaCli->click();
    });
    // A double click opens the editor on the current row. After the store the list shows the
    // change message and the new price in column 2.
    lista.sg1DblClick();
    EXPECT_EQ(pos, QPoint(10 + 164, 20 + 55));
    EXPECT_EQ(lista.lbl_msg->text(), QStringLiteral("DADOS DO SERVIÇO ALTERADOS COM SUCESSO"));
    EXPECT_EQ(lista.sg1->item(lista.sg1->currentRow(), 2)->text(), QStringLiteral("75,00"));
}

TEST_F(ServicoCarga, MoneyTypingFollowsTheUsersMode)
{
    const struct {
        const char* valor; // nullptr: no row for the user
        int modo;
    } cases[] = {{nullptr, 2}, {"0", 0}, {"1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modo);
        db->exec(QStringLiteral("DELETE FROM PARAMETRO_USR"));
        if (c.valor)
            db->exec(QStringLiteral("INSERT INTO PARAMETRO_USR (ID_PARAMETRO_USR, ID_USUARIO_UNIDADE, OP_PARAMETRO_USR, "
                                    "DS_PARAMETRO_USR) VALUES (900, 1, 'op_ValAuto', '%1')")
                         .arg(QString::fromLatin1(c.valor)));
        // The logged user is set before the editor is built, since the mode is read for that user.
        // It is cleared afterwards so no later case inherits it.
        id_usuario_logado = 1;
        TfCadServ editor;
        EXPECT_EQ(editor.modo_valor, c.modo);
        // Building the editor alone leaves carregou false; only a loaded document sets it.
        EXPECT_FALSE(editor.carregou);
        id_usuario_logado = 0;
    }
}

} // namespace
