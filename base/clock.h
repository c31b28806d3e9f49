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
