/*
 * Tests of the main window's logged-in yard screen against the station database. The fixture
 * builds a window, sets the shared globals for user 1 and screen state 2, and rebuilds the start
 * screen. Each test then changes MOVTOCAR or VEICULOCLI rows and rebuilds through refresha_ti(0)
 * or refresha_tela_inicial, or drives the window through buttons, keys and menu actions. It then
 * checks the plate buttons on ToolBar3 (in the yard) and ToolBar4 (left today), the last-movements
 * grid sg1, or what registered test windows and prompts received. TearDown restores the globals
 * and the sync runner so later tests start logged out.
 */
#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "shell/fmmenu_yard.h"
#include "shell/sync_runner.h"
#include "shell/u_fmmenu.h"
#include "support/main_window_support.h"
#include "support/event_wait.h"
#include "support/recording_prompts.h"
#include "support/station_clock.h"
#include "ui/access_keys.h"
#include "ui/opener.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The logged-in screen of the demo yard.
class Yard : public StationTest {
protected:
    void SetUp() override
    {
        // The base fixture may skip the test or fail fatally; the early return below keeps the
        // window from being built on a database that is not there.
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The demo's exits may share a moment (they never lie in the future):
        // spread them so that "latest exit first" has one answer.
        db->exec(QStringLiteral("UPDATE MOVTOCAR SET DT_SAIDA = DATEADD(ID_MOVTOCAR_L SECOND TO "
                                "CAST(%1 AS TIMESTAMP)) WHERE OP_STATUSMOV = 1").arg(stationToday()));
        // The window is built first, and the login globals are set after it, before
        // refresha_tela_inicial; so the first rebuild already sees a logged-in user on the yard
        // screen.
        window = makeMainWindow();
        id_usuario_logado = 1;
        estado_tela = 2;
        window->refresha_tela_inicial();
    }
    void TearDown() override
    {
        // Tests replace the sync runner; clearing it here keeps a lambda that captured a test's
        // locals from outliving that test.
        setSyncRunner(nullptr);
        // The window is destroyed while the user id is still set, and only then is the logged-in
        // user cleared.
        window.reset();
        id_usuario_logado = 0;
        StationTest::TearDown();
    }

    // A finished movement of vehicle 1 (ABC-1234) of client 4, its entry and
    // exit given as SQL timestamps.
    void finished(const QString& entrada, const QString& saida, int status, int changed)
    {
        // entrada and saida are put in as SQL expressions, unquoted, so callers pass DATEADD(...)
        // or stationNow(). OP_STATUSMOV 1 marks the movement finished, DT_ADD repeats the entry
        // and DT_UPDATE repeats the exit.
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, "
                                "DT_ENTRADA, DT_SAIDA, OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) "
                                "VALUES (1, 0, 4, 1, %1, %2, 1, %3, %4, %1, %2)")
                     .arg(entrada, saida)
                     .arg(status)
                     .arg(changed));
    }

    // Collects captions of prefix0, prefix1, … and stops at the first missing name. Buttons
    // btn_plt_0..btn_plt_2 give three captions; a button numbered after a gap is never reached.
    QStringList captions(QWidget* bar, const QString& prefix)
    {
        QStringList list;
        for (int i = 0;; ++i) {
            auto* b = bar->findChild<QToolButton*>(prefix + QString::number(i));
            if (!b)
                return list;
            list.append(b->text());
        }
    }

    // Reads every row's item in column c; it assumes each cell has an item, so an empty cell would
    // crash here instead of failing the test.
    QStringList column(int c)
    {
        QStringList list;
        for (int r = 0; r < window->sg1->rowCount(); ++r)
            list.append(window->sg1->item(r, c)->text());
        return list;
    }

    // Owned by the fixture so that each test and TearDown see the same window.
    std::unique_ptr<TfMMenu> window;
};

