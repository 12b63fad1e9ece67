#include "core/timings.h"
#include "core/br_number.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "db/timestamp.h"
#include "movement_support.h"
#include "support/event_wait.h"
#include "support/main_window_support.h"
#include "support/station_clock.h"
#include "ui/message_line.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using MovementStore = MovementTest;

QString valor(const TestDatabase& db, const QString& sql, qint64 id)
{
    return db.scalar(sql.arg(id)).trimmed();
}

// The numbers of every row the statement gives, row after row: compared as
// values, never as the engine's text for them (which follows the locale).
QList<double> numeros(const TestDatabase& db, const QString& sql, qint64 id)
{
    fb::Attachment conn;
    conn.setParams(db.params());
    fb::Transaction tr(conn);
    fb::Query q(conn, tr);
    q.setSql(sql.arg(id));
    QList<double> lidos;
    for (q.open(); !q.eof(); q.next())
        for (int i = 0; i < q.fieldCount(); ++i)
            lidos.append(q.field(i).asFloat());
    return lidos;
}

// A text typed, or pasted by Ctrl+V, over everything an edit holds.
void digitaSobreTudo(QLineEdit* edit, const QString& texto, bool cola)
{
    edit->setFocus();
    edit->selectAll();
    if (cola) {
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(edit, texto);
    }
}

TEST_F(MovementStore, ChangedServiceAndQuantityAreStored)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    TfMovMod1& w = abre(id);
    w.cb_PRODSERV->setCurrentIndex(
        w.cb_PRODSERV->findText(QStringLiteral("Entulho - Caminhão basculante (R$ 450,00)")));
    w.ed_QT->setText(QStringLiteral("1.250,00")); // thousands separator and all
    w.ed_VALOIRE->setText(QStringLiteral("450,00"));
    edit("ed_vl_rec_", 0)->setText(QStringLiteral("450,00"));
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    EXPECT_EQ(numeros(*db,
                      QStringLiteral("SELECT ID_SERVICOCARGA, QT_MOVTO2, VL_MOVTO FROM MOVTOCAR_SERVCAR "
                                     "WHERE ID_MOVTOCAR_L = %1"),
                      id),
              (QList<double>{3, 1250, 450}));
    EXPECT_EQ(valor(*db, QStringLiteral("SELECT OP_CHANGED_L FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1"), id),
              QStringLiteral("1"));
}

struct Pesagem {
    const char* placa;
    bool entrada;
    QString pesoEntrada;
    QString pesoSaida;
    QString rotulo;
    QString liquido; // as stored; empty when the store is refused
};

TEST_F(MovementStore, TypedWeightsAndNetByDirection)
{
    const QList<Pesagem> casos{
        {"BRA-2E19", true, QStringLiteral("18750"), QStringLiteral("8750"), QStringLiteral("10.000 "),
         QStringLiteral("10000")},
        {"BRA-2E19", false, QStringLiteral("4800"), QStringLiteral("11200"), QStringLiteral("6.400 "),
         QStringLiteral("6400")},
        {"BRA-2E19", false, QStringLiteral("15000"), QStringLiteral("5000"), QStringLiteral("-10.000 "), QString()},
        {"BRA-2E19", true, QStringLiteral("15000"), QString(), QString(), QString()},
    };
    for (const Pesagem& c : casos) {
        SCOPED_TRACE((c.pesoEntrada + QLatin1Char('/') + c.pesoSaida).toStdString());
        const qint64 id = idMovimento(*db, c.placa);
        TfMovMod1& w = abre(id);
        w.op_SimLS->setChecked(true);
        EXPECT_FALSE(w.pn_Lanctos_Sai->isHidden());
        w.btn_now->click(); // the vehicle leaves now
        (c.entrada ? w.op_IN : w.op_OUT)->click();
        w.ed_QT_PESO_ENTRADA->setText(c.pesoEntrada);
        w.ed_QT_PESO_SAIDA->setText(c.pesoSaida);
        EXPECT_EQ(w.lbl_QT_PESO_LIQUIDO->text(), c.rotulo);
        const bool gravou = w.grava_mov();
        EXPECT_EQ(gravou, !c.liquido.isEmpty()) << w.msg_erro.toStdString();
        if (!gravou)
            continue;
        EXPECT_EQ(valor(*db,
                        QStringLiteral("SELECT CAST(QT_PESO_LIQUIDO AS INTEGER) || ' ' || OP_STATUSMOV || ' ' || "
                                       "TP_MOVTOCAR || ' ' || IIF(DT_SAIDA IS NULL, 'null', 'set') FROM MOVTOCAR "
                                       "WHERE ID_MOVTOCAR_L = %1"),
                        id),
                  c.liquido + QStringLiteral(" 1 ") + (c.entrada ? QStringLiteral("0") : QStringLiteral("1"))
                      + QStringLiteral(" set"));
    }
}

TEST_F(MovementStore, ExitNotLaunchedReturnsTheVehicleToTheYard)
{
    const qint64 id = idMovimento(*db, "MNO-9012");
    TfMovMod1& w = abre(id);
    w.op_NaoLS->setChecked(true);
    EXPECT_TRUE(w.pn_Lanctos_Sai->isHidden());
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    // The last column is 1 while the exit time is left empty.
    EXPECT_EQ(numeros(*db,
                      QStringLiteral("SELECT OP_STATUSMOV, QT_PESO_ENTRADA, QT_PESO_SAIDA, QT_PESO_LIQUIDO, "
                                     "IIF(DT_SAIDA IS NULL, 1, 0) FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1"),
                      id),
              (QList<double>{0, 15000, 0, 0, 1}));
}

struct CasoComposicao {
    QStringList percentuais;
    QString erro;
    QStringList gravadas; // PC_DISTRIBUICAO of the rows, when stored
};

