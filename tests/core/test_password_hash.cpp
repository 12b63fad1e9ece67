#include "core/password_hash.h"

#include <gtest/gtest.h>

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

} // namespace
