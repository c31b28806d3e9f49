/*
 * Implements the fake window's answers from its plain fields. Resize also drives the subscribed
 * resizer, as a real window would.
 */
#include "tests/support/fake_layout_window.h"

#include "layout/wnd_resizer.h"

namespace varnel {

void FakeLayoutWindow::Resize(int width, int height) {
    // The top-left corner stays; a client {10,20,...} resized to 100 by 50 gets right 110 and
    // bottom 70.
    client.right = client.left + width;
    client.bottom = client.top + height;
    if (engine) engine->OnSize();
}

std::optional<LayoutRect> FakeLayoutWindow::GetControlRect(int id) const {
    auto it = controls.find(id);
    if (it == controls.end()) return std::nullopt;
    return it->second;
}

void FakeLayoutWindow::MoveControls(const std::vector<ControlMove>& moves) {
    // Each move updates the stored rects, and the whole batch is kept so tests can check how moves
    // were grouped.
    for (const ControlMove& m : moves) controls[m.id] = m.rect;
    batches.push_back(moves);
}

bool FakeLayoutWindow::GetScrollState(ScrollBar bar, ScrollState& state) const {
    const std::optional<ScrollState>& s = bar == ScrollBar::kHorizontal ? horizontal : vertical;
    // state is left untouched when no state is set for that bar.
    if (s) state = *s;
    return s.has_value();
}

void FakeLayoutWindow::SetClientSizeLimits(LayoutSize minimum, LayoutSize maximum) {
    min_client = minimum;
    max_client = maximum;
}

bool FakeLayoutWindow::IsWindowAt(LayoutPoint point) const {
    if (!client.Contains(point)) return false;
    for (const auto& [id, rect] : controls) {
        // A point on any control's rect is not the window.
        if (rect.Contains(point)) return false;
    }
    return true;
}

}  // namespace varnel
