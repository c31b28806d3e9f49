// The pace of the main window's progress repaints, on a tick that moves only when told.
#include "gui/repaint_pace.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_clocks.h"

namespace varnel {
namespace {

// The steps of a run of `total` that are shown when each step takes `stepMs`.
std::vector<size_t> Shown(ManualTick& tick, size_t total, uint32_t stepMs) {
    RepaintPace pace;
    std::vector<size_t> shown;
    for (size_t done = 0; done < total; ++done) {
        if (pace.Due(done, total)) shown.push_back(done);
        tick.Advance(stepMs);
    }
    return shown;
}

TEST(RepaintPaceTest, ShowsTheFirstAndLastStepAndBetweenThemAFewASecond) {
    ManualTick tick(1000);
    ScopedTick scoped(&tick);
    struct Case {
        size_t total;
        uint32_t stepMs;
        std::vector<size_t> shown;
    } cases[] = {
        {48, 0, {0, 47}},  // a fast link: the ends only
        {48, 1, {0, 47}},  // 48 ms in all
        {48, 100, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45, 47}},
        {4, 300, {0, 1, 2, 3}},  // a slow link: every step
        {1, 0, {0}},
        {2, 0, {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(tick, c.total, c.stepMs), c.shown) << c.total << " steps of " << c.stepMs;
}

TEST(RepaintPaceTest, ANewRunStartsShownAndTheTickMayWrap) {
    ManualTick tick(0xFFFFFF00u);
    ScopedTick scoped(&tick);
    RepaintPace pace;
    EXPECT_TRUE(pace.Due(0, 48));
    tick.Advance(200);  // past the wrap
    EXPECT_FALSE(pace.Due(1, 48));
    tick.Advance(50);
    EXPECT_TRUE(pace.Due(2, 48));
    // The next read starts over, however soon.
    EXPECT_TRUE(pace.Due(0, 48));
    EXPECT_FALSE(pace.Due(1, 48));
}

}  // namespace
}  // namespace varnel
