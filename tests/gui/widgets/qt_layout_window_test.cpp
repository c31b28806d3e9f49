/*
 * Tests that the layout engine drives real Qt widgets: child widgets tagged with control ids are
 * anchored, split and flowed by a CWndResizer attached to their parent, and their geometries are
 * checked after resizes. Other tests drag the splitter with synthetic mouse events, compare
 * grabbed images to see where the size grip is painted, and detach the engine from either side.
 * The fixture builds the controls first, then attaches the engine, registers the panels and runs
 * one layout at 400×300, so every test starts from that layout.
 */
#include "gui/widgets/qt_layout_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "layout/wnd_resizer.h"
#include "tests/layout/layout_printers.h"

namespace varnel {
namespace {

// The new widget is owned by its parent through Qt parenting, and the id lets the engine's
// id-based calls such as AnchorControl and GetControlRect find it.
template <typename Control>
Control* AddControl(QWidget& dialog, int id, QRect geometry) {
    auto* control = new Control(&dialog);
    control->setGeometry(geometry);
    SetControlId(control, id);
    return control;
}

// sendEvent delivers the event at once, so a test can read the mouse grabber and cursor on the
// next line; the global position is derived from the local one so both agree.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, point, widget.mapToGlobal(point), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// A dialog with an edit stretching across the top, a button in the bottom-right corner, two
// lists side by side split by a splitter, and a row of check boxes flowing along the bottom.
class QtDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.resize(400, 300);
        edit = AddControl<QLineEdit>(dialog, 1001, QRect(10, 10, 190, 20));
        button = AddControl<QPushButton>(dialog, 1002, QRect(300, 260, 90, 30));
        left = AddControl<QListWidget>(dialog, 1003, QRect(10, 40, 180, 200));
        right = AddControl<QListWidget>(dialog, 1004, QRect(200, 40, 190, 200));
        // Boxes at x = 10, 51 and 92, each 40 wide, leave 1-pixel gaps, the same as the flow gaps
        // set below, so the first layout leaves them where they are.
        for (int i = 0; i < 3; ++i)
            checks[i] = AddControl<QCheckBox>(dialog, 1005 + i, QRect(10 + 41 * i, 250, 40, 20));

        ASSERT_TRUE(AttachToWidget(engine, &dialog));
        ASSERT_TRUE(engine.AnchorControl(1001, kAnchorLeft | kAnchorTop | kAnchorRight));
        ASSERT_TRUE(engine.AnchorControl(1002, kAnchorRight | kAnchorBottom));
        ASSERT_TRUE(engine.SplitControls("S", 1003, 1004));
        ASSERT_TRUE(engine.AnchorPanel("S", kAnchorAll));
        ASSERT_TRUE(engine.MakeFlowPanelFromControls("R_Checks", {1005, 1006, 1007}, true));
        ASSERT_TRUE(engine.SetFlowGapX("R_Checks", 1));
        ASSERT_TRUE(engine.SetFlowGapY("R_Checks", 1));
        ASSERT_TRUE(engine.AnchorPanel("R_Checks", kAnchorLeft | kAnchorRight | kAnchorBottom));
        dialog.show();
        // Laying out after show() fixes the first layout at the dialog's 400×300 size, which later
        // resizes are measured from.
        ASSERT_TRUE(engine.LayoutNow());
    }

    void ResizeTo(int width, int height) {
        dialog.resize(width, height);
        // The resize event is handled while events are processed, and the engine lays out then;
        // the size check catches a window that refused the size.
        QCoreApplication::processEvents();
        ASSERT_EQ(dialog.size(), QSize(width, height));
    }

    QWidget dialog;
    CWndResizer engine;  // after the dialog: detached before the dialog goes
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    QListWidget* left = nullptr;
    QListWidget* right = nullptr;
    QCheckBox* checks[3] = {};
};

