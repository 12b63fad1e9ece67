/*
 * Tests the load-class register against the demo yard's database and the web service's replies.
 * The list window, TfCadClassCargs, builds a record's JSON document from the service's lookup
 * reply, or from the local row when off line. The editor, TfCadClassCarg, loads that document; its
 * Confirma posts the record to the store endpoint and then writes the local row from the accepted
 * reply. Each test scripts the replies, drives the windows as a user would, and checks the
 * requests sent, the local table, the message line, the error boxes and the busy pointer.
 */
#include "core/timings.h"
#include "list_support.h"
#include "register_web_test.h"
#include "registers/class_carga.h"
#include "registers/u_fcadclasscarg.h"
#include "registers/u_fcadclasscargs.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The lookup endpoint the list asks for a record's document.
const QString kBusca = QStringLiteral("/ws/buscaClassCarga.php");
// The store endpoint the editor's Confirma posts to.
const QString kCad = QStringLiteral("/ws/cadClassCarga.php");

// The demo yard on a fresh database, its web service the stand-in holding
// the demo unit's six load classes.
class ClassCarga : public RegisterWebTest {
protected:
    // The local row as "name|status|added|updated".
    QString localRow(int id)
    {
        // Timestamps cast to text keep four decimal places (".0000"); an id with no row gives an
        // empty result, which the retry test relies on.
        return db->scalar(QStringLiteral("SELECT DS_CLASS_CARGA || '|' || OP_STATUS || '|' || "
                                         "COALESCE(CAST(DT_ADD AS VARCHAR(24)), '') || '|' || "
                                         "COALESCE(CAST(DT_UPDATE AS VARCHAR(24)), '') FROM CLASS_CARGA "
                                         "WHERE ID_CLASS_CARGA = %1")
                              .arg(id));
    }
    // Every row as "id=name/status" joined by ';', compared before and after failed stores to show
    // nothing was written.
    QString localTable() { return db->scalar(QStringLiteral("SELECT LIST(ID_CLASS_CARGA || '=' || DS_CLASS_CARGA || '/' || OP_STATUS, ';') FROM CLASS_CARGA")); }
    // The service's own copy of the table, whose keys are lower-case, as ds_class_carga is read
    // below.
    json serviceRows() { return standin().rows(QStringLiteral("classes_carga")); }

    // An editor opened on a class's document, as the list opens it.
    std::unique_ptr<TfCadClassCarg> editorOf(int id)
    {
        // The document is whatever the list builds for the id at that moment, on line or off; the
        // editor starts with gravou false and modo_tela 0.
        return editorFrom<TfCadClassCarg>(&TfCadClassCargs::criou_txt_json_2open_classcarg, id);
    }

    // The one store the service received, with the record's keys.
    void expectOneStore(int id, const char* nome, int status)
    {
        // Exactly one body reached the store endpoint; a new class goes with id 0, and names go
        // trimmed.
        const auto sent = bodies(kCad);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["ID_CLASS_CARGA"], id);
        EXPECT_EQ(sent[0]["DS_CLASS_CARGA"], nome);
        EXPECT_EQ(sent[0]["OP_STATUS"], status);
    }

    // Whatever modal window opens next is noted and closed.
    static void closeNextModal(bool& opened)
    {
        // A zero-delay timer runs on the next turn of whatever event loop is running, which is the
        // modal window's own if one opens; with no modal then, opened stays false. Every caller
        // runs processEvents before returning, so the reference is still alive when it fires.
        QTimer::singleShot(0, [&opened] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = true;
                w->close();
            }
        });
    }
};

