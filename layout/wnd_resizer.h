#pragma once
// CWndResizer arranges the controls of one window in a tree of panels and moves them to their
// places whenever the window changes size. Set-up code names panels, anchors them, groups
// controls, splits and flows them; the engine does the rest through the window's adapter.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layout/layout_window.h"
#include "layout/panels.h"

namespace varnel {

class CWndResizer {
public:
    CWndResizer();
    ~CWndResizer();
    CWndResizer(const CWndResizer&) = delete;
    CWndResizer& operator=(const CWndResizer&) = delete;

    // Every operation returns true on success and false otherwise.

    // Takes the window's client area as the root rectangle, creates the size grip (switched
    // off) and starts receiving the window's events. Fails while attached, and for a window that
    // already has an engine.
    bool AttachToWindow(std::unique_ptr<LayoutWindow> window);
    // Lays everything out for the current client area and moves the controls.
    bool LayoutNow();
    bool ShowSizeGrip(bool show);
    bool AnchorPanel(std::string_view name, unsigned anchor);
    // Creates the control's panel (below the root) when the control has none yet.
    bool AnchorControl(int control_id, unsigned anchor);
    bool AdoptPanel(std::string_view child, std::string_view parent);
    bool AdoptPanelUnderControl(std::string_view name, int control_id);
    bool MakePanel(std::string_view name, const LayoutRect& rect);
    // A panel covering the controls. With adopt, each control gets a panel below the new one;
    // a control that already has a panel makes the whole operation fail and leaves nothing new.
    bool MakePanelFromControls(std::string_view name, const std::vector<int>& control_ids,
                               bool adopt);
    bool MakeFlowPanel(std::string_view name, const LayoutRect& rect);
    bool MakeFlowPanelFromControls(std::string_view name, const std::vector<int>& control_ids,
                                   bool adopt);
    bool SetFlowGapX(std::string_view name, int gap);
    bool SetFlowGapY(std::string_view name, int gap);
    // Builds a split container from two panels that lie side by side or one above the other
    // (first left of, or above, second) and adds it to the root under the new name.
    bool SplitPanels(std::string_view name, std::string_view first, std::string_view second);
    bool SplitPanelAndControl(std::string_view name, std::string_view first, int control_id);
    bool SplitControls(std::string_view name, int first_control_id, int second_control_id);
    bool FixSplitter(std::string_view name, bool fixed);

    // Painting of the visual panels (the size grip, splitter grips); on by default.
    void EnablePainting(bool on) { painting_ = on; }

    // Window events, delivered by the window's adapter. Points are in client coordinates.
    void OnSize();
    void OnPaint(LayoutPainter& painter);
    void OnMouseMove(LayoutPoint point, bool left_button);
    void OnLeftButtonDown(LayoutPoint point);
    void OnLeftButtonUp(LayoutPoint point);
    void OnMouseLeave();
    // The window is going away: stop receiving its events and drop every panel below the root.
    void OnDestroy();

    bool IsAttached() const { return attached_; }
    LayoutWindow* GetWindow() const { return attached_ ? window_.get() : nullptr; }
    CRootPanel& GetRootPanel() const { return *root_; }
    // Looks the name up without regard to case.
    CPanel* FindPanel(std::string_view name) const;
    CUIPanel* FindControlPanel(int control_id) const;
    // The engine attached to the window with this handle, or null.
    static CWndResizer* FromWindow(const void* handle);

private:
    bool IsFreeName(std::string_view name) const;
    bool MakeFromControls(std::unique_ptr<CPanel> panel, const std::vector<int>& control_ids,
                          bool adopt);
    // The control's panel; when the control has none, a new one is made and handed over in
    // `made`, not yet part of the tree. Null when the window has no such control.
    CPanel* ControlPanel(int control_id, std::unique_ptr<CPanel>& made) const;
    CPanel* ControlPanelInTree(int control_id);
    bool GiveToParent(CPanel* child, CPanel* parent);
    bool Split(std::string_view name, CPanel* first, std::unique_ptr<CPanel> first_made,
               CPanel* second, std::unique_ptr<CPanel> second_made);
    void MoveControlsOf(CPanel& panel);
    void PushSizeLimits();
    CSplitContainer* SplitterAt(LayoutPoint point) const;
    void DragSplitter(LayoutPoint point);
    void ReleaseSplitter();
    void Detach();

    std::unique_ptr<LayoutWindow> window_;
    std::unique_ptr<CRootPanel> root_;
    const void* handle_ = nullptr;
    bool attached_ = false;
    CGripperPanel* grip_ = nullptr;
    bool painting_ = true;
    LayoutSize pushed_min_{-1, -1};
    LayoutSize pushed_max_{-1, -1};

    // The splitter under the mouse, while the mouse is captured for it.
    CSplitContainer* hover_ = nullptr;
    bool dragging_ = false;
    int grab_offset_ = 0;
    CursorShape previous_cursor_ = CursorShape::kArrow;
};

}  // namespace varnel
