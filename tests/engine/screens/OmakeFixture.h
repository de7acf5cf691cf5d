// The extras screen over a small game folder written by the test: its pictures as PNG files
// with their cells, the hit mask, the thumbnail sheets, the locked picture, a gallery file for
// page 0 and its pictures. Transitions run in no time (the host reports skipping).
//
// Layout (all button looks 10 x 10, their cells NML, ONC, CLK, DBL side by side with red 50,
// 100, 150, 200; the mask names each button on its square):
//   buttons 0, 1 (tabs) at (10, 10), (30, 10); 4-7 (pages) at (10 + 20 i, 30);
//   39-43 (previous, play, stop, next, back) at (10 + 20 i, 500);
//   cells 0-29 at (100 + 20 (c % 10), 100 + 20 (c / 10)), 10 x 10;
//   buttons 2 and 44, which have no function, at (700, 10) and (700, 500).
// The track number: "track.png" cells "01"-"10" at (200, 500), red 10 x the number.
// Thumbnail sheet pixels of cell c: red 200, green 10 + c, blue 10 x tab + page; the locked
// picture is blue 77. The frame of the hovered cell c lies below it, at (x, y + 10) of the cell,
// green 255; the scene message picture of page p shows at (700, 300), red 40 (p + 1), blue 255.
// Gallery (data\cg_01): cell 0: big (1600 x 1200), huge (2400 x 1800); cell 1: exact
// (800 x 600); cell 2: small (400 x 300); cell 3: a missing picture, then big.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/FileCtrl.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmOmake.h"
#include "platform/HostPath.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/screens/FakeGmHost.h"
#include "tests/engine/screens/MaskFixtures.h"
#include "tests/support/TempDir.h"

namespace scrtest {

class OmakeTest : public ::testing::Test {
protected:
    static POINT ButtonPos(int button)
    {
        if (button >= kuv::CGmOmake::BTN_CELL && button < kuv::CGmOmake::BTN_CELL + 30) return CellPos(button - 9);
        switch (button) {
        case 0: return POINT{10, 10};
        case 1: return POINT{30, 10};
        case 2: return POINT{700, 10};
        case 44: return POINT{700, 500};
        default: break;
        }
        if (button >= 4 && button <= 7) return POINT{10 + 20 * (button - 4), 30};
        if (button >= 39 && button <= 43) return POINT{10 + 20 * (button - 39), 500};
        return POINT{-100, -100};
    }
    static POINT CellPos(int cell) { return POINT{100 + 20 * (cell % 10), 100 + 20 * (cell / 10)}; }
    static uint8_t ButtonAt(int32_t x, int32_t y)
    {
        static const int buttons[] = {0, 1, 2, 4, 5, 6, 7, 39, 40, 41, 42, 43, 44};
        for (int b : buttons) {
            const POINT p = ButtonPos(b);
            if (x >= p.x && x < p.x + 10 && y >= p.y && y < p.y + 10) return uint8_t(b);
        }
        for (int c = 0; c < 30; ++c) {
            const POINT p = CellPos(c);
            if (x >= p.x && x < p.x + 10 && y >= p.y && y < p.y + 10) return uint8_t(9 + c);
        }
        return 255;
    }

    OmakeTest() : m_inDir(m_dir.HostPath())
    {
        kuv::CFileCtrl::ResetForTesting();
        kuv::CGmOmake::ForgetReplayForTesting();
    }
    ~OmakeTest() override
    {
        kuv::CFileCtrl::ResetForTesting();
        kuv::CGmOmake::ForgetReplayForTesting();
    }

    void SetUp() override
    {
        m_poolCount = kuv::g_GrpCtrl.GetCount();
        std::string library;
        plat::ToLogicalPath(KUV_GRAPHIC_LIB_PATH, library);
        ASSERT_TRUE(kuv::g_GrpCtrl.Initialize(library.c_str()));
        WriteGameFiles();
        host.backBuffer = kuv::g_GrpCtrl.New(800, 600);
        ASSERT_NE(host.backBuffer, nullptr);
        host.timeRule.skipping = true;
        screen = std::make_unique<kuv::CGmOmake>(&host);
    }

