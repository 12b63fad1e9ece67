// What the yard reads is whole: every window of the program opened as the
// operator opens it, on registers with long names, 18-character CNPJs and
// phones, and measured with the fonts in use (support/whole_texts.h). Each
// window is pictured into screenshots/whole_texts/.
#include "movements/db/wizard_hands.h"
#include "movements/new_entry_wizard.h"
#include "movements/u_fmovmod1.h"
#include "movements/u_fselcliforroot.h"
#include "registers/u_fcadclasscarg.h"
#include "registers/u_fcadclasscargs.h"
#include "registers/u_fcadclim2.h"
#include "registers/u_fcadclis.h"
#include "registers/u_fcadserv.h"
#include "registers/u_fcadservs.h"
#include "registers/u_fcadveiculocli.h"
#include "registers/u_fcadveiculoscli.h"
#include "registers/u_fselect.h"
#include "reports/u_fparamrelm1.h"
#include "reports/u_seldestmail.h"
#include "shell/db/program_windows_test.h"
#include "support/screenshots.h"
#include "support/whole_texts.h"
#include "ui/widget_prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

class WholeTexts : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A long company name, a long person's name and mobile phones.
        db->exec(QStringLiteral("UPDATE CLIFOR SET NM_CLIFOR = 'Reformas & Companhia Comércio de Materiais de "
                                "Construção e Transportes Ltda' WHERE ID_CLIFOR = 6"));
        db->exec(QStringLiteral("UPDATE CLIFOR SET NM_CLIFOR = 'Maria da Conceição Araújo Guimarães de Albuquerque' "
                                "WHERE ID_CLIFOR = 3"));
        db->exec(QStringLiteral("UPDATE CLIFOR_FONE SET NR_TELEFONE = '(19) 99276-3030' WHERE ID_CLIFOR_FONE = 7"));
        db->exec(QStringLiteral("UPDATE CLIFOR_FONE SET NR_TELEFONE = '(19) 99267-1190' WHERE ID_CLIFOR_FONE = 6"));
        // Every amount the database keeps at the largest the program
        // stores: prices and fines, the movements' values, fines and
        // receipts.
        const QString teto = QStringLiteral("999999999.99");
        db->exec(QStringLiteral("UPDATE SERVICOCARGA_TABPRECO SET VL_PRECO = %1, VL_MULTA = %1").arg(teto));
        db->exec(QStringLiteral("UPDATE MOVTOCAR SET VL_MULTA = %1").arg(teto));
        db->exec(QStringLiteral("UPDATE MOVTOCAR_SERVCAR SET VL_MOVTO = %1").arg(teto));
        db->exec(QStringLiteral("UPDATE MOVTOCAR_PAGTO SET VL_MOVTOCAR_PAGTO = %1").arg(teto));
        // The service the new entry of RST-3C45 takes, with a name longer
        // than the movement window's combo: the name gives way to the price.
        db->exec(QStringLiteral("UPDATE SERVICOCARGA SET NM_SERVICOCARGA = 'Entulho - Caminhão toco - água "
                                "contaminada com caminhão-tanque' WHERE ID_SERVICOCARGA = 2"));
        // Amounts typed with the comma, the mode with the largest amounts.
        id_usuario_logado = 1;
        db->exec(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO_USR (ID_PARAMETRO_USR, ID_USUARIO_UNIDADE, "
                                "OP_PARAMETRO_USR, DS_PARAMETRO_USR) VALUES (900, 1, 'opValAuto', '2') "
                                "MATCHING (ID_PARAMETRO_USR)"));
    }

    // The window's faults, with its help message on its message line; the
    // window pictured as measured.
    void measure(QWidget* w, const QString& picture, bool help = true)
    {
        if (help) {
            if (auto* ajuda = w->findChild<QAbstractButton*>(QStringLiteral("btn_Ajuda")); ajuda && ajuda->isVisible())
                ajuda->click();
        }
        QApplication::processEvents();
        faults[picture] = cutTexts(w);
        const QString folder = screenshotFolder() + QStringLiteral("/whole_texts");
        QDir().mkpath(folder);
        w->grab().save(folder + u'/' + picture + QStringLiteral(".png"));
    }

    // A step of the hands: the window measured, then closed.
    ModalHands::Passo measureAndClose(const QString& picture)
    {
        return [this, picture](QWidget* w) {
            measure(w, picture);
            fecha(w);
        };
    }

    void expectWhole(const QStringList& pictures)
    {
        for (const QString& picture : pictures) {
            ASSERT_TRUE(faults.count(picture)) << picture.toStdString() << " was never measured";
            EXPECT_TRUE(faults[picture].isEmpty()) << describe(faults[picture]).toStdString();
        }
    }

    std::map<QString, QStringList> faults;
};