TEST_F(Yard, ButtonsFollowTheQueriesOrder)
{
    // The order of the captions is the assertion: the three vehicles of the demo yard, oldest
    // movement first.
    EXPECT_EQ(captions(window->ToolBar3, QStringLiteral("btn_plt_")),
              (QStringList{QStringLiteral("ABC-1234"), QStringLiteral("DEF-5678"), QStringLiteral("BRA-2E19")}))
        << "in the yard, oldest movement first";
    // The demo's movement that left today and was deleted afterwards is not among them.
    const QString exits = db->scalar(QStringLiteral(
        "SELECT LIST(DS_PLACAS, ',') FROM (SELECT CV.DS_PLACAS FROM MOVTOCAR M JOIN VEICULOCLI CV ON "
        "M.ID_VEICULOCLI = CV.ID_VEICULOCLI WHERE M.OP_STATUSMOV = 1 AND M.OP_STATUS = 1 ORDER BY M.DT_SAIDA DESC)"));
    // The demo holds exactly one finished movement that was deleted; the exits list built just
    // above leaves it out through OP_STATUS = 1.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE OP_STATUSMOV = 1 AND OP_STATUS = 0")),
              QStringLiteral("1"));
    // The database list is ordered by DT_SAIDA descending, which SetUp made unique, and joined
    // with commas so it can be compared with the joined captions.
    EXPECT_EQ(captions(window->ToolBar4, QStringLiteral("btn_plt_out_")).join(u','), exits)
        << "closed today, latest exit first";
    ASSERT_EQ(window->noPatio().size(), 3);
    EXPECT_EQ(window->noPatio()[0].idVeiculo, 1);
    auto* first = window->ToolBar3->findChild<QToolButton*>(QStringLiteral("btn_plt_0"));
    // The tag property holds the button's index into noPatio(); the first button carries 0.
    EXPECT_EQ(first->property("tag").toInt(), 0);
    EXPECT_EQ(first->size(), QSize(90, 25));
    EXPECT_TRUE(first->font().bold());
    EXPECT_FALSE(first->isEnabled()) << "the movement window does not exist yet";

    // Yesterday's entry that left today is not among the day's buttons, nor
    // a movement deleted in the yard.
    finished(QStringLiteral("DATEADD(-1 DAY TO %1)").arg(stationNow()), stationNow(), 1, 1);
    // Deletes vehicle 3's open movement, which should drop its yard button on the next rebuild.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_STATUS = 0 WHERE ID_VEICULOCLI = 3 AND OP_STATUSMOV = 0"));
    window->refresha_ti(0);
    EXPECT_EQ(captions(window->ToolBar4, QStringLiteral("btn_plt_out_")).join(u','), exits);
    EXPECT_EQ(captions(window->ToolBar3, QStringLiteral("btn_plt_")),
              (QStringList{QStringLiteral("ABC-1234"), QStringLiteral("BRA-2E19")}));
    // Counting every QToolButton child, not only the named ones, shows that the rebuild has
    // already removed the old buttons by the time refresha_ti returns.
    EXPECT_EQ(window->ToolBar3->findChildren<QToolButton*>().size(), 2) << "the previous buttons are gone";
}

// A plate as the register holds it is the caption as it stands: an "&"
// that came with it marks no access key.
TEST_F(Yard, PlateButtonShowsTheStoredTextAsItIs)
{
    // The stored plate gets an ampersand, the character that a Qt caption otherwise reads as an
    // access-key marker.
    db->exec(QStringLiteral("UPDATE VEICULOCLI SET DS_PLACAS = 'A&C-1234' WHERE ID_VEICULOCLI = 1"));
    window->refresha_ti(0);
    auto* first = window->ToolBar3->findChild<QToolButton*>(QStringLiteral("btn_plt_0"));
    ASSERT_NE(first, nullptr);
    // The caption must equal literalCaption of the stored text, and the check below confirms that
    // no mnemonic came from it.
    EXPECT_EQ(first->text(), literalCaption(QStringLiteral("A&C-1234")));
    EXPECT_TRUE(QKeySequence::mnemonic(first->text()).isEmpty());
}

