// The contact rows of the client editor: phones, e-mail addresses and postal
// addresses, made at run time, named by their row number, laid out in their
// columns and hidden (never destroyed) when deleted.
#include "registers/client_editor.h"

#include "ui/edit_width.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/key_filter_binding.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Height of a phone or e-mail row and the step between rows in their columns: dispoeColuna puts
// the k-th visible row at k times this, and redimensiona_contatos sizes both columns by it.
constexpr int kAlturaTel = 26;
// Height of an address row, which holds two lines of edits at y 0 and y 26; it is used for the
// address column the same way kAlturaTel is used for phones and e-mails.
constexpr int kAlturaEnde = 54;
// The design's widths of the phone column, its phone edit and the postal
// code edit. The two edits grow to the largest number their masks take in
// the editor's font; the phone column takes that room from the e-mail
// column beside it, whose addresses are texts that scroll in their edit.
constexpr int kLarguraTel = 236;
constexpr int kLarguraFone = 112;
constexpr int kLarguraCep = 76;

// Builds the object names that tie a row's widgets to its index in fones, mails or endes, for
// example "pnTel_" and 3 give "pnTel_3"; the lookups below find rows only through these names.
QString nome(const QString& prefixo, int n)
{
    return prefixo + QString::number(n);
}

// How much wider than the design an edit of the editor must be to show
// `maior` whole.
int acrescimo(const QWidget& editor, int larguraForm, const QString& maior)
{
    // A throwaway edit carrying the editor's font is measured instead of a live one, so the result
    // depends only on the font and the text.
    QLineEdit sonda;
    sonda.setFont(editor.font());
    // Clamped at zero, so a font whose text fits the design never shrinks an edit: a measured 130
    // against 112 gives 18, a measured 100 gives 0.
    return std::max(0, lineEditWidthFor(sonda, maior) - larguraForm);
}

// Recomputed by each caller rather than stored, so padd_tel, padd_mail and redimensiona_contatos
// all use the same extra width for the current font.
int acrescimoFone(const QWidget& editor)
{
    return acrescimo(editor, kLarguraFone, LargestText::phone);
}

} // namespace

// Searches recursively under the editor for the name nome builds and returns null when no edit has
// it.
QLineEdit* ClientEditor::edit(const QString& prefixo, int n) const
{
    return findChild<QLineEdit*>(nome(prefixo, n));
}

// Returns the widget with that name, or null when there is none; deleted rows are still found
// because they are only hidden.
QWidget* ClientEditor::painel(const QString& prefixo, int n) const
{
    return findChild<QWidget*>(nome(prefixo, n));
}

// Makes an empty row of the given size under coluna with its 16-pixel icon at the left edge;
// callers place their edits from x 20 on, past the icon, and show the row themselves.
QWidget* ClientEditor::novaLinha(QWidget* coluna, const QString& prefixo, int n, int largura, int altura, int icone)
{
    auto* linha = new QWidget(coluna);
    linha->setObjectName(nome(prefixo, n));
    linha->resize(largura, altura);
    auto* ico = new QLabel(linha);
    // The icon's name is the prefix up to its first underscore with "pn" turned into "ico", then
    // an underscore and the number: "pnTel_" and 0 give "icoTel_0".
    ico->setObjectName(nome(prefixo.left(prefixo.indexOf(u'_')).replace(QStringLiteral("pn"), QStringLiteral("ico"))
                                + u'_',
                            n));
    ico->setPixmap(Icons::general(icone).pixmap(16, 16));
    ico->setGeometry(0, 3, 16, 16);
    return linha;
}

