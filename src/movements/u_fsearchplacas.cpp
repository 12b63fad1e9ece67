/*
 * Builds the plate search dialog and runs the lookup. Enter in the plate edit or the Pesquisar
 * button calls pesquisa, which asks NovaEntrada::buscaPlaca about the typed plate. A found vehicle
 * sets id_veiculo and confirmou and accepts. An unregistered plate can open the vehicle editor
 * filled with the plate's canonical form, and a vehicle saved there is taken the same way. Every
 * other result, or a thrown error, stays in the dialog as a message.
 */
#include "movements/u_fsearchplacas.h"

#include "core/prompts.h"
#include "core/u_dm.h"
#include "movements/entry_dialog_foot.h"
#include "movements/new_entry.h"
#include "registers/u_fcadveiculocli.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/key_filter.h"
#include "ui/key_filter_binding.h"
#include "ui/message_line.h"
#include "web/web_probe.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

TfSearchPlacas::TfSearchPlacas(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("fSearchPlacas"));
    auto* rotulo = new QLabel(QStringLiteral("&Placas:"), this);
    ed_PLACAS = new QLineEdit(this);
    ed_PLACAS->setObjectName(QStringLiteral("ed_PLACAS"));
    QFont grande = ed_PLACAS->font();
    grande.setPointSize(16);
    grande.setBold(true);
    ed_PLACAS->setFont(grande);
    rotulo->setBuddy(ed_PLACAS);
    // The key filter limits what can be typed, and the dialog's own filter on the edit catches
    // Enter to search.
    installKeyFilter(ed_PLACAS, KeyPressFilter(kp_placa_btn));
    ed_PLACAS->installEventFilter(this);
    btn_pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btn_pesquisar->setObjectName(QStringLiteral("btn_pesquisar"));
    btn_pesquisar->setFont(grande);
    // Kept from being the default so that Enter in the edit is handled by eventFilter, not by a
    // button press.
    btn_pesquisar->setAutoDefault(false);
    connect(btn_pesquisar, &QPushButton::clicked, this, [this] { pesquisa(); });
    const EntryDialogFoot pe = makeEntryDialogFoot(this, MessageFont::Bold, [this] { btn_AjudaClick(); });
    btn_close = pe.btn_close;
    btn_Ajuda = pe.btn_Ajuda;
    lbl_msg = pe.lbl_msg;
    Timer1 = pe.Timer1;
    m_msg = pe.line;

    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(ed_PLACAS, 1);
    linha->addWidget(btn_pesquisar);
    layout->addLayout(linha);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(lbl_msg, 1);
    rodape->addWidget(btn_Ajuda);
    rodape->addWidget(btn_close);
    layout->addLayout(rodape);
    m_msg->clear();
    setFixedSize(400, 110);
}

void TfSearchPlacas::pesquisa()
{
    // Cleared at the start of each search so that a failed search never leaves an earlier id
    // behind.
    id_veiculo = 0;
    NovaEntrada::BuscaPlaca busca;
    try {
        // Requires the data module to exist; an exception's text becomes the error message and the
        // dialog stays open.
        busca = NovaEntrada::buscaPlaca(*dm, ed_PLACAS->text());
    } catch (const std::exception& e) {
        m_msg->showError(QString::fromUtf8(e.what()));
        return;
    }
    switch (busca.resultado) {
    case NovaEntrada::ResultadoPlaca::Encontrado:
        id_veiculo = busca.idVeiculo;
        confirmou = true;
        accept();
        return;
    case NovaEntrada::ResultadoPlaca::NaoCadastrada:
        if (prompts().askYesNo(QStringLiteral("PLACA NÃO LOCALIZADA"),
                               QStringLiteral("Veículo não cadastrado.\rDeseja cadastrar um novo com esta placa?")))
            cadastraVeiculo(placaCanonica(ed_PLACAS->text()));
        return;
    default:
        m_msg->showError(NovaEntrada::textoErroPlaca(busca.resultado));
        return;
    }
}

void TfSearchPlacas::cadastraVeiculo(const QString& placa)
{
    // The hourglass scope ends before exec, so the cursor is normal while the editor is open.
    // Without a web connection the editor is never created.
    TfCadVeiculoCli* editor = nullptr;
    {
        HourglassGuard ampulheta;
        if (!web_online()) {
            restoreDefaultCursor();
            m_msg->showError(QStringLiteral("ERRO! Sem conexão web."));
            return;
        }
        editor = new TfCadVeiculoCli(this);
        // The editor must outlive its own closing because gravou and id_registro are read after
        // exec; the unique_ptr deletes it when this method returns.
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        editor->setWindowTitle(QStringLiteral("CADASTRAR NOVO VEÍCULO"));
        editor->setWindowIcon(Icons::general(Icons::General::novo));
        // Opens to the right of this dialog with a 10-pixel gap, starting as a new record
        // (id_registro 0).
        editor->move(pos() + QPoint(width() + 10, 0));
        editor->id_registro = 0;
        editor->modo_tela = 1;
        editor->gravou = false;
        editor->preparaNovoAutomatico(placa);
    }
    std::unique_ptr<TfCadVeiculoCli> dono(editor);
    editor->exec();
    // Only a save that produced a nonzero id is taken; closing the editor without saving leaves
    // the search open.
    if (editor->gravou && editor->id_registro != 0) {
        id_veiculo = editor->id_registro;
        confirmou = true;
        accept();
    }
}

void TfSearchPlacas::btn_AjudaClick()
{
    m_msg->showError(QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
}

bool TfSearchPlacas::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter on the plate edit search and are consumed; every other event goes on to
    // QDialog.
    if (watched == ed_PLACAS && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            pesquisa();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
