// One frame of the cross-fade, the rule wipe and the mosaic on an 800 x 600 screen, each next to
// a plain memcpy of the screen's bytes measured in the same run; prints the ratios at the end.
// The cross-fade frame blends half of the rows (the frames alternate between odd and even rows),
// as the effect does; the wipe and the mosaic write the whole screen.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReport.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/effect/EffectFrames.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kPitch = kWidth * 4;
constexpr size_t kBytes = static_cast<size_t>(kPitch) * kHeight;

struct Screens {
    Screens() : from(kBytes), to(kBytes), work(kBytes), rule(static_cast<size_t>(kWidth) * kHeight)
    {
        for (size_t i = 0; i < kBytes; ++i) {
            from[i] = static_cast<uint8_t>(i * 7);
            to[i] = static_cast<uint8_t>(255 - i * 3);
        }
        // A diagonal gradient rule, levels 1-255.
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) rule[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(1 + (x + y) % 255);
        }
    }
    kuv::PIXEL_VIEW View(std::vector<uint8_t>& bytes) { return kuv::PIXEL_VIEW{bytes.data(), kWidth, kHeight, kPitch}; }

    std::vector<uint8_t> from, to, work, rule;
};

Screens& TheScreens()
{
    static Screens screens;
    return screens;
}

void BM_Memcpy(benchmark::State& state)
{
    Screens& s = TheScreens();
    for (auto _ : state) {
        std::memcpy(s.work.data(), s.from.data(), kBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy);

void BM_CrossFadeFrame(benchmark::State& state)
{
    Screens& s = TheScreens();
    int32_t firstRow = 1;
    for (auto _ : state) {
        kuv::CrossFadeRows(s.View(s.work), s.View(s.from), s.View(s.to), 128, firstRow);
        firstRow ^= 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CrossFadeFrame);

void BM_RuleWipeFrame(benchmark::State& state)
{
    Screens& s = TheScreens();
    const kuv::EFFECT_RULE rule{s.rule.data(), kWidth, kHeight};
    for (auto _ : state) {
        kuv::RuleWipeFrame(s.View(s.work), s.View(s.from), s.View(s.to), rule, false, 128);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RuleWipeFrame);

void BM_MosaicFrame(benchmark::State& state)
{
    Screens& s = TheScreens();
    const auto block = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        kuv::MosaicFrame(s.View(s.work), s.View(s.from), block);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MosaicFrame)->Arg(2)->Arg(16);

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    reporter.PrintRatio("cross-fade frame / memcpy", "BM_CrossFadeFrame", "BM_Memcpy");
    reporter.PrintRatio("rule wipe frame / memcpy", "BM_RuleWipeFrame", "BM_Memcpy");
    reporter.PrintRatio("mosaic frame, block 2 / memcpy", "BM_MosaicFrame/2", "BM_Memcpy");
    reporter.PrintRatio("mosaic frame, block 16 / memcpy", "BM_MosaicFrame/16", "BM_Memcpy");
    return 0;
}
