/*
 * Tests the report parameter dialog against a test database. Each test installs a client picker
 * with setClientFilterPicker, builds the dialog and sets its period. It then clicks the filter
 * radio button or the add button and compares the stored ids in lista_clis with the visible list
 * lb_clis. One test registers the report windows so that the real modal picker opens, and drives
 * it from a zero-delay timer.
 */
#include "movements/u_fselcliforroot.h"
#include "reports/client_filter_picker.h"
#include "reports/reports_windows.h"
#include "reports/u_fparamrelm1.h"
#include "support/main_window_support.h"
#include "support/test_database.h"
#include "ui/date_edit.h"
#include "ui/message_line.h"
#include "ui/opener.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class ParamDialogDb : public StationTest {
protected:
    void TearDown() override
    {
        // The installed pickers capture test locals by reference, so the picker is cleared before
        // the base teardown and does not stay installed past the test.
        setClientFilterPicker({});
        StationTest::TearDown();
    }

    // Both dates set, as every caller sets them before showing the dialog.
    static void setPeriod(TfParamRelM1& d)
    {
        d.ed_dataInicial->setDate(QDate(2025, 3, 10));
        d.ed_dataFinal->setDate(QDate(2025, 3, 12));
    }
};

TEST_F(ParamDialogDb, ClientChosenTwiceIsKeptTwiceAndListedOnce)
{
    // The picker hands out 4, then 4, then 2, and then cancels. The filter click takes the first 4
    // and the add click the second, giving {4, 4}. The duplicate makes only one list line.
    QList<int> escolhas{4, 4, 2};
    setClientFilterPicker([&](QWidget*) {
        if (escolhas.isEmpty())
            return ClientPick{ClientPick::Cancelled, 0};
        return ClientPick{ClientPick::Chosen, escolhas.takeFirst()};
    });
    TfParamRelM1 d;
    setPeriod(d);
    // Choosing the filter opens the picker by itself, so a single add click already leaves two
    // entries.
    d.rb_filter->click();
    d.btn_addcli->click();
    EXPECT_EQ(d.lista_clis, (ClientIds{4, 4}));
    ASSERT_EQ(d.lb_clis->count(), 1);
    EXPECT_EQ(d.lb_clis->item(0)->text(), QStringLiteral("00004 Horizonte Azul"));
    d.btn_addcli->click();
    EXPECT_EQ(d.lista_clis, (ClientIds{4, 4, 2}));
    EXPECT_EQ(d.lb_clis->count(), 2);
    d.btn_GravaCliClick();
    EXPECT_TRUE(d.confirmou);
}

TEST_F(ParamDialogDb, BackToEveryClientEmptiesTheList)
{
    setClientFilterPicker([](QWidget*) { return ClientPick{ClientPick::Chosen, 5}; });
    TfParamRelM1 d;
    setPeriod(d);
    d.rb_filter->click();
    EXPECT_EQ(d.lista_clis, (ClientIds{5}));
    // Going back to every client empties the stored ids, but it only hides lb_clis and leaves its
    // line in place.
    d.rb_all->click();
    EXPECT_TRUE(d.lista_clis.isEmpty());
    EXPECT_FALSE(d.lb_clis->isVisibleTo(&d));
    EXPECT_EQ(d.lb_clis->count(), 1); // kept, hidden
    d.btn_GravaCliClick();
    EXPECT_TRUE(d.confirmou);
}

