#pragma once
// The pace at which a long read or write repaints the main window. Painting the progress and
// answering the window system costs about a millisecond, three times an exchange over a fast
// link; a few times a second keep the count moving and the window alive.
//
//     RepaintPace pace;
//     model->SetProgress([&](size_t done, size_t total) {
//         if (pace.Due(done, total)) ShowAndPaint(done, total);
//     });

#include <cstddef>
#include <cstdint>

namespace varnel {

class RepaintPace {
public:
    // The least time between two repaints, in milliseconds of the process's tick.
    static constexpr uint32_t kInterval = 250;

    // Whether the window is to show step `done` (from 0) of `total`: the first step of a run,
    // its last, and between them one once kInterval has passed since the last shown.
    bool Due(size_t done, size_t total);

private:
    uint32_t lastShown_ = 0;
};

}  // namespace varnel
