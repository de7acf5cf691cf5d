// The Kuv program's window comes back where it was: on an X server of the test's own under a
// window manager that frames its windows (openbox draws a title bar and a border), each start
// puts the client area where the last orderly exit left it, and config.inf keeps that point; a
// switch to full screen and back within a run returns there too.
// A saved position further off the screen than the window is large starts at the screen's corner.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <xcb/xcb.h>

#include "tests/engine/main/ProgramRun.h"
#include "tests/support/VirtualXServer.h"
#include "tests/support/XcbAtom.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::ProgramRun;
using testsupport::WaitUntil;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

std::ostream& operator<<(std::ostream& out, const Point& c) { return out << "(" << c.x << ", " << c.y << ")"; }

// What the test sees of the desktop: the window manager's properties and the windows' places.
class Desktop {
public:
    explicit Desktop(const std::string& display) : m_c(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(m_c) == 0) m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~Desktop() { xcb_disconnect(m_c); }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool IsOpen() const { return xcb_connection_has_error(m_c) == 0; }

    // A window manager announces itself on the root window.
    bool HasWindowManager() { return !Cardinals(m_root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty(); }

    // The managed top-level window of the process; none while there is none.
    xcb_window_t WindowOf(pid_t pid)
    {
        for (uint32_t window : Cardinals(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            const std::vector<uint32_t> owner = Cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
            if (!owner.empty() && owner[0] == static_cast<uint32_t>(pid)) return window;
        }
        return XCB_WINDOW_NONE;
    }

    // Left, right, top and bottom of the frame the window manager put around the window; empty
    // before it has framed it.
    std::vector<uint32_t> FrameExtents(xcb_window_t window)
    {
        return Cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    }

    // The client area's size.
    Point ClientSize(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
        Point size;   // width, height
        if (reply != nullptr) size = Point{reply->width, reply->height};
        std::free(reply);
        return size;
    }

    // The client area's top-left corner on the screen.
    Point ClientCorner(xcb_window_t window)
    {
        xcb_translate_coordinates_reply_t* reply =
            xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, window, m_root, 0, 0), nullptr);
        Point corner;
        if (reply != nullptr) corner = Point{reply->dst_x, reply->dst_y};
        std::free(reply);
        return corner;
    }

private:
    xcb_atom_t Atom(const char* name) { return testsupport::InternAtom(m_c, name); }
    std::vector<uint32_t> Cardinals(xcb_window_t window, const char* property, xcb_atom_t type)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, Atom(property), type, 0, 1024), nullptr);
        std::vector<uint32_t> values;
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

// The value of a key of config.inf; -1 when it is not there.
int ConfigValue(const fs::path& file, const std::string& key)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("\n" + key + "=");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 2);
}

// Xvfb with openbox on it, for the scope.
class FramingDesktop {
public:
    static constexpr Point kScreen{1024, 768};

    FramingDesktop() : m_server("1024x768x24")
    {
        const std::string openbox = testsupport::FindOnPath("openbox");
        if (!m_server.Installed() || openbox.empty() || m_server.Display().empty()) return;
        m_manager = std::make_unique<testsupport::ProgramOnDisplay>(openbox, std::vector<std::string>{"--sm-disable"},
                                                                    m_server.Display());
        m_desktop = std::make_unique<Desktop>(m_server.Display());
    }

    // Why the test cannot run here; empty when it can. The player's keys come from xdotool.
    std::string Missing(bool needsKeys) const
    {
        if (!m_server.Installed()) return "Xvfb is not installed";
        if (testsupport::FindOnPath("openbox").empty()) return "openbox is not installed";
        if (needsKeys && testsupport::FindOnPath("xdotool").empty()) return "xdotool is not installed";
        return std::string();
    }
    const std::string& Display() const { return m_server.Display(); }
    Desktop* Get() { return m_desktop.get(); }

    // The window is given the keyboard and the keys pressed, as the player would.
    void PressKeys(xcb_window_t window, const char* keys)
    {
        const std::string xdotool = testsupport::FindOnPath("xdotool");
        const std::string id = std::to_string(window);
        ASSERT_EQ(testsupport::RunOnDisplay(xdotool, {"windowactivate", "--sync", id}, Display()), 0);
        ASSERT_EQ(testsupport::RunOnDisplay(xdotool, {"key", "--clearmodifiers", keys}, Display()), 0);
    }

private:
    testsupport::VirtualXServer m_server;
    std::unique_ptr<testsupport::ProgramOnDisplay> m_manager;
    std::unique_ptr<Desktop> m_desktop;
};

struct Start {
    Point client;            // where the client area was while the program ran
    Point afterFullScreen;   // where it was after full screen and back, when asked for
    Point stored;            // window_x and window_y of config.inf after its exit
};