TEST_F(Yard, LastTenGridWithGreyDeletedRowsAndTheUploadMark)
{
    // Twelve finished movements: for i = 1..12, entry at 08:00 plus 10·i minutes and exit five
    // minutes later. Those with i = 4, 8 and 12 are deleted (OP_STATUS 0), and those with i = 3,
    // 6, 9 and 12 are not uploaded (OP_CHANGED_L 0). For example, i = 12 enters at 10:00, leaves
    // at 10:05, is deleted and is not uploaded.
    for (int i = 1; i <= 12; ++i)
        finished(QStringLiteral("DATEADD(%1 MINUTE TO TIMESTAMP '2024-03-01 08:00:00')").arg(i * 10),
                 QStringLiteral("DATEADD(%1 MINUTE TO TIMESTAMP '2024-03-01 08:05:00')").arg(i * 10), i % 4 == 0 ? 0 : 1,
                 i % 3 == 0 ? 0 : 1);
    // Newer than all of those: today's demo movements lead the grid.
    window->refresha_ti(0);
    const int today = db->scalar(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE OP_STATUSMOV = 1 AND "
                                                "CAST(DT_ENTRADA AS DATE) = %1").arg(stationToday())).toInt();
    // However many finished movements exist, the grid and its records stop at ten rows.
    ASSERT_EQ(window->sg1->rowCount(), 10);
    ASSERT_EQ(window->registrosSg1().size(), 10);

    // ROWS n TO n picks the n-th movement by latest exit. Each row gives the id padded to six
    // digits, the plate, OP_STATUS and OP_CHANGED_L, joined with "|" so that one scalar carries
    // all four.
    const QString sql = QStringLiteral(
        "SELECT LPAD(M.ID_MOVTOCAR_L, 6, '0') || '|' || CV.DS_PLACAS || '|' || M.OP_STATUS || '|' || "
        "M.OP_CHANGED_L FROM MOVTOCAR M JOIN VEICULOCLI CV ON CV.ID_VEICULOCLI = M.ID_VEICULOCLI "
        "WHERE M.OP_STATUSMOV = 1 ORDER BY M.DT_SAIDA DESC ROWS %1 TO %1");
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        const QStringList expected = db->scalar(sql.arg(r + 1)).split(u'|');
        EXPECT_EQ(window->sg1->item(r, 0)->text(), expected[0]);
        EXPECT_EQ(window->sg1->item(r, 2)->text(), expected[1]);
        const bool deleted = expected[2] == QStringLiteral("0");
        // A deleted row (OP_STATUS 0) has the text colour 8c8c8c in column 3 and its stored
        // record; any other row has black.
        EXPECT_EQ(window->sg1->item(r, 3)->foreground().color(), deleted ? QColor(0x8c, 0x8c, 0x8c) : QColor(Qt::black));
        EXPECT_EQ(window->registrosSg1()[r].cor, deleted ? QStringLiteral("8c8c8c") : QStringLiteral("000000"));
        // Column 4 carries no text. Its item holds one of two values under Qt::UserRole + 1,
        // chosen by OP_CHANGED_L being 1 or not.
        EXPECT_EQ(window->sg1->item(r, 4)->data(Qt::UserRole + 1).toInt(), expected[3] == QStringLiteral("1") ? 40 : 143);
        EXPECT_TRUE(window->sg1->item(r, 4)->text().isEmpty());
    }
    EXPECT_GE(today, 1);
    // The oldest two of the twelve fell off the grid; the latest exit shows "dd/mm hh:nn".
    EXPECT_FALSE(column(1).contains(QStringLiteral("01/03 08:15")));
    EXPECT_FALSE(column(1).contains(QStringLiteral("01/03 08:25")));
    EXPECT_TRUE(column(1).contains(QStringLiteral("01/03 10:05")));
    EXPECT_GE(window->sg1->columnWidth(0), 44) << "the form's width, or what the id needs with the fonts at hand";
    EXPECT_EQ(window->sg1->columnWidth(4), 23);
    EXPECT_EQ(window->sg1->currentRow(), 0);
}

