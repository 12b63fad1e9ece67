/*
 * Builds a movement's ticket and its MTR transport manifest, writes them to PDF and checks them as
 * outside tools read them: pdftotext for the text, pdfWords for each word's box. montaCupom and
 * montaMtr gather the data from the database, the ticket also from a CupomJanela holding the
 * window's state; gravaCupomPdf and gravaMtrPdf draw it into a file. Window tests swap the preview
 * dialog for previaEmPdf, which records the document name and draws into a PDF in the fixture's
 * temporary folder. The printer comes from the station settings, and printing goes through the
 * suite's CupsStandIn server.
 */
#include "core/br_number.h"
#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "movement_support.h"
#include "movements/movement_money.h"
#include "movements/movement_mtr.h"
#include "movements/movement_ticket.h"
#include "movements/print_page.h"
#include "support/cups_standin.h"
#include "support/pdf_words.h"
#include "support/screenshots.h"
#include "ui/message_line.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What a reader we did not write finds in a PDF file.
QString pdfTexto(const QString& path)
{
    QProcess p;
    // -layout keeps the page's columns apart with runs of blanks, which is why lines are compared
    // after collapsing them; "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits at most 30 s; a failed or slow run fails the expectations but still returns whatever
    // output was read.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray png()
{
    // A small solid image, enough to give a stored image parameter a non-empty PNG file.
    QImage img(40, 12, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return dados;
}

// Adds to MovementTest a temporary folder for the PDFs written and the document name of the last
// preview.
class MovementPrint : public MovementTest {
protected:
    QString pdf(const char* nome) const { return m_dir.filePath(QString::fromLatin1(nome)); }

    void gravaImagem(int id, const char* chave)
    {
        // Uses its own attachment and transaction and commits before returning, so the image is
        // visible to the connections the code under test reads with.
        fb::Attachment conn;
        conn.setParams(db->params());
        fb::Transaction tr(conn);
        fb::Query q(conn, tr);
        q.setSql(QStringLiteral("INSERT INTO PARAMETRO_UNI (ID_PARAMETRO_UNI, OP_PARAMETRO_UNI, OP_HAS_FILE, "
                                "FL_PARAMETRO_FILE) VALUES (:ID, :CHAVE, 1, :ARQ)"));
        q.paramByName(QStringLiteral("ID")).setInteger(id);
        q.paramByName(QStringLiteral("CHAVE")).setText(QString::fromLatin1(chave));
        // The blob is the PNG bytes built by png().
        q.paramByName(QStringLiteral("ARQ")).setBlob(png());
        q.execSql();
        tr.commit();
    }

    // The window's previews drawn into a PDF file instead of a modal dialog.
    void previaEmPdf(TfMovMod1& w, const QString& path)
    {
        // docName is read as the window set it, before paraPdf points the printer at the file;
        // drawing comes last so every page lands in that file.
        w.setMostraPrevia([this, path](QPrinter& printer, const std::function<void(QPrinter*)>& desenha) {
            docName = printer.docName();
            PrintPage::paraPdf(printer, path);
            desenha(&printer);
        });
    }

    // Removed with its files when the fixture is destroyed, as QTemporaryDir does by default.
    QTemporaryDir m_dir;
    // Name of the last previewed document; the manifest tests read it as the file name offered.
    QString docName;
};

// The lines of a text as a reader shows them, each with its runs of blanks
// made one (the columns' gaps depend on the fonts, the words do not).
QStringList linhasDe(const QString& texto)
{
    QStringList linhas;
    for (const QString& l : texto.split(u'\n')) {
        // simplified trims the line and collapses each run of blanks to one, so column gaps of any
        // width compare equal.
        const QString s = l.simplified();
        if (!s.isEmpty())
            linhas.append(s);
    }
    return linhas;
}

// One ticket case: the window state it is built from, whole lines it must contain after collapsing
// blanks, and texts its raw text must not contain.
struct CasoCupom {
    const char* nome;
    CupomJanela janela;
    QStringList linhas;   // whole lines the ticket has
    QStringList ausentes; // texts it must not have anywhere
};

TEST_F(MovementPrint, TicketShowsItsLabelsAndValuesAsTheCaseAsks)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    // The work address without its city; three classes in shares of two decimals.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET DS_ENDE_LOGRAD = 'Rua das Flores, 120 - Centro', DS_ENDE_CITYUF = "
                            "NULL WHERE ID_MOVTOCAR_L = %1")
                 .arg(id));
    db->exec(QStringLiteral("DELETE FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_L = %1").arg(id));
    // Shares stored as fractions adding to 1 (0.3333 + 0.3333 + 0.3334), printed as percentages
    // with two decimals: 33,33 %, 33,33 % and 33,34 %.
    for (const auto& [classe, parte] : {std::pair{1, "0.3333"}, std::pair{2, "0.3333"}, std::pair{4, "0.3334"}})
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES "
                                "(%1, %2, %3)")
                     .arg(id)
                     .arg(classe)
                     .arg(QString::fromLatin1(parte)));
    const QString servico = db->scalar(QStringLiteral(
        "SELECT S.NM_SERVICOCARGA FROM MOVTOCAR_SERVCAR M JOIN SERVICOCARGA S ON S.ID_SERVICOCARGA = M.ID_SERVICOCARGA "
        "WHERE M.ID_MOVTOCAR_L = %1").arg(id));
    // Read as whole cents, then divided back: a value of 520.00 gives 52000, then formatMoney of
    // 520.0 gives 520,00.
    const QString valor = db->scalar(QStringLiteral(
        "SELECT CAST(VL_MOVTO * 100 AS BIGINT) FROM MOVTOCAR_SERVCAR WHERE ID_MOVTOCAR_L = %1").arg(id));
    const QString linhaServico = servico + QStringLiteral(" R$ ") + formatMoney(valor.toLongLong() / 100.0);

    CupomJanela base;
    // The first amount carries blanks around it; the ticket must still print "Dinheiro R$ 100,00".
    base.recebimentos = {{QStringLiteral("Dinheiro"), QStringLiteral(" 100,00 ")},
                         {QStringLiteral("PIX"), QStringLiteral("30,00")}};
    // CupomJanela amounts are in cents: 13000 is 130,00 received and 1000 is 10,00 change; weights
    // are in kilograms.
    base.vlRecebido = 13000;
    base.vlTroco = 1000;
    base.lancaSaida = true;
    base.pesoLiquido = QStringLiteral("10.000 ");
    base.pesoEntrada = 15000;
    base.pesoSaida = 5000;
    // Each case copies base and changes only what it tests.
    CupomJanela semValores = base;
    semValores.mostraValores = false;
    semValores.multa = true;
    semValores.vlMulta = 5000;
    semValores.dsMulta = QStringLiteral("Carga misturada");
    semValores.vlReceber = 57000;
    CupomJanela semPesos = base;
    semPesos.lancaSaida = false;
    semPesos.printarClasses = true;
    CupomJanela multa = base;
    multa.multa = true;
    multa.vlMulta = 5000;
    multa.vlReceber = 57000;

    // In the first case, "R$ R$" guards against the currency sign being printed twice before one
    // amount.
    const QList<CasoCupom> casos{
        {"ReceiptsAndChange",
         base,
         {QStringLiteral("CONTROLE DE MOVIMENTAÇÃO"),
          QStringLiteral("Empresa:"),
          QStringLiteral("Placa: ABC-1234"),
          linhaServico,
          QStringLiteral("Dinheiro R$ 100,00"),
          QStringLiteral("PIX R$ 30,00"),
          QStringLiteral("Total recebido R$ 130,00"),
          QStringLiteral("Troco R$ 10,00"),
          QStringLiteral("Peso entrada 15.000 Kg"),
          QStringLiteral("Peso saída 5.000 Kg"),
          QStringLiteral("Peso líquido 10.000 Kg"),
          QStringLiteral("Endereço da obra:"),
          QStringLiteral("Rua das Flores, 120 - Centro"),
          QStringLiteral("Colaborador"),
          QStringLiteral("Vort Demo Gestão de Resíduos Ltda"),
          QStringLiteral("11.222.333/0001-81"),
          QStringLiteral("(19) 3232-4545")},
         {QStringLiteral("Composição:"), QStringLiteral("Multa"), QStringLiteral("R$ R$")}},
        {"WithoutValues",
         semValores,
         {QStringLiteral("Multa"), QStringLiteral("Carga misturada"), QStringLiteral("Peso líquido 10.000 Kg")},
         {QStringLiteral("R$"), QStringLiteral("Dinheiro"), QStringLiteral("Troco"), QStringLiteral("50,00")}},
        // The fine and the total bare under "Total R$".
        {"FineWithTotal",
         multa,
         {QStringLiteral("Multa 50,00"), QStringLiteral("Total R$ 570,00")},
         {QStringLiteral("R$ 50,00"), QStringLiteral("R$ 570,00")}},
        {"WithoutWeightsWithComposition",
         semPesos,
         {QStringLiteral("Composição:"), QStringLiteral("Classe A - Entulho 33,33 %"),
          QStringLiteral("Classe B - Madeira 33,33 %"), QStringLiteral("Classe B - Metais 33,34 %"),
          QStringLiteral("Hora saída:")},
         {QStringLiteral("Peso entrada"), QStringLiteral("Kg")}},
    };
    for (const CasoCupom& c : casos) {
        SCOPED_TRACE(c.nome);
        // One file per case, named after it.
        const QString path = pdf(c.nome) + QStringLiteral(".pdf");
        ASSERT_TRUE(gravaCupomPdf(montaCupom(*tdm, id, c.janela), path));
        const QString texto = pdfTexto(path);
        const QStringList linhas = linhasDe(texto);
        // Whole lines are matched against the collapsed lines, absent texts against the raw layout
        // text where column gaps keep their blanks; so "Total R$ 570,00" can be a line while "R$
        // 570,00" never occurs as one run.
        for (const QString& l : c.linhas)
            EXPECT_TRUE(linhas.contains(l)) << "line \"" << l.toStdString() << "\"\n" << texto.toStdString();
        for (const QString& t : c.ausentes)
            EXPECT_FALSE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
}

