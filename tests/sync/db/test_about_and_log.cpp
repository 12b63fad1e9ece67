/*
 * Exercises the about box (TfAbout) and the update-log viewer (TfShowLog) against the configured
 * demo station. The about box reads the licensee, the unit and the station from PARAMETRO and the
 * INI file, falls back to placeholder texts and writes ids with three digits. Its history button
 * goes through a replaceable URL opener. The log viewer lists LOGPROC runs newest first, at most
 * fifty, and shows the selected run's text. The fixture writes PARAMETRO and LOGPROC rows straight
 * into the database, so each test sets its data before building the widget.
 */
#include "core/vinfo.h"
#include "support/recording_prompts.h"
#include "support/screenshots.h"
#include "sync/about_info.h"
#include "sync/release_history.h"
#include "sync/u_fabout.h"
#include "sync/u_fshowlog.h"
#include "sync_fixture.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The about box and the update-log viewer on a configured station (the demo
// unit), whose INI file names the station "BALANÇA 1".
class AboutAndLogTest : public SyncTest {
protected:
    void TearDown() override
    {
        // The opener set by a test captures that test's locals by reference, so it is cleared here
        // rather than left in place for later tests.
        setUrlOpener(nullptr);
        SyncTest::TearDown();
    }

    void setParametro(const char* key, const QString& value)
    {
        // UPDATE OR INSERT ... MATCHING updates the row with this key when it exists and inserts
        // it otherwise, so setting a key twice never doubles it.
        db->exec(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('%1', '%2') "
                                "MATCHING (ID_PARAMETRO)")
                     .arg(QLatin1String(key), value));
    }

    // n runs logged a minute apart from 08:00 on, run i with the text "run i".
    void logRuns(int n)
    {
        // Earlier rows are cleared so that the viewer's count and order depend only on the runs
        // written here.
        db->exec(QStringLiteral("DELETE FROM LOGPROC"));
        const QDateTime first(QDate(2026, 3, 1), QTime(8, 0));
        // Run i is logged (i-1) minutes after 08:00: for n = 60, run 60 gets 3540 seconds more,
        // 08:59, and run 11 gets 08:10.
        for (int i = 1; i <= n; ++i)
            logRun(first.addSecs(60 * (i - 1)), QStringLiteral("run %1").arg(i));
    }
    void logRun(const QDateTime& when, const QString& text)
    {
        // Every run is logged for station 1, with its time written as text in a form the database
        // parses.
        db->exec(
            QStringLiteral("INSERT INTO LOGPROC (DT_LOGPROC, ID_UNIDADE_ESTACAO, DS_LOGPROC) VALUES ('%1', 1, '%2')")
                .arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), text));
    }

    // Collects the messages shown during a test; LogViewerWithoutRunsStaysEmpty checks that none
    // were shown.
    RecordingPrompts shown;
};

TEST_F(AboutAndLogTest, AboutBoxShowsTheInstallationFromParametersAndIni)
{
    TfAbout w(*tdm);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sobre o Sistema"));
    EXPECT_EQ(w.lbl_versao->text(), QStringLiteral("Versão: ") + versao_exibida());
    EXPECT_EQ(w.lbl_id_licenciada->text(), QStringLiteral("005"));
    EXPECT_EQ(w.lbl_licenciada->text(), QStringLiteral("Vort Demo Gestão de Resíduos Ltda"));
    EXPECT_EQ(w.lbl_id_unidade->text(), QStringLiteral("012"));
    EXPECT_EQ(w.lbl_unidade->text(), QStringLiteral("Pátio Demo Campinas"));
    EXPECT_EQ(w.lbl_estacao->text(), QStringLiteral("BALANÇA 1"));
    // Equal minimum and maximum sizes mean the box cannot be resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "fixed size";
    // Plain text keeps a licensee name from being read as rich text.
    EXPECT_EQ(w.lbl_licenciada->textFormat(), Qt::PlainText);

    w.show();
    // Pending events run first so that the grabbed picture shows the laid-out box.
    QApplication::processEvents();
    const QPixmap foto = w.grab();
    ASSERT_FALSE(foto.isNull());
    const QString arquivo = QDir(screenshotFolder()).filePath(QStringLiteral("about_box.png"));
    EXPECT_TRUE(foto.save(arquivo)) << arquivo.toStdString();
}

