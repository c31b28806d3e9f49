/*
 * Computes where the panels of the tree go. A resize starts at a panel's OnResized, which places
 * each child from its anchor, edge offsets and size limits (PlaceByAnchor, one PlaceSpan per
 * direction) and then recurses. Split containers and flow panels replace that step with their own
 * placement. AddChild records the offsets the anchor layout keeps afterwards, so a child's
 * rectangle must be in place before it is added. Visual panels repaint their old and new areas
 * when they move, and GetWindow climbs to the top panel, which a CRootPanel answers with its
 * window.
 */
#include "layout/panels.h"

#include <algorithm>
#include <cstdio>

namespace varnel {

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // The case folding covers ASCII letters only. The four-iterator std::equal also compares
    // lengths, so "ab" never matches "abc".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// One direction of the anchor layout. near/far are the left/right (or top/bottom) edges.
struct Span {
    int near;
    int far;
};

// Centring wins over the edge flags. Following both edges stretches with the parent and corrects
// an out-of-range size on the priority side. Otherwise the clamped extent hangs from the far edge
// when only that is followed, and from the near edge in every other case.
Span PlaceSpan(bool centred, bool follows_near, bool follows_far, bool priority_far,
               int parent_near, int parent_far, int offset_near, int offset_far, int extent,
               int minimum, int maximum) {
    if (centred) {
        // Centred with the size it will really have, so a clamped panel stays in the middle.
        int size = std::clamp(extent, minimum, maximum);
        // Integer division puts an odd leftover pixel on the far side: a parent of 0..11 with size
        // 4 gives 3..7.
        int near = parent_near + (parent_far - parent_near - size) / 2;
        return {near, near + size};
    }
    if (follows_near && follows_far) {
        // Example: a parent of 0..100 with offsets of 10 and 10 and a maximum of 50 gives a span
        // of 10..90, which is 80 wide and is clamped to 50. That yields 10..60, or 40..90 with
        // priority on the far side.
        Span s{parent_near + offset_near, parent_far - offset_far};
        int size = s.far - s.near;
        int fixed = std::clamp(size, minimum, maximum);
        if (fixed != size) {
            if (priority_far)
                s.near = s.far - fixed;
            else
                s.far = s.near + fixed;
        }
        return s;
    }
    int size = std::clamp(extent, minimum, maximum);
    if (follows_far) {
        int far = parent_far - offset_far;
        return {far - size, far};
    }
    int near = parent_near + offset_near;
    return {near, near + size};
}

std::string Describe(const char* kind, const std::string& name, const LayoutRect& r,
                     unsigned anchor) {
    char text[160];
    // snprintf cuts the text to 159 characters when the name is long.
    std::snprintf(text, sizeof text, "%s \"%s\" (%d,%d)-(%d,%d) anchor 0x%02X", kind, name.c_str(),
                  r.left, r.top, r.right, r.bottom, anchor);
    return text;
}

}  // namespace

unsigned NormaliseAnchor(unsigned anchor) {
    // Example: kAnchorRight alone becomes kAnchorRight | kAnchorTop, because no vertical flag was
    // set.
    if (!(anchor & (kAnchorTop | kAnchorBottom | kAnchorCentreVertically))) anchor |= kAnchorTop;
    if (!(anchor & (kAnchorLeft | kAnchorRight | kAnchorCentreHorizontally))) anchor |= kAnchorLeft;
    return anchor;
}

// ---- CPanel

CPanel::CPanel(const LayoutRect& rect, std::string name) : rect_(rect), name_(std::move(name)) {}

CPanel::~CPanel() = default;

void CPanel::OnResized() {
    for (auto& child : children_) {
        // Each child is placed before its own OnResized runs, because the child lays out its
        // children inside its new rectangle.
        PlaceByAnchor(*child);
        child->OnResized();
    }
}

void CPanel::PlaceByAnchor(CPanel& child) const {
    const unsigned a = child.anchor_;
    const LayoutRect& p = rect_;
    const EdgeOffsets& o = child.offsets_;
    Span h = PlaceSpan(a & kAnchorCentreHorizontally, a & kAnchorLeft, a & kAnchorRight,
                       a & kAnchorPriorityRight, p.left, p.right, o.left, o.right,
                       child.rect_.Width(), child.min_size_.width, child.max_size_.width);
    Span v = PlaceSpan(a & kAnchorCentreVertically, a & kAnchorTop, a & kAnchorBottom,
                       a & kAnchorPriorityBottom, p.top, p.bottom, o.top, o.bottom,
                       child.rect_.Height(), child.min_size_.height, child.max_size_.height);
    // The child's current size acts as the extent only in a direction where it does not follow
    // both edges; a stretched direction ignores it.
    child.rect_ = {h.near, v.near, h.far, v.far};
}