// A service at the largest amount the program stores, with a name longer
// than the ticket's line, and every amount beside it at that amount or past
// it: the name gives way over a second line, every value is whole (one word
// of its own) on the 80 mm paper, and nothing is printed over anything else.
TEST_F(MovementPrint, TicketAtTheLargestAmountKeepsEveryValueWholeAndApart)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    db->exec(QStringLiteral("UPDATE SERVICOCARGA SET NM_SERVICOCARGA = 'Água contaminada - caminhão-tanque' WHERE "
                            "ID_SERVICOCARGA = (SELECT ID_SERVICOCARGA FROM MOVTOCAR_SERVCAR WHERE ID_MOVTOCAR_L = %1)")
                 .arg(id));
    db->exec(QStringLiteral("UPDATE MOVTOCAR_SERVCAR SET VL_MOVTO = 999999999.99 WHERE ID_MOVTOCAR_L = %1").arg(id));
    // teto is the largest storable amount, formatted; the service set to 999999999.99 prints as
    // the same text.
    const QString teto = formatMoney(kMaiorCentavos / 100.0);
    CupomJanela j;
    j.recebimentos = {{QStringLiteral("Cartão Cred"), teto}, {QStringLiteral("Dinheiro"), teto}};
    j.vlRecebido = 2 * kMaiorCentavos;
    j.vlTroco = kMaiorCentavos;
    j.multa = true;
    j.vlMulta = kMaiorCentavos;
    j.dsMulta = QStringLiteral("Carga misturada");
    j.vlReceber = 2 * kMaiorCentavos;
    j.lancaSaida = true;
    j.pesoEntrada = static_cast<double>(kMaiorPeso);
    j.pesoLiquido = formatWeight(static_cast<double>(kMaiorPeso)) + u' ';
    const QString path = pdf("teto.pdf");
    ASSERT_TRUE(gravaCupomPdf(montaCupom(*tdm, id, j), path));

    const QList<PdfWord> palavras = pdfWords(path);
    // overlappingWords lists words whose boxes cross another's; an empty list means nothing was
    // printed over anything else.
    const QStringList sobrepostas = overlappingWords(palavras);
    EXPECT_TRUE(sobrepostas.isEmpty()) << sobrepostas.join(u'\n').toStdString();
    QMap<QString, int> vezes;
    for (const PdfWord& p : palavras) {
        // Counting each word shows the values stay whole: an amount split over two lines would not
        // be counted as its full text.
        ++vezes[p.text];
        // 80 mm (226.8 points) less the margins of 4 mm and 3 mm (11.3 and
        // 8.5 points), a glyph's side bearing aside.
        EXPECT_GE(p.box.left(), 10.5) << p.text.toStdString();
        EXPECT_LE(p.box.right(), 226.8 - 8.0) << p.text.toStdString();
    }
    // The service, the two receipts, the change and the fine; the total
    // received and the total to receive.
    EXPECT_EQ(vezes.value(teto), 5) << pdfTexto(path).toStdString();
    // The total received and the total to receive, each twice the largest amount.
    EXPECT_EQ(vezes.value(QStringLiteral("1.999.999.999,98")), 2) << pdfTexto(path).toStdString();
    // The entry weight and the net weight, both set to the largest weight.
    EXPECT_EQ(vezes.value(formatWeight(static_cast<double>(kMaiorPeso))), 2) << pdfTexto(path).toStdString();
    for (const char* nome : {"Água", "contaminada", "caminhão-tanque", "Cartão", "Cred", "Total", "recebido"})
        EXPECT_GE(vezes.value(QString::fromUtf8(nome)), 1) << nome << "\n" << pdfTexto(path).toStdString();
}

