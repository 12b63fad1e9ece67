/*
 * Exercises the client register end to end against a fresh demo database and a scripted web
 * service. The tests cover the editor TfCadCliM2, opened blank or on a stored client, the list
 * TfCadClis, the city chooser, the postal-code lookup and the vehicle-link dialogs. Most tests
 * fill widgets, click Confirma and then check three things: the JSON bodies posted to the store
 * path, the local mirror tables read back through db->scalar, and the editor's own state (gravou,
 * lbl_msg, focus, visibility). Dialogs that run modally are answered by work queued before the
 * click that opens them, because the click does not return until the dialog closes.
 * standin().reset() or clearScript between cases drops earlier requests and replies, so counts
 * start from zero.
 */
#include "core/timings.h"
#include "list_support.h"
#include "register_web_test.h"
#include "core/station_ini.h"
#include "registers/cep_lookup.h"
#include "registers/city_search.h"
#include "registers/clifor.h"
#include "registers/new_client.h"
#include "registers/u_fcadclim2.h"
#include "registers/u_fcadclim3.h"
#include "registers/u_fcadclis.h"
#include "registers/u_fcadveiculocli.h"
#include "registers/u_fcadveiculoscli.h"
#include "registers/u_fselect.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/date_edit.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"
#include "web/web_transport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeZone>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Paths of the client search, client store and postal-code services; requests, posted bodies and
// scripted replies are all looked up by these.
const QString kBusca = QStringLiteral("/ws/buscaCliForVei.php");
const QString kCad = QStringLiteral("/ws/cadCliForVei.php");
const QString kCep = QStringLiteral("/web_cep.php");

// The demo yard on a fresh database, its web service and postal-code
// service the stand-ins holding the demo unit's seven clients.
class Clients : public RegisterWebTest {
protected:
    // An editor opened on a client's document, as the list opens it.
    std::unique_ptr<TfCadCliM2> editorOf(int id) { return editorFrom<TfCadCliM2>(&TfCadClis::criou_txt_json_2open, id, 1); }

    // A blank editor as cadastra_novo_cliente makes it.
    std::unique_ptr<TfCadCliM2> newEditor()
    {
        // The document comes from documentoNovoCliente with the default class; txt_json_reg and
        // modo_tela are set first and load_info then loads them. show() is needed so that later
        // visibility, focus and layout checks mean something.
        auto editor = std::make_unique<TfCadCliM2>();
        editor->txt_json_reg = QString::fromStdString(jsonText(documentoNovoCliente(classePadraoCliente(*dm), true, false)));
        editor->modo_tela = 1;
        editor->load_info();
        editor->show();
        return editor;
    }

    // Finds a row's edit by object-name prefix and row number, e.g. ("ed_DS_EMAIL_", 1) for the
    // second e-mail row; a missing edit fails the test with that prefix and number in the message.
    static QLineEdit* ed(const ClientEditor& e, const char* prefix, int n)
    {
        QLineEdit* edit = e.edit(QLatin1String(prefix), n);
        EXPECT_NE(edit, nullptr) << prefix << n;
        return edit;
    }

    static void fillAddress(ClientEditor& e, int n, const QStringList& campos)
    {
        // The seven address edits, in the order campos is read: postal code, street, number,
        // complement, district, city text, marker.
        const char* prefixes[] = {"ed_DS_CEP_", "ed_DS_LOGRADOURO_", "ed_DS_NRO_", "ed_DS_COMPL_",
                                  "ed_DS_BAIRRO_", "ed_ID_CIDADE_", "ed_DS_MARCADOR_ENDE_"};
        // campos.value(i) gives an empty string past the list's end, so a shorter list blanks the
        // remaining edits.
        for (int i = 0; i < 7; ++i)
            ed(e, prefixes[i], n)->setText(campos.value(i));
    }

    // "id|number|marker;..." of a client's local rows of one kind.
    QString localRows(const char* table, const char* key, const char* columns, int idCliente)
    {
        // Firebird's LIST joins one string per row, key first and ordered by key. For client 2's
        // phones with column NR_TELEFONE this yields "3|(19) 3241-1020;9|(19) 3111-2222".
        return db->scalar(QStringLiteral("SELECT LIST(T, ';') FROM (SELECT %2 || '|' || %3 AS T FROM %1 WHERE "
                                         "ID_CLIFOR = %4 ORDER BY %2)")
                              .arg(QLatin1String(table), QLatin1String(key), QLatin1String(columns))
                              .arg(idCliente));
    }
};

