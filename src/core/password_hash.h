#pragma once

#include <QList>
#include <QString>

#include <utility>

// Users' passwords as the program keeps them in USUARIO.DS_SENHA: a salted,
// deliberately slow hash (Argon2id at the interactive limits, written as the
// usual "$argon2id$..." text) that embeds its own salt and cost. Older
// databases hold the password as typed; such a value is still accepted,
// compared exactly, and replaced by its hash at the next successful login.

// The hash of a password, as text for DS_SENHA. Throws when the hashing
// itself fails (no memory).
QString hashPassword(const QString& password);

// Whether a stored value is a hash made by hashPassword (not a password kept as typed).
bool isPasswordHash(const QString& stored);

// Whether the typed password is the stored one: verified against a hash, or
// compared exactly (not trimmed) with a password kept as typed. An empty
// stored value matches nothing, nor does a hash whose costs lie beyond those
// the program writes (a damaged row asking for gigabytes): it is not worked
// out at all.
bool passwordMatches(const QString& stored, const QString& typed);

// What DS_SENHA keeps for a password that arrives in clear over a stored
// value: the stored hash while it matches the password, else a new hash.
QString hashKeptFor(const QString& stored, const QString& password);

// hashKeptFor of each (stored, password) pair, in the pair's place. Each
// pair costs one or two slow hashes, so the pairs are worked out side by
// side: one thread per processor this process may run on, as many as the
// memory left gives a work area to (each thread keeps one, 64 MiB) and at
// most eight. The call returns once all are done, and throws what the
// first failing pair threw.
QList<QString> hashesKeptFor(const QList<std::pair<QString, QString>>& storedAndPassword);
// The same on at most threads threads. A thread that cannot have its work
// area leaves the pairs to the others, down to the last one, whose pairs
// fail only when it cannot have one either.
QList<QString> hashesKeptFor(const QList<std::pair<QString, QString>>& storedAndPassword, int threads);

// How many slow hashes and checks this process has made: what the work of
// hashing costs, counted where the time it takes would depend on the machine.
qint64 slowPasswordOperations();
