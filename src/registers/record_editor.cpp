/*
 * The base of every register editor: a message line, the read-only notice, column-fit checks on
 * texts and a store-button guard. The constructor builds a MessageLine over the bold lbl_msg and
 * Timer1, adds the help button and clears the line. defineSomenteLeitura then sets or removes the
 * standing notice that transient errors give way to. guardaNaColuna registers edits with
 * TextosGuardados, and recusaTextoQueNaoCabe asks it, before a store, for the first text that does
 * not fit.
 */
#include "registers/record_editor.h"

#include "core/u_dm.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

RecordEditor::RecordEditor(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , m_textos(dm)
{
    lbl_msg = new QLabel(this);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    QFont negrito = lbl_msg->font();
    negrito.setBold(true);
    lbl_msg->setFont(negrito);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    m_msg = new MessageLine(lbl_msg, Timer1, this);
    // When a message ends, the notice is back and so is the normal pointer.
    connect(m_msg, &MessageLine::expired, this, [] { restoreDefaultCursor(); });
    btn_Ajuda = new QToolButton(this);
    btn_Ajuda->setObjectName(QStringLiteral("btn_Ajuda"));
    btn_Ajuda->setIcon(Icons::general(43));
    btn_Ajuda->setAutoRaise(true);
    connect(btn_Ajuda, &QToolButton::clicked, this, &RecordEditor::btn_AjudaClick);
    // Cleared once everything is wired, so the editor opens with an empty message line.
    m_msg->clear();
}

RecordEditor::~RecordEditor() = default;

QString RecordEditor::textoId(int id)
{
    // An id of 0 gives an empty string, and 42 gives "000042". The width is a minimum, so ids
    // above 999999 show all their digits.
    return id != 0 ? QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')) : QString();
}

QLabel* RecordEditor::criaRotuloId(QWidget* parent)
{
    auto* rotulo = new QLabel(parent);
    rotulo->setObjectName(QStringLiteral("st_ID"));
    QPalette teal = rotulo->palette();
    teal.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x80));
    rotulo->setPalette(teal);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    return rotulo;
}

void RecordEditor::defineSomenteLeitura(bool somenteLeitura)
{
    // m_aviso keeps the notice so avisoPermanente can report it; it is the off-line text or empty,
    // never anything else.
    m_aviso = somenteLeitura ? textoOffLine() : QString();
    if (m_aviso.isEmpty())
        m_msg->clearStandingNotice();
    else
        m_msg->setStandingNotice(m_aviso, corAviso());
}

void RecordEditor::mostraErro(const QString& texto)
{
    m_msg->showError(texto);
}

void RecordEditor::mostraErroNegrito(const QString& texto)
{
    m_msg->showError(texto);
    // The message line sets its texts in regular weight; the notice that
    // follows the timer is regular again.
    QFont negrito = lbl_msg->font();
    negrito.setBold(true);
    lbl_msg->setFont(negrito);
}

void RecordEditor::guardaNaColuna(QWidget* edit, const char* tabela, const char* coluna, const QString& nome,
                                  int limiteMenor)
{
    m_textos.liga(edit, tabela, coluna, nome, limiteMenor);
}

bool RecordEditor::recusaTextoQueNaoCabe(bool maiusculas, bool negrito)
{
    // recusa.campo is used only after the refusal is known not to be ok. A true result tells the
    // caller to stop the store.
    const TextosGuardados::Recusa recusa = m_textos.primeiroQueNaoCabe(this, maiusculas);
    if (recusa.ok())
        return false;
    if (negrito)
        mostraErroNegrito(recusa.texto);
    else
        mostraErro(recusa.texto);
    recusa.campo->setFocus();
    return true;
}

void RecordEditor::btn_AjudaClick()
{
    mostraErro(QStringLiteral("AJUDA AINDA NÃO DISPONÍVEL"));
}

void RecordEditor::btn_closeClick()
{
    reject();
}

BotaoDuranteGravacao::BotaoDuranteGravacao(QAbstractButton* botao)
    : m_botao(botao)
    , m_estava(botao->isEnabled())
{
    // The earlier state is saved first, so a button that was already disabled stays disabled when
    // the guard ends.
    m_botao->setEnabled(false);
}

BotaoDuranteGravacao::~BotaoDuranteGravacao()
{
    // QPointer turns null if the button was destroyed during the store, and then nothing is
    // touched.
    if (m_botao)
        m_botao->setEnabled(m_estava);
}
