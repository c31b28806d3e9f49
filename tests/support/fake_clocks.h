#pragma once
// Test fakes of the time seams: a tick that moves only when told, and a fixed wall clock.

#include <cstdint>

#include "base/clock.h"

namespace varnel {

// Test fake: a tick that moves only when told to; sleeping advances it by the time slept.
class ManualTick : public TickSource, public Sleeper {
public:
    explicit ManualTick(uint32_t start = 0) : now_(start) {}
    uint32_t GetTickCount() override { return now_; }
    void Sleep(uint32_t milliseconds) override {
        now_ += milliseconds;
        slept_ += milliseconds;
    }
    void Advance(uint32_t milliseconds) { now_ += milliseconds; }
    void Set(uint32_t now) { now_ = now; }
    uint64_t TotalSlept() const { return slept_; }

private:
    uint32_t now_;
    uint64_t slept_ = 0;
};

// Test fake: a wall clock that shows a fixed time until changed.
class FixedWallClock : public WallClock {
public:
    explicit FixedWallClock(LocalTime t = {}) : time_(t) {}
    LocalTime Now() override { return time_; }
    void Set(const LocalTime& t) { time_ = t; }

private:
    LocalTime time_;
};

}  // namespace varnel
