/*
 * Runs the version-check dialog: the constructor builds every widget and FormCreate hides all but
 * the checking message. Once the window is shown, FormActivate asks, a single time, through
 * load_infos. load_infos shows the installed version, gets a SituacaoVersao from pesquisa_versao
 * and hands it to aplica, which reveals labels and buttons by its state. The update button starts
 * the updater and ends the program whatever the outcome.
 */
#include "sync/u_fupdatev.h"
#include "core/timings.h"

#include "core/program_end.h"
#include "core/prompts.h"
#include "core/vinfo.h"
#include "sync/release_history.h"
#include "sync/updater.h"
#include "ui/hourglass.h"
#include "ui/icons.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window's starting title doubles as a flag: FormActivate acts only while the title is still
// this one.
constexpr char kCaptionDesign[] = "VERIFICAR";
constexpr int kAlerta = 6; // dialog-warning of the shared image list

QLabel* rotulo(QWidget* owner, const char* name, const QString& text)
{
    auto* label = new QLabel(text, owner);
    label->setObjectName(QLatin1String(name));
    // What the web service says is shown as it stands, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* botao(QWidget* owner, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, owner);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// QLabel draws its text in the WindowText role, so changing that role recolours the text.
void pinta(QLabel* label, const QColor& cor)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, cor);
    label->setPalette(p);
}

void negrito(QLabel* label, bool sim)
{
    QFont f = label->font();
    f.setBold(sim);
    label->setFont(f);
}

} // namespace

TfUpdateV::TfUpdateV(Tdm& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fUpdateV"));
    setWindowTitle(QLatin1String(kCaptionDesign));

    Label1 = rotulo(this, "Label1", QStringLiteral("Verificando atualizações disponíveis ..."));
    Label1->setWordWrap(true);
    img_alert = rotulo(this, "img_alert", QString());
    img_alert->setPixmap(Icons::general(kAlerta).pixmap(32, 32));
    lbl_alert = rotulo(this, "lbl_alert", QStringLiteral("ERRO!"));
    pinta(lbl_alert, Qt::red);
    negrito(lbl_alert, true);
    Label2 = rotulo(this, "Label2", QStringLiteral("Versão instalada: "));
    Label4 = rotulo(this, "Label4", QString());
    Label3 = rotulo(this, "Label3", QStringLiteral("Versão atual:"));
    Label5 = rotulo(this, "Label5", QString());
    btn_Atualizar = botao(this, "btn_Atualizar", QStringLiteral("&Atualizar agora!"));
    btn_Close = botao(this, "btn_Close", QStringLiteral("Atualiza&r depois"));
    btn_ver_histrelease = botao(this, "btn_ver_histrelease", QStringLiteral("histórico"));
    btn_ver_histrelease->setToolTip(QStringLiteral(" Acessa a página web que mostra o histórico de atualizações "));

    auto* alerta = new QHBoxLayout;
    alerta->addWidget(img_alert);
    alerta->addWidget(lbl_alert);
    alerta->addWidget(Label1, 1);

    auto* versoes = new QGridLayout;
    versoes->addWidget(Label2, 0, 0);
    versoes->addWidget(Label4, 0, 1);
    versoes->addWidget(Label3, 1, 0);
    versoes->addWidget(Label5, 1, 1);
    versoes->setColumnStretch(1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btn_ver_histrelease);
    botoes->addStretch();
    botoes->addWidget(btn_Atualizar);
    botoes->addWidget(btn_Close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alerta);
    layout->addLayout(versoes);
    layout->addStretch();
    layout->addLayout(botoes);

    connect(btn_Atualizar, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_AtualizarClick(); }); });
    connect(btn_Close, &QPushButton::clicked, this, &TfUpdateV::btn_CloseClick);
    connect(btn_ver_histrelease, &QPushButton::clicked, this,
            [this] { runGuarded([this] { btn_ver_histreleaseClick(); }); });

    FormCreate();
}

void TfUpdateV::FormCreate()
{
    // Hidden until aplica knows the state: the alert, both version lines and the update button.
    for (QWidget* w : {static_cast<QWidget*>(img_alert), static_cast<QWidget*>(lbl_alert),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label5), static_cast<QWidget*>(btn_Atualizar)})
        w->setVisible(false);
    // Disabled as well as hidden; only aplica, on a newer version, enables it.
    btn_Atualizar->setEnabled(false);
    // Fixed at the design size: hidden texts that show later must not make
    // the window grow under the user's pointer.
    setFixedSize(440, 190);
}

