/*
 * Prints the layout geometry types so that failed comparisons show coordinates: a rectangle as its
 * top left and bottom right corners, a size as width x height, a point, and edge offsets in left,
 * top, right, bottom order.
 */
#pragma once
// Readable failure messages for the layout engine's geometry.

#include <ostream>

#include "layout/layout_geometry.h"
#include "layout/panels.h"

namespace varnel {

inline std::ostream& operator<<(std::ostream& os, const LayoutRect& r) {
    return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

inline std::ostream& operator<<(std::ostream& os, const LayoutSize& s) {
    return os << s.width << "x" << s.height;
}

inline std::ostream& operator<<(std::ostream& os, const LayoutPoint& p) {
    return os << "(" << p.x << "," << p.y << ")";
}

inline std::ostream& operator<<(std::ostream& os, const EdgeOffsets& o) {
    return os << "offsets " << o.left << "," << o.top << "," << o.right << "," << o.bottom;
}

}  // namespace varnel
