/*
 * Specializes the paged list window for finished movements. The constructor hides the add action,
 * renames the close action and the validity filters, and installs a delegate; the protected
 * overrides supply what is specific. abreLinha opens a row's movement in a modal TfMovMod1 and
 * reloads the page when that window saved. teclaGrade sends Delete to excluiSelecionado, which
 * calls UltimosLancamentos::excluiMovimento with a yes/no prompt and reloads after a confirmed
 * delete. iconeDaCelula gives column 0 a direction icon, and the local delegate draws that icon to
 * the right of the text.
 */
#include "movements/u_fut.h"

#include "core/prompts.h"
#include "core/u_dm.h"
#include "movements/latest_entries.h"
#include "movements/movement_load.h"
#include "movements/u_fmovmod1.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"

#include <QAction>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Checked once for the logged-in user, in the constructor; the result stays in pode_excluir while
// the window is open.
constexpr int kPermissaoExcluir = 9;

// Column 0 carries the direction after the key text: the cell's icon is laid
// out on its right, beside the key and never over its figures.
class IconeDirecaoDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call fills the option from the model first. Only column 0's decoration position is
    // then changed.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == 0)
            option->decorationPosition = QStyleOptionViewItem::Right;
    }
};

} // namespace

TfUT::TfUT(QWidget* owner)
    : RegisterListWindow(UltimosLancamentos::movimentos(), owner)
{
    setObjectName(QStringLiteral("fUT"));
    setTimerRestauraCursor(false);
    // No add action: "Volta&r" is the one item of "&Arquivo".
    btn_add->setVisible(false);
    mnu_arq_add->setVisible(false);
    // The separators of the file menu are hidden too. They are found through the quit action's
    // parent; if that parent is not a QMenu, none is hidden.
    if (QMenu* arquivo = qobject_cast<QMenu*>(mnu_arrq_quit->parent())) {
        for (QAction* a : arquivo->actions())
            if (a->isSeparator())
                a->setVisible(false);
    }
    btn_close->setText(QStringLiteral("Volta&r"));
    mnu_arrq_quit->setText(QStringLiteral("Volta&r"));
    mnu_show_ati->setText(QStringLiteral("Movimentações válidas"));
    mnu_show_ina->setText(QStringLiteral("Movimentações excluídas"));
    btn_show_ati->setToolTip(QStringLiteral(" Mostrar movimentações válidas "));
    btn_show_ina->setToolTip(QStringLiteral(" Mostrar movimentações excluídas "));
    // The grid is the delegate's parent and owns it.
    sg1->setItemDelegate(new IconeDirecaoDelegate(sg1));
    // Without a data module the user simply cannot delete.
    pode_excluir = dm && dm->veire_permissao_usr(id_usuario_logado, kPermissaoExcluir);
}

void TfUT::abreLinha(int linha, int id)
{
    // linha counts from 1 here: 1 to linhas_sg1.size() are valid, and 0 or anything past the page
    // is ignored.
    if (linha < 1 || linha > linhas_sg1.size())
        return;
    // As the database holds it now, not as the page was read.
    if (movimentoExcluido(*dm, id)) {
        m_msg->showError(QString::fromUtf8(kMovimentoExcluido));
        return;
    }
    // The movement window belongs to the browser and goes with it.
    auto* janela = new TfMovMod1(this);
    {
        // The hourglass covers only the setup and the load. It ends before exec, so the cursor is
        // normal inside the modal window.
        HourglassGuard ampulheta;
        janela->setWindowTitle(QStringLiteral("MOVIMENTAÇÃO DE VEÍCULO"));
        janela->move(pos() + QPoint(20, 29));
        janela->id_movimento = id;
        janela->load_movimento();
    }
    // Cleared before exec and read after it; only a save reloads the current page, with the
    // movement's id passed to load_sg1.
    janela->gravou = false;
    janela->exec();
    if (janela->gravou)
        load_sg1(id, 0, pagina_atual, true);
}

void TfUT::excluiSelecionado()
{
    // The grid's current row. No row, or an index past the page's rows, does nothing.
    const int r = sg1->currentRow();
    if (r < 0 || r >= linhas_sg1.size())
        return;
    const int id = linhas_sg1[r].id;
    try {
        // The prompt lambda only shows the question under the "EXCLUIR" title and returns the
        // answer; the permission check, the question and the commit all belong to excluiMovimento.
        const UltimosLancamentos::Exclusao resultado = UltimosLancamentos::excluiMovimento(
            *dm, pode_excluir, id, [](const QString& pergunta) { return prompts().askYesNo(QStringLiteral("EXCLUIR"), pergunta); });
        // Any other result leaves the grid and alterou as they are.
        if (resultado == UltimosLancamentos::Exclusao::SemPermissao) {
            m_msg->showError(QStringLiteral("EXCLUSÃO DESABILITADA, CONTATE O ADMINISTRADOR"));
        } else if (resultado == UltimosLancamentos::Exclusao::Confirmada) {
            // alterou tells the main window to rebuild its yard; the page is then reloaded with no
            // id.
            alterou = true;
            load_sg1(0, 0, pagina_atual, true);
        }
    } catch (const std::exception& e) {
        m_msg->showError(QString::fromUtf8(e.what()));
    }
}

QIcon TfUT::iconeDaCelula(const PagedList::dados_sg1& linha, int coluna) const
{
    // Only tipo 0 and tipo 1 get an icon, each its own. Any other tipo, and every column but 0,
    // gets an empty icon.
    if (coluna != 0 || (linha.tipo != 0 && linha.tipo != 1))
        return {};
    return Icons::general(linha.tipo == 0 ? 99 : 100);
}

bool TfUT::teclaGrade(int key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Delete)
        excluiSelecionado();
    // The key goes on to the grid.
    return false;
}
