// The transition tests' fixture: an image pool of its own, images painted in code, and a fake
// screen that drives the clock. Every image a test makes goes back at the end, after which the
// pool must be empty (so every effect gave its work image back).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/Effects.h"
#include "engine/graphics/GrpCtrl.h"
#include "tests/engine/effect/FakeEffectScreen.h"

namespace fxtest {

// A pixel as four bytes blue, green, red, alpha packed from the low end.
constexpr uint32_t Bgra(uint8_t b, uint8_t g, uint8_t r, uint8_t a)
{
    return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24;
}
constexpr uint8_t Channel(uint32_t px, int c) { return uint8_t(px >> (8 * c)); }

inline uint32_t PixelOf(const kuv::IGraphic* image, int32_t x, int32_t y)
{
    return FakeEffectScreen::Pixel(image->GetBits() + y * image->GetPitch() + x * 4);
}

inline void Paint(kuv::IGraphic* image, const std::function<uint32_t(int32_t, int32_t)>& pixel)
{
    for (int32_t y = 0; y < image->GetHeight(); ++y) {
        for (int32_t x = 0; x < image->GetWidth(); ++x) {
            const uint32_t v = pixel(x, y);
            uint8_t* p = image->GetBits() + y * image->GetPitch() + x * 4;
            for (int c = 0; c < 4; ++c) p[c] = Channel(v, c);
        }
    }
}

class EffectTest : public ::testing::Test {
protected:
    explicit EffectTest(int32_t width = 8, int32_t height = 6) : screen(width, height) {}

    void TearDown() override
    {
        for (kuv::IGraphic* image : m_images) pool.Delete(image);
        EXPECT_EQ(pool.GetCount(), 0) << "an effect kept its work image";
    }

    kuv::IGraphic* Image(int32_t width, int32_t height, const std::function<uint32_t(int32_t, int32_t)>& pixel)
    {
        kuv::IGraphic* image = pool.New(width, height);
        EXPECT_NE(image, nullptr);
        if (image == nullptr) return nullptr;
        Paint(image, pixel);
        m_images.push_back(image);
        return image;
    }
    kuv::IGraphic* Solid(int32_t width, int32_t height, uint32_t px)
    {
        return Image(width, height, [px](int32_t, int32_t) { return px; });
    }

    kuv::EFFECT_HOST Host(kuv::EFFECT_TIME_RULE rule = {}) { return screen.Host(&pool, rule); }

    static kuv::EFFECT_TIME_RULE Skipping()
    {
        kuv::EFFECT_TIME_RULE rule;
        rule.skipping = true;
        return rule;
    }

    kuv::CGrpCtrl pool;
    FakeEffectScreen screen;

private:
    std::vector<kuv::IGraphic*> m_images;
};

// A pixel that tells where it came from: blue x, green y, red tag, alpha 255.
inline uint32_t Marked(int32_t x, int32_t y, uint8_t tag)
{
    return Bgra(uint8_t(x), uint8_t(y), tag, 255);
}

}  // namespace fxtest
