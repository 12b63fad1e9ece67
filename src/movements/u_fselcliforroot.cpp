/*
 * Picks a client. Each key release that changes the search text restarts a short single-shot
 * timer, and when it fires SeletorCliente::pesquisa fills a drop-down grid laid over the form.
 * Enter or a double-click takes the current row, and F3 opens the full list in a TfSelect. Every
 * pick goes through escolhe, which fills the edit, id_clifor and the id label and accepts at once.
 * "New" registers a client and takes id_clifor_novo, and "not define" accepts with id 0. abrePor
 * sets the mode and visible buttons, runs the dialog modally and returns confirmou.
 */
#include "movements/u_fselcliforroot.h"

#include "core/u_dm.h"
#include "movements/entry_dialog_foot.h"
#include "registers/u_fcadclim2.h"
#include "registers/u_fselect.h"
#include "ui/column_width.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each key release restarts the timer, so a quick burst of keys searches once, 60 ms after the
// last release.
constexpr int kEsperaBuscaMs = 60;
// Design widths of the name and phone columns, set on the grid and handed to fitColumns.
constexpr int kLarguraNome = 262;
constexpr int kLarguraFone = 96;

// Zero-pads to six digits: 42 gives "000042"; a longer id prints whole.
QString seisDigitos(int id)
{
    return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
}

