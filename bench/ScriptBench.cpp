// Interpreter speed: a 100,000-line script of labels, assignments and conditional jumps, stepped
// tick by tick as the frame loop does. Reported as lines per second and as a ratio against
// finding the same text's line ends with memchr (the least any line-by-line reader must do).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/RatioReport.h"
#include "engine/ErrLog.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/script/RecordingSptHost.h"

namespace {

constexpr int kLines = 100000;
constexpr int kBlockLines = 10;   // a label, 8 assignments and a condition
constexpr int kJumpEvery = 100;   // every 100th block jumps over the next one
// The conditions compare with -40000, below every 16-bit variable value: only the jumping
// blocks jump, however the variables have grown.

std::string MakeScript()
{
    std::string text;
    const int blocks = kLines / kBlockLines;
    for (int b = 0; b < blocks; ++b) {
        text += "[b" + std::to_string(b) + "]\r\n";
        for (int i = 0; i < 8; ++i) text += "@" + std::to_string(i) + "=@" + std::to_string(i) + "+(@9+3)%7\r\n";
        const bool jump = b % kJumpEvery == 0 && b + 2 < blocks;
        text += "if @1, \"" + std::string(jump ? ">=" : "<") + "\", -40000, \"b" + std::to_string(b + 2) + "\"\r\n";
    }
    text += "Break\r\n";
    return text;
}

// A script error would make the numbers meaningless: show why.
class StderrLog : public kuv::IErrLogSink {
public:
    void OnErrLog(const std::string& text) override { std::fputs(text.c_str(), stderr); }
};

// The script in a folder of its own, which becomes the current folder.
struct Fixture {
    Fixture()
    {
        char folder[] = "/tmp/kuv-script-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::abort();
        const std::string dir = std::string(folder) + "/SNR";
        if (mkdir(dir.c_str(), 0700) != 0) std::abort();
        text = MakeScript();
        if (FILE* file = std::fopen((dir + "/bench.txt").c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
        kuv::SetErrLogSink(&log);
        ctrl.SetAppHost(&host);
        ctrl.AddFolder("SNR");
        if (!ctrl.Initialize(16) || !ctrl.LoadScript("bench", nullptr, 0)) std::abort();
    }
    std::string text;
    StderrLog log;
    testsupport::RecordingSptHost host;   // the script makes no host calls on its way
    kuv::CSptCtrl ctrl;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_ScriptLines(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        f.ctrl.SetBreak(false);
        if (!f.ctrl.JumpLabel("b0")) std::abort();
        f.ctrl.Run();
        while (f.ctrl.IsRunning() && !f.ctrl.IsBreak()) f.ctrl.TimerProc();
        if (!f.ctrl.IsBreak()) state.SkipWithError("the script stopped before its end");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLines);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLines,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptLines)->Unit(benchmark::kMillisecond);

void BM_LineEnds(benchmark::State& state)
{
    const std::string& text = TheFixture().text;
    for (auto _ : state) {
        int lines = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr) {
            ++p;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LineEnds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    reporter.PrintRatio("interpreter / line scan", "BM_ScriptLines", "BM_LineEnds");
    const double seconds = reporter.Time("BM_ScriptLines") / 1000.0;   // the run's unit is ms
    if (seconds > 0) std::printf("interpreter: %.0f lines per second\n", kLines / seconds);
    return 0;
}
