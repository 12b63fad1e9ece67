#pragma once

// What the benchmark programs share: skipping a benchmark when the server it
// should run against does not answer, and isql-fb on a test database.

#include "db/attachment.h"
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

// A baseline's work on an attachment of its own: connected and disconnected
// around every iteration, as the connection bracket does, or kept open for
// the whole run.
enum class BareAttachment { PerIteration, KeptOpen };

template <typename Work>
void runBare(benchmark::State& state, const fb::ConnectParams& params, BareAttachment mode, Work work)
{
    fb::Attachment conn;
    conn.setParams(params);
    fb::Transaction tr(conn);
    if (mode == BareAttachment::KeptOpen)
        conn.connect();
    for (auto _ : state) {
        if (mode == BareAttachment::PerIteration)
            conn.connect();
        benchmark::DoNotOptimize(work(conn, tr));
        if (mode == BareAttachment::PerIteration)
            conn.disconnect();
    }
    if (tr.active())
        tr.commit();
}
