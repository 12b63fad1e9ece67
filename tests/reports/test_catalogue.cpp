/*
 * Drives the report catalogue window, its parameter dialog and the helpers behind them, comparing
 * each against fixed expected texts. The window tests build a TfReportV2, move between reports by
 * changing the grid selection, and read the message line, the description box and the send button.
 * The dialog tests build a TfParamRelM1 and set both dates first. They then type, paste or press
 * keys in the date edits as a user would, and check whether the dialog confirms and where the
 * focus lands. The ParamDialog fixture resets the global client picker after each test, so one
 * test's hook cannot reach the next.
 */
#include "reports/client_filter_picker.h"
#include "reports/report_catalogue.h"
#include "reports/report_period.h"
#include "reports/reports_windows.h"
#include "reports/spreadsheet_exports.h"
#include "reports/u_fparamrelm1.h"
#include "reports/u_freportv2.h"
#include "reports/workbook_sink.h"
#include "support/button_places.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/date_edit.h"
#include "ui/opener.h"
#include "ui/message_line.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Clears first so exactly one row stays selected. The window reacts to the selection change, and
// that reaction is how every test here switches reports.
void selectRow(TfReportV2& w, int row)
{
    w.grid1->clearSelection();
    w.grid1->topLevelItem(row)->setSelected(true);
}

} // namespace

TEST(ReportCatalogue, OpensOnTheClientListWithSendHidden)
{
    TfReportV2 w;
    // The four rows keep a fixed order, and later tests address them by index 0 to 3. Reordering
    // the catalogue changes what each case means.
    ASSERT_EQ(w.grid1->topLevelItemCount(), 4);
    const QStringList esperadas{QStringLiteral("XLSCLI001 Lista de Clientes - Excel"),
                                QStringLiteral("XLSVEI001 Lista de Veículos - Excel"),
                                QStringLiteral("XLSMOV001 Movimentações no período"),
                                QStringLiteral("RELMOV001 Movimentações no período")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.grid1->topLevelItem(i)->text(0), esperadas[i]);
    // The first row is already selected on opening, so the code and the description are filled
    // without any click.
    EXPECT_EQ(w.selectedCode(), QStringLiteral("XLSCLI001"));
    EXPECT_EQ(w.DsRelatorio->toPlainText(), QStringLiteral("Listagem em Excel com a relação dos clientes cadastrados"));
    // isVisibleTo(&w) judges visibility relative to the window, so the check holds even though the
    // window is never shown here.
    EXPECT_FALSE(w.btn_Send->isVisibleTo(&w));
    EXPECT_FALSE(w.btn_Send->isEnabled());
    EXPECT_FALSE(w.messageLine()->isShown());
}

// A message comes and goes; no button moves or changes its size.
TEST(ReportCatalogue, MessagesMoveNoButton)
{
    TfReportV2 w;
    w.show();
    selectRow(w, 2);
    // Each key joins the object name and the button text, as the asserted key shows. The snapshot
    // is taken after show() so the geometry is laid out. Comparing whole maps catches any button
    // that moves or resizes.
    const QMap<QString, QRect> antes = buttonPlaces(&w);
    ASSERT_TRUE(antes.contains(QStringLiteral("btn_Processa/Process&ar")));
    // A long error text checks that the message line absorbs the length without pushing the
    // layout.
    w.messageLine()->showError(QStringLiteral("ERRO AO GRAVAR O ARQUIVO: a pasta de documentos não aceita a escrita"));
    EXPECT_EQ(buttonPlaces(&w), antes);
    w.messageLine()->clear();
    EXPECT_EQ(buttonPlaces(&w), antes);
}

TEST(ReportCatalogue, SendIsOfferedForThePeriodExportOnly)
{
    TfReportV2 w;
    const struct {
        int row;
        bool envia;
    } casos[] = {{2, true}, {3, false}, {1, false}, {2, true}, {0, false}};
    for (const auto& caso : casos) {
        selectRow(w, caso.row);
        EXPECT_EQ(w.btn_Send->isVisibleTo(&w), caso.envia) << caso.row;
        EXPECT_EQ(w.btn_Send->isEnabled(), caso.envia) << caso.row;
        // The description follows reportCatalogue() at the same index, which ties the grid order
        // to the catalogue order.
        EXPECT_EQ(w.DsRelatorio->toPlainText(), reportCatalogue()[caso.row].descricao);
    }
}

