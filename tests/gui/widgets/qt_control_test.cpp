// The control seam over real Qt widgets (offscreen).

#include "gui/widgets/qt_control.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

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
