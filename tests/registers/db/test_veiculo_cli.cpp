/*
 * Exercises the vehicle editor TfCadVeiculoCli and its list TfCadVeiculosCli against a database
 * fixture and a scripted web service reached through three endpoints: lookup by id, plate check
 * and store. The VeiculoCli fixture flattens local vehicle and link rows into comparable strings,
 * opens editors the way the list or the plate check does, and queues an answer for the client pick
 * dialog before the call that opens it. Tests drive the widgets directly, then compare the request
 * bodies recorded per endpoint, the local vehicle, brand, model and link rows, and the editor's
 * message line. Failure tests snapshot the whole state with everything() first and compare it
 * afterwards to show that nothing was written.
 */
#include "list_support.h"
#include "register_web_test.h"
#include "registers/u_fcadclim3.h"
#include "registers/u_fcadclis.h"
#include "registers/u_fcadveiculocli.h"
#include "registers/u_fcadveiculoscli.h"
#include "registers/u_fselect.h"
#include "registers/veiculo_cli_store.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Endpoint of the lookup by id that opening an online document sends once; bodies() and
// standin().requests() are keyed by these paths, so each test counts requests per endpoint.
const QString kBusca = QStringLiteral("/ws/buscaVeiculoCli.php");
// Endpoint of the plate check that the first stage's confirm button sends; a refused plate never
// reaches it.
const QString kPre = QStringLiteral("/ws/preCadVeiculoCli.php");
// Endpoint of the store that the second stage's confirm button sends; its reply decides which ids
// and links are written locally.
const QString kCad = QStringLiteral("/ws/cadVeiculoCli.php");

// Collects the text of every item of a combo box in index order, so a whole list can be compared
// at once; an empty box gives an empty list.
QStringList itens(const QComboBox* c)
{
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t.append(c->itemText(i));
    return t;
}

// Collects the column-0 text of every row of a grid in row order; every row must hold an item in
// column 0, since item(r, 0) is dereferenced directly.
QStringList linhas(const QTableWidget* g)
{
    QStringList t;
    for (int r = 0; r < g->rowCount(); ++r)
        t.append(g->item(r, 0)->text());
    return t;
}

// The demo yard on a fresh database, its web service the stand-in holding
// the demo unit's seven vehicles with their brands, models and links.
class VeiculoCli : public RegisterWebTest {
protected:
    // The local vehicle as "plate|class|model|colour|driver|year|year|notes|status".
    QString localVehicle(int id)
    {
        // Nulls become "<null>" and missing years -1, so a null field can be told from an empty
        // one; vehicle 8 after the first store reads "GHI-4J56|6|9|Branco|<null>|-1|-1|<null>|1".
        // An id with no row yields an empty string, which a later test relies on.
        return db->scalar(QStringLiteral("SELECT DS_PLACAS || '|' || ID_VEICULOCLI_CLASS || '|' || ID_VEICULOCLI_MODELO "
                                         "|| '|' || COALESCE(DS_COR, '<null>') || '|' || COALESCE(NM_MOTORISTA, "
                                         "'<null>') || '|' || COALESCE(NR_ANOFAB, -1) || '|' || COALESCE(NR_ANOMOD, "
                                         "-1) || '|' || COALESCE(DS_OBSERVACOES, '<null>') || '|' || OP_STATUS FROM "
                                         "VEICULOCLI WHERE ID_VEICULOCLI = %1")
                              .arg(id));
    }
    // The links of a vehicle as "link=client;...", by link id.
    QString localLinks(int id)
    {
        // The ordered subquery makes LIST join the pairs in link-id order, so vehicle 2 with an
        // added link reads "2=5;9=2"; a vehicle with no links yields an empty string.
        return db->scalar(QStringLiteral("SELECT LIST(ID_VEICULOCLI_CLIFOR || '=' || ID_CLIFOR, ';') FROM (SELECT * FROM "
                                         "VEICULOCLI_CLIFOR WHERE ID_VEICULOCLI = %1 ORDER BY ID_VEICULOCLI_CLIFOR)")
                              .arg(id));
    }
    // Every link in the table as "link=vehicle/client" by link id, so "9=5/2" is link 9 joining
    // vehicle 5 to client 2; used to show that other vehicles' links are untouched.
    QString everyLink() { return db->scalar(QStringLiteral("SELECT LIST(ID_VEICULOCLI_CLIFOR || '=' || ID_VEICULOCLI || '/' || ID_CLIFOR, ';') FROM (SELECT * FROM VEICULOCLI_CLIFOR ORDER BY 1)")); }
    // Snapshot of links, vehicles, brands and models joined with '#'; within each section a row's
    // fields are concatenated with no separator, so the string only serves to compare a before and
    // an after.
    QString everything()
    {
        return everyLink() + QStringLiteral("#")
               + db->scalar(QStringLiteral("SELECT LIST(ID_VEICULOCLI || DS_PLACAS || ID_VEICULOCLI_MODELO || "
                                           "COALESCE(DS_COR, '') || OP_STATUS, ';') FROM VEICULOCLI"))
               + QStringLiteral("#")
               + db->scalar(QStringLiteral("SELECT LIST(ID_VEICULOCLI_MARCA || NM_VEICULOCLI_MARCA, ';') FROM VEICULOCLI_MARCA"))
               + QStringLiteral("#")
               + db->scalar(QStringLiteral("SELECT LIST(ID_VEICULOCLI_MODELO || NM_VEICULOCLI_MODELO, ';') FROM VEICULOCLI_MODELO"));
    }

    // Opens the editor from the document that the list's criou_txt_json_2open_veiculocli builds
    // for the id; online that costs one lookup request, offline it reads the local rows.
    std::unique_ptr<TfCadVeiculoCli> editorOf(int id)
    {
        return editorFrom<TfCadVeiculoCli>(&TfCadVeiculosCli::criou_txt_json_2open_veiculocli, id, 1);
    }

    // An editor for a new vehicle after its plate check.
    std::unique_ptr<TfCadVeiculoCli> newVehicle(const QString& placa)
    {
        // Mode 1 and preparaNovo put the editor into its first stage, plate field only, before it
        // is shown.
        auto editor = std::make_unique<TfCadVeiculoCli>();
        editor->modo_tela = 1;
        editor->preparaNovo();
        editor->show();
        editor->ed_DS_PLACAS->setText(placa);
        // Runs the plate check: an accepted plate leaves the editor in its second stage with
        // pn_body visible, a refused one keeps the first stage, so callers check pn_body before
        // going on.
        editor->btn_Confirma->click();
        return editor;
    }

