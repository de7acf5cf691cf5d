// A backlog screen over an 800 x 600 game picture, with its pictures written as PNG files into
// the test's own game folder, fake glyphs, a fake host and a clock the test moves.
//
// Text: 20 pixels high, no ruby, no line space, so a box of k rows is 60 + 20 k pixels high
// without a speaker and 94 + 20 k with one. Every glyph is a 2 x 2 block of full coverage drawn
// 15 pixels below its cell's top (the fake font's ascent), unless a test gives it another.
//
// Button picture: the buttons' looks NML, ONC, CLK side by side (28 x 28 each) in rows 0 (top),
// 28 (end), 56 (up), 84 (down), 112 (close); the thumb SP_NML 28 x 48 at (0, 168) with its other
// looks at x 28 and 56; the track SB_NML / SB_ONC 20 x 420 at (0, 216) and (20, 216); the voice
// button 音声_NML 24 x 24 at (84, 0). Cursor picture: NML (0, 0) and CLK (0, 4), 748 x 4 each.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/BackLog.h"
#include "engine/data/FileCtrl.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/GmLogB.h"
#include "platform/Clock.h"
#include "platform/HostPath.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/graphics/FakeGlyphSource.h"
#include "tests/engine/screens/FakeGmHost.h"
#include "tests/support/TempDir.h"

namespace scrtest {

class LogClock : public plat::IClock {
public:
    uint32_t NowMs() override { return now; }
    uint32_t now = 5000;
};

class GmLogBTest : public ::testing::Test {
protected:
    static constexpr int32_t kTextSize = 20;
    // Points on the controls.
    static constexpr POINT kUpButton{786, 82};
    static constexpr POINT kDownButton{786, 530};
    static constexpr POINT kCloseButton{786, 586};

    GmLogBTest() : m_inDir(m_dir.HostPath())
    {
        kuv::CFileCtrl::ResetForTesting();
        plat::SetClockForTesting(&clock);
    }
    ~GmLogBTest() override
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
        WriteButtons(true);
        WriteCursor(true);
        host.backBuffer = kuv::g_GrpCtrl.New(800, 600);
        ASSERT_NE(host.backBuffer, nullptr);
        imgtest::Paint(*host.backBuffer, [](int32_t, int32_t) { return imgtest::Px{40, 100, 200, 255}; });
        host.backLog = &backLog;
        style = GetDefaultFont();
        style.textSize = kTextSize;
        style.rubySize = 0;
        style.lineSpace = 0;
        style.charaSpace = 0;
        style.option = 0;
        style.color = COLOR3{255, 255, 255};
    }

    void TearDown() override
    {
        screen.reset();
        kuv::g_GrpCtrl.Delete(host.backBuffer);
        host.backBuffer = nullptr;
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), m_poolCount) << "an image was not given back";
    }

    void WriteButtons(bool withCells)
    {
        m_dir.WriteHostFile(u8"ログ画面・ボタン類.PNG",
                            imgtest::MakePng(120, 640, [](int32_t x, int32_t y) {
                                return imgtest::Px{uint8_t(x), uint8_t(y), 90, 255};
                            }));
        std::string cells = "[CELL]\r\n";
        const char* const prefixes[] = {"TOP_", "END_", "△_", "▽_", "×_"};
        const int32_t places[] = {40, 544, 68, 516, 572};
        const char* const looks[] = {"NML", "ONC", "CLK"};
        for (int row = 0; row < 5; ++row) {
            for (int look = 0; look < 3; ++look) {
                cells += std::string(prefixes[row]) + looks[look] + "=" + std::to_string(28 * look) + "," +
                         std::to_string(28 * row) + ",28,28,772," + std::to_string(places[row]) + "\r\n";
            }
        }
        cells += "SP_NML=0,168,28,48,772,96\r\nSB_NML=0,216,20,420,776,96\r\nSB_ONC=20,216,20,420,776,96\r\n";
        cells += "音声_NML=84,0,24,24,0,0\r\n";
        if (withCells) m_dir.WriteHostFile(u8"ログ画面・ボタン類.txt", cells);
    }

    void WriteCursor(bool withCells)
    {
        m_dir.WriteHostFile(u8"ログ画面・行選択カーソル.png", imgtest::MakePng(748, 8, [](int32_t, int32_t y) {
                                return imgtest::Px{0, 0, uint8_t(y < 4 ? 100 : 200), 255};
                            }));
        if (withCells) m_dir.WriteHostFile(u8"ログ画面・行選択カーソル.txt", "[CELL]\r\nNML=0,0,748,4,0,0\r\nCLK=0,4,748,4,0,0\r\n");
    }

    void Remove(const std::string& relativeUtf8) const { std::remove(m_dir.HostOf(relativeUtf8).c_str()); }

    void Add(const std::string& text, const std::string& voice = "")
    {
        kuv::CBackLog::tag_LOG_INFO info{text, voice};
        backLog.Add(&info);
    }
    // n lines without a speaker, each of the given number of rows.
    void AddPlain(int n, int rows)
    {
        std::string text = "あ";
        for (int r = 1; r < rows; ++r) text += "\\nあ";
        for (int i = 0; i < n; ++i) Add(text);
    }

    // Builds the screen and opens it; the result of Initialize.
    bool Open()
    {
        screen = std::make_unique<kuv::CGmLogB>(&host);
        screen->SetTextStyle(&style);
        if (!screen->Initialize(nullptr)) return false;
        return screen->Start();
    }

    void Click(POINT p)
    {
        screen->OnLButtonDown(kuv::MK_LBUTTON, p.x, p.y);
        screen->OnLButtonUp(0, p.x, p.y);
    }
    void Key(uint32_t key)
    {
        screen->OnKeyDown(key, 1, 0);
        screen->OnKeyUp(key, 1, kuv::KF_REPEAT | kuv::KF_UP);
    }
    // The screen top of a line's box at the present position.
    int32_t BoxTop(int32_t line) const { return screen->GetLine(line)->top - screen->GetPosition() + 40; }
    const kuv::SPRITE_ENTRY* Entry(int32_t index) const { return screen->GetEntry(index); }
    kuv::IGraphic* TextLayer() const { return screen->GetGraphic(3); }
    int32_t Tick(uint32_t at)
    {
        clock.now = at;
        screen->OnTimer();
        return screen->GetPosition();
    }

    LogClock clock;
    testsupport::FakeGlyphSource glyphs;
    imgtest::MessageCapture messages;
    testsupport::LogCapture log;
    FakeGmHost host;
    kuv::CBackLog backLog;
    TEXTSTYLE style;
    std::unique_ptr<kuv::CGmLogB> screen;
    testsupport::TempDir m_dir;

private:
    testsupport::ScopedCurrentDir m_inDir;
    int32_t m_poolCount = 0;
};

}  // namespace scrtest
