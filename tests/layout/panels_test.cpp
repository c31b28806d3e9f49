/*
 * Checks the layout engine's panel tree: how anchors are completed, how children follow a resized
 * parent within their size limits, how limits and offsets are kept, how CFlowLayoutPanel lines
 * children up, and how visual panels repaint and paint. Most tests build a tree with AddTo, give
 * the root a new rectangle with SetRect, call OnResized and compare the children's rectangles. A
 * child's offsets are taken against its parent when it is added, so children are placed before the
 * parent changes.
 */
#include "layout/panels.h"

#include <gtest/gtest.h>

#include "tests/layout/layout_printers.h"
#include "tests/support/fake_layout_window.h"

namespace varnel {
namespace {

// Puts a panel below a parent and hands back a pointer to it.
template <typename Panel>
Panel* AddTo(CPanel& parent, std::unique_ptr<Panel> panel) {
    // Taken before the move below, since afterwards the unique_ptr is empty and the parent owns
    // the panel.
    Panel* raw = panel.get();
    // Converted to an owner of the base type for AddChild.
    std::unique_ptr<CPanel> owned = std::move(panel);
    EXPECT_TRUE(parent.AddChild(owned));
    return raw;
}

// A missing horizontal direction becomes left and a missing vertical one top. Centring counts as a
// direction, but the priority bit does not, so kAnchorPriorityRight alone gains both left and top.
TEST(AnchorTest, MissingDirectionsBecomeLeftAndTop) {
    struct Case {
        unsigned given;
        unsigned expected;
        // clang-format off
    } cases[] = {
        {0, kAnchorLeft | kAnchorTop},
        {kAnchorRight, kAnchorRight | kAnchorTop},
        {kAnchorBottom, kAnchorLeft | kAnchorBottom},
        {kAnchorRight | kAnchorCentreVertically, kAnchorRight | kAnchorCentreVertically},
        {kAnchorCentreHorizontally, kAnchorCentreHorizontally | kAnchorTop},
        {kAnchorCentreVertically, kAnchorLeft | kAnchorCentreVertically},
        {kAnchorAll, kAnchorAll},
        {kAnchorPriorityRight, kAnchorPriorityRight | kAnchorLeft | kAnchorTop},
    };
    // clang-format on
    for (const Case& c : cases) {
        CPanel panel;
        EXPECT_TRUE(panel.SetAnchor(c.given));
        EXPECT_EQ(panel.GetAnchor(), c.expected) << "anchor 0x" << std::hex << c.given;
    }
}

// A child of a 200 x 100 parent at (0,0); the parent then takes a new rectangle.
TEST(AnchorTest, ChildFollowsItsParentWithinItsSizeLimits) {
    // In the priority-bottom case the child keeps its 10 px offsets, giving top 10 and bottom 40
    // in a 50 tall parent. That is only 30 tall, below its minimum of 80; the bottom edge wins, so
    // the top goes to 40 - 80 = -40.
    struct Case {
        const char* what;
        unsigned anchor;
        LayoutRect child;
        LayoutSize min;
        LayoutSize max;
        LayoutRect parent_after;
        LayoutRect expected;
        // clang-format off
    } cases[] = {
        {"four edges: grows as much as the parent", kAnchorAll, {10, 10, 190, 90}, {10, 10},
         {100000, 100000}, {0, 0, 220, 100}, {10, 10, 210, 90}},
        {"four edges: follows a parent that moves", kAnchorAll, {10, 10, 190, 90}, {10, 10},
         {100000, 100000}, {100, 50, 300, 150}, {110, 60, 290, 140}},
        {"right and bottom: same distances, same size", kAnchorRight | kAnchorBottom,
         {150, 70, 190, 90}, {10, 10}, {100000, 100000}, {0, 0, 260, 150}, {210, 120, 250, 140}},
        {"left and top: stays put", 0, {10, 10, 50, 30}, {10, 10}, {100000, 100000},
         {0, 0, 300, 200}, {10, 10, 50, 30}},
        {"centred horizontally", kAnchorCentreHorizontally, {80, 10, 120, 30}, {10, 10},
         {100000, 100000}, {0, 0, 300, 100}, {130, 10, 170, 30}},
        {"centred and widened to its minimum, centred again", kAnchorCentreHorizontally,
         {80, 10, 120, 30}, {60, 10}, {100000, 100000}, {0, 0, 300, 100}, {120, 10, 180, 30}},
        {"left and right below the minimum: the right edge gives way",
         kAnchorLeft | kAnchorRight, {10, 10, 190, 30}, {100, 10}, {100000, 100000},
         {0, 0, 100, 100}, {10, 10, 110, 30}},
        {"left and right with priority right: the left edge gives way",
         kAnchorLeft | kAnchorRight | kAnchorPriorityRight, {10, 10, 190, 30}, {100, 10},
         {100000, 100000}, {0, 0, 100, 100}, {-10, 10, 90, 30}},
        {"left and right above the maximum", kAnchorLeft | kAnchorRight, {10, 10, 190, 30},
         {10, 10}, {200, 100000}, {0, 0, 400, 100}, {10, 10, 210, 30}},
        {"right only, narrower than its minimum: widened to the left", kAnchorRight,
         {150, 10, 160, 30}, {30, 10}, {100000, 100000}, {0, 0, 200, 100}, {130, 10, 160, 30}},
        {"left only, wider than its maximum: narrowed from the right", 0, {10, 10, 110, 30},
         {10, 10}, {50, 100000}, {0, 0, 200, 100}, {10, 10, 60, 30}},
        {"top and bottom with priority bottom: the top edge gives way",
         kAnchorTop | kAnchorBottom | kAnchorPriorityBottom, {10, 10, 50, 90}, {10, 80},
         {100000, 100000}, {0, 0, 200, 50}, {10, -40, 50, 40}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case starts afresh from a 200 x 100 parent. For example, with right and bottom
        // anchors the child at 150,70,190,90 is 10 from the right and the bottom. In a 260 x 150
        // parent it ends at 250 and 140, keeps its 40 x 20 size, and so starts at 210,120.
        CPanel parent({0, 0, 200, 100});
        CPanel* child = AddTo(parent, std::make_unique<CPanel>(c.child));
        child->SetAnchor(c.anchor);
        // The maximum comes first because SetMinSize refuses a minimum above the current maximum,
        // so each case's minimum is checked against its own maximum.
        ASSERT_TRUE(child->SetMaxSize(c.max)) << c.what;
        ASSERT_TRUE(child->SetMinSize(c.min)) << c.what;
        parent.SetRect(c.parent_after);
        // The test relies on OnResized to place the children against the parent's new rectangle.
        parent.OnResized();
        EXPECT_EQ(child->GetRect(), c.expected) << c.what;
    }
}

// The group, anchored on all four edges, grows from 10..190 to 10..240. The inner panel keeps its
// 10 px to the group's right edge and its 30 px width, so it ends at 200..230.
TEST(PanelTest, GrandchildrenFollowTheirOwnParent) {
    CPanel root({0, 0, 200, 100});
    CPanel* group = AddTo(root, std::make_unique<CPanel>(LayoutRect{10, 10, 190, 90}));
    group->SetAnchor(kAnchorAll);
    CPanel* inner = AddTo(*group, std::make_unique<CPanel>(LayoutRect{150, 20, 180, 40}));
    inner->SetAnchor(kAnchorRight);
    root.SetRect({0, 0, 250, 100});
    root.OnResized();
    EXPECT_EQ(inner->GetRect(), (LayoutRect{200, 20, 230, 40}));
}

// After a refused call the limit stays as it was, which here leaves a 10 x 10 minimum, since no
// minimum has been accepted yet.
TEST(PanelTest, SizeLimitsThatContradictEachOtherAreRefused) {
    CPanel panel;
    ASSERT_TRUE(panel.SetMaxSize({50, 50}));
    EXPECT_FALSE(panel.SetMinSize({60, 20}));
    EXPECT_FALSE(panel.SetMinSize({20, 60}));
    EXPECT_EQ(panel.GetMinSize(), (LayoutSize{10, 10}));

    ASSERT_TRUE(panel.SetMinSize({30, 30}));
    // A maximum narrower than the 30 px minimum is refused, even though its height would fit.
    EXPECT_FALSE(panel.SetMaxSize({20, 100}));
    EXPECT_EQ(panel.GetMaxSize(), (LayoutSize{50, 50}));

    EXPECT_TRUE(panel.SetMinSize({50, 50}));  // equal limits fix the size
    EXPECT_EQ(panel.GetMinSize(), panel.GetMaxSize());
}

// Offsets are distances from each edge of the parent. In 400 x 300, the child 120,110,250,180 is
// 120 and 110 from the left and top, and 400 - 250 = 150 and 300 - 180 = 120 from the right and
// bottom.
TEST(PanelTest, OffsetsAreTakenAgainstTheNewParent) {
    CPanel first({0, 0, 400, 300});
    CPanel second({100, 100, 300, 200});
    CPanel* child = AddTo(first, std::make_unique<CPanel>(LayoutRect{120, 110, 250, 180}));
    EXPECT_EQ(child->GetOffsets(), (EdgeOffsets{120, 110, 150, 120}));

    // RemoveChild hands ownership back and clears the parent. The rectangle is unchanged, so in
    // 100,100,300,200 the child is 20,10 from the top left and 50,20 from the bottom right.
    std::unique_ptr<CPanel> moved = first.RemoveChild(child);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->GetParent(), nullptr);
    ASSERT_TRUE(second.AddChild(moved));
    // The raw pointer still names the same panel, as only its ownership moved.
    EXPECT_EQ(child->GetParent(), &second);
    EXPECT_EQ(child->GetOffsets(), (EdgeOffsets{20, 10, 50, 20}));
    EXPECT_TRUE(first.Children().empty());
}

// In rows, a child goes after the previous one plus the horizontal gap, and wraps to a new row
// when it would pass the right edge; the new row starts one row height plus the vertical gap
// lower. Case one gives x 0 and 41, then 82 + 40 = 122 > 100, so the third child goes to y 21. A
// child ending exactly at the edge does not wrap. Columns swap the roles: y 0 and 23, then 46 + 20
// = 66 > 50 opens a column at x 32.
TEST(FlowLayoutTest, ChildrenAreLinedUpAndWrap) {
    constexpr int kRows = CFlowLayoutPanel::kLeftToRight;
    constexpr int kColumns = CFlowLayoutPanel::kTopToBottom;
    struct Case {
        const char* what;
        int direction;
        LayoutRect panel;
        int gap_x;
        int gap_y;
        std::vector<LayoutSize> children;
        std::vector<LayoutPoint> expected;
        // clang-format off
    } cases[] = {
        {"100 wide, three of 40 with spacing 1: two in the first row",
         kRows, {0, 0, 100, 50}, 1, 1, {{40, 20}, {40, 20}, {40, 20}}, {{0, 0}, {41, 0}, {0, 21}}},
        {"starts at the panel's own corner",
         kRows, {5, 7, 105, 57}, 1, 1, {{40, 20}, {40, 20}, {40, 20}}, {{5, 7}, {46, 7}, {5, 28}}},
        {"a row is as tall as its tallest child",
         kRows, {0, 0, 100, 50}, 0, 0, {{40, 10}, {40, 30}, {40, 10}}, {{0, 0}, {40, 0}, {0, 30}}},
        {"a first child wider than the panel still starts the first row",
         kRows, {0, 0, 100, 50}, 1, 1, {{120, 10}, {30, 10}}, {{0, 0}, {0, 11}}},
        {"a child ending exactly at the right edge stays in the row",
         kRows, {0, 0, 80, 50}, 0, 0, {{40, 10}, {40, 10}}, {{0, 0}, {40, 0}}},
        {"top to bottom in columns",
         kColumns, {0, 0, 100, 50}, 2, 3, {{30, 20}, {30, 20}, {30, 20}},
         {{0, 0}, {0, 23}, {32, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        CFlowLayoutPanel flow(c.panel);
        flow.SetDirection(c.direction);
        flow.SetGapX(c.gap_x);
        flow.SetGapY(c.gap_y);
        std::vector<CPanel*> children;
        for (LayoutSize s : c.children) {
            // Placed far off, so only the flow puts them where they end up.
            children.push_back(AddTo(flow, std::make_unique<CPanel>(LayoutRect{
                                               500, 500, 500 + s.width, 500 + s.height})));
        }
        flow.OnResized();
        for (size_t i = 0; i < children.size(); ++i) {
            const LayoutRect& r = children[i]->GetRect();
            // Only the top left corner is compared; the size checks below show that the flow moves
            // children without resizing them.
            EXPECT_EQ((LayoutPoint{r.left, r.top}), c.expected[i]) << c.what << ", child " << i;
            EXPECT_EQ(r.Width(), c.children[i].width) << c.what;
            EXPECT_EQ(r.Height(), c.children[i].height) << c.what;
        }
    }
}

// The group moves from x 60 to 41 (the 40 wide first child plus a 1 px gap). Its own child moves
// with it by the same 19 px, from 65 to 46, and keeps its size.
TEST(FlowLayoutTest, AFlowedChildCarriesItsOwnChildren) {
    CFlowLayoutPanel flow({0, 0, 100, 50});
    flow.SetGapX(1);
    AddTo(flow, std::make_unique<CPanel>(LayoutRect{0, 0, 40, 20}));
    CPanel* group = AddTo(flow, std::make_unique<CPanel>(LayoutRect{60, 0, 100, 20}));
    CPanel* inner = AddTo(*group, std::make_unique<CPanel>(LayoutRect{65, 5, 95, 15}));
    flow.OnResized();
    EXPECT_EQ(group->GetRect(), (LayoutRect{41, 0, 81, 20}));
    EXPECT_EQ(inner->GetRect(), (LayoutRect{46, 5, 76, 15}));
}

// The fake window records each rectangle passed for repainting. An OnResized that moves nothing
// repaints nothing. Widening the root by 100 moves the gripper with the right edge, and both its
// old and its new area are repainted, the old first.
TEST(VisualPanelTest, MovingRepaintsTheOldAndTheNewArea) {
    FakeLayoutWindow window;
    CRootPanel root;
    root.SetWindow(&window);
    root.SetRect({0, 0, 400, 300});
    CGripperPanel* grip =
        AddTo(root, std::make_unique<CGripperPanel>(LayoutRect{384, 284, 400, 300}));
    root.OnResized();
    EXPECT_TRUE(window.invalidated.empty()) << "nothing moved";

    root.SetRect({0, 0, 500, 300});
    root.OnResized();
    EXPECT_EQ(grip->GetRect(), (LayoutRect{484, 284, 500, 300}));
    EXPECT_EQ(window.invalidated,
              (std::vector<LayoutRect>{{384, 284, 400, 300}, {484, 284, 500, 300}}));
}

// The grip is 3 x 12, centred in the splitter with integer halving: (10 - 3) / 2 = 3 gives x 103,
// and (300 - 12) / 2 = 144 gives y 144. It starts out hidden.
TEST(VisualPanelTest, SplitterGripIsCentredAndPaintsRaisedDots) {
    CSpitterPanel splitter({100, 0, 110, 300}, SplitOrientation::kSideBySide);
    CSplitterGripperPanel& grip = splitter.GetGrip();
    EXPECT_EQ(grip.GetRect(), (LayoutRect{103, 144, 106, 156}));
    EXPECT_FALSE(grip.IsVisible());

    RecordingPainter painter;
    grip.OnPaint(painter);
    // Three dots, 4 px apart, each a white 2 x 2 square followed by a shadow square one pixel down
    // and to the right.
    ASSERT_EQ(painter.fills.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        const int y = 144 + 4 * int(i);
        EXPECT_EQ(painter.fills[2 * i].rect, (LayoutRect{103, y, 105, y + 2}));
        EXPECT_EQ(painter.fills[2 * i].colour, PaintColour::kWhite);
        EXPECT_EQ(painter.fills[2 * i + 1].rect, (LayoutRect{104, y + 1, 106, y + 3}));
        EXPECT_EQ(painter.fills[2 * i + 1].colour, PaintColour::kButtonShadow);
    }

    // With one panel above the other the grip turns to 12 x 3: x is (300 - 12) / 2 = 144, and y is
    // 50 + (6 - 3) / 2 = 51.
    CSpitterPanel across({0, 50, 300, 56}, SplitOrientation::kOneAboveOther);
    EXPECT_EQ(across.GetGrip().GetRect(), (LayoutRect{144, 51, 156, 54}));
}

}  // namespace
}  // namespace varnel