    // Picks the row of client `id` in the pick dialog that opens next (0:
    // asks for a new client), noting the rows it offered.
    static void pickClient(int id, QStringList* offered = nullptr)
    {
        // A zero-delay timer runs only once the event loop spins, which first happens inside the
        // modal dialog's own loop, so this must be called right before the call that opens the
        // dialog; the ASSERT only leaves the lambda.
        QTimer::singleShot(0, [id, offered] {
            auto* d = qobject_cast<TfSelect*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            if (offered)
                *offered = d->linhasVisiveis();
            // Zero means the dialog's add-client command, which opens a new-client editor instead
            // of picking a row.
            if (id == 0) {
                d->mnu_opt_addClick();
                return;
            }
            // The dialog lists ids padded to six digits, so the filter uses the same form: id 3
            // becomes "000003".
            d->filtro1->setText(QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')));
            d->btn_ConfirmaClick();
        });
    }
};

TEST_F(VeiculoCli, OnLineDocumentOpensTheEditorWithItsLinks)
{
    // Online, the editor fills from the lookup reply for vehicle 5.
    auto editor = editorOf(5);
    EXPECT_EQ(editor->st_ID->text(), QStringLiteral("000005"));
    EXPECT_EQ(editor->ed_DS_PLACAS->text(), QStringLiteral("MNO-9012"));
    EXPECT_EQ(editor->ed_ID_CATEGORIA->currentText(), QStringLiteral("Caminhão"));
    // The class list holds only the classes of the vehicle's category, in that category's order.
    EXPECT_EQ(itens(editor->ed_ID_CLASSIFICACAO),
              (QStringList{"Toco", "Truck", "Basculante", "Carreta", "Poliguindaste"}));
    EXPECT_EQ(editor->ed_ID_CLASSIFICACAO->currentText(), QStringLiteral("Poliguindaste"));
    EXPECT_EQ(itens(editor->cb_MARCA), (QStringList{"Fiat", "Ford", "Mercedes-Benz", "Volkswagen", "Volvo"}));
    EXPECT_EQ(editor->cb_MARCA->currentText(), QStringLiteral("Ford"));
    EXPECT_EQ(editor->cb_MODELO->currentText(), QStringLiteral("Cargo 1719"));
    EXPECT_EQ(editor->ed_DS_COR->text(), QStringLiteral("Azul"));
    EXPECT_EQ(editor->ed_NR_ANOFAB->text(), QStringLiteral("2016"));
    EXPECT_EQ(editor->ed_NM_MOTORISTA->text(), QStringLiteral("Antônio Carlos Mendes"));
    EXPECT_TRUE(editor->cb_OP_STATUS->isChecked());
    EXPECT_EQ(linhas(editor->sgC),
              (QStringList{"Caçambas São Jorge Transportes Ltda", "Construtora Horizonte Azul Ltda"}));
    // 655 by 395 is the second-stage size, the one with the clients panel; the first stage is
    // smaller.
    EXPECT_EQ(editor->width(), 655);
    EXPECT_EQ(editor->height(), 395);
    EXPECT_TRUE(editor->btn_Confirma->isEnabled());
    EXPECT_TRUE(editor->avisoPermanente().isEmpty());
    // Opening costs exactly one lookup, carrying the requested id.
    const auto sent = bodies(kBusca);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["ID_VEICULOCLI"], 5);
}