QLineEdit* ClientEditor::novaEdicao(QWidget* linha, const QString& prefixo, int n, QRect onde, const QString& textoDica,
                                    const QString& dica, const QString& texto)
{
    auto* e = new QLineEdit(linha);
    e->setObjectName(nome(prefixo, n));
    // The height is fixed at 23 whatever onde holds, so only its x, y and width are used.
    e->setGeometry(onde.x(), onde.y(), onde.width(), 23);
    e->setPlaceholderText(textoDica);
    e->setToolTip(dica);
    e->setText(texto);
    // With the cursor at 0, a text longer than the edit shows its start rather than its end.
    e->setCursorPosition(0);
    // A read-only editor still makes every edit, only disabled, so the rows show the same data
    // either way.
    e->setEnabled(!somenteLeitura);
    e->installEventFilter(this);
    return e;
}

QToolButton* ClientEditor::novoBotao(QWidget* linha, const QString& barra, const QString& nomeBotao, int n, QRect onde,
                                     int icone, const QString& dica)
{
    // Each button gets a toolbar of its own, named with the row number, and that toolbar takes the
    // given geometry.
    auto* tb = new QToolBar(linha);
    tb->setObjectName(nome(barra, n));
    tb->setIconSize(QSize(16, 16));
    tb->setGeometry(onde);
    auto* b = new QToolButton(tb);
    b->setObjectName(nome(nomeBotao, n));
    b->setIcon(Icons::general(icone));
    b->setToolTip(dica);
    b->setAutoRaise(true);
    // The row number is also kept on the button as its "tag" property; the callers' click handlers
    // capture it separately.
    b->setProperty("tag", n);
    tb->addWidget(b);
    return b;
}

void ClientEditor::padd_tel(int id, const QString& numero, const QString& marcador, bool emUso, bool extra)
{
    // The row's number is the index the entry is about to take in fones; entries are never removed
    // from the list, so names, indices and the n captured by the delete handler stay in step.
    const int n = static_cast<int>(fones.size());
    fones.append({id, numero, marcador, emUso, extra});
    // The phone edit and its row grow by x, and the marker and delete button move right by x: with
    // x of 18 the edit spans 20 to 150 and the marker starts at 154.
    const int x = acrescimoFone(*this);
    QWidget* linha = novaLinha(pnTel, QStringLiteral("pnTel_"), n, kLarguraTel + x, kAlturaTel, 86);
    QLineEdit* tel = novaEdicao(linha, QStringLiteral("ed_NR_TELEFONE_"), n, QRect(20, 0, kLarguraFone + x, 23),
                                QStringLiteral("nº telefone"), QString(), numero);
    installKeyFilter(tel, KeyMask::Telefone);
    QLineEdit* rotulo = novaEdicao(linha, QStringLiteral("ed_DS_MARCADOR_"), n, QRect(136 + x, 0, 62, 23),
                                   QStringLiteral("marcador"), QString(), marcador);
    guardaNaColuna(tel, "CLIFOR_FONE", "NR_TELEFONE", QStringLiteral("Telefone"));
    guardaNaColuna(rotulo, "CLIFOR_FONE", "DS_MARCADOR", QStringLiteral("Marcador do telefone"));
    // Delete buttons are made only when the editor is editable, so a read-only row cannot be
    // removed.
    if (!somenteLeitura) {
        QToolButton* del = novoBotao(linha, QStringLiteral("tb_tel_"), QStringLiteral("btn_del_tel_"), n,
                                     QRect(202 + x, 0, 28, 24), 38, QStringLiteral(" Clique para excluir este telefone "));
        connect(del, &QToolButton::clicked, this, [this, n] { aperta_del_tel(n); });
    }
    // Shown once its controls are in: children added to a shown widget stay hidden.
    linha->show();
    // Only the row's place is set here; the column heights are left alone, so callers run
    // redimensiona_contatos after adding.
    dispoeTelefones();
}

