// Keys and buttons are what the player holds now, on a real X server with input through XTest:
// Ctrl, the left button and an arrow key pressed in the game window and let go while a message
// box, a sheet, a menu or another program's window had the input read as up for the game
// afterwards; a Space held long enough to auto-repeat reaches the game as one release.
// The game's input object is fed as the main window feeds it: the window's key and button events
// and its activation, and once per frame the window's record of what is held now.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <xcb/xcb.h>

#include "engine/Input.h"
#include "platform/qt/QtGameWindow.h"
#include "tests/engine/x11/X11TestDisplay.h"
#include "tests/support/VirtualXServer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kVkDown = 0x28;

// The main window's part of the game's input: held state from the events, all let go when the
// program loses the input.
class GameInput : public plat::IWindowEvents {
public:
    void OnMouseMove(int32_t, int32_t) override {}
    void OnMouseButton(plat::MouseButton button, bool down, int32_t, int32_t) override
    {
        if (button == plat::MouseButton::Left) input.SetKeyDown(VK_LBUTTON, down);
    }
    void OnMouseWheel(int32_t, int32_t, int32_t, uint32_t) override {}
    void OnKey(uint8_t virtualKey, bool down, bool repeat) override
    {
        input.SetKeyDown(virtualKey, down);
        if (virtualKey == VK_SPACE) (down ? (repeat ? spaceRepeats : spaceDowns) : spaceUps)++;
    }
    void OnTimer(uint32_t) override {}
    void OnCommand(uint32_t) override {}
    void OnMenuOpen() override {}
    void OnActivate(bool active) override
    {
        if (!active) input.ReleaseAllKeys();
    }
    void OnMinimize(bool) override {}
    bool OnCloseRequest() override { return true; }
    void OnDestroy() override {}

    org::CInput input;
    int spaceDowns = 0, spaceRepeats = 0, spaceUps = 0;
};

