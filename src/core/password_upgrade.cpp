/*
 * Replaces each password kept as typed in USUARIO by its hash and returns how many rows changed.
 * The rows are read in one transaction, then each is hashed and written in its own.
 */
#include "core/password_upgrade.h"

#include "core/dm_bracket.h"
#include "core/password_hash.h"
#include "db/error.h"

#include <QList>

#include <utility>

int hashPasswordsKeptAsTyped(Tdm& dm)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    // "> ''" leaves out empty and NULL passwords.
    q.setSql(QStringLiteral("SELECT U.ID_USUARIO_UNIDADE, U.DS_SENHA FROM USUARIO U WHERE U.DS_SENHA > '';"));
    q.open();
    QList<std::pair<qint64, QString>> comoDigitadas;
    for (; !q.eof(); q.next()) {
        const QString senha = q.field(1).asString();
        if (!isPasswordHash(senha))
            comoDigitadas.append({q.field(0).asInteger(), senha});
    }
    q.transaction().commit();

    int protegidas = 0;
    for (const auto& [id, senha] : comoDigitadas) {
        try {
            // The old-value condition updates nothing when the password changed after it was read,
            // so rowsAffected then adds 0.
            q.setSql(QStringLiteral("UPDATE USUARIO SET DS_SENHA = :DSHASH WHERE ID_USUARIO_UNIDADE = :IDUU AND DS_SENHA = :DSSENHA;"));
            q.paramByName(QStringLiteral("DSHASH")).setText(hashPassword(senha));
            q.paramByName(QStringLiteral("IDUU")).setInteger(id);
            q.paramByName(QStringLiteral("DSSENHA")).setText(senha);
            q.execSql();
            protegidas += static_cast<int>(q.rowsAffected());
            q.transaction().commit();
        } catch (const fb::Error&) {
            try {
                q.transaction().rollback();
            } catch (...) {
            }
        }
    }
    return protegidas;
}