// The form's widths were drawn for another platform's fonts; here every
// column of text is as wide as its text needs with the fonts at hand (the
// client names shown included), and never narrower than those widths.
TEST_F(Yard, LastTenColumnsFitTheirTextWithThePlatformsFonts)
{
    // A plate of wide letters in the newer format and an exit of wide figures.
    db->exec(QStringLiteral("INSERT INTO VEICULOCLI (ID_VEICULOCLI, DS_PLACAS, ID_VEICULOCLI_CLASS, "
                            "ID_VEICULOCLI_MODELO, OP_STATUS) VALUES (900, 'MWW-8W88', 1, 1, 1)"));
    // Vehicle 900 leaves at 08:08 on the day after stationToday (488 minutes after midnight). This
    // makes it the latest exit, so it leads the grid, and its id 888888 and its time are made of
    // wide figures.
    db->exec(QStringLiteral("INSERT INTO MOVTOCAR (ID_MOVTOCAR_L, ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, "
                            "ID_VEICULOCLI, DT_ENTRADA, DT_SAIDA, OP_STATUSMOV, OP_STATUS, OP_CHANGED_L) VALUES "
                            "(888888, 1, 0, 4, 900, %1, DATEADD(488 MINUTE TO CAST(%2 + 1 "
                            "AS TIMESTAMP)), 1, 1, 1)").arg(stationNow(), stationToday()));
    window->refresha_ti(0);
    ASSERT_GT(window->sg1->rowCount(), 1);
    ASSERT_EQ(window->sg1->item(0, 2)->text(), QStringLiteral("MWW-8W88"));

    QTableWidget* grid = window->sg1;
    // The grid's own font is used for measuring, since the columns must fit the text as it is
    // drawn there.
    const QFontMetrics metrics(grid->font());
    // What the item delegate leaves around a text, and the grid line.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1)
        + (grid->showGrid() ? 1 : 0);
    // The form's widths per column, which serve as minimums.
    const int partWidths[] = {44, 68, 61, 90, 23};
    for (int c = 0; c < 5; ++c)
        EXPECT_GE(grid->columnWidth(c), partWidths[c]) << "column " << c;
    for (int r = 0; r < grid->rowCount(); ++r) {
        // Only columns 0–3 are measured, because column 4 has no text, only the upload mark.
        for (int c : {0, 1, 2, 3}) {
            const QString text = grid->item(r, c)->text();
            EXPECT_GE(grid->columnWidth(c), metrics.horizontalAdvance(text) + margins)
                << "row " << r << ", column " << c << ": \"" << text.toStdString() << "\" is cut";
        }
    }
    // The demo's longest name is wider than the form's 90 pixels.
    EXPECT_GT(grid->columnWidth(3), 90);
    // The upload mark is drawn at the cell's left + 2.
    EXPECT_GE(grid->columnWidth(4), 2 + 16 + (grid->showGrid() ? 1 : 0));
    int sum = 0;
    for (int c = 0; c < 5; ++c)
        sum += grid->columnWidth(c);
    // The panel must be wider than the sum of the five columns, so that no column is hidden behind
    // the panel's edge.
    EXPECT_GT(window->pn_lastmovs->width(), sum) << "the panel holds the whole grid";
}

