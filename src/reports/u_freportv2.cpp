/*
 * Runs the reports catalogue window: a one-column list of the entries from reportCatalogue, a
 * description box, and buttons to process or e-mail the selected entry. The selected row's caption
 * yields a code that btn_ProcessaClick and btn_SendClick each dispatch to one routine, and those
 * slots run through runGuarded. The file exports choose free names in pastaDocumentos, write
 * through an XLS or XLSX sink under an hourglass, and end in created or in a modal error. The
 * period dialog, the print preview, the file reveal and the connectivity check are reached through
 * member hooks assigned in the constructor.
 */
#include "reports/u_freportv2.h"
#include "core/timings.h"

#include "core/free_file_names.h"
#include "core/prompts.h"
#include "core/u_dm.h"
#include "reports/file_reveal.h"
#include "reports/period_mail.h"
#include "reports/period_report_painter.h"
#include "reports/report_catalogue.h"
#include "reports/spreadsheet_exports.h"
#include "reports/u_sendmail.h"
#include "reports/u_seldestmail.h"
#include "reports/xls_sink.h"
#include "reports/xlsx_sink.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"
#include "web/station_device.h"
#include "web/web_settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Width of the single list column in pixels; FormCreate sizes the window to this value plus 40.
constexpr int kLarguraColuna = 474;

// Where the files of one command go in the folder, none of them over a file
// the user already has there.
QStringList caminhosNaPasta(const QString& pasta, const QStringList& nomes)
{
    // All names of one command are freed in a single call, then each path is converted to the
    // platform's separators. That converted form is what the user sees and what revealFile
    // receives.
    QStringList caminhos = freeFileNames(pasta, nomes);
    for (QString& c : caminhos)
        c = QDir::toNativeSeparators(c);
    return caminhos;
}

QString caminhoNaPasta(const QString& pasta, const QString& nome)
{
    // Single-name form of caminhosNaPasta, used by the three single-file exports.
    return caminhosNaPasta(pasta, {nome}).first();
}

// The row images of the list by the index reportImageIndex gives.
QIcon imagemDaLinha(int indice)
{
    static const int gerais[] = {Icons::General::relatorios, 67, 61};
    // Only indices 0 to 2 pick an icon from the table; any other index gives an empty icon, so
    // that row shows no image.
    if (indice < 0 || indice > 2)
        return QIcon();
    return Icons::general(gerais[indice]);
}

} // namespace

TfReportV2::TfReportV2(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fReportV2"));

    auto* rotulo = new QLabel(QStringLiteral("R&elatórios disponíveis:"), this);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);

    grid1 = new QTreeWidget(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setHeaderHidden(true);
    grid1->setRootIsDecorated(false);
    grid1->setColumnCount(1);
    grid1->setColumnWidth(0, kLarguraColuna);
    grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette palette = grid1->palette();
    // Copies the active highlight colours into the inactive group, so the chosen report stays
    // visibly selected after focus moves to a button or another window.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    grid1->setPalette(palette);
    rotulo->setBuddy(grid1);

    DsRelatorio = new QPlainTextEdit(this);
    DsRelatorio->setObjectName(QStringLiteral("DsRelatorio"));
    DsRelatorio->setReadOnly(true);
    DsRelatorio->setFrameShape(QFrame::NoFrame);
    // Read-only and at most 60 pixels tall; grid1SelectItem fills it with the selected entry's
    // description.
    DsRelatorio->setMaximumHeight(60);

    btn_Ajuda = new QToolButton(this);
    btn_Ajuda->setObjectName(QStringLiteral("btn_Ajuda"));
    btn_Ajuda->setIcon(Icons::general(43));
    btn_Ajuda->setAutoRaise(true);
    lbl_msg = new QLabel(this);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    m_msg = new MessageLine(lbl_msg, Timer1, this);
    btn_Send = new QPushButton(QStringLiteral("En&viar..."), this);
    btn_Send->setObjectName(QStringLiteral("btn_Send"));
    btn_Send->setAutoDefault(false);
    btn_Processa = new QPushButton(Icons::general(16), QStringLiteral("Process&ar"), this);
    btn_Processa->setObjectName(QStringLiteral("btn_Processa"));
    btn_Processa->setDefault(true);
    btn_close = new QPushButton(Icons::general(94), QStringLiteral("Fecha&r"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);

    // The message line has the window's whole width to itself, and wraps: a
    // file's full path fits on it, not cut by the buttons beside it.
    lbl_msg->setWordWrap(true);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(btn_Ajuda);
    baixo->addStretch(1);
    baixo->addWidget(btn_Send);
    baixo->addWidget(btn_Processa);
    baixo->addWidget(btn_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(rotulo);
    layout->addWidget(grid1, 1);
    layout->addWidget(DsRelatorio);
    layout->addWidget(lbl_msg);
    layout->addLayout(baixo);

    // Default hooks and the documents folder that every command writes into.
    askParameters = askReportParameters;
    showPreview = [this](const PeriodReportData& data) { previewPeriodReport(this, data); };
    revealFile = showFileInFileManager;
    temInternet = tem_internet;
    pastaDocumentos = documentsFolder();

    // A selection change refreshes the description and Enviar. Activating a row, by double-click
    // or Enter, processes it like the Processar button.
    connect(grid1, &QTreeWidget::itemSelectionChanged, this, [this] { runGuarded([this] { grid1SelectItem(); }); });
    connect(grid1, &QTreeWidget::itemActivated, this, [this] { runGuarded([this] { btn_ProcessaClick(); }); });
    connect(btn_Processa, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_ProcessaClick(); }); });
    connect(btn_Send, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_SendClick(); }); });
    // Help and close run unguarded because neither reaches the database.
    connect(btn_Ajuda, &QToolButton::clicked, this, &TfReportV2::btn_AjudaClick);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

