// BlendPixelRows over a whole 800x600 32-bit screen at a mid level (one cross-fade frame), next
// to a plain memcpy of the same bytes, on both kernel paths (AVX2 and portable); prints the ratios
// at the end.
#include <benchmark/benchmark.h>

#include "bench/support/PixelPaths.h"
#include "bench/support/RatioReport.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/PixelRows.h"

namespace {

// Blends two generated full-screen images into a third buffer and times that against a memcpy into
// the same buffer, so both write the same number of bytes. The blend is registered from main for
// the kernel paths, while the memcpy registers itself and is the shared baseline for the ratios.
// The images are built once on first use, and the timed loops write only to the destination, so
// each iteration does identical work.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kStride = kWidth * 4;
constexpr size_t kBytes = static_cast<size_t>(kStride) * kHeight;

struct Screens {
    Screens() : from(kBytes), to(kBytes), destination(kBytes)
    {
        for (size_t i = 0; i < kBytes; ++i) {
            from[i] = static_cast<uint8_t>(i * 7);
            to[i] = static_cast<uint8_t>(255 - i * 3);
        }
    }
    std::vector<uint8_t> from;
    std::vector<uint8_t> to;
    std::vector<uint8_t> destination;
};

Screens& TheScreens()
{
    static Screens screens;
    return screens;
}

void BlendRows(benchmark::State& state)
{
    Screens& s = TheScreens();
    for (auto _ : state) {
        BlendPixelRows(kWidth, kHeight, s.destination.data(), kStride, s.to.data(), kStride,
                       s.from.data(), kStride, 128);
        // Makes the compiler treat the written pixels as read, so the work cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

void BM_Memcpy(benchmark::State& state)
{
    Screens& s = TheScreens();
    for (auto _ : state) {
        std::memcpy(s.destination.data(), s.from.data(), kBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_Memcpy);

}  // namespace

int main(int argc, char** argv)
{
    // Has to come before RunBenchmarks, and the ratio lookup below uses the same name.
    benchsupport::RegisterPerPath("BM_BlendPixelRows", BlendRows);
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    benchsupport::PrintPathRatios(reporter, "BlendPixelRows / memcpy", "BM_BlendPixelRows", "BM_Memcpy");
    return 0;
}
