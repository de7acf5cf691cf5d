// The message window showing one five-line message: the text laid out into the window's text
// layer, the reveal run to its end, and the window drawn over an 800x600 screen. Reported per
// displayed character and as a ratio against a memcpy of the screen's bytes in the same run. Uses
// the assembled sample game's window pictures and the installed fonts. The window's draws run on
// both pixel kernel paths (AVX2 and portable).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/PixelPaths.h"
#include "bench/support/RatioReport.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/Markup.h"
#include "engine/screens/MesWnd.h"
#include "platform/HostPath.h"
#include "tests/engine/screens/FakeGmHost.h"

namespace {

const char kMessage[] =
    "ミオ：「{桜:さくら}が咲いたよ。見に行かない？」\\n"
    "窓の外を見ると、校庭の桜が風に揺れていた。\\n"
    "昨日までは蕾だったのに、今朝一斉に開いたらしい。\\n"
    "「ああ、行こうか。放課後でいいかな？」と僕は答えた。\\n"
    "春の風が、二人の間を通り抜けていった。";

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "MessageWindowBench: cannot load %s\n", what);
    std::abort();
}

struct Fixture {
    Fixture()
    {
        std::string folder;
        if (chdir(KUV_SAMPLE_GAME_DIR) != 0 || !plat::GetCurrentFolder(folder) ||
            !kuv::g_GrpCtrl.Initialize((folder + "\\System\\Graphic.dll").c_str())) {
            Fail("the sample game's decoder library");
        }
        kuv::g_GrpCtrl.AddFolder("GRP1");
        screen = kuv::g_GrpCtrl.New(800, 600);
        host.backBuffer = kuv::g_GrpCtrl.New(800, 600);   // what the window builds its layer from
        if (screen == nullptr || !window.SetMesWnd(0, 420, "", "")) Fail("the message window's pictures");
        window.Show(0);
        characters = kuv::CountDispChars(kMessage, static_cast<int>(sizeof kMessage - 1));
        bytes.assign(800 * 600 * 4, 0x5a);
        copy.assign(bytes.size(), 0);
    }
    scrtest::FakeGmHost host;
    kuv::CMesWnd window{&host};
    kuv::IGraphic* screen = nullptr;
    int characters = 0;
    std::vector<uint8_t> bytes, copy;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void MessageWindow(benchmark::State& state)
{
    Fixture& f = TheFixture();
    const RECT all{0, 0, 800, 600};
    for (auto _ : state) {
        f.window.SetText(kMessage, 40);
        f.window.FinishReveal();
        f.window.DrawTo(all, f.screen);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * f.characters);
}

void BM_ScreenMemcpy(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        std::memcpy(f.copy.data(), f.bytes.data(), f.bytes.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScreenMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchsupport::RegisterPerPath("BM_MessageWindow", MessageWindow, benchmark::kMicrosecond);
    benchsupport::RatioReporter reporter;
    if (!benchsupport::RunBenchmarks(argc, argv, reporter)) return 1;
    benchsupport::PrintPathRatios(reporter, "message window / screen memcpy", "BM_MessageWindow", "BM_ScreenMemcpy");
    for (org::PixelPath path : benchsupport::PixelPaths()) {
        const double micros = reporter.Time(std::string("BM_MessageWindow/") + org::PixelPathName(path));
        if (micros > 0) {
            std::printf("per displayed character [%s]: %.2f us\n", org::PixelPathName(path),
                        micros / TheFixture().characters);
        }
    }
    return 0;
}