TEST(ReportCatalogue, NothingSelectedAsksForAReport)
{
    TfReportV2 w;
    w.grid1->clearSelection();
    w.btn_ProcessaClick();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("ESCOLHA UM RELATÓRIO"));
    // With no row selected, Processar and Enviar give the same prompt in the error colour and
    // plain weight. The plain weight sets it apart from the bold not-available message.
    EXPECT_EQ(w.messageLine()->color(), MessageLine::errorColor());
    EXPECT_FALSE(w.lbl_msg->font().bold());
    w.btn_SendClick();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("ESCOLHA UM RELATÓRIO"));
}

// Only the period export is e-mailed; "Enviar" on any other row, should it be
// reached, says so in bold.
TEST(ReportCatalogue, SendingAnotherReportIsNotAvailable)
{
    TfReportV2 w;
    selectRow(w, 0);
    w.btn_SendClick();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("RELATÓRIO AINDA NÃO DISPONÍVEL"));
    EXPECT_TRUE(w.lbl_msg->font().bold());
    // Help's message comes back plain after a bold one, so each message sets its own weight rather
    // than keeping the previous one.
    w.btn_AjudaClick();
    EXPECT_EQ(w.messageLine()->text(), QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
    EXPECT_FALSE(w.lbl_msg->font().bold());
}

TEST(ReportCatalogue, RowImagesFollowTheCodePrefix)
{
    // The image is chosen by the code's leading letters: RELMOV gives 0, XLS gives 1 and PDF gives
    // 2. A code with no known prefix gives -1.
    EXPECT_EQ(reportImageIndex(QStringLiteral("RELMOV001")), 0);
    EXPECT_EQ(reportImageIndex(QStringLiteral("XLSCLI001")), 1);
    EXPECT_EQ(reportImageIndex(QStringLiteral("PDFABC001")), 2);
    EXPECT_EQ(reportImageIndex(QStringLiteral("ABC")), -1);
}

TEST(ReportPeriodText, LabelAndFileNames)
{
    const ReportPeriod umDia{QDate(2025, 3, 11), QDate(2025, 3, 11)};
    // A one-day period still prints both ends.
    EXPECT_EQ(umDia.label(), QStringLiteral("Período: 11/03/2025 a 11/03/2025"));
    const QDateTime agora(QDate(2025, 3, 12), QTime(14, 5, 59));
    // The name carries the date, the hour and the minute but no seconds, so 14:05:59 ends the name
    // in 1405.
    EXPECT_EQ(clientListFileName(agora), QStringLiteral("Cad_clientes_202503121405.xls"));
    // One minute, one name: the second export of the minute overwrites the first.
    EXPECT_EQ(vehicleListFileName(agora), vehicleListFileName(QDateTime(QDate(2025, 3, 12), QTime(14, 5, 1))));
    // The period workbook name joins the first and last days with "a", then adds the export
    // minute. It uses .xlsx, where the two lists use .xls.
    EXPECT_EQ(periodWorkbookFileName({QDate(2025, 3, 10), QDate(2025, 3, 12)}, agora),
              QStringLiteral("Durvanel_Mov_20250310a20250312_202503121405.xlsx"));
}

TEST(ClientFilter, ClauseIsWrittenFromIntegersOnly)
{
    // An empty list gives an empty string, so the query stays unchanged. Duplicates are kept as
    // given and zero is written like any other id. The clause starts with " AND" so it can be
    // appended to an existing condition.
    EXPECT_EQ(clientFilterClause({}), QString());
    EXPECT_EQ(clientFilterClause({4, 4, 12}), QStringLiteral(" AND (C.ID_CLIFOR IN (4, 4, 12))"));
    EXPECT_EQ(clientFilterClause({0}), QStringLiteral(" AND (C.ID_CLIFOR IN (0))"));
}

