#pragma once
// Plain geometry of the layout engine. Rectangles are half-open like the window system's: a
// rectangle covers the pixels from left to right - 1 and from top to bottom - 1, so two panels
// whose edges touch do not overlap.

#include <algorithm>

namespace varnel {

struct LayoutPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const LayoutPoint&, const LayoutPoint&) = default;
};

struct LayoutSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(LayoutPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool Overlaps(const LayoutRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    LayoutRect United(const LayoutRect& o) const {
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }

    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

}  // namespace varnel
