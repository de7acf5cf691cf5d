// Shared pieces of the sprite, controller and mode tests: a fixture with its own image pool that
// must be empty when the test ends, solid images made in code, cell tables from text, and a fake
// millisecond clock behind the sprite clock.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteTimer.h"
#include "foundation/GlobalTimer.h"
#include "foundation/Rect.h"
#include "foundation/Update.h"
#include "platform/Clock.h"
#include "tests/engine/ImageFixtures.h"

namespace spritetest {

// Test body objects (sprites, controllers, modes) die before TearDown, so every image they held
// must be back in the pool by then.
class PoolTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(pool.GetCount(), 0) << "images left alive in the pool"; }

    // A new image of the size from the pool, every pixel set to px.
    kuv::IGraphic* Solid(int32_t width, int32_t height, imgtest::Px px)
    {
        kuv::IGraphic* image = pool.New(width, height);
        if (image != nullptr) imgtest::Paint(*image, [px](int32_t, int32_t) { return px; });
        return image;
    }

    kuv::CGrpCtrl pool;
};

// Gives the image a cell table from the text of a cell file ("[CELL]" section, CR LF lines).
inline bool GiveCells(kuv::IGraphic* image, const std::string& cellFileText)
{
    imgtest::MemoryFile file(cellFileText, "cells.txt");
    return image->LoadCellDef(&file);
}

// The process clock and the sprite clock under test control: the sprite clock reads 0 when the
// object is made and then moves only with Advance. Everything is restored when it goes.
class FakeSpriteClock : public plat::IClock {
public:
    FakeSpriteClock()
    {
        plat::SetClockForTesting(this);
        m_timer = new org::CGlobalTimer;   // starts at the fake clock's 0
        kuv::SetSpriteClock(m_timer);
    }
    ~FakeSpriteClock() override
    {
        kuv::SetSpriteClock(nullptr);
        delete m_timer;
        plat::SetClockForTesting(nullptr);
    }
    FakeSpriteClock(const FakeSpriteClock&) = delete;
    FakeSpriteClock& operator=(const FakeSpriteClock&) = delete;

    // Both clocks back to 0.
    void Restart()
    {
        m_now = 0;
        kuv::SetSpriteClock(nullptr);
        delete m_timer;
        m_timer = new org::CGlobalTimer;
        kuv::SetSpriteClock(m_timer);
    }

    uint32_t NowMs() override { return m_now; }
    void Advance(uint32_t ms) { m_now += ms; }   // modulo 2^32, like the real counter
    uint32_t SpriteNow() const { return m_timer->GetTime(); }

private:
    uint32_t m_now = 0;
    org::CGlobalTimer* m_timer = nullptr;
};

// The dirty state of a CUpdate as one comparable value.
struct Dirty {
    bool flag;
    org::CRect rect;
    bool operator==(const Dirty& o) const { return flag == o.flag && rect == o.rect; }
};
inline Dirty DirtyOf(const CUpdate& update)
{
    return Dirty{update.IsUpdate(), update.GetUpdateRect()};
}
inline std::ostream& operator<<(std::ostream& out, const Dirty& d)
{
    return out << (d.flag ? "set " : "clear ") << "{" << d.rect.left << ", " << d.rect.top << ", " << d.rect.right
               << ", " << d.rect.bottom << "}";
}
inline Dirty Clean()
{
    return Dirty{false, org::CRect()};
}
inline Dirty DirtyAt(int32_t l, int32_t t, int32_t r, int32_t b)
{
    return Dirty{true, org::CRect(l, t, r, b)};
}

}  // namespace spritetest
