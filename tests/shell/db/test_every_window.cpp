// Every window of the program, opened as the operator opens it (the menus,
// the lists' editors, the new entry and the movement window with what it
// opens), walked once for each check: under a user's wheel (over a control
// the operator is not in, the wheel changes nothing and goes on to what
// holds the control), and as its captions change (its message line, the
// totals and weights that follow what is typed: no control moves). The
// windows visited, with what the check met in each, are printed and
// recorded with the test.
#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "movements/db/wizard_hands.h"
#include "movements/movement_ticket.h"
#include "movements/u_fmovmod1.h"
#include "movements/u_fquantmod1.h"
#include "movements/u_fselcliforroot.h"
#include "registers/register_list_window.h"
#include "registers/u_fcadveiculocli.h"
#include "reports/u_fparamrelm1.h"
#include "reports/u_freportv2.h"
#include "reports/u_seldestmail.h"
#include "reports/u_sendmail.h"
#include "shell/db/money_routes.h"
#include "shell/db/program_windows_test.h"
#include "support/event_wait.h"
#include "support/loopback.h"
#include "support/money_mode.h"
#include "support/recording_prompts.h"
#include "support/scale_standin.h"
#include "support/smtp_standin.h"
#include "support/window_controls.h"
#include "ui/widget_prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

class EveryWindow : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program's own boxes, the box for a weight typed by hand among them.
        setPrompts(&widgetPrompts());
        // The ticket in a preview, as "Imprimir cupom" shows it on a station
        // without a ticket printer.
        writeStationIni(IniKeys::NM_PRINTER_CUPOM, QString::fromUtf8(kVisualizarNaTela));
        // The scale the movement window reads in scale mode, keeping its log
        // in a folder of the test's own.
        ASSERT_TRUE(m_balanca->failure().isEmpty()) << m_balanca->failure().toStdString();
        writeStationIni(IniKeys::idxBalanca, QStringLiteral("2"));
        writeStationIni(IniKeys::edp_idModule, QStringLiteral("127.0.0.1"));
        writeStationIni(IniKeys::edp_idPort, QString::number(m_balanca->tcpPort()));
        m_pasta = QDir::currentPath();
        QDir::setCurrent(m_trabalho.path());
    }

    void TearDown() override
    {
        if (!m_pasta.isEmpty())
            QDir::setCurrent(m_pasta);
        setPrompts(&prompts);
        ProgramWindowsTest::TearDown();
    }

    // What a walker does in a window it visits: the faults it found there
    // and a note for the list of the windows visited.
    struct Look {
        QStringList faults;
        QString note;
    };
    using Check = std::function<Look(QWidget*)>;

    // The check over the window; a window met again (the movement window
    // from the new entry and from the latest entries) counts again.
    void visit(QWidget* w)
    {
        QString name = w->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(w->metaObject()->className());
        const Look look = check(w);
        visited << name;
        order << QStringLiteral("%1 (%2)").arg(name, look.note);
        faults << look.faults;
    }

    // A step of the hands: the window visited, then `next` on it.
    ModalHands::Passo visitThen(std::function<void(QWidget*)> next)
    {
        return [this, next](QWidget* w) {
            visit(w);
            next(w);
        };
    }

    ModalHands::Passo visitAndClose() { return visitThen(fecha); }

    // A register list, then the editor of its first row.
    ModalHands::Passo listAndEditor()
    {
        return visitThen([](QWidget* w) {
            static_cast<RegisterListWindow*>(w)->sg1DblClick();
            fecha(w);
        });
    }

    // Every window the operator opens, each visited with `check` as it shows.
    void walkEveryWindow(const Check& with);

    // The list of the windows visited, printed and recorded with the test;
    // every window the walk means to reach must be in it.
    void reportVisits(const char* walker);

    Check check;
    QStringList visited;
    QStringList order;
    QStringList faults;

private:
    ScaleStandIn* m_balanca = &ScaleStandIn::shared();
    QTemporaryDir m_trabalho;
    QString m_pasta;
};