TEST_F(MovementStore, CompositionThroughTheWindow)
{
    const QList<CasoComposicao> casos{
        {{QStringLiteral("60"), QStringLiteral("40")}, QString(), {QStringLiteral("0.6"), QStringLiteral("0.4")}},
        {{QStringLiteral("33"), QStringLiteral("33"), QStringLiteral("34")},
         QString(),
         {QStringLiteral("0.33"), QStringLiteral("0.33"), QStringLiteral("0.34")}},
        // Whole percentages only, as the day upload carries them.
        {{QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,34")},
         QStringLiteral("COMPOSIÇÃO INVÁLIDA"),
         {}},
        {{QStringLiteral("110")}, QStringLiteral("COMPOSIÇÃO INVÁLIDA"), {}},
        {{QStringLiteral("110"), QStringLiteral("-10")}, QStringLiteral("COMPOSIÇÃO INVÁLIDA"), {}},
        {{QStringLiteral("abc"), QStringLiteral("100")}, QStringLiteral("COMPOSIÇÃO INVÁLIDA"), {}},
    };
    for (const CasoComposicao& c : casos) {
        SCOPED_TRACE(c.percentuais.join(QLatin1Char('/')).toStdString());
        const qint64 id = idMovimento(*db, "ABC-1234");
        const QStringList antes = retrato(*db, id, true);
        TfMovMod1& w = abre(id);
        for (int n = 1; n < c.percentuais.size(); ++n)
            w.add_novacls();
        for (int n = 0; n < c.percentuais.size(); ++n) {
            combo("cb_cls_", n)->setCurrentIndex(n % 2); // two rows may name one class
            edit("ed_pc_", n)->setText(c.percentuais[n]);
        }
        w.Timer3Timer();
        const bool gravou = w.grava_mov();
        EXPECT_EQ(w.msg_erro, c.erro);
        if (!gravou) {
            EXPECT_EQ(retrato(*db, id, true), antes) << "a refused store writes nothing";
            continue;
        }
        EXPECT_EQ(w.lbl_pctotal->text(), QStringLiteral("100"));
        QStringList gravadas;
        for (const QString& linha : retrato(*db, id, false))
            if (linha.startsWith(QStringLiteral("ID_MOVTOCAR_CLASS_L=")))
                gravadas.append(QString::number(linha.section(QStringLiteral("PC_DISTRIBUICAO="), 1).toDouble()));
        EXPECT_EQ(gravadas, c.gravadas);
        EXPECT_EQ(w.ids_cls().size(), c.gravadas.size());
        EXPECT_FALSE(w.ids_cls().contains(0)) << "the inserted rows' keys came back to the window";
        // A second store updates what the first one inserted.
        ASSERT_TRUE(w.grava_mov());
        EXPECT_EQ(retrato(*db, id, false).size(), 2 + c.gravadas.size() + 1);
        // Back to one row for the next case.
        for (int n = w.qt_cls() - 1; n >= 1; --n)
            w.aperta_del_cls(n);
        edit("ed_pc_", 0)->setText(QStringLiteral("100"));
        ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    }
}

TEST_F(MovementStore, ReceiptsOverAndUnderTheTotalWithTheChange)
{
    const qint64 id = idMovimento(*db, "MNO-9012"); // value 300,00 and fine 120,00
    TfMovMod1& w = abre(id);
    edit("ed_vl_rec_", 0)->setText(QStringLiteral("400,00"));
    w.refresha_valoires();
    EXPECT_EQ(w.st_VL_TROCO->text(), QStringLiteral("ERRO!"));
    EXPECT_EQ(w.st_VL_TROCO->toolTip(), QStringLiteral("Falta receber R$ 20,00"));
    EXPECT_TRUE(w.lbl_VL_TROCO->isHidden());
    EXPECT_FALSE(w.grava_mov());
    EXPECT_EQ(w.msg_erro, QStringLiteral("ERRO: VALOR RECEBIDO MENOR QUE O TOTAL A RECEBER"));

    w.add_novorec();
    EXPECT_EQ(edit("ed_vl_rec_", 1)->text(), QStringLiteral("20,00")) << "a new row starts at what is missing";
    combo("cb_rec_", 1)->setEditText(QStringLiteral("Dinheiro"));
    edit("ed_vl_rec_", 1)->setText(QStringLiteral("50,00"));
    w.refresha_valoires();
    EXPECT_EQ(w.st_VL_RECEBER->text(), QStringLiteral("R$ 420,00"));
    EXPECT_EQ(w.st_VL_RECEBIDO->text(), QStringLiteral("R$ 450,00"));
    EXPECT_EQ(w.st_VL_TROCO->text(), QStringLiteral("R$ 30,00"));
    EXPECT_FALSE(w.lbl_VL_TROCO->isHidden());
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    // Payment form and amount of each receipt, in their order.
    EXPECT_EQ(numeros(*db,
                      QStringLiteral("SELECT ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO FROM MOVTOCAR_PAGTO "
                                     "WHERE ID_MOVTOCAR_L = %1 ORDER BY ID_MOVTOCAR_PAGTO_L"),
                      id),
              (QList<double>{9, 400, 1, 50}));

    // A negative receipt is refused, not silently left out.
    edit("ed_vl_rec_", 1)->setText(QStringLiteral("-50,00"));
    edit("ed_vl_rec_", 0)->setText(QStringLiteral("500,00"));
    EXPECT_FALSE(w.grava_mov());
    EXPECT_EQ(w.msg_erro, QStringLiteral("RECEBIMENTO INVÁLIDO"));

    // Removing a stored row deletes it at the next store.
    edit("ed_vl_rec_", 0)->setText(QStringLiteral("420,00"));
    w.aperta_del_rec(1);
    EXPECT_EQ(w.dels_recs.size(), 1);
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    EXPECT_TRUE(w.dels_recs.isEmpty());
    EXPECT_EQ(valor(*db, QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_L = %1"), id),
              QStringLiteral("1"));
}

struct CasoMulta {
    QString valor;
    QString descricao;
    QString gravado; // VL_MULTA and DS_MULTA as stored
};

TEST_F(MovementStore, FineWithAndWithoutDescription)
{
    const QList<CasoMulta> casos{
        {QStringLiteral("50,00"), QStringLiteral("  Caçamba fora do padrão "),
         QStringLiteral("50 Caçamba fora do padrão")},
        {QStringLiteral("35,50"), QString(), QStringLiteral("35.5 <null>")},
    };
    for (const CasoMulta& c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        const qint64 id = idMovimento(*db, "DEF-5678");
        TfMovMod1& w = abre(id);
        QString proposto;
        w.setPedeMulta([&](const QString& caption, const QString& valorProposto, const QString&) {
            EXPECT_EQ(caption, QStringLiteral("APLICAR MULTA"));
            proposto = valorProposto;
            return std::optional(std::make_pair(c.valor, c.descricao));
        });
        w.cb_MULTA->click();
        EXPECT_EQ(proposto, QStringLiteral("50,00")) << "the service's fine is proposed";
        EXPECT_TRUE(w.cb_MULTA->isChecked());
        EXPECT_FALSE(w.tb_MULTA->isHidden());
        EXPECT_EQ(w.btn_MULTA->text(), QStringLiteral("R$ ") + c.valor);
        EXPECT_EQ(w.btn_MULTA->toolTip(),
                  c.descricao.trimmed().isEmpty() ? QStringLiteral(" Clique para editar a multa (valor e descrição) ")
                                                  : QLatin1Char(' ') + c.descricao.trimmed() + QLatin1Char(' '));
        edit("ed_vl_rec_", 0)->setText(QStringLiteral("95,00"));
        EXPECT_FALSE(w.grava_mov()) << "the fine is now to receive too";
        edit("ed_vl_rec_", 0)->setText(formatMoney(95 + parseMoneyBr(c.valor)));
        ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
        EXPECT_EQ(valor(*db,
                        QStringLiteral("SELECT CAST(VL_MULTA AS NUMERIC(15,2)) || ' ' || COALESCE(DS_MULTA, '<null>') "
                                       "FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1"),
                        id)
                      .replace(QStringLiteral(".00 "), QStringLiteral(" "))
                      .replace(QStringLiteral(".50 "), QStringLiteral(".5 ")),
                  c.gravado);
        // Removing it asks first; No keeps it.
        caixas.answerYesNo(false);
        w.cb_MULTA->click();
        EXPECT_TRUE(w.cb_MULTA->isChecked());
        caixas.answerYesNo(true);
        w.cb_MULTA->click();
        EXPECT_FALSE(w.cb_MULTA->isChecked());
        EXPECT_EQ(w.vl_multa, 0);
        EXPECT_EQ(caixas.questions.last().title, QStringLiteral("RETIRAR MULTA"));
        db->exec(QStringLiteral("UPDATE MOVTOCAR SET VL_MULTA = 0, DS_MULTA = NULL WHERE ID_MOVTOCAR_L = %1").arg(id));
    }
}

TEST_F(MovementStore, CancelledFineLeavesTheBoxClearAndTheTotals)
{
    TfMovMod1& w = abre(idMovimento(*db, "DEF-5678"));
    w.setPedeMulta(
        [](const QString&, const QString&, const QString&) { return std::optional<std::pair<QString, QString>>(); });
    w.cb_MULTA->click();
    EXPECT_FALSE(w.cb_MULTA->isChecked());
    EXPECT_EQ(w.vl_multa, 0);
    EXPECT_EQ(w.st_VL_RECEBER->text(), QStringLiteral("R$ 95,00"));
}

// The description goes with the fine: a fine removed ("Multa" cleared,
// "Sim") is offered again without its old text, in the same window and
// once stored, and no description is stored for a fine that is gone, nor
// kept where an earlier version left one beside no fine.
TEST_F(MovementStore, ARemovedFineTakesItsDescriptionAlong)
{
    struct Caso {
        const char* nome;
        const char* multa; // VL_MULTA before, beside DS_MULTA 'atraso'
    };
    for (const Caso& c : {Caso{"a fine removed", "77.5"}, Caso{"a description beside no fine", "0"}}) {
        SCOPED_TRACE(c.nome);
        const qint64 id = idMovimento(*db, "DEF-5678");
        db->exec(QStringLiteral("UPDATE MOVTOCAR SET VL_MULTA = %1, DS_MULTA = 'atraso' WHERE ID_MOVTOCAR_L = %2")
                     .arg(QLatin1String(c.multa))
                     .arg(id));
        QStringList oferecidas;
        const auto anota = [&oferecidas](const QString&, const QString&, const QString& descricao) {
            oferecidas.append(descricao);
            return std::optional<std::pair<QString, QString>>();
        };
        TfMovMod1& w = abre(id);
        w.setPedeMulta(anota);
        if (w.cb_MULTA->isChecked()) {
            caixas.answerYesNo(true);
            w.cb_MULTA->click();
            ASSERT_FALSE(w.cb_MULTA->isChecked());
            w.cb_MULTA->click();
            EXPECT_EQ(oferecidas, QStringList{QString()}) << "the next fine in this window";
        }
        edit("ed_vl_rec_", 0)->setText(QStringLiteral("95,00"));
        w.btn_GravaCli->click();
        EXPECT_EQ(w.messageLine()->text(), QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
        EXPECT_EQ(numeros(*db, QStringLiteral("SELECT VL_MULTA FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1"), id),
                  QList<double>{0});
        EXPECT_EQ(valor(*db,
                        QStringLiteral("SELECT COALESCE(DS_MULTA, '<null>') FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1"),
                        id),
                  QStringLiteral("<null>"));

        oferecidas.clear();
        TfMovMod1& de_novo = abre(id);
        de_novo.setPedeMulta(anota);
        de_novo.cb_MULTA->click();
        EXPECT_EQ(oferecidas, QStringList{QString()}) << "the next fine once stored";
    }
}

// The store is one transaction: a failure on its third statement (the
// composition, refused by a check the test adds) leaves the database
// exactly as it was, the window as the operator typed it, and a second
// try after the cause is gone writes it all.
TEST_F(MovementStore, FailureOnTheThirdStatementWritesNothing)
{
    const qint64 id = idMovimento(*db, "MNO-9012");
    TfMovMod1& w = abre(id);
    w.ed_MOTORISTA->setText(QStringLiteral("Motorista novo"));
    w.ed_QT->setText(QStringLiteral("7,00"));
    w.add_novorec();
    edit("ed_vl_rec_", 1)->setText(QStringLiteral("10,00"));
    const QList<qint64> chavesAntes = w.ids_cls();
    db->exec(QStringLiteral("ALTER TABLE MOVTOCAR_CLASS ADD CONSTRAINT CK_TESTE_RECUSA CHECK (PC_DISTRIBUICAO < 0)"));
    const QStringList antes = retrato(*db, id, true);

    EXPECT_FALSE(w.grava_mov());
    EXPECT_EQ(w.msg_erro, QStringLiteral("ERRO AO ATUALIZAR"));
    ASSERT_EQ(caixas.errors.size(), 1);
    EXPECT_TRUE(caixas.errors[0].startsWith(QStringLiteral("Erro: \rComposição da carga: ")))
        << caixas.errors[0].toStdString();
    EXPECT_TRUE(caixas.errors[0].contains(QStringLiteral("CK_TESTE_RECUSA")));
    EXPECT_EQ(retrato(*db, id, true), antes);
    EXPECT_FALSE(w.gravou);
    EXPECT_EQ(w.ed_MOTORISTA->text(), QStringLiteral("Motorista novo"));
    EXPECT_EQ(w.ids_cls(), chavesAntes);
    EXPECT_EQ(w.ids_recs().last(), 0) << "the new receipt is still not stored";

    db->exec(QStringLiteral("ALTER TABLE MOVTOCAR_CLASS DROP CONSTRAINT CK_TESTE_RECUSA"));
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    EXPECT_EQ(valor(*db, QStringLiteral("SELECT NM_MOTORISTA FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1"), id),
              QStringLiteral("Motorista novo"));
    EXPECT_EQ(valor(*db, QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_L = %1"), id),
              QStringLiteral("2"));
}

TEST_F(MovementStore, FailureKeepsPendingRemovalsForTheNextTry)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    TfMovMod1& w = abre(id);
    w.add_novorec();
    edit("ed_vl_rec_", 1)->setText(QStringLiteral("0,00"));
    ASSERT_TRUE(w.grava_mov());
    w.aperta_del_rec(1);
    ASSERT_EQ(w.dels_recs.size(), 1);
    db->exec(QStringLiteral("ALTER TABLE MOVTOCAR_PAGTO ADD CONSTRAINT CK_TESTE_RECUSA CHECK (VL_MOVTOCAR_PAGTO < 0)"));
    const QStringList antes = retrato(*db, id, true);
    EXPECT_FALSE(w.grava_mov());
    EXPECT_EQ(retrato(*db, id, true), antes);
    EXPECT_EQ(w.dels_recs.size(), 1) << "the removal waits for a store that succeeds";
    db->exec(QStringLiteral("ALTER TABLE MOVTOCAR_PAGTO DROP CONSTRAINT CK_TESTE_RECUSA"));
    ASSERT_TRUE(w.grava_mov());
    EXPECT_EQ(valor(*db, QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_L = %1"), id),
              QStringLiteral("1"));
}

TEST_F(MovementStore, CompositionRowSetToZeroIsDeletedAndInsertedAnewLater)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    TfMovMod1& w = abre(id);
    w.add_novacls();
    combo("cb_cls_", 1)->setCurrentIndex(1);
    edit("ed_pc_", 0)->setText(QStringLiteral("0"));
    edit("ed_pc_", 1)->setText(QStringLiteral("100"));
    const qint64 primeira = w.ids_cls()[0];
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    EXPECT_EQ(w.ids_cls()[0], 0);
    EXPECT_EQ(
        valor(*db, QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_CLASS_L = %1"), primeira),
        QStringLiteral("0"));
    edit("ed_pc_", 0)->setText(QStringLiteral("50"));
    edit("ed_pc_", 1)->setText(QStringLiteral("50"));
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    EXPECT_GT(w.ids_cls()[0], primeira);
    EXPECT_EQ(valor(*db, QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_L = %1"), id),
              QStringLiteral("2"));
}

TEST_F(MovementStore, ClassTypedByNameIsResolvedOnceByItsId)
{
    // Two classes share one name: the row stores the class the combo names.
    db->exec(QStringLiteral(
        "INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS) VALUES (7, 'Classe C - Gesso', 1)"));
    const qint64 id = idMovimento(*db, "ABC-1234");
    TfMovMod1& w = abre(id);
    QComboBox* cb = combo("cb_cls_", 0);
    const int segunda = cb->findText(QStringLiteral("Classe C - Gesso"), Qt::MatchExactly) + 1;
    ASSERT_EQ(cb->itemData(segunda).toInt(), 7);
    cb->setCurrentIndex(segunda);
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    EXPECT_EQ(valor(*db, QStringLiteral("SELECT ID_CLASS_CARGA FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_L = %1"), id),
              QStringLiteral("7"));
    cb->setEditText(QStringLiteral("Classe que não existe"));
    EXPECT_FALSE(w.grava_mov());
    EXPECT_EQ(w.msg_erro, QStringLiteral("CLASSIFICAÇÃO INVÁLIDA"));
}

// The checks and the store read the rows as they are at the moment of the
// store, never a total or net label an earlier change left behind.
TEST_F(MovementStore, TotalsAndNetAreRecomputedFromTheRowsBeforeTheStore)
{
    const qint64 id = idMovimento(*db, "MNO-9012");
    TfMovMod1& w = abre(id);
    ASSERT_EQ(w.vl_troco, 0);
    edit("ed_vl_rec_", 0)->setText(QStringLiteral("400,00")); // no key-up: the labels still say all is paid
    EXPECT_FALSE(w.grava_mov());
    EXPECT_EQ(w.msg_erro, QStringLiteral("ERRO: VALOR RECEBIDO MENOR QUE O TOTAL A RECEBER"));
    EXPECT_EQ(w.st_VL_RECEBIDO->text(), QStringLiteral("R$ 400,00"));

    edit("ed_vl_rec_", 0)->setText(QStringLiteral("420,00"));
    w.ed_QT_PESO_SAIDA->setText(QStringLiteral("6000"));
    w.lbl_QT_PESO_LIQUIDO->setText(QStringLiteral("10.000 ")); // stale, as an earlier change could leave it
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    EXPECT_EQ(valor(*db,
                    QStringLiteral("SELECT CAST(QT_PESO_LIQUIDO AS INTEGER) FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1"),
                    id),
              QStringLiteral("9000"));
}

TEST_F(MovementStore, StoreButtonShowsTheResultAndClosesAfterItsTimer)
{
    TfMovMod1& w = abre(idMovimento(*db, "ABC-1234"));
    edit("ed_pc_", 0)->setText(QStringLiteral("90"));
    w.btn_GravaCli->click();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("COMPOSIÇÃO INVÁLIDA"));
    EXPECT_EQ(w.messageLine()->color(), MessageLine::errorColor());
    EXPECT_FALSE(w.Timer2->isActive());
    edit("ed_pc_", 0)->setText(QStringLiteral("100"));
    w.btn_GravaCli->click();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
    EXPECT_EQ(w.messageLine()->color(), MessageLine::successColor());
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(w.Timer2->interval(), timings().movementRefreshMs);
    EXPECT_TRUE(w.gravou);
}

// The window shown and active, as the focus checks need it, with the exit
// launched at a typed weight.
void lancaSaidaNaJanelaAtiva(TfMovMod1& w, const QString& pesoSaida)
{
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kEventCapMs));
    w.op_SimLS->setChecked(true);
    w.ed_QT_PESO_SAIDA->setText(pesoSaida);
}

// A store refused for its exit, from another field: the message in red,
// the focus on the exit's field to mend, nothing written.
void recusaSaida(const TestDatabase& db, TfMovMod1& w, const QString& mensagem, QWidget* campo)
{
    w.ed_MOTORISTA->setFocus();
    const QStringList antes = retrato(db, w.id_movimento, true);
    w.btn_GravaCli->click();
    EXPECT_EQ(w.messageLine()->text(), mensagem);
    EXPECT_EQ(w.messageLine()->color(), MessageLine::errorColor());
    EXPECT_TRUE(campo->hasFocus());
    EXPECT_FALSE(w.gravou);
    EXPECT_EQ(retrato(db, w.id_movimento, true), antes);
}

// An exit before the entry is refused with a message of its own, the focus
// on the exit date and nothing written; "agora" never gives an exit before
// the entry: not in the entry's own minute (the entry keeps its seconds),
// nor when the entry was stamped by a clock ahead of the station's.
TEST_F(MovementStore, ExitBeforeTheEntryIsRefusedAndNowIsNeverBeforeIt)
{
    const qint64 id = idMovimento(*db, "MNO-9012");
    const auto lancaSaida = [&]() -> TfMovMod1& {
        TfMovMod1& w = abre(id);
        lancaSaidaNaJanelaAtiva(w, QStringLiteral("6000"));
        return w;
    };
    {
        TfMovMod1& w = lancaSaida();
        w.ed_DataSaida->setDate(w.ed_DataEntrada->date().addDays(-1));
        recusaSaida(*db, w, QStringLiteral("ERRO: SAÍDA ANTERIOR À ENTRADA"), w.ed_DataSaida);
    }
    for (const int adiante : {0, 120}) {
        SCOPED_TRACE(adiante);
        const QDateTime entrada = fb::timestampNow().addSecs(adiante);
        db->exec(QStringLiteral("UPDATE MOVTOCAR SET DT_ENTRADA = '%1' WHERE ID_MOVTOCAR_L = %2")
                     .arg(entrada.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                     .arg(id));
        TfMovMod1& w = lancaSaida();
        w.btn_now->click();
        w.btn_GravaCli->click();
        EXPECT_EQ(w.messageLine()->text(), QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
        EXPECT_EQ(valor(*db,
                        QStringLiteral("SELECT IIF(DT_SAIDA >= DT_ENTRADA, 'depois', 'antes') FROM MOVTOCAR "
                                       "WHERE ID_MOVTOCAR_L = %1"),
                        id),
                  QStringLiteral("depois"));
    }
}

// An exit not made yet is refused as an exit before the entry is: a message
// of its own, the focus on the exit time, nothing written. The vehicle
// entered just now, so the exit proposed (the entry + 30 minutes) and one a
// day ahead both lie well after any moment of the test; "agora" is taken.
TEST_F(MovementStore, AnExitLaterThanTheStoreIsRefused)
{
    const qint64 id = idMovimento(*db, "BRA-2E19"); // in the yard
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET DT_ENTRADA = %1 WHERE ID_MOVTOCAR_L = %2").arg(stationNow()).arg(id));
    TfMovMod1& w = abre(id);
    lancaSaidaNaJanelaAtiva(w, QStringLiteral("8750"));
    const auto adiante = [&](const char* como) {
        SCOPED_TRACE(como);
        recusaSaida(*db, w, QStringLiteral("ERRO: SAÍDA POSTERIOR À HORA ATUAL"), w.ed_HoraSaida);
    };
    EXPECT_EQ(fb::timestamp(w.ed_DataEntrada->date(), w.ed_HoraEntrada->time())
                  .secsTo(fb::timestamp(w.ed_DataSaida->date(), w.ed_HoraSaida->time())),
              30 * 60)
        << "the proposal stays";
    adiante("the proposal");
    w.ed_DataSaida->setDate(w.ed_DataSaida->date().addDays(1));
    adiante("a day ahead");

    w.btn_now->click();
    w.btn_GravaCli->click();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT IIF(DT_SAIDA < DATEADD(1 MINUTE TO %1), 'sim', 'nao') || ' ' || "
                                        "OP_STATUSMOV FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %2")
                             .arg(stationNow())
                             .arg(id)),
              QStringLiteral("sim 1"));
}

// Sent to the exit time by a store refused for it, the operator finds its
// hour selected and types the time over it: "2001" is 20:01, and stays so
// when the field is left.
TEST_F(MovementStore, TheExitTimeTheStoreSendsTheOperatorToIsTypedOver)
{
    const qint64 id = idMovimento(*db, "BRA-2E19"); // in the yard
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET DT_ENTRADA = %1 WHERE ID_MOVTOCAR_L = %2").arg(stationNow()).arg(id));
    TfMovMod1& w = abre(id);
    lancaSaidaNaJanelaAtiva(w, QStringLiteral("8750"));
    w.ed_DataSaida->setDate(w.ed_DataSaida->date().addDays(1));
    recusaSaida(*db, w, QStringLiteral("ERRO: SAÍDA POSTERIOR À HORA ATUAL"), w.ed_HoraSaida);
    auto* linha = w.ed_HoraSaida->findChild<QLineEdit*>();
    ASSERT_NE(linha, nullptr);
    ASSERT_EQ(linha->selectedText(), linha->text().left(2));
    QTest::keyClicks(w.ed_HoraSaida, QStringLiteral("2001"));
    EXPECT_EQ(w.ed_HoraSaida->time(), QTime(20, 1));
    QTest::keyClick(w.ed_HoraSaida, Qt::Key_Tab);
    EXPECT_EQ(w.ed_HoraSaida->time(), QTime(20, 1));
}

// The fine is the operator's: a service chosen after it was set puts its
// price in the value and leaves the fine as it was, whether the service
// has a fine of its own or none; it is stored so and shown so again.
TEST_F(MovementStore, AServiceChosenAfterTheFineLeavesTheFine)
{
    const qint64 id = idMovimento(*db, "MNO-9012");
    struct Caso {
        int servico;
        const char* valor; // its price for the client
    };
    for (const Caso& c : {Caso{12, "650,00"}, Caso{7, "0,00"}}) {
        SCOPED_TRACE(c.servico);
        TfMovMod1& w = abre(id);
        w.show();
        QString titulo;
        w.setPedeMulta([&titulo](const QString& caption, const QString&, const QString& descricao) {
            titulo = caption;
            return std::make_optional(std::make_pair(QStringLiteral("500,00"), descricao));
        });
        w.btn_MULTA->click();
        EXPECT_EQ(titulo, QStringLiteral("DEFINIR MULTA"));
        w.ed_VALOIRE->setText(QStringLiteral("250,00"));
        // The service by the arrows, one item after another.
        QComboBox* cb = w.cb_PRODSERV;
        const int alvo = cb->findData(c.servico);
        ASSERT_GE(alvo, 0);
        cb->setFocus();
        while (cb->currentIndex() != alvo) {
            const int antes = cb->currentIndex();
            QTest::keyClick(cb, antes < alvo ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(cb->currentIndex(), antes);
        }
        EXPECT_EQ(w.ed_VALOIRE->text(), QString::fromLatin1(c.valor));
        EXPECT_TRUE(w.cb_MULTA->isChecked());
        EXPECT_EQ(w.btn_MULTA->text(), QStringLiteral("R$ 500,00"));
        EXPECT_EQ(w.vl_multa, 50000);
        edit("ed_vl_rec_", 0)->setText(formatMoney(parseGroupedBr(QString::fromLatin1(c.valor)) + 500));
        w.btn_GravaCli->click();
        EXPECT_EQ(w.messageLine()->text(), QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
        EXPECT_EQ(numeros(*db,
                          QStringLiteral("SELECT M.VL_MULTA, S.ID_SERVICOCARGA, S.VL_MOVTO FROM MOVTOCAR M JOIN "
                                         "MOVTOCAR_SERVCAR S ON S.ID_MOVTOCAR_L = M.ID_MOVTOCAR_L WHERE "
                                         "M.ID_MOVTOCAR_L = %1"),
                          id),
                  (QList<double>{500, static_cast<double>(c.servico), parseGroupedBr(QString::fromLatin1(c.valor))}));
        TfMovMod1& de_novo = abre(id);
        EXPECT_TRUE(de_novo.cb_MULTA->isChecked());
        EXPECT_EQ(de_novo.btn_MULTA->text(), QStringLiteral("R$ 500,00"));
    }
}

// A share's edit takes whole percentages from 0 to 100, typed or pasted (a
// pasted text it cannot hold whole leaves it as it was); shares that reach
// the rows by other means still make a total and a refusal, never a wrapped
// sum.
TEST_F(MovementStore, SharesAreMaskedAndTheirTotalNeverOverflows)
{
    TfMovMod1& w = abre(idMovimento(*db, "ABC-1234"));
    w.show();
    QLineEdit* parte = edit("ed_pc_", 0);
    struct Caso {
        const char* texto;
        bool cola;
        const char* fica;
    };
    for (const Caso& c : {Caso{"10000000", false, "100"}, Caso{"10000000", true, "100"}, Caso{"250", true, "100"},
                          Caso{"99,999", false, "99"}, Caso{"-5", true, "99"}, Caso{"100,5", false, "100"},
                          Caso{"12,50", false, "12"}, Caso{"00000050", true, "12"}, Caso{"0050", true, "0050"}}) {
        SCOPED_TRACE(std::string(c.texto) + (c.cola ? " pasted" : " typed"));
        digitaSobreTudo(parte, QString::fromLatin1(c.texto), c.cola);
        EXPECT_EQ(parte->text(), QString::fromLatin1(c.fica));
    }

    w.add_novacls();
    w.add_novacls();
    for (int n = 0; n < 3; ++n)
        edit("ed_pc_", n)->setText(QStringLiteral("10000000"));
    w.Timer3Timer();
    EXPECT_EQ(w.lbl_pctotal->text(), QStringLiteral("30000000"));
    w.btn_GravaCli->click();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("COMPOSIÇÃO INVÁLIDA"));
}

} // namespace

// Another station's synchronisation removed a child row while the window
// showed it: the store writes nothing, says so and asks for the movement to
// be opened again, for the composition and the receipts alike.
TEST_F(MovementStore, VanishedChildRowRollsBackAndAsksToReopen)
{
    struct Caso {
        const char* tabela;
        const char* chave;
        const char* etapa;
        bool composicao;
        const char* placa;
    };
    const QList<Caso> casos{
        {"MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS_L", "Composição da carga", true, "MNO-9012"},
        {"MOVTOCAR_PAGTO", "ID_MOVTOCAR_PAGTO_L", "Recebimentos", false, "DEF-5678"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        const qint64 id = idMovimento(*db, c.placa);
        TfMovMod1& w = abre(id);
        const QList<qint64> chaves = c.composicao ? w.ids_cls() : w.ids_recs();
        ASSERT_FALSE(chaves.isEmpty());
        ASSERT_NE(chaves.first(), 0);
        w.ed_MOTORISTA->setText(QStringLiteral("Motorista novo"));
        db->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = %3")
                     .arg(QString::fromLatin1(c.tabela), QString::fromLatin1(c.chave))
                     .arg(chaves.first()));
        const QStringList antes = retrato(*db, id, true);
        caixas.errors.clear();

        w.btn_GravaCli->click();
        EXPECT_EQ(w.messageLine()->text(), QStringLiteral("ERRO AO ATUALIZAR"));
        EXPECT_FALSE(w.gravou);
        EXPECT_EQ(retrato(*db, id, true), antes);
        ASSERT_EQ(caixas.errors.size(), 1);
        EXPECT_TRUE(caixas.errors[0].startsWith(QStringLiteral("Erro: \r") + QString::fromUtf8(c.etapa)))
            << caixas.errors[0].toStdString();
        EXPECT_TRUE(caixas.errors[0].contains(QStringLiteral("Feche o movimento e abra-o de novo")))
            << caixas.errors[0].toStdString();
    }
}

// What the operator types or pastes into the number fields reads as the
// window shows numbers: "." only as thousands grouping, nothing beyond nine
// whole digits, no exponent; a refused text is named by its check and the
// totals, recomputed at every change, stay sane.
TEST_F(MovementStore, NumbersTypedOrPastedReadAsShownOrAreRefused)
{
    struct Caso {
        const char* campo;
        const char* texto;
        bool cola;
        const char* erro;
    };
    const QList<Caso> casos{
        {"ed_QT", "1.5", false, "QUANTIDADE INVÁLIDA"},
        {"ed_QT", "1,5.0", true, "QUANTIDADE INVÁLIDA"},
        {"ed_QT", "1000000000", true, "QUANTIDADE INVÁLIDA"},
        {"ed_VALOIRE", "12.50", false, "VALOR INVÁLIDO"},
        {"ed_VALOIRE", "1e17", true, "VALOR INVÁLIDO"},
        {"ed_VALOIRE", "99999999999999999999", true, "VALOR INVÁLIDO"},
        {"ed_vl_rec_0", "1.5", true, "RECEBIMENTO INVÁLIDO"},
        {"ed_vl_rec_0", "12345678901234567", true, "RECEBIMENTO INVÁLIDO"},
    };
    const qint64 id = idMovimento(*db, "ABC-1234");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        TfMovMod1& w = abre(id);
        w.show();
        auto* edit = achado<QLineEdit>(QString::fromLatin1(c.campo));
        digitaSobreTudo(edit, QString::fromLatin1(c.texto), c.cola);
        ASSERT_EQ(edit->text(), QString::fromLatin1(c.texto));
        w.refresha_valoires();
        const QStringList antes = retrato(*db, id, true);
        w.btn_GravaCli->click();
        EXPECT_EQ(w.messageLine()->text(), QString::fromUtf8(c.erro));
        EXPECT_EQ(retrato(*db, id, true), antes);
    }

    // Grouped as the window shows them, they are read whole.
    TfMovMod1& w = abre(id);
    w.ed_QT->setText(QStringLiteral("1.250,00"));
    w.ed_VALOIRE->setText(QStringLiteral("1.520,00"));
    edit("ed_vl_rec_", 0)->setText(QStringLiteral("1.520,00"));
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    EXPECT_EQ(valor(*db,
                    QStringLiteral("SELECT CAST(QT_MOVTO2 AS INTEGER) || ' ' || CAST(VL_MOVTO AS INTEGER) FROM "
                                   "MOVTOCAR_SERVCAR WHERE ID_MOVTOCAR_L = %1"),
                    id),
              QStringLiteral("1250 1520"));
}

