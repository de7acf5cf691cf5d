// A title screen over small pictures written as PNG files into the test's own game folder, with
// a fake application host and an effect screen that lets the cross-fades run.
//
// Window 160 x 120. "title.png" fills it with red 10; the edition pictures are 40 x 10 at
// (100, 0), red 20 ("title_taiken.png") or 30 ("title_QV.png"). Button i is 10 x 10 at
// (0, 20 + 20 i): its picture holds the cells NML, ONC, CLK and DBL side by side with red 50, 100,
// 150 and 200 (and green 10 i). The mask names button i on its square and 255 elsewhere.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/FileCtrl.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/GmTitle.h"
#include "platform/HostPath.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/effect/FakeEffectScreen.h"
#include "tests/engine/screens/FakeGmHost.h"
#include "tests/engine/screens/MaskFixtures.h"
#include "tests/support/TempDir.h"

namespace scrtest {

class GmTitleTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 120;
    static constexpr uint8_t kBackgroundRed = 10;
    static constexpr uint8_t kTaikenRed = 20;
    static constexpr uint8_t kQvRed = 30;
    static uint8_t StateRed(int state) { return uint8_t(50 * (state + 1)); }
    static POINT ButtonPoint(int i) { return POINT{5, 25 + 20 * i}; }

    GmTitleTest() : m_inDir(dir.HostPath()) { kuv::CFileCtrl::ResetForTesting(); }
    ~GmTitleTest() override { kuv::CFileCtrl::ResetForTesting(); }

    void SetUp() override
    {
        m_poolCount = kuv::g_GrpCtrl.GetCount();
        std::string library;
        plat::ToLogicalPath(KUV_GRAPHIC_LIB_PATH, library);
        ASSERT_TRUE(kuv::g_GrpCtrl.Initialize(library.c_str()));
        WriteTitleFiles();
        host.windowWidth = kWidth;
        host.windowHeight = kHeight;
        host.backBuffer = kuv::g_GrpCtrl.New(kWidth, kHeight);
        ASSERT_NE(host.backBuffer, nullptr);
        host.backBuffer->Fill(0, 0, 0, 255);
        effects.step = 250;   // a few frames per fade
        host.effectScreen = &effects;
    }

    void TearDown() override
    {
        title.reset();
        kuv::g_GrpCtrl.Delete(host.backBuffer);
        host.backBuffer = nullptr;
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), m_poolCount) << "an image was not given back";
        EXPECT_EQ(host.spritePushes, 0);
    }

    void WriteTitleFiles()
    {
        WritePicture("title.png", kWidth, kHeight, kBackgroundRed, "01=0,0,160,120,0,0");
        WritePicture("title_taiken.png", 40, 10, kTaikenRed, "01=0,0,40,10,100,0");
        WritePicture("title_QV.png", 40, 10, kQvRed, "01=0,0,40,10,100,0");
        for (int i = 0; i < kuv::CGmTitle::kButtonCount; ++i) {
            const std::string place = "," + std::to_string(0) + "," + std::to_string(20 + 20 * i) + "\r\n";
            dir.WriteHostFile("title_moji" + std::to_string(i + 1) + ".PNG",
                              imgtest::MakePng(40, 10, [i](int32_t x, int32_t) {
                                  return imgtest::Px{0, uint8_t(10 * i), StateRed(x / 10), 255};
                              }));
            dir.WriteHostFile("title_moji" + std::to_string(i + 1) + ".txt",
                              "[CELL]\r\nNML=0,0,10,10" + place + "ONC=10,0,10,10" + place + "CLK=20,0,10,10" + place +
                                  "DBL=30,0,10,10" + place);
        }
        MaskBmp mask;
        mask.width = kWidth;
        mask.height = kHeight;
        dir.WriteHostFile("title_mask.bmp", MakeMaskBmp(mask, [](int32_t x, int32_t y) {
                              if (x >= 10 || y < 20 || (y - 20) % 20 >= 10) return uint8_t{255};
                              return uint8_t((y - 20) / 20);
                          }));
    }
    void WritePicture(const std::string& name, int32_t width, int32_t height, uint8_t red, const std::string& cell)
    {
        dir.WriteHostFile(name, imgtest::MakePng(width, height, [red](int32_t, int32_t) {
                              return imgtest::Px{0, 0, red, 255};
                          }));
        dir.WriteHostFile(name.substr(0, name.size() - 4) + ".txt", "[CELL]\r\n" + cell + "\r\n");
    }

    // A title of the edition, extras unlocked or not, initialised (not started).
    void Make(int edition, bool unlocked)
    {
        title = std::make_unique<kuv::CGmTitle>(&host, edition);
        title->SetExtrasUnlocked(unlocked);
        ASSERT_TRUE(title->Initialize(nullptr));
    }
    void MakeStarted(int edition, bool unlocked)
    {
        Make(edition, unlocked);
        ASSERT_TRUE(title->Start());
    }

    // The state cell the button's entry shows (by its source x), -1 without the entry.
    int StateOf(int button) const
    {
        const kuv::SPRITE_ENTRY* e = title->GetSprites()->GetEntry(2 + button);
        return e == nullptr ? -1 : e->sx / 10;
    }
    // The screen drawn into a picture of the window's size; the red byte at a point.
    uint8_t DrawnRed(int32_t x, int32_t y)
    {
        kuv::IGraphic* target = kuv::g_GrpCtrl.New(kWidth, kHeight);
        EXPECT_NE(target, nullptr);
        if (target == nullptr) return 0;
        target->Fill(0, 0, 0, 255);
        EXPECT_TRUE(title->Draw(RECT{0, 0, kWidth, kHeight}, target));
        const uint8_t red = ToTens(imgtest::PixelAt(*target, x, y).r);
        kuv::g_GrpCtrl.Delete(target);
        return red;
    }
    // The sprite controller blends opaque pixels at 255/256, so a drawn channel may be one step
    // low; the fixture's colours are multiples of ten.
    static uint8_t ToTens(uint32_t channel) { return uint8_t((channel + 5) / 10 * 10); }
    uint8_t WindowRed(int32_t x, int32_t y) const { return ToTens((effects.WindowAt(x, y) >> 16) & 0xffu); }
    void Click(POINT p)
    {
        title->OnLButtonDown(kuv::MK_LBUTTON, p.x, p.y);
        title->OnLButtonUp(0, p.x, p.y);
    }
    // Key down and up, as the window sends them.
    void Key(uint32_t key)
    {
        title->OnKeyDown(key, 1, 0);
        title->OnKeyUp(key, 1, kuv::KF_REPEAT | kuv::KF_UP);
    }

    testsupport::TempDir dir;
    fxtest::FakeEffectScreen effects{kWidth, kHeight};
    imgtest::MessageCapture messages;
    FakeGmHost host;
    std::unique_ptr<kuv::CGmTitle> title;

private:
    testsupport::ScopedCurrentDir m_inDir;
    int32_t m_poolCount = 0;
};

}  // namespace scrtest
