#include "report_yard.h"
#include "reports/spreadsheet_exports.h"
#include "reports/u_freportv2.h"
#include "reports/u_sendmail.h"
#include "reports/u_seldestmail.h"
#include "reports/xlsx_sink.h"
#include "support/loopback.h"
#include "support/main_window_support.h"
#include "support/modal_hands.h"
#include "support/recording_prompts.h"
#include "support/smtp_standin.h"
#include "support/test_database.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>

using nlohmann::json;

namespace {

constexpr const char* kSenha = standInSmtpPassword;

// The progress window starts at once instead of after its two seconds.
void enviaJa(QWidget* w)
{
    // The send is started by the window's timer; starting it with 0 makes it fire on the next pass
    // of the event loop.
    static_cast<TfSendMail*>(w)->TimerSend->start(0);
}

void incluir(TfSelDestMail* d, const QString& endereco)
{
    // Puts an address in the combo's editor and clicks the include button, as a user would.
    d->ed_NovoMail->setEditText(endereco);
    d->btn_incMail->click();
}

// The catalogue on the report yard with the e-mail settings pointing at a
// stand-in SMTP server, writing into a folder of the test's own.
class MailExport : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fillReportYard(*db);
        ASSERT_GT(server.port(), 0);
        setParam("sorSMTPhost", QStringLiteral("127.0.0.1"));
        setParam("sorSMTPPort", QString::number(server.port()));
        setParam("sorREM", QStringLiteral("balanca@patio.test"));
        setParam("sorPASS", QString::fromLatin1(kSenha));
        setParam("sorREMShow", QStringLiteral("Pátio Durvanel – Balança"));
        setParam("sorTO", QStringLiteral("ana@cliente.test"));
        setParam("sorCC", QStringLiteral("copia@patio.test"));
        // The subject holds the period placeholder twice, to check that each occurrence is
        // replaced.
        setParam("sorSUBJ", QStringLiteral("Movimentação {PERIODO} – período {PERIODO}"));
        setParam("sorBODY", QStringLiteral("<p>Segue a movimentação de {PERIODO}, com acentuação.</p>"));
        catalogo = std::make_unique<TfReportV2>();
        catalogo->pastaDocumentos = pasta.path();
        // The network check returns the fixture's online flag, so tests can simulate no
        // connection.
        catalogo->temInternet = [this] { return online; };
        catalogo->askParameters = [this](QWidget*, const QString& caption) -> std::optional<ReportParameters> {
            legendas.append(caption);
            return parametros;
        };
        // The send button acts on the selected catalogue row, so the period export's row is
        // selected first and the button must then be enabled.
        const QList<QTreeWidgetItem*> linhas =
            catalogo->grid1->findItems(QStringLiteral("XLSMOV001"), Qt::MatchStartsWith);
        ASSERT_EQ(linhas.size(), 1);
        catalogo->grid1->setCurrentItem(linhas.first());
        ASSERT_TRUE(catalogo->btn_Send->isEnabled());
    }
    void TearDown() override
    {
        catalogo.reset();
        restoreDefaultCursor();
        StationTest::TearDown();
    }

    void setParam(const char* key, const QString& value)
    {
        QString escaped = value;
        // Single quotes are doubled so the value can sit inside an SQL string literal.
        escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
        // Inserts the parameter or updates the existing one, matched on ID_PARAMETRO.
        db->exec(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('%1', '%2') "
                                "MATCHING (ID_PARAMETRO)")
                     .arg(QString::fromLatin1(key), escaped));
    }

    QStringList files(const char* pattern) const
    {
        return QDir(pasta.path()).entryList({QString::fromUtf8(pattern)}, QDir::Files);
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened yields empty bytes, which no comparison with real content
        // will match.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int storedRecipients(const QString& address) const
    {
        // Counts stored rows for one address, so a duplicate store would show as 2.
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM EMAIL_DEST WHERE DS_EMAIL = '%1'").arg(address)).toInt();
    }

    SmtpStandIn server;
    QTemporaryDir pasta;
    std::unique_ptr<TfReportV2> catalogo;
    bool online = true;
    QStringList legendas;
    std::optional<ReportParameters> parametros = ReportParameters{reportYardPeriod(), {}};
    RecordingPrompts prompts;
};

