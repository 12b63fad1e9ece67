/*
 * Checks the register list windows against a fresh demo database: paging and its pager buttons,
 * the active and inactive switches, filter text, sorting by header clicks, paging keys, the row
 * selected after a load, when the row count is read again, the empty state and the demo lists'
 * contents. RegisterList keeps one list at a time in window, loads it as the main window does and
 * drives it by clicks, keys and direct calls to load_sg1 and sg1HeaderClick. RegisterMenu instead
 * opens each list from the main window's menu. A list or editor shown modally is inspected and
 * closed from a zero-delay timer, which fires inside its modal loop.
 */
#include "core/timings.h"
#include "core/station_ini.h"
#include "list_support.h"
#include "registers/registers_windows.h"
#include "registers/u_fcadclasscargs.h"
#include "registers/u_fcadclis.h"
#include "registers/u_fcadservs.h"
#include "registers/u_fcadveiculoscli.h"
#include "shell/u_fmmenu.h"
#include "support/event_wait.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/message_line.h"
#include "ui/opener.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A list window on a fresh copy of the demo yard, opened as the main window
// opens it (page 1, active records, newest first).
class RegisterList : public StationTest {
protected:
    // Nothing is configured when the base fixture skipped or failed fatally, since the station
    // files and dm may not be there.
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Opening a row probes the web service: here it is nowhere (a
        // refused port on this machine), and the probe waits briefly.
        IniFile(iniPath()).writeString(QStringLiteral("WebService"), QStringLiteral("UrlProbe"),
                                       QStringLiteral("https://127.0.0.1:9/"));
        dm->tmr_chkweb.setInterval(300);
    }
    void TearDown() override
    {
        // The window is destroyed before StationTest tears down what it set up.
        window.reset();
        StationTest::TearDown();
    }

    // Replacing window destroys any list opened earlier in the same test, so the returned
    // reference lasts only until the next open or TearDown. The load asks for page 1 with no
    // record to select and row 1.
    template <typename Lista>
    Lista& open()
    {
        auto lista = std::make_unique<Lista>();
        Lista& ref = *lista;
        window = std::move(lista);
        window->load_sg1(0, 1, 1, false);
        return ref;
    }