// Waits until the window is framed with a title bar and its corner stays put, then gives the
// program time to learn where it is; the client area's corner.
void WaitFramedAndPlaced(Desktop& desktop, xcb_window_t window, Point& corner)
{
    ASSERT_TRUE(WaitUntil(std::chrono::seconds(10), [&] {
        const std::vector<uint32_t> frame = desktop.FrameExtents(window);
        return frame.size() == 4 && frame[2] > 0;
    })) << "the window manager drew no title bar";
    Point last{-1, -1};
    ASSERT_TRUE(WaitUntil(std::chrono::seconds(10), [&] {
        const Point now = desktop.ClientCorner(window);
        const bool still = now == last;
        last = now;
        if (!still) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        return still;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    corner = desktop.ClientCorner(window);
}

// Starts the program, waits until the window manager has framed and placed its window, switches
// to full screen and back when asked (Alt+Enter), ends it the orderly way (SIGTERM) and reads
// what it stored.
void StartAndQuit(ProgramRun& run, FramingDesktop& session, bool throughFullScreen, Start& start)
{
    Desktop& desktop = *session.Get();
    run.Start();
    ASSERT_GT(run.pid, 0);
    xcb_window_t window = XCB_WINDOW_NONE;
    ASSERT_TRUE(WaitUntil(std::chrono::seconds(30), [&] {
        window = desktop.WindowOf(run.pid);
        return window != XCB_WINDOW_NONE;
    })) << "no window of the program appeared";
    // The frame is the point: without a title bar every corner is the same.
    ASSERT_NO_FATAL_FAILURE(WaitFramedAndPlaced(desktop, window, start.client));
    start.afterFullScreen = start.client;
    if (throughFullScreen) {
        ASSERT_NO_FATAL_FAILURE(session.PressKeys(window, "alt+Return"));
        ASSERT_TRUE(WaitUntil(std::chrono::seconds(10), [&] {
            return desktop.ClientSize(window) == FramingDesktop::kScreen && desktop.ClientCorner(window) == Point{};
        })) << "the window did not cover the screen: " << desktop.ClientCorner(window) << " "
             << desktop.ClientSize(window);
        ASSERT_NO_FATAL_FAILURE(session.PressKeys(window, "alt+Return"));
        ASSERT_NO_FATAL_FAILURE(WaitFramedAndPlaced(desktop, window, start.afterFullScreen));
    }

    const int status = run.StopAndWait(SIGTERM);
    ASSERT_NE(status, -1) << "did not end within five seconds of SIGTERM";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    const fs::path config = run.game / "config.inf";
    ASSERT_EQ(ConfigValue(config, "set_window_pos"), 1);
    start.stored = Point{ConfigValue(config, "window_x"), ConfigValue(config, "window_y")};
}

struct PlaceCase {
    const char* name;
    const char* savedSettings;   // config.inf before the first start; none when null
    Point firstClient;           // where the first start puts the client area
    bool throughFullScreen;      // each start goes to full screen and back before the exit
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

const PlaceCase kPlaceCases[] = {
    // No settings yet: the 800 x 600 picture centred on 1024 x 768.
    {"Centred", nullptr, {112, 84}, false},
    {"CentredThroughFullScreen", nullptr, {112, 84}, true},
    // Further off to the left and top than the window is wide and high: at 0.
    {"FarOffTopLeft", "[main_window]\r\nwindow_x=-900\r\nwindow_y=-700\r\nset_window_pos=1\r\n", {0, 0}, false},
};

class KuvProgramWindowPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(KuvProgramWindowPlaceTest, EveryStartPutsTheClientAreaWhereTheLastExitLeftIt)
{
    FramingDesktop session;
    const std::string missing = session.Missing(GetParam().throughFullScreen);
    if (!missing.empty()) GTEST_SKIP() << missing;
    ASSERT_FALSE(session.Display().empty()) << "Xvfb did not start";
    Desktop& desktop = *session.Get();
    ASSERT_TRUE(desktop.IsOpen());
    ASSERT_TRUE(WaitUntil(std::chrono::seconds(20), [&] { return desktop.HasWindowManager(); }))
        << "openbox did not start";

    ProgramRun run;
    run.display = session.Display();
    // A quiet game: a transition drops the keys pressed while it runs.
    std::ofstream(run.game / "SNR" / "start.txt", std::ios::binary | std::ios::trunc) << "[start]\r\nWait 600000\r\n";
    if (GetParam().savedSettings != nullptr)
        std::ofstream(run.game / "config.inf", std::ios::binary) << GetParam().savedSettings;
    std::vector<Start> starts(3);
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        ASSERT_NO_FATAL_FAILURE(StartAndQuit(run, session, GetParam().throughFullScreen, starts[i]));
    }
    EXPECT_EQ(starts[0].client, GetParam().firstClient);
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        EXPECT_EQ(starts[i].client, starts[0].client);
        EXPECT_EQ(starts[i].afterFullScreen, starts[i].client);
        EXPECT_EQ(starts[i].stored, starts[i].client);
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, KuvProgramWindowPlaceTest, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

}  // namespace
