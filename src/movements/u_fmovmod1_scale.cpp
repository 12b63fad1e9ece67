// The movement window's scale commands: reading, typing and zeroing the
// entry and exit weights, and the scale's switching with the window.

#include "core/timings.h"
#include "core/ini_keys.h"
#include "core/prompts.h"
#include "core/scale_models.h"
#include "core/station_settings.h"
#include "movements/movement_money.h"
#include "movements/scale_answer.h"
#include "movements/scale_port.h"
#include "movements/u_fmovmod1.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {


// Formats with up to 15 significant digits and no trailing zeros, so 12500 shows as "12500" and
// 12.5 as "12.5".
QString pesoTexto(double peso)
{
    return QString::number(peso, 'g', 15);
}

// A port that did not open, said apart from a scale that did not answer.
QString portaFechada(ScalePort::Falha falha)
{
    // Nenhuma and Silencio return an empty string, which tells lePeso to go on and interpret the
    // answer; only the two opening failures get a message of their own.
    switch (falha) {
    case ScalePort::Falha::ConexaoRecusada:
        return QStringLiteral("ERRO: CONEXÃO RECUSADA PELA BALANÇA");
    case ScalePort::Falha::PortaIndisponivel:
        return QStringLiteral("ERRO: A PORTA DA BALANÇA NÃO ABRIU");
    case ScalePort::Falha::Nenhuma:
    case ScalePort::Falha::Silencio:
        break;
    }
    return {};
}

} // namespace

// The lambda returns each new menu and writes its two actions into the member references, so the
// zero and type actions exist only after these two calls; the connects below depend on that order.
// The read actions and read buttons must already exist.
void TfMovMod1::montaPopupsPeso()
{
    const auto popup = [this](const char* nome, const char* zeraNome, const char* lancaNome, QAction*& zera,
                              QAction*& lanca) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(nome));
        zera = m->addAction(QStringLiteral("Zerar lançamento do peso"));
        zera->setObjectName(QString::fromLatin1(zeraNome));
        lanca = m->addAction(QStringLiteral("Lançar o peso manualmente"));
        lanca->setObjectName(QString::fromLatin1(lancaNome));
        return m;
    };
    ppm_peso_ent = popup("ppm_peso_ent", "mnu_zera_peso_ent", "mnu_lanca_peso_ent", mnu_zera_peso_ent,
                         mnu_lanca_peso_ent);
    ppm_peso_sai = popup("ppm_peso_sai", "mnu_zera_peso_sai", "mnu_lanca_peso_sai", mnu_zera_peso_sai,
                         mnu_lanca_peso_sai);

    // The read button and the read menu item share one handler per side, as do the typing item and
    // the pop-up's typing action.
    connect(mnu_ler_ent, &QAction::triggered, this, &TfMovMod1::mnu_ler_entClick);
    connect(mnu_ler_sai, &QAction::triggered, this, &TfMovMod1::mnu_ler_saiClick);
    connect(btn_ler_ent, &QToolButton::clicked, this, &TfMovMod1::mnu_ler_entClick);
    connect(btn_ler_sai, &QToolButton::clicked, this, &TfMovMod1::mnu_ler_saiClick);
    connect(mnu_lan_ent, &QAction::triggered, this, &TfMovMod1::mnu_lan_entClick);
    connect(mnu_lan_sai, &QAction::triggered, this, &TfMovMod1::mnu_lan_saiClick);
    connect(mnu_lanca_peso_ent, &QAction::triggered, this, &TfMovMod1::mnu_lan_entClick);
    connect(mnu_lanca_peso_sai, &QAction::triggered, this, &TfMovMod1::mnu_lan_saiClick);
    connect(mnu_zera_peso_ent, &QAction::triggered, this, &TfMovMod1::mnu_zera_peso_entClick);
    connect(mnu_zera_peso_sai, &QAction::triggered, this, &TfMovMod1::mnu_zera_peso_saiClick);
    // customContextMenuRequested fires only when the button's context menu policy is
    // Qt::CustomContextMenu; the pop-up is prepared for its side (false = entry, true = exit) just
    // before it is shown.
    connect(btn_ler_ent, &QWidget::customContextMenuRequested, this,
            [this] { preparaPopupPeso(false)->popup(QCursor::pos()); });
    connect(btn_ler_sai, &QWidget::customContextMenuRequested, this,
            [this] { preparaPopupPeso(true)->popup(QCursor::pos()); });
}

// Calling with false and no port does nothing. Otherwise the port is deactivated first, so true
// reopens it with the current station settings and false only closes it.
void TfMovMod1::InicializarBalanca(bool ligar)
{
    if (!ACBrBAL1) {
        if (!ligar)
            return;
        ACBrBAL1 = std::make_unique<ScalePort>();
    }
    ACBrBAL1->Desativar();
    if (!ligar)
        return;
    // The model index comes from the station setting idxBalanca, 0 when absent, and passes through
    // ScaleModels::validIndex; the line settings are fixed at 9600 baud and 8 data bits.
    ACBrBAL1->Modelo = ScaleModels::validIndex(readStationInteger(IniKeys::idxBalanca, 0));
    ACBrBAL1->Porta = porta_bal;
    ACBrBAL1->Baud = 9600;
    ACBrBAL1->DataBits = 8;
    ACBrBAL1->ArqLOG = QStringLiteral("BalLog.txt");
    // A port that does not open now is opened again by the first reading.
    ACBrBAL1->Ativar();
}

