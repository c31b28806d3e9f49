#pragma once
// The panels of the layout engine: a tree of named rectangles laid over a dialog's controls.
// Each panel follows chosen edges of its parent (its anchor) within a minimum and maximum size;
// control panels stand for one control each, split containers share their area between two
// parts, flow layout panels line their children up in rows.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layout/layout_window.h"

namespace varnel {

// Anchor flags: the parent edges a panel follows when its parent changes size.
constexpr unsigned kAnchorLeft = 0x01;
constexpr unsigned kAnchorTop = 0x02;
constexpr unsigned kAnchorRight = 0x04;
constexpr unsigned kAnchorBottom = 0x08;
constexpr unsigned kAnchorAll = 0x0F;
constexpr unsigned kAnchorCentreHorizontally = 0x10;
constexpr unsigned kAnchorCentreVertically = 0x20;
// With both left and right: when the size must be corrected, the left edge moves instead of the
// right one (and the top edge instead of the bottom one).
constexpr unsigned kAnchorPriorityRight = 0x40;
constexpr unsigned kAnchorPriorityBottom = 0x80;

// An anchor that names no horizontal rule follows the left edge; one without a vertical rule
// follows the top edge. So 0 means left and top.
unsigned NormaliseAnchor(unsigned anchor);

// Distances from the parent's edges, taken when the panel was given to its parent: parent left to
// panel left, parent top to panel top, panel right to parent right, panel bottom to parent bottom.
struct EdgeOffsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const EdgeOffsets&, const EdgeOffsets&) = default;
};

class CPanel {
public:
    explicit CPanel(const LayoutRect& rect = {}, std::string name = {});
    virtual ~CPanel();
    CPanel(const CPanel&) = delete;
    CPanel& operator=(const CPanel&) = delete;

    // Lays out the children; called after this panel's own rectangle was set.
    virtual void OnResized();
    // Takes the child and records its edge offsets against this panel. Takes nothing and returns
    // false when this panel accepts no further children.
    virtual bool AddChild(std::unique_ptr<CPanel>& child);
    // Hands the child back; null when it is not a child of this panel or may not leave it.
    virtual std::unique_ptr<CPanel> RemoveChild(CPanel* child);
    virtual bool SetAnchor(unsigned anchor);
    // Refused (false, nothing changed) when larger than the maximum size in either direction.
    virtual bool SetMinSize(LayoutSize size);
    // Refused (false, nothing changed) when smaller than the minimum size in either direction.
    virtual bool SetMaxSize(LayoutSize size);
    virtual std::string ToString() const;
    virtual const char* GetTypeName() const;
    // The window the panel's tree is attached to, or null.
    virtual LayoutWindow* GetWindow() const;