void ClientEditor::padd_mail(int id, const QString& email, const QString& marcador, bool emUso, bool extra)
{
    const int n = static_cast<int>(mails.size());
    mails.append({id, email, marcador, emUso, extra});
    const int x = acrescimoFone(*this);
    // The e-mail row shrinks by the x the phone column grows by, keeping the two side by side at
    // one total width: with x of 18 the row is 294 wide, the address edit 174 and the marker
    // starts at 198.
    QWidget* linha = novaLinha(pnMail, QStringLiteral("pnMail_"), n, 312 - x, kAlturaTel, 87);
    QLineEdit* endereco = novaEdicao(linha, QStringLiteral("ed_DS_EMAIL_"), n, QRect(20, 0, 192 - x, 23),
                                     QStringLiteral("email"), QStringLiteral(" Email para contato "), email);
    QLineEdit* rotulo = novaEdicao(linha, QStringLiteral("ed_DS_MARCADOR_MAIL_"), n, QRect(216 - x, 0, 62, 23),
                                   QStringLiteral("marcador"), QString(), marcador);
    guardaNaColuna(endereco, "CLIFOR_MAIL", "DS_EMAIL", QStringLiteral("Email"));
    guardaNaColuna(rotulo, "CLIFOR_MAIL", "DS_MARCADOR", QStringLiteral("Marcador do email"));
    if (!somenteLeitura) {
        QToolButton* del = novoBotao(linha, QStringLiteral("tb_mail_"), QStringLiteral("btn_del_mail_"), n,
                                     QRect(280 - x, 0, 28, 24), 38, QStringLiteral(" Clique para excluir este email "));
        connect(del, &QToolButton::clicked, this, [this, n] { aperta_del_mail(n); });
    }
    linha->show();
    dispoeEmails();
}

void ClientEditor::padd_ende(int id, const QString& cep, const QString& logradouro, const QString& nro,
                             const QString& complemento, const QString& bairro, const QString& cidadeUf,
                             const QString& marcador, bool emUso, bool extra)
{
    // Filling the city edit of a new row must not start a city search.
    buscaCidadeLigada = false;
    const int n = static_cast<int>(endes.size());
    endes.append({id, 0, cep, marcador, emUso, extra});
    QWidget* linha = novaLinha(pnEnde, QStringLiteral("pnEnde_"), n, 536, kAlturaEnde, 88);
    // The street gives the postal code the room it needs.
    const int y = acrescimo(*this, kLarguraCep, LargestText::cep);
    QLineEdit* edCep = novaEdicao(linha, QStringLiteral("ed_DS_CEP_"), n, QRect(20, 0, kLarguraCep + y, 23),
                                  QStringLiteral("CEP"),
                                  QStringLiteral(" Informe o CEP para o endereço (formato: 99999-999) "), cep);
    installKeyFilter(edCep, KeyMask::Cep);
    guardaNaColuna(edCep, "CLIFOR_ENDERECO", "DS_CEP", QStringLiteral("CEP"));
    guardaNaColuna(novaEdicao(linha, QStringLiteral("ed_DS_LOGRADOURO_"), n, QRect(129 + y, 0, 212 - y, 23),
                              QStringLiteral("logradouro"),
                              QStringLiteral(" Informe o nome do LOGRADOURO (ex: Rua das Acácias) "), logradouro),
                   "CLIFOR_ENDERECO", "DS_LOGRADOURO", QStringLiteral("Logradouro"));
    guardaNaColuna(novaEdicao(linha, QStringLiteral("ed_DS_NRO_"), n, QRect(344, 0, 45, 23), QStringLiteral("nº"),
                              QStringLiteral(" Informe o NÚMERO do endereço "), nro),
                   "CLIFOR_ENDERECO", "DS_NRO", QStringLiteral("Nº do endereço"));
    guardaNaColuna(
        novaEdicao(linha, QStringLiteral("ed_DS_COMPL_"), n, QRect(392, 0, 104, 23), QStringLiteral("complemento"),
                   QStringLiteral(" Informe o COMPLEMENTO para o endereço (Ex: Nº apartamento, bloco, etc) "),
                   complemento),
        "CLIFOR_ENDERECO", "DS_COMPL", QStringLiteral("Complemento"));
    // The second line of the row, at y 26, holds district, city, marker and the delete button.
    guardaNaColuna(novaEdicao(linha, QStringLiteral("ed_DS_BAIRRO_"), n, QRect(20, 26, 153, 23),
                              QStringLiteral("bairro"), QStringLiteral(" Informe o nome do BAIRRO "), bairro),
                   "CLIFOR_ENDERECO", "DS_BAIRRO", QStringLiteral("Bairro"));
    QLineEdit* cidade = novaEdicao(
        linha, QStringLiteral("ed_ID_CIDADE_"), n, QRect(176, 26, 213, 23), QStringLiteral("cidade/uf"),
        QStringLiteral(" Informe o nome da CIDADE e UF (Importante: deve ser utilizado o formato: Nome da Cidade/UF) "),
        cidadeUf);
    cidade->setProperty("tag", n);
    // Connected after novaEdicao has set the text, so the initial text does not reach changeCity
    // through this connection.
    connect(cidade, &QLineEdit::textChanged, this, [this, n] { changeCity(n); });
    guardaNaColuna(novaEdicao(linha, QStringLiteral("ed_DS_MARCADOR_ENDE_"), n, QRect(392, 26, 104, 23),
                              QStringLiteral("marcador"), QString(), marcador),
                   "CLIFOR_ENDERECO", "DS_MARCADOR", QStringLiteral("Marcador do endereço"));
    if (!somenteLeitura) {
        QToolButton* fill = novoBotao(linha, QStringLiteral("tb_fillende_"), QStringLiteral("bt_fillende_"), n,
                                      QRect(100 + y, 0, 26, 24), 93,
                                      QStringLiteral(" Clique para preencher o endereço referente ao CEP informado "));
        // The fill request runs inside runGuarded, with the row number captured at creation.
        connect(fill, &QToolButton::clicked, this, [this, n] { runGuarded([this, n] { fillEndeCEP(n); }); });
        QToolButton* del = novoBotao(linha, QStringLiteral("tb_ende_"), QStringLiteral("btn_del_ende_"), n,
                                     QRect(498, 27, 28, 24), 38, QStringLiteral(" Clique para excluir este endereço "));
        connect(del, &QToolButton::clicked, this, [this, n] { aperta_del_ende(n); });
    }
    linha->show();
    dispoeEnderecos();
    // City searches turn back on only once the row is built and placed.
    buscaCidadeLigada = true;
}