void EveryWindow::walkEveryWindow(const Check& with)
{
    check = with;
    auto menu = makeYardWindow();
    ModalHands maos({
        {QStringLiteral("fCadClis"), listAndEditor()},
        {QStringLiteral("fCadCliM2"), visitAndClose()},
        {QStringLiteral("fCadCliM3"), visitAndClose()},
        {QStringLiteral("fCadVeiculosCli"), listAndEditor()},
        // Its "ASSOCIAR UM CLIENTE" too, and there a new client.
        {QStringLiteral("fCadVeiculoCli"), visitThen([](QWidget* w) {
             static_cast<TfCadVeiculoCli*>(w)->mnu_opt_addClick();
             fecha(w);
         })},
        {QStringLiteral("fSelect"),
         visitThen([](QWidget* w) { w->findChild<QAbstractButton*>(QStringLiteral("btn_add"))->click(); })},
        {QStringLiteral("fCadServs"), listAndEditor()},
        {QStringLiteral("fCadServ"), visitAndClose()},
        {QStringLiteral("fCadClassCargs"), listAndEditor()},
        {QStringLiteral("fCadClassCarg"), visitAndClose()},
        // The movement it opens read from the scale.
        {QStringLiteral("fUT"), visitThen([](QWidget* w) {
             writeStationIni(IniKeys::modoLanMov, QStringLiteral("1"));
             static_cast<RegisterListWindow*>(w)->sg1DblClick();
             writeStationIni(IniKeys::modoLanMov, QStringLiteral("0"));
             fecha(w);
         })},
        // And the period report in its preview, as "Process&ar" shows it.
        {QStringLiteral("fReportV2"), visitThen([](QWidget* w) {
             auto* catalogo = static_cast<TfReportV2*>(w);
             const QList<QTreeWidgetItem*> linha = catalogo->grid1->findItems(QStringLiteral("RELMOV001"),
                                                                              Qt::MatchStartsWith);
             ASSERT_EQ(linha.size(), 1);
             catalogo->grid1->setCurrentItem(linha.first());
             catalogo->btn_Processa->click();
             fecha(w);
         })},
        {QStringLiteral("fShowLog"), visitAndClose()},
        {QStringLiteral("fAbout"), visitAndClose()},
        {QStringLiteral("fUpdateV"), visitAndClose()},
        // Its "Alterar senha" too.
        {QStringLiteral("fConfigQLX"), visitThen([](QWidget* w) {
             w->findChild<QAbstractButton*>(QStringLiteral("btn_chanjapass"))->click();
             fecha(w);
         })},
        {QStringLiteral("fTrocaSenha"), visitAndClose()},
        {QStringLiteral("fRecuperarSenha"), visitAndClose()},
        {QStringLiteral("fSearchPlacas"), visitThen([](QWidget* w) { placa(w, "RST-3C45"); })},
        {QStringLiteral("fconfCliente"), visitThen([](QWidget* w) { cliente(w, 0); })},
        {QStringLiteral("fQuantMod1"), visitThen([](QWidget* w) { quantidade(w, "150"); })},
        {QStringLiteral("fSelProdServ"), visitThen([](QWidget* w) { servico(w, 0); })},
        {QStringLiteral("fMovMod1"),
         [this](QWidget* w) {
             auto* movimento = static_cast<TfMovMod1*>(w);
             // Its printouts, each stored and then shown in a preview.
             movimento->btn_PrintMTR->click();
             movimento->btn_PrintCupom->click();
             // A second receipt and a class row, with their combos, once the
             // window has put away the add buttons of the rows above them.
             movimento->add_novorec();
             movimento->add_novacls();
             ASSERT_TRUE(QTest::qWaitFor([movimento] {
                 return !movimento->tmr_hide_btn_addrec->isActive() && !movimento->tmr_hide_btn_addcls->isActive();
             }, kEventCapMs));
             visit(w);
             // The fine's box ("APLICAR MULTA"), then the box for a weight typed by hand.
             if (!movimento->cb_MULTA->isChecked())
                 movimento->cb_MULTA->click();
             movimento->mnu_lan_entClick();
             fecha(w);
         }},
        {QStringLiteral("fMulta"), visitAndClose()},
        {QStringLiteral("fParamRelM1"),
         visitThen([](QWidget* w) { static_cast<TfParamRelM1*>(w)->btn_GravaCli->click(); })},
        {QString(), visitAndClose()},
    });
    visit(menu.get());
    // Every item of the operator's menus, as a click picks it, but the one
    // that ends the program; and the password recovery of the login's menu.
    std::function<void(QMenu*)> pickAll = [&](QMenu* m) {
        for (QAction* item : m->actions()) {
            if (item->menu())
                pickAll(item->menu());
            else if (item->isVisible() && item->isEnabled() && !item->isSeparator()
                     && item->objectName() != QStringLiteral("mnu_log_getOut"))
                item->trigger();
        }
    };
    for (QAction* top : menu->findChild<QMenuBar*>(QStringLiteral("mnu_logado"))->actions())
        pickAll(top->menu());
    menu->findChild<QAction*>(QStringLiteral("mnu_stt_recuperarsenha"))->trigger();

    // The reports' period and recipients, as the catalogue opens them.
    askReportParameters(nullptr, QStringLiteral("EXPORTAR MOVIMENTO DO PERÍODO"));
    QWidget catalogo;
    TfSelDestMail destinos(&catalogo);
    destinos.setRecipients(QStringLiteral("financeiro@demo.vort"), QStringLiteral("copia@demo.vort"));
    destinos.loademails();
    destinos.show();
    visit(&destinos);
    // The send's progress, as the catalogue shows it once the recipients
    // are confirmed, before it starts sending.
    TfSendMail envio(standInAccount(unusedPort()), MailMessage{}, &catalogo);
    envio.TimerSend->stop();
    envio.Label1->setText(QStringLiteral("ENVIANDO EMAIL - MOVIMENTAÇÕES DO PERÍODO"));
    envio.show();
    visit(&envio);
    // The client picker of the new entry, and its full list (F3).
    TfSelCliForRoot picker;
    picker.modo = SeletorCliente::Modo::NovaEntrada;
    picker.show();
    visit(&picker);
    picker.ed_CLIFOR_0->setFocus();
    pressKey(picker.ed_CLIFOR_0, Qt::Key_F3);
}

