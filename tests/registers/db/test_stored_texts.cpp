// What the station's database cannot hold never goes to the service: each
// editor's store refuses, before any request, a text longer than its column
// or with a character outside WIN1252, naming the field; a text pasted with
// its accents apart is stored composed.
#include "register_web_test.h"
#include "registers/u_fcadclasscarg.h"
#include "registers/u_fcadclasscargs.h"
#include "registers/u_fcadclim2.h"
#include "registers/u_fcadclis.h"
#include "registers/u_fcadserv.h"
#include "registers/u_fcadservs.h"
#include "registers/u_fcadveiculocli.h"
#include "registers/u_fcadveiculoscli.h"
#include "ui/message_line.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using nlohmann::json;

namespace {

// An address number as long as the service keeps it, four more than the
// station's CLIFOR_ENDERECO.DS_NRO holds.
const QString kNumeroLongo = QStringLiteral("Quadra 14, lote 7, casa 2");

using StoredTexts = RegisterWebTest;

// The service keeps client 2's address number longer than the station's column.
void seedLongNumber(StandIn& standin)
{
    standin.seed({{"clientes_enderecos",
                   {{{"id_clifor_endereco", 2},
                     {"id_clifor", 2},
                     {"ds_logradouro", "Rua das Palmeiras"},
                     {"ds_nro", kNumeroLongo.toStdString()},
                     {"ds_compl", ""},
                     {"ds_bairro", "Jardim Chapadão"},
                     {"ds_cep", "13070-125"},
                     {"id_cidade", 3509502},
                     {"ds_marcador", "Casa"}}}}});
}

// What one case opens, what the operator puts into which field (nothing:
// the field as loaded), and the refusal expected.
struct Case {
    const char* name;
    const char* editor; // "client", "vehicle", "service" or "class", with its record
    int id;
    const char* field; // the object name of the field, also the one refused
    QString text;
    bool pasted;
    const char* message;
    bool bold;
};

TEST_F(StoredTexts, AStoreRefusesBeforeSendingATextTheStationCannotHold)
{
    const Case cases[] = {
        {"an address number the service keeps longer than the station's column", "client", 2, "ed_DS_NRO_0", QString(),
         false, "Nº DO ENDEREÇO: NO MÁXIMO 20 CARACTERES", false},
        {"a client's name pasted with a letter outside WIN1252", "client", 3, "ed_NM_CLIFOR",
         QStringLiteral("Łukasz Kowalczyk"), true, "NOME: O CARACTERE \"Ł\" NÃO PODE SER GRAVADO", false},
        {"a vehicle's colour typed with such a letter", "vehicle", 5, "ed_DS_COR", QStringLiteral("Azul Ğece"), false,
         "COR: O CARACTERE \"Ğ\" NÃO PODE SER GRAVADO", true},
        {"a vehicle's notes pasted with a sign outside WIN1252", "vehicle", 5, "ed_DS_OBSERVACOES",
         QStringLiteral("Motorista avisa ☎ antes."), true, "OBSERVAÇÕES: O CARACTERE \"☎\" NÃO PODE SER GRAVADO", true},
        {"a service's name", "service", 5, "ed_NM_SERVICOCARGA", QStringLiteral("Caçamba 5 m³ – Ołów"), true,
         "NOME (DESCRITIVO): O CARACTERE \"ł\" NÃO PODE SER GRAVADO", true},
        {"a load class's name", "class", 2, "ed_DS_CLASSIFICACAO", QStringLiteral("Şist"), false,
         "Nome da classificação: o caractere \"Ş\" não pode ser gravado", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin().reset();
        seedLongNumber(standin());
        const QString editor = QString::fromLatin1(c.editor);
        std::unique_ptr<RecordEditor> e;
        if (editor == QLatin1String("client"))
            e = editorFrom<TfCadCliM2>(&TfCadClis::criou_txt_json_2open, c.id, 1);
        else if (editor == QLatin1String("vehicle"))
            e = editorFrom<TfCadVeiculoCli>(&TfCadVeiculosCli::criou_txt_json_2open_veiculocli, c.id, 1);
        else if (editor == QLatin1String("service"))
            e = editorFrom<TfCadServ>(&TfCadServs::criou_txt_json_2open_cadserv, c.id);
        else
            e = editorFrom<TfCadClassCarg>(&TfCadClassCargs::criou_txt_json_2open_classcarg, c.id);
        QWidget* campo = e->findChild<QWidget*>(QString::fromLatin1(c.field));
        ASSERT_NE(campo, nullptr);
        if (c.text.isEmpty()) {
            EXPECT_EQ(static_cast<QLineEdit*>(campo)->text(), kNumeroLongo) << "loaded whole";
        } else {
            campo->setFocus();
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            if (c.pasted)
                pasteText(campo, c.text);
            else
                typeText(campo, c.text);
        }
        auto* grava = e->findChild<QPushButton*>(QStringLiteral("btn_Confirma"));
        if (!grava)
            grava = e->findChild<QPushButton*>(QStringLiteral("btn_GravaCli"));
        ASSERT_NE(grava, nullptr);
        grava->click();
        EXPECT_FALSE(e->gravou);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->lbl_msg->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(e->messageLine()->color(), MessageLine::errorColor());
        EXPECT_EQ(e->lbl_msg->font().bold(), c.bold);
        EXPECT_EQ(e->focusWidget(), campo);
        EXPECT_EQ(storeRequests(), 0) << "nothing was sent to the service";
        EXPECT_TRUE(grava->isEnabled());
        EXPECT_TRUE(prompts.errors.isEmpty());
    }
}

// Only the part that fits is the operator's to fix: cut to what the column
// holds, the client goes to the service and is stored whole.
TEST_F(StoredTexts, CutToTheColumnTheSameRecordIsStored)
{
    seedLongNumber(standin());
    auto e = editorFrom<TfCadCliM2>(&TfCadClis::criou_txt_json_2open, 2, 1);
    QLineEdit* numero = e->edit(QStringLiteral("ed_DS_NRO_"), 0);
    numero->setFocus();
    numero->end(false);
    for (int i = 0; i < 5; ++i)
        pressKey(numero, Qt::Key_Backspace);
    typeText(numero, QStringLiteral("xyz"));
    EXPECT_EQ(numero->text(), kNumeroLongo.left(20)) << "shortened by keys; a key past the column is refused";
    e->btn_Confirma->click();
    ASSERT_TRUE(e->gravou) << e->lbl_msg->text().toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_NRO FROM CLIFOR_ENDERECO WHERE ID_CLIFOR_ENDERECO = 2")),
              kNumeroLongo.left(20));
}

// A name pasted with its accent as a letter followed by a combining mark
// becomes the one accented letter WIN1252 holds, in the edit, at the service
// and in the station's database.
TEST_F(StoredTexts, ATextPastedWithItsAccentsApartIsStoredComposed)
{
    auto e = editorFrom<TfCadCliM2>(&TfCadClis::criou_txt_json_2open, 3, 1);
    e->ed_NM_CLIFOR->setFocus();
    e->ed_NM_CLIFOR->selectAll();
    pasteText(e->ed_NM_CLIFOR, QStringLiteral("Jose\u0301 Conceic\u0327a\u0303o"));
    EXPECT_EQ(e->ed_NM_CLIFOR->text(), QStringLiteral("José Conceição"));
    e->btn_Confirma->click();
    ASSERT_TRUE(e->gravou) << e->lbl_msg->text().toStdString();
    EXPECT_EQ(bodies(QStringLiteral("/ws/cadCliForVei.php")).back()["NM_CLIFOR"], "José Conceição");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_CLIFOR FROM CLIFOR WHERE ID_CLIFOR = 3")),
              QStringLiteral("José Conceição"));
}

} // namespace