void ClientEditor::btn_add_telbakClick()
{
    // Adds a blank in-use row with id 0, then resizes the columns, which padd_tel itself leaves
    // alone.
    padd_tel(0, QString(), QString(), true, false);
    redimensiona_contatos();
}

void ClientEditor::btn_add_mailClick()
{
    padd_mail(0, QString(), QString(), true, false);
    redimensiona_contatos();
}

void ClientEditor::btn_add_endeClick()
{
    padd_ende(0, QString(), QString(), QString(), QString(), QString(), QString(), QString(), true, false);
    redimensiona_contatos();
}

void ClientEditor::aperta_del_tel(int n)
{
    // Numbers outside the list are ignored.
    if (n < 0 || n >= fones.size())
        return;
    // The entry stays in fones marked not in use and its row is disabled and hidden, not
    // destroyed, so every later row keeps its number and its name.
    fones[n].emUso = false;
    QWidget* p = painel(QStringLiteral("pnTel_"), n);
    p->setEnabled(false);
    p->hide();
    // Laying out again closes the gap the hidden row left, and resizing shrinks the columns to the
    // rows still in use.
    dispoeTelefones();
    redimensiona_contatos();
}

void ClientEditor::aperta_del_mail(int n)
{
    if (n < 0 || n >= mails.size())
        return;
    mails[n].emUso = false;
    QWidget* p = painel(QStringLiteral("pnMail_"), n);
    p->setEnabled(false);
    p->hide();
    dispoeEmails();
    redimensiona_contatos();
}

void ClientEditor::aperta_del_ende(int n)
{
    if (n < 0 || n >= endes.size())
        return;
    endes[n].emUso = false;
    QWidget* p = painel(QStringLiteral("pnEnde_"), n);
    p->setEnabled(false);
    p->hide();
    dispoeEnderecos();
    redimensiona_contatos();
}

