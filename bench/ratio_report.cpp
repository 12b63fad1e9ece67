#include "ratio_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Measured {
    std::vector<double> secondsPerIteration; // one per repetition
    double median = -1;                      // the library's, when it reports aggregates only
    std::string skipped;                     // why it did not run, when it did not

    // The median over the repetitions: one repetition slowed by other work
    // on the machine does not move it.
    double value() const
    {
        if (median >= 0)
            return median;
        return medianOf(secondsPerIteration);
    }
};

// Prints the usual table and keeps each benchmark's wall time per iteration:
// the database engine may work in another process (the server), so CPU time
// would miss part of what the program waits for.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += '/' + run.run_name.args;
            Measured& m = measured[name];
            if (run.error_occurred)
                m.skipped = run.error_message;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m.median = run.GetAdjustedRealTime() / timeUnitsPerSecond(run.time_unit);
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m.secondsPerIteration.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Measured> measured;

private:
    static double timeUnitsPerSecond(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e9;
        case benchmark::kMicrosecond:
            return 1e6;
        case benchmark::kMillisecond:
            return 1e3;
        case benchmark::kSecond:
            return 1;
        }
        return 1;
    }
};

using Round = std::map<std::string, Measured>;

// One ratio over the timed rounds: the median of the rounds' ratios, each
// round's ratio, or why it was not measured.
struct RoundsRatio {
    double value = 0;
    std::vector<double> perRound;
    std::string notMeasured;
};

RoundsRatio ratioOver(const std::vector<Round>& rounds, const BenchRatio& r)
{
    RoundsRatio out;
    for (const Round& round : rounds) {
        const auto num = round.find(r.numerator);
        const auto den = round.find(r.denominator);
        if (num == round.end() || den == round.end())
            return {}; // not selected by a filter
        if (!num->second.skipped.empty() || !den->second.skipped.empty()) {
            out.notMeasured = num->second.skipped.empty() ? den->second.skipped : num->second.skipped;
            return out;
        }
        if (den->second.value() <= 0) {
            out.notMeasured = "no time for " + r.denominator;
            return out;
        }
        out.perRound.push_back(num->second.value() / den->second.value());
    }
    out.value = medianOf(out.perRound);
    return out;
}

} // namespace

int runBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios, const BenchRounds& rounds)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    std::vector<Round> timed;
    const int runs = std::max(rounds.timed, 1) + (rounds.warmUp ? 1 : 0);
    for (int run = 0; run < runs; ++run) {
        const bool warmUp = rounds.warmUp && run == 0;
        if (runs > 1)
            std::printf("\n%s\n", warmUp ? "warm-up round (not counted)"
                                         : ("round " + std::to_string(timed.size() + 1)).c_str());
        std::fflush(stdout);
        reporter.measured.clear();
        benchmark::RunSpecifiedBenchmarks(&reporter);
        if (!warmUp)
            timed.push_back(reporter.measured);
    }
    benchmark::Shutdown();

    int missed = 0;
    std::printf("\n");
    for (const BenchRatio& r : ratios) {
        const RoundsRatio ratio = ratioOver(timed, r);
        if (ratio.perRound.empty() && ratio.notMeasured.empty())
            continue; // not selected by a filter
        std::printf("ratio %s / %s = ", r.numerator.c_str(), r.denominator.c_str());
        if (!ratio.notMeasured.empty()) {
            std::printf("not measured (%s)\n", ratio.notMeasured.c_str());
            continue;
        }
        if (r.goal > 0) {
            const bool met = ratio.value <= r.goal;
            missed += met ? 0 : 1;
            std::printf("%.2f (goal <= %.2f: %s)", ratio.value, r.goal, met ? "met" : "MISSED");
        } else {
            std::printf("%.2f", ratio.value);
        }
        if (ratio.perRound.size() > 1) {
            std::printf(" [rounds:");
            for (const double v : ratio.perRound)
                std::printf(" %.2f", v);
            std::printf("]");
        }
        std::printf("\n");
    }
    std::fflush(stdout);
    return missed > 0 ? 1 : 0;
}
