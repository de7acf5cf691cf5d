// The protagonist selection: the highlighted half follows the pointer and the keys, a choice is
// stored in local variable 1 and ends the screen (even when the fade out fails), a missing
// picture keeps it closed without leaking and a missing cell is drawn as nothing.
//
// Window 800 x 600. "主人公選択画面1.png" fills it with red 10; "主人公選択画面2.png" holds the
// highlighted halves, red 60 on the left and 70 on the right, as the cells "01" and "02" at their
// buttons' places.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/data/FileCtrl.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/GmPlayerSel.h"
#include "platform/HostPath.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/effect/FakeEffectScreen.h"
#include "tests/engine/screens/FakeGmHost.h"
#include "tests/support/TempDir.h"

namespace scrtest {
namespace {

using kuv::CGmPlayerSel;

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr const char* kNormal = u8"主人公選択画面1";
constexpr const char* kHighlight = u8"主人公選択画面2";
constexpr const char* kHighlightCells = "[CELL]\r\n01=24,46,359,549,24,46\r\n02=421,46,359,549,421,46\r\n";

class GmPlayerSelTest : public ::testing::Test {
protected:
    GmPlayerSelTest() : m_inDir(dir.HostPath()) { kuv::CFileCtrl::ResetForTesting(); }
    ~GmPlayerSelTest() override { kuv::CFileCtrl::ResetForTesting(); }

    void SetUp() override
    {
        m_poolCount = kuv::g_GrpCtrl.GetCount();
        std::string library;
        plat::ToLogicalPath(KUV_GRAPHIC_LIB_PATH, library);
        ASSERT_TRUE(kuv::g_GrpCtrl.Initialize(library.c_str()));
        WriteFiles();
        host.backBuffer = kuv::g_GrpCtrl.New(kWidth, kHeight);
        ASSERT_NE(host.backBuffer, nullptr);
        host.backBuffer->Fill(0, 0, 0, 255);
        effects.step = 250;
        host.effectScreen = &effects;
    }
    void TearDown() override
    {
        screen.reset();
        kuv::g_GrpCtrl.Delete(host.backBuffer);
        host.backBuffer = nullptr;
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), m_poolCount) << "an image was not given back";
        EXPECT_EQ(host.spritePushes, 0);
    }

    void WriteFiles()
    {
        dir.WriteHostFile(std::string(kNormal) + ".png", imgtest::MakePng(kWidth, kHeight, [](int32_t, int32_t) {
                              return imgtest::Px{0, 0, 10, 255};
                          }));
        dir.WriteHostFile(std::string(kNormal) + ".txt", "[CELL]\r\n01=0,0,800,600,0,0\r\n");
        dir.WriteHostFile(std::string(kHighlight) + ".png", imgtest::MakePng(kWidth, kHeight, [](int32_t x, int32_t) {
                              return imgtest::Px{0, 0, uint8_t(x < 400 ? 60 : 70), 255};
                          }));
        dir.WriteHostFile(std::string(kHighlight) + ".txt", kHighlightCells);
    }

    void MakeStarted()
    {
        screen = std::make_unique<CGmPlayerSel>(&host);
        ASSERT_TRUE(screen->Initialize(nullptr));
        ASSERT_TRUE(screen->Start());
    }
    // The red byte the screen draws at a point.
    uint8_t DrawnRed(int32_t x, int32_t y)
    {
        kuv::IGraphic* target = kuv::g_GrpCtrl.New(kWidth, kHeight);
        EXPECT_NE(target, nullptr);
        if (target == nullptr) return 0;
        target->Fill(0, 0, 0, 255);
        EXPECT_TRUE(screen->Draw(RECT{0, 0, kWidth, kHeight}, target));
        // The sprite controller blends opaque pixels at 255/256: a channel may be one step low.
        const uint8_t red = ToTens(imgtest::PixelAt(*target, x, y).r);
        kuv::g_GrpCtrl.Delete(target);
        return red;
    }
    static uint8_t ToTens(uint32_t channel) { return uint8_t((channel + 5) / 10 * 10); }
    // What the left and right halves show (the middle of each).
    std::pair<int, int> Halves() { return {DrawnRed(200, 300), DrawnRed(600, 300)}; }
    void Key(uint32_t key)
    {
        screen->OnKeyDown(key, 1, 0);
        screen->OnKeyUp(key, 1, kuv::KF_REPEAT | kuv::KF_UP);
    }

    testsupport::TempDir dir;
    fxtest::FakeEffectScreen effects{kWidth, kHeight};
    imgtest::MessageCapture messages;
    FakeGmHost host;
    std::unique_ptr<CGmPlayerSel> screen;

private:
    testsupport::ScopedCurrentDir m_inDir;
    int32_t m_poolCount = 0;
};

TEST_F(GmPlayerSelTest, TheHalfUnderThePointerIsHighlightedAndAClickChoosesIt)
{
    struct Case {
        POINT point;
        std::pair<int, int> shown;   // red of the left and right halves while the pointer is there
        int chosen;                  // -1: nothing to choose there
    };
    const Case cases[] = {
        {{200, 300}, {60, 10}, 0},
        {{600, 300}, {10, 70}, 1},
        {{24, 46}, {60, 10}, 0},     // the left half's top-left corner
        {{382, 594}, {60, 10}, 0},   // and its bottom-right one
        {{400, 300}, {10, 10}, -1},  // between the halves
        {{600, 20}, {10, 10}, -1},   // above them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        host.locals.clear();
        MakeStarted();
        EXPECT_EQ(Halves(), (std::pair<int, int>{10, 10}));
        screen->OnMouseMove(0, c.point.x, c.point.y);
        EXPECT_EQ(Halves(), c.shown);
        effects.NewEffect();
        screen->OnLButtonDown(kuv::MK_LBUTTON, c.point.x, c.point.y);
        screen->OnLButtonUp(0, c.point.x, c.point.y);
        if (c.chosen < 0) {
            EXPECT_TRUE(host.locals.empty());
            EXPECT_TRUE(screen->IsActive());
        } else {
            EXPECT_EQ(host.locals, (std::map<int32_t, int16_t>{{1, int16_t(c.chosen)}}));
            EXPECT_FALSE(screen->IsActive());
            ASSERT_FALSE(effects.frames.empty());   // faded back to what was there (black)
            EXPECT_EQ(effects.WindowAt(200, 300) & 0xffffffu, 0u);
        }
        screen.reset();
    }
}