TEST_F(MailExport, FromTheCatalogueBothFilesReachTheTickedRecipients)
{
    // A stored address, offered in the combo and listed ticked in the window.
    db->exec(QStringLiteral("INSERT INTO EMAIL_DEST (DS_EMAIL) VALUES ('jose@cliente.test')"));
    prompts.answerYesNo(true);
    ModalHands maos({
        {QStringLiteral("fSelDestMail"),
         [](QWidget* w) {
             auto* d = static_cast<TfSelDestMail*>(w);
             EXPECT_EQ(d->windowTitle(), QStringLiteral("ENVIAR MOVIMENTAÇÃO POR EMAIL"));
             EXPECT_FALSE(d->lbl_CC->isHidden());
             EXPECT_EQ(d->lbl_CC->text(), QStringLiteral("C/C: copia@patio.test"));
             // With the copy line shown the list is 129 pixels tall; without it, it is 144, so the
             // line takes 15.
             EXPECT_EQ(d->lv_mails->height(), 129);
             ASSERT_EQ(d->lv_mails->topLevelItemCount(), 1);
             EXPECT_EQ(d->lv_mails->topLevelItem(0)->checkState(0), Qt::Checked);
             // The address remembered from an earlier send, picked in the combo.
             ASSERT_EQ(d->ed_NovoMail->count(), 1);
             EXPECT_TRUE(d->ed_NovoMail->currentText().isEmpty());
             // Picking the remembered address from the combo and including it adds it to the list
             // without storing it a second time.
             incluir(d, d->ed_NovoMail->itemText(0));
             // A new one typed and added with Enter.
             d->ed_NovoMail->setEditText(QStringLiteral("  nova@outro.test "));
             emit d->ed_NovoMail->lineEdit()->returnPressed();
             // One more, left unticked.
             incluir(d, QStringLiteral("velho@cliente.test"));
             // The fourth entry, the last one added, is unticked, so it is stored but not sent to.
             d->lv_mails->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
             d->btn_Confirmar->click();
         }},
        {QStringLiteral("fSendMail"),
         [](QWidget* w) {
             auto* s = static_cast<TfSendMail*>(w);
             EXPECT_EQ(s->Label1->text(), QStringLiteral("ENVIANDO EMAIL - MOVIMENTAÇÕES DO PERÍODO"));
             enviaJa(w);
         }},
    });
    catalogo->btn_Send->click();

    // The recipients window and the progress window each appear once, in that order.
    EXPECT_EQ(maos.vistos, (QStringList{QStringLiteral("fSelDestMail"), QStringLiteral("fSendMail")}));
    EXPECT_EQ(legendas, QStringList{QStringLiteral("EXPORTAR MOVIMENTO DO PERÍODO")});
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].title, QStringLiteral("ENVIAR EMAIL"));
    EXPECT_EQ(prompts.questions[0].text,
              QStringLiteral("Confirma o envio do arquivo para o(s) email(s) abaixo?\r\rana@cliente.test\r"
                             "jose@cliente.test\rnova@outro.test\rcopia@patio.test\r"));
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(catalogo->messageLine()->text(), QStringLiteral("EMAIL ENVIADO"));
    EXPECT_EQ(catalogo->messageLine()->color(), MessageLine::successColor());

    const QStringList pdfs = files("Durvanel_Mov_20250310a20250312_*.pdf");
    const QStringList livros = files("Durvanel_Mov_20250310a20250312_*.xlsx");
    ASSERT_EQ(pdfs.size(), 1);
    ASSERT_EQ(livros.size(), 1);
    // The PDF and the workbook share a base name, so they differ only in extension.
    EXPECT_EQ(QFileInfo(pdfs[0]).completeBaseName(), QFileInfo(livros[0]).completeBaseName());

    ASSERT_EQ(server.received(), 1);
    // The envelope carries the three ticked addresses and the copy, and not the unticked one.
    EXPECT_EQ(server.envelope(1)["rcpt"], json::array({"<ana@cliente.test>", "<jose@cliente.test>",
                                                        "<nova@outro.test>", "<copia@patio.test>"}));
    const json mail = readMail(server.mailPath(1));
    EXPECT_EQ(mail["defects"], json::array());
    // Both placeholders become the period, written as first and last day.
    EXPECT_EQ(mail["subject"], "Movimentação 10/03/2025 a 12/03/2025 – período 10/03/2025 a 12/03/2025");
    EXPECT_EQ(mail["from_name"], "Pátio Durvanel – Balança");
    EXPECT_EQ(mail["from_address"], "balanca@patio.test");
    EXPECT_EQ(mail["reply_to"], "Pátio Durvanel – Balança <balanca@patio.test>");
    EXPECT_EQ(mail["to"], json::array({"ana@cliente.test", "jose@cliente.test", "nova@outro.test"}));
    EXPECT_EQ(mail["cc"], json::array({"copia@patio.test"}));
    // The body is wrapped in html tags and keeps its accents.
    EXPECT_EQ(mail["html"], "<html><p>Segue a movimentação de 10/03/2025 a 12/03/2025, com acentuação.</p></html>");
    ASSERT_EQ(mail["attachments"].size(), 2u);
    // The workbook is attached before the PDF, each under its file name and with its exact bytes.
    const QString anexos[] = {livros[0], pdfs[0]};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mail["attachments"][i]["filename"], anexos[i].toStdString());
        EXPECT_EQ(mail["attachments"][i]["base64"],
                  bytesOf(QDir(pasta.path()).filePath(anexos[i])).toBase64().toStdString());
    }
    // The PDF's text holds the period's first day, which shows the report was drawn for that
    // period.
    EXPECT_TRUE(pdfText(QDir(pasta.path()).filePath(pdfs[0])).contains(QStringLiteral("10/03/2025")));

    EXPECT_EQ(storedRecipients(QStringLiteral("nova@outro.test")), 1);
    // The unticked address is stored even though nothing went to it.
    EXPECT_EQ(storedRecipients(QStringLiteral("velho@cliente.test")), 1);
    EXPECT_EQ(storedRecipients(QStringLiteral("jose@cliente.test")), 1);
}

