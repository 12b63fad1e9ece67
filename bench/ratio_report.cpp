#include "ratio_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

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
        if (secondsPerIteration.empty())
            return 0;
        std::vector<double> sorted = secondsPerIteration;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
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

} // namespace

int runBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int missed = 0;
    std::printf("\n");
    for (const BenchRatio& r : ratios) {
        const auto num = reporter.measured.find(r.numerator);
        const auto den = reporter.measured.find(r.denominator);
        if (num == reporter.measured.end() || den == reporter.measured.end())
            continue; // not selected by a filter
        std::printf("ratio %s / %s = ", r.numerator.c_str(), r.denominator.c_str());
        if (!num->second.skipped.empty() || !den->second.skipped.empty()) {
            const std::string& why = num->second.skipped.empty() ? den->second.skipped : num->second.skipped;
            std::printf("not measured (%s)\n", why.c_str());
            continue;
        }
        if (den->second.value() <= 0) {
            std::printf("not measured (no time for %s)\n", r.denominator.c_str());
            continue;
        }
        const double value = num->second.value() / den->second.value();
        if (r.goal > 0) {
            const bool met = value <= r.goal;
            missed += met ? 0 : 1;
            std::printf("%.2f (goal <= %.2f: %s)\n", value, r.goal, met ? "met" : "MISSED");
        } else {
            std::printf("%.2f\n", value);
        }
    }
    std::fflush(stdout);
    return missed > 0 ? 1 : 0;
}
