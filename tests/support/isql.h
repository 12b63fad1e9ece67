#pragma once

// isql-fb on a test database, for what our layer does not run: PSQL blocks
// name their variables with a colon, which the layer would take for
// parameters.

#include <QProcess>
#include <QString>

class TestDatabase;

// Starts isql-fb on an SQL script against the database; the password reaches
// it through its environment, never its command line. The caller sets the
// output channels first and waits for it.
void startIsql(QProcess& isql, const TestDatabase& db, const QString& scriptPath);

// Runs an SQL script given as text to its end and returns what isql-fb
// printed; throws when isql-fb fails.
QString runIsql(const TestDatabase& db, const QString& sql);
