// CGraphic::Draw of a whole 800x600 image in each of the four modes, next to a plain memcpy of
// the same bytes; prints the ratio of each mode's time to the memcpy time at the end.
//
// The source has mixed alpha (transparent, opaque and everything between), so the blend mode
// runs its real mixing path rather than only its copy or skip shortcuts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/CGraphic.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr size_t kBytes = static_cast<size_t>(kWidth) * kHeight * 4;

struct Images {
    Images()
    {
        source.Create(kWidth, kHeight, 255);
        destination.Create(kWidth, kHeight, 255);
        uint8_t* s = source.GetBits();
        uint8_t* d = destination.GetBits();
        for (size_t i = 0; i < kBytes; ++i) {
            s[i] = static_cast<uint8_t>(i * 7 + (i >> 11));
            d[i] = static_cast<uint8_t>(255 - i * 3);
        }
        plainSource.assign(s, s + kBytes);
        plainDestination.resize(kBytes);
    }
    kuv::CGraphic source;
    kuv::CGraphic destination;
    std::vector<uint8_t> plainSource;
    std::vector<uint8_t> plainDestination;
};

Images& TheImages()
{
    static Images images;
    return images;
}

void BM_Draw(benchmark::State& state, int mode, uint8_t opacity)
{
    Images& images = TheImages();
    images.source.SetAlpha(opacity);
    for (auto _ : state) {
        const bool drawn = images.destination.Draw(&images.source, 0, 0, kWidth, kHeight, 0, 0, mode);
        benchmark::DoNotOptimize(drawn);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
BENCHMARK_CAPTURE(BM_Draw, copy, kuv::DRAW_COPY, uint8_t(255));
BENCHMARK_CAPTURE(BM_Draw, color, kuv::DRAW_COLOR, uint8_t(255));
BENCHMARK_CAPTURE(BM_Draw, alpha, kuv::DRAW_ALPHA, uint8_t(255));
BENCHMARK_CAPTURE(BM_Draw, blend, kuv::DRAW_BLEND, uint8_t(255));
BENCHMARK_CAPTURE(BM_Draw, blend_opacity128, kuv::DRAW_BLEND, uint8_t(128));

void BM_Memcpy(benchmark::State& state)
{
    Images& images = TheImages();
    for (auto _ : state) {
        std::memcpy(images.plainDestination.data(), images.plainSource.data(), kBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_Memcpy);

// The console output as usual, plus the time per iteration of every plain run by name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto copy = reporter.times.find("BM_Memcpy");
    if (copy == reporter.times.end() || copy->second <= 0) return 0;
    for (const auto& [name, time] : reporter.times) {
        if (name != copy->first) std::printf("%s / memcpy: %.2fx\n", name.c_str(), time / copy->second);
    }
    return 0;
}
