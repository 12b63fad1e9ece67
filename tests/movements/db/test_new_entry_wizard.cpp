/*
 * Drives the new-entry wizard end to end, checking which dialogs open and in what order, and the
 * movement row it writes to the database. The tests also check the client dialog's captions and
 * the picker's search, and take screenshots. Each ModalHands entry runs its action when the dialog
 * with that object name opens. Its vistos list keeps the names in the order they appeared, and
 * fotos keeps a picture of each dialog for the Screenshots test. The fixture clears the logged-in
 * user after each test.
 */
#include "movements/new_entry_wizard.h"
#include "movements/u_fconfcliente.h"
#include "movements/u_fquantmod1.h"
#include "movements/u_fsearchplacas.h"
#include "movements/u_fselcliforroot.h"
#include "movements/u_fselprodserv.h"
#include "movements/u_fut.h"
#include "support/modal_hands.h"
#include "support/recording_prompts.h"
#include "support/screenshots.h"
#include "support/test_database.h"
#include "ui/access_keys.h"
#include "wizard_hands.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <map>

namespace {

class NewEntryWizard : public StationTest {
protected:
    void TearDown() override
    {
        // Cleared before the base teardown so that a user set by one test does not carry into the
        // next.
        id_usuario_logado = 0;
        StationTest::TearDown();
    }

    QString ultimo() const
    {
        // Takes the newest movement joined to its service row, with the quantity times 100 and the
        // price cast to integers. For example, "6 6 0 2 200 320" means client 6, vehicle 6, status
        // 0, service 2, quantity 2.00 and price 320.
        return db->scalar(QStringLiteral(
            "SELECT FIRST 1 M.ID_CLIFOR || ' ' || M.ID_VEICULOCLI || ' ' || M.OP_STATUSMOV || ' ' || S.ID_SERVICOCARGA || ' ' "
            "|| CAST(S.QT_MOVTO2 * 100 AS INTEGER) || ' ' || CAST(S.VL_MOVTO AS INTEGER) FROM MOVTOCAR M "
            "JOIN MOVTOCAR_SERVCAR S ON S.ID_MOVTOCAR_L = M.ID_MOVTOCAR_L ORDER BY M.ID_MOVTOCAR_L DESC"));
    }

    static void salva(const QPixmap& foto, const char* nome)
    {
        // An ASSERT in a void helper only returns from salva, so the calling test goes on and its
        // later steps still run.
        ASSERT_FALSE(foto.isNull()) << nome;
        const QString arquivo = QDir(screenshotFolder()).filePath(QString::fromLatin1(nome) + QStringLiteral(".png"));
        EXPECT_TRUE(foto.save(arquivo)) << arquivo.toStdString();
    }

    // Kept for the whole of each test; none of the tests below reads what it records.
    RecordingPrompts caixas;
};

// A known plate with one client: the movement is written and opened.
TEST_F(NewEntryWizard, KnownPlateWithOneClient)
{
    // The order in which these dialogs open is checked against maos.vistos below, so a skipped or
    // extra dialog fails the test.
    ModalHands maos({{QStringLiteral("fSearchPlacas"), [](QWidget* w) { placa(w, "RST-3C45"); }},
               {QStringLiteral("fconfCliente"), [](QWidget* w) { cliente(w, 0); }},
               {QStringLiteral("fQuantMod1"), [](QWidget* w) { quantidade(w, "200"); }},
               {QStringLiteral("fSelProdServ"), [](QWidget* w) { servico(w, 0); }},
               {QStringLiteral("fMovMod1"), fecha}});
    AssistenteNovaEntrada assistente(nullptr);
    // Accepted only after the whole chain has run, ending with fecha on the opened movement dialog
    // fMovMod1.
    EXPECT_EQ(assistente.exec(), QDialog::Accepted);
    EXPECT_TRUE(assistente.criou);
    EXPECT_EQ(maos.vistos, (QStringList{QStringLiteral("fSearchPlacas"), QStringLiteral("fconfCliente"), QStringLiteral("fQuantMod1"),
                                        QStringLiteral("fSelProdServ"), QStringLiteral("fMovMod1")}));
    // Reformas & Cia (a company) with a "Toco" truck: service 2 at table 1's 320.
    EXPECT_EQ(ultimo(), QStringLiteral("6 6 0 2 200 320"));
}

// A client's name is shown on its radio button as it is stored: the "&" of
// "Reformas & Cia" is no access key (it showed as "Reformas _Cia").
TEST_F(NewEntryWizard, ClientNameWithAnAmpersandShownAsItIs)
{
    TfconfCliente escolha;
    // Only the vehicle id is set before load_info builds the radio buttons named rbcli_N.
    escolha.id_veiculo = 6; // RST-3C45, of Reformas & Cia
    escolha.load_info();
    auto* rb = escolha.findChild<QRadioButton*>(QStringLiteral("rbcli_0"));
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->text(), literalCaption(QStringLiteral("Reformas & Cia")));
    // An empty mnemonic shows that the "&" in the name no longer works as an access key.
    EXPECT_TRUE(QKeySequence::mnemonic(rb->text()).isEmpty());
}