TEST_F(ClassCarga, OnLineDocumentIsTheServiceReplyAsReceived)
{
    TfCadClassCargs lista;
    // On line the document is the lookup reply itself, with OP_OFFLINE 0.
    ASSERT_TRUE(lista.criou_txt_json_2open_classcarg(4));
    const ordered_json doc = ordered_json::parse(lista.txt_json_reg.toStdString());
    EXPECT_EQ(doc["ID_CLASS_CARGA"], 4);
    EXPECT_EQ(doc["DS_CLASS_CARGA"], "Classe B - Metais");
    EXPECT_EQ(doc["OP_STATUS"], 1);
    EXPECT_EQ(doc["OP_OFFLINE"], 0);

    const auto sent = bodies(kBusca);
    ASSERT_EQ(sent.size(), 1u);
    // The request's keys are checked in order: unit and station identification first, the record's
    // id last.
    std::vector<std::string> keys;
    for (const auto& [k, v] : sent[0].items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ID_UNIDADE", "CD_KEY_UNIDADE", "ID_UNIDADE_ESTACAO",
                                              "CD_KEY_UNIDADE_ESTACAO", "ID_ESTACAO", "ID_CLASS_CARGA"}));
    EXPECT_EQ(sent[0]["ID_UNIDADE"], 12);
    EXPECT_EQ(sent[0]["ID_CLASS_CARGA"], 4);

    // Blanks around the reply stay: the editor trims only to test emptiness.
    const std::string texto = "\r\n  {\"ID_ERRO\": 0, \"DS_ERRO\": \"\", \"ID_CLASS_CARGA\": 5, "
                              "\"DS_CLASS_CARGA\": \"  Gesso  \", \"OP_STATUS\": 0, \"OP_OFFLINE\": 0}  \n";
    // A raw reply with blanks around it and around the name, which the list keeps byte for byte.
    standin().script(kBusca, json::array({{{"kind", "raw"}, {"text", texto}}}));
    ASSERT_TRUE(lista.criou_txt_json_2open_classcarg(5));
    EXPECT_EQ(lista.txt_json_reg, QString::fromStdString(texto));
    TfCadClassCarg editor;
    editor.txt_json_reg = lista.txt_json_reg;
    editor.load_info();
    // The editor shows the name trimmed, status 0 as unchecked and the id padded to six digits.
    EXPECT_EQ(editor.ed_DS_CLASSIFICACAO->text(), QStringLiteral("Gesso"));
    EXPECT_FALSE(editor.cb_OP_STATUS->isChecked());
    EXPECT_EQ(editor.st_ID->text(), QStringLiteral("000005"));
    EXPECT_TRUE(editor.btn_Confirma->isEnabled());
    // An on-line document sets no permanent notice, so the message line stays hidden.
    EXPECT_TRUE(editor.avisoPermanente().isEmpty());
    EXPECT_FALSE(editor.messageLine()->isShown());
}

