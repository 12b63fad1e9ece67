#pragma once

// What the benchmark programs share: skipping a benchmark when the server it
// should run against does not answer, and isql-fb on a test database.

#include "support/test_database.h"

#include <QProcess>
#include <QString>

#include <benchmark/benchmark.h>

inline bool serverMissing(benchmark::State& state)
{
    const QString why = TestDatabase::serverUnavailableReason();
    if (!why.isEmpty())
        state.SkipWithError(why.toUtf8().constData());
    return !why.isEmpty();
}

// Starts isql-fb on an SQL script against the test database; the password
// reaches it through its environment, never its command line. The caller
// sets the output channels first and waits for it.
inline void startIsql(QProcess& isql, const TestDatabase& db, const QString& scriptPath)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), db.params().user);
    env.insert(QStringLiteral("ISC_PASSWORD"), db.params().password);
    isql.setProcessEnvironment(env);
    const QString target = db.host().isEmpty() ? db.path() : db.host() + u':' + db.path();
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-i"), scriptPath, target});
}