    // A key pressed on the grid; true when the window consumed it.
    bool gridKey(int key, Qt::KeyboardModifiers mods)
    {
        // Press and release are both sent so the grid ends with no key held; only the press's
        // result tells whether the window handled it.
        QKeyEvent press(QEvent::KeyPress, key, mods);
        const bool consumed = QApplication::sendEvent(window->sg1, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(window->sg1, &release);
        return consumed;
    }

    // Error prompts are recorded here instead of shown; the filter test expects none.
    RecordingPrompts prompts;
    // Held as the common base so one member can own any of the four lists.
    std::unique_ptr<RegisterListWindow> window;
};

// With 15 rows a page, 25 rows make 2 pages and 40 make 3; the first id shows the newest record
// first.
TEST_F(RegisterList, FifteenOfFortyRowsUnderEachSwitchCombination)
{
    // 25 active and 15 inactive classes; the first ids below show the active ones as 101 to 125
    // and the inactive ones as 126 to 140.
    fillClasses(*db, 25, 15);
    auto& w = open<TfCadClassCargs>();
    struct Case {
        bool ativos, inativos;
        const char* count;
        const char* page;
        int rows;
        PagerState pager;
        int firstId;
    };
    // When neither switch is on the count reads "nenhuma classificação", the page label is empty
    // and no pager button is enabled; on page 1 of several the last two pager flags are true.
    const Case cases[] = {
        {true, false, "25 classificações", "Página 1 de 2", 15, {false, false, true, true}, 125},
        {false, true, "15 classificações", "Página 1 de 1", 15, {false, false, false, false}, 140},
        {true, true, "40 classificações", "Página 1 de 3", 15, {false, false, true, true}, 140},
        {false, false, "nenhuma classificação", "", 0, {false, false, false, false}, 0},
    };
    // Each switch has two faces, the tool button and the menu item: both are
    // used, and each brings the other in line.
    bool viaMenu = false;
    // A switch is toggled only when it differs from the case, so each case starts from the state
    // the previous one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count));
        if (viaMenu) {
            if (w.mnu_show_ati->isChecked() != c.ativos)
                w.mnu_show_ati->trigger();
            if (w.mnu_show_ina->isChecked() != c.inativos)
                w.mnu_show_ina->trigger();
        } else {
            if (w.btn_show_ati->isChecked() != c.ativos)
                w.btn_show_ati->click();
            if (w.btn_show_ina->isChecked() != c.inativos)
                w.btn_show_ina->click();
        }
        // The next case uses the other face of the switches.
        viaMenu = !viaMenu;
        EXPECT_EQ(w.btn_show_ati->isChecked(), c.ativos);
        EXPECT_EQ(w.mnu_show_ati->isChecked(), c.ativos);
        EXPECT_EQ(w.btn_show_ina->isChecked(), c.inativos);
        EXPECT_EQ(w.mnu_show_ina->isChecked(), c.inativos);
        EXPECT_EQ(w.lbl_count1->text(), QString::fromUtf8(c.count));
        EXPECT_EQ(w.pn_paginas_1->text(), QString::fromUtf8(c.page));
        ASSERT_EQ(w.sg1->rowCount(), c.rows);
        EXPECT_EQ(w.linhas_sg1.size(), c.rows);
        EXPECT_EQ(pager(w), c.pager);
        EXPECT_EQ(w.pagina_atual, 1);
        if (c.rows == 0)
            continue;
        EXPECT_EQ(w.linhas_sg1.first().id, c.firstId);
        EXPECT_EQ(w.sg1->currentRow(), 0);
        // Active rows are black and inactive ones grey, both in the row record and in column 1's
        // text colour.
        for (int r = 0; r < w.sg1->rowCount(); ++r) {
            const bool ativa = w.linhas_sg1[r].status == 1;
            EXPECT_EQ(w.linhas_sg1[r].cor, QLatin1String(ativa ? "000000" : "8c8c8c"));
            EXPECT_EQ(w.sg1->item(r, 1)->foreground().color(), ativa ? QColor(0, 0, 0) : QColor(0x8c, 0x8c, 0x8c));
        }
    }
    // The last page of the 25 active ones holds the other 10.
    w.btn_show_ati->click();
    // After the loop both switches are off, so the click above shows the 25 active classes again;
    // the last page holds 25 - 15 = 10 rows.
    w.btn_last_1->click();
    EXPECT_EQ(w.pn_paginas_1->text(), QStringLiteral("Página 2 de 2"));
    EXPECT_EQ(w.sg1->rowCount(), 10);
    EXPECT_EQ(pager(w), (PagerState{true, true, false, false}));
}

TEST_F(RegisterList, FilterTextIsMatchedLiterallyWithoutCaseOrAccents)
{
    // The names hold LIKE wildcards (% and _), a quote, a backslash and accents; 207 is inactive,
    // so it shows only once the inactive switch is on.
    db->exec(QStringLiteral("DELETE FROM CLASS_CARGA"));
    const char* rows[] = {
        "INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS) VALUES (201, 'Metal 50% reciclado', 1)",
        "INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS) VALUES (202, 'Metal 500 kg', 1)",
        "INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS) VALUES (203, 'AB_CD', 1)",
        "INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS) VALUES (204, 'ABXCD', 1)",
        "INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS) VALUES (205, 'D''Água Limpa', 1)",
        "INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS) VALUES (206, 'C:\\Temp', 1)",
        "INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS) VALUES (207, 'Aguapé', 0)",
    };
    for (const char* sql : rows)
        db->exec(QString::fromUtf8(sql));
    auto& w = open<TfCadClassCargs>();
    w.btn_show_ina->click();
    // "ab_cd" finds AB_CD but not ABXCD, and "%" and "_" each find only the name holding that
    // character, so wildcards are taken literally. "metal reciclado" finds "Metal 50% reciclado"
    // while "reciclado metal" finds nothing, and "201" finds record 201 though no name holds those
    // digits. Blank text lists all seven, newest first.
    const struct {
        const char* typed;
        QList<int> ids;
    } cases[] = {
        {"50%", {201}},
        {"ab_cd", {203}},
        {"d'agua", {205}},
        {"D'ÁGUA", {205}},
        {"'", {205}},
        {"' OR 1=1 --", {}},
        {"agua", {207, 205}},
        {"metal reciclado", {201}},
        {"reciclado metal", {}},
        {"c:\\temp", {206}},
        {"%", {201}},
        {"_", {203}},
        {"  ", {207, 206, 205, 204, 203, 202, 201}},
        {"201", {201}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w.ed_filtrar->setText(QString::fromUtf8(c.typed));
        w.btn_filtrar->click();
        EXPECT_EQ(pageIds(w), c.ids);
        // No input, the lone quote included, may raise an error prompt.
        EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    }
    // Enter in the filter edit acts as its "Ok" button.
    w.ed_filtrar->setText(QStringLiteral("limpa"));
    pressKey(w.ed_filtrar, Qt::Key_Return);
    EXPECT_EQ(pageIds(w), QList<int>{205});
    // One match is worded "1 registro".
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("1 registro"));
    EXPECT_EQ(w.pn_paginas_1->text(), QStringLiteral("Página 1 de 1"));
}

