// CGraphic::Draw of a whole 800x600 image in each of the four modes, next to a plain memcpy of
// the same bytes; prints the ratio of each mode's time to the memcpy time at the end (and of a
// new image to a zeroed vector, see BM_Create). The pixel modes run on both kernel paths (AVX2
// and portable); the copy is a memmove of each row.
//
// The source has mixed alpha (transparent, opaque and everything between), so the blend mode
// runs its real mixing path rather than only its copy or skip shortcuts.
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

struct PixelMode {
    const char* name;
    int mode;
    uint8_t opacity;
};
const PixelMode kPixelModes[] = {
    {"color", kuv::DRAW_COLOR, 255},
    {"alpha", kuv::DRAW_ALPHA, 255},
    {"blend", kuv::DRAW_BLEND, 255},
    {"blend_opacity128", kuv::DRAW_BLEND, 128},
};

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

// A new 800x600 image (its memory and its opaque black), next to a zeroed vector of the same
// bytes: a new image writes its bytes once, so it should cost about what zeroing them costs.
void BM_Create(benchmark::State& state)
{
    for (auto _ : state) {
        kuv::CGraphic image;
        const bool made = image.Create(kWidth, kHeight, 255);
        benchmark::DoNotOptimize(made);
        benchmark::DoNotOptimize(image.GetBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Create);

void BM_ZeroedVector(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<uint8_t> bytes(kBytes);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZeroedVector);

}  // namespace

int main(int argc, char** argv)
{
    for (const PixelMode& m : kPixelModes) {
        benchsupport::RegisterPerPath(std::string("BM_Draw/") + m.name,
                                      [m](benchmark::State& state) { BM_Draw(state, m.mode, m.opacity); });
    }
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    reporter.PrintRatio("BM_Draw/copy / memcpy", "BM_Draw/copy", "BM_Memcpy");
    reporter.PrintRatio("BM_Create / zeroed vector", "BM_Create", "BM_ZeroedVector");
    for (const PixelMode& m : kPixelModes) {
        const std::string name = std::string("BM_Draw/") + m.name;
        benchsupport::PrintPathRatios(reporter, name + " / memcpy", name, "BM_Memcpy");
    }
    return 0;
}
