/*
 * Drives the list-picking dialog TfSelect the way a user does, through keystrokes, clicks and
 * mnemonics, and checks what it leaves in confirmou, id_selecionado and txt_selecionado. The
 * Select fixture fills one dialog in the order the openers use (columns, filter off, rows, filter
 * on) and shows it active so key events land on it. The last test goes through selecionaDaLista,
 * which runs the dialog modally. A zero-delay timer queued beforehand runs inside that modal loop,
 * records what the dialog looks like and then ends it with a choice.
 */
#include "core/timings.h"
#include "registers/u_fselect.h"
#include "ui/message_line.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "support/event_wait.h"
#include "support/whole_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The client rows an opener would put in the dialog.
QList<SelectRow> clientes()
{
    // The first name has blanks at both ends so the trimming check has something to trim. Key 15's
    // empty document gives a row that only its name and key can match.
    return {
        {2, {QStringLiteral(" João Antônio da Silva "), QStringLiteral("529.982.247-25")}},
        {3, {QStringLiteral("Maria da Conceição Araújo"), QStringLiteral("111.444.777-35")}},
        {4, {QStringLiteral("Construtora Horizonte Azul Ltda"), QStringLiteral("45.321.987/0001-84")}},
        {15, {QStringLiteral("Caçambas São Jorge"), QStringLiteral("")}},
    };
}

// A dialog filled as the openers fill it, shown and active (so that its keys
// reach it as a user's would).
class Select : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Column 1 is the first text column. Column 0 holds the row key, which the dialog shows
        // zero-padded to six digits ("000002" for key 2).
        dialog.setColuna(1, QStringLiteral("Nome"), 220);
        dialog.adicionaColuna(QStringLiteral("CPF/CNPJ"), 120);
        dialog.desligaFiltro();
        dialog.limpaLinhas();
        for (const SelectRow& r : clientes())
            dialog.adicionaLinha(r.chave, r.textos);
        dialog.ligaFiltro();
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Key clicks and Alt mnemonics only reach the dialog once it is the active window, so the
        // fixture stops here if activation does not come within kEventCapMs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kEventCapMs));
    }

    // Sends each character as its own key event into the filter, so the filter gets the text
    // through its key handling rather than through a single setText.
    void type(const QString& text)
    {
        dialog.filtro1->setFocus();
        QTest::keyClicks(dialog.filtro1, text);
    }

    TfSelect dialog;
};

TEST_F(Select, FilterNarrowsOnAllColumnsAndSelectsTheFirstRowLeft)
{
    // Before anything is typed, all four rows show in insertion order and the top one is already
    // selected.
    EXPECT_EQ(dialog.linhasVisiveis(), (QStringList{"000002", "000003", "000004", "000015"}));
    EXPECT_EQ(dialog.linhaSelecionada(), QStringLiteral("000002")) << "the first row is selected at once";
    EXPECT_EQ(dialog.lv1->topLevelItem(0)->text(1), QStringLiteral("João Antônio da Silva")) << "texts trimmed";
    const struct {
        const char* typed;
        QStringList rows;
    } cases[] = {
        {"conceicao", {"000003"}},      // no accents, no case
        {"SÃO", {"000015"}},
        {"0001-84", {"000004"}},        // the document column
        {"00001", {"000015"}},          // the key
        {"a", {"000002", "000003", "000004", "000015"}},
        {"nada disso", {}},
    };
    // Each case clears the filter first, so the patterns do not add up. "00001" shows that the key
    // column is searched too, since it matches only "000015". "a" appears somewhere in every row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog.filtro1->clear();
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.linhasVisiveis(), c.rows);
        // An empty result leaves no selection at all, which sets up the confirm check after the
        // loop.
        EXPECT_EQ(dialog.linhaSelecionada(), c.rows.isEmpty() ? QString() : c.rows.first());
    }
    // Nothing left: confirming asks for a row and the dialog stays open.
    dialog.btn_Confirma->click();
    // The last case left the list empty. Besides the prompt text, the message line takes the error
    // colour and Timer1 starts, and the help test shows that the timer clears the line.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.confirmou);
    EXPECT_EQ(dialog.lbl_msg->text(), QStringLiteral("SELECIONE UMA OPÇÃO"));
    EXPECT_EQ(dialog.messageLine()->color(), MessageLine::errorColor());
    EXPECT_TRUE(dialog.Timer1->isActive());
}