TEST_F(AboutAndLogTest, AboutBoxDefaultsAndThreeDigitIds)
{
    // With the licensee and the names gone, the texts fall back to their placeholders.
    db->exec(
        QStringLiteral("DELETE FROM PARAMETRO WHERE ID_PARAMETRO IN ('pID_EMPRESA', 'pNM_EMPRESA', 'pNM_UNIDADE')"));
    setParametro("pID_UNIDADE", QStringLiteral("7"));
    IniFile(iniPath()).deleteKey(QStringLiteral("InfoDispositivo"), QStringLiteral("NM_ESTACAO"));
    // le_sobre yields the same texts the box shows, without building a widget.
    const SobreTextos t = le_sobre(*tdm);
    EXPECT_EQ(t.idLicenciada, QStringLiteral("000"));
    EXPECT_EQ(t.licenciada, QStringLiteral("(nome não informado)"));
    EXPECT_EQ(t.idUnidade, QStringLiteral("007"));
    EXPECT_EQ(t.unidade, QStringLiteral("(nome não informado)"));
    EXPECT_EQ(t.estacao, QStringLiteral("(não informado)"));

    // With the unit id gone as well, the id is written as 000.
    db->exec(QStringLiteral("DELETE FROM PARAMETRO WHERE ID_PARAMETRO = 'pID_UNIDADE'"));
    TfAbout w(*tdm);
    EXPECT_EQ(w.lbl_id_unidade->text(), QStringLiteral("000"));
    EXPECT_EQ(w.lbl_estacao->text(), QStringLiteral("(não informado)"));
}

TEST(AboutIds, WrittenWithThreeDigits)
{
    // Short numbers are padded to three digits and longer ones are left as they are; a sign stays
    // in front of the padding, surrounding spaces are trimmed, and text that is not a number comes
    // back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "007"}, {"0", "000"}, {"42", "042"}, {"1234", "1234"}, {"-7", "-007"}, {" 12 ", "012"}, {"x1", "x1"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(id_tres_digitos(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(AboutAndLogTest, AboutBoxOpensTheReleaseHistoryAndCloses)
{
    QList<QUrl> opened;
    // Records each URL instead of opening it and reports success.
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    TfAbout w(*tdm);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.btn_historico->text(), QStringLiteral("Histórico de atualizações"));
    QTest::mouseClick(w.btn_historico, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], pagina_historico());
    EXPECT_TRUE(opened[0].toString().endsWith(QStringLiteral("/vhistory.php?md=4")));
    EXPECT_EQ(w.btn_Close->text(), QStringLiteral("Fecha&r"));
    QTest::mouseClick(w.btn_Close, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    w.show();
    // Escape hides the box just as the close button does.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AboutAndLogTest, LogViewerListsTheFiftyNewestRunsNewestFirst)
{
    // Sixty runs, so the cap of fifty leaves out runs 1 to 10.
    logRuns(60);
    TfShowLog w(*tdm);
    w.load_logs();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Log de atualizações"));
    ASSERT_EQ(w.lb1->count(), 50);
    // Run 60 started at 08:59, run 11 at 08:10.
    EXPECT_EQ(w.lb1->item(0)->text(), QStringLiteral("01/03/2026  08:59"));
    EXPECT_EQ(w.lb1->item(49)->text(), QStringLiteral("01/03/2026  08:10"));
    EXPECT_EQ(w.lb1->currentRow(), 0);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("run 60"));
    EXPECT_TRUE(w.Memo1->isReadOnly());

    // Row r holds run 60 - r, so row 5 shows run 55.
    w.lb1->setCurrentRow(5);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("run 55"));
    w.lb1->setCurrentRow(49);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("run 11"));

    // Listed afresh, the newest is selected again.
    w.load_logs();
    EXPECT_EQ(w.lb1->count(), 50);
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("run 60"));
}

TEST_F(AboutAndLogTest, LogViewerRunsOfOneMinuteShareTheirTextNotTheirLog)
{
    db->exec(QStringLiteral("DELETE FROM LOGPROC"));
    const QDateTime minute(QDate(2026, 3, 2), QTime(14, 30, 5));
    // Two runs 40 seconds apart in one minute: the list shows times only to the minute, so both
    // entries read alike, while the memo still follows the selected row.
    logRun(minute, QStringLiteral("inicio\r\nprimeira"));
    logRun(minute.addSecs(40), QStringLiteral("segunda"));
    TfShowLog w(*tdm);
    w.load_logs();
    ASSERT_EQ(w.lb1->count(), 2);
    EXPECT_EQ(w.lb1->item(0)->text(), QStringLiteral("02/03/2026  14:30"));
    EXPECT_EQ(w.lb1->item(1)->text(), w.lb1->item(0)->text());
    // Newest first: row 0 is the later run, "segunda".
    EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("segunda"));
    w.lb1->setCurrentRow(1);
    // indexOf is used rather than equality, so the check does not depend on how the stored \r\n
    // appears in the memo.
    EXPECT_NE(w.Memo1->toPlainText().indexOf(QStringLiteral("primeira")), -1);
}

TEST_F(AboutAndLogTest, LogViewerWithoutRunsStaysEmpty)
{
    db->exec(QStringLiteral("DELETE FROM LOGPROC"));
    TfShowLog w(*tdm);
    w.load_logs();
    EXPECT_EQ(w.lb1->count(), 0);
    // An empty list has no current row.
    EXPECT_EQ(w.lb1->currentRow(), -1);
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(w.minimumSize(), QSize(454, 229));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(shown.messages.isEmpty());
}

} // namespace