TEST_F(ClassCarga, OffLineDocumentIsBuiltFromTheLocalRowAndOpensReadOnly)
{
    // Off line the list reads the local row and sends the service no lookup.
    goOffline();
    TfCadClassCargs lista;
    ASSERT_TRUE(lista.criou_txt_json_2open_classcarg(6));
    // Keys come in the order id, name, status, OP_OFFLINE, and OP_OFFLINE 1 marks the document as
    // off line.
    EXPECT_EQ(lista.txt_json_reg.toStdString(),
              R"({"ID_CLASS_CARGA":6,"DS_CLASS_CARGA":"Classe D - Resíduos perigosos","OP_STATUS":0,"OP_OFFLINE":1})");
    EXPECT_TRUE(standin().requests(kBusca).empty()) << "no fetch without the web service";

    // An id without a row: zeros and empty texts, an editor with nothing in it.
    ASSERT_TRUE(lista.criou_txt_json_2open_classcarg(999));
    EXPECT_EQ(lista.txt_json_reg.toStdString(), R"({"ID_CLASS_CARGA":0,"DS_CLASS_CARGA":"","OP_STATUS":0,"OP_OFFLINE":1})");

    auto editor = editorOf(6);
    // An off-line document locks Confirma, the name and the status, and shows a permanent orange
    // notice in normal weight.
    EXPECT_FALSE(editor->btn_Confirma->isEnabled());
    EXPECT_FALSE(editor->ed_DS_CLASSIFICACAO->isEnabled());
    EXPECT_FALSE(editor->cb_OP_STATUS->isEnabled());
    EXPECT_EQ(editor->lbl_msg->text(), QStringLiteral("MODO OFF-LINE (somente leitura)."));
    EXPECT_EQ(editor->messageLine()->color(), QColor(255, 128, 64));
    EXPECT_FALSE(editor->lbl_msg->font().bold());
    // A transient message gives way to the orange notice when the line's time is up.
    editor->btn_Ajuda->click();
    // The help message replaces the notice in the error colour for messageLineMs.
    EXPECT_EQ(editor->lbl_msg->text(), QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
    EXPECT_EQ(editor->messageLine()->color(), MessageLine::errorColor());
    EXPECT_EQ(editor->Timer1->interval(), timings().messageLineMs);
    // Ending the timer at once brings the permanent notice back.
    fireTimer(editor->Timer1);
    EXPECT_EQ(editor->lbl_msg->text(), QStringLiteral("MODO OFF-LINE (somente leitura)."));
    EXPECT_EQ(editor->messageLine()->color(), QColor(255, 128, 64));

    TfCadClassCarg vazio;
    vazio.txt_json_reg = lista.txt_json_reg; // the document of id 999
    vazio.load_info();
    EXPECT_TRUE(vazio.ed_DS_CLASSIFICACAO->text().isEmpty());
    EXPECT_FALSE(vazio.cb_OP_STATUS->isChecked());
    // Id 0 leaves the id label empty instead of showing padded zeros.
    EXPECT_TRUE(vazio.st_ID->text().isEmpty());
}

TEST_F(ClassCarga, EachFailureOfTheDocumentKeepsTheListAndOpensNothing)
{
    // An empty, blank or closed answer, a body without ID_ERRO and an array all give the access
    // error. Unparsable text gives the parse error. ID_ERRO or an HTTP error status shows the
    // service's DS_ERRO.
    const struct {
        const char* name;
        json reply;
        const char* erro;
    } cases[] = {
        {"empty", {{"kind", "empty"}}, "ERRO AO ACESSAR API WEB"},
        {"blanks", {{"kind", "blanks"}}, "ERRO AO ACESSAR API WEB"},
        {"closed", {{"kind", "close"}}, "ERRO AO ACESSAR API WEB"},
        {"invalid", {{"kind", "invalid"}}, "ERRO API WEB (Parse return)"},
        {"ID_ERRO", {{"kind", "error"}, {"id_erro", 3}, {"ds_erro", "Classificação não encontrada"}}, "Classificação não encontrada"},
        {"HTTP 500", {{"kind", "status"}, {"status", 500}, {"ds_erro", "Falha interna do serviço"}}, "Falha interna do serviço"},
        {"missing ID_ERRO", {{"kind", "raw"}, {"text", "{\"DS_ERRO\": \"\"}"}}, "ERRO AO ACESSAR API WEB"},
        {"an array", {{"kind", "raw"}, {"text", "[{\"ID_ERRO\": 0}]"}}, "ERRO AO ACESSAR API WEB"},
    };
    TfCadClassCargs lista;
    // A loaded first page, so the double click has a current row to open.
    lista.load_sg1(0, 1, 1, false);
    const int linha = lista.sg1->currentRow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standin().script(kBusca, json::array({c.reply}));
        bool opened = false;
        // Armed before the double click, so any editor it opened would be noted and closed.
        closeNextModal(opened);
        lista.sg1DblClick();
        QApplication::processEvents();
        EXPECT_FALSE(opened);
        EXPECT_EQ(lista.lbl_msg->text(), QString::fromUtf8(c.erro));
        EXPECT_EQ(lista.messageLine()->color(), MessageLine::errorColor());
        // A failed lookup keeps the selection and leaves no busy pointer.
        EXPECT_EQ(lista.sg1->currentRow(), linha);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // A slow reply is still a reply.
    standin().script(kBusca, json::array({{{"kind", "normal"}, {"delay_ms", 700}}}));
    // A reply delayed by 700 ms still yields the document, with no error box.
    EXPECT_TRUE(lista.criou_txt_json_2open_classcarg(2));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(ClassCarga, EditingFromTheListStoresThroughTheServiceAndReloadsOnTheRow)
{
    TfCadClassCargs lista;
    // A fixed position, so the editor's placement relative to the list can be checked.
    lista.move(40, 30);
    lista.load_sg1(0, 1, 1, false);
    const int row = static_cast<int>(pageIds(lista).indexOf(3));
    ASSERT_GE(row, 0);
    lista.sg1->setCurrentCell(row, 0);
    struct {
        QString caption;
        QPoint pos;
        QString nome;
        bool editable = false;
    } seen;
    // The editor is modal: this body runs inside its loop, notes what it shows, types a padded
    // name, clears the status and confirms, and sg1DblClick returns only after it closes.
    QTimer::singleShot(0, [&seen] {
        auto* e = qobject_cast<TfCadClassCarg*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        seen.caption = e->windowTitle();
        seen.pos = e->pos();
        seen.nome = e->ed_DS_CLASSIFICACAO->text();
        seen.editable = e->btn_Confirma->isEnabled() && e->ed_DS_CLASSIFICACAO->isEnabled();
        e->ed_DS_CLASSIFICACAO->setText(QStringLiteral("  Plásticos  "));
        e->cb_OP_STATUS->setChecked(false);
        e->btn_Confirma->click();
    });
    lista.sg1DblClick();
    EXPECT_EQ(seen.caption, QStringLiteral("EDITAR CLASSIFICAÇÃO DE CARGA"));
    // The editor opens offset (33, 119) from the list, so (40, 30) becomes (73, 149).
    EXPECT_EQ(seen.pos, QPoint(40 + 33, 30 + 119));
    EXPECT_EQ(seen.nome, QStringLiteral("Classe B - Plásticos e papéis"));
    EXPECT_TRUE(seen.editable);

    // The name goes out trimmed, with status 0 for the unchecked box.
    expectOneStore(3, "Plásticos", 0);
    // The local row takes the new name and status; its added time stays.
    EXPECT_TRUE(localRow(3).startsWith(QStringLiteral("Plásticos|0|2024-02-01 09:00:00"))) << localRow(3).toStdString();
    // The class went inactive: it left the active list, whose selection
    // stays on the row number it had.
    EXPECT_FALSE(pageIds(lista).contains(3));
    // The reload keeps the row number, not the class, selected.
    EXPECT_EQ(lista.sg1->currentRow(), row);
    EXPECT_EQ(lista.lbl_msg->text(), QStringLiteral("CLASSIFICAÇÃO ALTERADA COM SUCESSO"));
    EXPECT_EQ(lista.messageLine()->color(), MessageLine::successColor());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ClassCarga, TheLocalNameIsTheTypedOneWhateverTheReplyHolds)
{
    auto editor = editorOf(4);
    // A reply whose name differs from the one about to be typed.
    standin().script(kCad, json::array({{{"kind", "raw"},
                                         {"text", "{\"ID_ERRO\": 0, \"DS_ERRO\": \"\", \"ID_CLASS_CARGA\": 4, "
                                                  "\"DS_CLASS_CARGA\": \"OUTRO NOME\", \"OP_STATUS\": 1, "
                                                  "\"DT_ADD\": \"2024-02-01 09:00:00\", \"DT_UPDATE\": \"2024-07-01 10:11:12\"}"}}}));
    editor->ed_DS_CLASSIFICACAO->setText(QStringLiteral(" Sucata metálica "));
    editor->btn_Confirma->click();
    EXPECT_TRUE(editor->gravou);
    EXPECT_FALSE(editor->isVisible());
    // Locally the name is the typed one, trimmed, while both timestamps come from the reply.
    EXPECT_EQ(localRow(4), QStringLiteral("Sucata metálica|1|2024-02-01 09:00:00.0000|2024-07-01 10:11:12.0000"));
}

TEST_F(ClassCarga, ARefusedInvalidOrEmptyStoreWritesNothing)
{
    // A null reply leaves the service answering as it normally does; each case expects either a
    // message-line text or an error-box text, and the other is empty.
    struct Case {
        const char* name;
        json reply;        // null: the real service
        const char* nome;
        bool offline;
        const char* message; // on the message line
        const char* box;     // in the error box
    };
    // A blank name off line gets the connection message, so being off line is checked before the
    // name. The real service refuses the lower-case name as one already in use. Replies that fail
    // to parse, lack a key or hold unreadable timestamps go to the error box instead of the
    // message line.
    const Case cases[] = {
        {"blank name", nullptr, "   ", false, "Informe o nome para a classificação", ""},
        {"blank name off line", nullptr, "   ", true, "Falha ao gravar (sem conexão web)", ""},
        {"off line", nullptr, "Vidro", true, "Falha ao gravar (sem conexão web)", ""},
        {"empty", {{"kind", "empty"}}, "Vidro", false, "ERRO AO GRAVAR", ""},
        {"blanks", {{"kind", "blanks"}}, "Vidro", false, "ERRO AO GRAVAR", ""},
        {"closed", {{"kind", "close"}}, "Vidro", false, "ERRO AO GRAVAR", ""},
        {"ID_ERRO", {{"kind", "error"}, {"id_erro", 9}, {"ds_erro", "Unidade bloqueada"}}, "Vidro", false,
         "Unidade bloqueada", ""},
        {"HTTP 500", {{"kind", "status"}, {"status", 500}, {"ds_erro", "Falha interna"}}, "Vidro", false,
         "Falha interna", ""},
        {"refused by the service", nullptr, "classe a - entulho", false, "Já existe uma classificação com este nome", ""},
        {"invalid JSON", {{"kind", "invalid"}}, "Vidro", false, "", "parse"},
        {"missing key", {{"kind", "raw"}, {"text", "{\"ID_ERRO\": 0, \"DS_ERRO\": \"\", \"ID_CLASS_CARGA\": 4}"}},
         "Vidro", false, "", "not found"},
        {"bad timestamp", {{"kind", "raw"}, {"text", "{\"ID_ERRO\": 0, \"DS_ERRO\": \"\", \"ID_CLASS_CARGA\": 4, "
                                                     "\"OP_STATUS\": 1, \"DT_ADD\": \"ontem\", \"DT_UPDATE\": \"hoje\"}"}},
         "Vidro", false, "", "ontem"},
    };
    const QString antes = localTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests and scripts of the case before are cleared, so bodies and scripts start fresh.
        standin().reset();
        prompts.errors.clear();
        // Opened while still on line, so the editor holds an editable document and the failure
        // comes at the store.
        auto editor = editorOf(4);
        if (c.offline)
            goOffline();
        if (!c.reply.is_null())
            standin().script(kCad, json::array({c.reply}));
        editor->ed_DS_CLASSIFICACAO->setText(QString::fromUtf8(c.nome));
        editor->btn_Confirma->click();
        // Every failure keeps the editor open with what was typed and Confirma enabled again.
        EXPECT_FALSE(editor->gravou);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->btn_Confirma->isEnabled()) << "enabled again whatever failed";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(editor->ed_DS_CLASSIFICACAO->text(), QString::fromUtf8(c.nome)) << "everything as typed";
        if (*c.message) {
            EXPECT_EQ(editor->lbl_msg->text(), QString::fromUtf8(c.message));
            EXPECT_EQ(editor->messageLine()->color(), MessageLine::errorColor());
            // A failure on the message line starts Timer1 and opens no box.
            EXPECT_TRUE(editor->Timer1->isActive());
            EXPECT_TRUE(prompts.errors.isEmpty());
        } else {
            ASSERT_EQ(prompts.errors.size(), 1);
            EXPECT_TRUE(prompts.errors[0].contains(QString::fromUtf8(c.box), Qt::CaseInsensitive))
                << prompts.errors[0].toStdString();
        }
        // No failure, from the service or from its reply, leaves a local change.
        EXPECT_EQ(localTable(), antes) << "nothing written";
        // After the message the orange notice (none here) and the pointer come back.
        fireTimer(editor->Timer1);
        EXPECT_FALSE(editor->messageLine()->isShown());
    }
    // No failed store, including those the service answered, left a new class at the service.
    EXPECT_EQ(serviceRows().size(), 6u) << "the service kept no new class";
}