// The windows of the main window's menus, each opened through the window
// table as the menu opens it.
TEST_F(WholeTexts, TheWindowsOfTheMenus)
{
    auto menu = makeYardWindow();
    ModalHands maos({{QStringLiteral("fCadClis"), measureAndClose(QStringLiteral("clients"))},
                     {QStringLiteral("fCadVeiculosCli"), measureAndClose(QStringLiteral("vehicles"))},
                     {QStringLiteral("fCadServs"), measureAndClose(QStringLiteral("services"))},
                     {QStringLiteral("fCadClassCargs"), measureAndClose(QStringLiteral("load_classes"))},
                     {QStringLiteral("fUT"), measureAndClose(QStringLiteral("latest_entries"))},
                     {QStringLiteral("fReportV2"), measureAndClose(QStringLiteral("reports"))},
                     {QStringLiteral("fShowLog"), measureAndClose(QStringLiteral("update_log"))},
                     {QStringLiteral("fAbout"), measureAndClose(QStringLiteral("about"))}});
    menu->mnu_cad_cliClick();
    menu->mnu_cad_veiClick();
    menu->mnu_cad_servClick();
    menu->mnu_cad_classcargsClick();
    menu->mnu_show_utClick();
    menu->mnu_tools_repClick();
    menu->mnu_log_logatuClick();
    menu->mnu_hlp_aboClick();
    measure(menu.get(), QStringLiteral("yard"), false);
    expectWhole({"clients", "vehicles", "services", "load_classes", "latest_entries", "reports", "update_log", "about",
                 "yard"});
}

// The settings refuse an address with a message longer than their message
// line: it wraps and is read whole.
TEST_F(WholeTexts, TheSettingsMessage)
{
    auto menu = makeYardWindow();
    ModalHands maos({{QStringLiteral("fConfigQLX"), [this](QWidget* w) {
                          w->findChild<QLineEdit*>(QStringLiteral("edp_sorTO"))
                              ->setText(QStringLiteral("joao silva@demo.vort"));
                          w->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
                          measure(w, QStringLiteral("settings_message"), false);
                          fecha(w);
                      }}});
    menu->mnu_tools_configClick(5);
    expectWhole({"settings_message"});
}

// The vehicle editor's list of clients to link ("ASSOCIAR UM CLIENTE").
TEST_F(WholeTexts, TheClientsToLinkToAVehicle)
{
    auto editor = editorFrom<TfCadVeiculoCli>(&TfCadVeiculosCli::criou_txt_json_2open_veiculocli, 5, 1);
    ModalHands maos({{QStringLiteral("fSelect"), measureAndClose(QStringLiteral("link_a_client"))}});
    editor->mnu_opt_addClick();
    measure(editor.get(), QStringLiteral("vehicle_editor"));
    expectWhole({"link_a_client", "vehicle_editor"});
}

// The client and service editors, their documents, phones, postal codes and
// prices filled to the largest their masks take.
TEST_F(WholeTexts, TheClientAndServiceEditors)
{
    auto cliente = editorFrom<TfCadCliM2>(&TfCadClis::criou_txt_json_2open, 6, 1);
    measure(cliente.get(), QStringLiteral("client_editor"));
    auto servico = editorFrom<TfCadServ>(&TfCadServs::criou_txt_json_2open_cadserv, 1);
    measure(servico.get(), QStringLiteral("service_editor"));
    expectWhole({"client_editor", "service_editor"});
}

// The load-class and service editors refused by the web service, the
// service's own words on their message lines: a name another record has.
TEST_F(WholeTexts, TheEditorsRefusedByTheService)
{
    auto classe = editorFrom<TfCadClassCarg>(&TfCadClassCargs::criou_txt_json_2open_classcarg, 2);
    classe->ed_DS_CLASSIFICACAO->setText(QStringLiteral("Classe A - Entulho"));
    classe->btn_Confirma->click();
    ASSERT_EQ(classe->lbl_msg->text(), QStringLiteral("Já existe uma classificação com este nome"));
    measure(classe.get(), QStringLiteral("load_class_refused"), false);
    auto servico = editorFrom<TfCadServ>(&TfCadServs::criou_txt_json_2open_cadserv, 2);
    servico->ed_NM_SERVICOCARGA->setText(QStringLiteral("Entulho - Caminhão"));
    servico->btn_GravaCli->click();
    ASSERT_EQ(servico->lbl_msg->text(), QStringLiteral("Já existe um serviço com este nome"));
    measure(servico.get(), QStringLiteral("service_refused"), false);
    expectWhole({"load_class_refused", "service_refused"});
}