TEST(SpreadsheetSerial, WholeMomentsKeepTheStayAcrossMidnight)
{
    const double entrada = spreadsheetSerial(QDateTime(QDate(2025, 3, 10), QTime(23, 30)));
    const double saida = spreadsheetSerial(QDateTime(QDate(2025, 3, 11), QTime(0, 45)));
    EXPECT_DOUBLE_EQ(spreadsheetSerial(QDate(1900, 1, 1)), 2.0);
    // From 23:30 to 00:45 the next day is 75 minutes, that is 75/1440 of a day. This proves that
    // date and time are combined into one serial value. The serial for the first day of 1900 is
    // pinned at 2.0.
    EXPECT_NEAR(saida - entrada, 75.0 / 1440.0, 1e-9);
}

class ParamDialog : public ::testing::Test {
protected:
    // The picker is global state set through setClientFilterPicker. Without this reset, a lambda
    // capturing a test's locals would outlive that test.
    void TearDown() override { setClientFilterPicker({}); }

    // Both dates set, as every caller sets them before showing the dialog.
    static void setPeriod(TfParamRelM1& d)
    {
        d.ed_dataInicial->setDate(QDate(2025, 3, 10));
        d.ed_dataFinal->setDate(QDate(2025, 3, 12));
    }
};

TEST_F(ParamDialog, StartsWithEveryClientAndTheFilterHidden)
{
    TfParamRelM1 d;
    setPeriod(d);
    // The all-clients choice is the default, so confirming with an empty list succeeds.
    EXPECT_TRUE(d.rb_all->isChecked());
    EXPECT_FALSE(d.lb_clis->isVisibleTo(&d));
    EXPECT_FALSE(d.btn_addcli->isVisibleTo(&d));
    EXPECT_TRUE(d.lista_clis.isEmpty());
    d.btn_GravaCliClick();
    EXPECT_TRUE(d.confirmou);
}

TEST_F(ParamDialog, FilterWithoutAClientCannotBeConfirmed)
{
    int aberturas = 0;
    setClientFilterPicker([&](QWidget*) {
        ++aberturas;
        // Cancelled leaves the list empty. aberturas counts how often the dialog calls the picker.
        return ClientPick{ClientPick::Cancelled, 0};
    });
    TfParamRelM1 d;
    setPeriod(d);
    d.rb_filter->click();
    EXPECT_EQ(aberturas, 1); // choosing the filter opens the picker at once
    EXPECT_TRUE(d.lb_clis->isVisibleTo(&d));
    EXPECT_TRUE(d.btn_addcli->isEnabled());
    // The filter is chosen but the list is empty, so confirmation is refused and the bold message
    // names the missing clients.
    d.btn_GravaCliClick();
    EXPECT_FALSE(d.confirmou);
    EXPECT_EQ(d.messageLine()->text(), QStringLiteral("INFORME CLIENTE(S) PARA FILTRO"));
    EXPECT_TRUE(d.lbl_msg->font().bold());
}

