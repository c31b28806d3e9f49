/*
 * Keeps a tree of panels under one CRootPanel for a single attached window and moves the window's
 * controls to their panels' rectangles. Set-up calls find panels by name or control id, create
 * panels, regroup them and wrap pairs in split containers. LayoutNow fits the root to the client
 * area or scroll extent and hands every control panel's rectangle to the window. Mouse events let
 * the user drag splitters that are not fixed. A process-wide map from window handle to engine
 * holds one entry per window; AttachToWindow fills it, and Detach or the destructor empties it.
 */
#include "layout/wnd_resizer.h"

#include <algorithm>
#include <map>

namespace varnel {

namespace {

// Which engine serves which window; one engine per window.
std::map<const void*, CWndResizer*>& Engines() {
    // A function-local static is built on first use, so FromWindow works even before any engine
    // has attached.
    static std::map<const void*, CWndResizer*> engines;
    return engines;
}

}  // namespace

// The root exists from construction on, so GetRootPanel and the lookups work before any window is
// attached.
CWndResizer::CWndResizer() : root_(std::make_unique<CRootPanel>()) {}

CWndResizer::~CWndResizer() {
    // An engine that never attached, or has already detached, has no window to unsubclass and no
    // map entry to erase.
    if (!attached_) return;
    // Give the mouse back, or the window would keep it after its engine is gone.
    if (hover_) ReleaseSplitter();
    window_->Unsubclass();
    Engines().erase(handle_);
}

CWndResizer* CWndResizer::FromWindow(const void* handle) {
    auto it = Engines().find(handle);
    return it == Engines().end() ? nullptr : it->second;
}

// ---- attaching and laying out

bool CWndResizer::AttachToWindow(std::unique_ptr<LayoutWindow> window) {
    // Checking the map as well as attached_ keeps a second engine from taking over a window that
    // already has one.
    if (attached_ || !window || FromWindow(window->Handle())) return false;
    window_ = std::move(window);
    handle_ = window_->Handle();
    attached_ = true;
    // The root must know its window before the grip is added below it.
    root_->SetWindow(window_.get());
    const LayoutRect client = window_->GetClientRect();
    root_->SetRect(client);

    const LayoutSize grip_size = window_->GetSizeGripSize();
    std::unique_ptr<CPanel> grip = std::make_unique<CGripperPanel>(
        LayoutRect{client.right - grip_size.width, client.bottom - grip_size.height, client.right,
                   client.bottom});
    // The engine keeps a plain pointer for ShowSizeGrip, while the root owns the grip.
    grip_ = static_cast<CGripperPanel*>(grip.get());
    root_->AddChild(grip);

    // Resetting the cache makes PushSizeLimits send the root's limits now, unless those limits
    // equal the {-1, -1} placeholder.
    pushed_min_ = pushed_max_ = {-1, -1};
    PushSizeLimits();
    // Event delivery starts only after the tree and limits are ready, so the first OnSize lays out
    // a complete tree.
    window_->Subclass(this);
    Engines()[handle_] = this;
    return true;
}

bool CWndResizer::LayoutNow() {
    if (!attached_) return false;
    LayoutRect area = window_->GetClientRect();
    // A scrolled window lays out its whole scrollable extent, shifted by the scroll position.
    ScrollState scroll;
    if (window_->GetScrollState(ScrollBar::kHorizontal, scroll)) {
        // For example, a client width of 300 with horizontal position 50 and maximum 800 gives
        // left -50 and right 750, so the panels span the whole 800-wide extent.
        area.left -= scroll.position;
        area.right = area.left + scroll.maximum;
    }
    if (window_->GetScrollState(ScrollBar::kVertical, scroll)) {
        area.top -= scroll.position;
        area.bottom = area.top + scroll.maximum;
    }
    const LayoutSize min = root_->GetMinSize();
    const LayoutSize max = root_->GetMaxSize();
    // The width and height are then held within the root's limits, keeping left and top where they
    // are.
    area.right = area.left + std::clamp(area.Width(), min.width, max.width);
    area.bottom = area.top + std::clamp(area.Height(), min.height, max.height);

    root_->SetRect(area);
    // The panels must be resized before their rectangles are read for the controls.
    root_->OnResized();
    MoveControlsOf(*root_);
    // The layout can change the root's limits, so they are pushed again afterwards.
    PushSizeLimits();
    return true;
}

void CWndResizer::MoveControlsOf(CPanel& panel) {
    std::vector<ControlMove> moves;
    // Walk visits the given panel as well, so a control panel passed directly is moved too.
    panel.Walk([&moves](CPanel& p) {
        if (auto* ui = dynamic_cast<CUIPanel*>(&p))
            moves.push_back({ui->GetControlId(), p.GetRect()});
    });
    // All moves go to the window in a single batch, and the panel's area is repainted even when it
    // holds no control.
    if (!moves.empty()) window_->MoveControls(moves);
    window_->Invalidate(panel.GetRect());
}

// The user keeps the client area within the root's size limits when dragging the frame.
void CWndResizer::PushSizeLimits() {
    const LayoutSize min = root_->GetMinSize();
    const LayoutSize max = root_->GetMaxSize();
    // The window is told only when the limits change since the last push, so repeated layouts do
    // not resend them.
    if (min == pushed_min_ && max == pushed_max_) return;
    window_->SetClientSizeLimits(min, max);
    pushed_min_ = min;
    pushed_max_ = max;
}

bool CWndResizer::ShowSizeGrip(bool show) {
    // grip_ is set only while attached, so this fails on an engine that is not attached.
    if (!grip_) return false;
    if (grip_->IsVisible() != show) {
        grip_->SetVisible(show);
        // The whole client area is repainted, and only when visibility actually changes.
        window_->Invalidate(window_->GetClientRect());
    }
    return true;
}

// ---- finding panels

CPanel* CWndResizer::FindPanel(std::string_view name) const {
    CPanel* found = nullptr;
    root_->Walk([&](CPanel& p) {
        // The first panel that Walk visits with a matching name wins, and later matches are
        // ignored.
        if (!found && p.HasName(name)) found = &p;
    });
    return found;
}

CUIPanel* CWndResizer::FindControlPanel(int control_id) const {
    CUIPanel* found = nullptr;
    root_->Walk([&](CPanel& p) {
        auto* ui = dynamic_cast<CUIPanel*>(&p);
        if (!found && ui && ui->GetControlId() == control_id) found = ui;
    });
    return found;
}

bool CWndResizer::IsFreeName(std::string_view name) const {
    // An empty name never counts as free, so every panel made by name has a non-empty name.
    return !name.empty() && !FindPanel(name);
}

CPanel* CWndResizer::ControlPanel(int control_id, std::unique_ptr<CPanel>& made) const {
    // An existing panel is returned wherever it sits in the tree, and made is left untouched.
    if (CPanel* panel = FindControlPanel(control_id)) return panel;
    // Without a window the control's rectangle cannot be read, so no panel can be made.
    if (!attached_) return nullptr;
    auto rect = window_->GetControlRect(control_id);
    if (!rect) return nullptr;
    made = std::make_unique<CUIPanel>(control_id, *rect);
    return made.get();
}

CPanel* CWndResizer::ControlPanelInTree(int control_id) {
    std::unique_ptr<CPanel> made;
    CPanel* panel = ControlPanel(control_id, made);
    // A new control panel goes directly below the root; an existing one stays where it is.
    if (made) root_->AddChild(made);
    return panel;
}

// ---- set-up operations

bool CWndResizer::AnchorPanel(std::string_view name, unsigned anchor) {
    CPanel* panel = FindPanel(name);
    return panel && panel->SetAnchor(anchor);
}

bool CWndResizer::AnchorControl(int control_id, unsigned anchor) {
    CPanel* panel = ControlPanelInTree(control_id);
    return panel && panel->SetAnchor(anchor);
}

bool CWndResizer::GiveToParent(CPanel* child, CPanel* parent) {
    CPanel* previous = child ? child->GetParent() : nullptr;
    // The root has no parent, and a panel cannot go below itself.
    if (!previous || !parent || child == parent || child->IsAncestorOf(parent)) return false;
    // A split container holds its parts and splitter and nothing else.
    if (dynamic_cast<CSplitContainer*>(parent) || dynamic_cast<CSplitContainer*>(previous))
        return false;
    std::unique_ptr<CPanel> owned = previous->RemoveChild(child);
    // The child is unlinked from its old parent before the new parent takes ownership.
    return owned && parent->AddChild(owned);
}

bool CWndResizer::AdoptPanel(std::string_view child, std::string_view parent) {
    return GiveToParent(FindPanel(child), FindPanel(parent));
}

bool CWndResizer::AdoptPanelUnderControl(std::string_view name, int control_id) {
    CPanel* child = FindPanel(name);
    if (!child) return false;
    return GiveToParent(child, ControlPanelInTree(control_id));
}

bool CWndResizer::MakePanel(std::string_view name, const LayoutRect& rect) {
    if (!IsFreeName(name)) return false;
    std::unique_ptr<CPanel> panel = std::make_unique<CPanel>(rect, std::string(name));
    return root_->AddChild(panel);
}

bool CWndResizer::MakeFlowPanel(std::string_view name, const LayoutRect& rect) {
    if (!IsFreeName(name)) return false;
    std::unique_ptr<CPanel> panel = std::make_unique<CFlowLayoutPanel>(rect, std::string(name));
    return root_->AddChild(panel);
}

bool CWndResizer::MakePanelFromControls(std::string_view name, const std::vector<int>& control_ids,
                                        bool adopt) {
    return MakeFromControls(std::make_unique<CPanel>(LayoutRect{}, std::string(name)), control_ids,
                            adopt);
}

bool CWndResizer::MakeFlowPanelFromControls(std::string_view name,
                                            const std::vector<int>& control_ids, bool adopt) {
    return MakeFromControls(std::make_unique<CFlowLayoutPanel>(LayoutRect{}, std::string(name)),
                            control_ids, adopt);
}

bool CWndResizer::MakeFromControls(std::unique_ptr<CPanel> panel,
                                   const std::vector<int>& control_ids, bool adopt) {
    // The name is checked on the panel itself because both public callers pass the name in by
    // building the panel.
    if (!attached_ || control_ids.empty() || !IsFreeName(panel->GetName())) return false;
    // Check everything before building anything, so a failure leaves the tree as it was.
    std::vector<LayoutRect> rects;
    for (size_t i = 0; i < control_ids.size(); ++i) {
        const int id = control_ids[i];
        auto rect = window_->GetControlRect(id);
        if (!rect) return false;
        if (adopt) {
            // With adopt, a control listed twice fails here; only ids before position i are
            // searched, so the second occurrence is the one caught.
            const bool listed_before = std::find(control_ids.begin(), control_ids.begin() + i,
                                                 id) != control_ids.begin() + i;
            // Without adopt, only the controls' rectangles are used, so repeated ids and controls
            // that already have panels are allowed.
            if (listed_before || FindControlPanel(id)) return false;
        }
        rects.push_back(*rect);
    }
    // front() cannot fail because an empty list was rejected above; the panel then covers the
    // union of all the controls' rectangles.
    LayoutRect area = rects.front();
    for (const LayoutRect& r : rects) area = area.United(r);
    panel->SetRect(area);
    if (adopt) {
        for (size_t i = 0; i < control_ids.size(); ++i) {
            // Each control panel keeps the rectangle read in the check loop, so both loops use the
            // same values.
            std::unique_ptr<CPanel> control = std::make_unique<CUIPanel>(control_ids[i], rects[i]);
            panel->AddChild(control);
        }
    }
    return root_->AddChild(panel);
}

bool CWndResizer::SetFlowGapX(std::string_view name, int gap) {
    // dynamic_cast of a null pointer yields null, so a missing name and a panel that does not flow
    // both return false.
    auto* flow = dynamic_cast<CFlowLayoutPanel*>(FindPanel(name));
    if (!flow) return false;
    flow->SetGapX(gap);
    return true;
}

bool CWndResizer::SetFlowGapY(std::string_view name, int gap) {
    auto* flow = dynamic_cast<CFlowLayoutPanel*>(FindPanel(name));
    if (!flow) return false;
    flow->SetGapY(gap);
    return true;
}

bool CWndResizer::FixSplitter(std::string_view name, bool fixed) {
    // Only split containers have a splitter, so any other panel or a missing name returns false.
    auto* container = dynamic_cast<CSplitContainer*>(FindPanel(name));
    if (!container) return false;
    container->SetSplitterFixed(fixed);
    return true;
}

// ---- split containers

bool CWndResizer::SplitPanels(std::string_view name, std::string_view first,
                              std::string_view second) {
    return Split(name, FindPanel(first), nullptr, FindPanel(second), nullptr);
}

bool CWndResizer::SplitPanelAndControl(std::string_view name, std::string_view first,
                                       int control_id) {
    std::unique_ptr<CPanel> made;
    CPanel* second = ControlPanel(control_id, made);
    // made is non-null only when the control had no panel yet; Split then takes ownership of it.
    return Split(name, FindPanel(first), nullptr, second, std::move(made));
}

bool CWndResizer::SplitControls(std::string_view name, int first_control_id,
                                int second_control_id) {
    std::unique_ptr<CPanel> first_made;
    std::unique_ptr<CPanel> second_made;
    CPanel* first = ControlPanel(first_control_id, first_made);
    // The same id is not looked up twice, so first == second and Split refuses it without making a
    // second panel.
    CPanel* second = first_control_id == second_control_id
                         ? first
                         : ControlPanel(second_control_id, second_made);
    return Split(name, first, std::move(first_made), second, std::move(second_made));
}

bool CWndResizer::Split(std::string_view name, CPanel* first, std::unique_ptr<CPanel> first_made,
                        CPanel* second, std::unique_ptr<CPanel> second_made) {
    if (!IsFreeName(name) || !first || !second || first == second) return false;
    for (CPanel* p : {first, second}) {
        // A panel made just now has no parent yet; that is the only case where a missing parent is
        // allowed.
        const bool made = p == first_made.get() || p == second_made.get();
        CPanel* parent = p->GetParent();
        // Only panels in the tree (or just made for a control) can be split; a split part, the
        // panel wrapped in one, or a container's splitter cannot.
        if (!made && !parent) return false;
        if (dynamic_cast<CSplitPanel*>(p) || dynamic_cast<CSplitPanel*>(parent) ||
            dynamic_cast<CSplitContainer*>(parent))
            return false;
    }
    // Wrapping a panel together with one of its own descendants would move the descendant twice.
    if (first->IsAncestorOf(second) || second->IsAncestorOf(first)) return false;

    const LayoutRect& a = first->GetRect();
    const LayoutRect& b = second->GetRect();
    SplitOrientation orientation;
    // Edges that touch do not overlap: such panels split with a splitter of width 0.
    if (a.right <= b.left)
        orientation = SplitOrientation::kSideBySide;
    else if (a.bottom <= b.top)
        orientation = SplitOrientation::kOneAboveOther;
    else
        return false;

    auto take = [](CPanel* p, std::unique_ptr<CPanel>& made) {
        // Panels made just now are handed over; panels already in the tree are removed from their
        // current parent, which the checks above guarantee exists.
        return made ? std::move(made) : p->GetParent()->RemoveChild(p);
    };
    std::unique_ptr<CPanel> first_owned = take(first, first_made);
    std::unique_ptr<CPanel> second_owned = take(second, second_made);
    std::unique_ptr<CPanel> container = std::make_unique<CSplitContainer>(
        std::string(name), std::make_unique<CSplitPanel>(std::move(first_owned)),
        std::make_unique<CSplitPanel>(std::move(second_owned)), orientation);
    // The container goes below the root, whatever the parents of its parts were.
    return root_->AddChild(container);
}

// ---- window events

void CWndResizer::OnSize() { LayoutNow(); }

void CWndResizer::OnPaint(LayoutPainter& painter) {
    // Nothing is painted while painting is switched off or no window is attached; hidden visual
    // panels are skipped as well.
    if (!attached_ || !painting_) return;
    root_->Walk([&painter](CPanel& p) {
        auto* visual = dynamic_cast<CVisualPanel*>(&p);
        if (visual && visual->IsVisible()) visual->OnPaint(painter);
    });
}

CSplitContainer* CWndResizer::SplitterAt(LayoutPoint point) const {
    // A control lying over the splitter gets the mouse, not the splitter.
    if (!window_->IsWindowAt(point)) return nullptr;
    CSplitContainer* found = nullptr;
    root_->Walk([&](CPanel& p) {
        auto* container = dynamic_cast<CSplitContainer*>(&p);
        // Fixed splitters never react to the mouse. If several splitters contain the point, the
        // first one Walk visits wins.
        if (!found && container && !container->IsSplitterFixed() &&
            container->GetSplitter().GetRect().Contains(point))
            found = container;
    });
    return found;
}

void CWndResizer::OnMouseMove(LayoutPoint point, bool left_button) {
    if (!attached_) return;
    if (left_button) {
        // While the button is held, only an active drag responds; the hover splitter and the
        // cursor stay as they are.
        if (dragging_) DragSplitter(point);
        return;
    }
    // A move without the button means any drag has ended, even if the button-up event was never
    // seen.
    dragging_ = false;
    CSplitContainer* container = SplitterAt(point);
    if (!container) {
        if (hover_) ReleaseSplitter();
        return;
    }
    if (!hover_) {
        // The cursor is saved and the mouse captured only on entering the first splitter; moving
        // straight to another one keeps the original saved cursor.
        previous_cursor_ = window_->GetCursor();
        window_->CaptureMouse();
    }
    hover_ = container;
    window_->SetCursor(container->GetOrientation() == SplitOrientation::kSideBySide
                           ? CursorShape::kSizeWestEast
                           : CursorShape::kSizeNorthSouth);
}

void CWndResizer::OnLeftButtonDown(LayoutPoint point) {
    if (!attached_ || !hover_) return;
    const LayoutRect& s = hover_->GetSplitter().GetRect();
    if (!s.Contains(point)) return;
    const bool across = hover_->GetOrientation() == SplitOrientation::kSideBySide;
    // grab_offset_ is the press's distance from the splitter's leading edge, held within 0 and the
    // splitter's width. For example, a splitter at left 200 that is 6 wide, pressed at x 203,
    // gives 3.
    grab_offset_ = across ? std::clamp(point.x - s.left, 0, s.Width())
                          : std::clamp(point.y - s.top, 0, s.Height());
    dragging_ = true;
}

void CWndResizer::OnLeftButtonUp(LayoutPoint point) {
    if (!attached_ || !dragging_) return;
    dragging_ = false;
    // This re-runs the hover logic, which releases the capture if the pointer has moved off the
    // splitter, or resets the cursor if it is still over one.
    OnMouseMove(point, false);
}

void CWndResizer::OnMouseLeave() {
    // During a drag the capture is kept, so the drag goes on outside the window.
    if (attached_ && hover_ && !dragging_) ReleaseSplitter();
}

void CWndResizer::DragSplitter(LayoutPoint point) {
    CSplitContainer& c = *hover_;
    CPanel& first = c.GetFirst();
    CPanel& second = c.GetSecond();
    const LayoutRect before = c.GetSplitter().GetRect();
    LayoutRect a = first.GetRect();
    LayoutRect b = second.GetRect();
    if (c.GetOrientation() == SplitOrientation::kSideBySide) {
        // Continuing the example, a move to x 250 puts the first part's right edge at 247 and the
        // second part's left edge at 247 plus the splitter width.
        a.right = point.x - grab_offset_;
        b.left = a.right + c.GetSplitterWidth();
    } else {
        a.bottom = point.y - grab_offset_;
        b.top = a.bottom + c.GetSplitterWidth();
    }
    first.SetRect(a);
    second.SetRect(b);
    // The ratio is the first part's share of the container's extent; a zero extent leaves the old
    // ratio to avoid dividing by zero.
    if (c.Extent() > 0) c.SetRatio(double(c.FirstExtent()) / c.Extent());
    c.OnResized();
    // When OnResized leaves the splitter where it was, no control is moved and nothing is
    // repainted.
    if (c.GetSplitter().GetRect() != before) MoveControlsOf(c);
}

void CWndResizer::ReleaseSplitter() {
    window_->ReleaseMouse();
    // This restores the cursor saved when the mouse first entered a splitter.
    window_->SetCursor(previous_cursor_);
    hover_ = nullptr;
    dragging_ = false;
}

void CWndResizer::OnDestroy() { Detach(); }

void CWndResizer::Detach() {
    if (!attached_) return;
    window_->Unsubclass();
    Engines().erase(handle_);
    // This drops the grip along with every other child, so grip_ must be cleared too. The root
    // itself stays, and clearing attached_ lets the engine attach to a window again.
    root_->RemoveAllChildren();
    root_->SetWindow(nullptr);
    grip_ = nullptr;
    hover_ = nullptr;
    dragging_ = false;
    attached_ = false;
}

}  // namespace varnel