void EveryWindow::reportVisits(const char* walker)
{
    std::printf("%s visited %lld windows:\n%s\n", walker, static_cast<long long>(order.size()),
                qPrintable(order.join(u'\n')));
    RecordProperty("windows", order.join(QStringLiteral("; ")).toStdString());
    const QStringList expected = {
        "fMMenu",      "fCadClis",      "fCadCliM2",    "fCadVeiculosCli", "fCadVeiculoCli", "fSelect",
        "fCadCliM3",   "fCadServs",     "fCadServ",     "fCadClassCargs",  "fCadClassCarg",  "fUT",
        "fMovMod1",    "fMulta",        "fReportV2",    "fConfigQLX",      "fTrocaSenha",    "fShowLog",
        "fAbout",      "fSearchPlacas", "fconfCliente", "fQuantMod1",      "fSelProdServ",   "fRecuperarSenha",
        "fParamRelM1", "fSelDestMail",  "fSendMail",    "fSelCliForRoot",  "QInputDialog",   "QPrintPreviewDialog",
        "fUpdateV"};
    for (const QString& janela : expected)
        EXPECT_TRUE(visited.contains(janela)) << janela.toStdString() << " was never visited";
    // The ticket's and the manifest's of both movement windows, and the period report's.
    EXPECT_EQ(visited.count(QStringLiteral("QPrintPreviewDialog")), 5);
}

TEST_F(EveryWindow, TheWheelChangesOnlyTheControlInUse)
{
    int controls = 0;
    walkEveryWindow([&controls](QWidget* w) {
        const WheelWalk walk = wheelOverUnfocusedValues(w);
        controls += static_cast<int>(walk.controls.size());
        return Look{walk.faults,
                    QStringLiteral("%1 controls: %2").arg(walk.controls.size()).arg(walk.controls.join(u' '))};
    });
    ASSERT_FALSE(HasFatalFailure());
    reportVisits("The wheel");
    EXPECT_GE(controls, 20) << "the wheel met too few controls to prove anything";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Types over what an edit holds, key by key, as the operator does.
void typeOver(QLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::TabFocusReason);
    pressKey(edit, Qt::Key_End);
    for (qsizetype i = edit->text().size(); i > 0; --i)
        pressKey(edit, Qt::Key_Backspace);
    typeText(edit, text);
}

// What an action reshapes by design, by the paths placesIn gives: such a
// widget keeps its top left corner, or comes and goes; what lies in it is
// its own affair.
using Reshaped = QStringList;

