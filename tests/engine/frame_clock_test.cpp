// The fixed-step clock that the window and the browser loop share.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/frame_clock.h"

namespace {

TEST(FrameClock, FixedStepsFromRealTimeWithABoundedCatchUp) {
    eng::FrameClock c(1.0 / 60, 5);
    EXPECT_EQ(c.advance(1.0 / 60).steps, 1);
    EXPECT_EQ(c.advance(0.008).steps, 0);
    EXPECT_EQ(c.advance(0.009).steps, 1);  // 17 ms accumulated
    int total = 0;
    for (int i = 0; i < 600; ++i) total += c.advance(1.0 / 120).steps;
    EXPECT_NEAR(total, 300, 1);
    // A two-second stall (a hidden tab): five steps, the rest dropped, and dt bounded too.
    eng::FrameClock::Tick t = c.advance(2.0);
    EXPECT_EQ(t.steps, 5);
    EXPECT_NEAR(t.dt, 5.0 / 60, 1e-9);
    EXPECT_EQ(c.pending(), 0);
    EXPECT_EQ(c.advance(1.0 / 60).steps, 1);
    // A clock that jumps by years, or reads infinity, is one more stall.
    for (double huge : {1e12, std::numeric_limits<double>::infinity()}) {
        t = c.advance(huge);
        EXPECT_EQ(t.steps, 5);
        EXPECT_EQ(c.pending(), 0);
    }
}

TEST(FrameClock, TimeThatRunsBackwardsOrIsNotANumberRunsNoStep) {
    for (double bad : {-1.0, 0.0, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        eng::FrameClock c(1.0 / 60, 5);
        c.advance(0.01);
        eng::FrameClock::Tick t = c.advance(bad);
        EXPECT_EQ(t.steps, 0) << bad;
        EXPECT_EQ(t.dt, 0) << bad;
        EXPECT_NEAR(c.pending(), 0.01, 1e-12) << "what was pending stays: " << bad;
    }
}

}  // namespace