bool CPanel::AddChild(std::unique_ptr<CPanel>& child) {
    // A panel cannot be made its own child.
    if (!child || child.get() == this) return false;
    child->parent_ = this;
    // The offsets come from both rectangles as they stand now. A child at 20..80 in a parent of
    // 0..100 gets left 20 and right 20, and becomes 20..180 when the parent grows to 0..200 and
    // the child follows both edges.
    child->offsets_ = {child->rect_.left - rect_.left, child->rect_.top - rect_.top,
                       rect_.right - child->rect_.right, rect_.bottom - child->rect_.bottom};
    children_.push_back(std::move(child));
    return true;
}

std::unique_ptr<CPanel> CPanel::RemoveChild(CPanel* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<CPanel> owned = std::move(*it);
    children_.erase(it);
    // The removed child keeps its rectangle and offsets; only the parent link is dropped, and the
    // caller now owns it.
    owned->parent_ = nullptr;
    return owned;
}

bool CPanel::SetAnchor(unsigned anchor) {
    anchor_ = NormaliseAnchor(anchor);
    return true;
}

bool CPanel::SetMinSize(LayoutSize size) {
    // A minimum equal to the maximum is accepted, which fixes the size.
    if (size.width > max_size_.width || size.height > max_size_.height) return false;
    min_size_ = size;
    return true;
}

bool CPanel::SetMaxSize(LayoutSize size) {
    if (size.width < min_size_.width || size.height < min_size_.height) return false;
    max_size_ = size;
    return true;
}

std::string CPanel::ToString() const { return Describe(GetTypeName(), name_, rect_, anchor_); }

const char* CPanel::GetTypeName() const { return "CPanel"; }

// Returns null when the top of the tree has no window to give.
LayoutWindow* CPanel::GetWindow() const { return parent_ ? parent_->GetWindow() : nullptr; }

bool CPanel::HasName(std::string_view name) const {
    return !name_.empty() && EqualIgnoringCase(name_, name);
}

bool CPanel::IsAncestorOf(const CPanel* panel) const {
    // The walk starts at the panel's parent, so a panel is not its own ancestor, and a null panel
    // gives false.
    for (const CPanel* p = panel ? panel->parent_ : nullptr; p; p = p->parent_) {
        if (p == this) return true;
    }
    return false;
}

// ---- CRootPanel, CUIPanel

CRootPanel::CRootPanel() : CPanel({}, "_root") {}

CUIPanel::CUIPanel(int control_id, const LayoutRect& rect)
    : CPanel(rect, std::to_string(control_id)), control_id_(control_id) {}

std::string CUIPanel::ToString() const {
    return CPanel::ToString() + " control " + std::to_string(control_id_);
}

// ---- CVisualPanel, CGripperPanel, CSplitterGripperPanel

CVisualPanel::CVisualPanel(const LayoutRect& rect, std::string name)
    : CPanel(rect, std::move(name)), previous_rect_(rect) {}

void CVisualPanel::OnResized() {
    CPanel::OnResized();
    // The children are laid out first. previous_rect_ advances whether or not a window is
    // attached.
    if (rect_ == previous_rect_) return;
    if (LayoutWindow* window = GetWindow()) {
        window->Invalidate(previous_rect_);
        window->Invalidate(rect_);
    }
    previous_rect_ = rect_;
}

void CVisualPanel::OnPaint(LayoutPainter&) {}

CGripperPanel::CGripperPanel(const LayoutRect& rect) : CVisualPanel(rect, "_resizeGrip") {
    // Set directly rather than through SetAnchor; this combination already names both directions.
    anchor_ = kAnchorRight | kAnchorBottom;
    SetVisible(false);
}

void CGripperPanel::OnPaint(LayoutPainter& painter) { painter.DrawSizeGrip(rect_); }

namespace {

LayoutRect CentredIn(const LayoutRect& outer, LayoutSize size) {
    int left = outer.left + (outer.Width() - size.width) / 2;
    int top = outer.top + (outer.Height() - size.height) / 2;
    return {left, top, left + size.width, top + size.height};
}

}  // namespace

CSplitterGripperPanel::CSplitterGripperPanel(const LayoutRect& splitter,
                                             SplitOrientation orientation)
    : CVisualPanel(CentredIn(splitter, orientation == SplitOrientation::kSideBySide
                                           ? LayoutSize{3, 12}
                                           : LayoutSize{12, 3})),
      orientation_(orientation) {
    // Centring in both directions keeps the ridge in the middle of the gap as the splitter moves.
    anchor_ = kAnchorCentreHorizontally | kAnchorCentreVertically;
    // With the default minimum of 10, centring would widen a 3-pixel ridge to 10; 2 lets it keep
    // its size.
    min_size_ = {2, 2};
    SetVisible(false);
}

