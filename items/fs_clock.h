#pragma once
// The UPS's built-in clock. After a read its value is a status text for the user: unknown,
// synchronised, or how far the UPS clock is behind or ahead of this PC.

#include "base/clock.h"
#include "items/function_set.h"

namespace varnel {

class CFSClock : public CFunctionSet {
public:
    CFSClock(CUPSModel* model, std::string key, std::string label, std::string regex,
             std::unique_ptr<CUPSReaders> readers, std::unique_ptr<CUPSWriters> writers)
        : CFunctionSet(model, std::move(key), std::move(label), std::move(regex),
                       std::move(readers), std::move(writers), "") {}

    // Asks the UPS for its clock ("RRTC") now, bypassing the cache, and compares it with the
    // wall clock. Leaves the changed flag alone.
    void Read() override;
};

// The text that sets the UPS clock to a local time: "%y%w%m%d%H%M%S", with the weekday of a
// Sunday written "7" (the UPS counts Monday 1 to Sunday 7).
std::string ClockCommandTime(const LocalTime& t);

// The status text for a UPS clock answer ("%y%w%m%d%H%M%S") read at the given local time, in
// the current language.
std::string ClockStatus(const std::string& answer, const LocalTime& now);

}  // namespace varnel