TEST_F(Yard, DeletedRowIsRefusedOthersOpenTheMovementWindow)
{
    RegisteredTestWindow movement(QlxWindow::Movimento, true);
    window->refresha_ti(0);
    int deleted = -1;
    int valid = -1;
    // The rows are walked backwards, so deleted and valid end up as the lowest-numbered row of
    // each kind. Any opStatus other than 0 counts as valid.
    for (int r = static_cast<int>(window->registrosSg1().size()) - 1; r >= 0; --r)
        (window->registrosSg1()[r].opStatus == 0 ? deleted : valid) = r;
    ASSERT_GE(deleted, 0) << "the demo yard has a deleted movement";
    ASSERT_GE(valid, 0);

    window->sg1->selectRow(deleted);
    // A deleted row is refused with a message, and nothing reaches the movement window.
    window->sg1DblClick();
    EXPECT_EQ(window->lbl_msg->text(), QStringLiteral("ERRO! ESTE MOVIMENTO FOI EXCLUÍDO"));
    EXPECT_TRUE(movement.openings.isEmpty());

    window->sg1->selectRow(valid);
    // Ctrl+Return on the grid opens the selected row, just as a double-click does.
    pressKey(window->sg1, Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"));
    ASSERT_EQ(movement.openings.size(), 1);
    EXPECT_EQ(movement.openings[0].request.id, window->registrosSg1()[valid].idMovimento);
    EXPECT_EQ(movement.openings[0].caption, QStringLiteral("MOVIMENTAÇÃO DE VEÍCULO"));
    // The movement window opens at the main window's position plus (5, 78).
    EXPECT_EQ(movement.openings[0].position, window->pos() + QPoint(5, 78));
    EXPECT_TRUE(movement.openings[0].loaded);
    // The movement window was registered with true; after that opening, the rebuilt grid keeps the
    // row that was selected.
    EXPECT_EQ(window->sg1->currentRow(), valid) << "a stored movement rebuilds the grid on the same row";

    window->sg1->clearSelection();
    // With no row selected, the double-click handler does nothing and gives no message.
    window->sg1DblClick();
    EXPECT_EQ(movement.openings.size(), 1) << "no row selected: nothing";

    // The yard buttons open their own movement.
    auto* button = window->ToolBar3->findChild<QToolButton*>(QStringLiteral("btn_plt_1"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    ASSERT_EQ(movement.openings.size(), 2);
    // The yard button with tag 1 opens the movement of noPatio()[1], and the first exit button
    // opens the movement of saidasHoje()[0].
    EXPECT_EQ(movement.openings[1].request.id, window->noPatio()[1].idMovimento);
    window->ToolBar4->findChild<QToolButton*>(QStringLiteral("btn_plt_out_0"))->click();
    ASSERT_EQ(movement.openings.size(), 3);
    EXPECT_EQ(movement.openings[2].request.id, window->saidasHoje()[0].idMovimento);
}

// A movement deleted after the lists were read (at another station, say) is
// refused from its yard button, its button among the day's exits and its
// row of the grid alike, as the grid refuses a deleted row: nothing opens
// and nothing is written. Valid again, the same click opens it.
TEST_F(Yard, AMovementDeletedAfterTheListsWereReadIsRefusedFromEveryList)
{
    RegisteredTestWindow movement(QlxWindow::Movimento, false);
    window->refresha_ti(0);
    ASSERT_FALSE(window->noPatio().isEmpty());
    ASSERT_FALSE(window->saidasHoje().isEmpty());
    // The test looks for the first grid row with opStatus exactly 1, to have a row that will
    // really open.
    int linha = 0;
    while (linha < window->registrosSg1().size() && window->registrosSg1()[linha].opStatus != 1)
        ++linha;
    ASSERT_LT(linha, window->registrosSg1().size()) << "the grid has a valid movement";
    struct Caminho {
        const char* nome;
        qint64 id;
        std::function<void()> abre;
    };
    // The ids are read from the lists before any change. Each path is then deleted only in the
    // database, so the buttons and the row shown are now stale.
    const Caminho caminhos[] = {
        {"the yard button", window->noPatio()[0].idMovimento,
         [&] { window->ToolBar3->findChild<QToolButton*>(QStringLiteral("btn_plt_0"))->click(); }},
        {"the exit-today button", window->saidasHoje()[0].idMovimento,
         [&] { window->ToolBar4->findChild<QToolButton*>(QStringLiteral("btn_plt_out_0"))->click(); }},
        {"the grid row", window->registrosSg1()[linha].idMovimento,
         [&] {
             window->sg1->selectRow(linha);
             pressKey(window->sg1, Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"));
         }},
    };
    // Status, upload mark and DT_UPDATE together are the row's fingerprint: if it is the same
    // before and after a refused click, nothing was written.
    const auto marcas = [&](qint64 id) {
        return db->scalar(QStringLiteral("SELECT OP_STATUS || ' ' || OP_CHANGED_L || ' ' || DT_UPDATE FROM MOVTOCAR "
                                         "WHERE ID_MOVTOCAR_L = %1")
                              .arg(id));
    };
    for (const Caminho& c : caminhos) {
        SCOPED_TRACE(c.nome);
        // No rebuild follows this change, so the click reaches a button or row that still stands
        // for a movement now deleted.
        db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_STATUS = 0 WHERE ID_MOVTOCAR_L = %1").arg(c.id));
        const QString antes = marcas(c.id);
        window->lbl_msg->clear();
        c.abre();
        EXPECT_EQ(window->lbl_msg->text(), QStringLiteral("ERRO! ESTE MOVIMENTO FOI EXCLUÍDO"));
        EXPECT_TRUE(movement.openings.isEmpty());
        EXPECT_EQ(marcas(c.id), antes);

        // Once the movement is valid again, the same stale button or row opens it. Clearing
        // openings keeps each path's count starting at zero.
        db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_STATUS = 1 WHERE ID_MOVTOCAR_L = %1").arg(c.id));
        c.abre();
        ASSERT_EQ(movement.openings.size(), 1);
        EXPECT_EQ(movement.openings[0].request.id, c.id);
        movement.openings.clear();
    }
}

// Vehicles leave and enter between two rebuilds: afterwards every yard
// button shows the vehicle now at its place and opens that vehicle's
// movement, and the button the user pressed keeps no focus.
TEST_F(Yard, RebuiltButtonsShowAndOpenTheVehiclesNowAtTheirPlaces)
{
    RegisteredTestWindow movement(QlxWindow::Movimento, true);
    // The window must be active so that the key presses below move the focus inside it.
    window->refresha_tela_inicial();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kEventCapMs));
    // Returns the movement id for a plate in a given state: 0 means open in the yard, 1 means
    // finished.
    auto movimento = [&](const char* placa, int statusMov) {
        return db->scalar(QStringLiteral("SELECT M.ID_MOVTOCAR_L FROM MOVTOCAR M JOIN VEICULOCLI CV ON "
                                         "CV.ID_VEICULOCLI = M.ID_VEICULOCLI WHERE CV.DS_PLACAS = '%1' AND "
                                         "M.OP_STATUSMOV = %2")
                                  .arg(QLatin1String(placa))
                                  .arg(statusMov))
            .toLongLong();
    };
    const int exits = static_cast<int>(window->saidasHoje().size());
    auto* first = window->ToolBar3->findChild<QToolButton*>(QStringLiteral("btn_plt_0"));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->text(), QStringLiteral("ABC-1234"));
    // ABC-1234's open movement; after the update below this becomes the latest exit.
    const qint64 saiu = movimento("ABC-1234", 0);

    // ABC-1234 leaves and RST-3C45 enters; the user tabs to the first plate
    // and presses it, and its movement is stored.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_STATUSMOV = 1, DT_SAIDA = %1 WHERE ID_MOVTOCAR_L = %2")
                 .arg(stationNow())
                 .arg(saiu));
    // A new yard entry for vehicle 6, with no exit, as the last movement to arrive.
    db->exec(QStringLiteral("INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, "
                            "DT_ENTRADA, OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) "
                            "VALUES (1, 0, 4, 6, %1, 0, 1, 1, %1, %1)").arg(stationNow()));
    // The grid keeps Tab for its cells: the plates are reached backwards.
    ASSERT_TRUE(QTest::qWaitFor([first] { return first->isVisible(); }, kEventCapMs));
    // Backtab is pressed at most 200 times to reach the first plate, from the focused widget or
    // from the window if nothing has the focus.
    for (int i = 0; i < 200 && QApplication::focusWidget() != first; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Backtab,
                        Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), first);
    // Space presses the focused button. It still opens the id it was built with, saiu, although
    // that vehicle has left in the database.
    QTest::keyClick(first, Qt::Key_Space);
    ASSERT_EQ(movement.openings.size(), 1);
    EXPECT_EQ(movement.openings[0].request.id, saiu);

    // After the stored movement the yard is rebuilt: the vehicle that left is gone and the new
    // entry comes last.
    const QStringList noPatio{QStringLiteral("DEF-5678"), QStringLiteral("BRA-2E19"), QStringLiteral("RST-3C45")};
    EXPECT_EQ(captions(window->ToolBar3, QStringLiteral("btn_plt_")), noPatio);
    EXPECT_EQ(window->ToolBar3->findChildren<QToolButton*>().size(), 3);
    const QStringList saidas = captions(window->ToolBar4, QStringLiteral("btn_plt_out_"));
    // The vehicle that just left is added to the day's exits and put first.
    ASSERT_EQ(saidas.size(), exits + 1);
    EXPECT_EQ(saidas.first(), QStringLiteral("ABC-1234")) << "the latest exit first";
    EXPECT_EQ(window->ToolBar4->findChildren<QToolButton*>().size(), exits + 1);
    // The window system gives the window back its focus once the movement
    // window has closed.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kEventCapMs));
    QWidget* focused = QApplication::focusWidget();
    EXPECT_FALSE(focused && (window->ToolBar3->isAncestorOf(focused) || window->ToolBar4->isAncestorOf(focused)))
        << "the focus goes back to no yard button";

    for (int n = 0; n < noPatio.size(); ++n) {
        SCOPED_TRACE(n);
        auto* button = window->ToolBar3->findChild<QToolButton*>(QStringLiteral("btn_plt_%1").arg(n));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->property("tag").toInt(), n);
        EXPECT_TRUE(button->isEnabled());
        button->click();
        // Each rebuilt button opens the movement of the vehicle shown at its index, and none of
        // the old ones.
        EXPECT_EQ(movement.openings.last().request.id, movimento(noPatio[n].toLatin1().constData(), 0));
    }
    window->ToolBar4->findChild<QToolButton*>(QStringLiteral("btn_plt_out_0"))->click();
    EXPECT_EQ(movement.openings.last().request.id, saiu);
}