void CSplitterGripperPanel::OnPaint(LayoutPainter& painter) {
    // Raised dots along the ridge: a white dot with a shadow dot one pixel down and right.
    const bool vertical = orientation_ == SplitOrientation::kSideBySide;
    const int length = vertical ? rect_.Height() : rect_.Width();
    // A dot is drawn every 4 pixels while a full 2-pixel dot fits, so a 12-pixel ridge gets dots
    // at 0, 4 and 8.
    for (int along = 0; along + 2 <= length; along += 4) {
        int x = rect_.left + (vertical ? 0 : along);
        int y = rect_.top + (vertical ? along : 0);
        painter.FillRect({x, y, x + 2, y + 2}, PaintColour::kWhite);
        painter.FillRect({x + 1, y + 1, x + 3, y + 3}, PaintColour::kButtonShadow);
    }
}

// ---- CSpitterPanel, CSplitPanel

CSpitterPanel::CSpitterPanel(const LayoutRect& rect, SplitOrientation orientation) : CPanel(rect) {
    std::unique_ptr<CPanel> grip = std::make_unique<CSplitterGripperPanel>(rect, orientation);
    // The grip is added first, and GetGrip takes the front child as the grip.
    CPanel::AddChild(grip);
}

CSplitterGripperPanel& CSpitterPanel::GetGrip() const {
    return static_cast<CSplitterGripperPanel&>(*children_.front());
}

// wrapped must not be null, because the base is built from its rectangle.
CSplitPanel::CSplitPanel(std::unique_ptr<CPanel> wrapped) : CPanel(wrapped->GetRect()) {
    name_ = wrapped->GetName();
    min_size_ = wrapped->GetMinSize();
    max_size_ = wrapped->GetMaxSize();
    // The wrapped panel gives up its name, so the name is held once, by the part. It follows all
    // four edges, and because both panels share one rectangle its offsets are all zero, so it
    // fills the part.
    wrapped->SetName({});
    wrapped->SetAnchor(kAnchorAll);
    std::unique_ptr<CPanel> child = std::move(wrapped);
    CPanel::AddChild(child);
}

// ---- CSplitContainer

CSplitContainer::CSplitContainer(std::string name, std::unique_ptr<CSplitPanel> first,
                                 std::unique_ptr<CSplitPanel> second, SplitOrientation orientation)
    : CPanel(first->GetRect().United(second->GetRect()), std::move(name)),
      orientation_(orientation) {
    // The gap between the parts' facing edges becomes the splitter, and its width is kept in
    // OnResized. The first part must lie before the second in the container's coordinates.
    const LayoutRect& a = first->GetRect();
    const LayoutRect& b = second->GetRect();
    LayoutRect gap;
    if (orientation == SplitOrientation::kSideBySide) {
        first->SetAnchor(kAnchorLeft | kAnchorTop | kAnchorBottom);
        second->SetAnchor(kAnchorTop | kAnchorRight | kAnchorBottom);
        gap = {a.right, rect_.top, b.left, rect_.bottom};
        splitter_width_ = gap.Width();
    } else {
        first->SetAnchor(kAnchorLeft | kAnchorTop | kAnchorRight);
        second->SetAnchor(kAnchorLeft | kAnchorRight | kAnchorBottom);
        gap = {rect_.left, a.bottom, rect_.right, b.top};
        splitter_width_ = gap.Height();
    }
    // The base AddChild is called because the override refuses every child. The order is fixed as
    // first part, splitter and second part, which GetFirst, GetSplitter and GetSecond read as
    // indexes 0, 1 and 2.
    std::unique_ptr<CPanel> part = std::move(first);
    CPanel::AddChild(part);
    std::unique_ptr<CPanel> splitter = std::make_unique<CSpitterPanel>(gap, orientation);
    CPanel::AddChild(splitter);
    part = std::move(second);
    CPanel::AddChild(part);
    // Example: a first part 150 wide in a 220-wide container gives a ratio of about 0.68; an empty
    // container gives 0.
    ratio_ = Extent() > 0 ? double(FirstExtent()) / Extent() : 0.0;
}

bool CSplitContainer::AddChild(std::unique_ptr<CPanel>&) { return false; }

std::unique_ptr<CPanel> CSplitContainer::RemoveChild(CPanel*) { return nullptr; }

CSpitterPanel& CSplitContainer::GetSplitter() const {
    return static_cast<CSpitterPanel&>(*children_[1]);
}