// The client picker: its drop-down as a name is typed, and its full list (F3).
TEST_F(WholeTexts, TheClientPickerAndItsFullList)
{
    TfSelCliForRoot picker;
    picker.modo = SeletorCliente::Modo::NovaEntrada;
    picker.setWindowTitle(QStringLiteral("PESQUISAR CLIENTE)"));
    picker.show();
    picker.ed_CLIFOR_0->setFocus();
    typeText(picker.ed_CLIFOR_0, QStringLiteral("Ltda"));
    fireTimer(picker.tmr_clifor);
    ASSERT_TRUE(picker.pnChooseCliFor->isVisible());
    ASSERT_GE(picker.sgCliFor->rowCount(), 3);
    measure(&picker, QStringLiteral("picker_drop_down"));
    pressKey(picker.ed_CLIFOR_0, Qt::Key_Escape);
    ASSERT_FALSE(picker.pnChooseCliFor->isVisible());
    ModalHands maos({{QStringLiteral("fSelect"), measureAndClose(QStringLiteral("picker_full_list"))}});
    pressKey(picker.ed_CLIFOR_0, Qt::Key_F3);
    expectWhole({"picker_drop_down", "picker_full_list"});
}

// The new-entry wizard's dialogs, on to the movement window and its box for
// a weight typed by hand (the program's own box, not the test's).
TEST_F(WholeTexts, TheNewEntryDialogs)
{
    setPrompts(&widgetPrompts());
    auto medeE = [this](const char* picture, std::function<void(QWidget*)> passo) {
        return [this, picture, passo](QWidget* w) {
            // The movement window with its totals worked out, as the
            // operator reads them.
            if (auto* movimento = qobject_cast<TfMovMod1*>(w);
                movimento && movimento->tmr_refresha_valoires->isActive())
                fireTimer(movimento->tmr_refresha_valoires);
            measure(w, QString::fromLatin1(picture));
            passo(w);
        };
    };
    ModalHands maos({{QStringLiteral("fSearchPlacas"), medeE("entry_plate", [](QWidget* w) { placa(w, "RST-3C45"); })},
                     {QStringLiteral("fconfCliente"), medeE("entry_client", [](QWidget* w) { cliente(w, 0); })},
                     {QStringLiteral("fQuantMod1"), medeE("entry_quantity", [](QWidget* w) { quantidade(w, "150"); })},
                     {QStringLiteral("fSelProdServ"), medeE("entry_service", [](QWidget* w) { servico(w, 0); })},
                     {QStringLiteral("fMovMod1"), medeE("movement",
                                                        [](QWidget* w) {
                                                            QTimer::singleShot(0, w, [w] {
                                                                static_cast<TfMovMod1*>(w)->mnu_lan_entClick();
                                                                w->close();
                                                            });
                                                        })},
                     {QString(), measureAndClose(QStringLiteral("manual_weight"))}});
    AssistenteNovaEntrada assistente(nullptr);
    assistente.exec();
    setPrompts(&prompts);
    expectWhole({"entry_plate", "entry_client", "entry_quantity", "entry_service", "movement", "manual_weight"});
}

// The export's period dialog and the e-mail's recipients with their refusal.
TEST_F(WholeTexts, TheExportAndMailDialogs)
{
    ModalHands maos({{QStringLiteral("fParamRelM1"), measureAndClose(QStringLiteral("export_period"))}});
    askReportParameters(nullptr, QStringLiteral("EXPORTAR MOVIMENTO DO PERÍODO"));

    // As the catalogue opens it.
    QWidget catalogo;
    TfSelDestMail destinos(&catalogo);
    destinos.resize(destinos.width(), 258);
    destinos.setWindowTitle(QStringLiteral("ENVIAR MOVIMENTAÇÃO POR EMAIL"));
    destinos.setRecipients(QStringLiteral("financeiro.obras@construtorahorizonteazul.demo.vort"),
                           QStringLiteral("copia@demo.vort"));
    destinos.loademails();
    destinos.show();
    destinos.ed_NovoMail->setEditText(QStringLiteral("nao-e-email"));
    destinos.btn_incMailClick();
    measure(&destinos, QStringLiteral("mail_recipients"), false);
    expectWhole({"export_period", "mail_recipients"});
}

} // namespace
