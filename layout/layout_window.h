#pragma once
// The window seam of the layout engine. The engine computes geometry only; everything it needs
// from a real window - the client area, the controls by their ids, moving them, repainting,
// the mouse and the cursor - goes through LayoutWindow. The Qt adapter implements it for a
// QWidget, a fake in the test support for tests.

#include <optional>
#include <vector>

#include "layout/layout_geometry.h"

namespace varnel {

class CWndResizer;

// One control's new place in a batch of moves.
struct ControlMove {
    int id = 0;
    LayoutRect rect;

    friend bool operator==(const ControlMove&, const ControlMove&) = default;
};

enum class ScrollBar { kHorizontal, kVertical };

// A scroll bar's range maximum and current position.
struct ScrollState {
    int maximum = 0;
    int position = 0;
};

enum class CursorShape { kArrow, kSizeWestEast, kSizeNorthSouth };

enum class PaintColour { kWhite, kButtonShadow };

// What a visual panel needs to paint itself.
class LayoutPainter {
public:
    virtual ~LayoutPainter() = default;
    virtual void FillRect(const LayoutRect& rect, PaintColour colour) = 0;
    // The window system's own size grip (the diagonal ridges of a resizable frame's corner).
    virtual void DrawSizeGrip(const LayoutRect& rect) = 0;
};

class LayoutWindow {
public:
    virtual ~LayoutWindow() = default;

    // Identity of the underlying window: one engine per window.
    virtual const void* Handle() const = 0;
    virtual LayoutRect GetClientRect() const = 0;
    // A control's rectangle in client coordinates; empty when the window has no such control.
    virtual std::optional<LayoutRect> GetControlRect(int id) const = 0;
    bool HasControl(int id) const { return GetControlRect(id).has_value(); }
    // Moves the controls in one go, so the window repaints once rather than once per control.
    virtual void MoveControls(const std::vector<ControlMove>& moves) = 0;
    // Schedules a repaint of the area without erasing it first.
    virtual void Invalidate(const LayoutRect& area) = 0;
    // False when the window has no such scroll bar.
    virtual bool GetScrollState(ScrollBar bar, ScrollState& state) const = 0;
    // Size of the size grip drawn in the bottom-right corner.
    virtual LayoutSize GetSizeGripSize() const = 0;
    // The range the user may give the client area by dragging the window frame.
    virtual void SetClientSizeLimits(LayoutSize minimum, LayoutSize maximum) = 0;
    // True when the point (client coordinates) lies on the window itself rather than on one of
    // its controls or outside it.
    virtual bool IsWindowAt(LayoutPoint point) const = 0;
    virtual CursorShape GetCursor() const = 0;
    virtual void SetCursor(CursorShape shape) = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // Starts routing the window's size, paint, mouse and destruction events to the engine;
    // Unsubclass stops it.
    virtual void Subclass(CWndResizer* engine) = 0;
    virtual void Unsubclass() = 0;
};

}  // namespace varnel
