/*
 * Exercises CWndResizer through FakeLayoutWindow: each test attaches an engine, builds panels from
 * names or control ids, and checks the control rectangles, move batches, repaints, cursor and
 * capture state the window records. Layout runs either through LayoutNow or through the window's
 * Resize, which the expected rectangles show reaches the engine. Splitter dragging is driven by
 * calling the mouse handlers directly, in the order a window would send them. Fixtures share one
 * engine per test, while table-driven tests build a fresh engine for each case, and refused calls
 * are checked by counting panels before and after.
 */
#include "layout/wnd_resizer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/layout/layout_printers.h"
#include "tests/support/fake_layout_window.h"

namespace varnel {
namespace {

// Counts the panels Walk visits from the root panel; tests compare the count before and after a
// refused call to show that the call neither added nor dropped a panel.
int CountPanels(CWndResizer& engine) {
    int count = 0;
    engine.GetRootPanel().Walk([&count](CPanel&) { ++count; });
    return count;
}

// An engine attached to a fake 400 x 300 window with the given controls.
class ResizerTest : public ::testing::Test {
protected:
    // Builds a 400 x 300 window with the given controls and hands ownership to the engine; the raw
    // pointer kept in window lets the test read afterwards what the engine did to it.
    void Attach(std::map<int, LayoutRect> controls) {
        auto owned = std::make_unique<FakeLayoutWindow>(LayoutRect{0, 0, 400, 300});
        // Taken before the move, since owned is empty once the engine holds the window.
        window = owned.get();
        window->controls = std::move(controls);
        ASSERT_TRUE(engine.AttachToWindow(std::move(owned)));
    }

