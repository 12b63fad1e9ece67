#include "db/attachment.h"
#include "db/query.h"
#include "db/text_columns.h"
#include "db/win1252.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

using TextColumnsOfADatabase = DatabaseTest;

// The lengths are the database's own: a column made wider after the schema
// script reads as it is now, and anything that is no text column as 0.
TEST_F(TextColumnsOfADatabase, AreReadFromItsOwnDescription)
{
    db->exec(QStringLiteral("ALTER TABLE VEICULOCLI ALTER COLUMN DS_COR TYPE VARCHAR(60)"));
    fb::Attachment conn;
    conn.setParams(db->params());
    fb::Transaction tr(conn);
    fb::Query q(conn, tr);
    const fb::TextColumns colunas = fb::TextColumns::read(q);
    EXPECT_FALSE(q.isOpen());
    const struct {
        const char* tabela;
        const char* coluna;
        int comprimento;
    } cases[] = {
        {"CLIFOR_ENDERECO", "DS_NRO", 20},
        {"clifor_endereco", " ds_nro ", 20},
        {"VEICULOCLI", "DS_PLACAS", 8},
        {"VEICULOCLI", "DS_COR", 60},
        {"CLASS_CARGA", "DS_CLASS_CARGA", 100},
        {"LOGPROC", "DS_LOGPROC", 0},              // a text blob: no length of its own
        {"CLIFOR", "ID_CLIFOR", 0},                // a number
        {"CLIFOR", "NM_INEXISTENTE", 0},           // no such column
        {"RDB$RELATIONS", "RDB$RELATION_NAME", 0}, // the engine's own tables are left out
    };
    for (const auto& c : cases)
        EXPECT_EQ(colunas.length(QLatin1String(c.tabela), QLatin1String(c.coluna)), c.comprimento)
            << c.tabela << '.' << c.coluna;
    tr.commit();
}

// Where the first character WIN1252 cannot hold begins, counted as the
// QString counts: every character the code page has (the "€" and the
// quotes of 0x80-0x9F among them) passes.
TEST(Win1252, TellsWhereTheFirstCharacterItCannotHoldBegins)
{
    const struct {
        QString texto;
        qsizetype onde;
    } cases[] = {
        {QString(), -1},
        {QStringLiteral("Ação – “€ 1.250,00” Œuvre ç ÿ"), -1},
        {QStringLiteral("Łukasz"), 0},
        {QStringLiteral("Jose\u0301"), 4},
        {QStringLiteral("ok 😀 e Ł"), 3},
        {QStringLiteral("a\u0081b"), -1}, // a byte WIN1252 leaves unassigned reads and writes back as itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(fb::firstOutsideWin1252(c.texto), c.onde) << c.texto.toStdString();
    // Such a character is still written as "?", as before.
    EXPECT_EQ(fb::toWin1252(QStringLiteral("Łódź")),
              QByteArray("?\xF3"
                         "d?"));
}

} // namespace
