/*
 * Runs the latest-entries browser TfUT against the test database: paging and newest-first order,
 * the entry, exit and inactive filters, free-text search, the refusal to open deleted movements,
 * and deletion gated by permission and a yes/no question. Each test fills the grid with load_sg1
 * and then works the window's buttons, menu actions and handlers directly. It reads the results
 * from linhas_sg1, the labels and the message line. RecordingPrompts records each question asked
 * and supplies the answer, so deletion runs without a dialog. The global user id is put back to 0
 * in TearDown.
 */
#include "movements/latest_entries.h"
#include "movements/u_fut.h"
#include "support/modal_hands.h"
#include "support/recording_prompts.h"
#include "support/test_database.h"
#include "ui/message_line.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The demo yard has three finished valid movements and one finished deleted
// one; 20 more finished entries make two pages.
class LatestEntries : public StationTest {
protected:
    void TearDown() override
    {
        id_usuario_logado = 0;
        StationTest::TearDown();
    }

    // Twenty finished (OP_STATUSMOV 1), valid (OP_STATUS 1) rows for client 6, so 3 + 20 = 23
    // valid movements fill a page of 15 and a page of 8.
    void maisVinte() const
    {
        for (int i = 0; i < 20; ++i)
            db->exec(QStringLiteral("INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, DT_SAIDA, "
                                    "OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, TP_MOVTOCAR, DS_OBSERVACOES, DT_ADD, DT_UPDATE) VALUES "
                                    "(1, 6, 6, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 1, 1, 0, 0, 'lote %1', CURRENT_TIMESTAMP, "
                                    "CURRENT_TIMESTAMP)")
                         .arg(i));
    }

    QString linha(TfUT& w, int r) const
    {
        QStringList c;
        for (int col = 0; col < w.sg1->columnCount(); ++col)
            c.append(w.sg1->item(r, col)->text());
        return c.join(u'|');
    }

    RecordingPrompts caixas;
};

TEST_F(LatestEntries, PagesNewestFirstAndFilters)
{
    maisVinte();
    TfUT w;
    // Fills sg1 and linhas_sg1 with the first page.
    w.load_sg1(0, 1, 1, false);
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("23 movimentações"));
    // With 15 rows a page, 23 movements give 2 pages.
    EXPECT_EQ(w.pn_paginas_1->text(), QStringLiteral("Página 1 de 2"));
    ASSERT_EQ(w.sg1->rowCount(), 15);
    EXPECT_GT(w.linhas_sg1[0].id, w.linhas_sg1[1].id);
    // Ids are shown zero-padded, after a leading space.
    EXPECT_TRUE(w.sg1->item(0, 0)->text().startsWith(QStringLiteral(" 0000")));
    EXPECT_EQ(w.sg1->item(0, 1)->text(), QStringLiteral(" RST-3C45"));
    w.btn_next_1->click();
    // The second page holds the other 23 - 15 = 8.
    EXPECT_EQ(w.sg1->rowCount(), 8);

    // Exits only: the demo's one finished exit.
    w.btn_show_ent->click();
    EXPECT_FALSE(w.mnu_show_ent->isChecked());
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("1 movimentação"));
    EXPECT_EQ(w.linhas_sg1[0].tipo, 1);
    w.mnu_show_sai->trigger();
    // With entries and exits both off, nothing is listed. The next two triggers turn both back on
    // before the search.
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("nenhuma movimentação"));
    w.mnu_show_ent->trigger();
    w.mnu_show_sai->trigger();

    // Free text over the notes; the deleted one shows with its switch, grey.
    w.ed_filtrar->setText(QStringLiteral("duplicidade"));
    // The deleted movement's notes match, but inactive rows are hidden until btn_show_ina is
    // pressed.
    w.ed_filtrarButtonClick();
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("nenhuma movimentação"));
    w.btn_show_ina->click();
    ASSERT_EQ(w.linhas_sg1.size(), 1);
    EXPECT_EQ(w.linhas_sg1[0].status, 0);
    // Deleted rows carry this grey colour.
    EXPECT_EQ(w.linhas_sg1[0].cor, QStringLiteral("8c8c8c"));
    w.sg1DblClick();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("ERRO! ESTE MOVIMENTO FOI EXCLUÍDO"));
}