// For each kind of client, a new client with two phones, two e-mails and one address is stored.
// Its posted body and local rows are then checked, and on reopening it must show the same rows
// with the ids the service assigned.
TEST_F(Clients, APersonAndACompanyAreStoredAndReopenedWithTheirRows)
{
    const struct {
        const char* name;
        bool pj;
        // A CPF for the person and a CNPJ for the company; both must pass the document check for
        // the store to go through.
        const char* documento;
        const char* nome;
    } cases[] = {
        {"person", false, "390.533.447-05", "Fulano de Tal"},
        {"company", true, "11.222.333/0001-81", "Entulhos Beltrano Ltda"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // clearScript drops any reply queued for the store path, and antes counts the earlier
        // bodies, so exactly one new body is expected after the click.
        standin().clearScript(kCad);
        const size_t antes = bodies(kCad).size();
        auto e = newEditor();
        // A company is chosen with op_PJ; a person needs a sex, given here by rb_Masc.
        if (c.pj)
            e->op_PJ->click();
        else
            e->rb_Masc->setChecked(true);
        // The blanks around the name, the first phone, its marker and the first e-mail must all be
        // trimmed before sending, as the body checks below expect.
        e->ed_NM_CLIFOR->setText(QStringLiteral("  %1 ").arg(QString::fromUtf8(c.nome)));
        e->ed_NR_CPF_CNPJ->setText(QString::fromUtf8(c.documento));
        e->ed_DT_NASC_FUND->setDate(QDate(1990, 4, 3));
        // Each click adds one phone row; rows are numbered from 0 in the order they were added.
        e->btn_add_tel->click();
        e->btn_add_tel->click();
        ed(*e, "ed_NR_TELEFONE_", 0)->setText(QStringLiteral(" (19) 3232-1111 "));
        ed(*e, "ed_DS_MARCADOR_", 0)->setText(QStringLiteral(" Casa "));
        ed(*e, "ed_NR_TELEFONE_", 1)->setText(QStringLiteral("(19) 99888-7777"));
        e->btn_add_mail->click();
        e->btn_add_mail->click();
        ed(*e, "ed_DS_EMAIL_", 0)->setText(QStringLiteral("  Contato@Exemplo.COM "));
        ed(*e, "ed_DS_EMAIL_", 1)->setText(QStringLiteral("financeiro@exemplo.com"));
        ed(*e, "ed_DS_MARCADOR_MAIL_", 1)->setText(QStringLiteral("Financeiro"));
        e->btn_add_ende->click();
        fillAddress(*e, 0, {QStringLiteral("13010-050"), QStringLiteral(" Rua Barão de Jaguara "), QStringLiteral("100"),
                            QString(), QStringLiteral("Centro"), QStringLiteral("Campinas/SP"), QStringLiteral("Sede")});
        e->btn_Confirma->click();
        // A store that succeeds sets gravou and hides the editor; on failure lbl_msg carries the
        // reason, which is printed to show why.
        ASSERT_TRUE(e->gravou) << e->lbl_msg->text().toStdString();
        EXPECT_FALSE(e->isVisible());
        const int id = e->id_registro;
        // The demo database holds seven clients, so a new one must get an id above 7.
        ASSERT_GT(id, 7);

        // bodies returns the posted JSON bodies in order, so the last one is this store's.
        const auto sent = bodies(kCad);
        ASSERT_EQ(sent.size(), antes + 1);
        const ordered_json& b = sent.back();
        // A new client is posted with ID_CLIFOR 0, as is each new child row; the real ids come
        // from the service's reply.
        EXPECT_EQ(b["ID_CLIFOR"], 0);
        EXPECT_EQ(b["OP_TIPOCAD"], c.pj ? 1 : 0);
        EXPECT_EQ(b["NM_CLIFOR"], c.nome);
        EXPECT_EQ(b["NR_CPF_CNPJ"], c.documento);
        // As asserted, OP_SEXO is 1 for the company and 0 for the person marked male.
        EXPECT_EQ(b["OP_SEXO"], c.pj ? 1 : 0);
        EXPECT_EQ(b["DT_NASC_FUND"], "1990-04-03");
        EXPECT_EQ(b["OP_STATUS"], 1);
        EXPECT_EQ(b["ID_CLIFOR_CLASS_TP"], 1) << "the default class";
        // Phones go in row order, and the second phone's empty marker is sent as an empty string.
        EXPECT_EQ(b["TELEFONES"], ordered_json::parse(R"([{"ID_CLIFOR_FONE":0,"NR_TELEFONE":"(19) 3232-1111","DS_MARCADOR":"Casa"},
            {"ID_CLIFOR_FONE":0,"NR_TELEFONE":"(19) 99888-7777","DS_MARCADOR":""}])"));
        EXPECT_EQ(b["EMAILS"], ordered_json::parse(R"([{"ID_CLIFOR_MAIL":0,"DS_EMAIL":"contato@exemplo.com","DS_MARCADOR":""},
            {"ID_CLIFOR_MAIL":0,"DS_EMAIL":"financeiro@exemplo.com","DS_MARCADOR":"Financeiro"}])"));
        ASSERT_EQ(b["ENDERECOS"].size(), 1u);
        // The city typed as "Campinas/SP" is sent as its city id, 3509502, not as text.
        EXPECT_EQ(b["ENDERECOS"][0]["ID_CIDADE"], 3509502);
        EXPECT_EQ(b["ENDERECOS"][0]["DS_LOGRADOURO"], "Rua Barão de Jaguara");
        // With no vehicle linked, the body has no VEICS key at all.
        EXPECT_FALSE(b.contains("VEICS"));

        // The local rows carry the ids the service gave them.
        json fones = json::array();
        // The service's own rows for this client give the phone ids it assigned.
        for (const json& r : standin().rows(QStringLiteral("clientes_fones")))
            if (r["id_clifor"] == id)
                fones.push_back(r);
        ASSERT_EQ(fones.size(), 2u);
        const int f0 = fones[0]["id_clifor_fone"].get<int>();
        const int f1 = fones[1]["id_clifor_fone"].get<int>();
        // An empty marker is stored locally as NULL, shown here as '-' by COALESCE, while the
        // filled one keeps "Casa".
        EXPECT_EQ(localRows("CLIFOR_FONE", "ID_CLIFOR_FONE", "NR_TELEFONE || '|' || COALESCE(DS_MARCADOR, '-')", id),
                  QStringLiteral("%1|(19) 3232-1111|Casa;%2|(19) 99888-7777|-").arg(f0).arg(f1));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_CLIFOR || '|' || OP_STATUS || '|' || OP_TIPOCAD || '|' || "
                                            "DT_NASC_FUND FROM CLIFOR WHERE ID_CLIFOR = %1")
                                 .arg(id)),
                  QStringLiteral("%1|1|%2|1990-04-03").arg(QString::fromUtf8(c.nome)).arg(c.pj ? 1 : 0));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIFOR_MAIL WHERE ID_CLIFOR = %1").arg(id)),
                  QStringLiteral("2"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_LOGRADOURO || '|' || ID_CIDADE FROM CLIFOR_ENDERECO WHERE "
                                            "ID_CLIFOR = %1")
                                 .arg(id)),
                  QStringLiteral("Rua Barão de Jaguara|3509502"));

        // Reopened from the service: rows in order, with their ids.
        auto r = editorOf(id);
        EXPECT_EQ(r->op_PJ->isChecked(), c.pj);
        EXPECT_EQ(r->ed_NM_CLIFOR->text(), QString::fromUtf8(c.nome));
        // Reopened rows keep the order in which they were added, and each carries its service id.
        ASSERT_EQ(r->fones.size(), 2);
        EXPECT_EQ(r->fones[0].ID_CLIFOR_FONE, f0);
        EXPECT_EQ(r->fones[1].ID_CLIFOR_FONE, f1);
        EXPECT_EQ(ed(*r, "ed_NR_TELEFONE_", 0)->text(), QStringLiteral("(19) 3232-1111"));
        EXPECT_EQ(ed(*r, "ed_DS_MARCADOR_", 0)->text(), QStringLiteral("Casa"));
        ASSERT_EQ(r->mails.size(), 2);
        EXPECT_EQ(ed(*r, "ed_DS_EMAIL_", 0)->text(), QStringLiteral("contato@exemplo.com"));
        ASSERT_EQ(r->endes.size(), 1);
        EXPECT_EQ(ed(*r, "ed_ID_CIDADE_", 0)->text(), QStringLiteral("Campinas/SP"));
        // st_ID shows the id zero-padded to six digits: id 8 reads "000008".
        EXPECT_EQ(r->st_ID->text(), QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')));
    }
}

