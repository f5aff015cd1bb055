// The page's render scale: as many pixels as the screen shows the canvas with, within bounds.
#include "platform/web/render_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RenderScale, FollowsTheScreensPixelsWithinOneAndTheCap) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        double devicePixels;
        float want;
    } cases[] = {
        {390 * 3, 1.625f},   // a phone 390 CSS pixels wide at density 3: one to one
        {720, 1},            // exactly the canvas
        {540, 1},            // a small desktop window: never below 1
        {430 * 3, 1290.f / 720},
        {1440, 2},           // the cap exactly
        {768 * 2, 2},        // a tablet: capped
        {1170.4, 1.625f},    // fractional CSS sizes round to whole pixels
        {0, 1}, {-5, 1}, {nan, 1}, {inf, 2},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(plat::web::renderScale(c.devicePixels, 720), c.want) << c.devicePixels;
    EXPECT_FLOAT_EQ(plat::web::renderScale(2160, 720, 3), 3) << "a higher cap";
    EXPECT_FLOAT_EQ(plat::web::renderScale(2160, 720, 0.5f), 1) << "a cap below 1 is 1";
    EXPECT_FLOAT_EQ(plat::web::renderScale(1000, 0), 1) << "no canvas";
}

}  // namespace