TEST_F(Yard, FullResynchronisationAsksAndOnYesResetsTheMarks)
{
    // Pending steps for stations 1 and 2, so that the test can show the reset touches only this
    // station's rows.
    db->exec(QStringLiteral("INSERT INTO SYNC_PATH (ID_UNIDADE_ESTACAO, OP_SENTIDO, NR_PASSADA, DT_MOVIMENTO, HR_FROM, HR_TO) "
                            "VALUES (1, 1, 0, '2024-03-01', '2024-03-01 00:00:01', '2024-03-01 23:59:59')"));
    db->exec(QStringLiteral("INSERT INTO SYNC_PATH (ID_UNIDADE_ESTACAO, OP_SENTIDO, NR_PASSADA, DT_MOVIMENTO, HR_FROM, HR_TO) "
                            "VALUES (2, 1, 0, '2024-03-01', '2024-03-01 00:00:01', '2024-03-01 23:59:59')"));
    int runs = 0;
    // Counts runs and returns a default outcome, without reaching any server.
    setSyncRunner([&](TfMMenu&) {
        ++runs;
        return SyncOutcome{};
    });
    // A double-click at the middle of panel 4 of the status bar is the trigger under test.
    const int x = window->StatusBar1->panelRect(4).center().x();
    // Gives OP_ATIVO/OP_EFETIVADO of the station's step, for example "1/0" before the reset.
    auto pending = [&](int station) {
        return db->scalar(QStringLiteral("SELECT OP_ATIVO || '/' || OP_EFETIVADO FROM SYNC_PATH WHERE ID_UNIDADE_ESTACAO = %1")
                              .arg(station));
    };

    // Without Ctrl: a plain run.
    window->StatusBar1DblClick(x);
    EXPECT_EQ(runs, 1);

    {
        RecordingPrompts shown;
        shown.answerYesNo(false);
        // A Ctrl key-down marks Ctrl as held; this switches the next double-click from a plain run
        // to the question.
        window->FormKeyDown(Qt::Key_Control);
        ASSERT_TRUE(window->ctrlHeld());
        window->StatusBar1DblClick(x);
        // Answering No: one question, no run, Ctrl forgotten, and neither the step marks nor
        // pDT_LAST_UPDT changed.
        ASSERT_EQ(shown.questions.size(), 1);
        EXPECT_EQ(shown.questions[0].title, QStringLiteral("PROCESSAR ATUALIZAÇÃO COMPLETA"));
        EXPECT_EQ(shown.questions[0].text,
                  QStringLiteral("Esta ação irá executar o sincronismo das informações web de forma COMPLETA.\r"
                                 "Este processo poderá ser demorado.\r\rConfirma?"));
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(window->ctrlHeld());
        EXPECT_EQ(pending(1), QStringLiteral("1/0"));
        EXPECT_TRUE(db->scalar(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = 'pDT_LAST_UPDT'"))
                        .isEmpty());
    }
    {
        RecordingPrompts shown;
        shown.answerYesNo(true);
        window->FormKeyDown(Qt::Key_Control);
        window->StatusBar1DblClick(x);
        // Answering Yes: the marks of station 1 are reset, pDT_LAST_UPDT gets a fixed value, and
        // then one run follows.
        EXPECT_EQ(runs, 2);
        EXPECT_FALSE(window->ctrlHeld());
        EXPECT_EQ(pending(1), QStringLiteral("0/1"));
        EXPECT_EQ(pending(2), QStringLiteral("1/0")) << "another station's steps are not touched";
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = 'pDT_LAST_UPDT'")),
                  QStringLiteral("2006-01-10 00:00:01"));
    }
    window->FormKeyDown(Qt::Key_Control);
    // Activating the window clears a held Ctrl, so a Ctrl released in another window does not
    // carry over.
    window->FormActivate();
    EXPECT_FALSE(window->ctrlHeld()) << "activation forgets a held Ctrl";
}

