#include <gtest/gtest.h>

#include "engine/screens/SpeedPreview.h"

namespace {

TEST(SpeedPreview, FillsOneStepPerSpeedQuarterAndHoldsFullForHalfASecond)
{
    struct Case {
        int speed;
        uint32_t elapsed;
        int pos;
        int expectedPos;
        bool restart;
    } cases[] = {
        // speed 0: a step every 1 ms; full after 27 ms, empty again at 27 + 500.
        {0, 0, 0, 0, false},
        {0, 5, 0, 5, false},
        {0, 40, 5, 27, false},  // a late tick fills no further than the end
        {0, 27, 27, 27, false},
        {0, 526, 27, 27, false},
        {0, 527, 27, 0, true},
        // speed 255: a step every 64 ms; full at 1728 ms, empty again at 2228.
        {255, 63, 0, 0, false},
        {255, 64, 0, 1, false},
        {255, 1727, 25, 26, false},
        {255, 1728, 26, 27, false},
        {255, 2227, 27, 27, false},
        {255, 2228, 27, 0, true},
        // speed 100: a step every 26 ms.
        {100, 259, 8, 9, false},
        {100, 260, 9, 10, false},
        {100, 260, 10, 10, false},
    };
    for (const Case& c : cases) {
        const kuv::SPEED_PREVIEW_STEP step = kuv::SpeedPreviewStep(c.speed, c.elapsed, c.pos);
        EXPECT_EQ(c.expectedPos, step.pos) << "speed " << c.speed << " at " << c.elapsed << " ms from " << c.pos;
        EXPECT_EQ(c.restart, step.restart) << "speed " << c.speed << " at " << c.elapsed << " ms from " << c.pos;
    }
}

}  // namespace