TEST_F(QtDialogTest, ChildWidgetsFollowAResize) {
    EXPECT_EQ(edit->geometry(), QRect(10, 10, 190, 20)) << "the first layout moves nothing";
    EXPECT_EQ(checks[2]->geometry(), QRect(92, 250, 40, 20));

    ResizeTo(500, 400);
    // Anchored left and right, the edit grows by the 100 extra pixels; the button, anchored right
    // and bottom, moves by 100 in each direction instead.
    EXPECT_EQ(edit->geometry(), QRect(10, 10, 290, 20));
    EXPECT_EQ(button->geometry(), QRect(400, 360, 90, 30));
    // The split keeps 180 / 380 of the 480 pixels for the left list.
    EXPECT_EQ(left->geometry(), QRect(10, 40, 227, 300));
    // The right list starts after the left list's 227 pixels and the 10-pixel gap (10 + 227 + 10 =
    // 247) and fills the rest, 490 − 247 = 243.
    EXPECT_EQ(right->geometry(), QRect(247, 40, 243, 300));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(checks[i]->geometry(), QRect(10 + 41 * i, 350, 40, 20)) << "check " << i;

    // Narrow enough that the third check box no longer fits in the row.
    ResizeTo(360, 400);
    // The row keeps its right margin of 268 pixels from 400 − 132, so at 360 it is 82 wide: two
    // boxes with one gap (81) fit, and the third wraps to 350 + 20 + 1 = 371.
    EXPECT_EQ(checks[0]->geometry(), QRect(10, 350, 40, 20));
    EXPECT_EQ(checks[1]->geometry(), QRect(51, 350, 40, 20));
    EXPECT_EQ(checks[2]->geometry(), QRect(10, 371, 40, 20));
}

TEST_F(QtDialogTest, SplitterIsDraggedWithTheMouse) {
    // This point lies in the 10-pixel gap between the lists (190 to 200); hovering there, with no
    // button held, grabs the mouse and shows the resize cursor.
    const QPoint on_splitter(195, 100);
    SendMouse(dialog, QEvent::MouseMove, on_splitter, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(QWidget::mouseGrabber(), &dialog);
    EXPECT_EQ(dialog.cursor().shape(), Qt::SizeHorCursor);

    SendMouse(dialog, QEvent::MouseButtonPress, on_splitter, Qt::LeftButton, Qt::LeftButton);
    // Dragging 50 pixels right widens the left list from 180 to 230 and moves the right list's
    // left edge to 250, leaving it 390 − 250 = 140 wide.
    SendMouse(dialog, QEvent::MouseMove, {245, 100}, Qt::NoButton, Qt::LeftButton);
    SendMouse(dialog, QEvent::MouseButtonRelease, {245, 100}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(left->geometry(), QRect(10, 40, 230, 200));
    EXPECT_EQ(right->geometry(), QRect(250, 40, 140, 200));

    // A point away from the splitter ends the hover, so the grab is released and the cursor is
    // restored.
    SendMouse(dialog, QEvent::MouseMove, {300, 280}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor) << "the dialog's own cursor is back";
}

TEST_F(QtDialogTest, SizeGripIsPaintedOnTopOfTheDialog) {
    // The grip panel sits in the bottom-right corner, its right and bottom edges on the 400×300
    // client edges.
    const LayoutRect grip = engine.FindPanel("_resizeGrip")->GetRect();
    ASSERT_EQ(grip.right, 400);
    ASSERT_EQ(grip.bottom, 300);
    const QImage without = dialog.grab().toImage();
    ASSERT_TRUE(engine.ShowSizeGrip(true));
    const QImage with = dialog.grab().toImage();
    ASSERT_EQ(without.size(), with.size());

    const QRect corner(grip.left, grip.top, grip.Width(), grip.Height());
    bool corner_differs = false;
    bool elsewhere_differs = false;
    // Every pixel is compared, so the test passes only if showing the grip changes the image
    // inside the grip's rectangle and nowhere else.
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const bool differs = with.pixel(x, y) != without.pixel(x, y);
            (corner.contains(x, y) ? corner_differs : elsewhere_differs) |= differs;
        }
    }
    EXPECT_TRUE(corner_differs);
    EXPECT_FALSE(elsewhere_differs);
}