// A movement deleted after the page was read (at another station, say) is
// refused as a deleted row is: no movement window opens.
TEST_F(LatestEntries, AMovementDeletedSinceThePageWasReadIsRefused)
{
    TfUT w;
    w.load_sg1(0, 1, 1, false);
    ASSERT_FALSE(w.linhas_sg1.isEmpty());
    ASSERT_EQ(w.linhas_sg1[0].status, 1);
    // The row is deleted in the database only, so linhas_sg1 still says status 1. The refusal must
    // come from a fresh read at double-click time.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_STATUS = 0 WHERE ID_MOVTOCAR_L = %1").arg(w.linhas_sg1[0].id));
    // With no handlers, any modal window that opened would still be recorded in vistos.
    ModalHands maos(std::map<QString, ModalHands::Passo>{});
    w.sg1DblClick();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("ERRO! ESTE MOVIMENTO FOI EXCLUÍDO"));
    EXPECT_TRUE(maos.vistos.isEmpty()) << maos.vistos.join(u' ').toStdString();
}

TEST_F(LatestEntries, DeleteNeedsThePermission)
{
    // User 1 has no delete permission: no question is asked, and OP_STATUS and DT_UPDATE stay as
    // they were.
    id_usuario_logado = 1;
    TfUT w;
    w.load_sg1(0, 1, 1, false);
    const int id = w.linhas_sg1[0].id;
    const QString antes = db->scalar(QStringLiteral("SELECT OP_STATUS || ' ' || DT_UPDATE FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(id));
    w.excluiSelecionado();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("EXCLUSÃO DESABILITADA, CONTATE O ADMINISTRADOR"));
    EXPECT_TRUE(caixas.questions.isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT OP_STATUS || ' ' || DT_UPDATE FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(id)), antes);
    EXPECT_FALSE(w.alterou);
}

TEST_F(LatestEntries, DeleteAsksAndNoRollsBack)
{
    id_usuario_logado = 2;
    // Fixed values, so any change made by the delete shows in OP_CHANGED_L and DT_UPDATE.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0, DT_UPDATE = '2024-01-01 10:00:00' WHERE OP_STATUSMOV = 1"));
    TfUT w;
    ASSERT_TRUE(w.pode_excluir);
    w.load_sg1(0, 1, 1, false);
    const int id = w.linhas_sg1[0].id;
    const QString marcas = QStringLiteral("SELECT OP_STATUS || ' ' || OP_CHANGED_L || ' ' || DT_UPDATE FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(id);
    const QString antes = db->scalar(marcas);

    // A "No" answer leaves the row untouched and alterou false.
    caixas.answerYesNo(false);
    w.excluiSelecionado();
    ASSERT_EQ(caixas.questions.size(), 1);
    EXPECT_EQ(caixas.questions[0].title, QStringLiteral("EXCLUIR"));
    // The id is zero-padded to 6 digits, so 42 shows as 000042.
    EXPECT_EQ(caixas.questions[0].text, QStringLiteral("CONFIRMA A EXCLUSÃO DO MOVIMENTO Nº %1 ?").arg(id, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(db->scalar(marcas), antes);
    EXPECT_FALSE(w.alterou);

    caixas.answerYesNo(true);
    w.excluiSelecionado();
    // "0 1 " prefix: OP_STATUS 0 (deleted) and OP_CHANGED_L 1.
    EXPECT_TRUE(db->scalar(marcas).startsWith(QStringLiteral("0 1 ")));
    EXPECT_NE(db->scalar(marcas), antes);
    EXPECT_TRUE(w.alterou);
    // The list reloads: 3 valid movements less the deleted one leave 2.
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("2 movimentações"));
}

} // namespace
