// The new entry's other clients: one picked by name through "Selecionar
// outro", a new one registered on the web service (the stand-in) from the
// picker, and the failures the dialogs show on their message lines.
#include "movements/new_entry_wizard.h"
#include "movements/u_fselcliforroot.h"
#include "movements/u_fut.h"
#include "registers/client_editor.h"
#include "registers/db/register_web_test.h"
#include "registers/u_fcadclim2.h"
#include "registers/u_fselect.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "support/whole_texts.h"
#include "ui/message_line.h"
#include "wizard_hands.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

QString ultimoMovimento(const TestDatabase& db)
{
    return db.scalar(QStringLiteral(
        "SELECT FIRST 1 M.ID_CLIFOR || ' ' || M.ID_VEICULOCLI || ' ' || M.OP_STATUSMOV || ' ' || S.ID_SERVICOCARGA || ' ' "
        "|| CAST(S.QT_MOVTO2 * 100 AS INTEGER) FROM MOVTOCAR M JOIN MOVTOCAR_SERVCAR S ON S.ID_MOVTOCAR_L = M.ID_MOVTOCAR_L "
        "ORDER BY M.ID_MOVTOCAR_L DESC"));
}

// "Selecionar outro" is the last choice under the vehicle's own clients;
// RST-3C45 has one client, so it is the second.
void outroCliente(QWidget* w)
{
    cliente(w, 1);
}

// The client editor as cadastra_novo_cliente opens it from the picker: a
// customer, not a supplier, without the vehicles panel; a man's name is
// typed and stored.
struct EditorVisto {
    QString titulo;
    bool cliente = false;
    bool fornecedor = true;
    bool veiculos = true;
};

void cadastraCliente(QWidget* w, EditorVisto& visto, const QString& nome)
{
    auto* e = qobject_cast<TfCadCliM2*>(w);
    ASSERT_NE(e, nullptr);
    visto.titulo = e->windowTitle();
    visto.cliente = e->chk_Cli->isChecked();
    visto.fornecedor = e->chk_For->isChecked();
    visto.veiculos = e->pn_Veics->isVisible();
    e->rb_Masc->setChecked(true);
    e->ed_NM_CLIFOR->setText(nome);
    // Storing may show boxes of its own: after the hands have let go.
    QTimer::singleShot(0, e, [e] { e->btn_Confirma->click(); });
}

// A station whose web service is the stand-in; the new client is stored there
// first and then in the station's database.
class NewEntryClients : public RegisterWebTest {
protected:
    void SetUp() override
    {
        RegisterWebTest::SetUp();
        id_clifor_novo = 0;
    }

    void TearDown() override
    {
        reviveBanco();
        id_usuario_logado = 0;
        RegisterWebTest::TearDown();
    }

    // The station's database gone from under the program (the file is no
    // longer where the INI file says), and back.
    void mataBanco()
    {
        m_params = dm->Conn.params();
        fb::ConnectParams sumido = m_params;
        sumido.path += QStringLiteral(".sumiu");
        dm->Conn.disconnect();
        dm->Conn.setParams(sumido);
        m_morto = true;
    }

    void reviveBanco()
    {
        if (!m_morto)
            return;
        dm->Conn.disconnect();
        dm->Conn.setParams(m_params);
        m_morto = false;
    }

private:
    fb::ConnectParams m_params;
    bool m_morto = false;
};

// "Selecionar outro" opens the picker; the client is found by typing part of
// the name and taken with Enter, as the operator does it.
TEST_F(NewEntryClients, OtherClientPickedByName)
{
    QString modo;
    ModalHands maos({{QStringLiteral("fSearchPlacas"), [](QWidget* w) { placa(w, "RST-3C45"); }},
               {QStringLiteral("fconfCliente"), outroCliente},
               {QStringLiteral("fSelCliForRoot"),
                [&modo](QWidget* w) {
                    auto* p = static_cast<TfSelCliForRoot*>(w);
                    modo = p->windowTitle();
                    EXPECT_TRUE(p->btn_add->isVisible());
                    EXPECT_FALSE(p->btn_naodef->isVisible());
                    p->ed_CLIFOR_0->setFocus();
                    typeText(p->ed_CLIFOR_0, QStringLiteral("Horizonte"));
                    ASSERT_TRUE(p->tmr_clifor->isActive());
                    fireTimer(p->tmr_clifor);
                    ASSERT_TRUE(p->pnChooseCliFor->isVisible());
                    ASSERT_EQ(p->sgCliFor->rowCount(), 1);
                    pressKey(p->ed_CLIFOR_0, Qt::Key_Return);
                }},
               {QStringLiteral("fQuantMod1"), [](QWidget* w) { quantidade(w, "150"); }},
               {QStringLiteral("fSelProdServ"), [](QWidget* w) { servico(w, 0); }},
               {QStringLiteral("fMovMod1"), fecha}});
    AssistenteNovaEntrada assistente(nullptr);
    EXPECT_EQ(assistente.exec(), QDialog::Accepted);
    EXPECT_EQ(
        maos.vistos,
        (QStringList{QStringLiteral("fSearchPlacas"), QStringLiteral("fconfCliente"), QStringLiteral("fSelCliForRoot"),
                     QStringLiteral("fQuantMod1"), QStringLiteral("fSelProdServ"), QStringLiteral("fMovMod1")}));
    EXPECT_EQ(modo, QStringLiteral("PESQUISAR CLIENTE)"));
    // Horizonte Azul (4) comes with the Reformas truck (6).
    EXPECT_TRUE(ultimoMovimento(*db).startsWith(QStringLiteral("4 6 0 "))) << ultimoMovimento(*db).toStdString();
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
}