// A date that cannot be read would select nothing: the dialog is not
// confirmed while one is typed, pasted or left empty; the focus goes to it.
TEST_F(ParamDialog, AnUnreadableDateCannotBeConfirmed)
{
    struct Case {
        const char* name;
        bool inicial; // the first date, else the last
        std::function<void(QLineEdit*)> type;
        const char* message;
    };
    const Case cases[] = {
        {"no such day typed", true, [](QLineEdit* e) { e->selectAll(); typeText(e, QStringLiteral("31022025")); },
         "DATA INICIAL INVÁLIDA"},
        {"two-digit year typed", false, [](QLineEdit* e) { e->selectAll(); typeText(e, QStringLiteral("120325")); },
         "DATA FINAL INVÁLIDA"},
        {"a digit deleted", false, [](QLineEdit* e) {
             e->end(false);
             pressKey(e, Qt::Key_Backspace);
         }, "DATA FINAL INVÁLIDA"},
        {"pasted", true, [](QLineEdit* e) {
             e->selectAll();
             pasteText(e, QStringLiteral("31/02/2025"));
         }, "DATA INICIAL INVÁLIDA"},
        {"emptied", true, [](QLineEdit* e) {
             e->selectAll();
             pressKey(e, Qt::Key_Delete);
         }, "DATA INICIAL INVÁLIDA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfParamRelM1 d;
        setPeriod(d);
        d.show();
        // Keys go to the QLineEdit inside the date edit, the same path a user's typing takes.
        QLineEdit* data = (c.inicial ? d.ed_dataInicial : d.ed_dataFinal)->lineEdit();
        data->setFocus();
        c.type(data);
        // If the edit had corrected the input into a valid date, the rest of the case would test
        // nothing, so the case stops here.
        ASSERT_FALSE((c.inicial ? d.ed_dataInicial : d.ed_dataFinal)->date().isValid()) << data->text().toStdString();
        d.btn_GravaCli->setFocus();
        pressKey(d.btn_GravaCli, Qt::Key_Return); // Enter confirms, as "Confirmar" does
        EXPECT_FALSE(d.confirmou);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.messageLine()->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(d.messageLine()->color(), MessageLine::errorColor());
        // The focus returns to the very edit that failed, so the user can retype at once.
        EXPECT_EQ(d.focusWidget(), data);

        // Typed again whole, the period is taken.
        data->selectAll();
        // Eight digits in day, month, year order give a real day. The same dialog then confirms,
        // which shows the earlier error does not leave it stuck.
        typeText(data, QStringLiteral("11032025"));
        d.btn_GravaCli->click();
        EXPECT_TRUE(d.confirmou);
    }
}

// A period that ends before it starts selects nothing: typed so, it is
// refused with the focus on its first day; one day, or days in order, pass.
TEST_F(ParamDialog, APeriodThatEndsBeforeItStartsCannotBeConfirmed)
{
    const struct {
        const char* inicial;
        const char* final;
        bool aceito;
    } cases[] = {
        {"13122026", "11122026", false},
        {"01012027", "31122026", false},
        {"11122026", "11122026", true},
        {"11122026", "13122026", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inicial) + " to " + c.final);
        TfParamRelM1 d;
        setPeriod(d);
        d.show();
        for (const auto& [edit, digitos] :
             {std::pair{d.ed_dataInicial, c.inicial}, std::pair{d.ed_dataFinal, c.final}}) {
            edit->lineEdit()->setFocus();
            edit->lineEdit()->selectAll();
            typeText(edit->lineEdit(), QString::fromLatin1(digitos));
        }
        d.btn_GravaCli->setFocus();
        pressKey(d.btn_GravaCli, Qt::Key_Return);
        EXPECT_EQ(d.confirmou, c.aceito);
        // A confirmed dialog closes; a refused one stays open.
        EXPECT_EQ(d.isVisible(), !c.aceito);
        if (c.aceito)
            continue;
        EXPECT_EQ(d.messageLine()->text(), QStringLiteral("DATA INICIAL POSTERIOR À DATA FINAL"));
        EXPECT_EQ(d.messageLine()->color(), MessageLine::errorColor());
        EXPECT_TRUE(d.lbl_msg->font().bold());
        // The focus goes to the start date, not the end date, even though the end date was typed
        // last.
        EXPECT_EQ(d.focusWidget(), d.ed_dataInicial->lineEdit());
    }
}

TEST_F(ParamDialog, WithoutThePickerTheSearchIsNotAvailableYet)
{
    TfParamRelM1 d;
    // No picker is installed, because TearDown cleared it. Choosing the filter therefore reports
    // that the search is not available and leaves the list empty.
    d.rb_filter->click();
    EXPECT_EQ(d.messageLine()->text(), QStringLiteral("PESQUISA DE CLIENTES AINDA NÃO DISPONÍVEL"));
    EXPECT_TRUE(d.lista_clis.isEmpty());
}

TEST(ReportWindows, CatalogueIsInTheWindowTable)
{
    registerReportWindows();
    // The catalogue is reached through the window table by its QlxWindow value, and the object
    // name fReportV2 identifies the dialog that opens.
    std::unique_ptr<OpenedWindow> aberta = createWindow(QlxWindow::Relatorios, nullptr);
    ASSERT_TRUE(aberta);
    EXPECT_EQ(aberta->dialog()->objectName(), QStringLiteral("fReportV2"));
    EXPECT_TRUE(qobject_cast<TfReportV2*>(aberta->dialog()));
    // After unregistering, windowAvailable reports false, so the entry does not outlast the test.
    unregisterWindow(QlxWindow::Relatorios);
    EXPECT_FALSE(windowAvailable(QlxWindow::Relatorios));
}
