// The up-down control: its own range against the text its edit may hold, step texts, and the
// mouse, keyboard and accessibility paths that step it.
#include "gui/widgets/spin_button.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <vector>

namespace varnel {
namespace {

class SpinButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit = new QLineEdit(&dialog);
        spin = new SpinButton(&dialog);
        spin->setGeometry(100, 0, 18, 24);
        spin->SetBuddy(edit);
        QObject::connect(spin, &SpinButton::Stepped, [this](int p) { stepped.push_back(p); });
    }

    void Click(QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, spin->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(spin, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, spin->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(spin, &release);
    }
    void Key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &event);
    }

    QWidget dialog;
    QLineEdit* edit = nullptr;
    SpinButton* spin = nullptr;
    std::vector<int> stepped;
};

TEST_F(SpinButtonTest, StepsFromTheEditsValueWithinItsOwnRange) {
    // A minutes spin: the edit may hold up to 9999, the spin steps 1 to 120.
    spin->SetRange(1, 120);
    struct Case {
        const char* text;  // what the edit holds before the step
        int steps;
        const char* after;
    } cases[] = {
        {"5", 1, "6"},     {" 7 ", -1, "6"},  // blanks around a number are fine
        {"120", 1, "120"},                    // stays at the top
        {"1", -1, "1"},                       // and at the bottom
        {"9999", 1, "2"},                     // not a position: steps from the last one, 1
        {"abc", 1, "3"},                      // likewise
        {"119", 5, "120"},                    // several steps stop at the top too
    };
    for (const auto& c : cases) {
        edit->setText(c.text);
        spin->Step(c.steps);
        EXPECT_EQ(edit->text(), c.after) << c.text << " " << c.steps;
    }
}

TEST_F(SpinButtonTest, TheEditKeepsTextsTheSpinNeverSteps) {
    // Typing 9999 into a minutes edit is fine; only a step rewrites the edit.
    spin->SetRange(1, 120);
    spin->SetPos(30);
    edit->setText("9999");
    EXPECT_EQ(spin->Pos(), 30);
    EXPECT_EQ(edit->text(), "9999");
    // The BU delay edit holds tenths of seconds such as "0.5"; its spin steps whole seconds.
    spin->SetRange(0, 180);
    spin->SetPos(0);
    edit->setText("0.5");
    EXPECT_EQ(spin->Pos(), 0);
    EXPECT_EQ(edit->text(), "0.5");
    spin->Step(1);
    EXPECT_EQ(edit->text(), "1");
}

TEST_F(SpinButtonTest, ATopStepCanShowATextOfItsOwn) {
    // The BS delay spin: 0 to 9000 seconds, and one step above them "9999", which disables it.
    spin->SetRange(0, 9001);
    spin->SetStepText(9001, "9999");
    edit->setText("8999");
    spin->Step(1);
    EXPECT_EQ(edit->text(), "9000");
    spin->Step(1);
    EXPECT_EQ(edit->text(), "9999");
    EXPECT_EQ(spin->Pos(), 9001);
    spin->Step(1);
    EXPECT_EQ(edit->text(), "9999");
    // Typed, the text stands for its position too.
    edit->setText("9999");
    spin->Step(-1);
    EXPECT_EQ(edit->text(), "9000");
    spin->SetPos(9001);
    EXPECT_EQ(edit->text(), "9999");
    EXPECT_EQ(stepped, (std::vector<int>{9000, 9001, 9001, 9000}));
}

TEST_F(SpinButtonTest, SetPosKeepsTheRangeAndAReversedRangeIsPutInOrder) {
    spin->SetRange(10, 999);
    spin->SetPos(5);
    EXPECT_EQ(edit->text(), "10");
    spin->SetPos(1000);
    EXPECT_EQ(edit->text(), "999");
    spin->SetRange(100, 0);
    EXPECT_EQ(spin->Lower(), 0);
    EXPECT_EQ(spin->Upper(), 100);
    EXPECT_EQ(spin->Pos(), 100);  // the last position was kept within the new range
    EXPECT_TRUE(stepped.empty()) << "SetPos is no user step";
}

TEST_F(SpinButtonTest, ArrowsKeysAndWheelStepIt) {
    spin->SetRange(0, 100);
    spin->SetPos(50);
    Click(QPoint(9, 3));  // upper half
    EXPECT_EQ(edit->text(), "51");
    Click(QPoint(9, 20));  // lower half
    Click(QPoint(9, 20));
    EXPECT_EQ(edit->text(), "49");
    Key(Qt::Key_Up);
    EXPECT_EQ(edit->text(), "50");
    Key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), "49");
    QWheelEvent wheel(QPointF(9, 12), spin->mapToGlobal(QPointF(9, 12)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(spin, &wheel);
    EXPECT_EQ(edit->text(), "51");
    EXPECT_EQ(stepped, (std::vector<int>{51, 50, 49, 50, 49, 51}));

    // A disabled spin leaves the edit's keys alone.
    spin->setEnabled(false);
    Key(Qt::Key_Up);
    EXPECT_EQ(edit->text(), "51");
}

TEST_F(SpinButtonTest, AssistiveTechnologySeesAValueItCanChange) {
    spin->SetRange(0, 9);
    spin->SetPos(3);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(spin);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 3);
    EXPECT_EQ(value->maximumValue().toInt(), 9);
    value->setCurrentValue(7);
    EXPECT_EQ(edit->text(), "7");
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(edit->text(), "8");
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(edit->text(), "7");
}

}  // namespace
}  // namespace varnel