TEST_F(RegisterList, HeaderClicksSortEachColumnBothWays)
{
    // 40 active classes, ids 101 to 140, all on the demo's default order of id descending.
    fillClasses(*db, 40, 0);
    auto& w = open<TfCadClassCargs>();
    // marcaOrdem gives 0 for a column sorted up, 1 for one sorted down and -1 for the others, as
    // the loop below checks.
    EXPECT_EQ(w.marcaOrdem(0), 1);
    EXPECT_EQ(w.linhas_sg1.first().id, 140);
    // The edited column going up puts 140 first, so the rows filled here have older edits at
    // higher ids. Leaving another column for column 0 starts it descending, unlike every other
    // column.
    const struct {
        int click;
        int coluna;
        const char* sentido;
        int firstId;
    } steps[] = {
        {0, 0, "ASC", 101},  // the sorted column flips
        {0, 0, "DESC", 140},
        {1, 1, "ASC", 101},  // another column starts ascending
        {1, 1, "DESC", 140},
        {2, 2, "ASC", 140},  // the oldest edit first
        {2, 2, "DESC", 101},
        {0, 0, "DESC", 140}, // the id column starts descending
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.click);
        // The click goes through the header's signal, so its connection to the window is tested as
        // well as the handler.
        emit w.sg1->horizontalHeader()->sectionClicked(s.click);
        EXPECT_EQ(w.coluna_ordem, s.coluna);
        EXPECT_EQ(w.sentido_ordem, QString::fromLatin1(s.sentido));
        EXPECT_EQ(w.linhas_sg1.first().id, s.firstId);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(w.marcaOrdem(c), c == s.coluna ? (QLatin1String(s.sentido) == QLatin1String("ASC") ? 0 : 1) : -1);
        // The sorted column's header carries an arrow icon.
        EXPECT_FALSE(w.sg1->horizontalHeaderItem(s.coluna)->icon().isNull());
    }
}

TEST_F(RegisterList, EveryListSortsEveryColumnBothWays)
{
    // Each call opens a new list and destroys the previous one.
    const std::function<RegisterListWindow&()> lists[] = {
        [this]() -> RegisterListWindow& { return open<TfCadClassCargs>(); },
        [this]() -> RegisterListWindow& { return open<TfCadVeiculosCli>(); },
        [this]() -> RegisterListWindow& { return open<TfCadServs>(); },
        [this]() -> RegisterListWindow& { return open<TfCadClis>(); },
    };
    for (const auto& abre : lists) {
        RegisterListWindow& w = abre();
        SCOPED_TRACE(w.objectName().toStdString());
        w.btn_show_ina->click(); // every demo row fits on one page
        ASSERT_GT(w.sg1->rowCount(), 1);
        // All rows are on one page, so the column texts cover the whole set and the two directions
        // must be exact mirrors.
        ASSERT_EQ(w.pagina_atual, w.total_paginas);
        for (int c = 0; c < w.sg1->columnCount(); ++c) {
            // The first click can leave a column descending (column 0 starts that way), so a
            // second click is needed to get it ascending.
            w.sg1HeaderClick(c);
            if (w.sentido_ordem != QStringLiteral("ASC"))
                w.sg1HeaderClick(c);
            ASSERT_EQ(w.sentido_ordem, QStringLiteral("ASC"));
            const QStringList up = columnTexts(w, c);
            w.sg1HeaderClick(c);
            ASSERT_EQ(w.sentido_ordem, QStringLiteral("DESC"));
            QStringList down = columnTexts(w, c);
            std::reverse(down.begin(), down.end());
            EXPECT_EQ(up, down) << "column " << c;
        }
    }
}

