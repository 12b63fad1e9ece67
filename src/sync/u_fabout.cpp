/*
 * Builds the read-only about dialog: the constructor creates the six value labels and the two
 * buttons, arranges them as a product header, a licence panel, a maker footer and a button row,
 * and wires the buttons. FormCreate then fills the value labels from one le_sobre read and fixes
 * the size. It runs last because the height it fixes is taken from the filled layout.
 */
#include "sync/u_fabout.h"

#include "sync/about_info.h"
#include "sync/release_history.h"
#include "ui/hourglass.h"
#include "ui/icons.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The two pictures, from the shared image list: a load for the product, a
// house for its maker.
constexpr int kFiguraProduto = Icons::General::classesCarga;
constexpr int kFiguraFabricante = 88;

// name may be null, and then the label keeps an empty object name.
QLabel* rotulo(QWidget* owner, const char* name, const QString& text = QString())
{
    auto* label = new QLabel(text, owner);
    if (name)
        label->setObjectName(QLatin1String(name));
    // Names come from the database and the INI file: plain text only.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* figura(QWidget* owner, int icone, int tamanho)
{
    auto* label = new QLabel(owner);
    // The icon is rendered square, tamanho pixels a side: 48 for the product, 32 for the maker.
    label->setPixmap(Icons::general(icone).pixmap(tamanho, tamanho));
    return label;
}

QLabel* titulo(QWidget* owner, const QString& text, int pontos)
{
    QLabel* label = rotulo(owner, nullptr, text);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(pontos);
    label->setFont(f);
    return label;
}

} // namespace

TfAbout::TfAbout(Tdm& dm, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("Sobre o Sistema"));

    lbl_versao = rotulo(this, "lbl_versao");
    lbl_id_licenciada = rotulo(this, "lbl_id_licenciada");
    lbl_licenciada = rotulo(this, "lbl_licenciada");
    lbl_id_unidade = rotulo(this, "lbl_id_unidade");
    lbl_unidade = rotulo(this, "lbl_unidade");
    lbl_estacao = rotulo(this, "lbl_estacao");
    btn_historico = new QPushButton(QStringLiteral("Histórico de atualizações"), this);
    btn_historico->setObjectName(QStringLiteral("btn_historico"));
    // Not auto-default, so pressing Enter in the dialog does not open the release-history page.
    btn_historico->setAutoDefault(false);
    btn_Close = new QPushButton(QStringLiteral("Fecha&r"), this);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));

    // The product.
    auto* produto = new QVBoxLayout;
    produto->addWidget(titulo(this, QStringLiteral("VORT QLX"), 16));
    produto->addWidget(rotulo(this, nullptr, QStringLiteral("Módulo: QLEX")));
    produto->addWidget(titulo(this, QStringLiteral("GESTÃO MOVIMENTAÇÃO DE VEÍCULOS"), 9));
    produto->addWidget(lbl_versao);
    auto* topo = new QHBoxLayout;
    topo->addWidget(figura(this, kFiguraProduto, 48), 0, Qt::AlignTop);
    topo->addLayout(produto, 1);

    // Whom the installation belongs to.
    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pn_licenca"));
    painel->setFrameShape(QFrame::StyledPanel);
    // Three columns: captions, identifiers, names. Row 1 holds the unit's identifier and name,
    // with no caption of its own, under the licensee's; the station's name spans both right-hand
    // columns.
    auto* grade = new QGridLayout(painel);
    grade->addWidget(rotulo(painel, nullptr, QStringLiteral("Licenciada:")), 0, 0);
    grade->addWidget(lbl_id_licenciada, 0, 1);
    grade->addWidget(lbl_licenciada, 0, 2);
    grade->addWidget(lbl_id_unidade, 1, 1);
    grade->addWidget(lbl_unidade, 1, 2);
    grade->addWidget(rotulo(painel, nullptr, QStringLiteral("Estação:")), 2, 0);
    grade->addWidget(lbl_estacao, 2, 1, 1, 2);
    // The name column takes all spare width, so the identifier column stays narrow.
    grade->setColumnStretch(2, 1);

    // The maker.
    auto* fabricante = new QVBoxLayout;
    fabricante->addWidget(titulo(this, QStringLiteral("VORT Sistemas"), 9));
    fabricante->addWidget(rotulo(this, nullptr, QStringLiteral("www.vortqlx.com.br")));
    fabricante->addWidget(rotulo(this, nullptr, QStringLiteral("São Paulo - SP")));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(figura(this, kFiguraFabricante, 32), 0, Qt::AlignTop);
    rodape->addLayout(fabricante, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btn_historico);
    botoes->addStretch();
    botoes->addWidget(btn_Close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(painel);
    layout->addLayout(rodape);
    layout->addLayout(botoes);

    connect(btn_Close, &QPushButton::clicked, this, &QDialog::close);
    connect(btn_historico, &QPushButton::clicked, this, [] { runGuarded([] { abre_historico(); }); });

    FormCreate(dm);
}

void TfAbout::FormCreate(Tdm& dm)
{
    // One call to le_sobre feeds all six labels; nothing refreshes them while the dialog stays
    // open.
    const SobreTextos t = le_sobre(dm);
    lbl_versao->setText(t.versao);
    lbl_id_licenciada->setText(t.idLicenciada);
    lbl_licenciada->setText(t.licenciada);
    lbl_id_unidade->setText(t.idUnidade);
    lbl_unidade->setText(t.unidade);
    lbl_estacao->setText(t.estacao);
    // Width fixed at 420 pixels, height taken from the layout's size hint after the labels hold
    // their texts; the user cannot resize the box.
    setFixedSize(420, sizeHint().height());
}