TEST_F(ClassCarga, NewClassFromTheListIsActiveAndTakesTheServicesId)
{
    TfCadClassCargs lista;
    lista.load_sg1(0, 1, 1, false);
    // On line, adding is open from both the button and the menu.
    EXPECT_TRUE(lista.btn_add->isEnabled());
    EXPECT_TRUE(lista.mnu_arq_add->isEnabled());
    struct {
        QString caption, id;
        bool ativa = false, statusEnabled = true;
    } seen;
    QTimer::singleShot(0, [&seen] {
        auto* e = qobject_cast<TfCadClassCarg*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        seen.caption = e->windowTitle();
        seen.id = e->st_ID->text();
        seen.ativa = e->cb_OP_STATUS->isChecked();
        // A new class starts active, its status box locked and no id shown.
        seen.statusEnabled = e->cb_OP_STATUS->isEnabled();
        e->ed_DS_CLASSIFICACAO->setText(QStringLiteral("  Classe E - Vidro  "));
        e->btn_Confirma->click();
    });
    lista.mnu_arq_add->trigger();
    EXPECT_EQ(seen.caption, QStringLiteral("CADASTRAR NOVA CLASSIFICAÇÃO DE CARGA"));
    EXPECT_TRUE(seen.id.isEmpty());
    EXPECT_TRUE(seen.ativa);
    EXPECT_FALSE(seen.statusEnabled);
    // Sent with id 0; the service gives the new class id 7, and the list reloads selecting it.
    expectOneStore(0, "Classe E - Vidro", 1);
    EXPECT_TRUE(localRow(7).startsWith(QStringLiteral("Classe E - Vidro|1|"))) << localRow(7).toStdString();
    EXPECT_EQ(lista.idSelecionado(), 7) << "the list reloads on the new class";
    EXPECT_EQ(lista.lbl_msg->text(), QStringLiteral("CLASSIFICAÇÃO CADASTRADA COM SUCESSO"));
    EXPECT_EQ(lista.messageLine()->color(), MessageLine::successColor());
}