// The service list's prices sort by their value, a missing price first:
// 70,00 comes before 650,00 going up, not after it.
TEST_F(RegisterList, ServicePricesSortByTheirValue)
{
    // Removes one service's price in table 1, so one service has no price in column 2 (the PJ
    // price, per the check below).
    db->exec(QStringLiteral("DELETE FROM SERVICOCARGA_TABPRECO WHERE ID_SERVICOCARGA = 9 AND ID_TABPRECO = 1"));
    auto& w = open<TfCadServs>();
    w.btn_show_ina->click(); // every demo row fits on one page
    ASSERT_EQ(w.pagina_atual, w.total_paginas);
    const auto valores = [&w](int coluna) {
        QList<double> v;
        for (QString t : columnTexts(w, coluna)) {
            t.remove(u'.').replace(u',', u'.');
            v.append(t.isEmpty() ? -1 : t.toDouble());
        }
        return v;
    };
    // Columns 2 to 5 hold prices; each is a new column when clicked, so its first click sorts it
    // ascending.
    for (int c = 2; c <= 5; ++c) {
        SCOPED_TRACE(c);
        w.sg1HeaderClick(c);
        ASSERT_EQ(w.sentido_ordem, QStringLiteral("ASC"));
        const QList<double> subindo = valores(c);
        EXPECT_TRUE(std::is_sorted(subindo.begin(), subindo.end())) << columnTexts(w, c).join(u' ').toStdString();
        w.sg1HeaderClick(c);
        ASSERT_EQ(w.sentido_ordem, QStringLiteral("DESC"));
        const QList<double> descendo = valores(c);
        EXPECT_TRUE(std::is_sorted(descendo.rbegin(), descendo.rend())) << columnTexts(w, c).join(u' ').toStdString();
    }
    // Column 5 was last sorted, so this click sorts column 2 ascending again.
    w.sg1HeaderClick(2);
    const QStringList pj = columnTexts(w, 2);
    EXPECT_TRUE(pj.first().isEmpty()) << "the service without a PJ price first";
    // As text "650,00" would come before "70,00"; by value 70 comes first.
    EXPECT_LT(pj.indexOf(QStringLiteral("70,00")), pj.indexOf(QStringLiteral("650,00")));
}

// Ctrl+Left and Ctrl+Right turn one page, adding Shift goes to the first or last page; at either
// end the key is still consumed and the page stays.
TEST_F(RegisterList, PagerKeysAtTheFirstAndTheLastPage)
{
    fillClasses(*db, 40, 0);
    auto& w = open<TfCadClassCargs>();
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int page;
    } keys[] = {
        {Qt::Key_Left, Qt::ControlModifier, 1},                     // nothing before the first page
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_Right, Qt::ControlModifier, 2},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {Qt::Key_Right, Qt::ControlModifier, 3},                    // nothing after the last page
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {Qt::Key_Left, Qt::ControlModifier, 2},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.page);
        EXPECT_TRUE(gridKey(k.key, k.mods)) << "a paging key is always consumed";
        EXPECT_EQ(w.pagina_atual, k.page);
        EXPECT_EQ(w.pn_paginas_1->text(), QStringLiteral("Página %1 de 3").arg(k.page));
        // The next-page button must not be left drawn as pressed after a paging key.
        EXPECT_FALSE(w.btn_next_1->isDown());
    }
    // Other combinations keep the grid's own behaviour.
    gridKey(Qt::Key_Right, Qt::ShiftModifier);
    // Shift+Right and Ctrl+Alt+Right must not turn the page.
    gridKey(Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(w.pagina_atual, 1);
    // Down moves the current row from 0 to 1.
    gridKey(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(w.sg1->currentRow(), 1);
    // Ctrl+Enter opens the selected row in the editor.
    QString opened;
    // The editor is shown modally, so gridKey returns only after it closes; this timer fires
    // inside its loop, records its title and closes it.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* editor = QApplication::activeModalWidget()) {
            opened = editor->windowTitle();
            editor->close();
        }
    });
    EXPECT_TRUE(gridKey(Qt::Key_Return, Qt::ControlModifier));
    EXPECT_EQ(opened, QStringLiteral("EDITAR CLASSIFICAÇÃO DE CARGA"));
    // No wait cursor may be left set once the editor closes.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(RegisterList, APagePastTheLastShowsTheLastPage)
{
    fillClasses(*db, 40, 0);
    auto& w = open<TfCadClassCargs>();
    w.btn_last_1->click();
    ASSERT_EQ(w.pagina_atual, 3);
    // Another station removes rows; the pager still says page 3.
    db->exec(QStringLiteral("DELETE FROM CLASS_CARGA WHERE ID_CLASS_CARGA > 120"));
    w.load_sg1(0, 1, w.pagina_atual, false);
    EXPECT_EQ(w.pagina_atual, 2);
    EXPECT_EQ(w.pn_paginas_1->text(), QStringLiteral("Página 2 de 2"));
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("20 classificações"));
    EXPECT_EQ(pageIds(w), (QList<int>{105, 104, 103, 102, 101}));
    EXPECT_EQ(pager(w), (PagerState{true, true, false, false}));

    // Down to one page: page 1 it is.
    db->exec(QStringLiteral("DELETE FROM CLASS_CARGA WHERE ID_CLASS_CARGA > 103"));
    // 3 classes left and page 2 asked for: there is only page 1.
    w.load_sg1(0, 1, 2, false);
    EXPECT_EQ(w.pn_paginas_1->text(), QStringLiteral("Página 1 de 1"));
    EXPECT_EQ(w.sg1->rowCount(), 3);
    // Nothing left: the empty state.
    db->exec(QStringLiteral("DELETE FROM CLASS_CARGA"));
    w.load_sg1(0, 1, 2, false);
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("nenhuma classificação"));
    EXPECT_TRUE(w.pn_paginas_1->text().isEmpty());
    EXPECT_EQ(pager(w), (PagerState{false, false, false, false}));
}

