#pragma once

#include <QString>

// Users' passwords as the program keeps them in USUARIO.DS_SENHA: a salted,
// deliberately slow hash (libsodium's crypto_pwhash_str, Argon2id) that
// embeds its own salt and cost. Older databases hold the password as typed;
// such a value is still accepted, compared exactly, and replaced by its hash
// at the next successful login.

// The hash of a password, as text for DS_SENHA. Throws when the hashing
// itself fails (no memory).
QString hashPassword(const QString& password);

// Whether a stored value is a hash made by hashPassword (not a password kept as typed).
bool isPasswordHash(const QString& stored);

// Whether the typed password is the stored one: verified against a hash, or
// compared exactly (not trimmed) with a password kept as typed. An empty
// stored value matches nothing.
bool passwordMatches(const QString& stored, const QString& typed);