TEST_F(ClassCarga, AddingWithoutTheWebServiceIsRefusedAndTheHourglassWaitsForTheMessage)
{
    goOffline();
    TfCadClassCargs lista;
    lista.load_sg1(0, 1, 1, false);
    bool opened = false;
    closeNextModal(opened);
    // Off line the add is refused before any editor opens or any store is sent.
    lista.btn_add->click();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(lista.lbl_msg->text(), QStringLiteral("ERRO! Sem conexão web."));
    EXPECT_EQ(lista.messageLine()->color(), MessageLine::errorColor());
    // The busy pointer stays until the message timer ends, and goes with it.
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    fireTimer(lista.Timer1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(lista.messageLine()->isShown());
    EXPECT_TRUE(standin().requests(kCad).empty());
}

// Closed before its message ends, the list takes its hourglass with it.
TEST_F(ClassCarga, ClosingTheListBeforeTheMessageEndsPutsThePointerBack)
{
    goOffline();
    TfCadClassCargs lista;
    lista.load_sg1(0, 1, 1, false);
    lista.show();
    bool opened = false;
    closeNextModal(opened);
    lista.btn_add->click();
    lista.btn_add->click(); // refused twice: still one hourglass of the list's own
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(lista.lbl_msg->text(), QStringLiteral("ERRO! Sem conexão web."));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    {
        // Work elsewhere that shows its own hourglass keeps it.
        HourglassGuard outra;
        // Closing the list removes only the pointer it set; the guard's own stays until its scope
        // ends.
        lista.btn_close->click();
        EXPECT_FALSE(lista.isVisible());
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    // With the guard gone, no override pointer is left.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ClassCarga, AStoreRetriedAfterAFailedLocalWriteKeepsOneRecordAtTheService)
{
    // A trigger that raises on every insert or update makes the local write fail after the service
    // has accepted the store.
    db->exec(QStringLiteral("CREATE EXCEPTION E_FALHA_LOCAL 'Gravacao local recusada'"));
    db->exec(QStringLiteral("CREATE TRIGGER T_FALHA_LOCAL FOR CLASS_CARGA BEFORE INSERT OR UPDATE AS "
                            "BEGIN EXCEPTION E_FALHA_LOCAL; END"));
    TfCadClassCarg editor;
    editor.preparaNovo();
    editor.show();
    editor.ed_DS_CLASSIFICACAO->setText(QStringLiteral("Classe E - Vidro"));
    editor.btn_Confirma->click();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("Gravacao local recusada"))) << prompts.errors[0].toStdString();
    EXPECT_FALSE(editor.gravou);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.btn_Confirma->isEnabled());
    // The id the service gave is kept though the local write failed, and no local row was made.
    EXPECT_EQ(editor.id_registro, 7) << "the id of the accepted reply, taken before the local write";
    EXPECT_TRUE(localRow(7).isEmpty());

    db->exec(QStringLiteral("DROP TRIGGER T_FALHA_LOCAL"));
    // With the trigger gone, the same Confirma is pressed again.
    editor.btn_Confirma->click();
    EXPECT_TRUE(editor.gravou);
    const auto sent = bodies(kCad);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["ID_CLASS_CARGA"], 0);
    // The retry sends id 7, so the service updates the record it made instead of adding a second:
    // seven rows, one with this name.
    EXPECT_EQ(sent[1]["ID_CLASS_CARGA"], 7) << "the retry updates the record the service made";
    int vidros = 0;
    for (const json& r : serviceRows())
        vidros += r["ds_class_carga"] == "Classe E - Vidro" ? 1 : 0;
    EXPECT_EQ(vidros, 1);
    EXPECT_EQ(serviceRows().size(), 7u);
    EXPECT_TRUE(localRow(7).startsWith(QStringLiteral("Classe E - Vidro|1|")));
}