// Counting the filtered set is the dearest part of a page over a large
// register. Turning pages and sorting leave the set as it is, so they show
// it with the count it was opened with; any other load counts it again.
TEST_F(RegisterList, PageTurnsAndSortClicksKeepTheCountOtherLoadsCountAgain)
{
    fillClasses(*db, 40, 0);
    auto& w = open<TfCadClassCargs>();
    ASSERT_EQ(w.lbl_count1->text(), QStringLiteral("40 classificações"));
    // Another station adds five classes, named so that no filter below matches them.
    db->exec(QStringLiteral("INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS, DT_ADD, DT_UPDATE) "
                            "WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 5) "
                            "SELECT 300 + I, 'Nova ' || I, 1, TIMESTAMP '2024-01-01 08:00:00', "
                            "TIMESTAMP '2024-01-01 08:00:00' FROM N"));
    // Turning the page keeps the count of 40 though 45 rows now exist.
    w.btn_next_1->click();
    EXPECT_EQ(w.pn_paginas_1->text(), QStringLiteral("Página 2 de 3"));
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("40 classificações"));
    // A sort click goes back to page 1 and keeps the count, but reads the rows themselves again.
    w.sg1HeaderClick(1);
    EXPECT_EQ(w.pn_paginas_1->text(), QStringLiteral("Página 1 de 3"));
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("40 classificações"));
    EXPECT_EQ(columnTexts(w, 1).first().trimmed(), QStringLiteral("Classe 01")) << "the page itself is read afresh";

    // A filter typed but not applied is already another set when the page turns.
    w.btn_next_1->click();
    w.ed_filtrar->setText(QStringLiteral("classe 0"));
    w.btn_previous_1->click();
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("13 classificações")) << "01 to 09, 10, 20, 30 and 40";
    EXPECT_EQ(w.pn_paginas_1->text(), QStringLiteral("Página 1 de 1"));
    // The filter applied again, the switches, a reload: counted each time.
    w.ed_filtrar->clear();
    // Applying the empty filter counts again and finds all 45, the added five included.
    w.ed_filtrarButtonClick();
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("45 classificações"));
    db->exec(QStringLiteral("DELETE FROM CLASS_CARGA WHERE ID_CLASS_CARGA > 300"));
    // A switch click counts again after the deletion: 40.
    w.btn_show_ina->click();
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("40 classificações"));
    db->exec(QStringLiteral("DELETE FROM CLASS_CARGA WHERE ID_CLASS_CARGA > 130"));
    // A direct load of page 1 counts again: 30.
    w.load_sg1(0, 1, 1, false);
    EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("30 classificações"));
}