TEST_F(MovementPrint, TicketSurvivesADuplicatedServiceRow)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    // Copies the movement's service row, so joining on the movement finds two service rows.
    db->exec(QStringLiteral("INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_L, ID_SERVICOCARGA, QT_MOVTO2, VL_MOVTO) "
                            "SELECT ID_MOVTOCAR_L, ID_SERVICOCARGA, QT_MOVTO2, VL_MOVTO FROM MOVTOCAR_SERVCAR "
                            "WHERE ID_MOVTOCAR_L = %1")
                 .arg(id));
    // A default CupomJanela is enough, as only the service text is checked.
    const CupomDados c = montaCupom(*tdm, id, CupomJanela{});
    EXPECT_FALSE(c.servico.isEmpty());
}

TEST_F(MovementPrint, TicketFromTheWindowPreviewsOrSaysThePrinterIsMissing)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    TfMovMod1& w = abre(id);
    ASSERT_TRUE(w.btn_PrintCupom->isEnabled());
    // A printer name that no queue has: the click says so, yet the movement has already been
    // stored.
    writeStationIni(IniKeys::NM_PRINTER_CUPOM, QStringLiteral("Impressora que não existe"));
    w.btn_PrintCupom->click();
    EXPECT_EQ(w.lbl_msg->text(), QStringLiteral("IMPRESSORA NÃO DEFINIDA"));
    EXPECT_TRUE(w.gravou);

    // This printer name selects the on-screen preview, which previaEmPdf sends to a file instead.
    writeStationIni(IniKeys::NM_PRINTER_CUPOM, QString::fromLatin1(kVisualizarNaTela));
    const QString path = pdf("cupom.pdf");
    previaEmPdf(w, path);
    w.mnu_print_cupom->trigger();
    const QString texto = pdfTexto(path);
    EXPECT_TRUE(texto.contains(QStringLiteral("CONTROLE DE MOVIMENTAÇÃO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ABC-1234"))) << texto.toStdString();
    // The ticket's first page as a picture, for the documentation.
    EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                 QStringLiteral("-singlefile"), path, screenshotFolder() + QStringLiteral("/ticket")}),
              0);
    // The window stays open: the store's close timer is not started.
    EXPECT_FALSE(w.Timer2->isActive());
}