// A period of one day and no copy address: the day alone in the subject, the
// copy line hidden and no copy sent.
TEST_F(MailExport, OneDayWithoutCopy)
{
    // A copy address of blanks counts as none.
    setParam("sorCC", QStringLiteral("   "));
    parametros = ReportParameters{{QDate(2025, 3, 11), QDate(2025, 3, 11)}, {}};
    prompts.answerYesNo(true);
    ModalHands maos({
        {QStringLiteral("fSelDestMail"),
         [](QWidget* w) {
             auto* d = static_cast<TfSelDestMail*>(w);
             EXPECT_TRUE(d->lbl_CC->isHidden());
             EXPECT_TRUE(d->lbl_CC->text().isEmpty());
             // Without the copy line the list takes the extra 15 pixels.
             EXPECT_EQ(d->lv_mails->height(), 144);
             d->btn_Confirmar->click();
         }},
        {QStringLiteral("fSendMail"), enviaJa},
    });
    catalogo->sendRepXLSMOV001();

    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].text,
              QStringLiteral("Confirma o envio do arquivo para o(s) email(s) abaixo?\r\rana@cliente.test\r"));
    ASSERT_EQ(server.received(), 1);
    const json mail = readMail(server.mailPath(1));
    // When both days are the same the period is a single date.
    EXPECT_EQ(mail["subject"], "Movimentação 11/03/2025 – período 11/03/2025");
    EXPECT_EQ(mail["cc"], json::array());
    EXPECT_EQ(server.envelope(1)["rcpt"], json::array({"<ana@cliente.test>"}));
    // The PDF and the workbook, both named for the single day.
    EXPECT_EQ(files("Durvanel_Mov_20250311a20250311_*").size(), 2);
    EXPECT_EQ(catalogo->messageLine()->text(), QStringLiteral("EMAIL ENVIADO"));
}

struct SettingsCase {
    const char* name;
    const char* blankKey; // nullptr: every setting given
    bool online;
    const char* message;
};

