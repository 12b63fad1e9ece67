#pragma once

// A benchmark's figure is a ratio against a baseline measured in the same
// run; absolute times say little on a machine that other work shares. Each
// program names its ratios and this prints them after the table, one line
// each, for scripts/bench.sh to collect:
//
//   ratio RefreshaTi/100000 / RefreshaTi/1000 = 1.12 (goal <= 1.50: met)

#include <string>
#include <vector>

struct BenchRatio {
    // Benchmarks by name and argument, as the table shows them without
    // their options ("RefreshaTi/1000", "InsertsThroughIsql").
    std::string numerator;
    std::string denominator;
    // At most this; 0 when the ratio is only shown.
    double goal = 0;
};

// How the selected benchmarks run. By default once each, in the order they
// are registered. With a warm-up round, every benchmark first runs once whole
// (its data built, its attachments made, the engine's and the system's
// caches filled) and that round's figures are dropped, so that no benchmark
// is timed colder than another. With timed rounds, the benchmarks run that
// many times in turn, every one once a round, so that a busy spell of the
// machine falls on a ratio's numerator and denominator alike; a ratio is
// then the median of the rounds' ratios, and the line shows each round's.
struct BenchRounds {
    bool warmUp = false;
    int timed = 1;
};

// The benchmarks are registered with UseRealTime(), so that the library
// chooses how many iterations to run by the wall time too: by the CPU time,
// a benchmark whose work the server does would run hundreds of iterations.
//
// Runs the benchmarks the command line selects, then prints the ratios of
// their wall times per iteration (of the medians, for a benchmark that
// repeats within a round).
// Returns 1 when a ratio that was measured misses its goal, else 0.
int runBenchmarksWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios,
                            const BenchRounds& rounds = {});
