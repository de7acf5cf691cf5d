// A screen made in code for the screen-base tests: a row of buttons whose four state cells have
// four colours, so the state a button shows can be read back from the draw layer.
//
// Button i is drawn at (16 i, 0), 8 x 8 pixels; its hit rectangle is the same square.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/Input.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/GmBase.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/screens/FakeGmHost.h"
#include "tests/engine/screens/RectOps.h"

namespace scrtest {

// The screen records its selections.
class TestScreen : public kuv::CGmBase {
public:
    explicit TestScreen(kuv::IGmHost* host) : CGmBase(host) {}
    void OnSelect(int index) override
    {
        selections.push_back(index);
        CGmBase::OnSelect(index);
    }
    // Screens may declare buttons unselectable while showing them.
    bool IsSelectable(int index) override { return index != -1 && index != unselectable; }

    std::vector<int> selections;
    int unselectable = -2;
};

// The colour of a state's cell (red byte); 0 means never painted.
inline uint8_t StateColour(int state)
{
    return uint8_t(50 * (state + 1));
}

class ScreenTest : public ::testing::Test {
protected:
    static constexpr int kButtons = 4;
    static constexpr int32_t kWidth = 80;
    static constexpr int32_t kHeight = 24;

    void SetUp() override
    {
        m_poolCount = kuv::g_GrpCtrl.GetCount();
        host.backBuffer = kuv::g_GrpCtrl.New(kWidth, kHeight);
        ASSERT_NE(host.backBuffer, nullptr);
        ASSERT_TRUE(screen.Initialize(nullptr));
        kuv::IGraphic* art = kuv::g_GrpCtrl.New(32, 8);
        ASSERT_NE(art, nullptr);
        imgtest::Paint(*art, [](int32_t x, int32_t) { return imgtest::Px{0, 0, StateColour(x / 8), 255}; });
        ASSERT_TRUE(screen.SetBtnCount(kButtons));
        for (int i = 0; i < kButtons; ++i) {
            int32_t cells[24];
            for (int s = 0; s < 4; ++s) {
                const int32_t cell[6] = {16 * i, 0, 8 * s, 0, 8, 8};
                std::copy(cell, cell + 6, cells + 6 * s);
            }
            ASSERT_TRUE(screen.SetBtn(i, art, cells));
            ASSERT_TRUE(screen.SetSelRect(i, 16 * i, 0, 8, 8));
        }
        kuv::g_GrpCtrl.Delete(art);
        host.invalidations.clear();
    }

    void TearDown() override
    {
        screen.Release();
        screen.SetBtnCount(0);
        kuv::g_GrpCtrl.Delete(host.backBuffer);
        host.backBuffer = nullptr;
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), m_poolCount) << "an image was not given back";
    }

    // The state button i shows on the draw layer; -1 while never painted.
    int StateOf(int i) const
    {
        const uint8_t red = imgtest::PixelAt(*screen.GetDrawLayer(), 16 * i + 3, 3).r;
        for (int s = 0; s < 4; ++s)
            if (red == StateColour(s)) return s;
        return -1;
    }
    std::vector<int> States() const
    {
        std::vector<int> states;
        for (int i = 0; i < kButtons; ++i) states.push_back(StateOf(i));
        return states;
    }
    static RECT ButtonRect(int i) { return RECT{16 * i, 0, 16 * i + 8, 8}; }
    // Sound effects 1 and 2, loaded through the host.
    void LoadSounds()
    {
        hoverSound = static_cast<FakeSound*>(screen.LoadSE(1, "hover.wav"));
        selectSound = static_cast<FakeSound*>(screen.LoadSE(2, "select.wav"));
        ASSERT_NE(hoverSound, nullptr);
        ASSERT_NE(selectSound, nullptr);
    }
    // Play counts of sound effects 1 and 2.
    std::pair<size_t, size_t> Plays() const { return {hoverSound->plays.size(), selectSound->plays.size()}; }

    FakeGmHost host;
    TestScreen screen{&host};
    FakeSound* hoverSound = nullptr;
    FakeSound* selectSound = nullptr;

private:
    int32_t m_poolCount = 0;
};

}  // namespace scrtest