    // The engine owns the window after Attach, so window is only a non-owning pointer into it.
    CWndResizer engine;
    FakeLayoutWindow* window = nullptr;
};

// Grows the window by 20 x 20. Control 1001 is anchored on all edges, so its right and bottom
// edges follow: {10,10,60,30} becomes {10,10,80,50}. Control 1002 is anchored right and bottom, so
// it keeps its size and shifts by 20 both ways. Control 1003 is never anchored, has no panel, and
// neither moves nor counts in the single batch of two moves.
TEST_F(ResizerTest, ResizingMovesEveryControlInOneBatchAndRepaints) {
    Attach({{1001, {10, 10, 60, 30}}, {1002, {340, 260, 390, 290}}, {1003, {10, 260, 60, 290}}});
    ASSERT_TRUE(engine.AnchorControl(1001, kAnchorAll));
    ASSERT_TRUE(engine.AnchorControl(1002, kAnchorRight | kAnchorBottom));
    window->Resize(420, 320);

    ASSERT_EQ(window->batches.size(), 1u);
    EXPECT_EQ(window->batches[0].size(), 2u) << "only controls with a panel move";
    EXPECT_EQ(window->controls[1001], (LayoutRect{10, 10, 80, 50}));
    EXPECT_EQ(window->controls[1002], (LayoutRect{360, 280, 410, 310}));
    EXPECT_EQ(window->controls[1003], (LayoutRect{10, 260, 60, 290}));
    ASSERT_FALSE(window->invalidated.empty());
    // The last repaint covers the whole new client area.
    EXPECT_EQ(window->invalidated.back(), (LayoutRect{0, 0, 420, 320}));
}

// A resize to 100 x 100 is raised to the minimum 300 x 200; a resize to 2000 x 500 has its width
// cut to the maximum 1000, while the height 500 lies within 200..800 and is kept.
TEST_F(ResizerTest, ClientAreaIsKeptWithinTheRootsSizeLimits) {
    Attach({});
    ASSERT_TRUE(engine.GetRootPanel().SetMinSize({300, 200}));
    ASSERT_TRUE(engine.GetRootPanel().SetMaxSize({1000, 800}));
    window->Resize(100, 100);
    EXPECT_EQ(engine.GetRootPanel().GetRect(), (LayoutRect{0, 0, 300, 200}));
    window->Resize(2000, 500);
    EXPECT_EQ(engine.GetRootPanel().GetRect(), (LayoutRect{0, 0, 1000, 500}));
    // The user cannot drag the frame beyond them either.
    EXPECT_EQ(window->min_client, (LayoutSize{300, 200}));
    EXPECT_EQ(window->max_client, (LayoutSize{1000, 800}));
}

// The window reports a horizontal range of 800 scrolled by 100 and a vertical range of 600
// scrolled by 50, so the root spans the whole range shifted back by the scroll positions: left
// -100, right 800 - 100 = 700, top -50, bottom 600 - 50 = 550.
TEST_F(ResizerTest, ScrolledWindowLaysOutItsWholeRange) {
    Attach({});
    window->horizontal = ScrollState{800, 100};
    window->vertical = ScrollState{600, 50};
    ASSERT_TRUE(engine.LayoutNow());
    EXPECT_EQ(engine.GetRootPanel().GetRect(), (LayoutRect{-100, -50, 700, 550}));
}

// Finding, anchoring and taking a name all ignore case, so "l_volt" collides with "L_Volt"; an
// empty name is refused, and anchoring an unknown name or control id fails.
TEST_F(ResizerTest, PanelsAreFoundByNameWithoutRegardToCase) {
    Attach({{1001, {10, 10, 60, 30}}});
    ASSERT_TRUE(engine.MakePanel("L_Volt", {0, 0, 100, 40}));
    EXPECT_TRUE(engine.AnchorPanel("l_VOLT", kAnchorAll));
    EXPECT_EQ(engine.FindPanel("L_VOLT")->GetAnchor(), kAnchorAll);
    EXPECT_FALSE(engine.MakePanel("l_volt", {0, 0, 10, 10})) << "the name is taken";
    EXPECT_FALSE(engine.MakePanel("", {0, 0, 10, 10}));
    EXPECT_FALSE(engine.AnchorPanel("L_Missing", kAnchorAll));
    EXPECT_FALSE(engine.AnchorControl(9999, kAnchorAll)) << "no such control";
    // Anchoring a control creates its panel, which FindPanel then finds under the control id
    // written as text.
    EXPECT_TRUE(engine.AnchorControl(1001, kAnchorAll));
    EXPECT_EQ(engine.FindPanel("1001"), engine.FindControlPanel(1001))
        << "a control's panel is named after its id";
}

// Each case groups controls 1001 {10,10,60,30} and 1002 {70,20,120,50} into a panel "G". Success
// means a panel over their union {10,10,120,50} directly under the root, and adopting also moves
// both control panels into it. A refused call must leave neither "G" nor any other new panel,
// including control panels it may have made along the way.
TEST_F(ResizerTest, PanelsFromControlsCoverThemAndAdoptThemOrChangeNothing) {
    struct Case {
        const char* what;
        std::vector<int> ids;
        // Whether the controls' panels become children of the group rather than only being covered
        // by it.
        bool adopt;
        bool anchor_1002_first;  // gives control 1002 a panel beforehand
        bool expected;
        // clang-format off
    } cases[] = {
        {"covers the controls", {1001, 1002}, false, false, true},
        {"adopts each control", {1001, 1002}, true, false, true},
        {"without adopting, controls with a panel are fine", {1001, 1002}, false, true, true},
        {"a control that already has a panel", {1001, 1002}, true, true, false},
        {"a control listed twice", {1001, 1001}, true, false, false},
        {"a control the window does not have", {1001, 9999}, false, false, false},
        {"no controls", {}, false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh engine and a default-sized window per case, so panels made by one case cannot
        // affect the next.
        CWndResizer engine;
        auto owned = std::make_unique<FakeLayoutWindow>();
        owned->controls = {{1001, {10, 10, 60, 30}}, {1002, {70, 20, 120, 50}}};
        ASSERT_TRUE(engine.AttachToWindow(std::move(owned)));
        if (c.anchor_1002_first) {
            ASSERT_TRUE(engine.AnchorControl(1002, kAnchorAll));
        }
        // Counted after the optional anchoring, so the panel already given to 1002 is part of the
        // baseline.
        const int panels_before = CountPanels(engine);

        ASSERT_EQ(engine.MakePanelFromControls("G", c.ids, c.adopt), c.expected) << c.what;
        CPanel* group = engine.FindPanel("G");
        if (!c.expected) {
            EXPECT_EQ(group, nullptr) << c.what;
            EXPECT_EQ(CountPanels(engine), panels_before) << c.what << ": nothing left behind";
            continue;
        }
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetRect(), (LayoutRect{10, 10, 120, 50})) << c.what;
        EXPECT_EQ(group->GetParent(), &engine.GetRootPanel()) << c.what;
        if (c.adopt) {
            ASSERT_EQ(group->Children().size(), 2u) << c.what;
            EXPECT_EQ(engine.FindControlPanel(1002)->GetParent(), group) << c.what;
            // Offsets run from the parent's left, top, right and bottom edges: 1002 sits 70 - 10 =
            // 60 from the left and 20 - 10 = 10 from the top, and it shares the group's right and
            // bottom edges, hence the zeros.
            EXPECT_EQ(engine.FindControlPanel(1002)->GetOffsets(), (EdgeOffsets{60, 10, 0, 0}));
        } else {
            EXPECT_TRUE(group->Children().empty()) << c.what;
        }
    }
}

// Flow gaps apply only to flow panels and splitter settings only to split containers, so setting a
// gap on a plain panel, on a missing name, or fixing a flow panel's splitter is refused.
TEST_F(ResizerTest, FlowAndSplitterSettingsNeedTheirKindOfPanel) {
    Attach({{1001, {10, 10, 50, 30}}, {1002, {60, 10, 100, 30}}});
    ASSERT_TRUE(engine.MakeFlowPanelFromControls("R_Flow", {1001, 1002}, true));
    ASSERT_TRUE(engine.MakePanel("Plain", {0, 100, 50, 150}));
    EXPECT_TRUE(engine.SetFlowGapX("R_Flow", 3));
    EXPECT_TRUE(engine.SetFlowGapY("r_flow", 2));
    EXPECT_FALSE(engine.SetFlowGapX("Plain", 1));
    EXPECT_FALSE(engine.SetFlowGapY("Missing", 1));
    EXPECT_FALSE(engine.FixSplitter("R_Flow", true));

    ASSERT_TRUE(engine.LayoutNow());
    EXPECT_EQ(window->controls[1001], (LayoutRect{10, 10, 50, 30}));
    // The first control stays at 10, and the second follows it after the horizontal gap of 3: 50 +
    // 3 = 53, keeping its width of 40, so it ends at 93.
    EXPECT_EQ(window->controls[1002], (LayoutRect{53, 10, 93, 30})) << "flowed with spacing 3";
}

TEST_F(ResizerTest, AdoptingMovesPanelsButNeverBelowThemselves) {
    Attach({{1010, {0, 100, 200, 200}}});
    ASSERT_TRUE(engine.MakePanel("Outer", {0, 0, 200, 100}));
    ASSERT_TRUE(engine.MakePanel("Inner", {20, 20, 120, 80}));
    ASSERT_TRUE(engine.AdoptPanel("Inner", "Outer"));
    CPanel* inner = engine.FindPanel("Inner");
    EXPECT_EQ(inner->GetParent(), engine.FindPanel("Outer"));
    // Inner {20,20,120,80} inside Outer {0,0,200,100} gives left 20, top 20, right 200 - 120 = 80,
    // bottom 100 - 80 = 20.
    EXPECT_EQ(inner->GetOffsets(), (EdgeOffsets{20, 20, 80, 20}));

    // Adoption is refused when the new parent is the panel itself or lies below it, when the panel
    // is the root named "_root", or when the parent name is unknown.
    EXPECT_FALSE(engine.AdoptPanel("Outer", "Inner")) << "would make a cycle";
    EXPECT_FALSE(engine.AdoptPanel("Outer", "Outer"));
    EXPECT_FALSE(engine.AdoptPanel("_root", "Outer"));
    EXPECT_FALSE(engine.AdoptPanel("Inner", "Missing"));

    // Under a control: the control's panel is made when it has none (a group box).
    ASSERT_TRUE(engine.AdoptPanelUnderControl("Outer", 1010));
    EXPECT_EQ(engine.FindPanel("Outer")->GetParent(), engine.FindControlPanel(1010));
    EXPECT_FALSE(engine.AdoptPanelUnderControl("Inner", 9999));
}

// Two panels A and B made with the given rectangles, then split into "S".
TEST_F(ResizerTest, SplittingNeedsTwoPanelsApartInOrder) {
    // Each case either expects a split with the given orientation and splitter width, or a
    // refusal; for refusals those two fields are left unused.
    struct Case {
        const char* what;
        LayoutRect a;
        LayoutRect b;
        bool expected;
        SplitOrientation orientation;
        int splitter_width;
        // clang-format off
    } cases[] = {
        {"side by side: the splitter is as wide as the gap", {10, 10, 100, 40},
         {110, 10, 300, 40}, true, SplitOrientation::kSideBySide, 10},
        {"one above the other", {10, 10, 300, 40}, {10, 46, 300, 90}, true,
         SplitOrientation::kOneAboveOther, 6},
        {"edges that touch do not overlap", {0, 0, 100, 50}, {100, 0, 200, 50}, true,
         SplitOrientation::kSideBySide, 0},
        {"overlapping", {0, 0, 100, 50}, {50, 0, 150, 50}, false, {}, 0},
        {"the first lies right of the second", {110, 10, 200, 40}, {10, 10, 100, 40}, false, {},
         0},
    };
    // clang-format on
    for (const Case& c : cases) {
        CWndResizer engine;
        // A default window is enough here, since only panels, not controls, are split.
        ASSERT_TRUE(engine.AttachToWindow(std::make_unique<FakeLayoutWindow>()));
        ASSERT_TRUE(engine.MakePanel("A", c.a));
        ASSERT_TRUE(engine.MakePanel("B", c.b));
        CPanel* a = engine.FindPanel("A");
        // Kept so that a refused split can be shown to leave A as the same object, with the same
        // panel count.
        const int panels_before = CountPanels(engine);

        ASSERT_EQ(engine.SplitPanels("S", "A", "B"), c.expected) << c.what;
        if (!c.expected) {
            EXPECT_EQ(engine.FindPanel("S"), nullptr) << c.what;
            EXPECT_EQ(CountPanels(engine), panels_before) << c.what;
            EXPECT_EQ(engine.FindPanel("A"), a) << c.what;
            continue;
        }
        auto* split = dynamic_cast<CSplitContainer*>(engine.FindPanel("S"));
        ASSERT_NE(split, nullptr) << c.what;
        EXPECT_EQ(split->GetParent(), &engine.GetRootPanel());
        // The container covers the union of both rectangles: in the first case {10,10,100,40} and
        // {110,10,300,40} give {10,10,300,40}, and the splitter fills the 10-pixel gap between 100
        // and 110.
        EXPECT_EQ(split->GetRect(), c.a.United(c.b)) << c.what;
        EXPECT_EQ(split->GetOrientation(), c.orientation) << c.what;
        EXPECT_EQ(split->GetSplitterWidth(), c.splitter_width) << c.what;
        const bool across = c.orientation == SplitOrientation::kSideBySide;
        const int first = across ? c.a.Width() : c.a.Height();
        const int whole = across ? split->GetRect().Width() : split->GetRect().Height();
        // The ratio is the first panel's share along the split direction: 90 of 290 in the first
        // case, and a height of 30 of 80 in the second.
        EXPECT_DOUBLE_EQ(split->GetRatio(), double(first) / whole) << c.what;
        // The parts take over the names; the wrapped panels fill them on all four edges.
        EXPECT_EQ(engine.FindPanel("A"), &split->GetFirst()) << c.what;
        EXPECT_EQ(engine.FindPanel("B"), &split->GetSecond()) << c.what;
        EXPECT_EQ(a->GetParent(), &split->GetFirst()) << c.what;
        // The original panel gives its name to the part and fills it, anchored on all edges.
        EXPECT_EQ(a->GetName(), "") << c.what;
        EXPECT_EQ(a->GetAnchor(), kAnchorAll) << c.what;
    }
}

// Once S wraps A and B, those names belong to split parts, which cannot be split again or handed
// to another parent. The container S itself can still be split, while reusing a taken name or
// splitting a panel with itself fails.
TEST_F(ResizerTest, SplitPartsAndTakenNamesCannotBeSplitAgain) {
    Attach({{1001, {10, 100, 60, 130}}, {1002, {70, 100, 120, 130}}});
    ASSERT_TRUE(engine.MakePanel("A", {0, 0, 100, 40}));
    ASSERT_TRUE(engine.MakePanel("B", {110, 0, 200, 40}));
    ASSERT_TRUE(engine.MakePanel("C", {210, 0, 300, 40}));
    EXPECT_FALSE(engine.SplitPanels("A", "A", "B")) << "name taken";
    ASSERT_TRUE(engine.SplitPanels("S", "A", "B"));
    EXPECT_FALSE(engine.SplitPanels("T", "B", "C")) << "B is a split part now";
    EXPECT_FALSE(engine.SplitPanels("T", "A", "A"));
    EXPECT_TRUE(engine.SplitPanels("T", "S", "C")) << "a whole container can be split";

    // SplitControls makes the control panels itself; a second split of the same controls fails
    // because those panels are now parts of U.
    ASSERT_TRUE(engine.SplitControls("U", 1001, 1002));
    EXPECT_FALSE(engine.SplitControls("V", 1001, 1002)) << "their panels are split parts now";
    ASSERT_TRUE(engine.MakePanel("D", {0, 200, 50, 250}));
    EXPECT_FALSE(engine.AdoptPanel("D", "U")) << "a split container takes no other child";
    EXPECT_FALSE(engine.AdoptPanel("1001", "D")) << "nor gives its parts away";
}

// 1001 {10..60} and 1002 {40..90} overlap horizontally, and 9999 does not exist. Each refusal must
// also drop any control panel it made, so 1001 still has none.
TEST_F(ResizerTest, FailedSplitOfControlsLeavesNoPanelBehind) {
    Attach({{1001, {10, 10, 60, 30}}, {1002, {40, 10, 90, 30}}});
    const int panels_before = CountPanels(engine);
    EXPECT_FALSE(engine.SplitControls("S", 1001, 1002)) << "they overlap";
    EXPECT_FALSE(engine.SplitControls("S", 1001, 9999));
    EXPECT_EQ(CountPanels(engine), panels_before);
    EXPECT_EQ(engine.FindControlPanel(1001), nullptr);
}

// A container 300 wide: first part 100, gap 10, second part 190, following its parent.
class SplitLayoutTest : public ResizerTest {
protected:
    // S is anchored on all edges of the root, so the container changes by exactly as much as the
    // window; it starts with ratio 100 / 300.
    void SetUp() override {
        Attach({{1001, {0, 0, 100, 50}}, {1002, {110, 0, 300, 50}}});
        ASSERT_TRUE(engine.SplitControls("S", 1001, 1002));
        ASSERT_TRUE(engine.AnchorPanel("S", kAnchorAll));
        split = dynamic_cast<CSplitContainer*>(engine.FindPanel("S"));
        ASSERT_NE(split, nullptr);
    }

