// The movement window's printouts: the 80 mm ticket on the station's ticket
// printer (or a preview) and the manifest in a preview, each after a store.

#include "core/ini_keys.h"
#include "core/prompts.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "movements/movement_mtr.h"
#include "movements/movement_ticket.h"
#include "movements/print_queue.h"
#include "movements/u_fmovmod1.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

void TfMovMod1::montaImpressao()
{
    // The button and its menu action share one handler, so either path stores the movement first
    // and then prints; the manifest is wired the same way below.
    connect(btn_PrintCupom, &QPushButton::clicked, this, &TfMovMod1::btn_PrintCupomClick);
    connect(mnu_print_cupom, &QAction::triggered, this, &TfMovMod1::btn_PrintCupomClick);
    connect(btn_PrintMTR, &QPushButton::clicked, this, &TfMovMod1::btn_PrintMTRClick);
    connect(mnu_print_mtr, &QAction::triggered, this, &TfMovMod1::btn_PrintMTRClick);
}

void TfMovMod1::mostraPrevia(QPrinter& printer, const std::function<void(QPrinter*)>& desenha)
{
    // A test that set its own preview gets the printer and the drawing routine, and no modal
    // dialog opens.
    if (m_mostraPrevia) {
        m_mostraPrevia(printer, desenha);
        return;
    }
    QPrintPreviewDialog previa(&printer, this);
    previa.setWindowTitle(printer.docName());
    // The dialog calls the drawing routine whenever it repaints the preview, so one printout may
    // be drawn several times.
    connect(&previa, &QPrintPreviewDialog::paintRequested, &previa, desenha);
    previa.exec();
}

void TfMovMod1::btn_PrintCupomClick()
{
    // Printing works on the stored movement, so a failed store only shows msg_erro on the message
    // line and prints nothing.
    if (!grava_mov()) {
        m_msg->showError(msg_erro);
        return;
    }
    try {
        // The hourglass sits in an optional so it can be dropped before a preview or a print
        // system wait begins.
        std::optional<HourglassGuard> ampulheta(std::in_place);
        CupomJanela j;
        j.mostraValores = mostra_valores == 1;
        for (const Linha& l : m_recs)
            j.recebimentos.append({l.combo->currentText(), l.edit->text()});
        j.vlRecebido = vl_recebido;
        j.vlTroco = vl_troco;
        j.multa = cb_MULTA->isChecked();
        j.vlMulta = vl_multa;
        j.dsMulta = ds_multa;
        j.vlReceber = vl_receber;
        j.lancaSaida = op_SimLS->isChecked();
        j.printarPeso = printar_peso;
        // Classes go on the ticket only when the station setting reads exactly "1".
        j.printarClasses = readStationIni(IniKeys::OP_PRINTAR_CLASS) == QLatin1String("1");
        j.pesoLiquido = lbl_QT_PESO_LIQUIDO->text();
        j.pesoEntrada = peso_entrada;
        j.pesoSaida = peso_saida;
        // The ticket joins what the database holds for id_movimento, which was just stored, with
        // window state that is not read back from it.
        const CupomDados cupom = montaCupom(*dm, id_movimento, j);

        const QString impressora = readStationIni(IniKeys::NM_PRINTER_CUPOM);
        ampulheta.reset();
        QPrinter printer(QPrinter::HighResolution);
        configuraPaginaCupom(printer);
        printer.setDocName(cupom.numero);
        printer.setCreator(QStringLiteral("VORT QLX"));
        if (impressora == QLatin1String(kVisualizarNaTela)) {
            // The routine captures the ticket by reference, which holds because the preview runs
            // to its end inside this scope.
            mostraPrevia(printer, [&cupom](QPrinter* p) { imprimeCupom(*p, cupom); });
        } else if (impressoraInstalada(impressora)) {
            printer.setPrinterName(impressora);
            // The painter ends well on a queue that refuses the job: the
            // print system says whether the queue took it.
            const PrintQueue fila(impressora);
            // The queue is checked before anything is drawn, so a refusing queue gets no job;
            // after drawing, the job is looked up by its document name.
            if (!fila.aceitaTrabalhos() || !imprimeCupom(printer, cupom) || !fila.trabalhoAceito(printer.docName()))
                m_msg->showError(QStringLiteral("ERRO: A IMPRESSORA %1 RECUSOU O CUPOM").arg(impressora));
        } else {
            m_msg->showError(QStringLiteral("IMPRESSORA NÃO DEFINIDA"));
        }
    } catch (...) {
        // Any failure while building or printing ends in an error box, and the window stays open.
        prompts().showError(QStringLiteral("ERRO: ") + currentExceptionText());
    }
}

void TfMovMod1::btn_PrintMTRClick()
{
    if (!grava_mov()) {
        m_msg->showError(msg_erro);
        return;
    }
    try {
        std::optional<HourglassGuard> ampulheta(std::in_place);
        // The manifest is built from the stored movement alone, read by id_movimento.
        const MtrDados mtr = montaMtr(*dm, id_movimento);
        ampulheta.reset();
        QPrinter printer(QPrinter::HighResolution);
        configuraPaginaMtr(printer);
        // The print dialog proposes the document's name for a PDF file.
        printer.setDocName(nomeDocumentoMtr(mtr.arquivoPdf));
        printer.setCreator(QStringLiteral("VORT QLX"));
        mostraPrevia(printer, [&mtr](QPrinter* p) { imprimeMtr(*p, mtr); });
    } catch (...) {
        prompts().showError(QStringLiteral("ERRO: ") + currentExceptionText());
    }
}
