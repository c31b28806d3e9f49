#pragma once
// Time seams: a wrapping 32-bit millisecond tick, a sleeper and the local wall clock.
// The core reads time only through these, so tests can run the 100-second cache rule,
// tick wrap-around and the serial link's polling without waiting.

#include <cstdint>

namespace varnel {

// A millisecond counter that wraps at 2^32, like the tick count the cache rules are written for.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual uint32_t GetTickCount() = 0;
};

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// Local calendar time with milliseconds. weekday: 0 = Sunday ... 6 = Saturday.
struct LocalTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;
};

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual LocalTime Now() = 0;
};

// Process-wide seams. Passing nullptr restores the real implementation.
TickSource& Tick();
void SetTickSource(TickSource* source);
Sleeper& TheSleeper();
void SetSleeper(Sleeper* sleeper);
WallClock& Wall();
void SetWallClock(WallClock* clock);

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

// Installs a seam for the lifetime of a scope and restores the real one afterwards.
template <typename Seam, void (*Install)(Seam*)>
class ScopedSeam {
public:
    explicit ScopedSeam(Seam* seam) { Install(seam); }
    ~ScopedSeam() { Install(nullptr); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;
};
using ScopedTick = ScopedSeam<TickSource, SetTickSource>;
using ScopedSleeper = ScopedSeam<Sleeper, SetSleeper>;
using ScopedWallClock = ScopedSeam<WallClock, SetWallClock>;

}  // namespace varnel