    CSplitContainer* split = nullptr;
};

TEST_F(SplitLayoutTest, FirstPartKeepsItsShare) {
    window->Resize(500, 300);  // the container grows to 400
    // A third of 400 is 133.33, placed at 133; the 10-pixel splitter follows at 133..143, and the
    // second part takes the rest up to 400.
    EXPECT_EQ(window->controls[1001], (LayoutRect{0, 0, 133, 50}));
    EXPECT_EQ(window->controls[1002], (LayoutRect{143, 0, 400, 50}));
    EXPECT_EQ(split->GetSplitter().GetRect(), (LayoutRect{133, 0, 143, 50}));
    EXPECT_DOUBLE_EQ(split->GetRatio(), 1.0 / 3.0) << "the ratio itself does not drift";
}

TEST_F(SplitLayoutTest, SecondPartKeepsItsMinimumAtTheFirstPartsExpense) {
    ASSERT_TRUE(engine.FindPanel("1002")->SetMinSize({150, 10}));
    window->Resize(300, 300);  // the container shrinks to 200: a third would leave 124
    // A third of 200 is 66, and 200 - 66 - 10 = 124 is below the minimum of 150, so the second
    // part gets 150 (50..200), the splitter 40..50, and the first part the remaining 40.
    EXPECT_EQ(window->controls[1002], (LayoutRect{50, 0, 200, 50}));
    EXPECT_EQ(window->controls[1001], (LayoutRect{0, 0, 40, 50}));
}

TEST_F(SplitLayoutTest, FirstPartKeepsItsMinimum) {
    ASSERT_TRUE(engine.FindPanel("1001")->SetMinSize({90, 10}));
    window->Resize(250, 300);  // the container shrinks to 150: a third would be 50
    // A third of 150 is 50, below the first part's minimum of 90, so the first part takes 90, the
    // splitter 90..100, and the second part the remaining 50.
    EXPECT_EQ(window->controls[1001], (LayoutRect{0, 0, 90, 50}));
    EXPECT_EQ(window->controls[1002], (LayoutRect{100, 0, 150, 50}));
}

TEST(SplitRoundingTest, UnchangedContainerStaysWhereItWasBuilt) {
    // first width / container width pairs whose ratio times the width comes back just below
    // the whole number in floating point
    struct Case {
        int first;
        int whole;
        // clang-format off
    } cases[] = {{23, 43}, {29, 50}, {28, 55}, {100, 300}};
    for (const Case& c : cases) {
        CWndResizer engine;
        auto owned = std::make_unique<FakeLayoutWindow>();
        FakeLayoutWindow* window = owned.get();
        // The second control starts 4 pixels after the first, so the splitter is 4 wide; the union
        // starts at 0, so the ratio is first / whole, and every control must come back to its
        // exact place with no pixel lost to rounding.
        window->controls = {{1, {0, 0, c.first, 20}}, {2, {c.first + 4, 0, c.whole, 20}}};
        const auto before = window->controls;
        ASSERT_TRUE(engine.AttachToWindow(std::move(owned)));
        ASSERT_TRUE(engine.SplitControls("S", 1, 2));
        ASSERT_TRUE(engine.LayoutNow());
        EXPECT_EQ(window->controls, before) << c.first << " of " << c.whole;
    }
}

// Side by side: control 1001 left, 1002 right, the splitter between x = 100 and 110, and a
// control 1003 lying over the top of the splitter.
class SplitterDragTest : public ResizerTest {
protected:
    void SetUp() override {
        // Control 1003 at {100,0,110,20} covers the top 20 pixels of the splitter.
        Attach({{1001, {0, 0, 100, 300}}, {1002, {110, 0, 400, 300}}, {1003, {100, 0, 110, 20}}});
        ASSERT_TRUE(engine.SplitControls("S", 1001, 1002));
        // Batches from building the split are cleared, so the counts below see only moves caused
        // by dragging.
        window->batches.clear();
    }
};
// clang-format on

TEST_F(SplitterDragTest, DraggingMovesTheSplitterAndTheControls) {
    // Hovering over the splitter with no button held captures the mouse and shows the west-east
    // cursor.
    engine.OnMouseMove({105, 100}, false);
    EXPECT_TRUE(window->captured);
    EXPECT_EQ(window->cursor, CursorShape::kSizeWestEast);

    engine.OnLeftButtonDown({107, 100});  // grabbed 7 pixels into the splitter
    // The grab offset of 7 is kept: the mouse at 157 puts the splitter's left edge at 150, so the
    // first control ends at 150, the second starts at 160, and the ratio becomes 150 of the
    // container's 400.
    engine.OnMouseMove({157, 100}, true);
    EXPECT_EQ(window->controls[1001], (LayoutRect{0, 0, 150, 300}));
    EXPECT_EQ(window->controls[1002], (LayoutRect{160, 0, 400, 300}));
    auto* split = dynamic_cast<CSplitContainer*>(engine.FindPanel("S"));
    EXPECT_DOUBLE_EQ(split->GetRatio(), 150.0 / 400.0);
    ASSERT_EQ(window->batches.size(), 1u);

    engine.OnMouseMove({157, 100}, true);
    EXPECT_EQ(window->batches.size(), 1u) << "a splitter that did not move moves nothing";

    // Releasing the button ends the drag but keeps the capture while the mouse stays over the
    // splitter; moving away releases it and restores the arrow.
    engine.OnLeftButtonUp({157, 100});
    EXPECT_TRUE(window->captured) << "still over the splitter";
    engine.OnMouseMove({300, 100}, false);
    EXPECT_FALSE(window->captured);
    EXPECT_EQ(window->cursor, CursorShape::kArrow);

    window->Resize(500, 300);  // the dragged share is kept (the container does not grow)
    // The resize must not put the ratio back to its built value of 100 / 400.
    EXPECT_EQ(window->controls[1001], (LayoutRect{0, 0, 150, 300}));
}

// The cases run in turn on one engine, each setting the fixed flag anew, so only the first has a
// fixed splitter. The second point lies inside control 1003, and the third lies in 1001, one pixel
// left of the splitter. In each case a press followed by a drag must move nothing.
TEST_F(SplitterDragTest, SplitterIsNotOfferedWhereItCannotBeDragged) {
    struct Case {
        const char* what;
        LayoutPoint point;
        bool fixed;
        // clang-format off
    } cases[] = {
        {"a fixed splitter", {105, 100}, true},
        {"a control lies over the splitter", {105, 10}, false},
        {"beside the splitter", {99, 100}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        ASSERT_TRUE(engine.FixSplitter("S", c.fixed));
        engine.OnMouseMove(c.point, false);
        EXPECT_FALSE(window->captured) << c.what;
        EXPECT_EQ(window->cursor, CursorShape::kArrow) << c.what;
        engine.OnLeftButtonDown(c.point);
        engine.OnMouseMove({200, 100}, true);
        EXPECT_TRUE(window->batches.empty()) << c.what;
    }
}

TEST_F(SplitterDragTest, LeavingTheWindowGivesTheMouseBack) {
    window->cursor = CursorShape::kSizeNorthSouth;  // whatever the window showed before
    // The cursor shape set before hovering comes back when the mouse leaves, and the capture is
    // released.
    engine.OnMouseMove({105, 100}, false);
    ASSERT_TRUE(window->captured);
    engine.OnMouseLeave();
    EXPECT_FALSE(window->captured);
    EXPECT_EQ(window->cursor, CursorShape::kSizeNorthSouth);
}

TEST_F(ResizerTest, SplitterOneAboveTheOtherShowsTheNorthSouthCursor) {
    // 1001 ends at y 100 and 1002 starts at 106, giving a 6-pixel splitter. Grabbed 3 pixels into
    // it, a move to y 153 puts its top at 150, so the first control ends at 150 and the second
    // starts at 156.
    Attach({{1001, {0, 0, 400, 100}}, {1002, {0, 106, 400, 300}}});
    ASSERT_TRUE(engine.SplitControls("S", 1001, 1002));
    engine.OnMouseMove({200, 103}, false);
    EXPECT_EQ(window->cursor, CursorShape::kSizeNorthSouth);
    engine.OnLeftButtonDown({200, 103});  // 3 pixels into the splitter
    engine.OnMouseMove({200, 153}, true);
    EXPECT_EQ(window->controls[1001], (LayoutRect{0, 0, 400, 150}));
    EXPECT_EQ(window->controls[1002], (LayoutRect{0, 156, 400, 300}));
}

// The "_resizeGrip" panel is a 16 x 16 square in the bottom-right corner that follows resizes, as
// 500 x 350 gives {484,334,500,350}. It is painted only after ShowSizeGrip(true) and only while
// painting is enabled.
TEST_F(ResizerTest, SizeGripSitsInTheCornerAndPaintsOnlyWhenSwitchedOn) {
    Attach({});
    CPanel* grip = engine.FindPanel("_resizeGrip");
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->GetRect(), (LayoutRect{384, 284, 400, 300}));

    RecordingPainter off;
    engine.OnPaint(off);
    EXPECT_TRUE(off.size_grips.empty());

    window->invalidated.clear();
    ASSERT_TRUE(engine.ShowSizeGrip(true));
    // The second call changes nothing, so only one repaint is expected.
    ASSERT_TRUE(engine.ShowSizeGrip(true));
    EXPECT_EQ(window->invalidated, (std::vector<LayoutRect>{{0, 0, 400, 300}}))
        << "repainted once, when it changed";

    window->Resize(500, 350);
    RecordingPainter on;
    engine.OnPaint(on);
    EXPECT_EQ(on.size_grips, (std::vector<LayoutRect>{{484, 334, 500, 350}}));

    engine.EnablePainting(false);
    RecordingPainter disabled;
    engine.OnPaint(disabled);
    EXPECT_TRUE(disabled.size_grips.empty());
}

// Engines are registered by the native handle their window wraps, so a second window over the same
// handle is refused while the first engine is attached. OnDestroy removes the registration, the
// panels and the window's link to the engine, after which that handle can be attached again.
TEST(ResizerLifetimeTest, OneEnginePerWindowUntilTheWindowIsDestroyed) {
    int native_window = 0;  // stands for the real window both adapters wrap
    auto make_window = [&native_window] {
        auto window = std::make_unique<FakeLayoutWindow>();
        window->handle = &native_window;
        window->controls = {{1001, {10, 10, 60, 30}}};
        return window;
    };
    CWndResizer first;
    auto owned = make_window();
    FakeLayoutWindow* window = owned.get();
    ASSERT_TRUE(first.AttachToWindow(std::move(owned)));
    EXPECT_EQ(window->engine, &first);
    EXPECT_EQ(CWndResizer::FromWindow(&native_window), &first);
    EXPECT_FALSE(first.AttachToWindow(make_window())) << "already attached";

    CWndResizer second;
    EXPECT_FALSE(second.AttachToWindow(make_window())) << "the window has an engine";

    ASSERT_TRUE(first.AnchorControl(1001, kAnchorAll));
    first.OnDestroy();
    EXPECT_FALSE(first.IsAttached());
    EXPECT_EQ(window->engine, nullptr) << "no more events";
    EXPECT_EQ(CWndResizer::FromWindow(&native_window), nullptr);
    EXPECT_TRUE(first.GetRootPanel().Children().empty());
    EXPECT_EQ(first.FindControlPanel(1001), nullptr);
    // After OnDestroy, operations that need a window are refused.
    EXPECT_FALSE(first.LayoutNow());
    EXPECT_FALSE(first.AnchorControl(1001, kAnchorAll));

    EXPECT_TRUE(second.AttachToWindow(make_window())) << "a new window of the same handle";
}

// With no window, every operation fails and a null window cannot be attached; the event handlers
// return nothing to check and only have to return.
TEST(ResizerLifetimeTest, DetachedEngineRefusesWindowOperations) {
    CWndResizer engine;
    EXPECT_FALSE(engine.LayoutNow());
    EXPECT_FALSE(engine.ShowSizeGrip(true));
    EXPECT_FALSE(engine.AnchorControl(1, kAnchorAll));
    EXPECT_FALSE(engine.MakePanelFromControls("G", {1}, true));
    EXPECT_FALSE(engine.AttachToWindow(nullptr));
    RecordingPainter painter;
    engine.OnPaint(painter);
    engine.OnMouseMove({1, 1}, false);
    engine.OnSize();
}

// Helpers that set up a settings page's rows the way the page base does: a label with an
// optional "*" mark, a box showing the current value and the input controls, split into fixed
// columns.
class PageRowTest : public ResizerTest {
protected:
    // Builds a row of nested splits: panel row+label over the label and mark, split with the value
    // box into row+value_box, then split with panel row+first input into the row itself, both
    // splitters fixed. The && chain stops at the first refusal. inputs must not be empty, since
    // its first id names the input panel; a mark of 0 means no mark.
    bool AddRow(const std::string& row, int label, int mark, int value_box,
                const std::vector<int>& inputs) {
        const std::string a = row + std::to_string(label);
        const std::string b = row + std::to_string(value_box);
        const std::string c = row + std::to_string(inputs.front());
        std::vector<int> label_and_mark{label};
        if (mark) label_and_mark.push_back(mark);
        return engine.MakePanelFromControls(a, label_and_mark, true) &&
               (!mark || engine.AnchorControl(mark, kAnchorRight | kAnchorCentreVertically)) &&
               engine.AnchorControl(label, kAnchorAll) && engine.AnchorPanel(a, kAnchorAll) &&
               engine.SplitPanelAndControl(b, a, value_box) && engine.FixSplitter(b, true) &&
               engine.MakePanelFromControls(c, inputs, true) && engine.AnchorPanel(c, kAnchorAll) &&
               engine.SplitPanels(row, b, c) && engine.FixSplitter(row, true);
    }

