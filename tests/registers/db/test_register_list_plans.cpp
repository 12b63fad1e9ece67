// A register list's page must read its 15 rows whatever the size of the
// register: the default order and every column with an index of its own
// walk that index, with the statistics a station has (those of the empty
// tables the schema made), the filters on or off.
#include "registers/paged_list.h"
#include "support/test_database.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace PagedList;

// One list column and the two indexes its page must walk, one going up and one going down; desenho
// gives the list's Especificacao, which builds both the filter clause and the page SQL.
struct OrderCase {
    const char* list;
    const Especificacao& (*desenho)();
    int coluna;
    const char* indexAsc;
    const char* indexDesc;
};

const OrderCase kCases[] = {
    {"classes, id", classesCarga, 0, "PK_CLASS_CARGA", "IX_CLASS_CARGA_ID_DESC"},
    {"classes, name", classesCarga, 1, "IX_CLASS_CARGA_DS_PTBR", "IX_CLASS_CARGA_DS_PTBR_DESC"},
    {"classes, edited", classesCarga, 2, "IX_CLASS_CARGA_UPDATE", "IX_CLASS_CARGA_UPDATE_DESC"},
    {"vehicles, id", veiculos, 0, "PK_VEICULOCLI", "IX_VEICULOCLI_ID_DESC"},
    {"vehicles, plates", veiculos, 1, "IX_VEICULOCLI_PLACAS", "IX_VEICULOCLI_PLACAS_DESC"},
    {"vehicles, edited", veiculos, 5, "IX_VEICULOCLI_UPDATE", "IX_VEICULOCLI_UPDATE_DESC"},
    {"services, id", servicos, 0, "PK_SERVICOCARGA", "IX_SERVICOCARGA_ID_DESC"},
    {"services, name", servicos, 1, "IX_SERVICOCARGA_NM_PTBR", "IX_SERVICOCARGA_NM_PTBR_DESC"},
    {"services, edited", servicos, 6, "IX_SERVICOCARGA_UPDATE", "IX_SERVICOCARGA_UPDATE_DESC"},
    {"clients, id", clientes, 0, "PK_CLIFOR", "IX_CLIFOR_ID_DESC"},
    {"clients, name", clientes, 1, "IX_CLIFOR_NM_PTBR", "IX_CLIFOR_NM_PTBR_DESC"},
    {"clients, document", clientes, 2, "IX_CLIFOR_DOC", "IX_CLIFOR_DOC_DESC"},
    {"clients, edited", clientes, 4, "IX_CLIFOR_UPDATE", "IX_CLIFOR_UPDATE_DESC"},
};

class RegisterListPlans : public DatabaseTest {
protected:
    // Returns the database's plan for sql as std::string, so it can be searched with find and
    // printed in failure messages.
    std::string plan(const QString& sql) { return db->plan(sql).toStdString(); }
};

// Every case is checked under three filters (none, inactive rows included, and the text "silva")
// and both directions, so each index must serve all six page queries.
TEST_F(RegisterListPlans, EveryIndexedOrderWalksItsIndex)
{
    Filtro comTexto;
    comTexto.texto = QStringLiteral("silva");
    Filtro todos;
    todos.inativos = true;
    for (const OrderCase& c : kCases) {
        for (const Filtro& f : {Filtro{}, todos, comTexto}) {
            const Clausula clausula = clausulaFiltro(c.desenho(), f);
            for (const char* sentido : {"ASC", "DESC"}) {
                const bool asc = std::string(sentido) == "ASC";
                const std::string p = plan(sqlPagina(c.desenho(), clausula.sql, c.coluna, QString::fromLatin1(sentido)));
                // The trailing \b stops a name from matching as a prefix of a longer one: a check
                // for IX_CLASS_CARGA_DS_PTBR would otherwise pass on a plan that walks
                // IX_CLASS_CARGA_DS_PTBR_DESC.
                const QRegularExpression walk(QStringLiteral(" ORDER %1\\b").arg(QLatin1String(asc ? c.indexAsc : c.indexDesc)));
                EXPECT_TRUE(walk.match(QString::fromStdString(p)).hasMatch()) << c.list << " " << sentido << ": " << p;
                // A SORT anywhere in the plan means the filtered set is read whole and sorted
                // before the 15 rows are taken.
                EXPECT_EQ(p.find("SORT"), std::string::npos) << c.list << " " << sentido << ": " << p;
            }
        }
    }
}

} // namespace
