#pragma once

// What the benchmark programs share: skipping a benchmark when the server it
// should run against does not answer, and isql-fb on a test database.

#include "db/attachment.h"
#include "support/isql.h"
#include "support/test_database.h"

#include <QString>

#include <benchmark/benchmark.h>

inline bool serverMissing(benchmark::State& state)
{
    const QString why = TestDatabase::serverUnavailableReason();
    if (!why.isEmpty())
        state.SkipWithError(why.toUtf8().constData());
    return !why.isEmpty();
}

// A baseline's work on an attachment of its own: attached and detached
// around every iteration, as the connection bracket does with an idle time
// of 0, or kept open for the whole run.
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
