// A movie whose sound plays to a sound server that stops answering holds nothing of the game:
// on an X server and a PulseAudio server of the test's own, a movie with a sound track plays
// after the music starts, the server is frozen three seconds into it, and then the program is
// ended by SIGTERM or by closing its window (it ends within seconds with its settings and system
// save written), or the player clicks the movie away (the script goes on at once). A movie
// without a sound track goes the same way. The bounds leave room for a loaded machine.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <xcb/xcb.h>

#include "engine/BuildSettings.h"
#include "tests/engine/main/ProgramRun.h"
#include "tests/support/PulseServer.h"
#include "tests/support/TestMovie.h"
#include "tests/support/VirtualXServer.h"
#include "tests/support/XcbAtom.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::ProgramRun;
using testsupport::WaitUntil;

enum class Action { kSigterm, kCloseWindow, kClick, kFocusAwayAndClick };

struct MovieCase {
    const char* name;
    bool soundTrack;
    Action action;
};

void PrintTo(const MovieCase& c, std::ostream* out) { *out << c.name; }

const MovieCase kCases[] = {
    {"SigtermWithSound", true, Action::kSigterm},
    {"CloseWithSound", true, Action::kCloseWindow},
    {"ClickWithSound", true, Action::kClick},
    // Losing the focus turns the movie down.
    {"FocusAwayAndClickWithSound", true, Action::kFocusAwayAndClick},
    {"ClickWithoutSound", false, Action::kClick},
};

// The program's shown top-level window on a display without a window manager.
class ProgramWindow {
public:
    explicit ProgramWindow(const std::string& display) : m_c(xcb_connect(display.c_str(), nullptr)) {}
    ~ProgramWindow() { xcb_disconnect(m_c); }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    xcb_window_t Find(pid_t pid)
    {
        if (xcb_connection_has_error(m_c) != 0) return XCB_WINDOW_NONE;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, root), nullptr);
        if (tree == nullptr) return XCB_WINDOW_NONE;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        xcb_window_t found = XCB_WINDOW_NONE;
        for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
            if (IsViewable(children[i]) && PidOf(children[i]) == static_cast<uint32_t>(pid)) found = children[i];
        }
        std::free(tree);
        return found;
    }

    // The keyboard focus goes to the desktop, as when the player turns to another window.
    void FocusAway()
    {
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }

    // What the window's close button sends.
    void AskToClose(xcb_window_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = testsupport::InternAtom(m_c, "WM_PROTOCOLS");
        event.data.data32[0] = testsupport::InternAtom(m_c, "WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(m_c);
    }

private:
    bool IsViewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr);
        const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }
    uint32_t PidOf(xcb_window_t window)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, testsupport::InternAtom(m_c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        uint32_t pid = 0;
        if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return pid;
    }

    xcb_connection_t* m_c;
};

class KuvProgramMovieSoundTest : public ::testing::TestWithParam<MovieCase> {};

