// Names come back in the order a Brazilian reads them, blind to case and
// accents, from every register list sorted by a name column (both ways),
// from the list of clients a vehicle may be linked to and from the vehicle
// editor's brands.
#include "list_support.h"
#include "registers/u_fcadclasscargs.h"
#include "registers/u_fcadclis.h"
#include "registers/u_fcadservs.h"
#include "registers/u_fcadveiculocli.h"
#include "registers/u_fcadveiculoscli.h"
#include "registers/veiculo_cli_links.h"
#include "support/brazilian_names.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QStringList trimmed(QStringList texts)
{
    for (QString& t : texts)
        t = t.trimmed();
    return texts;
}

QStringList reversed(QStringList texts)
{
    std::reverse(texts.begin(), texts.end());
    return texts;
}

// The names as tables of their own: every row active, the demo's removed.
void storeClassNames(const TestDatabase& db)
{
    db.exec(QStringLiteral("DELETE FROM CLASS_CARGA"));
    storeNames(db,
               QStringLiteral("INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS, DT_UPDATE) "
                              "VALUES (%1, %2, 1, TIMESTAMP '2024-06-30 10:00:00')"),
               101);
}

void storeServiceNames(const TestDatabase& db)
{
    db.exec(QStringLiteral("DELETE FROM SERVICOCARGA"));
    storeNames(db,
               QStringLiteral("INSERT INTO SERVICOCARGA (ID_SERVICOCARGA, NM_SERVICOCARGA, OP_STATUS, DT_UPDATE) "
                              "VALUES (%1, %2, 1, TIMESTAMP '2024-06-30 10:00:00')"),
               101);
}

// A vehicle in each category and class, both named by the names.
void storeVehicleCategoryNames(const TestDatabase& db)
{
    for (const char* table : {"VEICULOCLI", "VEICULOCLI_CLASS", "VEICULOCLI_CATEG"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    storeNames(db,
               QStringLiteral("INSERT INTO VEICULOCLI_CATEG (ID_VEICULOCLI_CATEG, NM_VEICULOCLI_CATEG) VALUES (%1, %2)"),
               101);
    storeNames(db,
               QStringLiteral("INSERT INTO VEICULOCLI_CLASS (ID_VEICULOCLI_CLASS, NM_VEICULOCLI_CLASS, "
                              "ID_VEICULOCLI_CATEG) VALUES (%1, %2, %1)"),
               101);
    storeNames(db,
               QStringLiteral("INSERT INTO VEICULOCLI (ID_VEICULOCLI, DS_PLACAS, ID_VEICULOCLI_CLASS, OP_STATUS, "
                              "DT_UPDATE) VALUES (%1, 'ABC-0' || %1, %1, 1, TIMESTAMP '2024-06-30 10:00:00')"),
               101);
}

struct ListCase {
    const char* list;
    void (*store)(const TestDatabase&);
    std::function<std::unique_ptr<RegisterListWindow>()> open;
    int coluna;
};

class NameOrder : public StationTest {};

TEST_F(NameOrder, EveryListSortsItsNamesAsTheyAreReadBothWays)
{
    const ListCase cases[] = {
        {"load classes", storeClassNames, [] { return std::make_unique<TfCadClassCargs>(); }, 1},
        {"services", storeServiceNames, [] { return std::make_unique<TfCadServs>(); }, 1},
        {"clients", storeClientNames, [] { return std::make_unique<TfCadClis>(); }, 1},
        {"vehicles, category", storeVehicleCategoryNames, [] { return std::make_unique<TfCadVeiculosCli>(); }, 2},
        {"vehicles, class", storeVehicleCategoryNames, [] { return std::make_unique<TfCadVeiculosCli>(); }, 3},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.list);
        c.store(*db);
        const std::unique_ptr<RegisterListWindow> w = c.open();
        w->load_sg1(0, 1, 1, false);
        w->sg1HeaderClick(c.coluna); // another column starts going up
        ASSERT_EQ(w->sentido_ordem, QStringLiteral("ASC"));
        EXPECT_EQ(inOrder(trimmed(columnTexts(*w, c.coluna))), inOrder(namesInBrazilianOrder()));
        w->sg1HeaderClick(c.coluna);
        ASSERT_EQ(w->sentido_ordem, QStringLiteral("DESC"));
        EXPECT_EQ(inOrder(trimmed(columnTexts(*w, c.coluna))), inOrder(reversed(namesInBrazilianOrder())));
    }
}

// The vehicle editor's "ASSOCIAR UM CLIENTE" list.
TEST_F(NameOrder, ClientsToLinkToAVehicleComeByName)
{
    storeClientNames(*db);
    QStringList names;
    for (const SelectRow& r : clientesParaVincular(*tdm, {}))
        names.append(r.textos.value(0).trimmed());
    EXPECT_EQ(inOrder(names), inOrder(namesInBrazilianOrder()));
}

// The vehicle editor's lists: the brands by name as they are read; the
// categories, the classes of a category and the models of a brand keep the
// order of their ids, which is the one they are meant to come in. Every
// class lies in the first category and every model under the first brand.
TEST_F(NameOrder, VehicleEditorBrandsComeByNameTheOthersById)
{
    for (const char* table : {"VEICULOCLI", "VEICULOCLI_CLASS", "VEICULOCLI_CATEG", "VEICULOCLI_MODELO",
                              "VEICULOCLI_MARCA"})
        db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    storeNames(*db, QStringLiteral("INSERT INTO VEICULOCLI_CATEG (ID_VEICULOCLI_CATEG, NM_VEICULOCLI_CATEG) "
                                   "VALUES (%1, %2)"),
               101);
    storeNames(*db,
               QStringLiteral("INSERT INTO VEICULOCLI_CLASS (ID_VEICULOCLI_CLASS, NM_VEICULOCLI_CLASS, "
                              "ID_VEICULOCLI_CATEG) VALUES (%1, %2, 101)"),
               101);
    storeNames(*db, QStringLiteral("INSERT INTO VEICULOCLI_MARCA (ID_VEICULOCLI_MARCA, NM_VEICULOCLI_MARCA) "
                                   "VALUES (%1, %2)"),
               101);
    storeNames(*db,
               QStringLiteral("INSERT INTO VEICULOCLI_MODELO (ID_VEICULOCLI_MODELO, ID_VEICULOCLI_MARCA, "
                              "NM_VEICULOCLI_MODELO) VALUES (%1, 101, %2)"),
               101);
    const QString primeiro = namesByCharacterCode().first();

    // As a new vehicle's full editor opens: categories and brands listed,
    // then a category and a brand typed and the boxes left.
    TfCadVeiculoCli editor;
    editor.load_categ(-1);
    editor.load_class(QString(), -1);
    editor.load_marcas(-1);
    editor.ed_ID_CATEGORIA->setEditText(primeiro);
    editor.ed_ID_CATEGORIAEditingDone();
    editor.cb_MARCA->setEditText(primeiro);
    editor.cb_MARCAEditingDone();

    const auto itens = [](const QComboBox* c) {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t.append(c->itemText(i));
        return t;
    };
    EXPECT_EQ(inOrder(itens(editor.cb_MARCA)), inOrder(namesInBrazilianOrder()));
    EXPECT_EQ(inOrder(itens(editor.ed_ID_CATEGORIA)), inOrder(namesByCharacterCode()));
    EXPECT_EQ(inOrder(itens(editor.ed_ID_CLASSIFICACAO)), inOrder(namesByCharacterCode()));
    EXPECT_EQ(inOrder(itens(editor.cb_MODELO)), inOrder(namesByCharacterCode()));
}

} // namespace