// Several clients: the second radio button's client is the entry's.
TEST_F(NewEntryWizard, KnownPlateWithSeveralClients)
{
    ModalHands maos({{QStringLiteral("fSearchPlacas"), [](QWidget* w) { placa(w, "MNO-9012"); }},
               {QStringLiteral("fconfCliente"),
                [](QWidget* w) {
                    // An rbcli_2 means at least three buttons: MNO-9012's two clients plus
                    // "Selecionar outro". cliente(w, 1) then picks the second client.
                    EXPECT_NE(w->findChild<QRadioButton*>(QStringLiteral("rbcli_2")), nullptr);
                    cliente(w, 1);
                }},
               {QStringLiteral("fQuantMod1"), [](QWidget* w) { quantidade(w, "1250"); }},
               {QStringLiteral("fSelProdServ"), [](QWidget* w) { servico(w, 0); }},
               {QStringLiteral("fMovMod1"), fecha}});
    AssistenteNovaEntrada assistente(nullptr);
    // The result of exec is not checked; the test only looks at the row written.
    assistente.exec();
    // Horizonte Azul with the "Poliguindaste": service 9 at 300.
    EXPECT_EQ(ultimo(), QStringLiteral("4 5 0 9 1250 300"));
}

// Cancelling a dialog ends the wizard with nothing written.
TEST_F(NewEntryWizard, CancelWritesNothing)
{
    const QString antes = db->scalar(QStringLiteral("SELECT COUNT(1) FROM MOVTOCAR"));
    ModalHands maos({{QStringLiteral("fSearchPlacas"), [](QWidget* w) { placa(w, "RST-3C45"); }},
               {QStringLiteral("fconfCliente"), [](QWidget* w) { cliente(w, 0); }},
               {QStringLiteral("fQuantMod1"), fecha}});
    AssistenteNovaEntrada assistente(nullptr);
    // Closing fQuantMod1 ends the wizard before any service is chosen, so criou stays false and
    // the movement count is unchanged.
    EXPECT_EQ(assistente.exec(), QDialog::Rejected);
    EXPECT_FALSE(assistente.criou);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(1) FROM MOVTOCAR")), antes);
}

// The picker's search: bound text, "%" and "_" plain, apostrophes and
// accents as typed, only the clients its mode allows.
TEST_F(NewEntryWizard, PickerSearchText)
{
    // Client 20 has an apostrophe (doubled inside the SQL literal), a "%" and an accent. Client 21
    // matches it if "%" or "_" act as LIKE wildcards, so "100%" must not find 21 and "Olho D_"
    // must find nothing.
    db->exec(QStringLiteral("INSERT INTO CLIFOR (ID_CLIFOR, NM_CLIFOR, OP_DEFAULT, OP_CLI, OP_FOR, OP_TIPOCAD, OP_STATUS) "
                            "VALUES (20, 'Olho D''Água 100% Reciclagem', 0, 1, 0, 1, 1)"));
    db->exec(QStringLiteral("INSERT INTO CLIFOR (ID_CLIFOR, NM_CLIFOR, OP_DEFAULT, OP_CLI, OP_FOR, OP_TIPOCAD, OP_STATUS) "
                            "VALUES (21, 'Olho Dx Agua 1000 Reciclagem', 0, 1, 0, 1, 1)"));
    struct Caso {
        const char* texto;
        QList<int> ids;
    };
    // The lists are compared in order, so "Olho" must return 20 before 21.
    for (const Caso& c : {Caso{"D'Água", {20}}, Caso{"100%", {20}}, Caso{"Olho D_", {}}, Caso{"Olho", {20, 21}},
                          Caso{"Conceição", {3}}, Caso{"Sebastião", {}}, Caso{"Consumidor", {}}, Caso{"O", {}}}) {
        QList<int> achados;
        for (const auto& r : SeletorCliente::pesquisa(*tdm, SeletorCliente::Modo::NovaEntrada, QString::fromUtf8(c.texto)))
            achados.append(r.id);
        EXPECT_EQ(achados, c.ids) << c.texto;
    }
}

// Pictures of the wizard's four dialogs side by side and of the browser:
// new_entry.png and latest_entries.png in the test pictures' folder.
TEST_F(NewEntryWizard, Screenshots)
{
    ModalHands maos({{QStringLiteral("fSearchPlacas"), [](QWidget* w) { placa(w, "MNO-9012"); }},
               {QStringLiteral("fconfCliente"), [](QWidget* w) { cliente(w, 1); }},
               {QStringLiteral("fQuantMod1"), [](QWidget* w) { quantidade(w, "350"); }},
               {QStringLiteral("fSelProdServ"), [](QWidget* w) { servico(w, 0); }},
               {QStringLiteral("fMovMod1"), fecha}});
    AssistenteNovaEntrada assistente(nullptr);
    assistente.exec();
    const QStringList ordem{QStringLiteral("fSearchPlacas"), QStringLiteral("fconfCliente"), QStringLiteral("fQuantMod1"),
                            QStringLiteral("fSelProdServ")};
    // The panel is as wide as all pictures plus an 8-pixel gap after each, and as tall as the
    // tallest. For example, widths 400 and 300 give 716.
    int largura = 0;
    int altura = 0;
    for (const QString& nome : ordem) {
        // Stops the test if a dialog never opened, before the lookups below would use an absent
        // entry.
        ASSERT_TRUE(maos.fotos.count(nome)) << nome.toStdString();
        largura += maos.fotos[nome].width() + 8;
        altura = qMax(altura, maos.fotos[nome].height());
    }
    QPixmap painel(largura, altura);
    painel.fill(Qt::white);
    {
        QPainter p(&painel);
        int x = 0;
        for (const QString& nome : ordem) {
            p.drawPixmap(x, 0, maos.fotos[nome]);
            x += maos.fotos[nome].width() + 8;
        }
    }
    salva(painel, "new_entry");

    TfUT ut;
    ut.setWindowTitle(QStringLiteral("ÚLTIMOS LANÇAMENTOS"));
    ut.load_sg1(0, 1, 1, false);
    ut.btn_show_ina->click();
    ut.show();
    // Lets the newly shown window lay itself out and paint before grab takes its picture.
    QApplication::processEvents();
    salva(ut.grab(), "latest_entries");
}

} // namespace