// A database error while the client list is read stays inside the dialog:
// it shows on the message line, and the dialog goes on.
TEST_F(ParamDialogDb, ADatabaseErrorReadingTheClientsShowsOnTheMessageLine)
{
    // Renaming the column makes the read of client names fail, so the error text still names
    // NM_CLIFOR_PREF.
    db->exec(QStringLiteral("ALTER TABLE CLIFOR ALTER NM_CLIFOR_PREF TO NM_CLIFOR_APELIDO"));
    setClientFilterPicker([](QWidget*) { return ClientPick{ClientPick::Chosen, 4}; });
    TfParamRelM1 d;
    setPeriod(d);
    d.show();
    d.rb_filter->click(); // the filter opens the picker, and the list is read
    EXPECT_TRUE(d.messageLine()->isShown());
    EXPECT_EQ(d.messageLine()->color(), MessageLine::errorColor());
    EXPECT_TRUE(d.messageLine()->text().contains(QStringLiteral("NM_CLIFOR_PREF"))) << d.messageLine()->text().toStdString();
    d.btn_addcli->click();
    EXPECT_TRUE(d.messageLine()->text().contains(QStringLiteral("NM_CLIFOR_PREF")));
    // The id is kept on each pick even though its name could not be read.
    EXPECT_EQ(d.lista_clis, (ClientIds{4, 4}));
    EXPECT_TRUE(d.isVisible());
}

TEST_F(ParamDialogDb, PickerWithoutAClientAddsZero)
{
    // An id of 0 is stored but gets no line in the list.
    setClientFilterPicker([](QWidget*) { return ClientPick{ClientPick::Chosen, 0}; });
    TfParamRelM1 d;
    d.rb_filter->click();
    EXPECT_EQ(d.lista_clis, (ClientIds{0}));
    EXPECT_EQ(d.lb_clis->count(), 0);
}

// "Fi&ltrar" and "I&ncluir" open the movement windows' own client picker, as
// the program installs it: below the dialog, in the report's mode, with
// neither "new" nor "no client" offered; the client picked by name lands in
// the dialog's list.
TEST_F(ParamDialogDb, IncludeOpensTheClientPickerInItsReportMode)
{
    registerReportWindows();
    struct Visto {
        bool aberto = false;
        QString titulo;
        bool relatorio = false;
        bool novo = true;
        bool naoDefinir = true;
        int abaixo = 0;
    };
    QList<Visto> vistos;
    TfParamRelM1 d;
    d.move(40, 60);
    d.show();
    const auto escolhe = [&vistos, &d](const QString& nome) {
        // click() blocks while the modal picker runs, so the zero-delay timer fires inside the
        // picker's event loop and finds it as the active modal widget.
        QTimer::singleShot(0, [&vistos, &d, nome] {
            auto* p = qobject_cast<TfSelCliForRoot*>(QApplication::activeModalWidget());
            ASSERT_NE(p, nullptr);
            vistos.append({true, p->windowTitle(), p->modo == SeletorCliente::Modo::Relatorio, p->btn_add->isVisible(),
                           p->btn_naodef->isVisible(), p->pos().y() - d.pos().y()});
            p->ed_CLIFOR_0->setFocus();
            typeText(p->ed_CLIFOR_0, nome);
            fireTimer(p->tmr_clifor);
            pressKey(p->ed_CLIFOR_0, Qt::Key_Return);
        });
    };
    escolhe(QStringLiteral("Horizonte"));
    d.rb_filter->click();
    escolhe(QStringLiteral("Reformas"));
    d.btn_addcli->click();
    // The real picker is unregistered so that it does not stay installed after this test.
    unregisterWindow(QlxWindow::Relatorios);

    ASSERT_EQ(vistos.size(), 2);
    for (const Visto& v : vistos) {
        EXPECT_EQ(v.titulo, QStringLiteral("PESQUISAR CLIENTE)"));
        EXPECT_TRUE(v.relatorio);
        EXPECT_FALSE(v.novo);
        EXPECT_FALSE(v.naoDefinir);
        // Both pickers open 33 pixels below the dialog, which was moved to y = 60.
        EXPECT_EQ(v.abaixo, 33);
    }
    EXPECT_EQ(d.lista_clis, (ClientIds{4, 6}));
    ASSERT_EQ(d.lb_clis->count(), 2);
    EXPECT_EQ(d.lb_clis->item(0)->text(), QStringLiteral("00004 Horizonte Azul"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
