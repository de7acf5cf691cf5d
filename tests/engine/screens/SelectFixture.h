// A choice screen over a small game picture, with a button image written as a PNG into the
// test's own game folder, fake glyphs and a fake application host.
//
// Window and game picture: 320 x 240; the picture's pixels are {blue x, green 0, red y}. The
// sheet "sel.png" is 160 x 224, its cells NML, ONC, CLK and NML2 the four rows of 56 pixels with
// red 50, 100, 150 and 200; its first 8 columns are transparent, so the background shows there.
// Text is yellow without anti-aliasing or outline, 20 pixels high; every glyph is a 2 x 2 block.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/data/FileCtrl.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/Select.h"
#include "platform/HostPath.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/graphics/FakeGlyphSource.h"
#include "tests/engine/screens/FakeGmHost.h"
#include "tests/support/TempDir.h"

namespace scrtest {

class SelectFixture {
public:
    static constexpr int32_t kWindowW = 320;
    static constexpr int32_t kWindowH = 240;
    static constexpr int32_t kSheetW = 160;
    static constexpr int32_t kSheetH = 224;
    static constexpr int32_t kTextSize = 20;
    static constexpr int32_t kClearColumns = 8;

    static uint8_t StateRed(int state) { return uint8_t(50 * (state + 1)); }
    // The game picture's pixel.
    static imgtest::Px Scene(int32_t x, int32_t y) { return imgtest::Px{uint8_t(x), 0, uint8_t(y), 255}; }

    SelectFixture() : m_inDir(m_dir.HostPath()) { kuv::CFileCtrl::ResetForTesting(); }
    ~SelectFixture() { kuv::CFileCtrl::ResetForTesting(); }

    // Loads the decoder, writes the sheet and makes the pictures. Call from SetUp.
    void Prepare()
    {
        m_poolCount = kuv::g_GrpCtrl.GetCount();
        std::string library;
        plat::ToLogicalPath(KUV_GRAPHIC_LIB_PATH, library);
        ASSERT_TRUE(kuv::g_GrpCtrl.Initialize(library.c_str()));
        m_dir.WriteHostFile("sel.png", imgtest::MakePng(kSheetW, kSheetH, [](int32_t x, int32_t y) {
                                return imgtest::Px{0, 0, StateRed(y / 56), uint8_t(x < kClearColumns ? 0 : 255)};
                            }));
        m_dir.WriteHostFile("sel.txt", "[CELL]\r\nNML=0,0,160,56,0,0\r\nONC=0,56,160,56,0,0\r\n"
                                       "CLK=0,112,160,56,0,0\r\nNML2=0,168,160,56,0,0\r\n");
        host.backBuffer = kuv::g_GrpCtrl.New(kWindowW, kWindowH);
        m_picture = kuv::g_GrpCtrl.New(kWindowW, kWindowH);
        ASSERT_NE(m_picture, nullptr);
        imgtest::Paint(*m_picture, Scene);
        host.screenGraphic = m_picture;
        host.windowWidth = kWindowW;
        host.windowHeight = kWindowH;
        host.textStyle = GetDefaultFont();
        host.textStyle.textSize = kTextSize;
        host.textStyle.option = 0;
        host.textStyle.color = COLOR3{255, 255, 0};
        glyphs.defaultGlyph = testsupport::MakeGlyph({{64, 64}, {64, 64}}, 0, 0);
    }

    // Call from TearDown, after the screen is gone.
    void Finish()
    {
        host.spriteStack.clear();
        kuv::g_GrpCtrl.Delete(m_picture);
        m_picture = nullptr;
        kuv::g_GrpCtrl.Delete(host.backBuffer);
        host.backBuffer = nullptr;
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), m_poolCount) << "an image was not given back";
    }

    // A file in the game folder (path with '/').
    void WriteFile(const std::string& relativeUtf8, const std::string& bytes) const
    {
        m_dir.WriteHostFile(relativeUtf8, bytes);
    }

    // Pointer at (x, y) with the left button up or down, then one frame.
    void PointerFrame(kuv::CSelect& select, int32_t x, int32_t y, bool leftDown)
    {
        host.cursor = POINT{x, y};
        host.keysDown[VK_LBUTTON] = leftDown;
        select.Update();
    }
    // A key pressed for one frame and released the next.
    void KeyFrames(kuv::CSelect& select, uint8_t key)
    {
        host.keysDown[key] = true;
        select.Update();
        host.keysDown[key] = false;
        select.Update();
    }

    testsupport::FakeGlyphSource glyphs;
    FakeGmHost host;

private:
    testsupport::TempDir m_dir;
    testsupport::ScopedCurrentDir m_inDir;
    kuv::IGraphic* m_picture = nullptr;
    int32_t m_poolCount = 0;
};

}  // namespace scrtest