// The web service stamps a client as a Brazilian service does, in the
// yard's time (São Paulo), when it is added and when it is changed: the
// list's "Editado" shows the hour the clerk stored it.
TEST_F(Clients, TheServiceStampsAClientInTheYardsTime)
{
    // The current time in São Paulo as "yyyy-MM-dd HH:mm:ss". Strings in this fixed layout sort in
    // time order, so the plain string comparison below checks the bounds.
    const auto agora = [] {
        return QDateTime::currentDateTime()
            .toTimeZone(QTimeZone(QByteArrayLiteral("America/Sao_Paulo")))
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    // Finds the service's stored client row by id, or a null json when none matches, which the
    // ASSERT below catches.
    const auto linha = [this](int id) {
        for (const json& r : standin().rows(QStringLiteral("clientes")))
            if (r["id_clifor"] == id)
                return r;
        return json();
    };
    // antes is taken before the add and depois after the change, so both stamps must fall between
    // them, bounds included and to the second.
    const QString antes = agora();
    auto e = newEditor();
    e->rb_Masc->setChecked(true);
    e->ed_NM_CLIFOR->setText(QStringLiteral("Fulano de Tal"));
    e->ed_NR_CPF_CNPJ->setText(QStringLiteral("390.533.447-05"));
    e->btn_Confirma->click();
    ASSERT_TRUE(e->gravou) << e->lbl_msg->text().toStdString();
    const int id = e->id_registro;
    // Reopening and storing again is what makes the service set dt_update on a change, not only on
    // the add.
    auto r = editorOf(id);
    r->ed_NM_CLIFOR->setText(QStringLiteral("Fulano de Tal Filho"));
    r->btn_Confirma->click();
    ASSERT_TRUE(r->gravou) << r->lbl_msg->text().toStdString();
    const QString depois = agora();

    const json cliente = linha(id);
    ASSERT_FALSE(cliente.is_null());
    EXPECT_EQ(cliente["nm_clifor"], "Fulano de Tal Filho");
    for (const char* coluna : {"dt_add", "dt_update"}) {
        const QString carimbo = QString::fromStdString(cliente[coluna].get<std::string>());
        EXPECT_TRUE(antes <= carimbo && carimbo <= depois)
            << coluna << " " << carimbo.toStdString() << " not within " << antes.toStdString() << " .. "
            << depois.toStdString();
    }
}

TEST_F(Clients, ARowRemovedInTheEditorIsPrunedLocallyAfterTheStore)
{
    // Client 2 starts with two phones, the first with id 2, and one linked vehicle.
    auto e = editorOf(2);
    ASSERT_EQ(e->fones.size(), 2);
    EXPECT_EQ(e->fones[0].ID_CLIFOR_FONE, 2);
    // Rows keep their numbers: row 0 deleted, a new one is row 2, laid out under row 1.
    e->findChild<QToolButton*>(QStringLiteral("btn_del_tel_0"))->click();
    e->btn_add_tel->click();
    EXPECT_EQ(e->fones.size(), 3);
    // The deleted row stays in fones, marked not in use, so later rows keep their indices and
    // object names.
    EXPECT_FALSE(e->fones[0].emUso);
    EXPECT_FALSE(e->painel(QStringLiteral("pnTel_"), 0)->isVisible());
    // Visible rows are restacked in 26-pixel steps: row 1 moves up to 0 and row 2 sits at 26.
    EXPECT_EQ(e->painel(QStringLiteral("pnTel_"), 1)->y(), 0);
    EXPECT_EQ(e->painel(QStringLiteral("pnTel_"), 2)->y(), 26);
    EXPECT_EQ(e->btn_add_tel->property("imagem").toInt(), 92);
    EXPECT_TRUE(ed(*e, "ed_NR_TELEFONE_", 2)->isVisible()) << "a row added to the shown window shows";
    ed(*e, "ed_NR_TELEFONE_", 2)->setText(QStringLiteral("(19) 3111-2222"));
    // The vehicle link goes too, after the question.
    ASSERT_EQ(e->sgV->rowCount(), 1);
    // The yes answer has to be queued before the Delete key, because sgVKeyDown asks its question
    // while handling the key.
    prompts.answerYesNo(true);
    e->sgVKeyDown(Qt::Key_Delete);
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].title, QStringLiteral("Excluir veículo"));
    EXPECT_EQ(e->sgV->rowCount(), 0);
    e->btn_Confirma->click();
    ASSERT_TRUE(e->gravou) << e->lbl_msg->text().toStdString();
    const ordered_json b = bodies(kCad).back();
    // Only rows in use are sent: the kept phone with id 3 and the new one with id 0; deleted row 0
    // is absent.
    EXPECT_EQ(b["TELEFONES"].size(), 2u);
    EXPECT_EQ(b["TELEFONES"][0]["ID_CLIFOR_FONE"], 3);
    EXPECT_EQ(b["TELEFONES"][1]["ID_CLIFOR_FONE"], 0);
    EXPECT_FALSE(b.contains("VEICS"));
    // The new phone was given id 9 by the service, and the deleted id 2 is gone from the local
    // rows.
    EXPECT_EQ(localRows("CLIFOR_FONE", "ID_CLIFOR_FONE", "NR_TELEFONE", 2),
              QStringLiteral("3|(19) 3241-1020;9|(19) 3111-2222"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM VEICULOCLI_CLIFOR WHERE ID_CLIFOR = 2")), QStringLiteral("0"));
    // The other clients' rows are untouched.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIFOR_FONE")), QStringLiteral("8"));
}

TEST_F(Clients, ChecksRefuseWithTheirMessageAndFocusAndSendNothing)
{
    // Each case spoils one field of client 2 and expects the store to be refused before anything
    // is sent.
    struct Case {
        const char* name;
        // Applies the case's bad input to the opened editor.
        std::function<void(TfCadCliM2&)> type;
        const char* message;
        const char* focus; // the edit that gets the focus, "" for none
    };
    const Case cases[] = {
        {"invalid CPF", [](TfCadCliM2& e) { e.ed_NR_CPF_CNPJ->setText(QStringLiteral("529.982.247-24")); },
         "CPF INCORRETO", ""},
        {"invalid CNPJ", [](TfCadCliM2& e) {
             e.op_PJ->click();
             e.ed_NR_CPF_CNPJ->setText(QStringLiteral("529.982.247-25"));
         }, "CNPJ INCORRETO", ""},
        {"invalid e-mail", [](TfCadCliM2& e) {
             e.btn_add_mail->click();
             ed(e, "ed_DS_EMAIL_", 1)->setText(QStringLiteral("joao@x"));
         }, "EMAIL INVÁLIDO", "ed_DS_EMAIL_1"},
        {"no name and a bad e-mail: the last check shows", [](TfCadCliM2& e) {
             // Both the name and the e-mail fail here, and the expected message and focus are the
             // e-mail's, so the e-mail check runs after the name check.
             e.ed_NM_CLIFOR->setText(QStringLiteral("   "));
             ed(e, "ed_DS_EMAIL_", 0)->setText(QStringLiteral("sem-arroba"));
         }, "EMAIL INVÁLIDO", "ed_DS_EMAIL_0"},
        {"no name", [](TfCadCliM2& e) { e.ed_NM_CLIFOR->setText(QStringLiteral("   ")); }, "INFORME O NOME", ""},
        {"nine-digit phone", [](TfCadCliM2& e) { ed(e, "ed_NR_TELEFONE_", 1)->setText(QStringLiteral("(19) 3241-102")); },
         "TELEFONE INCORRETO", "ed_NR_TELEFONE_1"},
        {"marker only", [](TfCadCliM2& e) {
             // A row holding only a marker is not blank, so it needs a street; the focus goes to
             // that row's street edit.
             e.btn_add_ende->click();
             ed(e, "ed_DS_MARCADOR_ENDE_", 1)->setText(QStringLiteral("Obra"));
         }, "PREENCHA O ENDEREÇO", "ed_DS_LOGRADOURO_1"},
        {"short postal code", [](TfCadCliM2& e) { ed(e, "ed_DS_CEP_", 0)->setText(QStringLiteral("13070125")); },
         "CEP INVÁLIDO", "ed_DS_CEP_0"},
        {"seven-digit postal code pasted", [](TfCadCliM2& e) {
             // Pasting seven digits through the mask leaves "13010-05", one digit short, which the
             // check then refuses.
             QLineEdit* cep = ed(e, "ed_DS_CEP_", 0);
             cep->setFocus();
             cep->selectAll();
             pasteText(cep, QStringLiteral("1301005"));
             ASSERT_EQ(cep->text(), QStringLiteral("13010-05"));
         }, "CEP INVÁLIDO", "ed_DS_CEP_0"},
        {"blank after the state", [](TfCadCliM2& e) { ed(e, "ed_ID_CIDADE_", 0)->setText(QStringLiteral("Campinas/SP ")); },
         "CIDADE INVÁLIDA", "ed_ID_CIDADE_0"},
        {"no role", [](TfCadCliM2& e) { e.chk_Cli->setChecked(false); }, "INFORME TIPO DE CADASTRO: CLIENTE/FORNECEDOR", ""},
        {"no class", [](TfCadCliM2& e) { e.cb_ID_CLIFOR_CLASS_TP->setCurrentIndex(-1); }, "INFORME A CLASSIFICAÇÃO", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens client 2 afresh and then resets the service log, so requests made while
        // opening are not counted.
        auto e = editorOf(2);
        standin().reset();
        c.type(*e);
        e->btn_Confirma->click();
        EXPECT_FALSE(e->gravou);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->lbl_msg->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(e->messageLine()->color(), MessageLine::errorColor());
        EXPECT_TRUE(e->btn_Confirma->isEnabled());
        // An empty focus name means the case expects no particular focus.
        if (*c.focus) {
            EXPECT_EQ(e->focusWidget(), e->findChild<QWidget*>(QString::fromUtf8(c.focus)));
        }
        EXPECT_TRUE(standin().requests(kCad).empty());
        EXPECT_TRUE(standin().requests(QStringLiteral("/")).empty()) << "no probe when a check fails";
    }
}

// The firm's segment is a number: "01" is segment 1 as "1" is, and only
// segment 1 names the client's class "Convênio".
TEST_F(Clients, TheClassIsCalledConvenioForSegmentOneHoweverItIsWritten)
{
    // Blank, zero and numbers other than one, 10 included, all give the general label.
    const struct {
        const char* segmento;
        const char* rotulo;
    } cases[] = {
        {"1", "Convênio:"},      {"01", "Convênio:"},      {" 1 ", "Convênio:"},   {"0", "Classificação:"},
        {"2", "Classificação:"}, {"10", "Classificação:"}, {"", "Classificação:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segmento);
        // UPDATE OR INSERT ... MATCHING replaces the single parameter row between cases; the label
        // is read when the editor opens.
        db->exec(
            QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('pID_SEGMENTO_EMP', "
                           "'%1') MATCHING (ID_PARAMETRO)")
                .arg(QLatin1String(c.segmento)));
        auto e = editorOf(2);
        EXPECT_EQ(e->lbl_classcli->text(), QString::fromUtf8(c.rotulo));
    }
}

// A date that cannot be read is refused where it was typed (keys or the
// clipboard), with the focus on it: never sent, never stored as "no date".
TEST_F(Clients, ADateThatCannotBeReadIsRefusedWithTheFocusOnIt)
{
    struct Case {
        const char* name;
        // Client 4 is a company, so its date is a foundation date and the message says so.
        int client;
        std::function<void(QLineEdit*)> type;
        const char* message;
    };
    const Case cases[] = {
        {"two-digit year typed", 2, [](QLineEdit* d) { d->selectAll(); typeText(d, QStringLiteral("120385")); },
         "DATA DE NASCIMENTO INVÁLIDA"},
        {"no such day typed", 2, [](QLineEdit* d) { d->selectAll(); typeText(d, QStringLiteral("31021990")); },
         "DATA DE NASCIMENTO INVÁLIDA"},
        {"a digit of the stored date deleted", 2, [](QLineEdit* d) {
             // Deleting the last digit of the stored date leaves text that cannot be read as a
             // date.
             d->end(false);
             pressKey(d, Qt::Key_Backspace);
         }, "DATA DE NASCIMENTO INVÁLIDA"},
        // A date written otherwise ("20/3/09") is refused by the mask as it
        // is pasted; one in the mask's layout reaches the check.
        {"pasted", 4, [](QLineEdit* d) {
             d->selectAll();
             pasteText(d, QStringLiteral("30/02/2009"));
         }, "DATA DE FUNDAÇÃO INVÁLIDA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored date before the attempt; a refused edit must leave it unchanged.
        const QString antes = db->scalar(QStringLiteral("SELECT DT_NASC_FUND FROM CLIFOR WHERE ID_CLIFOR = %1").arg(c.client));
        auto e = editorOf(c.client);
        standin().reset();
        // The edit's inner line edit is what takes keys and pastes, and it is what must hold the
        // focus after the refusal.
        QLineEdit* data = e->ed_DT_NASC_FUND->lineEdit();
        data->setFocus();
        c.type(data);
        // These preconditions make sure the case tests an unreadable date: the edit shows text but
        // holds no valid date, so this is not the empty-date path.
        ASSERT_FALSE(data->text().isEmpty());
        ASSERT_FALSE(e->ed_DT_NASC_FUND->date().isValid()) << data->text().toStdString();
        e->btn_Confirma->click();
        EXPECT_FALSE(e->gravou);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->lbl_msg->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(e->messageLine()->color(), MessageLine::errorColor());
        EXPECT_EQ(e->focusWidget(), data);
        EXPECT_TRUE(standin().requests(kCad).empty());
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT DT_NASC_FUND FROM CLIFOR WHERE ID_CLIFOR = %1").arg(c.client)), antes);
    }
}

// The ids of the client's rows in the reply are read as strictly as the
// vehicle and service stores read theirs: a fraction or a flag is no id.
TEST_F(Clients, AChildIdThatIsNoIntegerFailsTheStoreAndWritesNothing)
{
    // One string with every local phone id, e-mail id and address id:city pair across all clients;
    // any write by a failed store would change it.
    const QString antes = db->scalar(QStringLiteral(
        "SELECT (SELECT LIST(ID_CLIFOR_FONE) FROM CLIFOR_FONE) || '/' || (SELECT LIST(ID_CLIFOR_MAIL) FROM CLIFOR_MAIL) "
        "|| '/' || (SELECT LIST(ID_CLIFOR_ENDERECO || ':' || ID_CIDADE) FROM CLIFOR_ENDERECO) FROM RDB$DATABASE"));
    const struct {
        const char* name;
        const char* rows;
    } cases[] = {
        {"phone id with a fraction", R"("TELEFONES":[{"ID_CLIFOR_FONE":6.5,"NR_TELEFONE":"(19) 3241-1020","DS_MARCADOR":""}])"},
        {"e-mail id a flag", R"("EMAILS":[{"ID_CLIFOR_MAIL":true,"DS_EMAIL":"a@bc.com","DS_MARCADOR":""}])"},
        {"city id with a fraction", R"("ENDERECOS":[{"ID_CLIFOR_ENDERECO":3,"DS_LOGRADOURO":"Avenida Brasil","DS_NRO":"1820",)"
                                    R"("DS_COMPL":"","DS_BAIRRO":"Centro","DS_CEP":"","ID_CIDADE":3509502.5,"DS_MARCADOR":""}])"},
        {"extra parameter id with blanks", R"("PARAMADIC":[{"ID_CLIFOR_PARAMADIC":" 7 ","OP_CLIFOR_PARAMADIC":"x",)"
                                           R"("DS_CLIFOR_PARAMADIC":"y"}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors and the service log are cleared, so each case must add exactly one error box.
        prompts.errors.clear();
        standin().reset();
        auto e = editorOf(3);
        // Apart from the case's child rows, the reply is a success for client 3, so only the bad
        // id can make the store fail.
        standin().script(kCad, json::array({{{"kind", "raw"},
                                             {"text", std::string(R"([{"ID_ERRO":0,"DS_ERRO":"","ID_CLIFOR":3,)"
                                                                  R"("DT_ADD":"2024-02-07 08:30:00","DT_UPDATE":"2024-08-01 10:00:00",)")
                                                          + c.rows + "}]"}}}));
        e->ed_NM_CLIFOR->setText(QStringLiteral("Outro nome"));
        e->btn_Confirma->click();
        EXPECT_FALSE(e->gravou);
        EXPECT_EQ(prompts.errors.size(), 1);
        EXPECT_TRUE(e->btn_Confirma->isEnabled());
        // The name change must not reach the local CLIFOR row either, even though the reply
        // reported no error.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_CLIFOR FROM CLIFOR WHERE ID_CLIFOR = 3")),
                  QStringLiteral("Maria da Conceição Araújo"));
        EXPECT_EQ(db->scalar(QStringLiteral(
                      "SELECT (SELECT LIST(ID_CLIFOR_FONE) FROM CLIFOR_FONE) || '/' || (SELECT LIST(ID_CLIFOR_MAIL) FROM "
                      "CLIFOR_MAIL) || '/' || (SELECT LIST(ID_CLIFOR_ENDERECO || ':' || ID_CIDADE) FROM CLIFOR_ENDERECO) "
                      "FROM RDB$DATABASE")),
                  antes);
    }
}

TEST_F(Clients, EveryFailedStoreEnablesTheButtonAgainAndWritesNothing)
{
    // Every local client id joined to its name; a failed store that wrote anything would change
    // it.
    const QString antes = db->scalar(QStringLiteral("SELECT LIST(ID_CLIFOR || NM_CLIFOR) FROM CLIFOR"));
    const struct {
        const char* name;
        // One scripted reply kind per case; a null reply queues nothing and is used with the
        // off-line case.
        json reply;
        bool offline;
        const char* message;
    } cases[] = {
        {"off line", nullptr, true, "Sem conexão web. Tente novamente mais tarde"},
        {"empty", {{"kind", "empty"}}, false, "ERRO API WEB"},
        {"invalid", {{"kind", "invalid"}}, false, "ERRO API WEB (Parse return)"},
        {"refused", {{"kind", "error"}, {"id_erro", 5}, {"ds_erro", "Cliente bloqueado"}}, false, "Cliente bloqueado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standin().reset();
        auto e = editorOf(3);
        e->ed_NM_CLIFOR->setText(QStringLiteral("Outro nome"));
        // The connection is dropped after the editor has opened, so the editor is editable and
        // only the store meets the lost connection.
        if (c.offline)
            goOffline();
        if (!c.reply.is_null())
            standin().script(kCad, json::array({c.reply}));
        e->btn_Confirma->click();
        EXPECT_FALSE(e->gravou);
        EXPECT_EQ(e->lbl_msg->text(), QString::fromUtf8(c.message));
        EXPECT_TRUE(e->btn_Confirma->isEnabled());
        // The hourglass cursor shown during the store must be removed on every failure path.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // A reply id that is no integer never reaches a statement: the error box, nothing written.
    standin().reset();
    auto e = editorOf(3);
    // The phone id is a string with more than digits in it; it must be refused as a whole before
    // any local statement is run.
    standin().script(kCad, json::array({{{"kind", "raw"},
                                         {"text", R"([{"ID_ERRO":0,"DS_ERRO":"","ID_CLIFOR":3,"DT_ADD":"2024-02-07 08:30:00",
                                                     "DT_UPDATE":"2024-08-01 10:00:00","TELEFONES":[{"ID_CLIFOR_FONE":"4) OR (1=1",
                                                     "NR_TELEFONE":"x","DS_MARCADOR":""}]}])"}}}));
    e->ed_NM_CLIFOR->setText(QStringLiteral("Outro nome"));
    e->btn_Confirma->click();
    EXPECT_FALSE(e->gravou);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(e->btn_Confirma->isEnabled());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(ID_CLIFOR || NM_CLIFOR) FROM CLIFOR")), antes);
    // Eight phone rows across all demo clients, the same as before the store.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIFOR_FONE")), QStringLiteral("8"));

    // A local write that fails half-way leaves every local row as it was.
    prompts.errors.clear();
    standin().reset();
    // The exception and trigger make every insert or update on CLIFOR_MAIL fail, so the local
    // write fails part-way, at the e-mail rows.
    db->exec(QStringLiteral("CREATE EXCEPTION E_FALHA_LOCAL 'Gravacao local recusada'"));
    db->exec(QStringLiteral("CREATE TRIGGER T_FALHA_LOCAL FOR CLIFOR_MAIL BEFORE INSERT OR UPDATE AS "
                            "BEGIN EXCEPTION E_FALHA_LOCAL; END"));
    auto f = editorOf(3);
    f->ed_NM_CLIFOR->setText(QStringLiteral("Maria Araújo"));
    f->btn_Confirma->click();
    EXPECT_FALSE(f->gravou);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("Gravacao local recusada")));
    // The CLIFOR name change is undone along with the failed e-mail write, so the client list is
    // as it was.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(ID_CLIFOR || NM_CLIFOR) FROM CLIFOR")), antes);
}

TEST_F(Clients, RowsOfBlanksAreNeitherCheckedNorSentAndTheStatusSentIsKept)
{
    auto e = editorOf(4);
    e->btn_add_mail->click();
    // An e-mail row of blanks counts as empty: it is neither checked nor sent, so client 4's two
    // e-mails are the ones sent.
    ed(*e, "ed_DS_EMAIL_", 2)->setText(QStringLiteral("    "));
    e->btn_add_ende->click();
    // An address row of blanks is skipped in the same way, so one address is sent.
    fillAddress(*e, 1, {QStringLiteral(" "), QStringLiteral("  "), QString(), QString(), QString(), QString(), QString()});
    // btn_ina marks the client inactive, and the menu entry switches to offering to activate it.
    e->btn_ina->click();
    EXPECT_EQ(e->mnu_opt_atina->text(), QStringLiteral("Ativar este cliente"));
    // The service's reply names no status: the one sent is the one kept.
    standin().script(kCad, json::array({{{"kind", "raw"},
                                         {"text", R"([{"ID_ERRO":0,"DS_ERRO":"","ID_CLIFOR":4,"DT_ADD":"2024-02-03 11:00:00",
                                                     "DT_UPDATE":"2024-08-01 10:00:00"}])"}}}));
    e->btn_Confirma->click();
    ASSERT_TRUE(e->gravou) << e->lbl_msg->text().toStdString();
    const ordered_json b = bodies(kCad).back();
    EXPECT_EQ(b["EMAILS"].size(), 2u);
    EXPECT_EQ(b["ENDERECOS"].size(), 1u);
    EXPECT_EQ(b["OP_STATUS"], 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT OP_STATUS FROM CLIFOR WHERE ID_CLIFOR = 4")), QStringLiteral("0"));
    // The reply listed no rows: the client's rows are gone locally.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIFOR_MAIL WHERE ID_CLIFOR = 4")), QStringLiteral("0"));

    // A new client is sent active whatever the buttons show, and kept as sent.
    auto n = newEditor();
    n->rb_Fem->setChecked(true);
    n->ed_NM_CLIFOR->setText(QStringLiteral("Nova Cliente"));
    n->btn_ina->click();
    // The reply names id 40, and the local row is written under that id.
    standin().script(kCad, json::array({{{"kind", "raw"},
                                         {"text", R"([{"ID_ERRO":0,"DS_ERRO":"","ID_CLIFOR":40,"DT_ADD":"2024-08-01 10:00:00",
                                                     "DT_UPDATE":"2024-08-01 10:00:00"}])"}}}));
    n->btn_Confirma->click();
    ASSERT_TRUE(n->gravou);
    EXPECT_EQ(bodies(kCad).back()["OP_STATUS"], 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT OP_STATUS FROM CLIFOR WHERE ID_CLIFOR = 40")), QStringLiteral("1"));
}

TEST_F(Clients, MostrarValoresOffIsKeptAsTheClientsExtraParameter)
{
    auto e = editorOf(5);
    ASSERT_TRUE(e->chk_showVal->isChecked());
    // Unticking is sent as OP_SHOWVALUES 0 and mirrored locally as an op_show_values row in
    // CLIFOR_PARAMADIC.
    e->chk_showVal->setChecked(false);
    e->btn_Confirma->click();
    ASSERT_TRUE(e->gravou) << e->lbl_msg->text().toStdString();
    EXPECT_EQ(bodies(kCad).back()["OP_SHOWVALUES"], 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(OP_CLIFOR_PARAMADIC) FROM CLIFOR_PARAMADIC WHERE ID_CLIFOR = 5")),
              QStringLiteral("op_show_values"));
    // Off line the document is built from local rows, so reading 0 back shows that the mirrored
    // row alone carries the setting.
    goOffline();
    TfCadClis lista;
    ASSERT_TRUE(lista.criou_txt_json_2open(5));
    EXPECT_EQ(ordered_json::parse(lista.txt_json_reg.toStdString())["OP_SHOWVALUES"], 0);

    // Ticked again: the service drops the parameter and so does the mirror.
    standin().reset();
    auto f = editorOf(5);
    EXPECT_FALSE(f->chk_showVal->isChecked());
    f->chk_showVal->setChecked(true);
    f->btn_Confirma->click();
    ASSERT_TRUE(f->gravou);
    // After ticking again, no extra-parameter rows remain for client 5.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIFOR_PARAMADIC WHERE ID_CLIFOR = 5")), QStringLiteral("0"));
}

TEST_F(Clients, ThePostalCodeFillsTheRowOrSaysWhyNot)
{
    auto e = editorOf(2);
    const QStringList antes{QStringLiteral("Rua das Palmeiras"), QStringLiteral("Jardim Chapadão"),
                            QStringLiteral("Campinas/SP")};
    // The row's street, district and city texts, compared as one list.
    auto row = [&e] {
        return QStringList{ed(*e, "ed_DS_LOGRADOURO_", 0)->text(), ed(*e, "ed_DS_BAIRRO_", 0)->text(),
                           ed(*e, "ed_ID_CIDADE_", 0)->text()};
    };
    ASSERT_EQ(row(), antes);
    // The dash is dropped from the query: "13010-050" is asked as cep=13010050.
    ed(*e, "ed_DS_CEP_", 0)->setText(QStringLiteral("13010-050"));
    e->findChild<QToolButton*>(QStringLiteral("bt_fillende_0"))->click();
    const json got = standin().requests(kCep);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["query"], "cep=13010050&formato=json");
    EXPECT_EQ(row(), (QStringList{QStringLiteral("Rua Barão de Jaguara"), QStringLiteral("Centro"), QStringLiteral("Campinas/SP")}));
    EXPECT_EQ(ed(*e, "ed_DS_NRO_", 0)->text(), QStringLiteral("250")) << "the number stays";
    // After a fill the focus moves to the number edit, whose text the lookup leaves alone.
    EXPECT_EQ(e->focusWidget(), ed(*e, "ed_DS_NRO_", 0));
    EXPECT_FALSE(e->Timer5->isActive()) << "a lookup starts no city search";

    // A town-wide code: no street, district and city filled.
    ed(*e, "ed_DS_CEP_", 0)->setText(QStringLiteral("13270-000"));
    // fillEndeCEP is the button's handler, called directly. A code for a whole town returns a city
    // with no street or district, and those edits are cleared.
    e->fillEndeCEP(0);
    EXPECT_EQ(row(), (QStringList{QString(), QString(), QStringLiteral("Valinhos/SP")}));

    // Each failure keeps the row as it stands.
    IniFile(iniPath()).writeString(QStringLiteral("WebService"), QStringLiteral("CepTimeout"), QStringLiteral("1"));
    // A reply past the lookup's cap. Made with arg(): a literal joined by "+"
    // to a long std::string is a write out of bounds to GCC 12's optimiser
    // (-Warray-bounds), an error in the optimised builds.
    const std::string enorme =
        QStringLiteral(R"({"resultado":"1","logradouro":"%1"})").arg(QString(70 * 1024, u'x')).toStdString();
    // A null reply leaves the service's own answer; asked false means the code is refused before
    // any request. CepTimeout was lowered above so that the case delayed by 2500 ms fails.
    const struct {
        const char* name;
        const char* cep;
        json reply;
        const char* message;
        bool asked;
    } cases[] = {
        {"unknown", "99999-999", nullptr, "CEP NÃO ENCONTRADO", true},
        {"invalid JSON", "13010-050", {{"kind", "invalid"}}, "Não foi possível localizar o CEP.", true},
        {"HTTP 500", "13010-050", {{"kind", "status"}, {"status", 500}}, "Não foi possível localizar o CEP.", true},
        {"dropped", "13010-050", {{"kind", "close"}}, "Não foi possível localizar o CEP.", true},
        {"slow", "13010-050", {{"kind", "normal"}, {"delay_ms", 2500}}, "Não foi possível localizar o CEP.", true},
        {"missing key", "13010-050", {{"kind", "raw"}, {"text", R"({"resultado":"1","bairro":"X"})"}},
         "Não foi possível localizar o CEP.", true},
        {"oversized", "13010-050", {{"kind", "raw"}, {"text", enorme}}, "Não foi possível localizar o CEP.", true},
        {"seven digits", "1301-050", nullptr, "Não foi possível localizar o CEP.", false},
        {"a letter", "13O10-050", nullptr, "Não foi possível localizar o CEP.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first restores the row, so a failure must leave exactly these values.
        ed(*e, "ed_DS_LOGRADOURO_", 0)->setText(antes[0]);
        ed(*e, "ed_DS_BAIRRO_", 0)->setText(antes[1]);
        ed(*e, "ed_ID_CIDADE_", 0)->setText(antes[2]);
        standin().reset();
        if (!c.reply.is_null())
            standin().script(kCep, json::array({c.reply}));
        ed(*e, "ed_DS_CEP_", 0)->setText(QString::fromUtf8(c.cep));
        e->fillEndeCEP(0);
        EXPECT_EQ(e->lbl_msg->text(), QString::fromUtf8(c.message));
        // Lookup messages are grey (128, 128, 128) on every outcome here, not the error colour.
        EXPECT_EQ(e->messageLine()->color(), QColor(128, 128, 128));
        EXPECT_EQ(standin().requests(kCep).size(), c.asked ? 1u : 0u);
        // Only "not found" clears street, district and city; every other failure keeps what was
        // there.
        const QStringList esperada
            = QString::fromUtf8(c.message) == QStringLiteral("CEP NÃO ENCONTRADO") ? QStringList{QString(), QString(), QString()} : antes;
        EXPECT_EQ(row(), esperada);
        EXPECT_EQ(ed(*e, "ed_DS_NRO_", 0)->text(), QStringLiteral("250"));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(Clients, TheCityChooserFindsCitiesByWhatWasTyped)
{
    // Two extra cities: one with an apostrophe, doubled in the SQL literal, and one with a percent
    // sign, to check that both are matched as plain characters.
    db->exec(QStringLiteral("INSERT INTO CIDADE (ID_CIDADE, ID_ESTADO, DS_CIDADE) VALUES (3545803, 35, 'Santa Bárbara d''Oeste')"));
    db->exec(QStringLiteral("INSERT INTO CIDADE (ID_CIDADE, ID_ESTADO, DS_CIDADE) VALUES (9999001, 35, 'Cem%Porcento')"));
    // Each found city as "name/UF", sorted so the result does not depend on the query's order.
    auto names = [this](const char* typed) {
        QStringList r;
        for (const dados_city& c : buscaCidades(*dm, QString::fromUtf8(typed)))
            r.append(c.DS_CIDADE.trimmed() + u'/' + c.DS_ESTADO.trimmed());
        r.sort();
        return r;
    };
    EXPECT_EQ(names("São Paulo"), QStringList{QStringLiteral("São Paulo/SP")});
    // Matching ignores case and accents, and accepts a trailing state abbreviation.
    EXPECT_EQ(names("sao paulo SP"), QStringList{QStringLiteral("São Paulo/SP")});
    EXPECT_TRUE(names("São Paulo/SP").isEmpty()) << "the slash is not part of what is matched";
    EXPECT_EQ(names("d'Oeste"), QStringList{QStringLiteral("Santa Bárbara d'Oeste/SP")});
    EXPECT_EQ(names("m%P"), QStringList{QStringLiteral("Cem%Porcento/SP")});
    EXPECT_TRUE(names("o%o").isEmpty()) << "a typed % is a plain character";
    // Two characters find nothing, just as "Sa" in the editor below hides the chooser.
    EXPECT_TRUE(names("Sã").isEmpty());

    // In the editor: typing restarts the 600 ms search, Down and Enter take a city.
    auto e = editorOf(2);
    QLineEdit* cidade = ed(*e, "ed_ID_CIDADE_", 0);
    EXPECT_FALSE(e->Timer5->isActive()) << "loading the rows starts no search";
    cidade->setText(QStringLiteral("campinas"));
    // Each text change restarts Timer5 with the interval from timings().cityLookupMs; the test
    // calls Timer5Timer directly rather than waiting.
    EXPECT_TRUE(e->Timer5->isActive());
    EXPECT_EQ(e->Timer5->interval(), timings().cityLookupMs);
    e->Timer5Timer();
    ASSERT_TRUE(e->pnChooseCity->isVisible());
    EXPECT_EQ(e->sg2->rowCount(), 1);
    cidade->setText(QStringLiteral("Sa"));
    e->Timer5Timer();
    EXPECT_FALSE(e->pnChooseCity->isVisible());
    cidade->setText(QStringLiteral("São"));
    e->Timer5Timer();
    ASSERT_TRUE(e->pnChooseCity->isVisible());
    ASSERT_GE(e->sg2->rowCount(), 2);
    const QString second = e->sg2->item(1, 0)->text() + u'/' + e->sg2->item(1, 1)->text();
    // Down moves the chooser's current row from 0 to 1 while the focus stays in the city edit.
    pressKey(cidade, Qt::Key_Down);
    EXPECT_EQ(e->sg2->currentRow(), 1);
    // Return writes the chosen row's "city/UF" into the edit, hides the chooser, stops the timer
    // and moves the focus on to the address marker.
    pressKey(cidade, Qt::Key_Return);
    EXPECT_EQ(cidade->text(), second);
    EXPECT_FALSE(e->pnChooseCity->isVisible());
    EXPECT_FALSE(e->Timer5->isActive());
    EXPECT_EQ(e->focusWidget(), ed(*e, "ed_DS_MARCADOR_ENDE_", 0));
    // Esc with the chooser shown only hides it.
    cidade->setText(QStringLiteral("Campinas"));
    e->Timer5Timer();
    ASSERT_TRUE(e->pnChooseCity->isVisible());
    // The first Escape is taken by the shown chooser; only the second one closes the editor.
    pressKey(e.get(), Qt::Key_Escape);
    EXPECT_FALSE(e->pnChooseCity->isVisible());
    EXPECT_TRUE(e->isVisible());
    pressKey(e.get(), Qt::Key_Escape);
    EXPECT_FALSE(e->isVisible());
}

TEST_F(Clients, AVehicleIsLinkedFromTheClientEditor)
{
    auto e = editorOf(3);
    // The editor's position is fixed so that the positions of dialogs opened from it can be
    // checked.
    e->move(30, 20);
    ASSERT_EQ(e->sgV->rowCount(), 1);
    EXPECT_EQ(e->sgV->item(0, 0)->text(), QStringLiteral("QWE-4R21"));
    struct {
        QString caption;
        QStringList rows;
        QPoint pos;
        bool novo = false;
    } seen;
    // The select dialog runs its own modal loop inside trigger(), so this inspection and answer
    // are queued first and run inside that loop.
    QTimer::singleShot(0, [&seen] {
        auto* s = qobject_cast<TfSelect*>(QApplication::activeModalWidget());
        ASSERT_NE(s, nullptr);
        seen.caption = s->windowTitle();
        seen.rows = s->linhasVisiveis();
        seen.pos = s->pos();
        seen.novo = s->novoOferecido();
        // Filtering to "ABC" and confirming links that vehicle, ABC-1234, as the second row.
        s->filtro1->setText(QStringLiteral("ABC"));
        s->btn_ConfirmaClick();
    });
    e->mnu_arq_add->trigger();
    EXPECT_EQ(seen.caption, QStringLiteral("ASSOCIAR UM VEÍCULO"));
    EXPECT_EQ(seen.pos, QPoint(530, 100));
    EXPECT_TRUE(seen.novo);
    // Active vehicles not linked yet: not QWE-4R21 (linked), not XYZ-7H88 (inactive).
    EXPECT_EQ(seen.rows, (QStringList{QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003"),
                                      QStringLiteral("000005"), QStringLiteral("000006")}));
    ASSERT_EQ(e->sgV->rowCount(), 2);
    EXPECT_EQ(e->sgV->currentRow(), 1);
    EXPECT_EQ(e->sgV->item(1, 0)->text(), QStringLiteral("ABC-1234"));
    // A later pick now excludes inactive vehicles and both linked ones: 4 and the newly linked 1.
    EXPECT_EQ(e->filtroVeiculos(), QStringLiteral("WHERE ((VCL.OP_STATUS = 1) AND (VCL.ID_VEICULOCLI NOT IN (4,1))) "));

    // "New" registers a vehicle in the vehicle editor's plate-only first
    // stage; closed without storing, nothing changes.
    const auto escolheNovo = [] {
        // Queues the choice of "new" in the next select dialog; each whenModal is queued before
        // the click that opens its dialog.
        whenModal<TfSelect>([](TfSelect* s) { s->mnu_opt_addClick(); });
    };
    escolheNovo();
    // Closing the vehicle editor without storing adds no link.
    whenModal<TfCadVeiculoCli>([](TfCadVeiculoCli* v) { v->close(); });
    e->btn_add->click();
    EXPECT_EQ(e->sgV->rowCount(), 2);
    struct {
        QString caption;
        QPoint pos;
        bool corpo = true;
    } novo;
    escolheNovo();
    whenModal<TfCadVeiculoCli>([&novo](TfCadVeiculoCli* v) {
        novo.caption = v->windowTitle();
        novo.pos = v->pos();
        novo.corpo = v->pn_body->isVisible();
        v->ed_DS_PLACAS->setText(QStringLiteral("PQR-1S23"));
        // The first Confirma, with only the plate filled, opens the body; the second one stores
        // category, make and model.
        v->btn_Confirma->click();
        v->ed_ID_CATEGORIA->setEditText(QStringLiteral("Tração animal"));
        v->ed_ID_CATEGORIAEditingDone();
        v->cb_MARCA->setEditText(QStringLiteral("Artesanal"));
        v->cb_MODELO->setEditText(QStringLiteral("Carroça simples"));
        v->btn_Confirma->click();
    });
    e->btn_add->click();
    EXPECT_EQ(novo.caption, QStringLiteral("CADASTRAR NOVO VEÍCULO"));
    // The vehicle editor opens at a fixed offset from the client editor: (30, 20) gives (302,
    // 107).
    EXPECT_EQ(novo.pos, QPoint(30 + 272, 20 + 87));
    EXPECT_FALSE(novo.corpo) << "the plate alone first";
    EXPECT_TRUE(prompts.messages.isEmpty());
    ASSERT_EQ(e->sgV->rowCount(), 3);
    EXPECT_EQ(e->sgV->item(2, 0)->text(), QStringLiteral("PQR-1S23"));
    // The new vehicle is stored locally at once with id 8, before the client itself is stored.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_PLACAS FROM VEICULOCLI WHERE ID_VEICULOCLI = 8")),
              QStringLiteral("PQR-1S23"));

    e->btn_Confirma->click();
    ASSERT_TRUE(e->gravou) << e->lbl_msg->text().toStdString();
    // The existing link keeps its id 4; new links go with id 0, and the service assigns 9 and 10.
    EXPECT_EQ(bodies(kCad).back()["VEICS"],
              ordered_json::parse(R"([{"ID_VEICULOCLI_CLIFOR":4,"ID_VEICULOCLI":4},{"ID_VEICULOCLI_CLIFOR":0,"ID_VEICULOCLI":1},)"
                                  R"({"ID_VEICULOCLI_CLIFOR":0,"ID_VEICULOCLI":8}])"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(ID_VEICULOCLI_CLIFOR || ':' || ID_VEICULOCLI) FROM "
                                        "(SELECT * FROM VEICULOCLI_CLIFOR WHERE ID_CLIFOR = 3 ORDER BY 1)")),
              QStringLiteral("4:4,9:1,10:8"));
    // The vehicle register sees the links the client store made.
    TfCadVeiculosCli veiculos;
    ASSERT_TRUE(veiculos.criou_txt_json_2open_veiculocli(8)) << veiculos.txt_erro.toStdString();
    EXPECT_EQ(json::parse(veiculos.txt_json_reg.toStdString())["VEICS"],
              json::parse(R"([{"ID_VEICULOCLI_CLIFOR":10,"ID_CLIFOR":3,"NM_CLIFOR":"Maria da Conceição Araújo"}])"));
}

TEST_F(Clients, TheListEditsAndAddsClients)
{
    TfCadClis lista;
    lista.move(40, 30);
    // load_sg1 fills the list's page; pageIds returns its ids in row order.
    lista.load_sg1(0, 1, 1, false);
    EXPECT_TRUE(lista.btn_add->isEnabled());
    EXPECT_TRUE(lista.mnu_arq_add->isEnabled());
    const int row = static_cast<int>(pageIds(lista).indexOf(5));
    ASSERT_GE(row, 0);
    lista.sg1->setCurrentCell(row, 0);
    struct {
        QString caption;
        QPoint pos;
        bool painel = false;
        int largura = 0;
    } seen;
    // Queued before the double click, whose editor runs modally.
    QTimer::singleShot(0, [&seen] {
        auto* e = qobject_cast<TfCadCliM2*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        seen.caption = e->windowTitle();
        seen.pos = e->pos();
        seen.painel = e->pn_Veics->isVisible();
        seen.largura = e->width();
        e->ed_NM_CLIFOR_PREF->setText(QStringLiteral("São Jorge"));
        e->btn_Confirma->click();
    });
    lista.sg1DblClick();
    EXPECT_EQ(seen.caption, QStringLiteral("EDITAR CADASTRO CLIENTE/FORNECEDOR"));
    // From a list placed at (40, 30), the edit window opens at (48, 86).
    EXPECT_EQ(seen.pos, QPoint(48, 86));
    EXPECT_TRUE(seen.painel);
    EXPECT_EQ(seen.largura, 710);
    EXPECT_EQ(lista.lbl_msg->text(), QStringLiteral("CADASTRO ALTERADO COM SUCESSO"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_CLIFOR_PREF FROM CLIFOR WHERE ID_CLIFOR = 5")), QStringLiteral("São Jorge"));

    // Adding: closed without a store, then stored.
    QTimer::singleShot(0, [] {
        // Closing the add window without storing leaves "ERRO AO CADASTRAR" in the list and writes
        // nothing.
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    lista.btn_add->click();
    EXPECT_EQ(lista.lbl_msg->text(), QStringLiteral("ERRO AO CADASTRAR"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIFOR")), QStringLiteral("7")) << "nothing written";
    // The single store request is the earlier edit's.
    EXPECT_EQ(standin().requests(kCad).size(), 1u) << "only the edit's store";
    QString caption;
    QTimer::singleShot(0, [&caption] {
        auto* e = qobject_cast<TfCadCliM2*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        caption = e->windowTitle();
        e->rb_Masc->setChecked(true);
        e->ed_NM_CLIFOR->setText(QStringLiteral("Cliente Novo da Silva"));
        e->btn_Confirma->click();
    });
    // A filter text that would hide the new client; a successful add clears it so the new client
    // can be shown and selected.
    lista.ed_filtrar->setText(QStringLiteral("zzz"));
    lista.mnu_arq_add->trigger();
    EXPECT_EQ(caption, QStringLiteral("CADASTRAR UM NOVO CLIENTE"));
    EXPECT_EQ(lista.lbl_msg->text(), QStringLiteral("CLIENTE CADASTRADO COM SUCESSO"));
    EXPECT_EQ(lista.messageLine()->color(), MessageLine::successColor());
    EXPECT_TRUE(lista.ed_filtrar->text().isEmpty());
    // id_clifor_novo holds the new client's id, 8 after the seven demo clients.
    EXPECT_EQ(id_clifor_novo, 8);
    EXPECT_EQ(pageIds(lista).value(0), 8) << "newest first";
    EXPECT_EQ(lista.sg1->currentRow(), 0);
}

TEST_F(Clients, OffLineTheClientOpensReadOnlyFromTheLocalRows)
{
    goOffline();
    TfCadClis lista;
    ASSERT_TRUE(lista.criou_txt_json_2open(4));
    const ordered_json doc = ordered_json::parse(lista.txt_json_reg.toStdString());
    // OP_OFFLINE 1 marks the document as built from local rows, and the editor below opens it
    // read-only.
    EXPECT_EQ(doc["OP_OFFLINE"], 1);
    EXPECT_EQ(doc["OP_SHOWVALUES"], 1);
    EXPECT_EQ(doc["EMAILS"][0]["ID_CLIFOR_MAIL"], 5) << "e-mail addresses newest first";
    EXPECT_EQ(doc["ENDES"][0]["DSCIDADEUF"], "Campinas/SP");
    EXPECT_EQ(doc["VEICS"].size(), 2u);
    EXPECT_TRUE(standin().requests(kBusca).empty());

    // Loaded the same way as newEditor, but from the off-line document.
    TfCadCliM2 e;
    e.txt_json_reg = lista.txt_json_reg;
    e.modo_tela = 1;
    e.load_info();
    EXPECT_FALSE(e.btn_Confirma->isEnabled());
    EXPECT_FALSE(e.ed_NM_CLIFOR->isEnabled());
    EXPECT_FALSE(e.chk_showVal->isEnabled());
    EXPECT_FALSE(e.btn_add->isEnabled());
    EXPECT_FALSE(ed(e, "ed_DS_EMAIL_", 0)->isEnabled());
    // In read-only mode the row delete and postal-code buttons are not created at all.
    EXPECT_EQ(e.findChild<QToolButton*>(QStringLiteral("btn_del_mail_0")), nullptr);
    EXPECT_EQ(e.findChild<QToolButton*>(QStringLiteral("bt_fillende_0")), nullptr);
    EXPECT_EQ(e.lbl_msg->text(), QStringLiteral("MODO OFF-LINE (somente leitura)."));
    EXPECT_TRUE(e.op_PJ->isChecked());
    // For a company the sex panel is hidden and the name is labelled as the company name.
    EXPECT_FALSE(e.pn_Sexo->isVisibleTo(&e));
    EXPECT_EQ(e.lbl_nm->text(), QStringLiteral("Razão Social:"));
    // One phone, two e-mail addresses and one address: 2 x 26 + 40 for the
    // taller column, 1 x 54 + 28 for the addresses.
    EXPECT_EQ(e.pnContacts->height(), 2 * 26 + 40 + 54 + 28);

    // The vehicle editor's variant has no panel and keeps "Mostrar valores" enabled.
    TfCadCliM3 m3;
    m3.txt_json_reg = lista.txt_json_reg;
    m3.load_info();
    // TfCadCliM3 builds no vehicle panel, is 593 wide, and keeps "Mostrar valores" enabled even
    // off line.
    EXPECT_EQ(m3.pn_Veics, nullptr);
    EXPECT_TRUE(m3.chk_showVal->isEnabled());
    EXPECT_EQ(m3.width(), 593);
}

TEST_F(Clients, ANewClientKeepsOnTheScreenAndTakesTheDefaultClass)
{
    // A window that would cross the right edge is moved to 60 pixels from it: x = 1280 - 710 - 60
    // = 510, with y kept.
    EXPECT_EQ(posicaoNaTela(QPoint(1200, 100), QSize(710, 540), QSize(1280, 800)), QPoint(1280 - 710 - 60, 100));
    // One that would cross the bottom is moved to 75 pixels above it: y = 800 - 540 - 75 = 185.
    EXPECT_EQ(posicaoNaTela(QPoint(10, 500), QSize(710, 540), QSize(1280, 800)), QPoint(10, 800 - 540 - 75));
    // A window that fits stays where it was asked to be.
    EXPECT_EQ(posicaoNaTela(QPoint(10, 20), QSize(710, 540), QSize(1280, 800)), QPoint(10, 20));

    // With no class marked as default, a new editor has no class chosen and the store is refused
    // for that reason, though role and "show values" start ticked.
    db->exec(QStringLiteral("UPDATE CLIFOR_CLASS_TP SET OP_DEFAULT = 0"));
    auto e = newEditor();
    EXPECT_EQ(e->cb_ID_CLIFOR_CLASS_TP->currentIndex(), -1);
    EXPECT_TRUE(e->chk_Cli->isChecked());
    EXPECT_TRUE(e->chk_showVal->isChecked());
    e->rb_Masc->setChecked(true);
    e->ed_NM_CLIFOR->setText(QStringLiteral("Sem Classe"));
    e->btn_Confirma->click();
    EXPECT_EQ(e->lbl_msg->text(), QStringLiteral("INFORME A CLASSIFICAÇÃO"));
}

} // namespace
