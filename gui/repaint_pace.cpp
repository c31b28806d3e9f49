#include "gui/repaint_pace.h"

#include "base/clock.h"

namespace varnel {

bool RepaintPace::Due(size_t done, size_t total) {
    const uint32_t now = Tick().GetTickCount();
    // The difference survives the tick's wrap-around.
    if (done == 0 || done + 1 >= total || now - lastShown_ >= kInterval) {
        lastShown_ = now;
        return true;
    }
    return false;
}

}  // namespace varnel