// The keys that change the search text: Backspace, digits and letters A to Z.
bool teclaDeBusca(int key)
{
    // Space, punctuation and accented letters are not listed here, so they change the text without
    // starting a search.
    return key == Qt::Key_Backspace || (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

} // namespace

TfSelCliForRoot::TfSelCliForRoot(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("fSelCliForRoot"));
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* arquivo = menu->addMenu(QStringLiteral("&Arquivo"));
    mnu_add = arquivo->addAction(Icons::general(Icons::General::novo), QStringLiteral("Cadastrar &novo..."));
    mnu_add->setObjectName(QStringLiteral("mnu_add"));
    mnu_add->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    mnu_naodef = arquivo->addAction(Icons::general(4), QStringLiteral("Não de&finir beneficiário"));
    mnu_naodef->setObjectName(QStringLiteral("mnu_naodef"));
    mnu_naodef->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
    arquivo->addSeparator();
    QAction* cancelar = arquivo->addAction(QStringLiteral("Cancela&r"));
    addActions({mnu_add, mnu_naodef, cancelar});
    connect(mnu_add, &QAction::triggered, this, [this] { runGuarded([this] { btn_addClick(); }); });
    connect(mnu_naodef, &QAction::triggered, this, &TfSelCliForRoot::btn_naodefClick);
    connect(cancelar, &QAction::triggered, this, &QDialog::reject);

    auto* rotulo = new QLabel(QStringLiteral("Pesquisar por:"), this);
    ed_CLIFOR_0 = new QLineEdit(this);
    ed_CLIFOR_0->setObjectName(QStringLiteral("ed_CLIFOR_0"));
    ed_CLIFOR_0->setProperty("Tag", 0);
    ed_CLIFOR_0->setPlaceholderText(QStringLiteral(" Informe parte do nome ou tecle F3"));
    ed_CLIFOR_0->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffe1; }"));
    ed_CLIFOR_0->installEventFilter(this);
    lbl_id = new QLabel(this);
    lbl_id->setObjectName(QStringLiteral("lbl_id"));
    lbl_id->setFrameShape(QFrame::Box);
    lbl_id->setMinimumWidth(60);
    lbl_id->setStyleSheet(QStringLiteral("QLabel { color: #008080; }"));

    // The panel is a child of the dialog but is not in any layout; FormCreate places it by hand
    // and raises it, so it floats over the rows below the edit.
    pnChooseCliFor = new QFrame(this);
    pnChooseCliFor->setObjectName(QStringLiteral("pnChooseCliFor"));
    pnChooseCliFor->setFrameShape(QFrame::Box);
    // One row per result, name then phone, 22 pixels high, read-only, with one whole row selected
    // at a time.
    sgCliFor = new QTableWidget(0, 2, pnChooseCliFor);
    sgCliFor->setObjectName(QStringLiteral("sgCliFor"));
    sgCliFor->horizontalHeader()->setVisible(false);
    sgCliFor->verticalHeader()->setVisible(false);
    sgCliFor->verticalHeader()->setDefaultSectionSize(22);
    sgCliFor->setColumnWidth(0, kLarguraNome);
    sgCliFor->setColumnWidth(1, kLarguraFone);
    sgCliFor->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgCliFor->setSelectionMode(QAbstractItemView::SingleSelection);
    sgCliFor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* grade = new QVBoxLayout(pnChooseCliFor);
    grade->setContentsMargins(1, 1, 1, 1);
    grade->addWidget(sgCliFor);
    connect(sgCliFor, &QTableWidget::cellDoubleClicked, this, [this] { runGuarded([this] { putaCliForDaGrade(); }); });

    btn_add = new QToolButton(this);
    btn_add->setObjectName(QStringLiteral("btn_add"));
    btn_add->setIcon(Icons::general(Icons::General::novo));
    btn_add->setText(QStringLiteral("Cadastrar &novo..."));
    btn_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(btn_add, &QToolButton::clicked, this, [this] { runGuarded([this] { btn_addClick(); }); });
    btn_naodef = new QToolButton(this);
    btn_naodef->setObjectName(QStringLiteral("btn_naodef"));
    btn_naodef->setIcon(Icons::general(4));
    btn_naodef->setText(QStringLiteral("Não de&finir"));
    btn_naodef->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(btn_naodef, &QToolButton::clicked, this, &TfSelCliForRoot::btn_naodefClick);

    btn_Confirma = new QPushButton(QStringLiteral("Confirm&ar"), this);
    btn_Confirma->setObjectName(QStringLiteral("btn_Confirma"));
    // Hidden. escolhe enables it, but escolhe also accepts at once.
    btn_Confirma->setVisible(false);
    connect(btn_Confirma, &QPushButton::clicked, this, [this] {
        confirmou = true;
        accept();
    });
    const EntryDialogFoot pe = makeEntryDialogFoot(this, MessageFont::Plain, [this] { btn_AjudaClick(); });
    btn_close = pe.btn_close;
    btn_Ajuda = pe.btn_Ajuda;
    lbl_msg = pe.lbl_msg;
    Timer1 = pe.Timer1;
    m_msg = pe.line;
    tmr_clifor = new QTimer(this);
    tmr_clifor->setObjectName(QStringLiteral("tmr_clifor"));
    tmr_clifor->setSingleShot(true);
    tmr_clifor->setInterval(kEsperaBuscaMs);
    connect(tmr_clifor, &QTimer::timeout, this, &TfSelCliForRoot::tmr_cliforTimer);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(ed_CLIFOR_0, 1);
    linha->addWidget(lbl_id);
    layout->addLayout(linha);
    auto* ferramentas = new QHBoxLayout;
    ferramentas->addWidget(btn_add);
    ferramentas->addWidget(btn_naodef);
    ferramentas->addStretch();
    layout->addLayout(ferramentas);
    layout->addStretch();
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(lbl_msg, 1);
    rodape->addWidget(btn_Ajuda);
    rodape->addWidget(btn_Confirma);
    rodape->addWidget(btn_close);
    layout->addLayout(rodape);
    // Runs last because it touches widgets created above.
    FormCreate();
}

void TfSelCliForRoot::FormCreate()
{
    m_msg->clear();
    setFixedSize(487, 202);
    pnChooseCliFor->setVisible(false);
    // Absolute position inside the fixed 487 by 202 form, just under the search edit.
    pnChooseCliFor->setGeometry(93, 55, 380, 86);
    pnChooseCliFor->raise();
    id_clifor = 0;
    btn_Confirma->setEnabled(false);
    lbl_id->clear();
}

// The form's widths (262 and 96) were drawn for another platform's fonts:
// the phones show whole and the names take the room the drop-down has left,
// ending in "…" and whole in their tooltips when it is short.
void TfSelCliForRoot::ajustaColunas()
{
    // The layout is activated first so that the table inside the freshly shown panel has its final
    // width before fitColumns measures it.
    pnChooseCliFor->layout()->activate();
    fitColumns(*sgCliFor, {kLarguraNome, kLarguraFone}, 0);
}

