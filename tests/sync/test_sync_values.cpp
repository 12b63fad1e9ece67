/*
 * Checks the conversions synchronisation applies to reply values, and the helpers around them. It
 * reads dates, times and decimals from service text regardless of locale and time zone, and writes
 * them back as the service wrote them. It also steps a watermark back one second, reads row
 * columns by position, and builds prune statements. It covers the download catalogue, safe file
 * names and the counter summary. Every bad input is expected to throw SyncValueError rather than
 * yield a default. ForeignLocale sets a German default locale and restores brLocale(); the zone
 * tests hold São Paulo for their scope through TimeZoneForTest.
 */
#include "core/yard_locale.h"
#include "db/timestamp.h"
#include "support/station_clock.h"
#include "sync/day_rows.h"
#include "sync/download_catalogue.h"
#include "sync/param_files.h"
#include "sync/sync_finish.h"
#include "sync/sync_values.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>

using nlohmann::ordered_json;

namespace {

// The station's regional settings never change how a reply reads.
class ForeignLocale : public ::testing::Test {
protected:
    // German uses a comma for decimals and a point for thousands, the reverse of the service's
    // text, so a locale-dependent parse would misread the values here.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // brLocale(), not the system default, is restored because the rest of the suite runs under it.
    void TearDown() override { QLocale::setDefault(brLocale()); }
};

TEST_F(ForeignLocale, DatesTimesAndDecimalsReadWithFixedRules)
{
    EXPECT_EQ(syncDateTime(QStringLiteral("2026-03-02 14:05:09")), fb::timestamp(QDate(2026, 3, 2), QTime(14, 5, 9)));
    EXPECT_EQ(syncDate(QStringLiteral("2026-03-02")), QDate(2026, 3, 2));
    EXPECT_EQ(syncTime(QStringLiteral("07:30:00")), QTime(7, 30));
    EXPECT_DOUBLE_EQ(syncDecimal(ordered_json("1234.5")), 1234.5);
    // A comma is also accepted as the decimal separator, but "1.234,5" below is refused: a
    // thousands separator is never read.
    EXPECT_DOUBLE_EQ(syncDecimal(ordered_json("1234,5")), 1234.5);
    // A JSON number is read as the number itself, without going through text.
    EXPECT_DOUBLE_EQ(syncDecimal(ordered_json(12.25)), 12.25);
    // Only the exact "yyyy-MM-dd HH:mm:ss" form is read; a slash date, month 13, a date alone,
    // empty text and the T separator all throw.
    for (const char* bad : {"02/03/2026 14:05:09", "2026-13-02 10:00:00", "2026-03-02", "", "2026-03-02T14:05:09"})
        EXPECT_THROW(syncDateTime(QString::fromUtf8(bad)), SyncValueError) << bad;
    for (const char* bad : {"1.234,5", "12a", "", "1e"})
        EXPECT_THROW(syncDecimal(ordered_json(bad)), SyncValueError) << bad;
}

// Reply dates name no zone: every wall-clock time of the day reads, also the
// ones a São Paulo clock skipped (2018-11-04 00:00-00:59) or showed twice
// (2018-02-17 23:00-23:59), and nothing outside 00:00:00-23:59:59 does.
TEST(SyncValues, DateTimesAreWallClockTimesOfTheDay)
{
    // Holds the process time zone for this test's scope; the skipped and doubled hours are where a
    // zone-aware parse would shift or refuse a time.
    const TimeZoneForTest zone("America/Sao_Paulo");
    for (const auto& [text, day, time] : {std::tuple{"2018-11-04 00:00:01", QDate(2018, 11, 4), QTime(0, 0, 1)},
                                          std::tuple{"2018-11-04 00:59:59", QDate(2018, 11, 4), QTime(0, 59, 59)},
                                          std::tuple{"2018-02-17 23:30:00", QDate(2018, 2, 17), QTime(23, 30)},
                                          std::tuple{"2018-02-18 00:00:01", QDate(2018, 2, 18), QTime(0, 0, 1)},
                                          std::tuple{"2026-03-04 23:59:59", QDate(2026, 3, 4), QTime(23, 59, 59)}}) {
        SCOPED_TRACE(text);
        const QDateTime when = syncDateTime(QString::fromLatin1(text));
        EXPECT_EQ(when.date(), day);
        EXPECT_EQ(when.time(), time);
        // Writing the value back gives the same text, so no zone offset slipped in while reading.
        EXPECT_EQ(syncDateTimeText(when), QString::fromLatin1(text));
    }
    // Hour 24, minute 60 and second 60 are refused; the last accepted time of a day is 23:59:59.
    for (const char* bad : {"2026-03-04 24:00:00", "2026-03-04 95:00:00", "2026-03-04 23:60:00", "2026-03-04 23:59:60"})
        EXPECT_THROW(syncDateTime(QString::fromLatin1(bad)), SyncValueError) << bad;
}

// The service may keep a fraction of a second: it is read to the
// millisecond and written back as the service writes it; a window's end
// finer than that is rounded up, so the instant it names stays inside.
TEST(SyncValues, DateTimesWithAFractionOfASecond)
{
    // Fractions are kept to three digits. ".1230" reads as 123 ms and is written ".123", and
    // ".000" is written with no fraction at all. Rounding up acts only beyond the millisecond:
    // ".123456" rounds up to 124 ms, and "23:59:59.999999999" carries into 00:00 of the next day.
    const struct {
        const char* text;
        QTime time;
        const char* written;
        QDateTime roundedUp;
    } cases[] = {
        {"2026-06-16 23:59:59.9", QTime(23, 59, 59, 900), "2026-06-16 23:59:59.9", fb::timestamp(QDate(2026, 6, 16), QTime(23, 59, 59, 900))},
        {"2026-06-16 08:00:00.25", QTime(8, 0, 0, 250), "2026-06-16 08:00:00.25", fb::timestamp(QDate(2026, 6, 16), QTime(8, 0, 0, 250))},
        {"2026-06-16 08:00:00.000", QTime(8, 0), "2026-06-16 08:00:00", fb::timestamp(QDate(2026, 6, 16), QTime(8, 0))},
        {"2026-06-16 08:00:00.1230", QTime(8, 0, 0, 123), "2026-06-16 08:00:00.123", fb::timestamp(QDate(2026, 6, 16), QTime(8, 0, 0, 123))},
        {"2026-06-16 08:00:00.123456", QTime(8, 0, 0, 123), "2026-06-16 08:00:00.123", fb::timestamp(QDate(2026, 6, 16), QTime(8, 0, 0, 124))},
        {"2026-06-16 23:59:59.999999999", QTime(23, 59, 59, 999), "2026-06-16 23:59:59.999", fb::timestamp(QDate(2026, 6, 17), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime when = syncDateTime(QString::fromLatin1(c.text));
        // The value read is always the millisecond truncated, never rounded: ".123456" gives 123
        // here.
        EXPECT_EQ(when, fb::timestamp(QDate(2026, 6, 16), c.time));
        EXPECT_EQ(syncDateTimeText(when), QString::fromLatin1(c.written));
        EXPECT_EQ(syncDateTimeRoundedUp(QString::fromLatin1(c.text)), c.roundedUp);
    }
    // Refused: a dot with no digits, a letter, ten fraction digits (nine still read), a comma,
    // missing seconds and a signed fraction.
    for (const char* bad : {"2026-06-16 23:59:59.", "2026-06-16 23:59:59.x", "2026-06-16 23:59:59.1234567890", "2026-06-16 23:59:59,9",
                            "2026-06-16 23:59.5", "2026-06-16 23:59:59.-1"})
        EXPECT_THROW(syncDateTime(QString::fromLatin1(bad)), SyncValueError) << bad;
}

// The next plan asks from one second before the watermark, in the
// service's own text: its date and time a second back (over midnight, the
// month, the year, a day São Paulo's clock skipped), its fraction exactly as
// written; what is no date and time goes as it is.
TEST(SyncValues, OneSecondBeforeAServiceTime)
{
    const TimeZoneForTest zone("America/Sao_Paulo");
    // "06:00:00.500" becomes "05:59:59.500" and ".120000" keeps its six digits, because only the
    // date and time move while the fraction text is copied. Outer spaces are trimmed, and text
    // that is no date and time, such as the slash form or empty text, comes back unchanged.
    for (const auto& [text, earlier] : {std::pair{"2026-07-07 06:00:00.500", "2026-07-07 05:59:59.500"},
                                        std::pair{"2026-07-07 06:00:00.120000", "2026-07-07 05:59:59.120000"},
                                        std::pair{"2026-07-07 06:00:00.000", "2026-07-07 05:59:59.000"},
                                        std::pair{"2026-06-12 00:00:00", "2026-06-11 23:59:59"},
                                        std::pair{"2027-01-01 00:00:00.9", "2026-12-31 23:59:59.9"},
                                        std::pair{"2018-11-04 01:00:00", "2018-11-04 00:59:59"},
                                        std::pair{" 2005-01-01 00:00:01 ", "2005-01-01 00:00:00"},
                                        std::pair{"01/01/2005 00:00:01", "01/01/2005 00:00:01"}, std::pair{"", ""}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(syncTextOneSecondEarlier(QString::fromLatin1(text)), QString::fromLatin1(earlier));
    }
}

// The integers, decimals and texts of a reply: the one table of every
// reader is in tests/web/test_web_reply.cpp.

TEST(SyncValues, NullWhenBlankAndMissingPositions)
{
    // Position 0 holds 7, 1 is blank, 2 is empty, 3 is " 2019 " with spaces, 4 is "x", and
    // position 5 does not exist.
    const ordered_json linha = ordered_json::parse(R"([7, "  ", "", " 2019 ", "x"])");
    // index() 0 is the first alternative of the variant, the null; blank or empty text becomes it
    // for every nullable kind.
    EXPECT_TRUE(valorDaColuna(linha, {1, "A", Valor::TextoNulo}).value().index() == 0);
    EXPECT_TRUE(valorDaColuna(linha, {2, "A", Valor::DataHoraNula}).value().index() == 0);
    EXPECT_TRUE(valorDaColuna(linha, {2, "A", Valor::DataNula}).value().index() == 0);
    EXPECT_TRUE(valorDaColuna(linha, {1, "A", Valor::InteiroTextoNulo}).value().index() == 0);
    // InteiroTextoNulo trims " 2019 " and reads it as the integer 2019, while TextoAparadoNulo
    // only trims it to text.
    EXPECT_EQ(std::get<qint64>(valorDaColuna(linha, {3, "A", Valor::InteiroTextoNulo}).value()), 2019);
    EXPECT_EQ(std::get<QString>(valorDaColuna(linha, {3, "A", Valor::TextoAparadoNulo}).value()), QStringLiteral("2019"));
    // A missing position throws for a non-null kind, and "x" read as Inteiro throws too.
    EXPECT_THROW(valorDaColuna(linha, {5, "A", Valor::Texto}), SyncValueError);
    EXPECT_THROW(valorDaColuna(linha, {4, "A", Valor::Inteiro}), SyncValueError);
}

TEST(SyncPruning, StatementsCarryOnlyIntegersAndSplitLongLists)
{
    // With no ids to keep, every child row of the parent goes; :IDPAI stays a parameter, and only
    // integers are written into the statement text.
    EXPECT_EQ(sqlPoda("CLIFOR_FONE", "ID_CLIFOR", "ID_CLIFOR_FONE", {}),
              QStringLiteral("DELETE FROM CLIFOR_FONE WHERE (ID_CLIFOR = :IDPAI);"));
    EXPECT_EQ(sqlPoda("CLIFOR_FONE", "ID_CLIFOR", "ID_CLIFOR_FONE", {7, 9}),
              QStringLiteral("DELETE FROM CLIFOR_FONE WHERE (ID_CLIFOR = :IDPAI) AND (ID_CLIFOR_FONE NOT IN (7, 9));"));
    // The movement prune also deletes rows whose id is null, which NOT IN alone would keep because
    // a comparison with null is never true.
    EXPECT_EQ(sqlPodaMovimento("MOVTOCAR_PAGTO", "ID_MOVTOCAR_PAGTO_W", {4}),
              QStringLiteral("DELETE FROM MOVTOCAR_PAGTO WHERE ((ID_MOVTOCAR_L = :IDPAI) AND (((ID_MOVTOCAR_PAGTO_W NOT IN (4))) "
                             "OR (ID_MOVTOCAR_PAGTO_W IS NULL)));"));
    QList<qint64> muitos;
    // 2 × kMaxIdsPorLista + 1 ids split into three NOT IN groups: two full lists and a last one
    // holding only the final id. With a limit of 1000, for example, the groups would be 1–1000,
    // 1001–2000 and 2001.
    for (qint64 i = 1; i <= 2 * kMaxIdsPorLista + 1; ++i)
        muitos.append(i);
    const QString condicao = condicaoNotIn("K", muitos);
    EXPECT_EQ(condicao.count(QStringLiteral("NOT IN")), 3);
    EXPECT_TRUE(condicao.endsWith(QStringLiteral("(K NOT IN (%1))").arg(2 * kMaxIdsPorLista + 1)));
}

TEST(SyncCatalogue, TwentyFiveKindsInOrderWithDistinctCounters)
{
    const auto& c = catalogoDownload();
    // 25 kinds, with the first, the 24th and the last member pinning their order.
    ASSERT_EQ(c.size(), 25u);
    EXPECT_STREQ(c.front().membro, "TABSPRECOS");
    EXPECT_STREQ(c[23].membro, "MOVTOCARS");
    EXPECT_STREQ(c.back().membro, "TABPRECODIVS");
    std::set<int> contadores;
    for (const TipoDado& t : c) {
        // Counters must be distinct, so each kind's tally in the summary gets its own slot.
        contadores.insert(t.contador);
        if (!t.filhos.empty()) {
            // Any kind with children must name its parent column.
            EXPECT_NE(t.colunaPai, nullptr) << t.membro;
        }
    }
    EXPECT_EQ(contadores.size(), 25u);
    // Lookup by member name returns null for any text that is not a catalogue member.
    EXPECT_EQ(tipoDoMembro("DROP TABLE USUARIO"), nullptr);
}

TEST(SyncFiles, OnlyPlainNamesBecomePaths)
{
    EXPECT_TRUE(nomeArquivoSeguro(QStringLiteral("logo_unidade.png")));
    // Refused: empty, "..", either system's path separator, a drive colon, control characters, and
    // even a double dot inside the name.
    for (const char* bad : {"", "..", "../x.png", "a/b.png", "a\\b.png", "c:x.png", "a\nb.png", "a\x01.png", "x..png"})
        EXPECT_FALSE(nomeArquivoSeguro(QString::fromUtf8(bad))) << bad;
}

TEST(SyncSummary, CounterLinesSingularPluralAndNone)
{
    SyncRun run;
    // Counter 2 with 3 gives a plural line, 15 with 1 a singular line, and 23 with 0 no line at
    // all; each line begins with a carriage return.
    run.contadores_sync[2] = 3;
    run.contadores_sync[15] = 1;
    run.contadores_sync[23] = 0;
    EXPECT_EQ(linhasContadores(run), QStringLiteral("\r3 cidades atualizadas\r1 Centro de custo atualizado"));
}

} // namespace