// Fills the list in catalogue order, selects and shows the first row, and then fixes the window
// size.
void TfReportV2::FormCreate()
{
    m_msg->clear();
    grid1->clear();
    for (const ReportEntry& entry : reportCatalogue()) {
        auto* item = new QTreeWidgetItem(grid1);
        item->setText(0, reportCaption(entry));
        item->setIcon(0, imagemDaLinha(reportImageIndex(entry.codigo)));
    }
    // Enviar starts hidden; grid1SelectItem shows it only for entries whose flagEmail is "S".
    btn_Send->setVisible(false);
    btn_Send->setEnabled(false);
    QTreeWidgetItem* primeira = grid1->topLevelItem(0);
    grid1->setCurrentItem(primeira);
    primeira->setSelected(true);
    grid1->scrollToItem(primeira);
    grid1->setFocus();
    grid1SelectItem();
    // The window is the column width plus 40 pixels wide and 300 pixels tall.
    resize(kLarguraColuna + 40, 300);
    // The window keeps its width and cannot grow taller.
    setFixedWidth(width());
    setMaximumHeight(height());
}

// The code is the first nine characters of the selected caption: a row starting "XLSMOV001" gives
// "XLSMOV001". With no selection the code is empty, which both dispatchers report as ESCOLHA UM
// RELATÓRIO.
QString TfReportV2::selectedCode() const
{
    const QList<QTreeWidgetItem*> escolhidas = grid1->selectedItems();
    if (escolhidas.isEmpty())
        return QString();
    return escolhidas.first()->text(0).left(9);
}

void TfReportV2::grid1SelectItem()
{
    // An unknown code leaves the description and Enviar as they were.
    const ReportEntry* entry = reportEntry(selectedCode());
    if (!entry)
        return;
    DsRelatorio->setPlainText(entry->descricao);
    // Only the exact flag "S" enables sending; any other value hides the button.
    const bool envia = entry->flagEmail == QLatin1String("S");
    btn_Send->setVisible(envia);
    btn_Send->setEnabled(envia);
}

void TfReportV2::showBoldError(const QString& text)
{
    m_msg->showError(text);
    QFont font = lbl_msg->font();
    font.setBold(true);
    lbl_msg->setFont(font);
}

// A catalogue entry whose code is not listed here gets the bold not-available message.
void TfReportV2::btn_ProcessaClick()
{
    const QString codigo = selectedCode();
    if (codigo.isEmpty())
        m_msg->showError(QStringLiteral("ESCOLHA UM RELATÓRIO"));
    else if (codigo == QLatin1String("XLSCLI001"))
        repXLSCLI001();
    else if (codigo == QLatin1String("XLSVEI001"))
        repXLSVEI001();
    else if (codigo == QLatin1String("XLSMOV001"))
        repXLSMOV001();
    else if (codigo == QLatin1String("RELMOV001"))
        repRELMOV001();
    else
        showBoldError(QStringLiteral("RELATÓRIO AINDA NÃO DISPONÍVEL"));
}