// Undoes what escolhe set, except the edit's text and confirmou.
void TfSelCliForRoot::limpaEscolha()
{
    id_clifor = 0;
    ed_CLIFOR_0->setToolTip(QString());
    btn_Confirma->setEnabled(false);
    lbl_id->clear();
}

void TfSelCliForRoot::kuCliFor(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (!teclaDeBusca(key) || mods == Qt::AltModifier)
        return;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key == Qt::Key_I || key == Qt::Key_X))
        return;
    limpaEscolha();
    tmr_clifor->start();
}

void TfSelCliForRoot::tmr_cliforTimer()
{
    tmr_clifor->stop();
    HourglassGuard ampulheta;
    bool pesquisou = false;
    try {
        // When the search reports that it did not run, the drop-down is hidden; the returned list
        // still replaces resultados.
        resultados = SeletorCliente::pesquisa(*dm, modo, ed_CLIFOR_0->text(), &pesquisou);
    } catch (const std::exception&) {
        // A failed search shows what it had: an empty drop-down.
        resultados.clear();
        pesquisou = true;
    }
    if (!pesquisou) {
        pnChooseCliFor->setVisible(false);
        return;
    }
    // Emptying the grid first drops the old items. Row r then always matches resultados[r], which
    // putaCliForDaGrade relies on.
    sgCliFor->setRowCount(0);
    sgCliFor->setRowCount(static_cast<int>(resultados.size()));
    for (int r = 0; r < resultados.size(); ++r) {
        sgCliFor->setItem(r, 0, new QTableWidgetItem(resultados[r].nome));
        auto* fone = new QTableWidgetItem(resultados[r].fone);
        fone->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sgCliFor->setItem(r, 1, fone);
    }
    // The top row is selected so that Enter takes the first match without an arrow key.
    if (!resultados.isEmpty())
        sgCliFor->selectRow(0);
    pnChooseCliFor->setVisible(true);
    ajustaColunas();
}

bool TfSelCliForRoot::kdCliFor(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key == Qt::Key_I || key == Qt::Key_X))
        return true;
    if (pnChooseCliFor->isVisible()) {
        const int r = sgCliFor->currentRow();
        switch (key) {
        case Qt::Key_Tab:
            pnChooseCliFor->setVisible(false);
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // currentRow is -1 when no row is selected, and then Enter does nothing.
            if (r >= 0 && r < resultados.size())
                putaCliForDaGrade();
            return true;
        case Qt::Key_Up:
            if (r > 0)
                sgCliFor->selectRow(r - 1);
            return true;
        case Qt::Key_Down:
            if (r + 1 < sgCliFor->rowCount())
                sgCliFor->selectRow(r + 1);
            return true;
        case Qt::Key_Escape:
            pnChooseCliFor->setVisible(false);
            return true;
        default:
            return false;
        }
    }
    if (key == Qt::Key_F3) {
        abreListaCompleta();
        return true;
    }
    return false;
}

// The list lives on the stack, and the hourglass covers only its filling. The filter is off while
// the rows are added and on again before the list is shown.
void TfSelCliForRoot::abreListaCompleta()
{
    TfSelect lista(this);
    {
        HourglassGuard ampulheta;
        lista.setFixedWidth(470);
        lista.move(pos() + QPoint(5, 55));
        lista.setWindowTitle(QStringLiteral("SELECIONAR CLIENTE"));
        lista.setWindowIcon(Icons::general(80));
        lista.setColuna(1, QStringLiteral("Nome"), 150);
        lista.adicionaColuna(QStringLiteral("CPF/CNPJ"), 115);
        lista.adicionaColuna(QStringLiteral("Telefone"), 97);
        lista.desligaFiltro();
        lista.limpaLinhas();
        for (const SeletorCliente::LinhaLista& l : SeletorCliente::listaCompleta(*dm, modo))
            lista.adicionaLinha(l.id, {l.nome, l.documento, l.fone});
        lista.ligaFiltro();
        lista.confirmou = false;
        lista.id_selecionado = 0;
    }
    lista.exec();
    if (!lista.confirmou)
        return;
    // The list's own "new" answers -1: a new client, as Alt+N does.
    if (lista.id_selecionado < 0) {
        btn_addClick();
        return;
    }
    if (lista.id_selecionado > 0)
        putaCliForDaLista(lista.id_selecionado, lista.txt_selecionado);
}