    const LayoutRect& GetRect() const { return rect_; }
    void SetRect(const LayoutRect& rect) { rect_ = rect; }
    unsigned GetAnchor() const { return anchor_; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // True when the name is this panel's, compared without regard to case. An empty name (a
    // panel that has none) never matches.
    bool HasName(std::string_view name) const;
    CPanel* GetParent() const { return parent_; }
    const std::vector<std::unique_ptr<CPanel>>& Children() const { return children_; }
    const EdgeOffsets& GetOffsets() const { return offsets_; }
    LayoutSize GetMinSize() const { return min_size_; }
    LayoutSize GetMaxSize() const { return max_size_; }
    // True when the panel lies somewhere below this one.
    bool IsAncestorOf(const CPanel* panel) const;
    void RemoveAllChildren() { children_.clear(); }

    // Visits this panel and everything below it, parents before children, in child order.
    template <typename Visitor>
    void Walk(Visitor&& visit) {
        visit(*this);
        for (auto& child : children_) child->Walk(visit);
    }

protected:
    // Sets the child's rectangle from its anchor, edge offsets and size limits; the child's own
    // children are left alone.
    void PlaceByAnchor(CPanel& child) const;

    LayoutRect rect_;
    unsigned anchor_ = kAnchorLeft | kAnchorTop;
    std::string name_;
    CPanel* parent_ = nullptr;
    std::vector<std::unique_ptr<CPanel>> children_;
    EdgeOffsets offsets_;
    LayoutSize min_size_{10, 10};
    LayoutSize max_size_{100000, 100000};
};

// The top of the tree; its rectangle is the window's client area.
class CRootPanel : public CPanel {
public:
    CRootPanel();
    const char* GetTypeName() const override { return "CRootPanel"; }
    LayoutWindow* GetWindow() const override { return window_; }
    void SetWindow(LayoutWindow* window) { window_ = window; }

private:
    LayoutWindow* window_ = nullptr;
};

// Stands for one control of the window, named with the control id in decimal.
class CUIPanel : public CPanel {
public:
    CUIPanel(int control_id, const LayoutRect& rect);
    const char* GetTypeName() const override { return "CUIPanel"; }
    std::string ToString() const override;
    int GetControlId() const { return control_id_; }

private:
    int control_id_;
};

// A panel that draws something of its own. When it moves, the area it left and the area it
// reached are repainted.
class CVisualPanel : public CPanel {
public:
    explicit CVisualPanel(const LayoutRect& rect = {}, std::string name = {});
    void OnResized() override;
    const char* GetTypeName() const override { return "CVisualPanel"; }
    virtual void OnPaint(LayoutPainter& painter);
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

private:
    bool visible_ = true;
    LayoutRect previous_rect_;
};

// The size grip in the bottom-right corner of the client area, shown only when switched on.
class CGripperPanel : public CVisualPanel {
public:
    explicit CGripperPanel(const LayoutRect& rect);
    const char* GetTypeName() const override { return "CGripperPanel"; }
    void OnPaint(LayoutPainter& painter) override;
};

enum class SplitOrientation { kSideBySide = 1, kOneAboveOther = 2 };

// The short ridge drawn in the middle of a splitter. Not shown unless made visible.
class CSplitterGripperPanel : public CVisualPanel {
public:
    CSplitterGripperPanel(const LayoutRect& splitter, SplitOrientation orientation);
    const char* GetTypeName() const override { return "CSplitterGripperPanel"; }
    void OnPaint(LayoutPainter& painter) override;

private:
    SplitOrientation orientation_;
};

// The gap between the two parts of a split container; holds the splitter grip.
class CSpitterPanel : public CPanel {
public:
    CSpitterPanel(const LayoutRect& rect, SplitOrientation orientation);
    const char* GetTypeName() const override { return "CSpitterPanel"; }
    CSplitterGripperPanel& GetGrip() const;
};

// Wraps an existing panel as one part of a split container. The part takes over the panel's
// rectangle, name and size limits; the wrapped panel fills the part and has no name of its own.
class CSplitPanel : public CPanel {
public:
    explicit CSplitPanel(std::unique_ptr<CPanel> wrapped);
    const char* GetTypeName() const override { return "CSplitPanel"; }
};

// Two parts with a splitter between them, side by side or one above the other. The first part
// keeps its share (the ratio) of the container's extent; the user may drag the splitter unless it
// is fixed.
class CSplitContainer : public CPanel {
public:
    CSplitContainer(std::string name, std::unique_ptr<CSplitPanel> first,
                    std::unique_ptr<CSplitPanel> second, SplitOrientation orientation);
    void OnResized() override;
    // A split container holds exactly its two parts and the splitter.
    bool AddChild(std::unique_ptr<CPanel>& child) override;
    std::unique_ptr<CPanel> RemoveChild(CPanel* child) override;
    std::string ToString() const override;
    const char* GetTypeName() const override { return "CSplitContainer"; }

    CPanel& GetFirst() const { return *children_[0]; }
    CSpitterPanel& GetSplitter() const;
    CPanel& GetSecond() const { return *children_[2]; }
    SplitOrientation GetOrientation() const { return orientation_; }
    int GetSplitterWidth() const { return splitter_width_; }
    double GetRatio() const { return ratio_; }
    void SetRatio(double ratio) { ratio_ = ratio; }
    bool IsSplitterFixed() const { return splitter_fixed_; }
    void SetSplitterFixed(bool fixed) { splitter_fixed_ = fixed; }
    // The container's extent along its orientation, and the first part's.
    int Extent() const;
    int FirstExtent() const;

private:
    SplitOrientation orientation_;
    int splitter_width_ = 0;
    double ratio_ = 0;
    bool splitter_fixed_ = false;
};

// Lines its children up: left to right in rows that wrap at the right edge, or top to bottom in
// columns that wrap at the bottom edge. Children keep their sizes; their anchors play no part.
class CFlowLayoutPanel : public CPanel {
public:
    static constexpr int kLeftToRight = 3;
    static constexpr int kTopToBottom = 4;

    explicit CFlowLayoutPanel(const LayoutRect& rect = {}, std::string name = {});
    void OnResized() override;
    const char* GetTypeName() const override { return "CFlowLayoutPanel"; }

    // kLeftToRight flows in rows; any other value in columns.
    int GetDirection() const { return direction_; }
    void SetDirection(int direction) { direction_ = direction; }
    int GetGapX() const { return gap_x_; }
    void SetGapX(int gap) { gap_x_ = gap; }
    int GetGapY() const { return gap_y_; }
    void SetGapY(int gap) { gap_y_ = gap; }

private:
    int direction_ = kLeftToRight;
    int gap_x_ = 0;
    int gap_y_ = 0;
};

}  // namespace varnel
