/*
 * Opens stored movements in the movement window through the MovementTest fixture and checks what
 * each one shows, how the window fails when a linked row is gone, and that storing an opened
 * movement leaves the database as it found it. Each test finds a demo movement by plate and status
 * with idMovimento, may alter its rows with raw SQL first, then calls abre to get the TfMovMod1
 * window for it. retrato snapshots a movement's rows before and after grava_mov, so comparing the
 * two shows whether storing changed anything. caixas.errors collects the error boxes the window
 * raised while loading.
 */
#include "core/u_dm.h"
#include "db/timestamp.h"
#include "movement_support.h"
#include "movements/movement_load.h"
#include "ui/message_line.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using MovementLoad = MovementTest;

// The values one stored movement must show once opened, as the widgets render them: weights and
// amounts use the Brazilian separators, and the net weight label keeps its trailing blank.
struct Tipo {
    const char* placa;
    int status;
    bool noPatio;
    bool entrada;
    QString pesoEntrada;
    QString pesoSaida;
    QString liquido;
    QString servico; // the selected service, as the combo shows it
    QString quantidade;
    QString valor;
    // Each receipt row as its payment form and its amount joined by one space, in row order, e.g.
    // "Boleto 520,00".
    QStringList recebimentos;
    // Each composition row as its class and its share joined by one space, in row order.
    QStringList composicao;
};

