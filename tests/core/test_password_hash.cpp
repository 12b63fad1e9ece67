#include "core/password_hash.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>

namespace {

TEST(PasswordHash, VerifiesTheTypedPasswordAndNothingElse)
{
    const QString hash = hashPassword(QStringLiteral("demo123"));
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("demo123")));
    EXPECT_TRUE(passwordMatches(hash, QStringLiteral("demo123")));
    EXPECT_FALSE(passwordMatches(hash, QStringLiteral("demo124")));
    EXPECT_FALSE(passwordMatches(hash, QStringLiteral(" demo123"))) << "the typed text is not trimmed";
    EXPECT_NE(hashPassword(QStringLiteral("demo123")), hash) << "each hash has a salt of its own";
    const QString accented = hashPassword(QStringLiteral("açaí!"));
    EXPECT_TRUE(passwordMatches(accented, QStringLiteral("açaí!")));
    EXPECT_FALSE(passwordMatches(accented, QStringLiteral("acai!")));
}

// The hashes every station already keeps, and those it makes now, are the
// same Argon2id texts at the same costs: another implementation reads ours,
// and ours reads its.
TEST(PasswordHash, ReadsAndIsReadByAnotherArgon2)
{
    ASSERT_GE(sodium_init(), 0);
    const QString ours = hashPassword(QStringLiteral("açaí-123"));
    EXPECT_TRUE(ours.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$"))) << ours.toStdString();
    const QByteArray typed = QStringLiteral("açaí-123").toUtf8();
    EXPECT_EQ(crypto_pwhash_str_verify(ours.toLatin1().constData(), typed.constData(), typed.size()), 0);
    EXPECT_NE(crypto_pwhash_str_verify(ours.toLatin1().constData(), "acai-123", 8), 0);
    EXPECT_EQ(crypto_pwhash_str_needs_rehash(ours.toLatin1().constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                             crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0)
        << "the interactive limits";

    char theirs[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(theirs, typed.constData(), typed.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    const QString stored = QString::fromLatin1(theirs);
    EXPECT_TRUE(passwordMatches(stored, QStringLiteral("açaí-123")));
    EXPECT_FALSE(passwordMatches(stored, QStringLiteral("açaí-124")));
    EXPECT_EQ(hashKeptFor(stored, QStringLiteral("açaí-123")), stored);
    EXPECT_EQ(hashesKeptFor({{stored, QStringLiteral("açaí-123")}}), QList<QString>{stored});

    // A stored text that only looks like a hash matches nothing.
    for (const QString& damaged :
         {stored.left(stored.size() - 1) + (stored.endsWith(QLatin1Char('A')) ? QLatin1Char('B') : QLatin1Char('A')),
          stored.left(stored.lastIndexOf(QLatin1Char('$'))), QString(stored).replace(QLatin1String("t=2"), QLatin1String("t=x")),
          QStringLiteral("$argon2id$"), QStringLiteral("$argon2i$v=19$m=65536,t=2,p=1$$")}) {
        SCOPED_TRACE(damaged.toStdString());
        EXPECT_TRUE(isPasswordHash(damaged));
        EXPECT_FALSE(passwordMatches(damaged, QStringLiteral("açaí-123")));
    }
}

TEST(PasswordHash, ClearPasswordsOfOlderDatabasesCompareExactly)
{
    struct Case {
        const char* stored;
        const char* typed;
        bool matches;
    };
    const Case cases[] = {
        {"demo123", "demo123", true},
        {"demo123", "Demo123", false},
        {"demo123", "demo123 ", false},
        {"", "", false},
        {"", "x", false},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(isPasswordHash(QString::fromUtf8(c.stored)));
        EXPECT_EQ(passwordMatches(QString::fromUtf8(c.stored), QString::fromUtf8(c.typed)), c.matches)
            << c.stored << " / " << c.typed;
    }
}

// Downloaded passwords over what a station stores, many at once: each
// result in its pair's place, a stored hash kept while it matches, each
// pair costing its check and, when it does not match, one hash.
TEST(PasswordHash, HashesKeptForManyPasswordsAtOnce)
{
    const QString ana = hashPassword(QStringLiteral("ana-1"));
    struct Case {
        QString stored;
        const char* password;
        bool keepsStored;
        int operations;
    };
    const Case cases[] = {
        {ana, "ana-1", true, 1},
        {ana, "ana-2", false, 2},
        {QStringLiteral("bia-1"), "bia-1", false, 1},
        {QString(), "caio-1", false, 1},
    };
    QList<std::pair<QString, QString>> pairs;
    int expectedOperations = 0;
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            pairs.append({c.stored, QString::fromUtf8(c.password)});
            expectedOperations += c.operations;
        }
    }
    const qint64 before = slowPasswordOperations();
    const QList<QString> kept = hashesKeptFor(pairs);
    EXPECT_EQ(slowPasswordOperations() - before, expectedOperations);
    ASSERT_EQ(kept.size(), pairs.size());
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const Case& c = cases[i % std::size(cases)];
        SCOPED_TRACE(c.password);
        EXPECT_TRUE(isPasswordHash(kept[i]));
        EXPECT_EQ(kept[i] == c.stored, c.keepsStored);
        EXPECT_TRUE(passwordMatches(kept[i], QString::fromUtf8(c.password)));
    }
    EXPECT_TRUE(hashesKeptFor({}).isEmpty());
}

// Runs check in a process of its own whose address space may grow by
// headroom bytes beyond what it maps when check starts (as ulimit -v limits
// a station's program), and expects check to pass there. Leaving by
// _Exit, the process runs no exit handler under the limit.
void underMemoryLimit(quint64 headroom, const std::function<bool()>& check)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto limited = [&] {
        QFile status(QStringLiteral("/proc/self/status"));
        quint64 mapped = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    mapped = line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
        const rlimit limit{mapped + headroom, mapped + headroom};
        if (mapped == 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
            std::fprintf(stderr, "the address space could not be limited\n");
            std::_Exit(2);
        }
        const bool passed = check();
        std::fflush(nullptr);
        std::_Exit(passed ? 0 : 1);
    };
    EXPECT_EXIT(limited(), ::testing::ExitedWithCode(0), "");
}