// Stacks the in-use rows with no gaps and puts the add toolbar right under the last one; emUso
// needs at least quantas entries. With rows 0, 1 and 2 and row 1 deleted at height 26, row 0 goes
// to 0, row 2 to 26 and the toolbar to 52.
void ClientEditor::dispoeColuna(QWidget* coluna, const QString& prefixo, int quantas, const QList<bool>& emUso,
                                int altura, QToolBar* barra, QToolButton* botao, int imagemVazia)
{
    int k = 0;
    for (int n = 0; n < quantas; ++n) {
        if (!emUso[n])
            continue;
        // Only direct children of the column are searched; a row that is not found is skipped but
        // still counted in k.
        if (QWidget* p = coluna->findChild<QWidget*>(nome(prefixo, n), Qt::FindDirectChildrenOnly))
            p->move(0, k * altura);
        ++k;
    }
    barra->move(0, k * altura);
    barra->resize(barra->sizeHint());
    // The add button shows imagemVazia when no row is in use and icon 92 otherwise, and keeps that
    // choice in its "imagem" property.
    botao->setIcon(Icons::general(k == 0 ? imagemVazia : 92));
    botao->setProperty("imagem", k == 0 ? imagemVazia : 92);
}

void ClientEditor::dispoeTelefones()
{
    // The flags are taken in list order, so flag n belongs to row n.
    QList<bool> uso;
    for (const dados_tel& t : fones)
        uso.append(t.emUso);
    dispoeColuna(pnTel, QStringLiteral("pnTel_"), static_cast<int>(fones.size()), uso, kAlturaTel, tb_btn_add_tel,
                 btn_add_tel, 89);
}

void ClientEditor::dispoeEmails()
{
    QList<bool> uso;
    for (const dados_mail& m : mails)
        uso.append(m.emUso);
    dispoeColuna(pnMail, QStringLiteral("pnMail_"), static_cast<int>(mails.size()), uso, kAlturaTel, tb_btn_add_mail,
                 btn_add_mail, 90);
}

void ClientEditor::dispoeEnderecos()
{
    QList<bool> uso;
    for (const dados_ende& e : endes)
        uso.append(e.emUso);
    dispoeColuna(pnEnde, QStringLiteral("pnEnde_"), static_cast<int>(endes.size()), uso, kAlturaEnde, tb_btn_add_ende,
                 btn_add_ende, 91);
}

// Sizes the contact panels from the in-use rows: three phones, one e-mail and two addresses give 3
// × 26 + 40 = 118 for phones and e-mails, 2 × 54 + 28 = 136 for addresses and 254 in all.
void ClientEditor::redimensiona_contatos()
{
    int t = 0, m = 0, e = 0;
    for (const dados_tel& x : fones)
        t += x.emUso ? 1 : 0;
    for (const dados_mail& x : mails)
        m += x.emUso ? 1 : 0;
    for (const dados_ende& x : endes)
        e += x.emUso ? 1 : 0;
    // Phones and e-mails sit side by side, so both columns take the height of the longer list.
    const int alturaTelMail = qMax(t, m) * kAlturaTel + 40;
    const int alturaEnde = e * kAlturaEnde + 28;
    const int largura = pnContacts->width();
    pnTelMail->setGeometry(0, 0, largura, alturaTelMail);
    // The phone column is as wide as its rows, and the e-mail column takes whatever width of
    // pnContacts remains.
    const int larguraTel = kLarguraTel + acrescimoFone(*this);
    pnTel->setGeometry(0, 0, larguraTel, alturaTelMail);
    pnMail->setGeometry(larguraTel, 0, largura - larguraTel, alturaTelMail);
    pnEnde->setGeometry(0, alturaTelMail, largura, alturaEnde);
    pnContacts->setFixedHeight(alturaTelMail + alturaEnde);
}