TEST_F(ClassCarga, EscClosesTheEditorWithoutStoring)
{
    auto editor = editorOf(2);
    editor->ed_DS_CLASSIFICACAO->setText(QStringLiteral("Outra"));
    // Escape closes the editor with no store sent and the local row unchanged.
    pressKey(editor->ed_DS_CLASSIFICACAO, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->gravou);
    EXPECT_TRUE(standin().requests(kCad).empty());
    EXPECT_TRUE(localRow(2).startsWith(QStringLiteral("Classe B - Madeira|")));
}

TEST_F(ClassCarga, ADocumentMissingAKeyIsReportedByTheGeneralErrorBox)
{
    // A lookup reply without OP_STATUS.
    standin().script(kBusca, json::array({{{"kind", "raw"},
                                           {"text", "{\"ID_ERRO\": 0, \"DS_ERRO\": \"\", \"ID_CLASS_CARGA\": 2, "
                                                    "\"DS_CLASS_CARGA\": \"Madeira\", \"OP_OFFLINE\": 0}"}}}));
    TfCadClassCargs lista;
    lista.load_sg1(0, 1, 1, false);
    bool opened = false;
    closeNextModal(opened);
    // Through runGuarded, the failure to read the document reaches the general error box, which
    // names the missing key; no editor opens.
    runGuarded([&lista] { lista.sg1DblClick(); });
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("OP_STATUS"))) << prompts.errors[0].toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