TEST_F(VeiculoCli, OffLineDocumentComesFromTheLocalRowsAndOpensReadOnly)
{
    // From here the document is built from the local rows and no lookup is sent.
    goOffline();
    TfCadVeiculosCli lista;
    ASSERT_TRUE(lista.criou_txt_json_2open_veiculocli(5));
    // The offline document carries OP_OFFLINE 1, years as strings and the links under VEICS with
    // the client names.
    EXPECT_EQ(lista.txt_json_reg.toStdString(),
              R"({"ID_VEICULOCLI":5,"DS_PLACAS":"MNO-9012","ID_VEICULOCLI_CATEG":1,"ID_VEICULOCLI_CLASS":5,)"
              R"("NM_VEICULOCLI_MARCA":"Ford","NM_VEICULOCLI_MODELO":"Cargo 1719","DS_COR":"Azul",)"
              R"("NM_MOTORISTA":"Antônio Carlos Mendes","NR_ANOFAB":"2016","NR_ANOMOD":"2016","DS_OBSERVACOES":"",)"
              R"("OP_STATUS":1,"OP_OFFLINE":1,"VEICS":[{"ID_VEICULOCLI_CLIFOR":5,"ID_CLIFOR":5,)"
              R"("NM_CLIFOR":"Caçambas São Jorge Transportes Ltda"},{"ID_VEICULOCLI_CLIFOR":6,"ID_CLIFOR":4,)"
              R"("NM_CLIFOR":"Construtora Horizonte Azul Ltda"}]})");
    // An id without a row: zeros, empty texts and no links.
    ASSERT_TRUE(lista.criou_txt_json_2open_veiculocli(999));
    // With no row for 999 the document keeps the same keys with zeros and empty strings and leaves
    // VEICS out.
    EXPECT_EQ(lista.txt_json_reg.toStdString(),
              R"({"ID_VEICULOCLI":0,"DS_PLACAS":"","ID_VEICULOCLI_CATEG":0,"ID_VEICULOCLI_CLASS":0,)"
              R"("NM_VEICULOCLI_MARCA":"","NM_VEICULOCLI_MODELO":"","DS_COR":"","NM_MOTORISTA":"","NR_ANOFAB":"",)"
              R"("NR_ANOMOD":"","DS_OBSERVACOES":"","OP_STATUS":0,"OP_OFFLINE":1})");
    EXPECT_TRUE(standin().requests(kBusca).empty());

    auto editor = editorOf(5);
    // Every input, the grid, the add button and confirm are disabled offline; the object name is
    // printed to tell which one failed.
    for (QWidget* w : std::initializer_list<QWidget*>{editor->btn_Confirma, editor->ed_DS_PLACAS, editor->ed_ID_CATEGORIA,
                                                      editor->ed_ID_CLASSIFICACAO, editor->cb_OP_STATUS, editor->cb_MARCA,
                                                      editor->cb_MODELO, editor->ed_DS_COR, editor->ed_NM_MOTORISTA,
                                                      editor->ed_NR_ANOFAB, editor->ed_NR_ANOMOD,
                                                      editor->ed_DS_OBSERVACOES, editor->sgC, editor->btn_add})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(editor->mnu_opt_add->isEnabled());
    EXPECT_EQ(editor->lbl_msg->text(), QStringLiteral("MODO OFF-LINE (somente leitura)."));
    // The offline notice uses an orange colour, not the error colour that the failure tests
    // expect.
    EXPECT_EQ(editor->messageLine()->color(), QColor(255, 128, 64));
    EXPECT_EQ(editor->sgC->rowCount(), 2);
    // Linking a client does nothing in a read-only editor.
    bool opened = false;
    // If the add command did open a modal dialog, this queued lambda notes it and closes it, so
    // the test can neither hang nor miss it.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    editor->mnu_opt_addClick();
    // Runs the queued lambda after the call returns, in case no dialog opened to run it.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(VeiculoCli, ANewVehicleEditorIsNotReadOnlyAfterAnOffLineOne)
{
    goOffline();
    // An offline editor is opened first so that its read-only state has the chance to leak into
    // the next editor.
    auto leitura = editorOf(2);
    ASSERT_FALSE(leitura->btn_Confirma->isEnabled());
    standin().reset();

    // The new editor is made online again, so the plate check succeeds and the second stage opens.
    auto editor = newVehicle(QStringLiteral("GHI-4J56"));
    ASSERT_TRUE(editor->pn_body->isVisible());
    QStringList offered;
    pickClient(3, &offered);
    editor->mnu_opt_addClick();
    // A non-empty offered list shows that the pick dialog really opened.
    EXPECT_FALSE(offered.isEmpty()) << "the pick dialog opened";
    EXPECT_EQ(linhas(editor->sgC), QStringList{"Maria da Conceição Araújo"});
}

TEST_F(VeiculoCli, UnknownPlateOpensABlankEditorThatStoresANewVehicle)
{
    auto editor = std::make_unique<TfCadVeiculoCli>();
    editor->modo_tela = 1;
    editor->preparaNovo();
    editor->show();
    // 420 by 142 is the first-stage size: plate and confirm only, body and status hidden.
    EXPECT_EQ(editor->size(), QSize(420, 142));
    EXPECT_FALSE(editor->pn_body->isVisible());
    EXPECT_FALSE(editor->cb_OP_STATUS->isVisible());
    EXPECT_EQ(editor->btn_Confirma->text(), QStringLiteral("Continu&ar..."));

    // A plate of 7 characters is refused before any request.
    editor->ed_DS_PLACAS->setText(QStringLiteral("GHI-4J5"));
    editor->btn_Confirma->click();
    EXPECT_EQ(editor->lbl_msg->text(), QStringLiteral("PLACA INVÁLIDA"));
    EXPECT_TRUE(editor->lbl_msg->font().bold());
    EXPECT_EQ(editor->messageLine()->color(), MessageLine::errorColor());
    EXPECT_TRUE(standin().requests(kPre).empty());
    EXPECT_FALSE(editor->pn_body->isVisible());

    // Eight characters pass the local check and go to the plate check.
    editor->ed_DS_PLACAS->setText(QStringLiteral("GHI-4J56"));
    editor->btn_Confirma->click();
    const auto pre = bodies(kPre);
    ASSERT_EQ(pre.size(), 1u);
    EXPECT_EQ(pre[0]["DS_PLACAS"], "GHI-4J56");
    // An unknown plate leaves id_registro at 0, so the later store sends 0 and the service assigns
    // the id.
    EXPECT_EQ(editor->id_registro, 0);
    EXPECT_TRUE(editor->pn_body->isVisible());
    EXPECT_TRUE(editor->cb_OP_STATUS->isVisible());
    EXPECT_TRUE(editor->cb_OP_STATUS->isChecked());
    // A new vehicle is always active, so its status box is checked and locked; a known plate
    // leaves it enabled.
    EXPECT_FALSE(editor->cb_OP_STATUS->isEnabled());
    EXPECT_EQ(editor->ed_ID_CATEGORIA->currentIndex(), -1);
    EXPECT_EQ(editor->ed_ID_CLASSIFICACAO->count(), 0);
    EXPECT_EQ(editor->cb_MARCA->currentIndex(), -1);
    EXPECT_EQ(editor->btn_Confirma->text(), QStringLiteral("Grav&ar"));
    EXPECT_EQ(editor->width(), 655);
    EXPECT_EQ(editor->minimumHeight(), 395);
    EXPECT_FALSE(editor->lbl_msg->isVisible());
    // A 200 ms timer disables the plate field once the second stage opens; fireTimer runs it at
    // once instead of waiting.
    EXPECT_TRUE(editor->tmr_disabla_placa->isActive());
    EXPECT_EQ(editor->tmr_disabla_placa->interval(), 200);
    fireTimer(editor->tmr_disabla_placa);
    EXPECT_FALSE(editor->ed_DS_PLACAS->isEnabled());

    // A brand and a model nobody has typed before, blank years.
    editor->ed_ID_CATEGORIA->setEditText(QStringLiteral("Utilitário"));
    editor->ed_ID_CATEGORIAEditingDone();
    EXPECT_EQ(editor->ed_ID_CLASSIFICACAO->currentText(), QStringLiteral("Caminhonete"));
    // The brand is typed with spaces around it and is new, so no models load for it.
    editor->cb_MARCA->setEditText(QStringLiteral("  Renault "));
    editor->cb_MARCAEditingDone();
    EXPECT_EQ(editor->cb_MODELO->count(), 0);
    editor->cb_MODELO->setEditText(QStringLiteral("Master"));
    editor->ed_DS_COR->setText(QStringLiteral(" Branco "));
    // Links client 2 through the pick dialog before storing.
    pickClient(2);
    editor->mnu_opt_addClick();
    editor->btn_Confirma->click();
    // gravou is set only by a successful store, which also hides the editor.
    ASSERT_TRUE(editor->gravou) << editor->lbl_msg->text().toStdString();
    EXPECT_FALSE(editor->isVisible());

    const auto sent = bodies(kCad);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> keys;
    // The keys are collected in the order the body holds them, so the comparison also checks their
    // order: the station identity first and CLIFORS last.
    for (const auto& [k, v] : sent[0].items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ID_UNIDADE", "CD_KEY_UNIDADE", "ID_UNIDADE_ESTACAO",
                                              "CD_KEY_UNIDADE_ESTACAO", "ID_ESTACAO", "ID_VEICULOCLI", "DS_PLACAS",
                                              "ID_VEICULOCLI_CLASS", "DS_MARCA", "DS_MODELO", "DS_COR", "NR_ANOFAB",
                                              "NR_ANOMOD", "NM_MOTORISTA", "DS_OBSERVACOES", "OP_STATUS", "CLIFORS"}));
    EXPECT_EQ(sent[0]["ID_VEICULOCLI"], 0);
    EXPECT_EQ(sent[0]["ID_VEICULOCLI_CLASS"], 6);
    // Leading and trailing spaces are trimmed before sending: "  Renault " goes out as "Renault".
    EXPECT_EQ(sent[0]["DS_MARCA"], "Renault");
    // A blank year is sent as an empty string, not as zero.
    EXPECT_EQ(sent[0]["NR_ANOFAB"], "");
    EXPECT_EQ(sent[0]["OP_STATUS"], 1);
    // A link made in the editor goes out with link id 0, leaving the id to the service.
    EXPECT_EQ(sent[0]["CLIFORS"], ordered_json::parse(R"([{"ID_VEICULOCLI_CLIFOR":0,"ID_CLIFOR":2}])"));

    // The id the service assigned is taken back into the editor.
    EXPECT_EQ(editor->id_registro, 8);
    // The local row keeps the service's class and model ids, the trimmed colour, and nulls for the
    // fields left blank.
    EXPECT_EQ(localVehicle(8), QStringLiteral("GHI-4J56|6|9|Branco|<null>|-1|-1|<null>|1"));
    // The new brand and its model are stored locally under the ids of the reply: brand 6 and model
    // 9 of brand 6.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_VEICULOCLI_MARCA FROM VEICULOCLI_MARCA WHERE ID_VEICULOCLI_MARCA = 6")),
              QStringLiteral("Renault"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_VEICULOCLI_MARCA || NM_VEICULOCLI_MODELO FROM VEICULOCLI_MODELO "
                                        "WHERE ID_VEICULOCLI_MODELO = 9")),
              QStringLiteral("6Master"));
    // The new link is written with the link id of the reply.
    EXPECT_EQ(localLinks(8), QStringLiteral("9=2"));

    // The service knows the plate from now on.
    auto again = newVehicle(QStringLiteral("GHI-4J56"));
    EXPECT_EQ(again->id_registro, 8);
    EXPECT_EQ(again->cb_MARCA->currentText(), QStringLiteral("Renault"));
}