TEST_F(MovementLoad, EachKindOpensAsStored)
{
    // The "MNO-9012" receipt of 420,00 is its service of 300,00 plus the fine of 120,00 checked in
    // the next test.
    const QList<Tipo> tipos{
        // In the yard, a company client: price table 1.
        {"ABC-1234",
         1,
         true,
         true,
         QStringLiteral("23.500"),
         QStringLiteral("0"),
         QStringLiteral("0 "),
         QStringLiteral("Entulho - Caminhão truck (R$ 520,00)"),
         QStringLiteral("12,00"),
         QStringLiteral("520,00"),
         {QStringLiteral("Boleto 520,00")},
         {QStringLiteral("Classe A - Entulho 100")}},
        // In the yard, a person: price table 2.
        {"DEF-5678",
         1,
         true,
         true,
         QStringLiteral("0"),
         QStringLiteral("0"),
         QStringLiteral("0 "),
         QStringLiteral("Entulho - Pequeno volume (R$ 95,00)"),
         QStringLiteral("1,50"),
         QStringLiteral("95,00"),
         {QStringLiteral("Boleto 95,00")},
         {QStringLiteral("Classe A - Entulho 100")}},
        // Closed, "Entrada".
        {"MNO-9012",
         1,
         false,
         true,
         QStringLiteral("15.000"),
         QStringLiteral("5.000"),
         QStringLiteral("10.000 "),
         QStringLiteral("Entulho - Poliguindaste (R$ 300,00)"),
         QStringLiteral("5,00"),
         QStringLiteral("300,00"),
         {QStringLiteral("Boleto 420,00")},
         {QStringLiteral("Classe A - Entulho 100")}},
        // Closed, "Saída".
        {"RST-3C45",
         1,
         false,
         false,
         QStringLiteral("4.800"),
         QStringLiteral("11.200"),
         QStringLiteral("6.400 "),
         QStringLiteral("Entulho - Caminhão toco (R$ 320,00)"),
         QStringLiteral("6,00"),
         QStringLiteral("320,00"),
         {QStringLiteral("Dinheiro 320,00")},
         {QStringLiteral("Classe B - Plásticos e papéis 100")}},
        // Closed and deleted afterwards.
        {"DEF-5678",
         0,
         false,
         true,
         QStringLiteral("2.100"),
         QStringLiteral("1.500"),
         QStringLiteral("600 "),
         QStringLiteral("Podas e galhos (R$ 60,00)"),
         QStringLiteral("2,00"),
         QStringLiteral("60,00"),
         {QStringLiteral("Cartão Deb 60,00")},
         {QStringLiteral("Classe B - Madeira 100")}},
    };
    for (const Tipo& t : tipos) {
        // Plate and status both go in the trace because "DEF-5678" appears twice, once live
        // (status 1) and once deleted (status 0).
        SCOPED_TRACE(std::string(t.placa) + " status " + std::to_string(t.status));
        const qint64 id = idMovimento(*db, t.placa, t.status);
        // A non-positive id means the demo row was not found, and the window must not be opened on
        // it.
        ASSERT_GT(id, 0);
        TfMovMod1& w = abre(id);
        // falhaCarga stays empty when loading succeeded; otherwise its text is printed to show
        // which lookup broke.
        EXPECT_TRUE(w.falhaCarga().isEmpty()) << w.falhaCarga().toStdString();
        EXPECT_TRUE(w.carregou);
        // The number shown is the id padded with zeros to five digits, e.g. id 7 shows "00007".
        EXPECT_EQ(w.st_ID_OS->text(), QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(w.lbl_Placas->text(), QString::fromLatin1(t.placa));
        EXPECT_EQ(w.op_NaoLS->isChecked(), t.noPatio);
        // The exit panel is hidden exactly while the vehicle is still in the yard, so both
        // expectations read the same flag.
        EXPECT_EQ(w.pn_Lanctos_Sai->isHidden(), t.noPatio);
        EXPECT_EQ(w.op_IN->isChecked(), t.entrada);
        EXPECT_EQ(w.ed_QT_PESO_ENTRADA->text(), t.pesoEntrada);
        EXPECT_EQ(w.ed_QT_PESO_SAIDA->text(), t.pesoSaida);
        EXPECT_EQ(w.lbl_QT_PESO_LIQUIDO->text(), t.liquido);
        EXPECT_EQ(w.cb_PRODSERV->currentText(), t.servico);
        EXPECT_EQ(w.ed_QT->text(), t.quantidade);
        EXPECT_EQ(w.ed_VALOIRE->text(), t.valor);
        QStringList recebimentos;
        // qt_recs counts the receipt rows; each row's widgets are found by name prefix and row
        // index through combo and edit.
        for (int n = 0; n < w.qt_recs(); ++n)
            recebimentos.append(combo("cb_rec_", n)->currentText() + QLatin1Char(' ') + edit("ed_vl_rec_", n)->text());
        EXPECT_EQ(recebimentos, t.recebimentos);
        QStringList composicao;
        for (int n = 0; n < w.qt_cls(); ++n)
            composicao.append(combo("cb_cls_", n)->currentText() + QLatin1Char(' ') + edit("ed_pc_", n)->text());
        EXPECT_EQ(composicao, t.composicao);
        // Every movement listed has a single class at 100, so the total label reads 100 in each
        // case.
        EXPECT_EQ(w.lbl_pctotal->text(), QStringLiteral("100"));
        // Only movements still in the yard are checked for the proposed exit time.
        if (t.noPatio) {
            // Date and time are joined into one timestamp on each side, so the 30-minute gap also
            // holds when it crosses midnight.
            const QDateTime entrada = fb::timestamp(w.ed_DataEntrada->date(), w.ed_HoraEntrada->time());
            const QDateTime saida = fb::timestamp(w.ed_DataSaida->date(), w.ed_HoraSaida->time());
            EXPECT_EQ(entrada.secsTo(saida), 30 * 60) << "the proposed exit is the entry + 30 minutes";
        }
        // The printouts are offered on every movement that opens.
        EXPECT_TRUE(w.btn_PrintCupom->isEnabled());
        EXPECT_TRUE(w.btn_PrintMTR->isEnabled());
        EXPECT_TRUE(w.btn_ler_ent->isEnabled());
        EXPECT_TRUE(w.mnu_print_cupom->isEnabled());
    }
}

TEST_F(MovementLoad, ClosedMovementShowsItsFineClientAndTotals)
{
    // The movement whose receipt (420,00) exceeds its service (300,00) by the fine checked here.
    TfMovMod1& w = abre(idMovimento(*db, "MNO-9012"));
    EXPECT_TRUE(w.cb_MULTA->isChecked());
    EXPECT_FALSE(w.tb_MULTA->isHidden());
    EXPECT_EQ(w.btn_MULTA->text(), QStringLiteral("R$ 120,00"));
    EXPECT_EQ(w.btn_MULTA->toolTip(), QStringLiteral(" Gesso misturado ao entulho. "));
    // vl_multa holds the fine in cents: R$ 120,00 is 12000.
    EXPECT_EQ(w.vl_multa, 12000);
    // The client code is padded with zeros to six digits.
    EXPECT_EQ(w.st_ID_CLIENTE->text(), QStringLiteral("000005"));
    EXPECT_EQ(w.st_NM_CLIENTE->text(), QStringLiteral("Caçambas São Jorge Transportes Ltda"));
    EXPECT_EQ(w.st_Tel1->text(), QStringLiteral("(19) 3267-1190"));
    EXPECT_EQ(w.st_VL_RECEBER->text(), QStringLiteral("R$ 420,00"));
    EXPECT_EQ(w.st_VL_RECEBIDO->text(), QStringLiteral("R$ 420,00"));
    // Received equals due here (420,00 both), so no change is shown.
    EXPECT_TRUE(w.st_VL_TROCO->isHidden());
    // Three separators mean four properties listed on the label.
    EXPECT_EQ(w.lbl_Propriedades->text().count(QStringLiteral(" / ")), 3);
}

TEST_F(MovementLoad, MovementWithoutReceiptsOrCompositionOpensWithOneNewRowEach)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    // Removing every receipt and composition row leaves the window nothing stored to show for
    // either list.
    db->exec(QStringLiteral("DELETE FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_L = %1").arg(id));
    db->exec(QStringLiteral("DELETE FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_L = %1").arg(id));
    TfMovMod1& w = abre(id);
    // Instead of opening with no rows, the window adds one new row to each list with its first
    // choice and a zero value.
    ASSERT_EQ(w.qt_recs(), 1);
    EXPECT_EQ(combo("cb_rec_", 0)->currentText(), QStringLiteral("Boleto"));
    EXPECT_EQ(edit("ed_vl_rec_", 0)->text(), QStringLiteral("0,00"));
    // The id list holds a single 0, as the new row has no stored row behind it.
    EXPECT_EQ(w.ids_recs(), QList<qint64>{0});
    ASSERT_EQ(w.qt_cls(), 1);
    EXPECT_EQ(combo("cb_cls_", 0)->currentText(), QStringLiteral("Classe A - Entulho"));
    EXPECT_EQ(edit("ed_pc_", 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(w.ids_cls(), QList<qint64>{0});
}

// One way to break a movement's links: the SQL that breaks it, and a piece of the message the
// window must show.
struct Falta {
    const char* nome;
    const char* sql; // %1: the movement
    const char* mensagem;
};

TEST_F(MovementLoad, MissingClientVehicleOrServiceOpensWithAClearMessageAndCannotStore)
{
    const QList<Falta> faltas{
        {"client", "UPDATE MOVTOCAR SET ID_CLIFOR = 999 WHERE ID_MOVTOCAR_L = %1", "o cliente 999 não foi encontrado"},
        {"vehicle", "UPDATE MOVTOCAR SET ID_VEICULOCLI = 998 WHERE ID_MOVTOCAR_L = %1",
         "o veículo 998 não foi encontrado"},
        {"service row", "DELETE FROM MOVTOCAR_SERVCAR WHERE ID_MOVTOCAR_L = %1",
         "o serviço do movimento não foi encontrado"},
        {"service", "UPDATE MOVTOCAR_SERVCAR SET ID_SERVICOCARGA = 997 WHERE ID_MOVTOCAR_L = %1",
         "o serviço 997 não foi encontrado"},
    };
    for (const Falta& f : faltas) {
        SCOPED_TRACE(f.nome);
        // Each case on a movement of its own, so the others stay whole.
        const char* placa = f.nome == std::string("client") ? "ABC-1234"
            : f.nome == std::string("vehicle")              ? "BRA-2E19"
            : f.nome == std::string("service row")          ? "MNO-9012"
                                                            : "RST-3C45";
        const qint64 id = idMovimento(*db, placa);
        db->exec(QString::fromLatin1(f.sql).arg(id));
        // The snapshot is taken after the break but before opening, so the check at the end sees
        // only what the window did.
        const QStringList antes = retrato(*db, id, true);
        // Cleared so the size check below counts only the boxes raised by this opening.
        caixas.errors.clear();
        TfMovMod1& w = abre(id);
        EXPECT_TRUE(w.falhaCarga().contains(QString::fromUtf8(f.mensagem))) << w.falhaCarga().toStdString();
        // A failed load raises exactly one error box, with the same text as falhaCarga and the
        // message line.
        ASSERT_EQ(caixas.errors.size(), 1);
        EXPECT_EQ(caixas.errors[0], w.falhaCarga());
        EXPECT_EQ(w.messageLine()->text(), w.falhaCarga());
        // With the load failed, storing is disabled on the button and refused when called
        // directly, and the rows stay as they were.
        EXPECT_FALSE(w.btn_GravaCli->isEnabled());
        EXPECT_FALSE(w.carregou);
        EXPECT_FALSE(w.grava_mov());
        EXPECT_EQ(retrato(*db, id, true), antes);
    }
}

TEST_F(MovementLoad, UnknownMovementIsNamed)
{
    // No movement has this id; the message pads it to six digits, 99999 giving "099999".
    TfMovMod1& w = abre(99999);
    EXPECT_EQ(w.falhaCarga(), QStringLiteral("MOVIMENTO 099999 NÃO ENCONTRADO."));
    EXPECT_FALSE(w.grava_mov());
}

TEST_F(MovementLoad, StoredInactiveItemsStayShownMarkedAndSelectable)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    // The service and class this movement stores are made inactive, so the window must still show
    // them as chosen.
    db->exec(QStringLiteral("UPDATE SERVICOCARGA SET OP_STATUS = 0 WHERE ID_SERVICOCARGA = 4"));
    db->exec(QStringLiteral("UPDATE CLASS_CARGA SET OP_STATUS = 0 WHERE ID_CLASS_CARGA = 1"));
    // UPDATE OR INSERT ... MATCHING writes form 2 whether or not it exists yet; the receipt is
    // then pointed at it.
    db->exec(QStringLiteral(
        "UPDATE OR INSERT INTO FORMAPAGTO (ID_FORMAPAGTO, DS_FORMAPAGTO) VALUES (2, 'Pix') MATCHING (ID_FORMAPAGTO)"));
    db->exec(QStringLiteral("UPDATE MOVTOCAR_PAGTO SET ID_FORMAPAGTO = 2 WHERE ID_MOVTOCAR_L = %1").arg(id));
    TfMovMod1& w = abre(id);
    // Stored inactive items stay the current choice, carrying the inactive mark after their name.
    EXPECT_EQ(w.cb_PRODSERV->currentText(), QStringLiteral("Entulho - Caminhão truck (R$ 520,00) (inativo)"));
    EXPECT_EQ(combo("cb_cls_", 0)->currentText(), QStringLiteral("Classe A - Entulho (inativa)"));
    EXPECT_EQ(combo("cb_rec_", 0)->currentText(), QStringLiteral("Pix (inativa)"));
    // Offered besides: the active ones only.
    EXPECT_EQ(w.cb_PRODSERV->findText(QStringLiteral("Entulho - Caminhão (R$ 380,00)")), 0);
    EXPECT_EQ(combo("cb_cls_", 0)->findText(QStringLiteral("Classe D - Resíduos perigosos"), Qt::MatchStartsWith), -1);
    // Another class can be chosen, and the inactive one chosen back.
    combo("cb_cls_", 0)->setCurrentIndex(combo("cb_cls_", 0)->findText(QStringLiteral("Classe C - Gesso")));
    combo("cb_cls_", 0)->setCurrentIndex(combo("cb_cls_", 0)->findText(QStringLiteral("Classe A - Entulho (inativa)")));

    const QStringList antes = retrato(*db, id, false);
    const QString atualizadoAntes = db->scalar(
        QStringLiteral("SELECT DT_UPDATE FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(id));
    // Reset to 0 so the check below proves that storing sets it to 1 itself.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0 WHERE ID_MOVTOCAR_L = %1").arg(id));
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    // Unchanged values, yet the change flag and DT_UPDATE are still written.
    EXPECT_EQ(retrato(*db, id, false), antes) << "opening and storing changes nothing it shows";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT OP_CHANGED_L FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(id)),
              QStringLiteral("1"));
    EXPECT_NE(db->scalar(QStringLiteral("SELECT DT_UPDATE FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(id)),
              atualizadoAntes);
}

// A service the client's own table does not price is priced by the other
// table, as the new entry prices it, fine included; it is active, so it is
// not marked inactive.
TEST_F(MovementLoad, ServicePricedOnlyInTheOtherTableOpensWithThatPrice)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    // Deleting the table-1 price of service 4 leaves only the other table's price: 560,00 instead
    // of the 520,00 the first test shows.
    db->exec(QStringLiteral("DELETE FROM SERVICOCARGA_TABPRECO WHERE ID_SERVICOCARGA = 4 AND ID_TABPRECO = 1"));
    TfMovMod1& w = abre(id);
    EXPECT_EQ(w.cb_PRODSERV->currentText(), QStringLiteral("Entulho - Caminhão truck (R$ 560,00)"));
    QString proposta;
    // The fine prompt is replaced by a stub that records the proposed amount (its second argument)
    // and answers with an empty optional.
    w.setPedeMulta([&proposta](const QString&, const QString& valor, const QString&) {
        proposta = valor;
        return std::optional<std::pair<QString, QString>>();
    });
    // Clicking the fine box is what calls the prompt.
    w.cb_MULTA->click();
    EXPECT_EQ(proposta, QStringLiteral("200,00"));

    // Inactive is what the status says, and only that.
    db->exec(QStringLiteral("UPDATE SERVICOCARGA SET OP_STATUS = 0 WHERE ID_SERVICOCARGA = 4"));
    // Reopened after only the status change, so the mark is due to OP_STATUS and not to the
    // missing table-1 price.
    TfMovMod1& inativo = abre(id);
    EXPECT_EQ(inativo.cb_PRODSERV->currentText(), QStringLiteral("Entulho - Caminhão truck (R$ 560,00) (inativo)"));
}

TEST_F(MovementLoad, EveryDemoMovementStoredUnchangedIsUnchanged)
{
    // Every demo movement, the deleted "DEF-5678" (status 0) included.
    for (const auto& [placa, status] : {std::pair{"ABC-1234", 1},
                                        {"DEF-5678", 1},
                                        {"BRA-2E19", 1},
                                        {"MNO-9012", 1},
                                        {"QWE-4R21", 1},
                                        {"RST-3C45", 1},
                                        {"DEF-5678", 0}}) {
        SCOPED_TRACE(placa);
        const qint64 id = idMovimento(*db, placa, status);
        const QStringList antes = retrato(*db, id, false);
        TfMovMod1& w = abre(id);
        // Storing right after opening, with nothing edited, must leave the snapshot as it was.
        ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
        EXPECT_EQ(retrato(*db, id, false), antes);
    }
}

TEST_F(MovementLoad, StatementsOfTheLoadAreTheOnesTheBenchmarkRuns)
{
    // The list of load statements has five entries.
    EXPECT_EQ(sqlCarregaMovimento().size(), 5);
    // carregaMovimento reads a movement straight through the data module, with no window involved.
    const MovimentoCarregado m = carregaMovimento(*dm, idMovimento(*db, "QWE-4R21"));
    EXPECT_EQ(m.idServico, 7);
    ASSERT_EQ(m.recebimentos.size(), 1);
    EXPECT_EQ(m.recebimentos[0].idForma, 11);
    // The one receipt of this movement is stored with form 11 and a zero amount.
    EXPECT_EQ(m.recebimentos[0].valor, 0);
    EXPECT_EQ(m.mostraValores, 1);
}

} // namespace
