#pragma once

#include "support/test_database.h"

#include <QString>

// A user's money typing mode (0 plain, 1 from the cents, 2 with the comma)
// for the movement window and its fine ("opValAuto") and for the service
// editor ("op_ValAuto").
inline void setMoneyTypingMode(TestDatabase& db, int usuario, int modo)
{
    int id = 900;
    for (const char* chave : {"opValAuto", "op_ValAuto"})
        db.exec(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO_USR (ID_PARAMETRO_USR, ID_USUARIO_UNIDADE, "
                               "OP_PARAMETRO_USR, DS_PARAMETRO_USR) VALUES (%1, %2, '%3', '%4') "
                               "MATCHING (ID_PARAMETRO_USR)")
                    .arg(id++)
                    .arg(usuario)
                    .arg(QString::fromLatin1(chave))
                    .arg(modo));
}
