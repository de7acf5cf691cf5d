// A message window built from small images made in the test's own game folder, with a fake
// application host, fake glyphs and a clock the test moves.
//
// Layout: the frame is 200 x 160 at (0, 440) (its alpha 255 on the left half, 128 on the right);
// button i is 10 x 10 at (20 + 20 i, 580), its cells NML, ONC, CLK and DBL side by side in its
// image with red 50, 100, 150 and 200; the mask names button i on its square.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/FileCtrl.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/MesWnd.h"
#include "platform/Clock.h"
#include "platform/HostPath.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/graphics/FakeGlyphSource.h"
#include "tests/engine/screens/FakeGmHost.h"
#include "tests/engine/screens/MaskFixtures.h"
#include "tests/engine/screens/RectOps.h"
#include "tests/support/TempDir.h"

namespace scrtest {

class ManualClock : public plat::IClock {
public:
    uint32_t NowMs() override { return now; }
    uint32_t now = 5000;
};

inline uint8_t CellRed(int state)
{
    return uint8_t(50 * (state + 1));
}

class MesWndTest : public ::testing::Test {
protected:
    static constexpr int32_t kFrameTop = 440;
    static constexpr int32_t kButtonTop = 580;
    static int32_t ButtonLeft(int i) { return 20 + 20 * i; }
    static POINT ButtonPoint(int i) { return POINT{ButtonLeft(i) + 5, kButtonTop + 5}; }

    MesWndTest() : m_inDir(m_dir.HostPath())
    {
        kuv::CFileCtrl::ResetForTesting();
        plat::SetClockForTesting(&clock);
    }
    ~MesWndTest() override
    {
        plat::SetClockForTesting(nullptr);
        kuv::CFileCtrl::ResetForTesting();
    }

    void SetUp() override
    {
        m_poolCount = kuv::g_GrpCtrl.GetCount();
        std::string library;
        plat::ToLogicalPath(KUV_GRAPHIC_LIB_PATH, library);
        ASSERT_TRUE(kuv::g_GrpCtrl.Initialize(library.c_str()));
        WriteWindowFiles();
        host.backBuffer = kuv::g_GrpCtrl.New(800, 600);
        m_screenPicture = kuv::g_GrpCtrl.New(800, 600);
        ASSERT_NE(m_screenPicture, nullptr);
        host.screenGraphic = m_screenPicture;
        window = std::make_unique<kuv::CMesWnd>(&host);
        ASSERT_TRUE(window->SetMesWnd(1, 2, "unused.png", "unused.png"));
        // An opaque colour, so the frame shows on black.
        const kuv::MESWND_COLOR colour{200, 100, 50, 255, 0};
        window->SetWindowColor(&colour);
    }

    void TearDown() override
    {
        window.reset();
        kuv::g_GrpCtrl.Delete(m_screenPicture);
        kuv::g_GrpCtrl.Delete(host.backBuffer);
        host.backBuffer = nullptr;
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), m_poolCount) << "an image was not given back";
    }

    void WriteWindowFiles()
    {
        m_dir.WriteHostFile(u8"メッセウィンドウ.png", imgtest::MakePng(200, 160, [](int32_t x, int32_t) {
                                return imgtest::Px{10, 20, 30, uint8_t(x < 100 ? 255 : 128)};
                            }));
        m_dir.WriteHostFile(u8"メッセウィンドウ.txt", "[CELL]\r\n01=0,0,200,160,0,440\r\n");
        const char* const buttons[kuv::MESBTN_COUNT] = {
            u8"メッセスキップ", u8"メッセオート", u8"メッセボイス", u8"メッセ設定", u8"メッセセーブ",
            u8"メッセロード",  u8"メッセQセーブ", u8"メッセQロード", u8"メッセ閉じ"};
        for (int i = 0; i < kuv::MESBTN_COUNT; ++i) {
            const std::string name = buttons[i];
            m_dir.WriteHostFile(name + ".png", imgtest::MakePng(40, 10, [](int32_t x, int32_t) {
                                    return imgtest::Px{0, 0, CellRed(x / 10), 255};
                                }));
            const std::string place = "," + std::to_string(ButtonLeft(i)) + "," + std::to_string(kButtonTop) + "\r\n";
            m_dir.WriteHostFile(name + ".txt", "[CELL]\r\nNML=0,0,10,10" + place + "ONC=10,0,10,10" + place +
                                                   "CLK=20,0,10,10" + place + "DBL=30,0,10,10" + place);
        }
        MaskBmp mask;
        mask.width = 400;
        mask.height = 600;
        m_dir.WriteHostFile(u8"メッセマスク.bmp", MakeMaskBmp(mask, [](int32_t x, int32_t y) {
                                for (int i = 0; i < kuv::MESBTN_COUNT; ++i) {
                                    if (x >= ButtonLeft(i) && x < ButtonLeft(i) + 10 && y >= kButtonTop &&
                                        y < kButtonTop + 10)
                                        return uint8_t(i);
                                }
                                return uint8_t{255};
                            }));
    }

    // The cell an entry shows, by its source x (a button image has its cells side by side).
    int CellOfEntry(int entry) const
    {
        const kuv::SPRITE_ENTRY* e = window->GetEntry(entry);
        return e == nullptr ? -1 : e->sx / 10;
    }

    ManualClock clock;
    testsupport::FakeGlyphSource glyphs;
    imgtest::MessageCapture messages;
    FakeGmHost host;
    std::unique_ptr<kuv::CMesWnd> window;
    testsupport::TempDir m_dir;

private:
    testsupport::ScopedCurrentDir m_inDir;
    kuv::IGraphic* m_screenPicture = nullptr;
    int32_t m_poolCount = 0;
};

}  // namespace scrtest
