// The movie plug-in's cost per 800 x 600 frame, next to a memcpy of the frame's 1.92 MB:
// - BM_RenderFrame: the CPU spent for each new frame (libmpv's software renderer
//   converting 4:2:0 to 32-bit pixels, scaled from a 640 x 480 or an 800 x 600 movie, and the
//   padding bytes made opaque), the same frame rendered again and again while paused.
// - BM_PlaybackCpuPerFrame: the whole process's CPU time while a one-second 800 x 600 movie
//   plays, divided by the frames drawn (decoding and libmpv's threads included).
#include <benchmark/benchmark.h>

#include "bench/support/RatioReport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QSize>
#include <QWidget>
#include <unistd.h>

#include "plugin/VideoWndPlayer.h"
#include "tests/plugin/MovieFiles.h"

namespace {

constexpr int kFrameW = 800;
constexpr int kFrameH = 600;

double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A movie file in /tmp for the run, removed at the end.
class MovieFile {
public:
    MovieFile(int width, int height, int frames, int fps)
        : m_path("/tmp/kuv_movie_bench_" + std::to_string(getpid()) + "_" + std::to_string(width) + ".y4m")
    {
        std::ofstream(m_path, std::ios::binary) << plugintest::SolidY4m(width, height, frames, fps, plugintest::kRed);
    }
    ~MovieFile() { std::remove(m_path.c_str()); }
    const char* Path() const { return m_path.c_str(); }

private:
    std::string m_path;
};

// The game surface as the plug-in sees it: an 800 x 600 widget that names the picture's size.
struct Surface {
    Surface()
    {
        widget.setFixedSize(kFrameW, kFrameH);
        widget.setProperty(kMovieParentPictureSize, QSize(kFrameW, kFrameH));
        widget.show();
    }
    QWidget widget;
};

bool RunUntil(vidplay::CVideoWndPlayer& player, bool (*done)(vidplay::CVideoWndPlayer&), int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done(player) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        usleep(1000);
    }
    return done(player);
}

void BM_RenderFrame(benchmark::State& state)
{
    const int sourceW = static_cast<int>(state.range(0));
    const MovieFile file(sourceW, sourceW * 3 / 4, 50, 25);
    Surface surface;
    vidplay::CVideoWndPlayer player;
    const MOVIE_PLAY_INFO info{file.Path(), &surface.widget, 0, 0, kFrameW, kFrameH, 0};
    if (!player.Play(&info) ||
        !RunUntil(player, [](vidplay::CVideoWndPlayer& p) { return p.RenderCount() > 0; }, 5000)) {
        state.SkipWithError("the movie did not play");
        return;
    }
    player.Pause(true);
    // libmpv's scaler may spread the work over threads: the time counted is the process's CPU.
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        player.RenderNow();
        benchmark::ClobberMemory();
        state.SetIterationTime(ProcessCpuSeconds() - before);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFrameW * kFrameH * 4);
    player.Close();
}
BENCHMARK(BM_RenderFrame)->Arg(640)->Arg(800)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PlaybackCpuPerFrame(benchmark::State& state)
{
    const MovieFile file(kFrameW, kFrameH, 50, 50);
    Surface surface;
    for (auto _ : state) {
        vidplay::CVideoWndPlayer player;
        const MOVIE_PLAY_INFO info{file.Path(), &surface.widget, 0, 0, kFrameW, kFrameH, 0};
        const double before = ProcessCpuSeconds();
        if (!player.Play(&info) ||
            !RunUntil(player, [](vidplay::CVideoWndPlayer& p) { return !p.IsPlaying(); }, 10000)) {
            state.SkipWithError("the movie did not play to its end");
            return;
        }
        const double cpu = ProcessCpuSeconds() - before;
        const uint64_t frames = player.RenderCount();
        player.Close();
        if (frames == 0) {
            state.SkipWithError("no frame was drawn");
            return;
        }
        state.SetIterationTime(cpu / double(frames));
        state.counters["frames"] = double(frames);
    }
}
BENCHMARK(BM_PlaybackCpuPerFrame)->UseManualTime()->Iterations(2)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFrame(benchmark::State& state)
{
    const size_t bytes = size_t{kFrameW} * kFrameH * 4;
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // No display and no sound device are needed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> args{argv[0], const_cast<char*>("-platform"), const_cast<char*>("offscreen")};
    int qtArgc = static_cast<int>(args.size());
    QApplication app(qtArgc, args.data());

    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    reporter.PrintRatio("render 640x480 -> 800x600 / memcpy", "BM_RenderFrame/640/manual_time", "BM_MemcpyFrame");
    reporter.PrintRatio("render 800x600 -> 800x600 / memcpy", "BM_RenderFrame/800/manual_time", "BM_MemcpyFrame");
    reporter.PrintRatio("playback CPU per frame / memcpy", "BM_PlaybackCpuPerFrame/iterations:2/manual_time",
                        "BM_MemcpyFrame");
    return 0;
}
