#include "db/attachment.h"
#include "db/error.h"
#include "sync/write_retry.h"

#include <ibase.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Caso {
    const char* nome;
    long codigo;        // of the failure each failing attempt throws
    int falhas;         // attempts that fail before one succeeds
    int tentativas;     // attempts made
    bool chegaAoChamador;
};

// Conflicts with another transaction are tried again, with a growing wait
// before each new attempt, up to the limit; any other failure at once.
TEST(WriteRetry, OnlyConflictsWithAnotherTransactionAreTriedAgain)
{
    const Caso casos[] = {
        {"update conflict", isc_deadlock, 1, 2, false},
        {"lock conflict", isc_lock_conflict, 2, 3, false},
        {"unique key race", isc_unique_key_violation, 1, 2, false},
        {"unique index race", isc_no_dup, 1, 2, false},
        {"conflict every time", isc_update_conflict, 99, kTentativasDeGravacao, true},
        {"string truncation", isc_arith_except, 1, 1, true},
        {"our own layer's failure", 0, 1, 1, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        fb::Attachment conexao;
        fb::Transaction tr(conexao);
        int tentativas = 0;
        std::vector<int> repeticoes;
        std::vector<int> esperas;
        NovasTentativas novas;
        novas.aoRepetir = [&](int t) { repeticoes.push_back(t); };
        novas.espera = [&](int ms) { esperas.push_back(ms); };
        bool chegou = false;
        try {
            gravaEmUmaTransacao(
                tr,
                [&] {
                    if (++tentativas <= c.falhas)
                        throw fb::Error(QStringLiteral("falha"), c.codigo);
                },
                novas);
        } catch (const fb::Error& e) {
            chegou = true;
            EXPECT_EQ(e.gdsCode(), c.codigo);
        }
        EXPECT_EQ(chegou, c.chegaAoChamador);
        EXPECT_EQ(tentativas, c.tentativas);
        ASSERT_EQ(repeticoes.size(), static_cast<size_t>(c.tentativas - 1));
        ASSERT_EQ(esperas.size(), repeticoes.size());
        for (size_t i = 0; i < repeticoes.size(); ++i) {
            EXPECT_EQ(repeticoes[i], static_cast<int>(i) + 2);
            // A random wait of a short time per attempt already made.
            EXPECT_GE(esperas[i], 20 * (static_cast<int>(i) + 1));
            EXPECT_LT(esperas[i], 200 * (static_cast<int>(i) + 1));
        }
    }
}

TEST(WriteRetry, AFailureThatIsNotADatabaseErrorReachesTheCallerAtOnce)
{
    fb::Attachment conexao;
    fb::Transaction tr(conexao);
    int tentativas = 0;
    EXPECT_THROW(gravaEmUmaTransacao(tr, [&] {
        ++tentativas;
        throw std::runtime_error("valor inválido");
    }),
                 std::runtime_error);
    EXPECT_EQ(tentativas, 1);
}

} // namespace
