#pragma once
// Test fakes of the layout engine's window seam: a window with a client area and controls held
// in plain fields, which records what the engine asks of it, and a painter that records what is
// painted.

#include <map>
#include <vector>

#include "layout/layout_window.h"

namespace varnel {

class FakeLayoutWindow : public LayoutWindow {
public:
    explicit FakeLayoutWindow(LayoutRect client = {0, 0, 400, 300}) : client(client) {}

    // Changes the client area and tells the engine, as a real window does when resized.
    void Resize(int width, int height);

    const void* Handle() const override { return handle ? handle : this; }
    LayoutRect GetClientRect() const override { return client; }
    std::optional<LayoutRect> GetControlRect(int id) const override;
    void MoveControls(const std::vector<ControlMove>& moves) override;
    void Invalidate(const LayoutRect& area) override { invalidated.push_back(area); }
    bool GetScrollState(ScrollBar bar, ScrollState& state) const override;
    LayoutSize GetSizeGripSize() const override { return grip_size; }
    void SetClientSizeLimits(LayoutSize minimum, LayoutSize maximum) override;
    // The window itself is under the point when no control covers it.
    bool IsWindowAt(LayoutPoint point) const override;
    CursorShape GetCursor() const override { return cursor; }
    void SetCursor(CursorShape shape) override { cursor = shape; }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    void Subclass(CWndResizer* resizer) override { engine = resizer; }
    void Unsubclass() override { engine = nullptr; }

    const void* handle = nullptr;  // null: the fake's own address
    LayoutRect client;
    std::map<int, LayoutRect> controls;
    std::vector<std::vector<ControlMove>> batches;
    std::vector<LayoutRect> invalidated;
    std::optional<ScrollState> horizontal;
    std::optional<ScrollState> vertical;
    LayoutSize grip_size{16, 16};
    LayoutSize min_client{-1, -1};
    LayoutSize max_client{-1, -1};
    CursorShape cursor = CursorShape::kArrow;
    bool captured = false;
    CWndResizer* engine = nullptr;
};

class RecordingPainter : public LayoutPainter {
public:
    struct Fill {
        LayoutRect rect;
        PaintColour colour;
    };

    void FillRect(const LayoutRect& rect, PaintColour colour) override {
        fills.push_back({rect, colour});
    }
    void DrawSizeGrip(const LayoutRect& rect) override { size_grips.push_back(rect); }

    std::vector<Fill> fills;
    std::vector<LayoutRect> size_grips;
};

}  // namespace varnel