TEST(QtLayoutWindowTest, ALayoutWhileTheParentHoldsUpdatesOffLeavesTheWidgetPainting) {
    // A stacked widget holds its updates off while it changes pages, and the new page is resized
    // (and laid out) in between.
    QWidget parent;
    auto* page = new QWidget(&parent);
    page->resize(200, 100);
    AddControl<QLineEdit>(*page, 1001, QRect(10, 10, 100, 20));
    CWndResizer engine;
    ASSERT_TRUE(AttachToWidget(engine, page));
    ASSERT_TRUE(engine.AnchorControl(1001, kAnchorLeft | kAnchorTop | kAnchorRight));
    parent.show();
    // The resize below happens while updates are held off, as during a page change; after they are
    // turned back on the page and its edit must paint again, and the edit must still have grown by
    // 100 to 200.
    parent.setUpdatesEnabled(false);
    page->resize(300, 100);
    parent.setUpdatesEnabled(true);
    EXPECT_TRUE(page->updatesEnabled());
    EXPECT_TRUE(page->findChild<QLineEdit*>()->updatesEnabled());
    EXPECT_EQ(page->findChild<QLineEdit*>()->width(), 200);
}

TEST(QtLayoutWindowTest, EngineLetsGoOfADestroyedWidget) {
    CWndResizer engine;
    auto* dialog = new QWidget;
    dialog->resize(200, 100);
    AddControl<QLineEdit>(*dialog, 1001, QRect(10, 10, 100, 20));
    ASSERT_TRUE(AttachToWidget(engine, dialog));
    ASSERT_TRUE(engine.AnchorControl(1001, kAnchorAll));
    EXPECT_EQ(CWndResizer::FromWindow(dialog), &engine);

    // Deleting the widget detaches the engine by itself and empties its root panel.
    delete dialog;
    EXPECT_FALSE(engine.IsAttached());
    EXPECT_EQ(CWndResizer::FromWindow(dialog), nullptr);
    EXPECT_TRUE(engine.GetRootPanel().Children().empty());
}

TEST(QtLayoutWindowTest, WidgetOutlivesItsEngine) {
    QWidget dialog;
    dialog.resize(200, 100);
    auto* edit = AddControl<QLineEdit>(dialog, 1001, QRect(10, 10, 100, 20));
    {
        CWndResizer engine;
        ASSERT_TRUE(AttachToWidget(engine, &dialog));
        ASSERT_TRUE(engine.AnchorControl(1001, kAnchorAll));
        // Attaching turns mouse tracking on, and the layout below sets the root panel's minimum
        // size as the widget's minimum size; destroying the engine at the end of the block undoes
        // both.
        EXPECT_TRUE(dialog.hasMouseTracking());
        // The frame cannot be dragged smaller than the root panel's minimum.
        ASSERT_TRUE(engine.GetRootPanel().SetMinSize({150, 80}));
        ASSERT_TRUE(engine.LayoutNow());
        EXPECT_EQ(dialog.minimumSize(), QSize(150, 80));
    }
    EXPECT_FALSE(dialog.hasMouseTracking()) << "the widget is as it was";
    EXPECT_EQ(dialog.minimumSize(), QSize(0, 0));
    dialog.resize(300, 200);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->geometry(), QRect(10, 10, 100, 20)) << "no engine moves it any more";
}

TEST(QtLayoutWindowTest, ControlsAreTheChildrenWithAControlId) {
    QWidget dialog;
    dialog.resize(200, 100);
    AddControl<QLineEdit>(dialog, 1001, QRect(10, 10, 100, 20));
    (new QLineEdit(&dialog))->setGeometry(10, 40, 100, 20);  // carries no id
    QtLayoutWindow window(&dialog);
    // The rect is given by its edges, so a 100×20 widget at (10, 10) ends at 110 and 30; the edit
    // without an id is not a control at all.
    EXPECT_EQ(window.GetControlRect(1001), (LayoutRect{10, 10, 110, 30}));
    EXPECT_FALSE(window.HasControl(0));
    EXPECT_FALSE(window.HasControl(1002));
    EXPECT_EQ(window.GetClientRect(), (LayoutRect{0, 0, 200, 100}));
}

}  // namespace
}  // namespace varnel
