#pragma once

class Tdm;

// Hashes the passwords the station's database still holds as typed (kept so
// by an older program, or by db/demo.sql): the login would hash each one
// only at that user's next login here, and a user who never logs in here
// would stay in clear for good. Each row is written and committed on its
// own, and only while it still holds the text read, so that a login or
// another station doing the same meanwhile wins; a row that cannot be
// written now is left for the next start. Returns the rows hashed.
int hashPasswordsKeptAsTyped(Tdm& dm);
