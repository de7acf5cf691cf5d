// The pixel kernels run on one of two paths (foundation/PixelKernels.h): AVX2 where the processor
// has it, and the portable baseline that older processors take. Benchmarks of pixel work register
// each case once per path this processor can run, named "<case>/avx2" and "<case>/portable", so
// both are measured against the same reference in one run.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/support/RatioReport.h"
#include "foundation/PixelKernels.h"

namespace benchsupport {

// The paths this processor can run, the fast one first.
inline std::vector<org::PixelPath> PixelPaths()
{
    std::vector<org::PixelPath> paths;
    for (org::PixelPath path : {org::PixelPath::Avx2, org::PixelPath::Portable})
        if (org::HasPixelPath(path)) paths.push_back(path);
    return paths;
}

// Registers run as "<name>/<path>" for every path; the path is switched before the timed loop.
// Times are kept in unit, which must be the unit of the reference they are compared with.
template <class Run>
void RegisterPerPath(const std::string& name, Run run, benchmark::TimeUnit unit = benchmark::kNanosecond)
{
    for (org::PixelPath path : PixelPaths()) {
        benchmark::RegisterBenchmark((name + "/" + org::PixelPathName(path)).c_str(),
                                     [run, path](benchmark::State& state) {
                                         org::SetPixelPath(path);
                                         run(state);
                                     })
            ->Unit(unit);
    }
}

// Prints "<label> [path]: N.NNx" for "<name>/<path>" against the reference, for every path.
inline void PrintPathRatios(const RatioReporter& reporter, const std::string& label, const std::string& name,
                            const std::string& reference)
{
    for (org::PixelPath path : PixelPaths()) {
        const std::string suffix = std::string("/") + org::PixelPathName(path);
        reporter.PrintRatio((label + " [" + org::PixelPathName(path) + "]").c_str(), name + suffix, reference);
    }
}

}  // namespace benchsupport
