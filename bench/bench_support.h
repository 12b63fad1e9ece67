#pragma once

// What the benchmark programs share: skipping a benchmark when the server it
// should run against does not answer, a database held open, the baselines'
// ways of running their work, and isql-fb on a test database.

#include "db/attachment.h"
#include "db/query.h"
#include "support/isql.h"
#include "support/test_database.h"

#include <QProcess>
#include <QString>
#include <QTemporaryFile>
#include <QTextStream>

#include <memory>

#include <benchmark/benchmark.h>

inline bool serverMissing(benchmark::State& state)
{
    const QString why = TestDatabase::serverUnavailableReason();
    if (!why.isEmpty())
        state.SkipWithError(why.toUtf8().constData());
    return !why.isEmpty();
}

// A database held open in the engine for as long as this lives, by an
// attachment that does nothing, as the server holds a yard's database while
// its stations use it. A benchmark's bracket then attaches to a database
// that is open whichever benchmark ran before it: the data module's idle
// attachment, which would otherwise decide it, closes on a timer of the
// event loop, so at a moment that depends on the order of the benchmarks.
class DatabaseHeldOpen {
public:
    explicit DatabaseHeldOpen(const fb::ConnectParams& params)
    {
        m_conn.setParams(params);
        m_conn.connect();
    }

private:
    fb::Attachment m_conn;
};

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

// Every column of every row of an opened-to-be statement, as text: what any
// reader pays for the rows. Returns the characters read.
inline qint64 readEveryColumn(fb::Query& q)
{
    qint64 chars = 0;
    q.open();
    while (!q.eof()) {
        for (int c = 0; c < q.fieldCount(); ++c)
            chars += q.field(c).asString().size();
        q.next();
    }
    q.close();
    return chars;
}

// A baseline's work timed on a fresh copy of the test database for every
// iteration, through one statement object of our layer on an attachment
// connected beforehand; making the copy and connecting are not timed.
template <typename Work>
void runOnFreshDatabase(benchmark::State& state, Work work)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<TestDatabase>();
        fb::Attachment conn;
        conn.setParams(db->params());
        fb::Transaction tr(conn);
        fb::Query q(conn, tr);
        conn.connect();
        state.ResumeTiming();
        work(q, tr);
        state.PauseTiming();
        q.close();
        if (tr.active())
            tr.commit();
        conn.disconnect();
        db.reset();
        state.ResumeTiming();
    }
}

// isql-fb running the statements written by writeStatements, as one
// WIN1252 script committed once at its end, on a fresh copy of the test
// database for every iteration; writing the script and making the copy are
// not timed.
template <typename WriteStatements>
void runIsqlScriptOnFreshDatabase(benchmark::State& state, WriteStatements writeStatements)
{
    QTemporaryFile script;
    if (!script.open()) {
        state.SkipWithError("the isql script cannot be written");
        return;
    }
    {
        QTextStream out(&script);
        out << "SET NAMES WIN1252;\n";
        writeStatements(out);
        out << "COMMIT;\n";
    }
    script.close();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<TestDatabase>();
        QProcess isql;
        isql.setStandardOutputFile(QProcess::nullDevice());
        state.ResumeTiming();
        startIsql(isql, *db, script.fileName());
        isql.waitForFinished(-1);
        state.PauseTiming();
        db.reset();
        // The library stops the loop itself only at its next turn, and
        // will not resume the timing of a benchmark that has failed.
        if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
            state.SkipWithError("isql-fb failed");
            break;
        }
        state.ResumeTiming();
    }
}
