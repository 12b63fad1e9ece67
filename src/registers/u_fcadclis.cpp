/*
 * The client list window: a RegisterListWindow over the client pages. Its rows open in TfCadCliM2,
 * and its add action registers a client through cadastra_novo_cliente. Editing uses the caption,
 * offset and success text of aberturaEdicao.
 */
#include "registers/u_fcadclis.h"

#include "core/u_dm.h"
#include "registers/clifor.h"
#include "registers/u_fcadclim2.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"

#include <QLineEdit>

TfCadClis::TfCadClis(QWidget* owner)
    : RegisterListWindow(PagedList::clientes(), owner)
{
    setObjectName(QStringLiteral("fCadClis"));
    setAcaoNovo(QStringLiteral("Cadatrar um novo cliente"), QStringLiteral(" Cadastra um novo cliente (Alt+N) "));
    // The client list's message line leaves the pointer alone when it hides.
    setTimerRestauraCursor(false);
}

bool TfCadClis::criou_txt_json_2open(int id)
{
    return criaDocumento(fonteCliente(), id);
}

std::unique_ptr<RecordEditor> TfCadClis::criaEditor()
{
    return std::make_unique<TfCadCliM2>(this);
}

RegisterListWindow::AberturaEditor TfCadClis::aberturaEdicao() const
{
    return {QStringLiteral("EDITAR CADASTRO CLIENTE/FORNECEDOR"), 1, QPoint(8, 56), QStringLiteral("CADASTRO ALTERADO COM SUCESSO")};
}

void TfCadClis::cadastraNovo()
{
    // The new editor opens at the same offset (8, 56) from the list as an edit does. Any false
    // result shows the error line, including a close without storing.
    if (!cadastra_novo_cliente(this, x() + 8, y() + 56, true, false, true)) {
        m_msg->showError(QStringLiteral("ERRO AO CADASTRAR"));
        return;
    }
    // The hourglass covers the reset of order and filter and the reload below.
    HourglassGuard ampulheta;
    // Newest first, no filter: the new client is the first row.
    coluna_ordem = 0;
    sentido_ordem = QStringLiteral("DESC");
    ed_filtrar->clear();
    m_msg->showSuccess(QStringLiteral("CLIENTE CADASTRADO COM SUCESSO"));
    // The list is reloaded only after the order and filter are reset, so it comes back with the
    // new client on top.
    load_sg1(0, 1, 1, false);
}