// The places of two looks, with the reshaped widgets reduced to what must
// still hold of them.
void setReshapedAside(Places& before, Places& after, const Reshaped& reshaped)
{
    for (const QString& path : reshaped) {
        for (Places* look : {&before, &after})
            std::erase_if(*look, [&path](const auto& place) { return place.first.startsWith(path + u'/'); });
        if (before.count(path) && after.count(path)) {
            before[path].rect.setSize(QSize());
            after[path].rect.setSize(QSize());
        } else {
            before.erase(path);
            after.erase(path);
        }
    }
}

// What the operator does in a window that changes what its captions say,
// with `look` at each state they reach: its help asked for on its message
// line (or, without help, what it misses asked for), the kind of a client,
// and the values its labels follow, each the widest the field takes.
void changeCaptions(QWidget* w, const std::function<void(const Reshaped&)>& look)
{
    if (auto* ajuda = w->findChild<QAbstractButton*>(QStringLiteral("btn_Ajuda")); ajuda && ajuda->isVisible()) {
        ajuda->click();
        look({});
    }
    // A client's kind: its fields' captions say a company's or a person's,
    // and by the form a company's preferred name takes the room of the
    // sex, which only a person has.
    auto* pf = w->findChild<QRadioButton*>(QStringLiteral("op_PF"));
    auto* pj = w->findChild<QRadioButton*>(QStringLiteral("op_PJ"));
    if (pf && pj && pf->isVisible() && pf->isEnabled()) {
        const Reshaped porTipo = {QStringLiteral("ed_NM_CLIFOR_PREF"), QStringLiteral("pn_Sexo")};
        QRadioButton* era = pf->isChecked() ? pf : pj;
        (era == pf ? pj : pf)->click();
        look(porTipo);
        era->click();
        look(porTipo);
    }
    // A window without help speaks when confirmed with what it asks for missing.
    for (const auto& [janela, confirma] :
         {std::pair{"fQuantMod1", "btn_GravaCli"}, {"fRecuperarSenha", "btn_Confirma"}}) {
        if (w->objectName() == QLatin1String(janela)) {
            w->findChild<QAbstractButton*>(QLatin1String(confirma))->click();
            look({});
        }
    }
    if (qobject_cast<TfQuantMod1*>(w)) {
        // The largest quantity typed, then zeroed by Esc.
        typeText(w, QStringLiteral("99999999999"));
        look({});
        pressKey(w, Qt::Key_Escape);
    }
    if (auto* destinos = qobject_cast<TfSelDestMail*>(w)) {
        typeOver(destinos->ed_NovoMail->lineEdit(), QStringLiteral("nao-e-email"));
        destinos->btn_incMail->click();
        look({});
    }
    if (auto* movimento = qobject_cast<TfMovMod1*>(w)) {
        // In scale mode, the entry weight zeroed and read from the scale.
        if (movimento->btn_ler_ent->isVisible()) {
            movimento->mnu_zera_peso_ent->trigger();
            look({});
            movimento->btn_ler_ent->click();
            EXPECT_NE(movimento->peso_entrada, 0) << movimento->messageLine()->text().toStdString();
            look({});
        }
        // The value alone (nothing received yet: the change shows the fault),
        // then more received than due (the change shows), then the weights.
        const std::vector<std::vector<std::pair<const char*, const char*>>> estados = {
            {{"ed_VALOIRE", "99999999"}},
            {{"ed_vl_rec_0", "99999999"}, {"ed_vl_rec_1", "999999999"}, {"ed_pc_0", "100"}},
            {{"ed_QT_PESO_ENTRADA", "999999999"}, {"ed_QT_PESO_SAIDA", "1"}},
        };
        for (const auto& digitados : estados) {
            for (const auto& [nome, digitos] : digitados) {
                auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(nome));
                if (edit && edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
                    typeOver(edit, QString::fromLatin1(digitos));
            }
            // The totals follow the values once the window's timer has fired.
            EXPECT_TRUE(QTest::qWaitFor([movimento] { return !movimento->tmr_refresha_valoires->isActive(); }, kEventCapMs));
            look({});
        }
        // Last, the largest fine set, and removed ("Sim"): its bar comes and
        // goes, as wide as its amount, where its room is kept (the room it
        // keeps after is the last amount's).
        {
            RecordingPrompts sim;
            sim.answerYesNo(true);
            movimento->setPedeMulta([](const QString&, const QString&, const QString&) {
                return std::make_optional(std::make_pair(QStringLiteral("999.999.999,99"), QStringLiteral("atraso")));
            });
            for (int vez = 0; vez < 2; ++vez) {
                movimento->cb_MULTA->click();
                look({QStringLiteral("Panel1/tb_MULTA")});
            }
            movimento->setPedeMulta({});
            EXPECT_TRUE(sim.allAnswersTaken());
        }
        setPrompts(&widgetPrompts());
    }
}