// linha is a row number starting at 1 and row the grid's current row starting at 0. Page 1 holds
// ids 140 to 126 newest first, so 133 lies at row 7; page 3 holds 110 to 101, so 105 lies at row
// 5.
TEST_F(RegisterList, RowToSelectAfterALoad)
{
    fillClasses(*db, 40, 0);
    auto& w = open<TfCadClassCargs>();
    const struct {
        int idSel, linha, page, row;
    } cases[] = {
        {133, 1, 1, 7},  // the record's row when it is on the page
        {0, 5, 1, 4},    // else the row number asked for
        {110, 5, 1, 4},  // a record on another page: the row number
        {0, 0, 1, 0},    // 0 leaves the first row
        {0, 20, 1, 0},   // beyond the page: the first row
        {105, 1, 3, 5},
    };
    for (const auto& c : cases) {
        w.load_sg1(c.idSel, c.linha, c.page, false);
        EXPECT_EQ(w.sg1->currentRow(), c.row) << c.idSel << " " << c.linha;
    }
}

// The demo's classes are all active, so turning the active switch off leaves the grid empty.
TEST_F(RegisterList, EmptyListIgnoresHeaderClicksAndShowsNoTitleHints)
{
    auto& w = open<TfCadClassCargs>();
    EXPECT_EQ(w.dicaTitulo(1), QStringLiteral("Nome da classificação de carga"));
    EXPECT_EQ(w.dicaTitulo(2), QStringLiteral("Data da última edição do registro"));
    w.btn_show_ati->click();
    ASSERT_EQ(w.sg1->rowCount(), 0);
    // With no rows the column hints are empty.
    EXPECT_TRUE(w.dicaTitulo(1).isEmpty());
    w.sg1HeaderClick(1);
    // The header click on the empty grid leaves the order at column 0 descending.
    EXPECT_EQ(w.coluna_ordem, 0);
    EXPECT_EQ(w.sentido_ordem, QStringLiteral("DESC"));
    w.sg1DblClick(); // no data row: nothing
}

// Each block opens its list in turn; every open replaces the window before it.
TEST_F(RegisterList, DemoListsAsTheOperatorSeesThem)
{
    {
        auto& w = open<TfCadClis>();
        EXPECT_FALSE(pageIds(w).contains(1)) << "the default client is never listed";
        EXPECT_FALSE(pageIds(w).contains(7)) << "inactive";
        EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("5 clientes"));
        const int row = static_cast<int>(pageIds(w).indexOf(6));
        ASSERT_GE(row, 0);
        EXPECT_EQ(w.sg1->item(row, 1)->text(), QString(11, u' ') + QStringLiteral("Reformas & Cia Materiais de Construção Ltda"));
        EXPECT_EQ(w.sg1->item(row, 2)->text(), QStringLiteral("39.051.762/0001-52  "));
        EXPECT_EQ(w.sg1->item(row, 3)->text(), QStringLiteral("1"));
        EXPECT_EQ(w.linhas_sg1[row].opCli, 1);
        EXPECT_EQ(w.linhas_sg1[row].opFor, 1);
        // Turning the client switch off leaves only suppliers: record 6, which is both.
        w.btn_show_cli->click(); // suppliers only
        EXPECT_EQ(pageIds(w), QList<int>{6});
        EXPECT_TRUE(w.mnu_show_for->isChecked());
        // The supplier switch is still on; triggering its menu item turns it off, so neither role
        // is shown.
        w.mnu_show_for->trigger(); // neither role
        EXPECT_TRUE(pageIds(w).isEmpty());
        EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("nenhum cliente"));
    }
    {
        auto& w = open<TfCadServs>();
        const int row = static_cast<int>(pageIds(w).indexOf(8));
        ASSERT_GE(row, 0);
        EXPECT_EQ(w.sg1->item(row, 2)->text(), QStringLiteral("780,00"));
        EXPECT_EQ(w.sg1->item(row, 5)->text(), QStringLiteral("250,00"));
        EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("10 serviços"));
    }
    {
        auto& w = open<TfCadVeiculosCli>();
        EXPECT_EQ(w.lbl_count1->text(), QStringLiteral("6 veículos"));
        const int row = static_cast<int>(pageIds(w).indexOf(5));
        ASSERT_GE(row, 0);
        EXPECT_EQ(columnTexts(w, 1)[row], QStringLiteral("MNO-9012"));
        EXPECT_EQ(columnTexts(w, 2)[row], QStringLiteral("Caminhão"));
        EXPECT_EQ(columnTexts(w, 3)[row], QStringLiteral("Poliguindaste"));
        EXPECT_EQ(columnTexts(w, 4)[row], QStringLiteral("2"));
        EXPECT_EQ(columnTexts(w, 5)[row], QStringLiteral("08/02/2024 13:00"));
        EXPECT_TRUE(w.btn_add->isEnabled());
        EXPECT_TRUE(w.mnu_arq_add->isEnabled());
    }
}