TEST_F(Yard, F5HandlerReportsAFailedRunAndOpensTheVersionWindowWhenAsked)
{
    RegisteredTestWindow version(QlxWindow::VersaoUpdate);
    // A failed outcome with the second flag false: the failure message shows, no version window
    // opens, and the busy cursor is taken away.
    setSyncRunner([](TfMMenu&) { return SyncOutcome{false, false}; });
    // The menu action is triggered instead of calling the slot, to check that the action is wired
    // to the F5 handler.
    window->findChild<QAction*>(QStringLiteral("mnu_log_refreshar"))->trigger();
    EXPECT_EQ(window->lbl_msg->text(), QStringLiteral("HOUVE FALHA NA ATUALIZAÇÃO"));
    EXPECT_TRUE(version.openings.isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A good run rebuilds the yard; the run may ask for the version window.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_STATUSMOV = 1, DT_SAIDA = %1 WHERE ID_VEICULOCLI = 1").arg(stationNow()));
    // Both flags true: the yard is rebuilt (vehicle 1 has left, so two buttons remain) and the
    // version window opens at offset (10, 77).
    setSyncRunner([](TfMMenu&) { return SyncOutcome{true, true}; });
    window->mnu_log_refresharClick();
    EXPECT_EQ(window->noPatio().size(), 2);
    ASSERT_EQ(version.openings.size(), 1);
    EXPECT_EQ(version.openings[0].position, window->pos() + QPoint(10, 77));
}

TEST_F(Yard, ListWindowsOpenWithTheirCaptionIconAndPlace)
{
    struct Case {
        QlxWindow janela;
        const char* item;
        const char* caption;
        bool loads;
    };
    const Case cases[] = {
        {QlxWindow::Clientes, "mnu_cad_cli", "CADASTRO DE CLIENTES", true},
        {QlxWindow::Veiculos, "mnu_cad_vei", "CADASTRO DE VEÍCULOS", true},
        {QlxWindow::Servicos, "mnu_cad_serv", "CADASTRO DE SERVIÇOS", true},
        {QlxWindow::ClassesCarga, "mnu_cad_classcargs", "CLASSIFICAÇÕES DE CARGAS", true},
        {QlxWindow::UltimosLancamentos, "mnu_show_ut", "ÚLTIMOS LANÇAMENTOS", true},
        {QlxWindow::Relatorios, "mnu_tools_rep", "RELATÓRIOS", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QAction* item = window->findChild<QAction*>(QString::fromUtf8(c.item));
        ASSERT_NE(item, nullptr);
        // The item stays disabled until its window is registered; the refresha_tela_inicial that
        // follows re-reads what is registered and enables the item.
        EXPECT_FALSE(item->isEnabled()) << "disabled until its subsystem registers the window";
        RegisteredTestWindow list(c.janela);
        window->refresha_tela_inicial();
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        ASSERT_EQ(list.openings.size(), 1);
        EXPECT_EQ(list.openings[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(list.openings[0].position, window->pos() + QPoint(2, 77));
        EXPECT_TRUE(list.openings[0].iconSet);
        // Only Relatorios expects loaded to be false, as the cases table says.
        EXPECT_EQ(list.openings[0].loaded, c.loads);
    }
}

TEST_F(Yard, LatestEntriesRebuildTheYardOnlyWhenSomethingChanged)
{
    {
        // With the browser registered with false, the yard stays as it was, although vehicle 1 has
        // left in the database.
        RegisteredTestWindow browser(QlxWindow::UltimosLancamentos, false);
        window->refresha_tela_inicial();
        db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_STATUSMOV = 1, DT_SAIDA = %1 WHERE ID_VEICULOCLI = 1").arg(stationNow()));
        window->btn_todas->click();
        ASSERT_EQ(browser.openings.size(), 1);
    }
    EXPECT_EQ(window->noPatio().size(), 3) << "unchanged: not rebuilt";
    {
        // Registered with true, the same browser makes the window rebuild, so the vehicle that
        // left is no longer among the yard's buttons.
        RegisteredTestWindow browser(QlxWindow::UltimosLancamentos, true);
        window->mnu_show_utClick();
    }
    EXPECT_EQ(window->noPatio().size(), 2);
}

} // namespace
