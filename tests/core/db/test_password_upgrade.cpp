#include "core/password_hash.h"
#include "core/password_upgrade.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

using PasswordUpgrade = StationTest;

// The demo users' passwords are kept as typed; with them a hashed one, an
// empty one and a missing one: only the typed ones become hashes, each of
// its own password, and a second pass finds nothing left.
TEST_F(PasswordUpgrade, PasswordsKeptAsTypedBecomeTheirHashes)
{
    const QString hash = hashPassword(QStringLiteral("já protegida"));
    db->exec(QStringLiteral("INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA) VALUES (3, 'h@demo.vort', '%1')").arg(hash));
    db->exec(QStringLiteral("INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA) VALUES (4, 'v@demo.vort', '')"));
    db->exec(QStringLiteral("INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA) VALUES (5, 'n@demo.vort', NULL)"));
    db->exec(QStringLiteral("INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA) VALUES (6, 'a@demo.vort', 'açaí 1')"));
    const auto senha = [this](int id) {
        return db->scalar(QStringLiteral("SELECT COALESCE(DS_SENHA, 'nulo') FROM USUARIO WHERE ID_USUARIO_UNIDADE = %1").arg(id));
    };
    ASSERT_EQ(senha(1), QStringLiteral("demo123"));

    EXPECT_EQ(hashPasswordsKeptAsTyped(*tdm), 3);

    for (const auto& [id, typed] : {std::pair{1, "demo123"}, std::pair{2, "demo123"}, std::pair{6, "açaí 1"}}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(isPasswordHash(senha(id))) << senha(id).toStdString();
        EXPECT_TRUE(passwordMatches(senha(id), QString::fromUtf8(typed)));
    }
    EXPECT_EQ(senha(3), hash);
    EXPECT_EQ(senha(4), QString());
    EXPECT_EQ(senha(5), QStringLiteral("nulo"));
    const QString first = senha(1);
    EXPECT_EQ(hashPasswordsKeptAsTyped(*tdm), 0);
    EXPECT_EQ(senha(1), first);
}

} // namespace