void TfReportV2::btn_SendClick()
{
    // Only XLSMOV001 can be sent from here, even when another entry carries the e-mail flag.
    const QString codigo = selectedCode();
    if (codigo.isEmpty())
        m_msg->showError(QStringLiteral("ESCOLHA UM RELATÓRIO"));
    else if (codigo == QLatin1String("XLSMOV001"))
        sendRepXLSMOV001();
    else
        showBoldError(QStringLiteral("RELATÓRIO AINDA NÃO DISPONÍVEL"));
}

void TfReportV2::btn_AjudaClick()
{
    m_msg->showError(QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
}

// Success path of every file export: a message with the full path, a pause from timings that
// blocks the GUI thread, then the file manager, but only if a reveal hook is set.
void TfReportV2::created(const QString& path)
{
    m_msg->showSuccess(QStringLiteral("Arquivo ") + path + QStringLiteral(" criado com sucesso."));
    QThread::msleep(timings().fileCreatedPauseMs);
    if (revealFile)
        revealFile(path);
}

void TfReportV2::excelFailed()
{
    fileFailed(QStringLiteral("Excel"));
}

void TfReportV2::fileFailed(const QString& kind)
{
    // Failures are shown as a modal prompt rather than on the message line, naming the kind of
    // file that could not be made.
    prompts().showError(QStringLiteral("Erro ao criar o arquivo ") + kind
                        + QStringLiteral(". \r\rCaso persista o problema, por favor contate o administrador."));
}

void TfReportV2::repXLSCLI001()
{
    const QString caminho = caminhoNaPasta(pastaDocumentos, clientListFileName(QDateTime::currentDateTime()));
    // Any exception inside the block, sink construction included, leads to the Excel error and
    // skips created. The hourglass and the sink are destroyed as the block ends, before either
    // path continues.
    try {
        HourglassGuard ampulheta;
        XlsSink planilha(caminho);
        writeClientList(*dm, planilha);
    } catch (...) {
        excelFailed();
        return;
    }
    created(caminho);
}

void TfReportV2::repXLSVEI001()
{
    // Unlike the client list, the vehicle list asks for confirmation first; declining writes
    // nothing.
    if (!prompts().askYesNo(QStringLiteral("GERAR ARQUIVO"), QStringLiteral("Confirma a geração do arquivo XLS?")))
        return;
    const QString caminho = caminhoNaPasta(pastaDocumentos, vehicleListFileName(QDateTime::currentDateTime()));
    try {
        HourglassGuard ampulheta;
        XlsSink planilha(caminho);
        writeVehicleList(*dm, planilha);
    } catch (...) {
        excelFailed();
        return;
    }
    created(caminho);
}

void TfReportV2::repXLSMOV001()
{
    const std::optional<ReportParameters> parametros =
        askParameters(this, QStringLiteral("EXPORTAR MOVIMENTO DO PERÍODO"));
    // Cancelling the period dialog writes nothing. The file name is built from the period and the
    // current minute.
    if (!parametros)
        return;
    const QString caminho = caminhoNaPasta(
        pastaDocumentos, periodWorkbookFileName(parametros->period, QDateTime::currentDateTime()));
    // Caught here, where the command enters, like the other two exports: the
    // user gets the catalogue's message and no success follows.
    try {
        HourglassGuard ampulheta;
        XlsxSink planilha(caminho);
        writePeriodWorkbook(*dm, planilha, parametros->period, parametros->clients);
    } catch (...) {
        excelFailed();
        return;
    }
    created(caminho);
}

void TfReportV2::repRELMOV001()
{
    const std::optional<ReportParameters> parametros =
        askParameters(this, QStringLiteral("GERAR RELATÓRIO - MOVIMENTO DO PERÍODO"));
    if (!parametros)
        return;
    PeriodReportData dados;
    {
        // The hourglass scope closes before the modal preview opens. Failures while loading are
        // not caught here and reach runGuarded.
        HourglassGuard ampulheta;
        dados = loadPeriodReport(*dm, parametros->period, parametros->clients);
    }
    if (showPreview)
        showPreview(dados);
}

// Turns both a thrown error and a false result from writePeriodReportPdf into false, which
// sendRepXLSMOV001 reports as a PDF failure.
bool TfReportV2::criarep1pdf(const ClientIds& clients, const QString& fileName, const ReportPeriod& period)
{
    try {
        const PeriodReportData dados = loadPeriodReport(*dm, period, clients);
        return writePeriodReportPdf(fileName, dados);
    } catch (...) {
        return false;
    }
}

void TfReportV2::sendRepXLSMOV001()
{
    const MailSettings conta = loadMailSettings(*dm);
    // An unset temInternet hook counts as connected; otherwise its answer goes to
    // mailSettingsError. Any non-empty text stops the command before the period is asked for.
    const QString erro = mailSettingsError(conta, !temInternet || temInternet());
    if (!erro.isEmpty()) {
        m_msg->showError(erro);
        return;
    }
    const std::optional<ReportParameters> parametros =
        askParameters(this, QStringLiteral("EXPORTAR MOVIMENTO DO PERÍODO"));
    if (!parametros)
        return;
    const QString periodo = periodText(parametros->period.first, parametros->period.last);
    const QString base = periodFilesBaseName(parametros->period, QDateTime::currentDateTime());
    // The PDF and the workbook keep one name between them.
    const QStringList caminhos =
        caminhosNaPasta(pastaDocumentos, {base + QStringLiteral(".pdf"), base + QStringLiteral(".xlsx")});
    // caminhos has one path per name, in the order given: the PDF first, the workbook second.
    const QString& pdf = caminhos[0];
    const QString& planilha = caminhos[1];
    {
        HourglassGuard ampulheta;
        // Nothing is offered for sending unless both files are on disk.
        if (!criarep1pdf(parametros->clients, pdf, parametros->period) || !QFileInfo(pdf).isFile()) {
            fileFailed(QStringLiteral("PDF"));
            return;
        }
        try {
            XlsxSink livro(planilha);
            writeMailedPeriodWorkbook(*dm, livro, parametros->period, parametros->clients);
        } catch (...) {
            excelFailed();
            return;
        }
        // The workbook is checked on disk after its sink's scope has ended.
        if (!QFileInfo(planilha).isFile()) {
            excelFailed();
            return;
        }
        // Same pause as in created, taken while the hourglass is still up.
        QThread::msleep(timings().fileCreatedPauseMs);
    }

    TfSelDestMail destinos(this);
    // The recipients dialog is placed at a fixed offset from this window and 258 pixels tall. Its
    // confirmou is cleared so that only its own confirmation counts.
    destinos.move(x() + 241, y() + 73);
    destinos.resize(destinos.width(), 258);
    destinos.setWindowTitle(QStringLiteral("ENVIAR MOVIMENTAÇÃO POR EMAIL"));
    destinos.confirmou = false;
    destinos.setRecipients(conta.to, conta.cc);
    restoreDefaultCursor();
    destinos.loademails();
    destinos.exec();
    if (!destinos.confirmou)
        return;

    const QStringList marcados = destinos.tickedAddresses();
    // The question is built from the ticked addresses and the account's copy list; answering no
    // sends nothing and leaves the files on disk.
    if (!prompts().askYesNo(QStringLiteral("ENVIAR EMAIL"), sendConfirmationText(marcados, conta.cc)))
        return;
    bool enviou = false;
    {
        HourglassGuard ampulheta;
        // The account gets the CA file from the web settings, and the message carries the workbook
        // and then the PDF. The dialog's enviou flag, read after exec, decides which message
        // shows.
        TfSendMail envio(periodMailAccount(conta, webSettings().caFile),
                         periodMailMessage(conta, marcados, periodo, {planilha, pdf}), this);
        envio.move(x() + 240, y() + 240);
        envio.Label1->setText(QStringLiteral("ENVIANDO EMAIL - MOVIMENTAÇÕES DO PERÍODO"));
        envio.enviou = false;
        envio.exec();
        enviou = envio.enviou;
    }
    if (enviou)
        m_msg->showSuccess(QStringLiteral("EMAIL ENVIADO"));
    else
        m_msg->showError(QStringLiteral("ERRO NO ENVIO DO EMAIL"));
}

// Default showPreview: an A4 printer at high resolution with zero margins. paintRequested repaints
// from data whenever the preview needs pages, and data is the caller's reference, which stays
// alive through exec.
void previewPeriodReport(QWidget* owner, const PeriodReportData& data)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPrintPreviewDialog previa(&impressora, owner);
    previa.setWindowTitle(QStringLiteral("Relatório de Movimentações"));
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                     [&data](QPrinter* printer) { paintPeriodReport(*printer, data); });
    previa.exec();
}