TEST_F(MailExport, MissingSettingsOrNetworkEndBeforeAnythingIsAsked)
{
    // Each case blanks at most one setting and may take the network away; the last column is the
    // message expected.
    const SettingsCase cases[] = {
        {"blank body", "sorBODY", true, "DEFINA OS DADOS PARA ENVIO DE EMAIL"},
        {"blank password", "sorPASS", true, "DEFINA OS DADOS PARA ENVIO DE EMAIL"},
        {"blank body and no network", "sorBODY", false, "SEM CONEXÃO WEB"},
        {"no network", nullptr, false, "SEM CONEXÃO WEB"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The body and password are restored each time, so the blank of one case does not carry
        // into the next.
        setParam("sorBODY", QStringLiteral("<p>{PERIODO}</p>"));
        setParam("sorPASS", QString::fromLatin1(kSenha));
        if (c.blankKey)
            setParam(c.blankKey, QStringLiteral(" "));
        online = c.online;
        // No modal window is answered; the check that none appeared shows the command ended before
        // asking anything.
        ModalHands maos({});
        catalogo->sendRepXLSMOV001();
        EXPECT_EQ(catalogo->messageLine()->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(catalogo->messageLine()->color(), MessageLine::errorColor());
        EXPECT_TRUE(maos.vistos.isEmpty());
    }
    EXPECT_TRUE(legendas.isEmpty());
    // Nothing was written, as the command stops before the files.
    EXPECT_TRUE(files("*").isEmpty());
    EXPECT_EQ(server.received(), 0);
}

TEST_F(MailExport, CancellingSendsNothingAndLeavesBothFiles)
{
    // Refusing the final confirmation: nothing is sent, but the two files already written stay in
    // the folder.
    prompts.answerYesNo(false);
    ModalHands maos({
        {QStringLiteral("fSelDestMail"),
         [](QWidget* w) { static_cast<TfSelDestMail*>(w)->btn_Confirmar->click(); }},
    });
    catalogo->sendRepXLSMOV001();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(server.received(), 0);
    EXPECT_EQ(files("Durvanel_Mov_*.pdf").size(), 1);
    EXPECT_EQ(files("Durvanel_Mov_*.xlsx").size(), 1);
    // A refused send leaves the message line empty, with no error and no success.
    EXPECT_TRUE(catalogo->messageLine()->text().isEmpty());
    EXPECT_EQ(maos.vistos, QStringList{QStringLiteral("fSelDestMail")});
}

TEST_F(MailExport, CancellingTheRecipientsAsksNothingMore)
{
    ModalHands maos({
        {QStringLiteral("fSelDestMail"), [](QWidget* w) { static_cast<TfSelDestMail*>(w)->btn_Cancelar->click(); }},
    });
    catalogo->sendRepXLSMOV001();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(server.received(), 0);
    EXPECT_EQ(files("Durvanel_Mov_*").size(), 2);
}

// A file that could not be written: the catalogue's error box, and neither
// the recipients nor the server are asked.
TEST_F(MailExport, AFileNotWrittenEndsBeforeTheRecipients)
{
    struct Case {
        const char* name;
        bool workbookOnly;
        const char* error;
    };
    const Case cases[] = {
        {"no documents folder", false, "Erro ao criar o arquivo PDF. \r\rCaso persista o problema, por favor "
                                       "contate o administrador."},
        {"the workbook's path one character too long", true, "Erro ao criar o arquivo Excel. \r\rCaso "
                                                              "persista o problema, por favor contate o "
                                                              "administrador."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir outra;
        if (c.workbookOnly) {
            // A folder so deep that the PDF's path is the longest the system
            // takes (PATH_MAX less its terminator) and the workbook's, with
            // ".xlsx", one character more.
            const int nome = periodFilesBaseName(reportYardPeriod(), QDateTime::currentDateTime()).size();
            QString funda = outra.path();
            const int alvo = PATH_MAX - 1 - nome - 5;
            while (funda.size() < alvo)
                funda += QLatin1Char('/') + QString(qMin(200, int(alvo - funda.size() - 1)), QLatin1Char('d'));
            ASSERT_EQ(funda.size(), alvo);
            ASSERT_TRUE(QDir().mkpath(funda));
            catalogo->pastaDocumentos = funda;
        } else {
            // A folder that does not exist makes the PDF, written first, fail.
            catalogo->pastaDocumentos = outra.filePath(QStringLiteral("nao/existe"));
        }
        prompts.errors.clear();
        ModalHands maos({});
        catalogo->sendRepXLSMOV001();
        // Only the error of the first file that failed is shown, once.
        EXPECT_EQ(prompts.errors, QStringList{QString::fromUtf8(c.error)});
        EXPECT_TRUE(maos.vistos.isEmpty());
        EXPECT_TRUE(prompts.questions.isEmpty());
    }
    EXPECT_EQ(server.received(), 0);
}

// No command of the catalogue writes over a file the user already has: files
// are named to the minute, and a name taken (in the minute the command runs
// or the next, whichever it lands in) gets "_01" before its extension; the
// e-mailed PDF and workbook keep one name between them.
TEST_F(MailExport, NoCommandWritesOverAFileOfTheUsers)
{
    const ReportPeriod periodo = reportYardPeriod();
    using Nomes = std::function<QStringList(const QDateTime&)>;
    // Each Nomes gives the names a command would use at a given moment, for both the written names
    // and the user's.
    const Nomes cadClientes = [](const QDateTime& t) { return QStringList{clientListFileName(t)}; };
    const Nomes cadVeiculos = [](const QDateTime& t) { return QStringList{vehicleListFileName(t)}; };
    const Nomes livro = [&](const QDateTime& t) { return QStringList{periodWorkbookFileName(periodo, t)}; };
    const Nomes par = [&](const QDateTime& t) {
        const QString base = periodFilesBaseName(periodo, t);
        return QStringList{base + QStringLiteral(".pdf"), base + QStringLiteral(".xlsx")};
    };
    // The e-mail command is stopped at the recipients window, by which point both files are
    // already written.
    const auto envia = [this] {
        ModalHands maos({{QStringLiteral("fSelDestMail"),
                          [](QWidget* w) { static_cast<TfSelDestMail*>(w)->btn_Cancelar->click(); }}});
        catalogo->sendRepXLSMOV001();
    };
    struct Case {
        const char* name;
        std::function<void()> run;
        Nomes writes;   // the names the command gives its files
        Nomes userHas;  // the user's files already in the folder
    };
    const Case cases[] = {
        {"client list", [this] { catalogo->repXLSCLI001(); }, cadClientes, cadClientes},
        {"vehicle list",
         [this] {
             prompts.answerYesNo(true);
             catalogo->repXLSVEI001();
         },
         cadVeiculos, cadVeiculos},
        {"period workbook", [this] { catalogo->repXLSMOV001(); }, livro, livro},
        {"e-mailed PDF and workbook", envia, par, par},
        {"e-mailed pair after the three-sheet export", envia, par, livro},
    };
    const QByteArray doUsuario = "arquivo do usuário";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir outra;
        catalogo->pastaDocumentos = outra.path();
        const QDateTime agora = QDateTime::currentDateTime();
        QStringList doUsuarioNomes;
        // The user's files are made for this minute and the next, so whichever minute the command
        // names its files in, the name is taken.
        for (int m = 0; m < 2; ++m)
            doUsuarioNomes += c.userHas(agora.addSecs(60 * m));
        for (const QString& nome : doUsuarioNomes) {
            QFile f(QDir(outra.path()).filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The user's content is short, so a file written by a command can be told apart by
            // being larger.
            f.write(doUsuario);
        }
        prompts.errors.clear();
        c.run();
        EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(QLatin1Char('|')).toStdString();

        for (const QString& nome : doUsuarioNomes)
            EXPECT_EQ(bytesOf(QDir(outra.path()).filePath(nome)), doUsuario) << nome.toStdString();
        QStringList novos = QDir(outra.path()).entryList(QDir::Files, QDir::Name);
        for (const QString& nome : doUsuarioNomes)
            novos.removeOne(nome);
        std::sort(novos.begin(), novos.end());
        QStringList esperados[2];
        for (int m = 0; m < 2; ++m) {
            for (const QString& nome : c.writes(agora.addSecs(60 * m))) {
                const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
                // The expected name puts "_01" before the last dot: a name ending in .pdf ends in
                // _01.pdf instead.
                esperados[m].append(nome.left(ponto) + QStringLiteral("_01") + nome.mid(ponto));
            }
            std::sort(esperados[m].begin(), esperados[m].end());
        }
        // Every new name must come from one and the same minute, never a mix of the two.
        EXPECT_TRUE(novos == esperados[0] || novos == esperados[1])
            << novos.join(QLatin1Char(',')).toStdString() << " / " << esperados[0].join(QLatin1Char(',')).toStdString();
        for (const QString& nome : novos)
            EXPECT_GT(QFileInfo(QDir(outra.path()).filePath(nome)).size(), doUsuario.size()) << nome.toStdString();
    }
}

// Catches every line the program logs while it lives.
class LogCatcher {
public:
    // Keeps the previous handler and puts it back in the destructor, so only the lines logged
    // while a catcher exists are collected.
    LogCatcher() { s_previous = qInstallMessageHandler(&LogCatcher::handle); }
    ~LogCatcher() { qInstallMessageHandler(s_previous); }
    // Shared by every catcher because the handler is a plain function; tests clear it before each
    // case.
    static inline QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) { lines.append(text); }
    static inline QtMessageHandler s_previous = nullptr;
};

TEST_F(MailExport, AFailedSendEndsInTheCatalogueErrorWithoutThePassword)
{
    SmtpStandIn recusa({QStringLiteral("--refuse-login")});
    const std::pair<const char*, int> casos[] = {{"no server listening", unusedPort()},
                                                 {"login refused", recusa.port()}};
    for (const auto& [nome, porta] : casos) {
        SCOPED_TRACE(nome);
        setParam("sorSMTPPort", QString::number(porta));
        prompts.answerYesNo(true);
        prompts.errors.clear();
        LogCatcher::lines.clear();
        {
            LogCatcher log;
            ModalHands maos({
                {QStringLiteral("fSelDestMail"),
                 [](QWidget* w) { static_cast<TfSelDestMail*>(w)->btn_Confirmar->click(); }},
                {QStringLiteral("fSendMail"), enviaJa},
            });
            catalogo->sendRepXLSMOV001();
        }
        EXPECT_EQ(catalogo->messageLine()->text(), QStringLiteral("ERRO NO ENVIO DO EMAIL"));
        EXPECT_EQ(catalogo->messageLine()->color(), MessageLine::errorColor());
        ASSERT_EQ(prompts.errors.size(), 1);
        EXPECT_TRUE(prompts.errors[0].startsWith(QStringLiteral("Erro: ")));
        // The password must be absent from every message shown and every line logged.
        for (const QString& shown : prompts.messages + LogCatcher::lines)
            EXPECT_FALSE(shown.contains(QLatin1String(kSenha))) << shown.toStdString();
    }
    // Neither server accepted a mail.
    EXPECT_EQ(server.received(), 0);
    EXPECT_EQ(recusa.received(), 0);
}

TEST_F(MailExport, AnAddressAddedTwiceIsListedTwiceAndStoredOnce)
{
    TfSelDestMail d;
    // The To address goes in with no copy address.
    d.setRecipients(QStringLiteral("ana@cliente.test"), QString());
    d.loademails();
    // Nothing is stored yet, so the combo has nothing to offer.
    EXPECT_EQ(d.ed_NovoMail->count(), 0);
    incluir(&d, QStringLiteral("nova@outro.test"));
    incluir(&d, QStringLiteral("nova@outro.test"));
    EXPECT_EQ(d.lv_mails->topLevelItemCount(), 3);
    // The same address added twice is listed, and would be sent, twice.
    EXPECT_EQ(d.emails_dest, (QStringList{QStringLiteral("ana@cliente.test"), QStringLiteral("nova@outro.test"),
                                          QStringLiteral("nova@outro.test")}));
    // It is stored only once.
    EXPECT_EQ(storedRecipients(QStringLiteral("nova@outro.test")), 1);
    // The editor is cleared after each address is included.
    EXPECT_TRUE(d.ed_NovoMail->currentText().isEmpty());

    // Offered in the combo the next time.
    TfSelDestMail outra;
    outra.loademails();
    EXPECT_EQ(outra.ed_NovoMail->count(), 1);
    EXPECT_EQ(outra.ed_NovoMail->itemText(0), QStringLiteral("nova@outro.test"));
}

TEST_F(MailExport, RecipientsWindowRefusesWhatCannotBeSent)
{
    TfSelDestMail d;
    d.setRecipients(QStringLiteral("ana@cliente.test"), QStringLiteral("copia@patio.test"));
    // An address with no at sign is refused, stays in the editor for correction, and is neither
    // listed nor stored.
    incluir(&d, QStringLiteral("sem-arroba.test"));
    EXPECT_EQ(d.messageLine()->text(), QStringLiteral("CONTA DE EMAIL INVÁLIDA"));
    EXPECT_EQ(d.messageLine()->color(), MessageLine::errorColor());
    EXPECT_EQ(d.lv_mails->topLevelItemCount(), 1);
    EXPECT_EQ(d.ed_NovoMail->currentText(), QStringLiteral("sem-arroba.test"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM EMAIL_DEST")), QStringLiteral("0"));

    d.lv_mails->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    d.btn_Confirmar->click();
    // With no address ticked, confirming is refused and confirmou stays false.
    EXPECT_FALSE(d.confirmou);
    EXPECT_EQ(d.messageLine()->text(), QStringLiteral("SELECIONE AO MENOS UM ENDEREÇO DE EMAIL"));
    d.lv_mails->setCurrentItem(d.lv_mails->topLevelItem(0));
    // Selecting a list item clears the error from the message line.
    EXPECT_FALSE(d.messageLine()->isShown());
}

// What the table cannot keep, or what is no single address (a blank or a
// line break inside), is refused where it is typed, and nothing is stored.
TEST_F(MailExport, RecipientsWindowRefusesAnAddressItCannotKeepOrSend)
{
    // 243 letters plus the 13 characters of the domain part make 256; the 255-character cabe is
    // stored at the end.
    const QString longo = QString(243, u'a') + QStringLiteral("@cliente.test"); // 256 characters
    const QString cabe = longo.mid(1);
    const struct {
        const char* name;
        QString typed;
        bool pasted;
    } cases[] = {
        {"a blank inside", QStringLiteral("joao silva@demo.vort"), false},
        {"a line break inside, pasted", QStringLiteral("joao@demo.vort\nBcc: outro@demo.vort"), true},
        {"longer than the column", longo, false},
    };
    TfSelDestMail d;
    d.setRecipients(QStringLiteral("ana@cliente.test"), QString());
    d.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The field is cleared and focused each time, so every case types into an empty editor.
        QLineEdit* campo = d.ed_NovoMail->lineEdit();
        campo->clear();
        campo->setFocus();
        if (c.pasted)
            pasteText(campo, c.typed);
        else
            typeText(campo, c.typed);
        pressKey(campo, Qt::Key_Return);
        EXPECT_EQ(d.messageLine()->text(), QStringLiteral("CONTA DE EMAIL INVÁLIDA"));
        EXPECT_EQ(d.lv_mails->topLevelItemCount(), 1);
        // Focus stays in the field, on the line edit or the combo, so the user can correct what
        // was typed.
        EXPECT_TRUE(d.focusWidget() == campo || d.focusWidget() == d.ed_NovoMail);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM EMAIL_DEST")), QStringLiteral("0"));
    }
    // One character shorter, the same address fits and is kept.
    incluir(&d, cabe);
    EXPECT_EQ(d.lv_mails->topLevelItemCount(), 2);
    // 255 characters are accepted and stored once.
    EXPECT_EQ(storedRecipients(cabe), 1);
}

// A database error while the address is stored shows on the message line;
// the address stays ticked for this message.
TEST_F(MailExport, RecipientsWindowShowsADatabaseErrorOnItsMessageLine)
{
    // A trigger that raises this exception on every insert or update of EMAIL_DEST makes storing
    // any address fail.
    db->exec(QStringLiteral("CREATE EXCEPTION E_SEM_DESTINO 'Gravacao de destinatario recusada'"));
    db->exec(QStringLiteral("CREATE TRIGGER T_SEM_DESTINO FOR EMAIL_DEST BEFORE INSERT OR UPDATE AS "
                            "BEGIN EXCEPTION E_SEM_DESTINO; END"));
    TfSelDestMail d;
    d.setRecipients(QStringLiteral("ana@cliente.test"), QString());
    d.show();
    QLineEdit* campo = d.ed_NovoMail->lineEdit();
    campo->setFocus();
    typeText(campo, QStringLiteral("nova@outro.test"));
    pressKey(campo, Qt::Key_Return);
    // The database's own message text reaches the message line.
    EXPECT_TRUE(d.messageLine()->text().contains(QStringLiteral("Gravacao de destinatario recusada")))
        << d.messageLine()->text().toStdString();
    EXPECT_EQ(d.messageLine()->color(), MessageLine::errorColor());
    ASSERT_EQ(d.lv_mails->topLevelItemCount(), 2);
    // The address is still listed and ticked, so the current message can go to it.
    EXPECT_EQ(d.tickedAddresses(), (QStringList{QStringLiteral("ana@cliente.test"), QStringLiteral("nova@outro.test")}));
    // The failure shows only on the message line, with no error box.
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The e-mailed workbook read back by openpyxl: its composition sheet has one
// row per class row of each movement, receipts or not.
TEST_F(MailExport, MailedWorkbookComposition)
{
    // Movement 9003 loses its receipts; it must still have its composition row.
    db->exec(QStringLiteral("DELETE FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_L = 9003"));
    const QString caminho = pasta.filePath(QStringLiteral("livro.xlsx"));
    {
        XlsxSink livro(caminho);
        // Writes straight into the sink, without the catalogue; the sink is closed when the block
        // ends, before the file is read.
        writeMailedPeriodWorkbook(*tdm, livro, reportYardPeriod(), {});
    }
    const json book = readWorkbook(caminho);
    // The mailed workbook has two sheets, without the payment sheet.
    ASSERT_EQ(book["sheets"].size(), 2u);
    const json* cls = sheetNamed(book, "Mov_Classificacao");
    ASSERT_TRUE(cls);
    const auto& rows = (*cls)["rows"];
    const char* headers[] = {"ID Mov", "Tipo Mov", "Data", "Placas", "Cod cliente", "Cliente", "Divisao",
                             "Classificação", "Quantidade", "Valor"};
    ASSERT_EQ(rows[2].size(), 10u);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(rows[2][c]["v"], headers[c]);
    // Width 14 plus the 0.71 padding.
    EXPECT_NEAR((*cls)["widths"][9].get<double>(), 14.71, 0.1);
    std::map<int, int> porMovimento;
    for (size_t r = 3; r < rows.size(); ++r)
        ++porMovimento[rows[r][0]["v"].get<int>()];
    // 9001 has two classes and two receipts, 9003 no receipt; 9004 is still
    // in the yard and 9005 deleted.
    EXPECT_EQ(porMovimento, (std::map<int, int>{{9001, 2}, {9002, 1}, {9003, 1}}));
    double valor9001 = 0;
    for (size_t r = 3; r < rows.size(); ++r)
        if (rows[r][0]["v"] == 9001)
            valor9001 += rows[r][9]["v"].get<double>();
    EXPECT_NEAR(valor9001, 380, 0.01);

    const json* mov = sheetNamed(book, "Movimento");
    ASSERT_TRUE(mov);
    for (size_t r = 3; r < (*mov)["rows"].size(); ++r) {
        const auto& row = (*mov)["rows"][r];
        if (row[0]["v"] == 9002) {
            // The two parts are joined by " - " even when both are empty.
            EXPECT_EQ(row[20]["v"], " - "); // both parts of the site address missing
        }
        if (row[0]["v"] == 9003) {
            // An exit's quantity is negative here too.
            EXPECT_EQ(row[11]["v"], -6);
        }
    }
}

TEST_F(MailExport, MailedWorkbookIsRestrictedToTheClients)
{
    const QString caminho = pasta.filePath(QStringLiteral("livro.xlsx"));
    {
        XlsxSink livro(caminho);
        // With client 4 only, both sheets keep movement 9001 alone.
        writeMailedPeriodWorkbook(*tdm, livro, reportYardPeriod(), {4});
    }
    const json book = readWorkbook(caminho);
    for (const char* nome : {"Movimento", "Mov_Classificacao"}) {
        SCOPED_TRACE(nome);
        const json* sheet = sheetNamed(book, nome);
        ASSERT_TRUE(sheet);
        const auto& rows = (*sheet)["rows"];
        ASSERT_GT(rows.size(), 3u);
        for (size_t r = 3; r < rows.size(); ++r)
            EXPECT_EQ(rows[r][0]["v"], 9001);
    }
}

} // namespace