// The service takes a brand and a model typed in another case for those it
// holds and answers with their ids: the station keeps those rows as they are
// named, as the service does, and the model's other vehicles show it as before.
TEST_F(VeiculoCli, ACaseVariantOfAKnownBrandAndModelRenamesNothing)
{
    // Resolves a plate to "brand/model" through the model and brand tables, so both vehicles can
    // be compared by names.
    const QString modeloDe = QStringLiteral(
        "SELECT VMA.NM_VEICULOCLI_MARCA || '/' || VMO.NM_VEICULOCLI_MODELO FROM VEICULOCLI V "
        "JOIN VEICULOCLI_MODELO VMO ON VMO.ID_VEICULOCLI_MODELO = V.ID_VEICULOCLI_MODELO "
        "JOIN VEICULOCLI_MARCA VMA ON VMA.ID_VEICULOCLI_MARCA = VMO.ID_VEICULOCLI_MARCA "
        "WHERE V.DS_PLACAS = '%1'");
    ASSERT_EQ(db->scalar(modeloDe.arg(QStringLiteral("MNO-9012"))), QStringLiteral("Ford/Cargo 1719"));
    auto editor = newVehicle(QStringLiteral("GHA-1B23"));
    ASSERT_TRUE(editor->pn_body->isVisible());
    editor->ed_ID_CATEGORIA->setEditText(QStringLiteral("Caminhão"));
    editor->ed_ID_CATEGORIAEditingDone();
    editor->ed_ID_CLASSIFICACAO->setEditText(QStringLiteral("Basculante"));
    // Brand and model are typed in lower case, matching names already held except for case.
    editor->cb_MARCA->setEditText(QStringLiteral("ford"));
    editor->cb_MARCAEditingDone();
    editor->cb_MODELO->setEditText(QStringLiteral("cargo 1719"));
    editor->btn_Confirma->click();
    ASSERT_TRUE(editor->gravou) << editor->lbl_msg->text().toStdString();

    // The body carries the brand as typed; matching it to the held brand happens on the service
    // side.
    EXPECT_EQ(bodies(kCad).back()["DS_MARCA"], "ford") << "sent as typed";
    // The new vehicle points at the rows already held, so both plates resolve to the same names.
    EXPECT_EQ(db->scalar(modeloDe.arg(QStringLiteral("GHA-1B23"))), QStringLiteral("Ford/Cargo 1719"));
    EXPECT_EQ(db->scalar(modeloDe.arg(QStringLiteral("MNO-9012"))), QStringLiteral("Ford/Cargo 1719"));
    // No lower-case brand row is added locally, nor in the service's brand and model tables
    // checked below.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM VEICULOCLI_MARCA WHERE NM_VEICULOCLI_MARCA = 'ford'")),
              QStringLiteral("0"));
    for (const json& marca : standin().rows(QStringLiteral("veiculos_marcas")))
        EXPECT_NE(marca["nm_veiculocli_marca"], "ford");
    for (const json& modelo : standin().rows(QStringLiteral("veiculos_modelos")))
        EXPECT_NE(modelo["nm_veiculocli_modelo"], "cargo 1719");
}

// A client linked in the first stage, before the plate is checked, stays
// linked when the service knows the plate: it is sent beside the vehicle's
// own links and kept by the station; one the vehicle already has is not
// linked twice.
TEST_F(VeiculoCli, AClientLinkedBeforeAKnownPlateIsKeptAndSent)
{
    auto editor = std::make_unique<TfCadVeiculoCli>();
    editor->modo_tela = 1;
    editor->preparaNovo();
    editor->show();
    for (const int cliente : {2, 5}) {
        // Alt+N reaches the editor only while it is the active window, so each round waits for
        // activation before the key press.
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get(), kEventCapMs));
        // Queued before the key press, whose shortcut opens the pick dialog.
        pickClient(cliente);
        QTest::keyClick(editor.get(), Qt::Key_N, Qt::AltModifier);
    }
    // Both links live in clis_veic while only the plate is visible.
    ASSERT_EQ(editor->clis_veic.size(), 2) << "Alt+N linked both in the first stage";
    editor->ed_DS_PLACAS->setText(QStringLiteral("BRA-2E19"));
    editor->btn_Confirma->click();
    ASSERT_TRUE(editor->pn_body->isVisible());
    // The plate belongs to vehicle 2, whose reply already links client 5, so client 5 shows once
    // and only client 2 is added.
    EXPECT_EQ(editor->id_registro, 2);
    EXPECT_EQ(linhas(editor->sgC), (QStringList{"Caçambas São Jorge Transportes Ltda", "João Antônio da Silva"}));

    editor->btn_Confirma->click();
    ASSERT_TRUE(editor->gravou) << editor->lbl_msg->text().toStdString();
    // The vehicle's own link keeps its id 2; the first-stage link goes out with id 0 after it.
    EXPECT_EQ(bodies(kCad).back()["CLIFORS"],
              ordered_json::parse(R"([{"ID_VEICULOCLI_CLIFOR":2,"ID_CLIFOR":5},)"
                                  R"({"ID_VEICULOCLI_CLIFOR":0,"ID_CLIFOR":2}])"));
    // Locally the existing link stays and the new one gets id 9 from the reply.
    EXPECT_EQ(localLinks(2), QStringLiteral("2=5;9=2"));
}

TEST_F(VeiculoCli, KnownPlatePreFillsTheEditorAndTheStoreSendsItsId)
{
    auto editor = newVehicle(QStringLiteral("BRA-2E19"));
    // A known plate switches the editor to the edit title with the stored values filled in.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("EDITAR DADOS DO VEÍCULO"));
    EXPECT_EQ(editor->id_registro, 2);
    EXPECT_EQ(editor->st_ID->text(), QStringLiteral("000002"));
    EXPECT_TRUE(editor->cb_OP_STATUS->isChecked());
    // Unlike a new vehicle, a known one may have its status changed.
    EXPECT_TRUE(editor->cb_OP_STATUS->isEnabled());
    EXPECT_EQ(editor->ed_ID_CATEGORIA->currentText(), QStringLiteral("Caminhão"));
    EXPECT_EQ(editor->ed_ID_CLASSIFICACAO->currentText(), QStringLiteral("Basculante"));
    EXPECT_EQ(editor->cb_MARCA->currentText(), QStringLiteral("Mercedes-Benz"));
    EXPECT_EQ(editor->cb_MODELO->currentText(), QStringLiteral("Atego 1719"));
    EXPECT_EQ(editor->ed_DS_COR->text(), QStringLiteral("Amarelo"));
    EXPECT_EQ(editor->ed_NM_MOTORISTA->text(), QStringLiteral("José Ribamar Lima"));
    EXPECT_EQ(editor->ed_NR_ANOMOD->text(), QStringLiteral("2021"));
    EXPECT_EQ(editor->ed_DS_OBSERVACOES->toPlainText(), QStringLiteral("Caçamba basculante de 10 m³."));
    // The known vehicle's links come with it, so the store sends them back.
    EXPECT_EQ(linhas(editor->sgC),
              QStringList{db->scalar(
                  QStringLiteral("SELECT COALESCE(NM_CLIFOR, NM_CLIFOR_PREF) FROM CLIFOR WHERE ID_CLIFOR = 5"))});

    // Only the manufacture year changes before storing.
    editor->ed_NR_ANOFAB->setText(QStringLiteral("2020"));
    editor->btn_Confirma->click();
    ASSERT_TRUE(editor->gravou) << editor->lbl_msg->text().toStdString();
    const auto sent = bodies(kCad);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["ID_VEICULOCLI"], 2);
    ASSERT_TRUE(sent[0].contains("CLIFORS"));
    // The unchanged link is sent back with its id, so the service keeps it.
    EXPECT_EQ(sent[0]["CLIFORS"], ordered_json::parse(R"([{"ID_VEICULOCLI_CLIFOR": 2, "ID_CLIFOR": 5}])"));
    // The local row takes the new year and keeps every other field.
    EXPECT_EQ(localVehicle(2), QStringLiteral("BRA-2E19|3|1|Amarelo|José Ribamar Lima|2020|2021|Caçamba basculante de 10 m³.|1"));
    EXPECT_EQ(localLinks(2), QStringLiteral("2=5")) << "the vehicle keeps its client";
}

