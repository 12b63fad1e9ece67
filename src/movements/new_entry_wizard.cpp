/*
 * Runs a new entry as a chain of modal dialogs (plate, client, quantity, service), each answering
 * zero when cancelled, which ends exec as Rejected with nothing written. Only after all four
 * answers does criaEntrada store the movement; a failure there is shown and also rejects. On
 * success criou is set and the movement window is opened modally before exec returns Accepted.
 * Each dialog is placed by canto, an offset from the main window's position.
 */
#include "movements/new_entry_wizard.h"

#include "core/prompts.h"
#include "core/u_dm.h"
#include "movements/new_entry.h"
#include "movements/u_fconfcliente.h"
#include "movements/u_fmovmod1.h"
#include "movements/u_fquantmod1.h"
#include "movements/u_fsearchplacas.h"
#include "movements/u_fselprodserv.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"

#include <QLabel>

namespace {

// Dialog tops below the main window's corner: plate and client at one height; quantity, service
// and the movement window at the other.
constexpr int kTopoPlacaCliente = 77;
constexpr int kTopoDemais = 103;

} // namespace

AssistenteNovaEntrada::AssistenteNovaEntrada(QWidget* principal)
    : QDialog(principal)
    , m_principal(principal)
{
    setObjectName(QStringLiteral("AssistenteNovaEntrada"));
}

QPoint AssistenteNovaEntrada::canto(int topo) const
{
    // The main window's position plus 5 across and topo down; without a main window the offset is
    // taken from the origin.
    return m_principal ? m_principal->pos() + QPoint(5, topo) : QPoint(5, topo);
}

int AssistenteNovaEntrada::exec()
{
    // Reset on each run, so running the wizard again never reports the previous movement.
    criou = false;
    id_movimento = 0;
    NovaEntrada::Entrada entrada;
    entrada.idVeiculo = pedePlaca();
    if (entrada.idVeiculo == 0)
        return Rejected;
    entrada.idCliFor = pedeCliente(entrada.idVeiculo);
    if (entrada.idCliFor <= 0)
        return Rejected;
    entrada.quantidade = pedeQuantidade(entrada.idVeiculo, entrada.idCliFor);
    // A zero or negative quantity counts as cancelled.
    if (entrada.quantidade <= 0)
        return Rejected;
    entrada.idServico = pedeServico(entrada.idCliFor, entrada.idVeiculo, entrada.quantidade);
    if (entrada.idServico == 0)
        return Rejected;
    try {
        HourglassGuard ampulheta;
        id_movimento = NovaEntrada::criaEntrada(*dm, entrada);
    } catch (const std::exception& e) {
        // Nothing was written: the operator is told why and may try again.
        prompts().showError(QString::fromUtf8(e.what()));
        return Rejected;
    }
    // Set before the movement window opens, so the result stands whatever the operator then does
    // there.
    criou = true;
    abreMovimento(id_movimento);
    return Accepted;
}

int AssistenteNovaEntrada::pedePlaca()
{
    TfSearchPlacas dialogo(m_principal);
    dialogo.setWindowTitle(QStringLiteral("LANÇAR ENTRADA - INFORMAR PLACA"));
    dialogo.setWindowIcon(Icons::general(Icons::General::novaEntrada));
    dialogo.move(canto(kTopoPlacaCliente));
    // Cleared before exec so that closing without confirming answers 0 instead of a stale id.
    dialogo.confirmou = false;
    dialogo.id_veiculo = 0;
    dialogo.exec();
    return dialogo.confirmou ? dialogo.id_veiculo : 0;
}

int AssistenteNovaEntrada::pedeCliente(int idVeiculo)
{
    TfconfCliente dialogo(m_principal);
    dialogo.setWindowTitle(QStringLiteral("LANÇAR ENTRADA - DEFINIR CLIENTE"));
    dialogo.setWindowIcon(Icons::general(Icons::General::novaEntrada));
    dialogo.move(canto(kTopoPlacaCliente));
    dialogo.id_veiculo = idVeiculo;
    dialogo.id_clifor = 0;
    try {
        dialogo.load_info();
    } catch (const std::exception& e) {
        // The dialog still opens, with the reason on its message line.
        dialogo.messageLine()->showError(QString::fromUtf8(e.what()));
    }
    dialogo.tmr_foca_cli->start();
    dialogo.exec();
    // There is no confirmation flag here: the answer is the id_clifor the dialog left, 0 as set
    // above when nothing was chosen.
    return dialogo.id_clifor;
}

double AssistenteNovaEntrada::pedeQuantidade(int idVeiculo, int idCliFor)
{
    TfQuantMod1 dialogo(m_principal);
    dialogo.setWindowTitle(QStringLiteral("INFORMAR QUANTIDADE"));
    dialogo.setWindowIcon(Icons::general(Icons::General::novaEntrada));
    dialogo.move(canto(kTopoDemais));
    try {
        // A failure reading the captions leaves them blank and shows the reason on the message
        // line; the dialog still opens.
        const NovaEntrada::Legendas legendas = NovaEntrada::legendasQuantidade(*dm, idVeiculo, idCliFor);
        dialogo.lbl_placas->setText(legendas.placas);
        dialogo.lbl_clifor->setText(legendas.cliente);
    } catch (const std::exception& e) {
        dialogo.messageLine()->showError(QString::fromUtf8(e.what()));
    }
    dialogo.confirmou = false;
    dialogo.exec();
    return dialogo.confirmou ? dialogo.quantidade : 0;
}

int AssistenteNovaEntrada::pedeServico(int idCliFor, int idVeiculo, double quantidade)
{
    TfSelProdServ dialogo(m_principal);
    dialogo.setWindowTitle(QStringLiteral("SELECIONE PRODUTO/SERVIÇO"));
    dialogo.setWindowIcon(Icons::general(Icons::General::novaEntrada));
    dialogo.move(canto(kTopoDemais));
    dialogo.id_clifor = idCliFor;
    dialogo.id_veiculo = idVeiculo;
    dialogo.quantidade = quantidade;
    try {
        dialogo.load_ps();
    } catch (const std::exception& e) {
        // The dialog still opens, with the reason on its message line.
        dialogo.messageLine()->showError(QString::fromUtf8(e.what()));
    }
    dialogo.confirmou = false;
    dialogo.exec();
    return dialogo.confirmou ? dialogo.id_servico : 0;
}

void AssistenteNovaEntrada::abreMovimento(int id)
{
    TfMovMod1 janela(m_principal);
    {
        // The hourglass covers only the load; its scope closes before exec, so the normal cursor
        // returns while the operator works in the window.
        HourglassGuard ampulheta;
        janela.setWindowTitle(QStringLiteral("MOVIMENTAÇÃO DE VEÍCULO"));
        janela.move(canto(kTopoDemais));
        janela.id_movimento = id;
        janela.load_movimento();
    }
    janela.exec();
}
