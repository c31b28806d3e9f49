// The control seam over real Qt widgets (offscreen).

#include "gui/widgets/qt_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace varnel {
namespace {

TEST(QtControlTest, ChecksEnablingAndTexts) {
    QWidget page;
    auto* check = new QCheckBox(&page);
    auto* radio = new QRadioButton(&page);
    auto* edit = new QLineEdit(&page);
    auto* spin = new QSpinBox(&page);
    spin->setRange(0, 999);
    auto* label = new QLabel(&page);
    auto* button = new QPushButton(&page);
    CQtControls controls;

    IControl* box = controls.For(check);
    EXPECT_EQ(controls.For(check), box);  // one adapter per widget
    EXPECT_EQ(controls.For(nullptr), nullptr);
    box->SetCheck(true);
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(box->GetCheck());
    controls.For(radio)->SetCheck(true);
    EXPECT_TRUE(radio->isChecked());
    EXPECT_FALSE(controls.For(edit)->GetCheck());

    box->Enable(false);
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(box->IsEnabled());
    box->Enable(true);
    EXPECT_TRUE(check->isEnabled());

    controls.For(edit)->SetText("Rack 1");
    EXPECT_EQ(edit->text(), "Rack 1");
    EXPECT_EQ(controls.For(edit)->GetText(), "Rack 1");
    controls.For(spin)->SetText("54");
    EXPECT_EQ(spin->value(), 54);
    EXPECT_EQ(controls.For(spin)->GetText(), "54");
    controls.For(label)->SetText("*");
    EXPECT_EQ(label->text(), "*");
    controls.For(button)->SetText("ignored");
    EXPECT_EQ(controls.For(button)->GetText(), "");

    std::vector<IControl*> list = controls.For({check, nullptr, edit});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1], nullptr);
}

// A control on a tab page the user is not looking at (a page other than the first, inside a
// scroll area as in the main window) can take no focus until its page is chosen.
TEST(QtControlTest, TheFocusChoosesThePageOfItsControlAndSelectsTheText) {
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QLineEdit(tabs), "first");
    auto* area = new QScrollArea(tabs);
    auto* page = new QWidget;
    auto* edit = new QLineEdit("12a", page);
    auto* spin = new QSpinBox(page);
    area->setWidget(page);
    tabs->addTab(area, "second");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    CQtControls controls;

    controls.For(edit)->SetFocus();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), "12a");

    tabs->setCurrentIndex(0);
    spin->setValue(42);
    FocusControl(spin);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), spin);
    EXPECT_EQ(spin->findChild<QLineEdit*>()->selectedText(), "42");
}

TEST(QtControlTest, AWidgetGoneLeavesAHarmlessControl) {
    CQtControls controls;
    IControl* control = nullptr;
    {
        QLineEdit edit;
        control = controls.For(&edit);
    }
    control->Enable(true);
    control->SetText("x");
    control->SetFocus();
    EXPECT_FALSE(control->IsEnabled());
    EXPECT_EQ(control->GetText(), "");
}

}  // namespace
}  // namespace varnel
