// The application and its message window: the buttons follow the menu flags and the modes, a
// choice on screen is served without a click wait, the wheel opens the backlog screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/KuvAppGmHost.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

class KuvAppMesWndTest : public testsupport::KuvAppRunningTest {
protected:
    void SetUp() override
    {
        KuvAppRunningTest::SetUp();
        BeforeRunning();
        for (int i = 0; i < 10 && app.OnIdle(0) != 0; ++i) {
        }
        app.GetConfig().effectSpeed = 0;   // the window opens at once
        ASSERT_TRUE(app.OpenMesWnd());
        mesWnd = app.GetMainWnd()->GetMesWnd();
        ASSERT_NE(mesWnd, nullptr);
    }
    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd + "CLK 0\r\n";
    }
    void WriteGameFiles() override { testsupport::WriteSamplePictures(dir); }
    // Called once the engine has started, before its script runs.
    virtual void BeforeRunning() {}

    // Where a button's sprite takes its picture from: the cell it shows.
    int32_t CellX(int entry) const { return mesWnd->GetEntry(entry)->sx; }

    kuv::CMesWnd* mesWnd = nullptr;
};

TEST_F(KuvAppMesWndTest, TheSaveAndLoadButtonsFollowTheMenuItems)
{
    struct Case {
        uint32_t item;
        uint32_t flags;   // besides greyed
        int first;
        int second;
    };
    const Case cases[] = {
        {kuv::CMD_SAVE, 0, kuv::MESBTN_SAVE, kuv::MESBTN_QSAVE},
        {kuv::CMD_LOAD, 0, kuv::MESBTN_LOAD, kuv::MESBTN_QLOAD},
        {3, kuv::CKuvApp::kMenuByPosition, kuv::MESBTN_SAVE, kuv::MESBTN_QSAVE},
        {4, kuv::CKuvApp::kMenuByPosition, kuv::MESBTN_LOAD, kuv::MESBTN_QLOAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        app.EnableMenu(c.item, c.flags | kuv::CKuvApp::kMenuGrayed);
        EXPECT_FALSE(mesWnd->IsBtnEnabled(c.first));
        EXPECT_FALSE(mesWnd->IsBtnEnabled(c.second));
        EXPECT_TRUE(mesWnd->IsBtnEnabled(kuv::MESBTN_SKIP));   // the others stay
        app.EnableMenu(c.item, c.flags);
        EXPECT_TRUE(mesWnd->IsBtnEnabled(c.first));
        EXPECT_TRUE(mesWnd->IsBtnEnabled(c.second));
    }
}

TEST_F(KuvAppMesWndTest, TheSettingsAndSkipButtonsShowTheirState)
{
    const int kConfigEntry = 12;
    const int kSkipEntry = 7;
    const int32_t configNormal = CellX(kConfigEntry);
    app.EnableMenu(kuv::CMD_CONFIG, kuv::CKuvApp::kMenuGrayed);
    EXPECT_NE(CellX(kConfigEntry), configNormal);
    app.EnableMenu(kuv::CMD_CONFIG, 0);
    EXPECT_EQ(CellX(kConfigEntry), configNormal);

    const int32_t skipNormal = CellX(kSkipEntry);
    app.SetMode(1, true);
    EXPECT_NE(CellX(kSkipEntry), skipNormal);
    app.SetMode(1, false);
    EXPECT_EQ(CellX(kSkipEntry), skipNormal);
}

// The look a button's sprite shows ("NML", "ONC", "CLK" or "DBL"; "" for none of them).
std::string LookOf(const kuv::CMesWnd& mesWnd, int button)
{
    const int entries[kuv::MESBTN_COUNT] = {7, 8, 9, 12, 10, 11, 13, 14, 15};
    const kuv::SPRITE_ENTRY* entry = mesWnd.GetEntry(entries[button]);
    const kuv::IGraphic* image = entry != nullptr ? mesWnd.GetGraphic(entry->graphic) : nullptr;
    if (image == nullptr) return "";
    for (const char* look : {"NML", "ONC", "CLK", "DBL"}) {
        kuv::CELL_RECT cell{};
        if (image->GetCell(look, &cell) && cell.sx == entry->sx && cell.sy == entry->sy) return look;
    }
    return "";
}

TEST_F(KuvAppMesWndTest, EachPassTheButtonsFollowCtrlAutoModeAndTheSaveAndLoadFlags)
{
    app.EnableMenu(kuv::CMD_SAVE, 0);
    app.EnableMenu(kuv::CMD_LOAD, 0);
    const uint32_t grey = kuv::CKuvApp::kMenuGrayed;
    // A point of the save button, found while it is enabled.
    POINT onSave{-1, -1};
    for (int32_t y = 0; y < 600 && onSave.x < 0; ++y) {
        for (int32_t x = 0; x < 800 && onSave.x < 0; ++x) {
            if (mesWnd->GetSelIdx().HitTest(x, y) == kuv::MESBTN_SAVE) onSave = POINT{x, y};
        }
    }
    ASSERT_GE(onSave.x, 0);
    auto clickSave = [&] {
        platform.windowEvents->OnMouseButton(plat::MouseButton::Left, true, onSave.x, onSave.y);
        platform.windowEvents->OnMouseButton(plat::MouseButton::Left, false, onSave.x, onSave.y);
        platform.windowEvents->OnMouseMove(400, 100);   // away again: the button shows no hover
    };
    clickSave();
    ASSERT_EQ(platform.window->dataSheetRuns, 1);   // the button opens the save sheet

    struct Case {
        const char* what;
        std::function<void()> act;   // the game changes; a pass follows
        const char* skip;            // the looks of the skip and auto buttons after it
        const char* autoMode;
        bool save;                   // buttons 4 and 6 enabled
        bool load;                   // buttons 5 and 7 enabled
    };
    const Case cases[] = {
        {"Ctrl held", [] { org::g_Input.SetKeyDown(VK_CONTROL, true); }, "CLK", "NML", true, true},
        {"Ctrl let go", [] { org::g_Input.SetKeyDown(VK_CONTROL, false); }, "NML", "NML", true, true},
        {"auto mode on", [this] { app.SetMode(0, true); }, "NML", "CLK", true, true},
        {"auto mode off", [this] { app.SetMode(0, false); }, "NML", "NML", true, true},
        // The window's buttons differ from the flags (as after the window was rebuilt).
        {"saving off",
         [&] {
             app.EnableMenu(kuv::CMD_SAVE, grey);
             for (int button : {kuv::MESBTN_SAVE, kuv::MESBTN_QSAVE}) mesWnd->EnableBtn(button, true, true);
         },
         "NML", "NML", false, true},
        {"saving on",
         [&] {
             app.EnableMenu(kuv::CMD_SAVE, 0);
             for (int button : {kuv::MESBTN_SAVE, kuv::MESBTN_QSAVE}) mesWnd->EnableBtn(button, false, true);
         },
         "NML", "NML", true, true},
        // A scene replay turns saving and loading off, then its script builds the message window
        // again, which enables every button.
        {"scene replay",
         [&] {
             app.SetReturnToExtras(true);
             app.EnableMenu(kuv::CMD_SAVE, grey);
             app.EnableMenu(kuv::CMD_LOAD, grey);
             ASSERT_TRUE(app.SetMesWnd(0, 420, "メッセウィンドウ", "メッセスキップ"));
         },
         "NML", "NML", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        app.OnIdle(0);
        EXPECT_EQ(LookOf(*mesWnd, kuv::MESBTN_SKIP), c.skip);
        EXPECT_EQ(LookOf(*mesWnd, kuv::MESBTN_AUTO), c.autoMode);
        EXPECT_EQ(mesWnd->IsBtnEnabled(kuv::MESBTN_SAVE), c.save);
        EXPECT_EQ(mesWnd->IsBtnEnabled(kuv::MESBTN_QSAVE), c.save);
        EXPECT_EQ(mesWnd->IsBtnEnabled(kuv::MESBTN_LOAD), c.load);
        EXPECT_EQ(mesWnd->IsBtnEnabled(kuv::MESBTN_QLOAD), c.load);
        EXPECT_EQ(LookOf(*mesWnd, kuv::MESBTN_SAVE), c.save ? "NML" : "DBL");
        EXPECT_EQ(LookOf(*mesWnd, kuv::MESBTN_LOAD), c.load ? "NML" : "DBL");
    }
    // The replay cannot be saved from the message window.
    ASSERT_TRUE(mesWnd->IsShown());
    clickSave();
    EXPECT_EQ(platform.window->dataSheetRuns, 1);
}

// A second script to start.
class KuvAppMesWndResetTest : public KuvAppMesWndTest {
protected:
    void WriteGameFiles() override
    {
        KuvAppMesWndTest::WriteGameFiles();
        dir.WriteHostFile("SNR/other.txt", "[other]\r\n別の場面です。\r\nCLK 0\r\n");
    }
};

TEST_F(KuvAppMesWndResetTest, AfterANewScriptOrALoadTheLoadItemItsFlagAndItsButtonsAgree)
{
    ASSERT_TRUE(app.SaveData(1));
    struct Case {
        const char* what;
        bool replay;
        std::function<bool()> reset;
        bool load;   // loading enabled after it
    };
    const Case cases[] = {
        {"new script", false, [this] { return app.StartScript("other", 0); }, true},
        {"loaded save", false, [this] { return app.LoadSlot(1, 0); }, true},
        {"loaded save during a replay", true, [this] { return app.LoadSlot(1, 0); }, true},
        // A replay keeps loading off (F7 included).
        {"new script during a replay", true, [this] { return app.StartScript("other", 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.EnableMenu(kuv::CMD_LOAD, kuv::CKuvApp::kMenuGrayed);
        app.SetReturnToExtras(c.replay);
        ASSERT_TRUE(c.reset());
        EXPECT_EQ(app.IsMenuEnabled(kuv::MENU_FLAG_LOAD), c.load);
        EXPECT_EQ(platform.window->commandEnabled.at(kuv::CMD_LOAD), c.load);
        EXPECT_EQ(mesWnd->IsBtnEnabled(kuv::MESBTN_LOAD), c.load);
        EXPECT_EQ(mesWnd->IsBtnEnabled(kuv::MESBTN_QLOAD), c.load);
    }
}

// A script that puts a choice up under the open message window.
class KuvAppMesWndChoiceTest : public KuvAppMesWndTest {
protected:
    // The choice screen reaches this test's application, not the program's.
    void BeforeRunning() override { app.GetSptCtrl()->GetSelect().SetHostForTesting(&host); }
    kuv::CKuvAppGmHost host{app};

    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd +
               "BG \"BG_SKY\"\r\nGrpDraw 0, 0\r\nSetSelGrp \"選択肢.png\"\r\nSetSelBtn 0, 40, 10, \"はい\"\r\nSelect \"a\"\r\n[a]\r\nCLK 0\r\n";
    }
};

TEST_F(KuvAppMesWndChoiceTest, AChoiceIsServedOnTicksAndAutoModeOffSetsNoClickWait)
{
    kuv::CSelect& choice = app.GetSptCtrl()->GetSelect();
    ASSERT_TRUE(choice.IsSelectActive());
    app.SetMode(0, true);
    app.SetMode(0, false);
    EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));   // the choice goes on being served

    // The choice is served on the frame timer's ticks: a pass asks for no pass right after it.
    EXPECT_EQ(app.OnIdle(0), 0);
    EXPECT_TRUE(platform.window->IsTimerRunning(kuv::TIMER_SLOT_FRAME));

    // Back at the text: without a message nothing asks for a click; with one the script waits.
    choice.Release();
    app.SetMode(0, true);
    app.SetMode(0, false);
    EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));
    ASSERT_TRUE(app.SetMessage("選んだ", true, true, true, true, true, true));
    app.GetMainWnd()->FinishReveal();
    ASSERT_FALSE(app.GetWait(kuv::WAIT_TEXT));
    app.SetMode(0, true);
    app.SetMode(0, false);
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));
}

