#include "reports/u_fparamrelm1.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "reports/client_filter_picker.h"
#include "ui/date_edit.h"
#include "ui/icons.h"
#include "ui/key_filter_binding.h"
#include "ui/message_line.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Fixed width and maximum height in pixels; askReportParameters applies both before the dialog
// opens.
constexpr int kLargura = 298;
constexpr int kAltura = 277;

} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the system buttons, so
// the dialog closes through Confirmar or Cancelar, or through Escape, which QDialog maps to
// reject.
TfParamRelM1::TfParamRelM1(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fParamRelM1"));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidgetResizable(true);
    auto* conteudo = new QWidget(scroll);

    auto* lblInicial = new QLabel(QStringLiteral("Data &inicial:"), conteudo);
    ed_dataInicial = new DateEdit(conteudo);
    ed_dataInicial->setObjectName(QStringLiteral("ed_dataInicial"));
    // The buddy is the date's line edit, so the label's Alt shortcut puts focus in the text field
    // itself.
    lblInicial->setBuddy(ed_dataInicial->lineEdit());
    auto* lblFinal = new QLabel(QStringLiteral("Data &final:"), conteudo);
    ed_dataFinal = new DateEdit(conteudo);
    ed_dataFinal->setObjectName(QStringLiteral("ed_dataFinal"));
    lblFinal->setBuddy(ed_dataFinal->lineEdit());
    installKeyFilter(ed_dataInicial);
    installKeyFilter(ed_dataFinal);

    auto* lblClientes = new QLabel(QStringLiteral("Clientes:"), conteudo);
    rb_all = new QRadioButton(QStringLiteral("&Todos"), conteudo);
    rb_all->setObjectName(QStringLiteral("rb_all"));
    rb_all->setChecked(true);
    rb_filter = new QRadioButton(QStringLiteral("Fi&ltrar"), conteudo);
    rb_filter->setObjectName(QStringLiteral("rb_filter"));
    lb_clis = new QListWidget(conteudo);
    lb_clis->setObjectName(QStringLiteral("lb_clis"));
    btn_addcli = new QPushButton(QStringLiteral("I&ncluir"), conteudo);
    btn_addcli->setObjectName(QStringLiteral("btn_addcli"));
    // Not auto-default, so Enter goes to Confirmar even while Incluir has focus.
    btn_addcli->setAutoDefault(false);

    auto* grade = new QGridLayout(conteudo);
    grade->addWidget(lblInicial, 0, 0);
    grade->addWidget(ed_dataInicial, 0, 1);
    grade->addWidget(lblFinal, 1, 0);
    grade->addWidget(ed_dataFinal, 1, 1);
    grade->addWidget(lblClientes, 2, 0, 1, 2);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rb_all);
    radios->addWidget(rb_filter);
    radios->addStretch();
    grade->addLayout(radios, 3, 0, 1, 2);
    grade->addWidget(lb_clis, 4, 0, 1, 2);
    grade->addWidget(btn_addcli, 5, 1, Qt::AlignRight);
    // Only the client list grows when the dialog is given more height.
    grade->setRowStretch(4, 1);
    scroll->setWidget(conteudo);

    lbl_msg = new QLabel(this);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    m_msg = new MessageLine(lbl_msg, Timer1, this);
    btn_GravaCli = new QPushButton(Icons::general(16), QStringLiteral("Confirm&ar"), this);
    btn_GravaCli->setObjectName(QStringLiteral("btn_GravaCli"));
    // As the default button, Confirmar runs btn_GravaCliClick when Enter is pressed in a date
    // field.
    btn_GravaCli->setDefault(true);
    btn_Cancela = new QPushButton(Icons::general(94), QStringLiteral("Cancela&r"), this);
    btn_Cancela->setObjectName(QStringLiteral("btn_Cancela"));
    btn_Cancela->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btn_GravaCli);
    botoes->addWidget(btn_Cancela);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(scroll, 1);
    layout->addWidget(lbl_msg);
    layout->addLayout(botoes);

    // The client list reads the database: its failures show on the message line.
    const auto guarda = [this](void (TfParamRelM1::*handler)()) {
        // The inner lambdas capture handler by value because guarda's own frame is gone by the
        // time a slot fires. One guard covers all three database-reaching handlers.
        return [this, handler] { runShowingErrorsOn(*m_msg, [this, handler] { (this->*handler)(); }); };
    };
    connect(rb_all, &QRadioButton::clicked, this, guarda(&TfParamRelM1::chanja));
    connect(rb_filter, &QRadioButton::clicked, this, guarda(&TfParamRelM1::chanja));
    connect(btn_addcli, &QPushButton::clicked, this, guarda(&TfParamRelM1::btn_addcliClick));
    connect(btn_GravaCli, &QPushButton::clicked, this, guarda(&TfParamRelM1::btn_GravaCliClick));
    // Cancelar is left unguarded: reject reads nothing from the database and leaves confirmou
    // false.
    connect(btn_Cancela, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

// Puts the dialog in its every-client state: the list is empty, and the list box and Incluir are
// hidden and disabled.
void TfParamRelM1::FormCreate()
{
    m_msg->clear();
    lista_clis.clear();
    lb_clis->setVisible(false);
    lb_clis->setEnabled(false);
    btn_addcli->setVisible(false);
    btn_addcli->setEnabled(false);
}

// Used by the validation failures of Confirmar; after the error is shown, the label's font is
// switched to bold.
void TfParamRelM1::showBoldError(const QString& text)
{
    m_msg->showError(text);
    QFont font = lbl_msg->font();
    font.setBold(true);
    lbl_msg->setFont(font);
}

void TfParamRelM1::chanja()
{
    const bool filtra = rb_filter->isChecked();
    lb_clis->setVisible(filtra);
    lb_clis->setEnabled(filtra);
    btn_addcli->setVisible(filtra);
    btn_addcli->setEnabled(filtra);
    if (!filtra)
        lista_clis.clear();
    else
        btn_addcliClick();
}

// Any outcome other than Chosen or Unavailable, such as a closed search, leaves the list untouched
// and shows nothing.
void TfParamRelM1::btn_addcliClick()
{
    const ClientPick escolha = pickFilterClient(this);
    if (escolha.outcome == ClientPick::Unavailable) {
        m_msg->showError(QStringLiteral("PESQUISA DE CLIENTES AINDA NÃO DISPONÍVEL"));
        return;
    }
    if (escolha.outcome != ClientPick::Chosen)
        return;
    // No duplicate test: the list box shows a client once however often it is chosen.
    lista_clis.append(escolha.id);
    // The whole list box is rebuilt from the database after each addition.
    load_clis();
}

// Returning on an empty list skips the database entirely and never builds an empty IN () clause.
// Rows appear in the order the query returns them, not the order the clients were added.
void TfParamRelM1::load_clis()
{
    lb_clis->clear();
    if (lista_clis.isEmpty())
        return;
    DmBracket bracket(*dm);
    fb::Query& q = dm->MySQL1;
    q.setSql(QStringLiteral("SELECT C.ID_CLIFOR AS IDCLI, COALESCE(C.NM_CLIFOR_PREF, C.NM_CLIFOR) AS NMCLI "
                            "FROM CLIFOR C WHERE C.ID_CLIFOR IN (")
             + clientIdsText(lista_clis) + QStringLiteral(");"));
    q.open();
    while (!q.eof()) {
        // Each row is the id padded with zeros to five digits, then the preferred name, or
        // NM_CLIFOR when the preferred name is null. For example, id 42 named ACME shows as "00042
        // ACME".
        lb_clis->addItem(QStringLiteral("%1 %2")
                             .arg(q.fieldByName(QStringLiteral("IDCLI")).asInteger(), 5, 10, QLatin1Char('0'))
                             .arg(q.fieldByName(QStringLiteral("NMCLI")).asString()));
        q.next();
    }
    q.close();
    dm->tr1.commit();
}

void TfParamRelM1::btn_GravaCliClick()
{
    // A date that cannot be read would select nothing and still be reported
    // as made: the period must be read whole before the dialog closes.
    for (DateEdit* data : {ed_dataInicial, ed_dataFinal}) {
        // The start date is checked first, so when both dates are unreadable only the initial-date
        // message appears and focus goes to that field.
        if (!data->date().isValid()) {
            showBoldError(data == ed_dataInicial ? QStringLiteral("DATA INICIAL INVÁLIDA")
                                                 : QStringLiteral("DATA FINAL INVÁLIDA"));
            data->lineEdit()->setFocus();
            return;
        }
    }
    // A period that ends before it starts selects nothing and would still
    // be reported, as an empty report of an impossible period.
    if (ed_dataInicial->date() > ed_dataFinal->date()) {
        showBoldError(QStringLiteral("DATA INICIAL POSTERIOR À DATA FINAL"));
        ed_dataInicial->lineEdit()->setFocus();
        return;
    }
    if (rb_all->isChecked() || !lista_clis.isEmpty()) {
        confirmou = true;
        accept();
        return;
    }
    showBoldError(QStringLiteral("INFORME CLIENTE(S) PARA FILTRO"));
}

std::optional<ReportParameters> askReportParameters(QWidget* catalogue, const QString& caption)
{
    // The dialog lives on this stack frame, so its fields are read after exec returns and before
    // it is destroyed.
    TfParamRelM1 dialogo(catalogue);
    dialogo.setWindowTitle(caption);
    // Without a catalogue the dialog keeps its default position. With one, it sits 10 pixels to
    // the right of the catalogue with the top edges aligned.
    if (catalogue)
        dialogo.move(catalogue->x() + catalogue->width() + 10, catalogue->y());
    dialogo.setFixedWidth(kLargura);
    dialogo.setMaximumHeight(kAltura);
    dialogo.resize(kLargura, kAltura);
    const QDate hoje = QDate::currentDate();
    dialogo.ed_dataInicial->setDate(hoje);
    dialogo.ed_dataFinal->setDate(hoje);
    // Only btn_GravaCliClick sets confirmou to true, so closing by Cancelar or Escape yields
    // nullopt.
    dialogo.confirmou = false;
    dialogo.exec();
    if (!dialogo.confirmou)
        return std::nullopt;
    // The period is taken from the two date fields as they stand at close, start first.
    return ReportParameters{{dialogo.ed_dataInicial->date(), dialogo.ed_dataFinal->date()}, dialogo.lista_clis};
}
