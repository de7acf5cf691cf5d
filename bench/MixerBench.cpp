// The software mixer: 10 s of output with 8 buffers playing, as a fraction of real time, next to
// a plain saturating sum of 8 ready 16-bit streams of the same length (the least any mixer does).
#include <benchmark/benchmark.h>

#include "bench/support/RatioReport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

constexpr uint32_t kDeviceRate = 44100;
constexpr uint32_t kSeconds = 10;
constexpr uint32_t kOutputFrames = kDeviceRate * kSeconds;
constexpr int kBuffers = 8;
constexpr uint32_t kPiece = 1024;   // frames per Mix call, as an audio device asks for them

std::vector<int16_t> Noise(size_t samples, uint32_t seed)
{
    std::vector<int16_t> out(samples);
    for (size_t i = 0; i < samples; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out[i] = static_cast<int16_t>(seed >> 20);   // small values: the sum stays in range
    }
    return out;
}

// Eight looping one-second buffers of 16-bit stereo at the given rate, at different volumes.
void BM_Mix(benchmark::State& state)
{
    const uint32_t sourceRate = static_cast<uint32_t>(state.range(0));
    plat::CAudioMixer mixer(kDeviceRate);
    plat::AudioFormat format;
    format.samplesPerSec = sourceRate;
    std::vector<std::unique_ptr<plat::CAudioBuffer>> buffers;
    for (int b = 0; b < kBuffers; ++b) {
        auto buffer = mixer.CreateBuffer(format, sourceRate * 4);
        const std::vector<int16_t> samples = Noise(sourceRate * 2, 17u + b);
        buffer->Write(0, samples.data(), sourceRate * 4);
        buffer->SetVolume(-100 * b);
        buffer->Play(true);
        buffers.push_back(std::move(buffer));
    }
    std::vector<int16_t> out(kPiece * 2);
    for (auto _ : state) {
        for (uint32_t done = 0; done < kOutputFrames; done += kPiece) {
            mixer.Mix(out.data(), std::min(kPiece, kOutputFrames - done));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Mix)->Arg(44100)->Arg(22050)->Unit(benchmark::kMillisecond);

void BM_PlainSum(benchmark::State& state)
{
    // One second each, followed by a copy of its first piece so that no read wraps.
    std::vector<std::vector<int16_t>> streams;
    for (int b = 0; b < kBuffers; ++b) {
        std::vector<int16_t> s = Noise(kDeviceRate * 2, 17u + b);
        s.insert(s.end(), s.begin(), s.begin() + kPiece * 2);
        streams.push_back(std::move(s));
    }
    std::vector<int16_t> out(kPiece * 2);
    for (auto _ : state) {
        for (uint32_t done = 0; done < kOutputFrames; done += kPiece) {
            const uint32_t n = std::min(kPiece, kOutputFrames - done);
            const size_t at = (done % kDeviceRate) * 2;
            for (uint32_t i = 0; i < 2 * n; ++i) {
                int32_t sum = 0;
                for (const std::vector<int16_t>& s : streams) sum += s[at + i];
                out[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
            }
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainSum)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    for (const char* name : {"BM_Mix/44100", "BM_Mix/22050"}) {
        const double ms = reporter.Time(name);
        if (ms > 0) std::printf("%s, 8 buffers, %u s of audio: %.4f of real time\n", name, kSeconds, ms / (kSeconds * 1000.0));
    }
    reporter.PrintRatio("mixer (44100 Hz sources) / plain sum", "BM_Mix/44100", "BM_PlainSum");
    return 0;
}