// Events are delivered until the condition holds; false after 10 s (a loaded machine is slow,
// a working one is done in milliseconds).
bool WaitUntil(const std::function<bool()>& done)
{
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Events for a while, whatever happens.
void Pump(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool Xdo(const std::vector<std::string>& arguments)
{
    static const std::string xdotool = testsupport::FindOnPath("xdotool");
    return testsupport::RunOnDisplay(xdotool, arguments, x11test::Display()) == 0;
}

// A window of another X client that can take the keyboard.
class OtherProgramWindow {
public:
    OtherProgramWindow() : m_c(xcb_connect(x11test::Display().c_str(), nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const uint32_t values[] = {screen->white_pixel};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 850, 600, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(m_c, m_window);
        xcb_aux_sync();
    }
    ~OtherProgramWindow() { xcb_disconnect(m_c); }
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    void TakeFocus()
    {
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        xcb_aux_sync();
    }

private:
    void xcb_aux_sync()
    {
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    xcb_connection_t* m_c;
    xcb_window_t m_window = 0;
};

class TestPage : public plat::IPropPage {
public:
    std::string Caption() const override { return "page"; }
    std::vector<plat::PageCtlDef> Controls() const override { return {}; }
    void OnInitDialog(plat::IPropPageHost&) override {}
    std::vector<plat::PageCtlState> State() const override { return {}; }
};

class TestSheet : public plat::IPropSheet {
public:
    std::string Caption() const override { return "sheet"; }
    int PageCount() const override { return 1; }
    plat::IPropPage& Page(int) override { return m_page; }

private:
    TestPage m_page;
};

enum class Held { Ctrl, LeftButton, Down };
enum class Elsewhere { MessageBox, Sheet, Menu, OtherProgram };

struct Row {
    Held held;
    Elsewhere where;
};

const char* Name(Held held)
{
    return held == Held::Ctrl ? "Ctrl" : held == Held::LeftButton ? "left button" : "Down";
}

const char* Name(Elsewhere where)
{
    switch (where) {
    case Elsewhere::MessageBox: return "message box";
    case Elsewhere::Sheet: return "sheet";
    case Elsewhere::Menu: return "menu";
    case Elsewhere::OtherProgram: return "another program's window";
    }
    return "";
}

class HeldInputX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (x11test::Display().empty() || testsupport::FindOnPath("xdotool").empty())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        const std::vector<plat::MenuEntry> menu{{"Game", 0, false, {{"Item", 40001, false}}}};
        window = std::make_unique<plat::CQtGameWindow>("input", 400, 300, menu, std::vector<plat::Accelerator>{},
                                                       &game);
        window->move(20, 20);
        window->show();
        game.input.SetHeldSource(window->HeldInput());
        ASSERT_TRUE(Activate());
    }
    void TearDown() override
    {
        if (window) {
            game.input.SetHeldSource(nullptr);
            window.reset();
        }
    }

    bool Activate()
    {
        // As the player's click on it would: the server gives the window the keyboard.
        Xdo({"windowfocus", WindowId()});
        window->activateWindow();
        return WaitUntil([&] { return window->isActiveWindow() && QApplication::focusWidget() != nullptr; });
    }

    std::string WindowId() const { return std::to_string(window->winId()); }

    uint8_t KeyOf(Held held) const
    {
        if (held == Held::Ctrl) return VK_CONTROL;
        return held == Held::LeftButton ? uint8_t{VK_LBUTTON} : kVkDown;
    }

    bool Press(Held held)
    {
        switch (held) {
        case Held::Ctrl: return Xdo({"keydown", "ctrl"});
        case Held::Down: return Xdo({"keydown", "Down"});
        case Held::LeftButton:
            return Xdo({"mousemove", "--window", WindowId(), "200", "200"}) && Xdo({"mousedown", "1"});
        }
        return false;
    }

    bool Release(Held held)
    {
        switch (held) {
        case Held::Ctrl: return Xdo({"keyup", "ctrl"});
        case Held::Down: return Xdo({"keyup", "Down"});
        case Held::LeftButton: return Xdo({"mouseup", "1"});
        }
        return false;
    }

    // What the frame reads: true while the game holds the key.
    bool GameHolds(uint8_t key)
    {
        game.input.Refresh();
        return game.input.IsKeyDown(key);
    }

    // Opens a modal window, runs `inside` once it has the input, then closes it.
    void InModal(const std::function<void()>& inside, const std::function<void()>& run)
    {
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(WaitUntil([] {
                QWidget* modal = QApplication::activeModalWidget();
                return modal != nullptr && modal->isActiveWindow();
            }));
            inside();
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        run();
    }

    // Lets `held` go while the input is elsewhere, then comes back to the game window.
    void LetGoElsewhere(Held held, Elsewhere where)
    {
        const auto letGo = [&] {
            EXPECT_TRUE(Release(held));
            Pump(50);
        };
        switch (where) {
        case Elsewhere::MessageBox:
            InModal(letGo, [&] { window->MessageBox("box", plat::MB_OKCANCEL_BUTTONS); });
            break;
        case Elsewhere::Sheet:
            InModal(letGo, [&] {
                TestSheet sheet;
                window->RunPropSheet(sheet);
            });
            break;
        case Elsewhere::Menu: {
            QMenu* menu = window->menuBar()->actions().at(0)->menu();
            menu->popup(window->mapToGlobal(QPoint(30, 60)));
            ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
            Pump(50);
            letGo();
            menu->close();
            break;
        }
        case Elsewhere::OtherProgram: {
            OtherProgramWindow other;
            other.TakeFocus();
            ASSERT_TRUE(WaitUntil([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }));
            letGo();
            break;
        }
        }
        ASSERT_TRUE(Activate());
        Pump(30);
    }

    GameInput game;
    std::unique_ptr<plat::CQtGameWindow> window;
};

TEST_F(HeldInputX11Test, AReleaseWhereTheGameDidNotLookIsAReleaseForTheGame)
{
    std::vector<Row> rows;
    for (Held held : {Held::Ctrl, Held::LeftButton, Held::Down})
        for (Elsewhere where : {Elsewhere::MessageBox, Elsewhere::Sheet, Elsewhere::Menu, Elsewhere::OtherProgram})
            rows.push_back({held, where});
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(Name(row.held)) + " let go in the " + Name(row.where));
        const uint8_t key = KeyOf(row.held);
        ASSERT_TRUE(Press(row.held));
        ASSERT_TRUE(WaitUntil([&] { return GameHolds(key); })) << "the press reached the game";
        LetGoElsewhere(row.held, row.where);
        EXPECT_FALSE(GameHolds(key));
        // Whatever the row left behind must not reach the next one.
        Release(row.held);
        Pump(20);
        game.input.ReleaseAllKeys();
    }
}

TEST_F(HeldInputX11Test, AHeldSpaceIsOneKeyUpHoweverOftenItRepeats)
{
    ASSERT_TRUE(Xdo({"keydown", "space"}));
    // The server's repeat starts after about 660 ms and runs at 25 a second; wait for a good
    // number of repeats, however slowly this machine runs.
    EXPECT_TRUE(WaitUntil([&] { return game.spaceRepeats >= 15; }));
    EXPECT_TRUE(GameHolds(VK_SPACE));
    ASSERT_TRUE(Xdo({"keyup", "space"}));
    EXPECT_TRUE(WaitUntil([&] { return game.spaceUps > 0; }));
    Pump(100);
    EXPECT_EQ(game.spaceDowns, 1);
    EXPECT_EQ(game.spaceUps, 1);
    EXPECT_FALSE(GameHolds(VK_SPACE));
}

}  // namespace