TEST_F(VeiculoCli, CategoryAndBrandChangesReloadTheirListsAndALoadedModelStays)
{
    // Another brand was the last one left in this run.
    {
        // The brand edit here loads that vehicle's brand models; the block destroys this editor
        // before the next one opens.
        auto outro = editorOf(1);
        outro->cb_MARCAEditingDone();
    }
    // Vehicle 4's model is the second of its brand's list, so a reload that selected the first
    // would show.
    auto editor = editorOf(4); // Fiat Uno, the second model of its brand
    EXPECT_EQ(itens(editor->cb_MODELO), (QStringList{"Strada", "Uno"}));
    EXPECT_EQ(editor->cb_MODELO->currentText(), QStringLiteral("Uno"));
    // Ending the brand edit with the same brand keeps the loaded model instead of selecting the
    // first.
    editor->cb_MARCAEditingDone(); // the brand box left unchanged
    EXPECT_EQ(editor->cb_MODELO->currentText(), QStringLiteral("Uno"));

    // A different brand reloads the models and selects the first of them.
    editor->cb_MARCA->setEditText(QStringLiteral("Volkswagen"));
    editor->cb_MARCAEditingDone();
    EXPECT_EQ(itens(editor->cb_MODELO), (QStringList{"Constellation 24.280", "Saveiro"}));
    EXPECT_EQ(editor->cb_MODELO->currentText(), QStringLiteral("Constellation 24.280"));

    // Leaving the category box unchanged does nothing; another category
    // reloads the classes and selects the first.
    editor->ed_ID_CLASSIFICACAO->setCurrentIndex(-1);
    editor->ed_ID_CATEGORIAEditingDone();
    EXPECT_EQ(editor->ed_ID_CLASSIFICACAO->currentIndex(), -1);
    editor->ed_ID_CATEGORIA->setEditText(QStringLiteral("Caminhão"));
    editor->ed_ID_CATEGORIAEditingDone();
    EXPECT_EQ(itens(editor->ed_ID_CLASSIFICACAO),
              (QStringList{"Toco", "Truck", "Basculante", "Carreta", "Poliguindaste"}));
    EXPECT_EQ(editor->ed_ID_CLASSIFICACAO->currentText(), QStringLiteral("Toco"));
    // An unknown category loads no classes at all.
    editor->ed_ID_CATEGORIA->setEditText(QStringLiteral("Nenhuma"));
    editor->ed_ID_CATEGORIAEditingDone();
    EXPECT_EQ(editor->ed_ID_CLASSIFICACAO->count(), 0);

    // The vehicle stored unchanged keeps the model it had.
    auto intacto = editorOf(4);
    // Even after an unchanged brand edit, storing sends the model the vehicle had and the local
    // row keeps class 8 and model 7.
    intacto->cb_MARCAEditingDone();
    intacto->btn_Confirma->click();
    ASSERT_TRUE(intacto->gravou) << intacto->lbl_msg->text().toStdString();
    EXPECT_EQ(bodies(kCad).back()["DS_MODELO"], "Uno");
    EXPECT_TRUE(localVehicle(4).startsWith(QStringLiteral("QWE-4R21|8|7|")));
}

TEST_F(VeiculoCli, TheRecordChecksShowTheLastFailureAndFocusItsField)
{
    // Each case sets both years, the brand and the class, naming the message and the focused
    // widget expected; the cases show the manufacture year winning over the model year and the
    // brand over the years, and a class only checked once the years pass.
    const struct {
        const char* name;
        const char* anoMod;
        const char* anoFab;
        const char* marca;
        const char* classe;
        const char* erro;
        const char* foco;
    } cases[] = {
        {"model year", "20X1", "2010", "Volvo", "Carreta", "ANO MODELO INVÁLIDO", "ed_NR_ANOMOD"},
        {"manufacture year", "2010", "2O10", "Volvo", "Carreta", "ANO FABRICAÇÃO INVÁLIDO", "ed_NR_ANOFAB"},
        {"both years", "x", "y", "Volvo", "Carreta", "ANO FABRICAÇÃO INVÁLIDO", "ed_NR_ANOFAB"},
        {"brand", "2010", "2010", "  ", "Carreta", "INFORME MARCA/MODELO", "cb_MARCA"},
        {"years and brand", "x", "", "", "Carreta", "INFORME MARCA/MODELO", "cb_MARCA"},
        {"class of another category", "2010", "2010", "Volvo", "Caminhonete", "CLASSIFICAÇÃO INVÁLIDA",
         "ed_ID_CLASSIFICACAO"},
        {"class and year: the class is not looked up", "x", "2010", "Volvo", "Nada", "ANO MODELO INVÁLIDO",
         "ed_NR_ANOMOD"},
    };
    // Snapshot taken before any attempt, so the end can show that no failed check wrote anything.
    const QString antes = everything();
    auto editor = editorOf(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor->ed_NR_ANOMOD->setText(QString::fromUtf8(c.anoMod));
        editor->ed_NR_ANOFAB->setText(QString::fromUtf8(c.anoFab));
        editor->cb_MARCA->setEditText(QString::fromUtf8(c.marca));
        editor->ed_ID_CLASSIFICACAO->setEditText(QString::fromUtf8(c.classe));
        // Focus starts on the confirm button, so the check below proves the editor moved it to the
        // failing field.
        editor->btn_Confirma->setFocus();
        editor->btn_Confirma->click();
        EXPECT_FALSE(editor->gravou);
        EXPECT_EQ(editor->lbl_msg->text(), QString::fromUtf8(c.erro));
        EXPECT_TRUE(editor->lbl_msg->font().bold());
        const QWidget* foco = editor->focusWidget();
        // Focus can land on an unnamed child, such as the line edit inside a combo box, so this
        // climbs to the nearest named widget.
        while (foco && foco->objectName().isEmpty())
            foco = foco->parentWidget();
        EXPECT_EQ(foco ? foco->objectName() : QString(), QString::fromUtf8(c.foco));
        // A failed check leaves confirm enabled for the next attempt.
        EXPECT_TRUE(editor->btn_Confirma->isEnabled());
    }
    EXPECT_TRUE(standin().requests(kCad).empty());
    EXPECT_EQ(everything(), antes);
    // Timer1 hides the message line when it fires.
    fireTimer(editor->Timer1);
    EXPECT_FALSE(editor->lbl_msg->isVisible());
}