void TfUpdateV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the window is on the screen, so the user sees it while it asks.
    QTimer::singleShot(0, this, [this] { runGuarded([this] { FormActivate(); }); });
}

void TfUpdateV::FormActivate()
{
    // Any later showing finds the changed title and returns, so the service is asked once per
    // window, not on each show.
    if (windowTitle() != QLatin1String(kCaptionDesign))
        return;
    setWindowTitle(QStringLiteral("PESQUISAR ATUALIZAÇÃO"));
    load_infos();
}

void TfUpdateV::mostraAlerta()
{
    img_alert->setVisible(true);
    lbl_alert->setVisible(true);
}

void TfUpdateV::load_infos()
{
    SituacaoVersao situacao;
    {
        // The hourglass covers only the query and the repaint; it is gone by the time an error box
        // opens.
        HourglassGuard hourglass;
        Label4->setText(versao_exibida());
        Label2->setVisible(true);
        Label4->setVisible(true);
        situacao = pesquisa_versao(m_dm, versao_compacta());
        aplica(situacao);
        // Draws aplica's changes at once, before the hourglass is lifted and any error box opens.
        repaint();
    }
    // A reply that cannot be read leaves the window as it was, checking.
    if (!situacao.falha.isEmpty())
        prompts().showError(situacao.falha);
}

void TfUpdateV::aplica(const SituacaoVersao& s)
{
    m_estado = s.estado;
    // Each early state returns after its own changes; only Atual and NovaVersao reach the common
    // block that shows both versions.
    switch (s.estado) {
    case EstadoVersao::Verificando:
        return;
    case EstadoVersao::SemConexao:
        mostraAlerta();
        Label1->setText(s.mensagem);
        btn_ver_histrelease->setEnabled(false);
        btn_ver_histrelease->setVisible(false);
        return;
    // No reply: only the message changes and the close button loses its "later" wording; no alert
    // appears.
    case EstadoVersao::SemResposta:
        Label1->setText(s.mensagem);
        btn_Close->setText(QStringLiteral("fecha&r"));
        return;
    case EstadoVersao::Recusada:
        mostraAlerta();
        Label1->setText(s.mensagem);
        return;
    case EstadoVersao::Atual:
    case EstadoVersao::NovaVersao:
        break;
    }
    const bool nova = s.estado == EstadoVersao::NovaVersao;
    Label5->setText(s.versaoAtual);
    Label3->setVisible(true);
    Label5->setVisible(true);
    img_alert->setVisible(false);
    lbl_alert->setVisible(false);
    Label1->setText(s.mensagem);
    // A newer version shows the installed line in red and the current one in bold; an up-to-date
    // one sets black and regular, so the look follows the latest state.
    pinta(Label2, nova ? Qt::red : Qt::black);
    pinta(Label4, nova ? Qt::red : Qt::black);
    negrito(Label3, nova);
    negrito(Label5, nova);
    btn_Atualizar->setVisible(nova);
    btn_Atualizar->setEnabled(nova);
    // Both texts keep Alt+R as the close button's shortcut.
    if (!nova)
        btn_Close->setText(QStringLiteral("fecha&r"));
}

void TfUpdateV::btn_AtualizarClick()
{
    // Both buttons go first, so a second click cannot start the updater twice.
    for (QPushButton* b : {btn_Atualizar, btn_Close}) {
        b->setEnabled(false);
        b->setVisible(false);
    }
    // The sleep below blocks this thread, so pending events are handled and the window painted
    // first; otherwise the buttons would still show during the wait.
    QCoreApplication::processEvents();
    repaint();
    // The wait lets the user see the window change before the program goes.
    QThread::msleep(timings().updaterPauseMs);
    // The program ends either way: a failed start is told, and the user
    // starts the program again rather than going on with a half-done update.
    if (!inicia_atualizador())
        prompts().showMessage(QStringLiteral("Houve um erro na atualizaçãoo. Por favor, tente novamente mais tarde.")
                              + QStringLiteral("\n\n")
                              + QStringLiteral("Se persistir o problema, entre em contato com o desenvolvedor."));
    // Reached whether or not the updater started; the exit code is 0 in both cases.
    requestProgramEnd(0);
}

void TfUpdateV::btn_ver_histreleaseClick()
{
    abre_historico();
}