// The ticket goes to the queue the station names, on the suite's own print
// server. A queue that refuses it is named on the message line; a printer
// that is not installed prints nothing, not even on the default queue.
TEST_F(MovementPrint, TicketOnItsQueueOrSaysWhyNot)
{
    CupsStandIn& cups = CupsStandIn::shared();
    // A non-empty failure() means the server is unusable, and the test stops there.
    ASSERT_TRUE(cups.failure().isEmpty()) << cups.failure().toStdString();
    const qint64 id = idMovimento(*db, "ABC-1234");
    // The job title expected: "Nº " and the id padded to six digits, e.g. "Nº 000123".
    const QString numero = QStringLiteral("Nº %1").arg(id, 6, 10, QLatin1Char('0'));
    TfMovMod1& w = abre(id);
    struct Caso {
        QString impressora;
        QString mensagem; // empty: printed
    };
    const QList<Caso> casos{
        {QString::fromLatin1(CupsStandIn::kRecusa),
         QStringLiteral("ERRO: A IMPRESSORA cupom-recusa RECUSOU O CUPOM")},
        {QStringLiteral("Impressora que não existe"), QStringLiteral("IMPRESSORA NÃO DEFINIDA")},
        {QString::fromLatin1(CupsStandIn::kAceita), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.impressora.toStdString());
        // Accepted jobs are counted before each case, so each case checks only its own addition.
        const qsizetype aceitos = cups.jobs(CupsStandIn::kAceita).size();
        writeStationIni(IniKeys::NM_PRINTER_CUPOM, c.impressora);
        // Cleared so a message left by the previous case cannot pass for this one's.
        w.messageLine()->clear();
        w.btn_PrintCupom->click();
        EXPECT_TRUE(w.gravou);
        // The refusing queue never keeps a job, whichever case ran.
        EXPECT_TRUE(cups.jobs(CupsStandIn::kRecusa).isEmpty());
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(w.lbl_msg->text().isEmpty()) << w.lbl_msg->text().toStdString();
            const QList<CupsStandIn::Job> jobs = cups.jobs(CupsStandIn::kAceita);
            ASSERT_EQ(jobs.size(), aceitos + 1);
            // The new job is the last accepted one, titled with the ticket's number.
            EXPECT_EQ(jobs.last().title, numero);
        } else {
            EXPECT_EQ(w.lbl_msg->text(), c.mensagem);
            // Every refusal or missing printer is shown in the error color, and no job reaches the
            // accepting queue.
            EXPECT_EQ(w.messageLine()->color(), MessageLine::errorColor());
            EXPECT_EQ(cups.jobs(CupsStandIn::kAceita).size(), aceitos);
        }
    }
}