// The tooltip wraps the hint in single spaces. For nome "ANA", the selection covers characters 0
// to 3. The pick accepts immediately.
void TfSelCliForRoot::escolhe(int id, const QString& nome, const QString& dica)
{
    ed_CLIFOR_0->setText(nome);
    ed_CLIFOR_0->setToolTip(u' ' + dica + u' ');
    id_clifor = id;
    lbl_id->setText(seisDigitos(id));
    btn_Confirma->setEnabled(true);
    ed_CLIFOR_0->setSelection(0, static_cast<int>(nome.size()));
    pnChooseCliFor->setVisible(false);
    confirmou = true;
    accept();
}

void TfSelCliForRoot::putaCliForDaGrade()
{
    const int r = sgCliFor->currentRow();
    if (r < 0 || r >= resultados.size())
        return;
    const SeletorCliente::dadosSgCliFor& d = resultados[r];
    // The edit gets nomeEdit while the tooltip gets the grid's nome.
    escolhe(d.id, d.nomeEdit, d.nome);
}

void TfSelCliForRoot::putaCliForDaLista(int id, const QString& dica)
{
    // The name shown comes from the register for that id; the list's text serves only as the
    // tooltip.
    escolhe(id, SeletorCliente::nomeRegistrado(*dm, id), dica);
}

// Opens 33 pixels below the opener. comNovo shows and enables the "new" button, while the "not
// define" button is always hidden and disabled here; the two menu actions are not touched.
// confirmou is cleared before exec, so a cancelled dialog returns false.
bool TfSelCliForRoot::abrePor(QWidget* opener, SeletorCliente::Modo modoAbertura, bool comNovo)
{
    setWindowTitle(QStringLiteral("PESQUISAR CLIENTE)"));
    setWindowIcon(Icons::general(129));
    move(opener->pos() + QPoint(0, 33));
    modo = modoAbertura;
    btn_add->setVisible(comNovo);
    btn_add->setEnabled(comNovo);
    btn_naodef->setVisible(false);
    btn_naodef->setEnabled(false);
    restoreDefaultCursor();
    confirmou = false;
    exec();
    return confirmou;
}

void TfSelCliForRoot::btn_addClick()
{
    // Both openers register a new client as a customer, without the vehicles panel.
    if (!cadastra_novo_cliente(this, x() + 8, y() + 56, true, false, false))
        return;
    id_clifor = id_clifor_novo;
    confirmou = true;
    accept();
}

void TfSelCliForRoot::btn_naodefClick()
{
    // Confirmed with no client: the opener tells this case apart by id_clifor being 0.
    id_clifor = 0;
    confirmou = true;
    accept();
}

void TfSelCliForRoot::btn_AjudaClick()
{
    m_msg->showError(QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
}

// A click on the form itself (or on a label, which passes it on) closes the
// drop-down, as entering the edit does.
void TfSelCliForRoot::mousePressEvent(QMouseEvent* event)
{
    pnChooseCliFor->setVisible(false);
    QDialog::mousePressEvent(event);
}

// Escape reaches reject only when kdCliFor did not consume it. With the drop-down open, the first
// Escape hides it and a second one closes the dialog. Key releases are never consumed, and focus
// or a click on the edit hides the drop-down. Every event not consumed here is passed on to
// QDialog.
bool TfSelCliForRoot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ed_CLIFOR_0) {
        if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            bool consumida = false;
            runGuarded([&] { consumida = kdCliFor(k->key(), k->modifiers()); });
            if (consumida)
                return true;
            if (k->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            const auto* k = static_cast<QKeyEvent*>(event);
            kuCliFor(k->key(), k->modifiers());
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
            pnChooseCliFor->setVisible(false);
        }
    }
    return QDialog::eventFilter(watched, event);
}