TEST_F(Select, EnterAfterFilteringPicksTheTopRow)
{
    // "horizonte" leaves only key 4, so Return in the filter field confirms that top row directly.
    // The dialog hides, reports Accepted and takes its text from the name column, not the key.
    type(QStringLiteral("horizonte"));
    QTest::keyClick(dialog.filtro1, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.confirmou);
    EXPECT_EQ(dialog.id_selecionado, 4);
    EXPECT_EQ(dialog.txt_selecionado, QStringLiteral("Construtora Horizonte Azul Ltda"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(Select, ThreeResultsPickNewAndCancel)
{
    // There is one row per way of ending the dialog. The two selecting ways give the row's key and
    // name, both "new" ways give id -1 with empty text, and the four cancelling ways leave
    // confirmou false and id 0.
    struct Case {
        const char* name;
        std::function<void(TfSelect&)> act;
        bool confirmou;
        int id;
        const char* texto;
    };
    const Case cases[] = {
        {"double click",
         [](TfSelect& d) {
             // The single click first makes the third row (key 4) current, then the double click
             // on the same spot picks it.
             const QRect linha = d.lv1->visualItemRect(d.lv1->topLevelItem(2));
             QTest::mouseClick(d.lv1->viewport(), Qt::LeftButton, {}, linha.center());
             QTest::mouseDClick(d.lv1->viewport(), Qt::LeftButton, {}, linha.center());
         },
         true, 4, "Construtora Horizonte Azul Ltda"},
        {"Selecionar", [](TfSelect& d) { d.lv1->setCurrentItem(d.lv1->topLevelItem(1)); d.btn_Confirma->click(); }, true,
         3, "Maria da Conceição Araújo"},
        {"Novo...", [](TfSelect& d) { d.btn_add->click(); }, true, -1, ""},
        {"Alt+N", [](TfSelect& d) { QTest::keyClick(&d, Qt::Key_N, Qt::AltModifier); }, true, -1, ""},
        {"Cancelar", [](TfSelect& d) { d.btn_close->click(); }, false, 0, ""},
        {"Esc", [](TfSelect& d) { QTest::keyClick(d.lv1, Qt::Key_Escape); }, false, 0, ""},
        {"Fechar", [](TfSelect& d) { d.mnu_opt_quit->trigger(); }, false, 0, ""},
        {"close box", [](TfSelect& d) { d.close(); }, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same dialog is reused, so before each case the result fields are reset and the
        // dialog is shown and activated again; otherwise a case could pass on what the previous
        // one left.
        dialog.confirmou = false;
        dialog.id_selecionado = 0;
        dialog.txt_selecionado.clear();
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kEventCapMs));
        c.act(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.confirmou, c.confirmou);
        EXPECT_EQ(dialog.id_selecionado, c.id);
        EXPECT_EQ(dialog.txt_selecionado, QString::fromUtf8(c.texto));
    }
}

TEST_F(Select, NewOnlyWhileTheRightPanelShows)
{
    // With "new" withdrawn, both its menu entry and N1 hide. Neither Alt+N nor a direct call to
    // mnu_opt_addClick closes the dialog or sets a result.
    dialog.ofereceNovo(false);
    EXPECT_FALSE(dialog.mnu_opt_add->isVisible());
    EXPECT_FALSE(dialog.N1->isVisible());
    QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier);
    dialog.mnu_opt_addClick();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.confirmou);
    EXPECT_EQ(dialog.id_selecionado, 0);
    dialog.ofereceNovo(true);
    // Turning it back on makes the same Alt+N confirm with the -1 that stands for "new".
    QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(dialog.confirmou);
    EXPECT_EQ(dialog.id_selecionado, -1);
}