TEST_F(MovementPrint, ManifestHasItsBoxesAndNineteenRows)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    // The logo under id 90 and the signature under id 91, each a small PNG.
    gravaImagem(90, "logoLic_Aterr");
    // The settings store the signature under this spelling.
    gravaImagem(91, "Signat_Aterr");
    const MtrDados m = montaMtr(*tdm, id);
    // The manifest always has kLinhasMtr rows; the first shows its quantity and the second does
    // not.
    ASSERT_EQ(m.linhas.size(), kLinhasMtr);
    EXPECT_TRUE(m.linhas[0].mostraQuantidade);
    EXPECT_FALSE(m.linhas[1].mostraQuantidade);
    // Both images were read back from the parameters written above.
    EXPECT_FALSE(m.logo.isEmpty());
    EXPECT_FALSE(m.assinatura.isEmpty());

    const QString path = pdf("mtr.pdf");
    ASSERT_TRUE(gravaMtrPdf(m, path));
    const QString texto = pdfTexto(path);
    for (const char* t : {"MTR - Manifesto de Transporte de Resíduos",
                          "Informações do gerador",
                          "Nome ou razão social:",
                          "CPF ou CNPJ:",
                          "Endereço de retirada:",
                          "Data:",
                          "Tipo de resíduo",
                          "Peso/volume",
                          "Unidade",
                          "Classe A - Entulho",
                          "Informações do transportador",
                          "Placa",
                          "ABC-1234",
                          "Tipo de veículo:",
                          "Tamanho:",
                          "Informações do destinatário",
                          "Vort Demo Gestão de Resíduos Ltda",
                          "Endereço de entrega:",
                          "Assinaturas e carimbos",
                          "Gerador",
                          "Transportador",
                          "Destinatário"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    // One class line with its unit, and the vehicle's size.
    EXPECT_EQ(texto.count(QStringLiteral("m³")), 2) << texto.toStdString();
}

TEST_F(MovementPrint, ManifestOfAClientWithAnAwkwardNameGetsASafeFileName)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    // A client name with an accent, an ampersand and a slash.
    db->exec(QStringLiteral("UPDATE CLIFOR SET NM_CLIFOR = 'José & Filhos / Ltda' WHERE ID_CLIFOR = (SELECT "
                            "ID_CLIFOR FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1)")
                 .arg(id));
    TfMovMod1& w = abre(id);
    const QString path = pdf("mtr-janela.pdf");
    previaEmPdf(w, path);
    w.btn_PrintMTR->click();
    // Accents go, & and / are dropped and each blank becomes an underscore: "José & Filhos / Ltda"
    // gives "Jose__Filhos__Ltda", two underscores where " & " and " / " stood.
    EXPECT_EQ(docName, QStringLiteral("MTR_%1_Jose__Filhos__Ltda").arg(id, 6, 10, QLatin1Char('0')));
    // The page itself keeps the name as stored.
    EXPECT_TRUE(pdfTexto(path).contains(QStringLiteral("José & Filhos / Ltda")));

    // Dots and slashes are dropped, so "../../etc/passwd" gives a name with no folder part; ":"
    // and "ª" are dropped while "-" is kept.
    for (const auto& [nome, esperado] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Ana Lúcia", "MTR_000123_Ana_Lucia"},
             {"../../etc/passwd", "MTR_000123_etcpasswd"},
             {"Obra-Norte: 2ª fase", "MTR_000123_Obra-Norte_2_fase"}})
        EXPECT_EQ(nomeArquivoMtr(123, QString::fromUtf8(nome)), QString::fromLatin1(esperado)) << nome;
}

