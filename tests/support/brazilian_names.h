#pragma once

#include "support/test_database.h"

#include <QString>
#include <QStringList>

#include <string>

// Names in the order a Brazilian reads them: blind to case and accents. The
// character codes of WIN1252 give another order: the accented initials after
// "Zélia", the lower-case initial after every capital, "Carla" before
// "Caçambas".
inline QStringList namesInBrazilianOrder()
{
    return {
        QStringLiteral("Alberto"), QStringLiteral("Ângela"), QStringLiteral("beatriz"), QStringLiteral("Bruno"),
        QStringLiteral("Caçambas"), QStringLiteral("Çaçapava"), QStringLiteral("Carla"), QStringLiteral("Eduardo"),
        QStringLiteral("Érico"), QStringLiteral("Ígor"), QStringLiteral("Isabel"), QStringLiteral("Ulisses"),
        QStringLiteral("Úrsula"), QStringLiteral("Zélia"),
    };
}

// A list of names as a failed comparison shows it.
inline std::string inOrder(const QStringList& names)
{
    return names.join(QStringLiteral(", ")).toStdString();
}

// The same names as the character codes order them, which is the order
// their ids take below: an order by id or by code is not the one read.
inline QStringList namesByCharacterCode()
{
    return {
        QStringLiteral("Alberto"), QStringLiteral("Bruno"), QStringLiteral("Carla"), QStringLiteral("Caçambas"),
        QStringLiteral("Eduardo"), QStringLiteral("Isabel"), QStringLiteral("Ulisses"), QStringLiteral("Zélia"),
        QStringLiteral("beatriz"), QStringLiteral("Ângela"), QStringLiteral("Çaçapava"), QStringLiteral("Érico"),
        QStringLiteral("Ígor"), QStringLiteral("Úrsula"),
    };
}

// Runs `insert` once per name, with %1 the id (from `firstId`, in the order
// of the character codes) and %2 the name as an SQL literal.
inline void storeNames(const TestDatabase& db, const QString& insert, int firstId)
{
    const QStringList names = namesByCharacterCode();
    for (int i = 0; i < names.size(); ++i)
        db.exec(insert.arg(firstId + i).arg(u'\'' + names[i] + u'\''));
}

// The names as the only clients: active clients, none the default one,
// persons of the first client class.
inline void storeClientNames(const TestDatabase& db)
{
    db.exec(QStringLiteral("DELETE FROM CLIFOR"));
    storeNames(db,
               QStringLiteral("INSERT INTO CLIFOR (ID_CLIFOR, NM_CLIFOR, OP_DEFAULT, ID_CLIFOR_CLASS_TP, OP_CLI, OP_FOR, "
                              "OP_TIPOCAD, OP_STATUS, DT_UPDATE) VALUES (%1, %2, 0, 1, 1, 0, 0, 1, "
                              "TIMESTAMP '2024-06-30 10:00:00')"),
               101);
}
