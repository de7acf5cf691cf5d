// What the image slot tests share: the decoder library for real image files, pools that can be
// made to fail, solid colours and a colour comparison that allows the blend's rounding.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/graphics/CGraphic.h"
#include "engine/graphics/GrpCtrl.h"
#include "platform/HostPath.h"
#include "tests/engine/ImageFixtures.h"

namespace slottest {

using imgtest::Px;

constexpr Px kRed{0, 0, 255, 255};
constexpr Px kGreen{0, 255, 0, 255};
constexpr Px kBlue{255, 0, 0, 255};
constexpr Px kBlack{0, 0, 0, 255};

// The decoder library the engine binds, by its logical name.
inline std::string GraphicLibrary()
{
    std::string logical;
    plat::ToLogicalPath(KUV_GRAPHIC_LIB_PATH, logical);
    return logical;
}

// An image pool whose allocations can be made to fail.
class FailingPool : public kuv::CGrpCtrl {
public:
    bool failAllocations = false;

protected:
    kuv::CGraphic* AllocateImage() override { return failAllocations ? nullptr : kuv::CGrpCtrl::AllocateImage(); }
};

// Blue, green and red agree within the rounding of a blend (an opaque blend gives 254 for 255).
inline ::testing::AssertionResult SameColour(const Px& actual, const Px& expected)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    if (near(actual.b, expected.b) && near(actual.g, expected.g) && near(actual.r, expected.r)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not the colour of " << expected;
}

}  // namespace slottest
