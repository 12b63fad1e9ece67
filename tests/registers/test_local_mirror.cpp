/*
 * Checks the statement sqlPodaFilhos builds to delete a parent's child rows. With no ids kept it
 * deletes every child of the parent; otherwise it deletes only the children whose id is not
 * listed.
 */
#include "registers/local_mirror.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalMirror, ThePruneKeepsTheListedIdsOrTakesEveryChildRow)
{
    const struct {
        const char* tabela;
        const char* colunaPai;
        const char* parametroPai;
        const char* colunaId;
        QList<int> ids;
        const char* sql;
    } cases[] = {
        {"CLIFOR_FONE", "ID_CLIFOR", "IDCF", "ID_CLIFOR_FONE", {}, "DELETE FROM CLIFOR_FONE WHERE ID_CLIFOR = :IDCF ;"},
        {"CLIFOR_MAIL",
         "ID_CLIFOR",
         "IDCF",
         "ID_CLIFOR_MAIL",
         {7},
         "DELETE FROM CLIFOR_MAIL WHERE ID_CLIFOR = :IDCF AND ID_CLIFOR_MAIL NOT IN (7);"},
        {"VEICULOCLI_CLIFOR",
         "ID_VEICULOCLI",
         "IDVC",
         "ID_VEICULOCLI_CLIFOR",
         {3, -1, 2147483647},
         "DELETE FROM VEICULOCLI_CLIFOR WHERE ID_VEICULOCLI = :IDVC AND ID_VEICULOCLI_CLIFOR NOT IN (3, -1, "
         "2147483647);"},
    };
    // The ids come out in the given order, unsorted. A negative id and INT_MAX print as plain
    // decimals.
    for (const auto& c : cases)
        EXPECT_EQ(sqlPodaFilhos(c.tabela, c.colunaPai, c.parametroPai, c.colunaId, c.ids), QString::fromLatin1(c.sql))
            << c.tabela;
}

} // namespace