    // A flow panel that adopts the given controls, with gaps of 1 in both directions.
    bool AddFlowGroup(const std::string& name, const std::vector<int>& ids) {
        return engine.MakeFlowPanelFromControls(name, ids, true) && engine.SetFlowGapX(name, 1) &&
               engine.SetFlowGapY(name, 1);
    }
};

TEST_F(PageRowTest, RowsAndGroupsKeepTheirPlacesAndFollowAResize) {
    // Row one: L_Volt101 covers 101 and 102 {10..124}, split across a 6-pixel gap with 103 into
    // L_Volt103 {10..190}; L_Volt104 covers 104 and 105 {200..276}; the row splits them across a
    // 10-pixel gap, 266 wide with ratio 180 / 266. Row two is built without a mark, with its radio
    // buttons flowing inside group box 110.
    Attach({
        // first row: label, "*", value box, edit and spin button
        {101, {10, 10, 110, 30}},
        {102, {112, 10, 124, 30}},
        {103, {130, 10, 190, 30}},
        {104, {200, 10, 260, 30}},
        {105, {260, 10, 276, 30}},
        // second row: label, value box, and a group box holding three radio buttons
        {106, {10, 40, 60, 100}},
        {107, {66, 40, 120, 60}},
        {110, {130, 40, 276, 100}},
        {111, {140, 55, 180, 70}},
        {112, {181, 55, 221, 70}},
        {113, {222, 55, 262, 70}},
    });
    ASSERT_TRUE(AddRow("L_Volt", 101, 102, 103, {104, 105}));
    ASSERT_TRUE(engine.AnchorControl(104, kAnchorAll));
    ASSERT_TRUE(engine.AnchorControl(105, kAnchorRight));

    ASSERT_TRUE(AddFlowGroup("R_Mode", {111, 112, 113}));
    ASSERT_TRUE(engine.AnchorPanel("R_Mode", kAnchorAll));
    ASSERT_TRUE(AddRow("L_Mode", 106, 0, 107, {110}));
    ASSERT_TRUE(engine.AnchorControl(110, kAnchorAll));
    // R_Mode moves under the panel of group box 110, so it follows the box rather than the root.
    ASSERT_TRUE(engine.AdoptPanelUnderControl("R_Mode", 110));

    const auto before = window->controls;
    ASSERT_TRUE(engine.LayoutNow());
    EXPECT_EQ(window->controls, before) << "the first layout leaves every control in place";

    // Rows do not follow the window unless anchored; let the first one stretch.
    ASSERT_TRUE(engine.AnchorPanel("L_Volt", kAnchorAll));
    window->Resize(500, 300);
    // The row grows from 266 to 366; its first column keeps 180 / 266 of it: 247.
    EXPECT_EQ(window->controls[101], (LayoutRect{10, 10, 152, 30}));
    EXPECT_EQ(window->controls[102], (LayoutRect{154, 10, 166, 30}));
    EXPECT_EQ(window->controls[103], (LayoutRect{172, 10, 257, 30}));
    // The input panel takes 267..376 after the 10-pixel splitter; the edit keeps its 16-pixel
    // right offset, and the right-anchored spin button keeps its width of 16.
    EXPECT_EQ(window->controls[104], (LayoutRect{267, 10, 360, 30}));
    EXPECT_EQ(window->controls[105], (LayoutRect{360, 10, 376, 30}));
    // Row two's panels were never anchored, so a window resize leaves its controls where they
    // were.
    for (int id : {106, 107, 110, 111, 112, 113}) {
        EXPECT_EQ(window->controls[id], before.at(id)) << "control " << id;
    }
}

}  // namespace
}  // namespace varnel
