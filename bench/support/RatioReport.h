// The benchmarks report their result as a ratio against a reference measured in the same run.
// This reporter prints the usual console table and keeps the time per iteration of every plain
// run, by benchmark name ("BM_Draw/copy") and by function name ("BM_Draw").
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time of the named run, or 0 when it did not run.
    double Time(const std::string& name) const
    {
        const auto found = times.find(name);
        return found != times.end() ? found->second : 0.0;
    }

    // Prints "label: N.NNx" for numerator / denominator when both ran; returns the ratio or 0.
    double PrintRatio(const char* label, const std::string& numerator, const std::string& denominator) const
    {
        const double top = Time(numerator);
        const double bottom = Time(denominator);
        if (top <= 0 || bottom <= 0) return 0.0;
        std::printf("%s: %.2fx\n", label, top / bottom);
        return top / bottom;
    }

    std::map<std::string, double> times;
};

// Initialises the library from the command line and runs every selected benchmark with the
// reporter. False when the command line holds arguments the library does not know.
inline bool RunBenchmarks(int& argc, char** argv, RatioReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace benchsupport