TEST_F(VeiculoCli, LinkingAndUnlinkingClientsMirrorsTheLinksTheReplyKept)
{
    // A stray local link of the vehicle that the service does not hold.
    db->exec(QStringLiteral("INSERT INTO VEICULOCLI_CLIFOR (ID_VEICULOCLI_CLIFOR, ID_VEICULOCLI, ID_CLIFOR) VALUES (99, 5, 6)"));
    auto editor = editorOf(5);
    EXPECT_EQ(linhas(editor->sgC),
              (QStringList{"Caçambas São Jorge Transportes Ltda", "Construtora Horizonte Azul Ltda"}));

    // Unlink the first client: a question, No keeps it, Yes marks it removed.
    editor->sgC->setCurrentCell(0, 0);
    // Answering No to the question keeps the row.
    prompts.answerYesNo(false);
    pressKey(editor->sgC, Qt::Key_Delete);
    EXPECT_EQ(editor->sgC->rowCount(), 2);
    prompts.answerYesNo(true);
    pressKey(editor->sgC, Qt::Key_Delete);
    ASSERT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(prompts.questions[1].title, QStringLiteral("Excluir veículo"));
    EXPECT_EQ(prompts.questions[1].text, QStringLiteral("Confirma a retirada do cliente deste veículo?"));
    // Answering Yes removes the row from the grid, while clis_veic keeps the entry marked removido
    // so it is left out of the store.
    EXPECT_EQ(linhas(editor->sgC), QStringList{"Construtora Horizonte Azul Ltda"});
    ASSERT_EQ(editor->clis_veic.size(), 2);
    EXPECT_TRUE(editor->clis_veic[0].removido);

    // Link another: the dialog offers active clients not in the list, the
    // removed one included, by name.
    QStringList offered;
    pickClient(2, &offered);
    editor->btn_add->click();
    // The dialog's rows are the six-digit ids of the clients it offers.
    EXPECT_EQ(offered, (QStringList{"000001", "000002", "000003", "000006"}));
    EXPECT_EQ(linhas(editor->sgC), (QStringList{"Construtora Horizonte Azul Ltda", "João Antônio da Silva"}));
    // The new link becomes the current row.
    EXPECT_EQ(editor->sgC->currentRow(), 1) << "the new link is selected";

    editor->btn_Confirma->click();
    ASSERT_TRUE(editor->gravou) << editor->lbl_msg->text().toStdString();
    const auto sent = bodies(kCad);
    ASSERT_EQ(sent.size(), 1u);
    // CLIFORS holds the kept link with its id and the new one with id 0; the removed link is not
    // sent.
    EXPECT_EQ(sent[0]["CLIFORS"], ordered_json::parse(R"([{"ID_VEICULOCLI_CLIFOR":6,"ID_CLIFOR":4},)"
                                                      R"({"ID_VEICULOCLI_CLIFOR":0,"ID_CLIFOR":2}])"));
    // Local links mirror the reply: the removed link and the local-only link 99 are gone, the new
    // one is stored as link 9.
    EXPECT_EQ(localLinks(5), QStringLiteral("6=4;9=2"));
    // The links of the other vehicles come out unchanged, in link-id order, ahead of the new one.
    EXPECT_TRUE(everyLink().startsWith(QStringLiteral("1=1/4;2=2/5;3=3/2;4=4/3;6=5/4;7=6/6;8=7/7;9=5/2")))
        << "the other vehicles' links stay";

    // Unlinking every client: no "CLIFORS" is sent, and the vehicle keeps none.
    auto vazio = editorOf(5);
    for (int i = 0; i < 2; ++i) {
        // Row 0 is selected each time, since the first removal shifts the second link up.
        vazio->sgC->setCurrentCell(0, 0);
        prompts.answerYesNo(true);
        vazio->sgCKeyDown(Qt::Key_Delete);
    }
    EXPECT_EQ(vazio->sgC->rowCount(), 0);
    vazio->btn_Confirma->click();
    ASSERT_TRUE(vazio->gravou);
    // With no link left the body has no CLIFORS key at all, and every local link of vehicle 5 is
    // removed.
    EXPECT_FALSE(bodies(kCad).back().contains("CLIFORS"));
    EXPECT_TRUE(localLinks(5).isEmpty());
    // Other vehicles keep their links.
    EXPECT_EQ(localLinks(1), QStringLiteral("1=4"));
}

TEST_F(VeiculoCli, AnEmptyClientListInTheReplyRemovesEveryLink)
{
    auto editor = editorOf(5);
    // The scripted reply succeeds but lists no clients, which the store treats as the vehicle
    // having none.
    standin().script(kCad, json::array({{{"kind", "raw"},
                                         {"text", R"({"ID_ERRO":0,"DS_ERRO":"","ID_VEICULOCLI":5,"ID_VEICULOCLI_MARCA":3,)"
                                                  R"("ID_VEICULOCLI_MODELO":5,"DTADDMAR":"2024-02-01 09:00:00",)"
                                                  R"("DTUPDMAR":"2024-02-01 09:00:00","DTADDMOD":"2024-02-01 09:00:00",)"
                                                  R"("DTUPDMOD":"2024-02-01 09:00:00","DTADDVEI":"2024-02-08 13:00:00",)"
                                                  R"("DTUPDVEI":"2024-07-01 10:00:00","CLIFORS":[]})"}}}));
    editor->btn_Confirma->click();
    ASSERT_TRUE(editor->gravou);
    EXPECT_TRUE(localLinks(5).isEmpty());
    // Only vehicle 5's links are cleared; vehicle 2 keeps its link.
    EXPECT_EQ(localLinks(2), QStringLiteral("2=5"));
}

