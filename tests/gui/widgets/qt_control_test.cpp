// The control seam over real Qt widgets (offscreen).

#include "gui/widgets/qt_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "gui/widgets/spin_button.h"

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

// The unknown presentation of each kind of input, and the user's first change, which takes the
// mark away and is reported once; the control's own changes are not the user's.
TEST(QtControlTest, AnInputShowsAnUnknownValueUntilTheUserChangesIt) {
    QWidget page;
    auto* edit = new QLineEdit("045", &page);
    auto* spin = new SpinButton(&page);
    spin->SetBuddy(edit);
    spin->SetRange(0, 999);
    auto* check = new QCheckBox(&page);
    check->setChecked(true);
    auto* first = new QRadioButton(&page);
    auto* second = new QRadioButton(&page);
    QButtonGroup group(&page);
    group.addButton(first, 0);
    group.addButton(second, 1);
    second->setChecked(true);
    auto* combo = new QComboBox(&page);
    combo->addItems({"English", "Japanese"});
    auto* picker = new QDateEdit(QDate(2024, 1, 15), &page);
    picker->setDateRange(QDate(1899, 12, 31), QDate(9999, 12, 31));
    std::vector<IControl*> reported;
    CQtControls controls([&](IControl* c) { reported.push_back(c); });

    struct Case {
        const char* what;
        QWidget* widget;
        std::function<bool()> showsNoValue;
        std::function<void()> userChanges;
    } cases[] = {
        {"edit", edit, [&] { return edit->text().isEmpty(); }, [&] { edit->setText("5"); }},
        {"edit stepped by its spin", edit, [&] { return edit->text().isEmpty(); },
         [&] { spin->Step(1); }},
        {"check box", check, [&] { return check->checkState() == Qt::PartiallyChecked; },
         [&] { check->click(); }},
        {"radio button", first, [&] { return !first->isChecked() && !second->isChecked(); },
         [&] { first->click(); }},
        {"combobox", combo, [&] { return combo->currentIndex() == -1; },
         [&] { emit combo->activated(1); }},
        {"date picker", picker, [&] { return picker->date() == picker->minimumDate(); },
         [&] { picker->setDate(QDate(2024, 2, 29)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IControl* control = controls.For(c.widget);
        reported.clear();
        control->ShowUnknown(true);
        EXPECT_TRUE(control->IsUnknown());
        EXPECT_TRUE(ShowsUnknown(c.widget));
        EXPECT_TRUE(c.showsNoValue());
        EXPECT_TRUE(reported.empty()) << "showing it is no change of the user's";
        c.userChanges();
        EXPECT_FALSE(control->IsUnknown());
        EXPECT_EQ(reported, std::vector<IControl*>{control});
        c.userChanges();
        EXPECT_EQ(reported.size(), 1u) << "only the first change is reported";
    }
    // The user's click on a partly checked box checks it, and it has two states again.
    EXPECT_EQ(check->checkState(), Qt::Unchecked);  // clicked twice
    EXPECT_FALSE(check->isTristate());

    // Taken away by the program, a partly checked box becomes clear; nothing is reported.
    IControl* box = controls.For(check);
    box->ShowUnknown(true);
    reported.clear();
    box->ShowUnknown(false);
    EXPECT_EQ(check->checkState(), Qt::Unchecked);
    EXPECT_FALSE(check->isTristate());
    EXPECT_TRUE(reported.empty());
    // Controls without a value carry the mark only.
    auto* button = new QPushButton("Sync", &page);
    controls.For(button)->ShowUnknown(true);
    EXPECT_TRUE(controls.For(button)->IsUnknown());
    EXPECT_EQ(button->text(), "Sync");
}

}  // namespace
}  // namespace varnel