// A script that shows a scene with a character in slot 1 under the message window.
class KuvAppMesWndSceneTest : public KuvAppMesWndTest {
protected:
    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd +
               "BG \"BG_SKY\"\r\nGrpLoad 1, 240, 80, \"CH_MIO\"\r\nGrpDraw 0, 0, 1\r\nCLK 0\r\n";
    }
};

TEST_F(KuvAppMesWndSceneTest, AScrolledSlotPassesUnderTheMessageWindow)
{
    app.AddUpdateRect(nullptr);
    app.OnIdle(0);
    const uint32_t window = platform.window->SurfacePixel(500, 425);   // on one of its buttons
    const uint32_t sky = platform.window->SurfacePixel(400, 20);
    ASSERT_NE(window, sky);
    app.GetConfig().effectSpeed = 255;
    platform.window->presented.clear();
    ASSERT_TRUE(app.ScrollGraphic(1, 40, 240, 80, 240, 300));
    EXPECT_GT(platform.window->presented.size(), 1u);
    // The last frame, before any repaint of the application: the window is still on top (drawn
    // by the scroll's layer, it may round a step apart from its own drawing).
    const uint32_t shown = platform.window->SurfacePixel(500, 425);
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((shown >> shift) & 0xFF);
        const int b = static_cast<int>((window >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - b), 3) << std::hex << shown << " " << window;
    }
    EXPECT_EQ(mesWnd->GetGraphicTableSize() > 0, true);
    EXPECT_NE(mesWnd->GetGraphic(0), nullptr);   // its images are still its own
}

// A screen that only says it was made.
class EmptyScreen : public kuv::CGmBase {
public:
    bool Initialize(void*) override { return true; }
};

TEST_F(KuvAppMesWndTest, TheWheelOpensTheBacklogScreenOnlyWhenTheBacklogHoldsText)
{
    int made = 0;
    app.SetGamenFactory([&made](int index) -> std::unique_ptr<kuv::CGmBase> {
        if (index != kuv::GM_LOG) return nullptr;
        ++made;
        return std::make_unique<EmptyScreen>();
    });
    app.GetMainWnd()->OnMouseWheel(120, 10, 10, 0);
    EXPECT_EQ(made, 0);   // nothing to read back yet
    app.AddBacklog("一行目");
    app.GetMainWnd()->OnMouseWheel(120, 10, 10, 0);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(app.GetGamenCount(), 1);
    EXPECT_TRUE(app.GetWait(kuv::WAIT_GAMEN));
}

}  // namespace