// A client who is not registered yet: "Cadastrar novo..." in the picker
// registers one on the web service and the entry is written for them.
TEST_F(NewEntryClients, NewClientRegisteredFromThePicker)
{
    const QString antes = db->scalar(QStringLiteral("SELECT COUNT(1) FROM CLIFOR"));
    EditorVisto editor;
    ModalHands maos({{QStringLiteral("fSearchPlacas"), [](QWidget* w) { placa(w, "RST-3C45"); }},
               {QStringLiteral("fconfCliente"), outroCliente},
               {QStringLiteral("fSelCliForRoot"),
                [](QWidget* w) {
                    auto* p = static_cast<TfSelCliForRoot*>(w);
                    QTimer::singleShot(0, p, [p] { p->btn_add->click(); });
                }},
               {QStringLiteral("fCadCliM2"),
                [&editor](QWidget* w) { cadastraCliente(w, editor, QStringLiteral("Cliente Novo da Entrada")); }},
               {QStringLiteral("fQuantMod1"), [](QWidget* w) { quantidade(w, "300"); }},
               {QStringLiteral("fSelProdServ"), [](QWidget* w) { servico(w, 0); }},
               {QStringLiteral("fMovMod1"), fecha}});
    AssistenteNovaEntrada assistente(nullptr);
    EXPECT_EQ(assistente.exec(), QDialog::Accepted);
    EXPECT_TRUE(assistente.criou);
    EXPECT_EQ(maos.vistos.mid(2, 2), (QStringList{QStringLiteral("fSelCliForRoot"), QStringLiteral("fCadCliM2")}));
    EXPECT_EQ(editor.titulo, QStringLiteral("CADASTRAR UM NOVO CLIENTE"));
    EXPECT_TRUE(editor.cliente);
    EXPECT_FALSE(editor.fornecedor);
    EXPECT_FALSE(editor.veiculos);

    ASSERT_GT(id_clifor_novo, 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(1) FROM CLIFOR")).toInt(), antes.toInt() + 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_CLIFOR FROM CLIFOR WHERE ID_CLIFOR = %1").arg(id_clifor_novo)),
              QStringLiteral("Cliente Novo da Entrada"));
    EXPECT_FALSE(standin().requests(QStringLiteral("/ws/cadCliForVei.php")).empty())
        << "stored on the web service first";
    const QStringList movimento = ultimoMovimento(*db).split(u' ');
    ASSERT_EQ(movimento.size(), 5) << ultimoMovimento(*db).toStdString();
    EXPECT_EQ(movimento[0].toInt(), id_clifor_novo);
    EXPECT_EQ(movimento[1], QStringLiteral("6"));
    EXPECT_EQ(movimento[4], QStringLiteral("300"));
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
}

// F3's full list answers -1 when its own "new" is asked for: the picker
// then registers a new client, as Alt+N does, and answers with them.
TEST_F(NewEntryClients, FullListsNewOpensTheNewClientRoutine)
{
    TfSelCliForRoot seletor;
    seletor.modo = SeletorCliente::Modo::NovaEntrada;
    EditorVisto editor;
    QStringList vistos;
    ModalHands maos({{QStringLiteral("fSelect"),
                [&vistos](QWidget* w) {
                    auto* lista = qobject_cast<TfSelect*>(w);
                    ASSERT_NE(lista, nullptr);
                    vistos.append(lista->windowTitle());
                    ASSERT_TRUE(lista->novoOferecido());
                    QTimer::singleShot(0, lista, [lista] { lista->btn_add->click(); });
                }},
               {QStringLiteral("fCadCliM2"),
                [&editor](QWidget* w) { cadastraCliente(w, editor, QStringLiteral("Cliente Novo da Lista")); }}});
    seletor.show();
    seletor.ed_CLIFOR_0->setFocus();
    pressKey(seletor.ed_CLIFOR_0, Qt::Key_F3);
    EXPECT_EQ(vistos, QStringList{QStringLiteral("SELECIONAR CLIENTE")});
    EXPECT_EQ(editor.titulo, QStringLiteral("CADASTRAR UM NOVO CLIENTE"));
    EXPECT_TRUE(editor.cliente);
    EXPECT_FALSE(editor.fornecedor);
    ASSERT_GT(id_clifor_novo, 0);
    EXPECT_TRUE(seletor.confirmou);
    EXPECT_EQ(seletor.id_clifor, id_clifor_novo);
    EXPECT_EQ(seletor.result(), QDialog::Accepted);
}