TEST_P(KuvProgramMovieSoundTest, AFrozenSoundServerHoldsNeitherTheQuitNorTheNextStep)
{
    if (!IsVideoEnabled()) GTEST_SKIP() << "this edition plays no movies";
    const MovieCase& c = GetParam();
    testsupport::VirtualXServer x("1024x768x24");
    if (!x.Installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (testsupport::FindOnPath("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    testsupport::PulseServer pulse;
    if (!pulse.Installed()) GTEST_SKIP() << "pulseaudio is not installed";
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    ASSERT_TRUE(pulse.Running()) << "pulseaudio did not start";

    ProgramRun run;
    run.display = x.Display();
    run.soundServer = pulse.Address();
    ASSERT_TRUE(testsupport::MakeTestMovie((run.game / "MOV.mpg").string(), "320x240", 10, c.soundTrack));
    // Music, then the movie; once it is over the script changes a global variable, which writes
    // the system save at once.
    std::ofstream(run.game / "SNR" / "start.txt", std::ios::binary | std::ios::trunc)
        << "[start]\r\nBGM2_P 0, \"BGM_SKY_A.ogg\", \"BGM_SKY_B.ogg\", 0, 1\r\n"
           "PlayMovie 0, 0, 800, 600, \"MOV.mpg\"\r\n@G1=@G1+1\r\nWait 600000\r\n";
    // No question when the window is closed.
    std::ofstream(run.game / "config.inf", std::ios::binary) << "[system]\r\ndlg_end=0\r\n";
    const fs::path systemSave = run.game / "Save" / "sys.sav";
    fs::remove_all(run.game / "Save");

    run.Start();
    ASSERT_GT(run.pid, 0);
    ProgramWindow windows(x.Display());
    xcb_window_t window = XCB_WINDOW_NONE;
    ASSERT_TRUE(WaitUntil(std::chrono::seconds(30), [&] { return (window = windows.Find(run.pid)) != XCB_WINDOW_NONE; }))
        << "no window of the program appeared";
    // The music plays, and the movie's sound beside it.
    const int streams = c.soundTrack ? 2 : 1;
    ASSERT_TRUE(WaitUntil(std::chrono::seconds(20), [&] { return pulse.SinkInputs() >= streams; }))
        << "fewer than " << streams << " streams on the sound server: " << pulse.SinkInputs();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_FALSE(fs::exists(systemSave)) << "the movie ended before the server was frozen";
    fs::remove(run.game / "config.inf");

    pulse.Freeze();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fs::file_time_type savedBefore = fs::file_time_type::min();
    switch (c.action) {
    case Action::kSigterm: ASSERT_EQ(::kill(run.pid, SIGTERM), 0); break;
    case Action::kCloseWindow: windows.AskToClose(window); break;
    case Action::kFocusAwayAndClick:
        windows.FocusAway();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        [[fallthrough]];
    case Action::kClick: {
        ASSERT_EQ(testsupport::RunOnDisplay(testsupport::FindOnPath("xdotool"),
                                            {"mousemove", "--window", std::to_string(window), "400", "300", "click", "1"},
                                            x.Display()),
                  0);
        // From the moment the click is with the X server.
        const auto clicked = Clock::now();
        ASSERT_TRUE(WaitUntil(std::chrono::seconds(5), [&] { return fs::exists(systemSave); }))
            << "the script did not go on after the click";
        // A few hundred ms on an idle machine. A frozen server used to hold the frame loop for as
        // long as it stayed frozen (here to the test's end): the bound leaves room for a loaded
        // machine and still tells that apart.
        const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clicked);
        EXPECT_LT(after.count(), 3000) << "the script went on " << after.count() << " ms after the click";
        // Left in place (the program may still be looking at what it wrote); the exit writes it
        // again.
        savedBefore = fs::last_write_time(systemSave);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(::kill(run.pid, SIGTERM), 0);
        break;
    }
    }

    // Two to three seconds on an idle machine (the waits for the held device and the movie's
    // release); the old code stayed for as long as the server was frozen.
    const auto quit = Clock::now();
    int status = testsupport::WaitFor(run.pid, std::chrono::seconds(8));
    if (status == -1) {
        // How long it is held, for the failure's message.
        status = testsupport::WaitFor(run.pid, std::chrono::seconds(10));
        if (status != -1) run.pid = -1;
        const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - quit);
        FAIL() << "still running 8 s after the quit; " << (status == -1 ? "still running after " : "ended after ")
               << held.count() << " ms";
    }
    run.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_TRUE(fs::exists(run.game / "config.inf")) << "the settings were not written at exit";
    EXPECT_TRUE(fs::exists(systemSave) && fs::last_write_time(systemSave) > savedBefore)
        << "the system save was not written at exit";
}

INSTANTIATE_TEST_SUITE_P(Movies, KuvProgramMovieSoundTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MovieCase>& info) { return std::string(info.param.name); });

}  // namespace
