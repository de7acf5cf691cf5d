// One frame of each transition on an 800 x 600 screen, each next to a plain memcpy of the screen's
// bytes measured in the same run; prints the ratios at the end. The cross-fade and the colour fade
// frames rewrite half of the screen (alternate rows, alternate pixels), as the effects do; the
// others write the whole screen. Frames that run on the pixel kernels are measured on both paths
// (AVX2 and portable).
#include <benchmark/benchmark.h>

#include "bench/support/PixelPaths.h"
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

void CrossFadeFrame(benchmark::State& state)
{
    Screens& s = TheScreens();
    int32_t firstRow = 1;
    for (auto _ : state) {
        kuv::CrossFadeRows(s.View(s.work), s.View(s.from), s.View(s.to), 128, firstRow);
        firstRow ^= 1;
        benchmark::ClobberMemory();
    }
}

kuv::EFFECT_RULE Rule(Screens& s)
{
    return kuv::EFFECT_RULE{s.rule.data(), kWidth, kHeight};
}

void RuleWipeFrame(benchmark::State& state)
{
    Screens& s = TheScreens();
    for (auto _ : state) {
        kuv::RuleWipeFrame(s.View(s.work), s.View(s.from), s.View(s.to), Rule(s), false, 128);
        benchmark::ClobberMemory();
    }
}

void RuleFadeFrame(benchmark::State& state)
{
    Screens& s = TheScreens();
    for (auto _ : state) {
        kuv::RuleFadeFrame(s.View(s.work), s.View(s.from), s.View(s.to), Rule(s), false, -60);
        benchmark::ClobberMemory();
    }
}

void RuleDelayFadeFrame(benchmark::State& state)
{
    Screens& s = TheScreens();
    // Half-way through: a third of the levels wait, a third fade, a third are done.
    for (auto _ : state) {
        kuv::RuleDelayFadeFrame(s.View(s.work), s.View(s.from), s.View(s.to), Rule(s), false, 2000, 10, 1000);
        benchmark::ClobberMemory();
    }
}

void FadeCheckerFrame(benchmark::State& state)
{
    Screens& s = TheScreens();
    const kuv::FADE_STEP step = kuv::FadeOutStep(128, 255, 255, 255);
    int parity = 0;
    for (auto _ : state) {
        kuv::FadeCheckerFrame(s.View(s.work), s.View(s.from), step, parity);
        parity ^= 1;
        benchmark::ClobberMemory();
    }
}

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

void BM_StretchFrame(benchmark::State& state)
{
    Screens& s = TheScreens();
    // A quarter of the screen zoomed to the whole of it, the middle of a zoom-in.
    const RECT source{200, 150, 600, 450};
    for (auto _ : state) {
        kuv::StretchFrame(s.View(s.work), s.View(s.from), source);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchFrame);

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::RegisterPerPath("BM_CrossFadeFrame", CrossFadeFrame);
    benchsupport::RegisterPerPath("BM_RuleWipeFrame", RuleWipeFrame);
    benchsupport::RegisterPerPath("BM_RuleFadeFrame", RuleFadeFrame);
    benchsupport::RegisterPerPath("BM_RuleDelayFadeFrame", RuleDelayFadeFrame);
    benchsupport::RegisterPerPath("BM_FadeCheckerFrame", FadeCheckerFrame);
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    benchsupport::PrintPathRatios(reporter, "cross-fade frame / memcpy", "BM_CrossFadeFrame", "BM_Memcpy");
    benchsupport::PrintPathRatios(reporter, "rule wipe frame / memcpy", "BM_RuleWipeFrame", "BM_Memcpy");
    benchsupport::PrintPathRatios(reporter, "rule fade frame / memcpy", "BM_RuleFadeFrame", "BM_Memcpy");
    benchsupport::PrintPathRatios(reporter, "delayed rule fade frame / memcpy", "BM_RuleDelayFadeFrame", "BM_Memcpy");
    benchsupport::PrintPathRatios(reporter, "colour fade frame / memcpy", "BM_FadeCheckerFrame", "BM_Memcpy");
    reporter.PrintRatio("mosaic frame, block 2 / memcpy", "BM_MosaicFrame/2", "BM_Memcpy");
    reporter.PrintRatio("mosaic frame, block 16 / memcpy", "BM_MosaicFrame/16", "BM_Memcpy");
    reporter.PrintRatio("stretch frame / memcpy", "BM_StretchFrame", "BM_Memcpy");
    return 0;
}