// Room for one work area (64 MiB) and what a thread or two map besides,
// never for two areas.
constexpr quint64 kRoomForOneArea = quint64{104} << 20;

bool eachKeptHashMatches(const QList<std::pair<QString, QString>>& pairs, const QList<QString>& kept)
{
    bool all = kept.size() == pairs.size();
    for (qsizetype i = 0; all && i < pairs.size(); ++i)
        all = passwordMatches(kept[i], pairs[i].second);
    if (!all)
        std::fprintf(stderr, "a kept hash does not match its password\n");
    return all;
}

QList<std::pair<QString, QString>> newPasswords(int count)
{
    QList<std::pair<QString, QString>> pairs;
    for (int i = 0; i < count; ++i)
        pairs.append({QString(), QStringLiteral("senha-%1").arg(i)});
    return pairs;
}

// A machine whose memory leaves room for one work area: the batch hashes
// with as many threads as the memory gives (one here), however many
// processors there are, and every password is hashed.
TEST(PasswordHashMemory, TheBatchTakesNoMoreThreadsThanTheMemoryGives)
{
    underMemoryLimit(kRoomForOneArea, [] {
        const auto pairs = newPasswords(6);
        try {
            return eachKeptHashMatches(pairs, hashesKeptFor(pairs));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the batch failed: %s\n", e.what());
            return false;
        }
    });
}

// Threads asked for beyond what the memory gives: those that cannot have a
// work area leave their pairs to the one that has, and the batch ends with
// every password hashed.
TEST(PasswordHashMemory, ThreadsWithoutAWorkAreaLeaveTheirPairsToTheOthers)
{
    underMemoryLimit(kRoomForOneArea, [] {
        const auto pairs = newPasswords(6);
        try {
            return eachKeptHashMatches(pairs, hashesKeptFor(pairs, 4));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the batch failed: %s\n", e.what());
            return false;
        }
    });
}

// A stored hash whose costs lie beyond the program's (gigabytes, a hundred
// passes, sixteen lanes) matches nothing and is never worked out; a
// password sent over it gets a hash of its own. Under a memory limit, as
// the damaged row of a station would meet it.
TEST(PasswordHashMemory, AHashAskingForCostsBeyondOursIsRefusedWithoutWorkingItOut)
{
    const QString sound = hashPassword(QStringLiteral("senha-1"));
    ASSERT_TRUE(sound.contains(QLatin1String("$m=65536,t=2,p=1$")));
    QStringList damaged;
    for (const char* costs :
         {"m=4194304,t=2,p=1", "m=65536,t=100,p=1", "m=65536,t=2,p=16", "m=4,t=2,p=1", "m=65536,t=0,p=1"})
        damaged.append(QString(sound).replace(QLatin1String("m=65536,t=2,p=1"), QLatin1String(costs)));
    underMemoryLimit(kRoomForOneArea, [&] {
        bool passed = true;
        for (const QString& stored : damaged) {
            const qint64 before = slowPasswordOperations();
            const bool matches = passwordMatches(stored, QStringLiteral("senha-1"));
            const QString kept = hashKeptFor(stored, QStringLiteral("senha-1"));
            const qint64 operations = slowPasswordOperations() - before;
            if (matches || kept == stored || !passwordMatches(kept, QStringLiteral("senha-1")) || operations != 1) {
                std::fprintf(stderr, "%s: matches %d, kept as stored %d, %lld slow operations\n", qPrintable(stored),
                             matches, kept == stored, static_cast<long long>(operations));
                passed = false;
            }
        }
        return passed;
    });
}

} // namespace