// The search ignores case and accents, as the register lists' filters do;
// the drop-down shows each phone whole and each name whole or ending in "…"
// with the whole name in its tooltip, and a click on the form hides it. F3's
// full list shows its numbers and names so too.
TEST_F(NewEntryClients, PickerSearchIgnoresCaseAndAccentsAndShowsNamesWhole)
{
    TfSelCliForRoot seletor;
    seletor.modo = SeletorCliente::Modo::NovaEntrada;
    seletor.show();
    const struct {
        const char* digitado;
        const char* nome;
    } casos[] = {
        {"mari", "Maria da Conceição Araújo"},
        {"CONCEICAO", "Maria da Conceição Araújo"},
        {"joao antonio", "João Antônio da Silva"},
        {"reformas & cia materiais", "Reformas & Cia Materiais de Construção Ltda"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        seletor.ed_CLIFOR_0->setFocus();
        seletor.ed_CLIFOR_0->clear();
        typeText(seletor.ed_CLIFOR_0, QString::fromUtf8(c.digitado));
        ASSERT_TRUE(seletor.tmr_clifor->isActive());
        fireTimer(seletor.tmr_clifor);
        ASSERT_TRUE(seletor.pnChooseCliFor->isVisible());
        ASSERT_EQ(seletor.sgCliFor->rowCount(), 1);
        EXPECT_EQ(seletor.sgCliFor->item(0, 0)->text(), QString::fromUtf8(c.nome));
        const QStringList cortes = cutTexts(&seletor);
        EXPECT_TRUE(cortes.isEmpty()) << describe(cortes).toStdString();
    }

    // A click on the form, away from its controls.
    const QPoint fundo(2, seletor.height() / 2);
    ASSERT_EQ(seletor.childAt(fundo), nullptr);
    QTest::mouseClick(&seletor, Qt::LeftButton, Qt::NoModifier, fundo);
    EXPECT_FALSE(seletor.pnChooseCliFor->isVisible());

    QStringList cortadas;
    ModalHands maos({{QStringLiteral("fSelect"), [&cortadas](QWidget* w) {
                          auto* lista = qobject_cast<TfSelect*>(w);
                          cortadas = cutTexts(lista);
                          QTimer::singleShot(0, lista, [lista] { lista->btn_close->click(); });
                      }}});
    seletor.ed_CLIFOR_0->setFocus();
    pressKey(seletor.ed_CLIFOR_0, Qt::Key_F3);
    EXPECT_EQ(maos.vistos, QStringList{QStringLiteral("fSelect")});
    EXPECT_TRUE(cortadas.isEmpty()) << describe(cortadas).toStdString();
}

// The lookups of the wizard's dialogs and the browser's delete, failing
// because the database is gone: each shows the failure on its own message
// line, in red, and no box.
TEST_F(NewEntryClients, PlateSearchFailureShowsOnTheMessageLine)
{
    TfSearchPlacas busca;
    busca.show();
    mataBanco();
    busca.ed_PLACAS->setFocus();
    busca.ed_PLACAS->setText(QStringLiteral("RST-3C45"));
    pressKey(busca.ed_PLACAS, Qt::Key_Return);
    EXPECT_FALSE(busca.confirmou);
    EXPECT_TRUE(busca.messageLine()->isShown());
    EXPECT_FALSE(busca.lbl_msg->text().isEmpty());
    EXPECT_EQ(busca.messageLine()->color(), MessageLine::errorColor());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
}

// A plate pasted in small letters is the registered plate: the search
// finds ABC-1234, which is in the yard, instead of offering a new vehicle.
TEST_F(NewEntryClients, PastedPlateInSmallLettersIsFound)
{
    TfSearchPlacas busca;
    busca.show();
    busca.ed_PLACAS->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("abc-1234\n"));
    QTest::keyClick(busca.ed_PLACAS, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(busca.ed_PLACAS->text(), QStringLiteral("ABC-1234"));
    pressKey(busca.ed_PLACAS, Qt::Key_Return);
    EXPECT_FALSE(busca.confirmou);
    EXPECT_EQ(busca.lbl_msg->text(), QStringLiteral("ERRO!! VEÍCULO JÁ ESTÁ NO PÁTIO"));
    EXPECT_TRUE(prompts.questions.isEmpty()) << "no new vehicle is offered";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_PLACAS FROM VEICULOCLI WHERE ID_VEICULOCLI = 1")),
              QStringLiteral("ABC-1234"));
}