TEST_F(EveryWindow, NoControlMovesWhenACaptionChanges)
{
    QStringList changed;
    walkEveryWindow([&changed](QWidget* w) {
        const Places before = placesIn(w);
        const Captions said = captionsIn(w);
        QStringList faults;
        QSet<QString> lidas;
        int looks = 0;
        changeCaptions(w, [&](const Reshaped& reshaped) {
            ++looks;
            for (const auto& [path, text] : captionsIn(w))
                if (!said.count(path) || said.at(path) != text)
                    lidas << path;
            Places was = before;
            Places now = placesIn(w);
            setReshapedAside(was, now, reshaped);
            for (const QString& fault : moved(was, now))
                faults << QStringLiteral("%1, look %2: %3").arg(w->objectName()).arg(looks).arg(fault);
        });
        for (const QString& path : lidas)
            changed << w->objectName() + u' ' + path;
        return Look{faults,
                    QStringLiteral("%1 widgets, %2 looks, %3 captions changed")
                        .arg(before.size())
                        .arg(looks)
                        .arg(lidas.size())};
    });
    ASSERT_FALSE(HasFatalFailure());
    reportVisits("The positions");
    // The help of every window that has it, and the totals of the movement window.
    for (const char* caption :
         {"fCadCliM2 Panel4/lbl_msg", "fMovMod1 Panel1/st_VL_RECEBER", "fMovMod1 Panel1/st_VL_TROCO",
          "fMovMod1 pn_Lanctos/pn_Lanctos_Sai/lbl_QT_PESO_LIQUIDO", "fMovMod1 Panel1/tb_MULTA/btn_MULTA",
          "fMovMod1 pn_Lanctos/pn_Lanctos_Ent/pn_peso_ent_m2/btn_ler_ent", "fQuantMod1 lbl_qt",
          "fRecuperarSenha lbl_msg", "fSelDestMail lbl_msg"})
        EXPECT_TRUE(changed.contains(QString::fromUtf8(caption))) << caption << " never changed; these did:\n"
                                                                  << changed.join(u'\n').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Every money field of every window, in each money typing mode, reached by
// every route right after another money field was typed into: what it shows
// is only its own amount, continued by the keys (money_routes.h).
class EveryMoneyField : public EveryWindow, public ::testing::WithParamInterface<int> { };

TEST_P(EveryMoneyField, TypesOnlyItsOwnAmountHoweverItIsReached)
{
    const int modo = GetParam();
    setMoneyTypingMode(*db, 1, modo); // the user the yard window logs in
    QStringList fields;
    walkEveryWindow([&fields, modo](QWidget* w) {
        const MoneyRoutes routes = typeMoneyByEveryRoute(w, modo);
        fields << routes.fields;
        return Look{routes.faults, QStringLiteral("%1 money fields").arg(routes.fields.size())};
    });
    ASSERT_FALSE(HasFatalFailure());
    reportVisits("The money routes");
    std::printf("Money fields in mode %d:\n%s\n", modo, qPrintable(fields.join(u'\n')));
    RecordProperty("fields", fields.join(QStringLiteral("; ")).toStdString());
    // The fine opens on its value and has a shortcut to it; the quantity of
    // a new entry is a label the keys type.
    for (const char* campo : {"fMulta ed_VALOR (opening, click, Tab, shortcut, window activated again)",
                              "fMovMod1 ed_VALOIRE", "fMovMod1 ed_QT", "fMovMod1 ed_vl_rec_0", "fMovMod1 ed_vl_rec_1",
                              "fCadServ ed_VL_CARGA_", "fQuantMod1 lbl_qt"}) {
        const bool achado = std::any_of(fields.begin(), fields.end(),
                                        [campo](const QString& f) { return f.startsWith(QLatin1String(campo)); });
        EXPECT_TRUE(achado) << campo << " was never typed; these were:\n" << fields.join(u'\n').toStdString();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EveryMoneyField, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int>& info) {
        return std::string(info.param == 0 ? "Plain" : info.param == 1 ? "FromTheCents" : "WithTheComma");
    });

} // namespace