    void TearDown() override
    {
        screen.reset();
        EXPECT_TRUE(host.spriteStack.empty()) << "a borrowed sprite controller was not given back";
        kuv::g_GrpCtrl.Delete(host.backBuffer);
        host.backBuffer = nullptr;
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), m_poolCount) << "an image was not given back";
    }

    static std::string ButtonPng()
    {
        return imgtest::MakePng(40, 10, [](int32_t x, int32_t) { return imgtest::Px{0, 0, uint8_t(50 * (x / 10 + 1)), 255}; });
    }
    static std::string LookCells(POINT at)
    {
        const std::string place = "," + std::to_string(at.x) + "," + std::to_string(at.y) + "\r\n";
        return "[CELL]\r\nNML=0,0,10,10" + place + "ONC=10,0,10,10" + place + "CLK=20,0,10,10" + place +
               "DBL=30,0,10,10" + place;
    }
    void WriteButton(const std::string& name, int button) const
    {
        m_dir.WriteHostFile(name + ".png", ButtonPng());
        m_dir.WriteHostFile(name + ".txt", LookCells(ButtonPos(button)));
    }
    // A thumbnail sheet with cells 1 .. count.
    void WriteSheet(const std::string& name, int tab, int page, int count) const
    {
        m_dir.WriteHostFile(name + ".png", imgtest::MakePng(100, 30, [tab, page](int32_t x, int32_t y) {
                                return imgtest::Px{uint8_t(10 * tab + page), uint8_t(10 + x / 10 + 10 * (y / 10)), 200, 255};
                            }));
        std::string cells = "[CELL]\r\n";
        for (int c = 0; c < count; ++c) {
            char line[80];
            std::snprintf(line, sizeof line, "CELL%02d=%d,%d,10,10,%d,%d\r\n", c + 1, 10 * (c % 10), 10 * (c / 10),
                          int(CellPos(c).x), int(CellPos(c).y));
            cells += line;
        }
        m_dir.WriteHostFile(name + ".txt", cells);
    }
    static std::string Solid(int32_t w, int32_t h, imgtest::Px px)
    {
        return imgtest::MakePng(w, h, [px](int32_t, int32_t) { return px; });
    }

    void WriteGameFiles()
    {
        m_dir.WriteHostFile("omake.png", Solid(800, 600, imgtest::Px{20, 20, 20, 255}));
        m_dir.WriteHostFile("omake.txt", "[CELL]\r\n01=0,0,800,600,0,0\r\n");
        WriteButton("cg", 0);
        WriteButton("scean", 1);
        WriteButton("page", 4);
        WriteButton("page2", 5);
        WriteButton("page3", 6);
        WriteButton("page4", 7);
        WriteButton(u8"BGM前曲ボタン", 39);
        WriteButton(u8"BGM再生ボタン", 40);
        WriteButton(u8"BGM停止ボタン", 41);
        WriteButton(u8"BGM次曲ボタン", 42);
        WriteButton("modoru", 43);
        m_dir.WriteHostFile("track.png", imgtest::MakePng(100, 10, [](int32_t x, int32_t) {
                                return imgtest::Px{0, 0, uint8_t(10 * (x / 10 + 1)), 255};
                            }));
        std::string track = "[CELL]\r\n";
        for (int n = 1; n <= 10; ++n) {
            char line[64];
            std::snprintf(line, sizeof line, "%02d=%d,0,10,10,200,500\r\n", n, 10 * (n - 1));
            track += line;
        }
        m_dir.WriteHostFile("track.txt", track);
        m_dir.WriteHostFile("sam_waku.png", Solid(10, 10, imgtest::Px{0, 255, 0, 255}));
        std::string frame = "[CELL]\r\n";
        for (int c = 0; c < 30; ++c) {
            char line[64];
            std::snprintf(line, sizeof line, "CELL%02d=0,0,10,10,%d,%d\r\n", c + 1, int(CellPos(c).x), int(CellPos(c).y + 10));
            frame += line;
        }
        m_dir.WriteHostFile("sam_waku.txt", frame);
        for (int p = 1; p <= 4; ++p) {
            const std::string name = "mes_scn" + std::to_string(p);
            m_dir.WriteHostFile(name + ".png", Solid(10, 10, imgtest::Px{255, 0, uint8_t(40 * p), 255}));
            std::string cells = "[CELL]\r\n";
            for (int c = 1; c <= 30; ++c) {
                char line[48];
                std::snprintf(line, sizeof line, "%02d=0,0,10,10,700,300\r\n", c);
                cells += line;
            }
            m_dir.WriteHostFile(name + ".txt", cells);
        }
        MaskBmp mask;
        mask.width = 800;
        mask.height = 600;
        m_dir.WriteHostFile("omake_mask.bmp", MakeMaskBmp(mask, ButtonAt));
        m_dir.WriteHostFile("mada.png", Solid(10, 10, imgtest::Px{77, 0, 0, 255}));
        const char* const sheets[2][4] = {{"sam", "sam2", "sam3", "sam4"}, {"sam_scn", "sam_scn2", "sam_scn3", "sam_scn4"}};
        for (int t = 0; t < 2; ++t)
            for (int p = 0; p < 4; ++p) WriteSheet(sheets[t][p], t + 1, p, 30);

        m_dir.WriteHostFile("data/cg_01", "[SAM_01_01]\r\nNAME=big.png\r\nFLAG=0\r\n"
                                          "[SAM_01_02]\r\nNAME=huge.png\r\nFLAG=0\r\n"
                                          "[SAM_02_01]\r\nNAME=exact.png\r\nFLAG=0\r\n"
                                          "[SAM_03_01]\r\nNAME=small.png\r\nFLAG=0\r\n"
                                          "[SAM_04_01]\r\nNAME=gone.png\r\nFLAG=0\r\n"
                                          "[SAM_04_02]\r\nNAME=big.png\r\nFLAG=0\r\n");
    }

    // The gallery's pictures (large: written only by the tests that open them).
    void WriteGalleryPictures() const
    {
        m_dir.WriteHostFile("big.png", Solid(1600, 1200, imgtest::Px{1, 0, 0, 255}));
        m_dir.WriteHostFile("huge.png", Solid(2400, 1800, imgtest::Px{2, 0, 0, 255}));
        m_dir.WriteHostFile("exact.png", Solid(800, 600, imgtest::Px{3, 0, 0, 255}));
        m_dir.WriteHostFile("small.png", Solid(400, 300, imgtest::Px{4, 0, 0, 255}));
    }

    // ---- driving the screen ----
    void Open()
    {
        ASSERT_TRUE(screen->Initialize(nullptr));
        ASSERT_TRUE(screen->Start());
    }
    // Pointer onto the button, press, release.
    void Click(int button)
    {
        const POINT p = ButtonPos(button);
        screen->OnMouseMove(0, p.x + 5, p.y + 5);
        screen->OnLButtonDown(kuv::MK_LBUTTON, p.x + 5, p.y + 5);
        screen->OnLButtonUp(0, p.x + 5, p.y + 5);
    }
    // What the screen shows at (x, y).
    imgtest::Px Shown(int32_t x, int32_t y)
    {
        return imgtest::PixelAt(*screen->GetSpriteCtrl()->Render(), x, y);
    }
    // The look (0-3) a button's sprite shows; -1 for anything else.
    int LookOf(int button)
    {
        const POINT p = ButtonPos(button);
        const uint8_t red = Shown(p.x + 5, p.y + 5).r;
        return red % 50 == 0 && red >= 50 && red <= 200 ? red / 50 - 1 : -1;
    }
    POINT ViewerPos()
    {
        const org::CSprite* s = screen->GetSpriteCtrl()->GetSprite(kuv::CGmOmake::SPR_VIEWER);
        return s == nullptr ? POINT{-9999, -9999} : POINT{s->GetX(), s->GetY()};
    }

    FakeGmHost host;
    std::unique_ptr<kuv::CGmOmake> screen;
    testsupport::TempDir m_dir;
    imgtest::MessageCapture messages;
    testsupport::LogCapture log;

private:
    testsupport::ScopedCurrentDir m_inDir;
    int32_t m_poolCount = 0;
};

}  // namespace scrtest
