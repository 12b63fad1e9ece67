#pragma once

// What the benchmark programs share: skipping a benchmark when the server it
// should run against does not answer, and isql-fb on a test database.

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