TEST_F(RegisterList, MnemonicsOfTheGridAndTheFilterWorkFromTheKeyboard)
{
    auto& w = open<TfCadClassCargs>();
    w.show();
    // Shortcuts reach only an active shown window, so the test waits until it is, at most
    // kEventCapMs.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kEventCapMs));
    w.btn_close->setFocus();
    // Alt+F moves focus from the close button to the filter edit, and Alt+E to the grid.
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(w.ed_filtrar->hasFocus());
    QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(w.sg1->hasFocus());
}

TEST_F(RegisterList, HelpMessageAndItsTimer)
{
    auto& w = open<TfCadClassCargs>();
    EXPECT_FALSE(w.messageLine()->isShown());
    w.btn_Ajuda->click();
    EXPECT_EQ(w.lbl_msg->text(), QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
    EXPECT_EQ(w.messageLine()->color(), MessageLine::errorColor());
    EXPECT_TRUE(w.Timer1->isActive());
    // The message line stays up for timings().messageLineMs.
    EXPECT_EQ(w.Timer1->interval(), timings().messageLineMs);
    // A wait cursor set before the timer fires must be gone after it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    fireTimer(w.Timer1);
    EXPECT_FALSE(w.messageLine()->isShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the load-class list's timer restores the pointer";
}

// The main window's "Cadastro" menu opens the four lists on the demo yard.
class RegisterMenu : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Register windows are registered before the main window is built and unregistered after
        // it is destroyed in TearDown.
        registerRegisterWindows();
        menu = makeYardWindow();
    }
    void TearDown() override
    {
        menu.reset();
        unregisterRegisterWindows();
        // The logged-in user id is reset to 0 for later tests.
        id_usuario_logado = 0;
        StationTest::TearDown();
    }
    std::unique_ptr<TfMMenu> menu;
};

TEST_F(RegisterMenu, CadastroOpensTheFourLists)
{
    const struct {
        const char* item;
        const char* caption;
        const char* count;
        bool add;
    } cases[] = {
        {"mnu_cad_classcargs", "CLASSIFICAÇÕES DE CARGAS", "5 classificações", true},
        {"mnu_cad_vei", "CADASTRO DE VEÍCULOS", "6 veículos", true},
        {"mnu_cad_serv", "CADASTRO DE SERVIÇOS", "10 serviços", true},
        {"mnu_cad_cli", "CADASTRO DE CLIENTES", "5 clientes", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = menu->findChild<QAction*>(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        struct {
            bool shown = false;
            QString caption, count;
            QPoint pos;
            int rows = 0;
            bool add = true;
        } seen;
        // The list is shown modally, so trigger returns only after it closes; this timer fires
        // inside its loop, records what the list shows and closes it with Esc.
        QTimer::singleShot(0, [&seen] {
            auto* lista = qobject_cast<RegisterListWindow*>(QApplication::activeModalWidget());
            if (!lista)
                return;
            seen.shown = true;
            seen.caption = lista->windowTitle();
            seen.count = lista->lbl_count1->text();
            seen.pos = lista->pos();
            seen.rows = lista->sg1->rowCount();
            seen.add = lista->btn_add->isEnabled();
            pressKey(lista->sg1, Qt::Key_Escape);
        });
        item->trigger();
        // Without this the timer found no modal list, and the values in seen are only their
        // defaults.
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(seen.count, QString::fromUtf8(c.count));
        EXPECT_GT(seen.rows, 0);
        EXPECT_EQ(seen.add, c.add);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Esc closed it";
    }
    // The toolbar buttons for the four lists are enabled like their menu items.
    for (QToolButton* b : {menu->btn_classcargs, menu->btn_veiculos, menu->btn_servicos, menu->btn_clientes})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

} // namespace