TEST_F(VeiculoCli, ALinkIdThatIsNoIntegerFailsTheStoreAndTouchesNoLink)
{
    // Each value is a link id of some other JSON type than integer: quoted texts, a decimal, an
    // empty string, a boolean and null.
    const char* ids[] = {R"("6) OR (1=1")", R"("6 ")", "6.5", R"("")", "true", "null"};
    const QString linksAntes = everyLink();
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        auto editor = editorOf(5);
        // The reply's first link is valid and its second carries the bad id, so the test shows
        // that not even the valid one is written.
        const std::string reply = std::string(R"({"ID_ERRO":0,"DS_ERRO":"","ID_VEICULOCLI":5,"ID_VEICULOCLI_MARCA":3,)"
                                              R"("ID_VEICULOCLI_MODELO":5,"DTADDMAR":"2024-02-01 09:00:00",)"
                                              R"("DTUPDMAR":"2024-02-01 09:00:00","DTADDMOD":"2024-02-01 09:00:00",)"
                                              R"("DTUPDMOD":"2024-02-01 09:00:00","DTADDVEI":"2024-02-08 13:00:00",)"
                                              R"("DTUPDVEI":"2024-07-01 10:00:00","CLIFORS":[{"ID_VEICULOCLI_CLIFOR":5,)"
                                              R"("ID_CLIFOR":5},{"ID_VEICULOCLI_CLIFOR":)")
                                  + id + R"(,"ID_CLIFOR":4}]})";
        standin().script(kCad, json::array({{{"kind", "raw"}, {"text", reply}}}));
        editor->ed_DS_COR->setText(QStringLiteral("Verde"));
        editor->btn_Confirma->click();
        // The store fails with the generic access message and the editor stays open with confirm
        // enabled.
        EXPECT_FALSE(editor->gravou);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->lbl_msg->text(), QStringLiteral("ERRO AO ACESSAR API WEB"));
        EXPECT_TRUE(editor->btn_Confirma->isEnabled());
        EXPECT_EQ(everyLink(), linksAntes) << "no link written, none removed";
        // The vehicle row before the links stays written.
        EXPECT_TRUE(localVehicle(5).startsWith(QStringLiteral("MNO-9012|5|5|Verde|"))) << localVehicle(5).toStdString();
        EXPECT_TRUE(prompts.errors.isEmpty());
        // The hourglass cursor is released on this failure path too.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(VeiculoCli, EachFailureOfTheStoreWritesNothingAndKeepsTheEditorOpen)
{
    // Each case scripts one reply for one endpoint: a plate-check failure keeps the first stage, a
    // store failure comes after an accepted plate.
    const struct {
        const char* name;
        const char* path;
        json reply;
        const char* erro;
    } cases[] = {
        {"plate: empty", "/ws/preCadVeiculoCli.php", {{"kind", "empty"}}, "ERRO AO ACESSAR API WEB"},
        {"plate: closed", "/ws/preCadVeiculoCli.php", {{"kind", "close"}}, "ERRO AO ACESSAR API WEB"},
        {"plate: invalid", "/ws/preCadVeiculoCli.php", {{"kind", "invalid"}}, "ERRO API WEB (Parse return)"},
        {"plate: ID_ERRO", "/ws/preCadVeiculoCli.php", {{"kind", "error"}, {"id_erro", 7}, {"ds_erro", "Placa bloqueada"}},
         "Placa bloqueada"},
        {"plate: missing key", "/ws/preCadVeiculoCli.php",
         {{"kind", "raw"}, {"text", R"({"ID_ERRO":0,"DS_ERRO":"","ID_VEICULOCLI":2})"}}, "ERRO AO ACESSAR API WEB"},
        {"store: empty", "/ws/cadVeiculoCli.php", {{"kind", "blanks"}}, "ERRO AO ACESSAR API WEB"},
        {"store: invalid", "/ws/cadVeiculoCli.php", {{"kind", "invalid"}}, "ERRO API WEB (Parse return)"},
        {"store: ID_ERRO", "/ws/cadVeiculoCli.php", {{"kind", "error"}, {"id_erro", 4}, {"ds_erro", "Placa já cadastrada"}},
         "Placa já cadastrada"},
        {"store: HTTP 500", "/ws/cadVeiculoCli.php", {{"kind", "status"}, {"status", 500}, {"ds_erro", "Falha interna"}},
         "Falha interna"},
        {"store: missing ID_ERRO", "/ws/cadVeiculoCli.php", {{"kind", "raw"}, {"text", R"({"DS_ERRO":""})"}},
         "ERRO AO ACESSAR API WEB"},
        {"store: brand id is text", "/ws/cadVeiculoCli.php",
         {{"kind", "raw"}, {"text", R"({"ID_ERRO":0,"DS_ERRO":"","ID_VEICULOCLI":2,"ID_VEICULOCLI_MARCA":"1 OR 1=1",)"
                                    R"("ID_VEICULOCLI_MODELO":1})"}},
         "ERRO AO ACESSAR API WEB"},
    };
    // One snapshot serves for every case, since none of them may write anything.
    const QString antes = everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no scripted replies left over from the one before.
        standin().reset();
        const bool placa = QString::fromLatin1(c.path) == kPre;
        std::unique_ptr<TfCadVeiculoCli> editor;
        if (placa) {
            standin().script(kPre, json::array({c.reply}));
            // The scripted plate-check reply answers this newVehicle call, so the editor never
            // leaves the first stage.
            editor = newVehicle(QStringLiteral("BRA-2E19"));
            EXPECT_FALSE(editor->pn_body->isVisible()) << "the first stage stays";
            EXPECT_EQ(editor->id_registro, 0);
        } else {
            // The plate check is answered normally here; the scripted reply is set after it, so it
            // only answers the store.
            editor = newVehicle(QStringLiteral("BRA-2E19"));
            standin().script(kCad, json::array({c.reply}));
            editor->ed_DS_COR->setText(QStringLiteral("Roxo"));
            editor->btn_Confirma->click();
            EXPECT_TRUE(editor->pn_body->isVisible());
            // A failed store leaves every field as typed.
            EXPECT_EQ(editor->ed_DS_COR->text(), QStringLiteral("Roxo")) << "everything as typed";
        }
        EXPECT_FALSE(editor->gravou);
        EXPECT_TRUE(editor->isVisible());
        // The message comes from the reply's DS_ERRO when the service sends one, or is a generic
        // one for empty, closed, unparsable or incomplete replies.
        EXPECT_EQ(editor->lbl_msg->text(), QString::fromUtf8(c.erro));
        EXPECT_TRUE(editor->lbl_msg->font().bold());
        EXPECT_EQ(editor->messageLine()->color(), MessageLine::errorColor());
        EXPECT_TRUE(editor->btn_Confirma->isEnabled()) << "enabled again whatever failed";
        // Timer1 running shows the error line is set to disappear later.
        EXPECT_TRUE(editor->Timer1->isActive());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(prompts.errors.isEmpty());
        EXPECT_EQ(everything(), antes) << "nothing written";
    }
}

TEST_F(VeiculoCli, AReplyWithoutTheVehicleTimestampKeepsTheBrandAndModelWritten)
{
    auto editor = newVehicle(QStringLiteral("JKL-7M89"));
    editor->ed_ID_CATEGORIA->setEditText(QStringLiteral("Automóvel"));
    editor->ed_ID_CATEGORIAEditingDone();
    editor->cb_MARCA->setEditText(QStringLiteral("Chevrolet"));
    editor->cb_MODELO->setEditText(QStringLiteral("Onix"));
    // The reply lacks the vehicle's update timestamp and the client list, so the store fails after
    // the brand and model are already written.
    standin().script(kCad, json::array({{{"kind", "raw"},
                                         {"text", R"({"ID_ERRO":0,"DS_ERRO":"","ID_VEICULOCLI":40,"ID_VEICULOCLI_MARCA":30,)"
                                                  R"("ID_VEICULOCLI_MODELO":31,"DTADDMAR":"2024-07-01 10:00:00",)"
                                                  R"("DTUPDMAR":"2024-07-01 10:00:00","DTADDMOD":"2024-07-01 10:00:00",)"
                                                  R"("DTUPDMOD":"2024-07-01 10:00:00","DTADDVEI":"2024-07-01 10:00:00"})"}}}));
    editor->btn_Confirma->click();
    EXPECT_FALSE(editor->gravou);
    EXPECT_EQ(editor->lbl_msg->text(), QStringLiteral("ERRO AO ACESSAR API WEB"));
    // The id from the reply is kept, so retrying updates vehicle 40 instead of adding another.
    EXPECT_EQ(editor->id_registro, 40) << "a second attempt sends the web id";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_VEICULOCLI_MARCA FROM VEICULOCLI_MARCA WHERE ID_VEICULOCLI_MARCA = 30")),
              QStringLiteral("Chevrolet"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_VEICULOCLI_MODELO FROM VEICULOCLI_MODELO WHERE ID_VEICULOCLI_MODELO = 31")),
              QStringLiteral("Onix"));
    // No vehicle row is written for this reply.
    EXPECT_TRUE(localVehicle(40).isEmpty());
    editor->btn_Confirma->click();
    EXPECT_EQ(bodies(kCad).back()["ID_VEICULOCLI"], 40);
}