int CSplitContainer::Extent() const {
    return orientation_ == SplitOrientation::kSideBySide ? rect_.Width() : rect_.Height();
}

int CSplitContainer::FirstExtent() const {
    const LayoutRect& r = GetFirst().GetRect();
    return orientation_ == SplitOrientation::kSideBySide ? r.Width() : r.Height();
}

void CSplitContainer::OnResized() {
    // The anchors place the parts first; the code below then moves their shared edge to the ratio.
    for (auto& child : children_) PlaceByAnchor(*child);

    CPanel& first = GetFirst();
    CPanel& second = GetSecond();
    const bool across = orientation_ == SplitOrientation::kSideBySide;
    LayoutRect a = first.GetRect();
    LayoutRect b = second.GetRect();
    // Work on near/far edges so one piece of code serves both orientations.
    int& a_near = across ? a.left : a.top;
    int& a_far = across ? a.right : a.bottom;
    int& b_near = across ? b.left : b.top;
    int& b_far = across ? b.right : b.bottom;
    const int a_min = across ? first.GetMinSize().width : first.GetMinSize().height;
    const int b_min = across ? second.GetMinSize().width : second.GetMinSize().height;
    const int own_min = across ? min_size_.width : min_size_.height;

    // Below its own minimum, the container leaves the parts where the anchors put them, and only
    // the splitter follows.
    if (Extent() >= own_min) {
        // The ratio was taken as first extent / container extent, and the product does not
        // always come back as a whole number (15 / 22 * 22 is just below 15). The small
        // tolerance keeps an unchanged container exactly where it was built.
        int share = static_cast<int>(ratio_ * Extent() + 1e-6);
        // Example: with ratio 0.5, a container at 0..200, a splitter of 4 and minimums of 10, the
        // first part becomes 0..100 and the second starts at 104. If less than b_min is left, the
        // second part is pushed back to b_min wide and the first part shrinks behind it.
        a_far = a_near + std::max(share, a_min);
        b_near = a_far + splitter_width_;
        if (b_far - b_near < b_min) {
            b_near = b_far - b_min;
            a_far = b_near - splitter_width_;
        }
        first.SetRect(a);
        second.SetRect(b);
    }
    // The splitter fills whatever gap the parts leave; in the branch that skips the ratio, that
    // gap comes from the anchors.
    if (across)
        GetSplitter().SetRect({a.right, rect_.top, b.left, rect_.bottom});
    else
        GetSplitter().SetRect({rect_.left, a.bottom, rect_.right, b.top});

    // The children recurse last, once all three rectangles are final, so the grip is centred in
    // the splitter's new gap.
    for (auto& child : children_) child->OnResized();
}

std::string CSplitContainer::ToString() const {
    char text[96];
    std::snprintf(
        text, sizeof text, " %s splitter %d ratio %.4f%s",
        orientation_ == SplitOrientation::kSideBySide ? "side by side" : "one above other",
        splitter_width_, ratio_, splitter_fixed_ ? " fixed" : "");
    return CPanel::ToString() + text;
}

// ---- CFlowLayoutPanel

CFlowLayoutPanel::CFlowLayoutPanel(const LayoutRect& rect, std::string name)
    : CPanel(rect, std::move(name)) {}

void CFlowLayoutPanel::OnResized() {
    // Any direction other than kLeftToRight flows in columns.
    const bool rows = direction_ == kLeftToRight;
    int x = rect_.left;
    int y = rect_.top;
    int line = 0;  // height of the current row, or width of the current column
    bool first = true;
    for (auto& child : children_) {
        const int w = child->GetRect().Width();
        const int h = child->GetRect().Height();
        // The first child never wraps, and a child larger than the panel is still placed and
        // overhangs the edge.
        if (!first) {
            if (rows && x + w > rect_.right) {
                x = rect_.left;
                // Example: in a panel of 0..100 with children 60 and 50 wide and a gap of 5, the
                // first child sits at 0..60. x then becomes 65, and 65 + 50 is more than 100, so
                // the second child starts a new row below the first row's tallest child plus
                // gap_y_.
                y += line + gap_y_;
                line = 0;
            } else if (!rows && y + h > rect_.bottom) {
                y = rect_.top;
                x += line + gap_x_;
                line = 0;
            }
        }
        first = false;
        // Only the position changes; the child keeps its size and lays out its own children
        // afterwards.
        child->SetRect({x, y, x + w, y + h});
        child->OnResized();
        if (rows) {
            x += w + gap_x_;
            line = std::max(line, h);
        } else {
            y += h + gap_y_;
            line = std::max(line, w);
        }
    }
}

}  // namespace varnel
