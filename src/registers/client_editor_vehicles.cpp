// The client editor's side panel of the vehicles linked to the client
// (TfCadCliM2): linking an existing vehicle through the pick dialog,
// registering a new one, and taking a link off with Delete. Nothing is
// written until the store, which sends the links left.
#include "registers/client_editor.h"

#include "core/dm_bracket.h"
#include "core/prompts.h"
#include "core/u_dm.h"
#include "db/query.h"
#include "registers/new_vehicle_link.h"
#include "registers/u_fselect.h"
#include "ui/hourglass.h"

#include <QStringList>
#include <QTableWidget>

// Rebuilds the grid from veics, skipping removed entries; mapaVeics holds the veics index of each
// grid row, so three entries with the second removed give rows mapped to 0 and 2. The row with
// vehicle idVeiculo becomes current, or else row 0; without a grid nothing happens.
void ClientEditor::refresha_veics(int idVeiculo)
{
    if (!sgV)
        return;
    mapaVeics.clear();
    sgV->clearContents();
    sgV->setRowCount(0);
    int selecionada = 0;
    for (int i = 0; i < veics.size(); ++i) {
        if (veics[i].removido)
            continue;
        const int linha = sgV->rowCount();
        sgV->setRowCount(linha + 1);
        sgV->setItem(linha, 0, new QTableWidgetItem(veics[i].DS_PLACAS.trimmed()));
        mapaVeics.append(i);
        if (veics[i].ID_VEICULOCLI == idVeiculo)
            selecionada = linha;
    }
    if (sgV->rowCount() > 0)
        sgV->setCurrentCell(selecionada, 0);
}

// Offers only active vehicles and leaves out each vehicle id held in veics, so one vehicle cannot
// be linked twice; with an empty list only the status test applies.
QString ClientEditor::filtroVeiculos() const
{
    if (veics.isEmpty())
        return QStringLiteral("WHERE (VCL.OP_STATUS = 1) ");
    QStringList ids;
    for (const dados_veics& v : veics)
        ids.append(QString::number(v.ID_VEICULOCLI));
    return QStringLiteral("WHERE ((VCL.OP_STATUS = 1) AND (VCL.ID_VEICULOCLI NOT IN (") + ids.join(u',')
        + QStringLiteral("))) ");
}

void ClientEditor::mnu_arq_addClick()
{
    if (!m_comVeiculos || somenteLeitura)
        return;
    SelectOpening abertura;
    abertura.caption = QStringLiteral("ASSOCIAR UM VEÍCULO");
    abertura.icone = 80;
    abertura.largura = 262;
    abertura.larguraMinima = 262;
    abertura.altura = 320;
    abertura.alturaMinima = 235;
    abertura.deslocamento = QPoint(500, 80);
    abertura.colunas = {{QStringLiteral("Placa"), 154}};
    {
        // The hourglass and the bracket end with this scope, before the dialog opens.
        HourglassGuard ampulheta;
        DmBracket bracket(*dm);
        fb::Query& q = dm->MySQL1;
        q.close();
        q.setSql(QStringLiteral("SELECT VCL.ID_VEICULOCLI, VCL.DS_PLACAS FROM VEICULOCLI VCL ") + filtroVeiculos()
                 + QStringLiteral("ORDER BY 2 ASC;"));
        q.open();
        while (!q.eof()) {
            abertura.linhas.append({static_cast<int>(q.field(0).asInteger()), {q.field(1).asString().trimmed()}});
            q.next();
        }
        q.close();
    }
    const SelectResult escolha = selecionaDaLista(this, abertura);
    if (!escolha.confirmou)
        return;
    // A confirmed pick with an id of 1 or more links that vehicle; any other confirmed result
    // registers a new vehicle instead.
    if (escolha.id_selecionado >= 1) {
        veics.append({0, escolha.id_selecionado, escolha.txt_selecionado, false});
        refresha_veics(escolha.id_selecionado);
        return;
    }
    // A result of 0 or less means no vehicle was registered, and nothing is added.
    const int novo = cadastraVeiculoDoCliente(this, pos() + QPoint(272, 87));
    if (novo <= 0)
        return;
    // The plates are read back so the grid can show the new vehicle; they stay empty when its row
    // is not found.
    QString placas;
    {
        DmBracket bracket(*dm);
        fb::Query& q = dm->MySQL2;
        q.close();
        q.setSql(QStringLiteral("SELECT VCL.DS_PLACAS FROM VEICULOCLI VCL WHERE VCL.ID_VEICULOCLI = :IDVCL;"));
        q.paramByName(QStringLiteral("IDVCL")).setInteger(novo);
        q.open();
        if (!q.eof())
            placas = q.field(0).asString().trimmed();
        q.close();
    }
    veics.append({0, novo, placas, false});
    refresha_veics(escolha.id_selecionado);
}

void ClientEditor::sgVKeyDown(int key)
{
    if (key != Qt::Key_Delete || !sgV || !sgV->isEnabled())
        return;
    // The grid row is turned into a veics index through mapaVeics, so the right entry is marked
    // even with removed entries between.
    const int linha = sgV->currentRow();
    if (linha < 0 || linha >= mapaVeics.size())
        return;
    if (!prompts().askYesNo(QStringLiteral("Excluir veículo"), QStringLiteral("Confirma a retirada do veículo deste cliente?")))
        return;
    HourglassGuard ampulheta;
    // The entry is only marked, so the store can leave its link out.
    veics[mapaVeics[linha]].removido = true;
    refresha_veics(0);
}