TEST_F(VeiculoCli, ANewClientFromThePickDialogIsRegisteredAndLinked)
{
    auto editor = editorOf(3);
    // The editor is moved so the new-client dialog's position can be checked against it.
    editor->move(20, 10);

    // Closed without storing: nothing stored, the links as they were.
    pickClient(0);
    // The new-client editor is closed without storing, so no client is registered and no link
    // added.
    whenModal<TfCadCliM3>([](TfCadCliM3* c) { c->close(); });
    editor->mnu_opt_add->trigger();
    EXPECT_EQ(linhas(editor->sgC), QStringList{"João Antônio da Silva"}) << "the links unchanged";
    EXPECT_TRUE(standin().requests(QStringLiteral("/ws/cadCliForVei.php")).empty());

    struct {
        QString caption;
        QPoint pos;
        // The defaults are the opposite of the expected values, so the checks prove the new-client
        // editor set them.
        bool cli = false, forn = true;
        QString classe;
    } seen;
    pickClient(0);
    whenModal<TfCadCliM3>([&seen](TfCadCliM3* c) {
        seen.caption = c->windowTitle();
        seen.pos = c->pos();
        seen.cli = c->chk_Cli->isChecked();
        seen.forn = c->chk_For->isChecked();
        seen.classe = c->cb_ID_CLIFOR_CLASS_TP->currentText();
        c->rb_Masc->setChecked(true);
        c->ed_NM_CLIFOR->setText(QStringLiteral("Cliente do Veículo"));
        c->btn_Confirma->click();
    });
    editor->mnu_opt_add->trigger();
    EXPECT_EQ(seen.caption, QStringLiteral("CADASTRAR UM NOVO CLIENTE"));
    // The new-client editor opens 50 pixels right of and 30 below the vehicle editor.
    EXPECT_EQ(seen.pos, QPoint(20 + 50, 10 + 30));
    EXPECT_TRUE(seen.cli);
    EXPECT_FALSE(seen.forn);
    EXPECT_FALSE(seen.classe.isEmpty()) << "the default class";
    // The registered client is appended and linked, while the current row stays on the first link.
    EXPECT_EQ(linhas(editor->sgC), (QStringList{"João Antônio da Silva", "Cliente do Veículo"}));
    EXPECT_EQ(editor->sgC->currentRow(), 0);

    editor->btn_Confirma->click();
    ASSERT_TRUE(editor->gravou) << editor->lbl_msg->text().toStdString();
    // The new client, id 8, is linked by link 9 from the store reply.
    EXPECT_EQ(localLinks(3), QStringLiteral("3=2;9=8"));
    // The client register sees the link the vehicle store made.
    TfCadClis clientes;
    // Opening client 8's document in the client register lists the vehicle link that this store
    // made.
    ASSERT_TRUE(clientes.criou_txt_json_2open(8)) << clientes.txt_erro.toStdString();
    EXPECT_EQ(json::parse(clientes.txt_json_reg.toStdString())["VEICS"],
              json::parse(R"([{"ID_VEICULOCLI_CLIFOR":9,"ID_VEICULOCLI":3,"DS_PLACAS":"DEF-5678"}])"));
}

TEST_F(VeiculoCli, TheWizardsPlateIsCheckedOnItsOwn)
{
    TfCadVeiculoCli editor;
    // Mode 0 with preparaNovoAutomatico opens the editor for a given plate: the plate is locked,
    // the buttons are hidden and a wait message shows.
    editor.modo_tela = 0;
    editor.preparaNovoAutomatico(QStringLiteral("DEF-5678"));
    editor.show();
    EXPECT_FALSE(editor.ed_DS_PLACAS->isEnabled());
    EXPECT_FALSE(editor.btn_Confirma->isVisible());
    EXPECT_FALSE(editor.btn_close->isVisible());
    EXPECT_EQ(editor.lbl_msg->text(), QStringLiteral("       AGUARDE..."));
    EXPECT_TRUE(editor.tmr_aperta_cont->isActive());
    // A 200 ms timer runs the plate check by itself; fireTimer runs it at once.
    EXPECT_EQ(editor.tmr_aperta_cont->interval(), 200);
    fireTimer(editor.tmr_aperta_cont);
    EXPECT_EQ(editor.id_registro, 3);
    EXPECT_TRUE(editor.pn_body->isVisible());
    EXPECT_TRUE(editor.btn_Confirma->isVisible());
    EXPECT_TRUE(editor.btn_close->isVisible());
    // After the check the buttons come back, but the width stays 420, with no clients panel.
    EXPECT_EQ(editor.width(), 420) << "opened from the client editor: no clients panel in view";
}

TEST_F(VeiculoCli, EditingAndAddingFromTheList)
{
    TfCadVeiculosCli lista;
    lista.move(40, 30);
    // Loads the list's grid so that vehicle 6 has a row to double-click.
    lista.load_sg1(0, 1, 1, false);
    EXPECT_TRUE(lista.btn_add->isEnabled());
    EXPECT_TRUE(lista.mnu_arq_add->isEnabled());
    // Finds the row of vehicle 6 on the loaded page; -1 means it is missing.
    const int row = static_cast<int>(pageIds(lista).indexOf(6));
    ASSERT_GE(row, 0);
    lista.sg1->setCurrentCell(row, 0);
    struct {
        QString caption;
        QPoint pos;
        int width = 0;
    } seen;
    // The editor opens modally from the double-click, so its edit and store run in this queued
    // lambda.
    QTimer::singleShot(0, [&seen] {
        auto* e = qobject_cast<TfCadVeiculoCli*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        seen.caption = e->windowTitle();
        seen.pos = e->pos();
        seen.width = e->width();
        e->ed_DS_COR->setText(QStringLiteral("Preto"));
        e->btn_Confirma->click();
    });
    lista.sg1DblClick();
    EXPECT_EQ(seen.caption, QStringLiteral("EDITAR VEÍCULO"));
    // The edit editor opens 33 pixels right of and 119 below the list, the new-vehicle one at 32
    // and 54.
    EXPECT_EQ(seen.pos, QPoint(40 + 33, 30 + 119));
    EXPECT_EQ(seen.width, 655);
    EXPECT_TRUE(localVehicle(6).startsWith(QStringLiteral("RST-3C45|1|2|Preto|"))) << localVehicle(6).toStdString();
    // After storing, the list keeps the edited vehicle selected and shows the success message.
    EXPECT_EQ(lista.idSelecionado(), 6);
    EXPECT_EQ(lista.lbl_msg->text(), QStringLiteral("DADOS DO VEÍCULO ALTERADOS COM SUCESSO"));

    // The whole new-vehicle flow runs inside the modal editor: plate check, then category, brand
    // and model, then store.
    QTimer::singleShot(0, [&seen] {
        auto* e = qobject_cast<TfCadVeiculoCli*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        seen.caption = e->windowTitle();
        seen.pos = e->pos();
        e->ed_DS_PLACAS->setText(QStringLiteral("PQR-1S23"));
        e->btn_Confirma->click();
        e->ed_ID_CATEGORIA->setEditText(QStringLiteral("Tração animal"));
        e->ed_ID_CATEGORIAEditingDone();
        e->cb_MARCA->setEditText(QStringLiteral("Artesanal"));
        e->cb_MODELO->setEditText(QStringLiteral("Carroça simples"));
        e->btn_Confirma->click();
    });
    lista.btn_add->click();
    EXPECT_EQ(seen.caption, QStringLiteral("CADASTRAR NOVO VEÍCULO"));
    EXPECT_EQ(seen.pos, QPoint(40 + 32, 30 + 54));
    // The new vehicle gets id 8, with class 9 and model 9 from the reply.
    EXPECT_TRUE(localVehicle(8).startsWith(QStringLiteral("PQR-1S23|9|9|"))) << localVehicle(8).toStdString();
    EXPECT_EQ(lista.idSelecionado(), 8);
    EXPECT_EQ(lista.lbl_msg->text(), QStringLiteral("VEÍCULO CADASTRADO COM SUCESSO"));
    // No hourglass cursor is left over once both editors have closed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