void TfMovMod1::mnu_ler_entClick()
{
    lePeso(false);
}

void TfMovMod1::mnu_ler_saiClick()
{
    lePeso(true);
}

// A stored weight of 0 counts as not read, so reading is refused only for a nonzero weight. The
// port is created on the first reading, and the hourglass stays up for the whole blocking read.
void TfMovMod1::lePeso(bool saida)
{
    if ((saida ? peso_saida : peso_entrada) != 0) {
        messageLine()->showError(QStringLiteral(
            "PESO JÁ LANÇADO. Para refazer a leitura, use o botão direito do mouse para zerar o lançamento"));
        return;
    }
    HourglassGuard ampulheta;
    // ACBrBAL1LePeso receives only the answer, so the side is kept here for it: 0 entry, 1 exit.
    lado_peso = saida ? 1 : 0;
    if (!ACBrBAL1)
        InicializarBalanca(true);
    const QByteArray resposta = ACBrBAL1->LePeso(timings().scaleReadMs);
    // The closed-port message wins only for an empty answer; a silent scale or any non-empty
    // answer goes on to interpretation, which supplies its own message.
    if (const QString porta = portaFechada(ACBrBAL1->falha()); resposta.isEmpty() && !porta.isEmpty()) {
        messageLine()->showError(porta);
        return;
    }
    ACBrBAL1LePeso(resposta);
}

void TfMovMod1::ACBrBAL1LePeso(const QByteArray& resposta)
{
    const LeituraBalanca leitura = interpretaResposta(resposta);
    // Only a Peso state stores a weight; any other state shows the interpreted message and leaves
    // the side as it was.
    if (leitura.estado != LeituraBalanca::Estado::Peso) {
        messageLine()->showError(leitura.mensagem);
        return;
    }
    tomaPeso(lado_peso != 0, static_cast<double>(leitura.peso));
}

// Stores the weight, labels the button "Ler" for 0 or the formatted weight otherwise, and disables
// that side's read and type menu items.
void TfMovMod1::tomaPeso(bool saida, double peso)
{
    (saida ? peso_saida : peso_entrada) = peso;
    (saida ? btn_ler_sai : btn_ler_ent)->setText(peso == 0 ? QStringLiteral("Ler") : pesoTexto(peso));
    // Disabled even for a weight of 0: the button reads again, the pop-up types.
    (saida ? mnu_ler_sai : mnu_ler_ent)->setEnabled(false);
    (saida ? mnu_lan_sai : mnu_lan_ent)->setEnabled(false);
    // Runs last so the net weight is worked out from the value just stored.
    refresha_pesoliquido();
}

void TfMovMod1::mnu_lan_entClick()
{
    lancaPeso(false);
}

void TfMovMod1::mnu_lan_saiClick()
{
    lancaPeso(true);
}

void TfMovMod1::lancaPeso(bool saida)
{
    const auto texto = prompts().inputBox(saida ? QStringLiteral("LANÇAR PESO MANUALMENTE - SAÍDA")
                                                : QStringLiteral("LANÇAR PESO MANUALMENTE - ENTRADA"),
                                          QStringLiteral("Peso (kg):"), QString());
    // A cancelled prompt returns no text and changes nothing.
    if (!texto)
        return;
    // A whole weight of zero or more, grouped or not ("12.500"); a sign, a
    // fraction or "1.5" is no weight.
    const std::optional<qint64> peso = lePesoDigitado(*texto);
    if (!peso) {
        messageLine()->showError(QStringLiteral("PESO INVÁLIDO"));
        return;
    }
    tomaPeso(saida, static_cast<double>(*peso));
    // A typed weight shows as a plain number, 0 included.
    (saida ? btn_ler_sai : btn_ler_ent)->setText(QString::number(*peso));
}

void TfMovMod1::mnu_zera_peso_entClick()
{
    zeraPeso(false);
}

void TfMovMod1::mnu_zera_peso_saiClick()
{
    zeraPeso(true);
}

// Reverses tomaPeso: back to 0 and "Ler", with the side's read and type items enabled again.
void TfMovMod1::zeraPeso(bool saida)
{
    (saida ? peso_saida : peso_entrada) = 0;
    (saida ? btn_ler_sai : btn_ler_ent)->setText(QStringLiteral("Ler"));
    (saida ? mnu_ler_sai : mnu_ler_ent)->setEnabled(true);
    (saida ? mnu_lan_sai : mnu_lan_ent)->setEnabled(true);
    refresha_pesoliquido();
}

// Exactly one of the two actions is shown: zeroing for a nonzero weight, typing otherwise, so a
// side that holds a typed 0 offers typing again.
QMenu* TfMovMod1::preparaPopupPeso(bool saida)
{
    const bool tem = (saida ? peso_saida : peso_entrada) != 0;
    QAction* zera = saida ? mnu_zera_peso_sai : mnu_zera_peso_ent;
    QAction* lanca = saida ? mnu_lanca_peso_sai : mnu_lanca_peso_ent;
    zera->setEnabled(tem);
    zera->setVisible(tem);
    lanca->setEnabled(!tem);
    lanca->setVisible(!tem);
    return saida ? ppm_peso_sai : ppm_peso_ent;
}

// Any other mode leaves the net weight untouched.
void TfMovMod1::refresha_pesoliquido()
{
    // The net weight of scale mode is the weight change's own rule.
    if (modo_lan_mov == 1)
        ed_QT_PESO_ENTRADAChange();
}