TEST_F(NewEntryClients, WizardLookupFailuresShowOnTheMessageLines)
{
    struct Linha {
        QString texto;
        bool vermelha = false;
        bool visivel = false;
    };
    std::map<QString, Linha> linhas;
    const auto le = [&linhas](QWidget* w) {
        auto* lbl = w->findChild<QLabel*>(QStringLiteral("lbl_msg"));
        ASSERT_NE(lbl, nullptr);
        linhas[w->objectName()] = {lbl->text(), lbl->palette().color(QPalette::WindowText) == MessageLine::errorColor(),
                                   lbl->isVisible()};
    };
    // The plate is found; then the database goes before the client dialog
    // reads the vehicle, and again before the quantity and service dialogs
    // read theirs.
    {
        ModalHands maos({{QStringLiteral("fSearchPlacas"),
                    [this](QWidget* w) {
                        auto* d = static_cast<TfSearchPlacas*>(w);
                        d->ed_PLACAS->setText(QStringLiteral("RST-3C45"));
                        QTimer::singleShot(0, d, [this, d] {
                            d->pesquisa();
                            mataBanco();
                        });
                    }},
                   {QStringLiteral("fconfCliente"), [&le](QWidget* w) {
                        le(w);
                        fecha(w);
                    }}});
        AssistenteNovaEntrada assistente(nullptr);
        EXPECT_EQ(assistente.exec(), QDialog::Rejected);
    }
    ASSERT_TRUE(linhas.count(QStringLiteral("fconfCliente")));
    const Linha& cliente = linhas[QStringLiteral("fconfCliente")];
    EXPECT_FALSE(cliente.texto.isEmpty());
    EXPECT_TRUE(cliente.vermelha);
    EXPECT_TRUE(cliente.visivel);

    // The quantity and service dialogs of a wizard whose client was chosen
    // while the database was there.
    reviveBanco();
    ModalHands maos({{QStringLiteral("fSearchPlacas"), [](QWidget* w) { placa(w, "RST-3C45"); }},
               {QStringLiteral("fconfCliente"),
                [this](QWidget* w) {
                    auto* d = static_cast<TfconfCliente*>(w);
                    auto* rb = d->findChild<QRadioButton*>(QStringLiteral("rbcli_0"));
                    ASSERT_NE(rb, nullptr);
                    rb->click();
                    QTimer::singleShot(0, d, [this, d] {
                        d->btn_ConfirmaClick();
                        mataBanco();
                    });
                }},
               {QStringLiteral("fQuantMod1"),
                [&le](QWidget* w) {
                    le(w);
                    quantidade(w, "100");
                }},
               {QStringLiteral("fSelProdServ"), [&le](QWidget* w) {
                    le(w);
                    fecha(w);
                }}});
    AssistenteNovaEntrada segundo(nullptr);
    EXPECT_EQ(segundo.exec(), QDialog::Rejected);
    for (const char* nome : {"fQuantMod1", "fSelProdServ"}) {
        ASSERT_TRUE(linhas.count(QLatin1String(nome))) << nome;
        const Linha& l = linhas[QLatin1String(nome)];
        EXPECT_FALSE(l.texto.isEmpty()) << nome;
        EXPECT_TRUE(l.vermelha) << nome;
        EXPECT_TRUE(l.visivel) << nome;
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
}

TEST_F(NewEntryClients, BrowserDeleteFailureShowsOnTheMessageLine)
{
    id_usuario_logado = 2; // the demo's manager may delete
    TfUT w;
    ASSERT_TRUE(w.pode_excluir);
    w.load_sg1(0, 1, 1, false);
    ASSERT_FALSE(w.linhas_sg1.isEmpty());
    w.show();
    mataBanco();
    w.sg1->setFocus();
    pressKey(w.sg1, Qt::Key_Delete);
    EXPECT_TRUE(w.messageLine()->isShown());
    EXPECT_FALSE(w.lbl_msg->text().isEmpty());
    EXPECT_EQ(w.messageLine()->color(), MessageLine::errorColor());
    EXPECT_FALSE(w.alterou);
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    reviveBanco();
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT OP_STATUS FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(w.linhas_sg1[0].id)),
        QStringLiteral("1"));
}

} // namespace