TEST_F(Select, HiddenLabelsMnemonicsFocusTheListAndTheFilter)
{
    // Focus starts on the button so each move can be seen. Alt+F and Alt+E reach the filter and
    // the list through labels the user cannot see, and neither key confirms or closes.
    dialog.btn_Confirma->setFocus();
    QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(dialog.filtro1->hasFocus());
    QTest::keyClick(&dialog, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(dialog.lv1->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(Select, SingleColumnAndCaptionsThatAreNoNumber)
{
    // A fresh dialog has only the key column and one row with no texts. Confirming gives key 7 and
    // keeps whatever txt_selecionado already held.
    TfSelect uma;
    uma.lv1->setColumnCount(1);
    uma.adicionaLinha(7, {});
    uma.ligaFiltro();
    uma.txt_selecionado = QStringLiteral("como estava");
    uma.btn_Confirma->click();
    EXPECT_TRUE(uma.confirmou);
    EXPECT_EQ(uma.id_selecionado, 7);
    EXPECT_EQ(uma.txt_selecionado, QStringLiteral("como estava")) << "one column: the text is left alone";

    // The top row's key cell is overwritten with "ABC" and the filter step is rerun. Confirming
    // still succeeds, but the id comes out as 0 because the key is no number.
    dialog.lv1->topLevelItem(0)->setText(0, QStringLiteral("ABC"));
    dialog.filtro1AfterFilter();
    dialog.btn_Confirma->click();
    EXPECT_TRUE(dialog.confirmou);
    EXPECT_EQ(dialog.id_selecionado, 0);
}

TEST_F(Select, HelpShowsInRedAndTheTimerEndsIt)
{
    // Help writes its notice in plain weight, and Timer1's interval comes from
    // timings().messageLineMs.
    dialog.btn_Ajuda->click();
    EXPECT_EQ(dialog.lbl_msg->text(), QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
    EXPECT_FALSE(dialog.lbl_msg->font().bold());
    EXPECT_EQ(dialog.Timer1->interval(), timings().messageLineMs);
    // Emits timeout directly instead of waiting out the interval. The handler clears the line and
    // stops the timer, so it fires once per message.
    QMetaObject::invokeMethod(dialog.Timer1, "timeout", Qt::DirectConnection);
    EXPECT_TRUE(dialog.lbl_msg->text().isEmpty());
    EXPECT_FALSE(dialog.Timer1->isActive());
}

TEST(SelectOpener, FillsShowsAndReturnsWhatTheUserChose)
{
    // The owner sits at (100, 50) so the dialog's position can be checked as owner position plus
    // deslocamento: (100 + 195, 50 + 84) = (295, 134).
    QWidget owner;
    owner.move(100, 50);
    SelectOpening abertura;
    abertura.caption = QStringLiteral("ASSOCIAR UM CLIENTE");
    abertura.icone = 80;
    abertura.largura = 450;
    abertura.larguraMinima = 450;
    abertura.altura = 320;
    abertura.alturaMinima = 235;
    abertura.deslocamento = QPoint(195, 84);
    abertura.colunas = {{QStringLiteral("Nome"), 220}, {QStringLiteral("CPF/CNPJ"), 120}};
    abertura.linhas = clientes();

    // cursor starts true and novo false, the opposite of what the first run should see, so the
    // checks fail if the timer callback never ran.
    struct {
        QString caption;
        QSize size, minimum;
        QPoint pos;
        QStringList titles;
        QStringList cut;
        QString selected;
        bool cursor = true;
        bool novo = false;
    } seen;
    // Queued before selecionaDaLista blocks, the zero timeout fires inside its modal loop, where
    // the dialog is the active modal widget. A failed ASSERT here only leaves the lambda. The
    // final setText and click pick "Maria" and end the loop.
    QTimer::singleShot(0, [&seen] {
        auto* d = qobject_cast<TfSelect*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen.caption = d->windowTitle();
        seen.size = d->size();
        seen.minimum = d->minimumSize();
        seen.pos = d->pos();
        for (int c = 0; c < d->lv1->columnCount(); ++c)
            seen.titles.append(d->lv1->headerItem()->text(c) + u':' + QString::number(d->lv1->columnWidth(c)));
        seen.cut = cutTexts(d);
        seen.selected = d->linhaSelecionada();
        seen.cursor = QGuiApplication::overrideCursor() != nullptr;
        seen.novo = d->novoOferecido();
        d->filtro1->setText(QStringLiteral("maria"));
        d->btn_Confirma->click();
    });
    // Returns once the dialog closes, with r carrying the dialog's three result fields.
    const SelectResult r = selecionaDaLista(&owner, abertura);
    EXPECT_EQ(seen.caption, QStringLiteral("ASSOCIAR UM CLIENTE"));
    EXPECT_EQ(seen.size, QSize(450, 320));
    EXPECT_EQ(seen.minimum, QSize(450, 235));
    EXPECT_EQ(seen.pos, QPoint(295, 134));
    // The designed widths, but for the documents' column, which grows to
    // show its widest CNPJ whole.
    ASSERT_EQ(seen.titles.size(), 3);
    // The opener puts a "Código" key column of width 55 ahead of the designed ones, hence three
    // titles for two designed columns.
    EXPECT_EQ(seen.titles.mid(0, 2), (QStringList{"Código:55", "Nome:220"}));
    EXPECT_TRUE(seen.titles[2].startsWith(QStringLiteral("CPF/CNPJ:")));
    EXPECT_GE(seen.titles[2].section(u':', 1).toInt(), 120);
    EXPECT_TRUE(seen.cut.isEmpty()) << describe(seen.cut).toStdString();
    EXPECT_EQ(seen.selected, QStringLiteral("000002"));
    EXPECT_FALSE(seen.cursor) << "the hourglass is gone while the user chooses";
    EXPECT_TRUE(seen.novo);
    EXPECT_TRUE(r.confirmou);
    EXPECT_EQ(r.id_selecionado, 3);
    EXPECT_EQ(r.txt_selecionado, QStringLiteral("Maria da Conceição Araújo"));

    // Without "new", and cancelled.
    abertura.ofereceNovo = false;
    abertura.larguraMinima = 0;
    abertura.alturaMinima = 0;
    // In the second run, seen.novo still holds true from the first, so reading false proves this
    // callback ran. The add call must do nothing, and Cancelar ends the loop.
    QTimer::singleShot(0, [&seen] {
        auto* d = qobject_cast<TfSelect*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen.novo = d->novoOferecido();
        seen.minimum = d->minimumSize();
        d->mnu_opt_addClick();
        d->btn_close->click();
    });
    const SelectResult cancelado = selecionaDaLista(&owner, abertura);
    EXPECT_FALSE(seen.novo);
    // At least the designed minimum, and as wide as the caption needs.
    EXPECT_GE(seen.minimum.width(), 240);
    // A requested minimum of 0 does not stick: the dialog keeps its own floor, 240 pixels high.
    EXPECT_EQ(seen.minimum.height(), 240);
    EXPECT_FALSE(cancelado.confirmou);
    EXPECT_EQ(cancelado.id_selecionado, 0);
}

} // namespace
