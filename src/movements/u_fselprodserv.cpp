/*
 * Builds the service-choice dialog and fills it from the three inputs the opener set. load_ps asks
 * EscolhaServico::load_ps for the services, puts one row per service in lv1 and keeps each row's
 * service id in ids at the same index. A click on the button, a double click or Enter all confirm:
 * the selected row is mapped back through ids into id_servico, confirmou is set and the dialog
 * accepts. With no selected row, confirming only shows an error. A message from the loader stays
 * up for the long message time, and the line's expiry puts Timer1 back to the usual time.
 */
#include "movements/u_fselprodserv.h"
#include "core/timings.h"

#include "core/br_number.h"
#include "core/u_dm.h"
#include "movements/entry_dialog_foot.h"
#include "movements/service_choice.h"
#include "ui/column_width.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Starting widths of the name and price columns, set here and passed again to fitColumns after
// each load.
constexpr int kLarguraNome = 287;
constexpr int kLarguraPreco = 80;

} // namespace

TfSelProdServ::TfSelProdServ(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("fSelProdServ"));
    auto* rotulo = new QLabel(QStringLiteral("R&elação de produtos/serviços:"), this);
    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setColumnCount(2);
    lv1->setHeaderLabels({QStringLiteral("Produto/serviço"), QStringLiteral("Valor R$")});
    lv1->setHeaderHidden(true);
    lv1->setRootIsDecorated(false);
    lv1->setColumnWidth(0, kLarguraNome);
    lv1->setColumnWidth(1, kLarguraPreco);
    lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    rotulo->setBuddy(lv1);
    // A double click runs the same check as the button, so the row must be current and selected.
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, [this] { btn_GravaCliClick(); });

    btn_GravaCli = new QPushButton(Icons::general(81), QStringLiteral("Confirm&ar"), this);
    btn_GravaCli->setObjectName(QStringLiteral("btn_GravaCli"));
    // Not auto-default: Enter is handled by keyPressEvent, which runs the same check as a click.
    btn_GravaCli->setAutoDefault(false);
    connect(btn_GravaCli, &QPushButton::clicked, this, &TfSelProdServ::btn_GravaCliClick);
    const EntryDialogFoot pe = makeEntryDialogFoot(this, MessageFont::Bold, [this] { btn_AjudaClick(); });
    btn_close = pe.btn_close;
    btn_Ajuda = pe.btn_Ajuda;
    lbl_msg = pe.lbl_msg;
    lbl_msg->setWordWrap(true);
    Timer1 = pe.Timer1;
    m_msg = pe.line;
    // A long message ran for ten seconds; the next one gets the usual time.
    connect(m_msg, &MessageLine::expired, this, [this] { Timer1->setInterval(timings().messageLineMs); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(lv1, 1);
    layout->addWidget(lbl_msg);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btn_Ajuda);
    botoes->addStretch();
    botoes->addWidget(btn_GravaCli);
    botoes->addWidget(btn_close);
    layout->addLayout(botoes);
    m_msg->clear();
    // The size is fixed; the tree's stretch of 1 gives it whatever the label, the message and the
    // buttons leave.
    setFixedSize(400, 260);
}

void TfSelProdServ::load_ps()
{
    // Returns the rows in display order, plus a message that may be blank.
    const EscolhaServico::Lista lista = EscolhaServico::load_ps(*dm, id_clifor, id_veiculo, quantidade);
    lv1->clear();
    // ids is rebuilt together with the rows, so row r of lv1 and ids[r] always name the same
    // service.
    ids.clear();
    for (const EscolhaServico::Servico& s : lista.servicos) {
        auto* item = new QTreeWidgetItem(lv1, {s.nome, formatMoney(s.preco)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        ids.append(s.id);
    }
    // Every price whole, up to the largest amount; the names give way.
    fitColumns(*lv1, {kLarguraNome, kLarguraPreco}, 0);
    // A blank or all-space message is ignored; any other is shown even when rows came back. Timer1
    // gets the long interval here, and the expired handler restores the usual one.
    if (!lista.mensagem.trimmed().isEmpty()) {
        m_msg->showError(lista.mensagem);
        Timer1->start(timings().longMessageLineMs);
    }
}

void TfSelProdServ::btn_GravaCliClick()
{
    QTreeWidgetItem* item = lv1->currentItem();
    // Only a current item that is also selected counts; no item, or a current row with its
    // selection cleared, gives -1.
    const int r = item && item->isSelected() ? lv1->indexOfTopLevelItem(item) : -1;
    // Also rejects a row past ids. With no rows loaded, r is -1 and only the error appears.
    if (r < 0 || r >= ids.size()) {
        // The usual interval, because a long load message may have left Timer1 at the long one.
        Timer1->setInterval(timings().messageLineMs);
        m_msg->showError(QStringLiteral("SELECIONE UM PRODUTO/SERVIÇO"));
        return;
    }
    id_servico = ids[r];
    // Set before accept, so the opener reads it once exec returns.
    confirmou = true;
    accept();
}

void TfSelProdServ::btn_AjudaClick()
{
    Timer1->setInterval(timings().messageLineMs);
    m_msg->showError(QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
}

void TfSelProdServ::keyPressEvent(QKeyEvent* event)
{
    // Both Return and the keypad Enter confirm. The event is not passed on, so QDialog's own Enter
    // handling never runs.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btn_GravaCliClick();
        return;
    }
    // Escape and every other key reach QDialog, which rejects on Escape.
    QDialog::keyPressEvent(event);
}