// The print dialog offers the manifest as a PDF named after the document, in
// the working folder when that lies in the home folder, else in the home
// folder. A manifest printed to a file before keeps its file: the reprint is
// offered the next free name.
TEST_F(MovementPrint, ManifestPrintedAgainIsOfferedANameOfItsOwn)
{
    const qint64 id = idMovimento(*db, "ABC-1234");
    TfMovMod1& w = abre(id);
    previaEmPdf(w, pdf("mtr-de-novo.pdf"));
    // casa plays the home folder, with a working folder "obra" inside it; fora lies outside it.
    QTemporaryDir casa, fora;
    ASSERT_TRUE(QDir(casa.path()).mkdir(QStringLiteral("obra")));
    // HOME and the working folder are saved here and put back after the loop, so later tests see
    // them unchanged.
    const QByteArray casaAntes = qgetenv("HOME");
    const QString pastaAntes = QDir::currentPath();
    qputenv("HOME", casa.path().toLocal8Bit());
    struct Case {
        const char* name;
        QString workingFolder;
        QString offeredIn;
    };
    const Case cases[] = {
        {"working folder in the home folder", casa.filePath(QStringLiteral("obra")),
         casa.filePath(QStringLiteral("obra"))},
        {"working folder elsewhere", fora.path(), casa.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window decides where to offer the file from the current working folder.
        ASSERT_TRUE(QDir::setCurrent(c.workingFolder));
        w.btn_PrintMTR->click();
        const QString primeiro = docName;
        EXPECT_TRUE(primeiro.startsWith(QStringLiteral("MTR_%1_").arg(id, 6, 10, QLatin1Char('0'))))
            << primeiro.toStdString();
        // An empty file at the offered name is enough to mark that name as taken.
        QFile salvo(QDir(c.offeredIn).filePath(primeiro + QStringLiteral(".pdf")));
        ASSERT_TRUE(salvo.open(QIODevice::WriteOnly));
        salvo.close();
        w.btn_PrintMTR->click();
        // The next free name adds "_01" to the first one.
        EXPECT_EQ(docName, primeiro + QStringLiteral("_01"));
    }
    // Restores the working folder and HOME saved before the loop.
    QDir::setCurrent(pastaAntes);
    qputenv("HOME", casaAntes);
}

} // namespace