// Money typed freely (mode 0): an amount pasted that does not read, or that
// the store refuses, is counted in no total, and its own edit shows it.
TEST_F(MovementStore, AnAmountThatDoesNotReadIsCountedInNoTotal)
{
    struct Caso {
        const char* campo;
        const char* texto;
        const char* receber;
        const char* recebido;
        const char* dicaTroco;
    };
    const QList<Caso> casos{
        {"ed_VALOIRE", "3.5", "ERRO!", "R$ 420,00", "VALOR INVÁLIDO"},
        {"ed_VALOIRE", "-5", "ERRO!", "R$ 420,00", "VALOR INVÁLIDO"},
        {"ed_VALOIRE", "R$ 12abc", "ERRO!", "R$ 420,00", "VALOR INVÁLIDO"},
        {"ed_vl_rec_0", "3.5", "R$ 420,00", "ERRO!", "RECEBIMENTO INVÁLIDO"},
        {"ed_vl_rec_0", "-5", "R$ 420,00", "ERRO!", "RECEBIMENTO INVÁLIDO"},
        {"ed_vl_rec_0", "R$ 12abc", "R$ 420,00", "ERRO!", "RECEBIMENTO INVÁLIDO"},
    };
    const QColor erro = corDeValor(187);
    const qint64 id = idMovimento(*db, "MNO-9012"); // value 300,00 and fine 120,00
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        TfMovMod1& w = abre(id);
        w.show();
        auto* colado = achado<QLineEdit>(QString::fromLatin1(c.campo));
        const QString antes = colado->text();
        w.tmr_refresha_valoires->stop();
        digitaSobreTudo(colado, QString::fromUtf8(c.texto), true);
        ASSERT_EQ(colado->text(), QString::fromUtf8(c.texto));
        ASSERT_TRUE(w.tmr_refresha_valoires->isActive());
        fireTimer(w.tmr_refresha_valoires);
        EXPECT_EQ(w.st_VL_TROCO->text(), QStringLiteral("ERRO!"));
        EXPECT_EQ(w.st_VL_RECEBER->text(), QString::fromUtf8(c.receber));
        EXPECT_EQ(w.st_VL_RECEBIDO->text(), QString::fromUtf8(c.recebido));
        EXPECT_EQ(w.st_VL_TROCO->toolTip(), QString::fromUtf8(c.dicaTroco));
        EXPECT_FALSE(w.st_VL_TROCO->isHidden());
        EXPECT_TRUE(w.lbl_VL_TROCO->isHidden());
        for (QLineEdit* e : {w.ed_QT, w.ed_VALOIRE, edit("ed_vl_rec_", 0)})
            EXPECT_EQ(e->palette().color(QPalette::Text) == erro, e == colado) << e->objectName().toStdString();
        // Mended, it is counted again and shown as any other amount.
        digitaSobreTudo(colado, antes, true);
        fireTimer(w.tmr_refresha_valoires);
        EXPECT_NE(w.st_VL_TROCO->text(), QStringLiteral("ERRO!"));
        EXPECT_EQ(w.st_VL_RECEBER->text(), QStringLiteral("R$ 420,00"));
        EXPECT_NE(colado->palette().color(QPalette::Text), erro);
    }

    // The quantity counts in no total; its edit shows that it does not read.
    TfMovMod1& w = abre(id);
    w.show();
    digitaSobreTudo(w.ed_QT, QStringLiteral("3.5"), true);
    EXPECT_EQ(w.ed_QT->palette().color(QPalette::Text), erro);
    digitaSobreTudo(w.ed_QT, QStringLiteral("3,50"), true);
    EXPECT_NE(w.ed_QT->palette().color(QPalette::Text), erro);
}

