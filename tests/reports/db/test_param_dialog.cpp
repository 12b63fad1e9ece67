#include "reports/client_filter_picker.h"
#include "reports/u_fparamrelm1.h"
#include "support/test_database.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class ParamDialogDb : public StationTest {
protected:
    void TearDown() override
    {
        setClientFilterPicker({});
        StationTest::TearDown();
    }
};

TEST_F(ParamDialogDb, ClientChosenTwiceIsKeptTwiceAndListedOnce)
{
    QList<int> escolhas{4, 4, 2};
    setClientFilterPicker([&](QWidget*) {
        if (escolhas.isEmpty())
            return ClientPick{ClientPick::Cancelled, 0};
        return ClientPick{ClientPick::Chosen, escolhas.takeFirst()};
    });
    TfParamRelM1 d;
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
    d.rb_filter->click();
    EXPECT_EQ(d.lista_clis, (ClientIds{5}));
    d.rb_all->click();
    EXPECT_TRUE(d.lista_clis.isEmpty());
    EXPECT_FALSE(d.lb_clis->isVisibleTo(&d));
    EXPECT_EQ(d.lb_clis->count(), 1); // kept, hidden
    d.btn_GravaCliClick();
    EXPECT_TRUE(d.confirmou);
}

TEST_F(ParamDialogDb, PickerWithoutAClientAddsZero)
{
    setClientFilterPicker([](QWidget*) { return ClientPick{ClientPick::Chosen, 0}; });
    TfParamRelM1 d;
    d.rb_filter->click();
    EXPECT_EQ(d.lista_clis, (ClientIds{0}));
    EXPECT_EQ(d.lb_clis->count(), 0);
}

} // namespace
