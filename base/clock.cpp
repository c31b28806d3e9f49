/*
 * Provides the real tick, sleeper and wall clock, plus the process-wide pointers that Tick,
 * TheSleeper and Wall read. Each setter installs a test double and falls back to the real one on
 * nullptr. Ticks come from the steady clock, so changing the system time does not move them.
 */
#include "base/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace varnel {
namespace {

class SteadyTick : public TickSource {
public:
    uint32_t GetTickCount() override {
        using namespace std::chrono;
        auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        // Keeps the low 32 bits, so after 4294967295 ms the count starts again at 0.
        return static_cast<uint32_t>(ms);  // wraps like a 32-bit tick count
    }
};

class ThreadSleeper : public Sleeper {
public:
    void Sleep(uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

class SystemWallClock : public WallClock {
public:
    LocalTime Now() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        tm local{};
        // tm_year counts from 1900 and tm_mon from 0, so both are shifted below.
        localtime_r(&ts.tv_sec, &local);
        LocalTime t;
        t.year = local.tm_year + 1900;
        t.month = local.tm_mon + 1;
        t.day = local.tm_mday;
        t.hour = local.tm_hour;
        t.minute = local.tm_min;
        t.second = local.tm_sec;
        // Truncates nanoseconds; 999999999 ns becomes 999.
        t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
        t.weekday = local.tm_wday;
        return t;
    }
};

SteadyTick realTick;
ThreadSleeper realSleeper;
SystemWallClock realWall;
TickSource* currentTick = &realTick;
Sleeper* currentSleeper = &realSleeper;
WallClock* currentWall = &realWall;

}  // namespace

TickSource& Tick() { return *currentTick; }
void SetTickSource(TickSource* source) { currentTick = source ? source : &realTick; }
Sleeper& TheSleeper() { return *currentSleeper; }
void SetSleeper(Sleeper* sleeper) { currentSleeper = sleeper ? sleeper : &realSleeper; }
WallClock& Wall() { return *currentWall; }
void SetWallClock(WallClock* clock) { currentWall = clock ? clock : &realWall; }

}  // namespace varnel
