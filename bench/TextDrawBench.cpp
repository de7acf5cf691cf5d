// One five-line message of 28-pixel text with the outline (the default style) drawn by
// DrawTextRect into a cleared 800x200 message layer, next to a plain memcpy of the layer's bytes;
// prints the ratio of the two times and the time per drawn character. Uses the installed fonts
// through the real glyph source; after the first draw its glyphs come from the source's cache, so
// this measures the layout and the pixel work, on both pixel kernel paths (AVX2 and portable).
#include <benchmark/benchmark.h>

#include "bench/support/PixelPaths.h"
#include "bench/support/RatioReport.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/CGraphic.h"
#include "engine/graphics/Markup.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 200;

const char kMessage[] =
    "「春香{桜:さくら}が咲いたよ。見に行かない？」(haruka012)\\n"
    "窓の外を見ると、校庭の桜が風に揺れていた。\\n"
    "昨日までは蕾だったのに、今朝一斉に開いたらしい。\\n"
    "「ああ、行こうか。放課後でいいかな？」と僕は答えた。\\n"
    "Spring has come: cherry trees in bloom.";

int32_t MessageLength()
{
    return static_cast<int32_t>(sizeof kMessage - 1);
}

struct Layers {
    Layers()
    {
        layer.Create(kWidth, kHeight, 255);
        copy.Create(kWidth, kHeight, 255);
    }
    kuv::CGraphic layer;
    kuv::CGraphic copy;
};

Layers& TheLayers()
{
    static Layers layers;
    return layers;
}

void DrawTextRect(benchmark::State& state)
{
    Layers& l = TheLayers();
    const RECT area{16, 8, kWidth - 16, kHeight};
    for (auto _ : state) {
        state.PauseTiming();
        l.layer.Fill(255, 255, 255, 0);
        state.ResumeTiming();
        RECT out;
        l.layer.DrawTextRect(&out, kMessage, MessageLength(), area,
                             kuv::DRAWTEXT_INDENT | kuv::DRAWTEXT_KINSOKU | kuv::DRAWTEXT_LAYER);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.counters["chars"] = kuv::CountDispChars(kMessage, MessageLength());
}

void BM_Memcpy(benchmark::State& state)
{
    Layers& l = TheLayers();
    for (auto _ : state) {
        std::memcpy(l.copy.GetBits(), l.layer.GetBits(), l.layer.GetSize());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * l.layer.GetSize());
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::RegisterPerPath("BM_DrawTextRect", DrawTextRect, benchmark::kMicrosecond);
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    benchsupport::PrintPathRatios(reporter, "DrawTextRect / memcpy", "BM_DrawTextRect", "BM_Memcpy");
    const int chars = kuv::CountDispChars(kMessage, MessageLength());
    for (org::PixelPath path : benchsupport::PixelPaths()) {
        const double text = reporter.Time(std::string("BM_DrawTextRect/") + org::PixelPathName(path));
        if (chars > 0 && text > 0) {
            std::printf("DrawTextRect [%s]: %.2f us per character (%d characters)\n", org::PixelPathName(path),
                        text / chars, chars);
        }
    }
    return 0;
}