TEST_F(GmPlayerSelTest, ArrowsSwapTheHalvesAndEnterChooses)
{
    MakeStarted();
    EXPECT_EQ(ToTens((effects.WindowAt(200, 300) >> 16) & 0xffu), 10);   // faded in
    Key(kuv::VK_RIGHT);   // the first key lands on the left half
    EXPECT_EQ(screen->GetKeyCursor(), 0);
    EXPECT_EQ(Halves(), (std::pair<int, int>{60, 10}));
    for (uint32_t key : {kuv::VK_UP, kuv::VK_DOWN, kuv::VK_LEFT, kuv::VK_RIGHT}) {
        const int before = screen->GetKeyCursor();
        Key(key);
        EXPECT_EQ(screen->GetKeyCursor(), 1 - before) << "key " << key;
    }
    EXPECT_EQ(screen->GetKeyCursor(), 0);
    Key(kuv::VK_DOWN);
    EXPECT_EQ(Halves(), (std::pair<int, int>{10, 70}));
    Key(VK_RETURN);
    EXPECT_EQ(host.locals, (std::map<int32_t, int16_t>{{1, 1}}));
    EXPECT_FALSE(screen->IsActive());
    ASSERT_EQ(host.sounds.size(), 2u);
    EXPECT_EQ(host.sounds[0]->GetName(), std::string("SE003.ogg"));
    EXPECT_EQ(host.sounds[1]->GetName(), std::string("SE001.ogg"));
    EXPECT_EQ(host.sounds[1]->plays.size(), 1u);
}

TEST_F(GmPlayerSelTest, AChoiceEndsTheScreenEvenWhenTheFadeFails)
{
    testsupport::LogCapture log;
    MakeStarted();
    host.effectScreen = nullptr;
    screen->OnLButtonDown(kuv::MK_LBUTTON, 600, 300);
    screen->OnLButtonUp(0, 600, 300);
    EXPECT_FALSE(screen->IsActive());
    EXPECT_EQ(host.locals, (std::map<int32_t, int16_t>{{1, 1}}));
    EXPECT_TRUE(log.Has("CGmPlayerSel::End(){ StartTransition() == false }"));
    screen.reset();

    screen = std::make_unique<CGmPlayerSel>(&host);
    ASSERT_TRUE(screen->Initialize(nullptr));
    EXPECT_FALSE(screen->Start());   // no fade in: the screen does not open
    EXPECT_FALSE(screen->IsActive());
}

TEST_F(GmPlayerSelTest, AMissingPictureKeepsTheScreenClosedAMissingCellIsDrawnAsNothing)
{
    struct Case {
        const char* name;
        std::string file;
        std::string contents;   // empty: the file is removed
        std::vector<std::string> texts;   // the missing picture, named
        bool opens;
        std::pair<int, int> idle;     // red of the left and right halves with the pointer away
        std::pair<int, int> onLeft;   // ... over the left half
        std::pair<int, int> onRight;  // ... over the right half
    };
    const Case cases[] = {
        {"normal picture", std::string(kNormal) + ".png", "", {"「主人公選択画面1.png」が見つかりません。"}, false,
         {}, {}, {}},
        {"highlight picture", std::string(kHighlight) + ".png", "", {"「主人公選択画面2.png」が見つかりません。"}, false,
         {}, {}, {}},
        // The right half has no highlight: it stays as it is, and the left one's does not linger.
        {"right half's cell", std::string(kHighlight) + ".txt", "[CELL]\r\n01=24,46,359,549,24,46\r\n", {}, true,
         {10, 10}, {60, 10}, {10, 10}},
        // No picture behind the halves: black, with the highlights drawn over it.
        {"picture's cell", std::string(kNormal) + ".txt", "[CELL]\r\n", {}, true, {0, 0}, {60, 0}, {0, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFiles();
        if (c.contents.empty()) {
            std::remove(dir.HostOf(c.file).c_str());
        } else {
            dir.WriteHostFile(c.file, c.contents);
        }
        messages.keys.clear();
        messages.texts.clear();
        const int32_t images = kuv::g_GrpCtrl.GetCount();
        screen = std::make_unique<CGmPlayerSel>(&host);
        EXPECT_EQ(screen->Initialize(nullptr), c.opens);
        EXPECT_EQ(messages.texts, c.texts);
        EXPECT_TRUE(messages.keys.empty());
        if (c.opens) {
            EXPECT_TRUE(screen->Start());
            EXPECT_EQ(Halves(), c.idle);
            screen->OnMouseMove(0, 200, 300);
            EXPECT_EQ(Halves(), c.onLeft);
            screen->OnMouseMove(0, 600, 300);
            EXPECT_EQ(Halves(), c.onRight);
            screen->OnMouseMove(0, 400, 20);
            EXPECT_EQ(Halves(), c.idle);
        }
        screen.reset();
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), images);
    }
}

}  // namespace
}  // namespace scrtest
