// The window as a running transition sees it: pictures shown at an offset, clipped to the window.
#include "engine/app/WindowEffectScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "tests/support/FakeGameWindow.h"

namespace {

// A width x height picture whose pixel at (x, y) holds x + 16 * y in its blue byte.
std::vector<uint8_t> Numbered(int32_t width, int32_t height)
{
    std::vector<uint8_t> bits(static_cast<size_t>(width * height * 4), 0xFF);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) bits[static_cast<size_t>((y * width + x) * 4)] = static_cast<uint8_t>(x + 16 * y);
    }
    return bits;
}

TEST(WindowEffectScreenTest, APictureShownAtAnOffsetIsShiftedAndClippedToTheWindow)
{
    constexpr int32_t kSize = 8;
    testsupport::FakeGameWindow window(kSize, kSize);
    const std::vector<uint8_t> bits = Numbered(kSize, kSize);
    const RECT whole{0, 0, kSize, kSize};
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t dx;
        int32_t dy;
        size_t presented;   // rectangles handed to the window
    };
    const Case cases[] = {
        {2, 1, 1}, {-3, 0, 1}, {kMax, 0, 0}, {0, kMax, 0}, {kMin, 0, 0}, {0, kMin, 0}, {kSize, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        window.presented.clear();
        kuv::CWindowEffectScreen screen(&window);
        screen.Present(bits.data(), kSize, kSize, kSize * 4, &whole, 1, c.dx, c.dy);
        EXPECT_EQ(window.presented.size(), c.presented);
    }
    // The shift of (2, 1): what was at (0, 0) is now at (2, 1); the picture's (5, 6) at (7, 7).
    kuv::CWindowEffectScreen screen(&window);
    screen.Present(bits.data(), kSize, kSize, kSize * 4, &whole, 1, 2, 1);
    EXPECT_EQ(window.SurfacePixel(2, 1) & 0xFF, 0u);
    EXPECT_EQ(window.SurfacePixel(7, 7) & 0xFF, 5u + 16u * 6u);
}

}  // namespace