// A name pasted over two lines is stored on one.
TEST_F(MovementStore, PastedDriverStaysOnOneLine)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    TfMovMod1& w = abre(id);
    w.show();
    w.ed_MOTORISTA->setFocus();
    w.ed_MOTORISTA->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Joao Carlos\r\nda Silva"));
    QTest::keyClick(w.ed_MOTORISTA, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.ed_MOTORISTA->text(), QStringLiteral("Joao Carlos da Silva"));
    ASSERT_TRUE(w.grava_mov()) << w.msg_erro.toStdString();
    EXPECT_EQ(valor(*db, QStringLiteral("SELECT NM_MOTORISTA FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1"), id),
              QStringLiteral("Joao Carlos da Silva"));
}

// A weight another station stored with a fraction shows in the Brazilian
// form and is written back as it was while its text is left alone; a typed
// weight may carry the thousands points the window shows, and "1.5" is no
// weight.
TEST_F(MovementStore, StoredFractionalWeightIsKeptWhileItsTextIsUnchanged)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET QT_PESO_ENTRADA = 23500.4 WHERE ID_MOVTOCAR_L = %1").arg(id));
    const auto pesoGravado = [&] {
        return valor(*db, QStringLiteral("SELECT QT_PESO_ENTRADA FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1"), id);
    };
    TfMovMod1& w = abre(id);
    w.show();
    EXPECT_EQ(w.ed_QT_PESO_ENTRADA->text(), QStringLiteral("23.500"));
    w.btn_GravaCli->click();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
    EXPECT_EQ(pesoGravado().toDouble(), 23500.4);

    struct Caso {
        const char* texto;
        const char* erro; // null: stored
        double peso;
    };
    for (const Caso& c : {Caso{"1.5", "ERRO: PESO INVÁLIDO", 0}, Caso{"23.600", nullptr, 23600},
                          Caso{"18750", nullptr, 18750}, Caso{"1.000.000.000", "ERRO: PESO INVÁLIDO", 0}}) {
        SCOPED_TRACE(c.texto);
        TfMovMod1& outra = abre(id);
        outra.show();
        outra.ed_QT_PESO_ENTRADA->setFocus();
        outra.ed_QT_PESO_ENTRADA->selectAll();
        QTest::keyClicks(outra.ed_QT_PESO_ENTRADA, QString::fromLatin1(c.texto));
        ASSERT_EQ(outra.ed_QT_PESO_ENTRADA->text(), QString::fromLatin1(c.texto));
        const QString antes = pesoGravado();
        outra.btn_GravaCli->click();
        if (c.erro) {
            EXPECT_EQ(outra.messageLine()->text(), QString::fromUtf8(c.erro));
            EXPECT_EQ(pesoGravado(), antes);
        } else {
            EXPECT_EQ(outra.messageLine()->text(), QStringLiteral("MOVIMENTO GRAVADO COM SUCESSO."));
            EXPECT_EQ(pesoGravado().toDouble(), c.peso);
        }
    }
}
