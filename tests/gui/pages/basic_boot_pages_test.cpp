// The Basic and Boot pages on a virtual UPS: what each row shows, offers and hands back.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "gui/pages/ups_basic_setting_dlg.h"
#include "gui/pages/ups_startup_setting_dlg.h"
#include "gui/widgets/spin_button.h"
#include "tests/gui/pages/page_fixture.h"

namespace varnel {
namespace {

using BasicPageTest = test::PageTest<CUpsBasicSettingDlg>;
using BootPageTest = test::PageTest<CUpsStartupSettingDlg>;

TEST_F(BasicPageTest, BeforeAUpsIsIdentifiedEveryRowIsDisabledAndEmpty) {
    for (int id : {1030, 1036, 1039, 1027, 1028, 1032, 1031, 1033, 1034, 1035, 1037, 1038})
        EXPECT_FALSE(page.DlgItem(id)->isEnabled()) << id;
    for (int id : {1022, 1024, 1025, 1026}) EXPECT_EQ(Text(id), "") << id;
    EXPECT_EQ(Text(1037), "10");
    EXPECT_EQ(Text(1038), "1");
    EXPECT_TRUE(page.DlgItem(1212)->isHidden());
    EXPECT_TRUE(page.DlgItem(1122)->isHidden());
}

// The sensitivity radios each model can choose from, and the value a radio stands for.
TEST_F(BasicPageTest, TheSensitivitiesOfferedAreThoseTheModelAccepts) {
    const struct {
        const char* profile;
        bool normal, low, high;
        int checked;  // the radio of the UPS's value
    } cases[] = {
        {"kt-pm", true, false, true, 1032},   // "1" and "3": Normal and High
        {"gd-jp", true, true, false, 1027},   // "1" and "2": Normal and Low
        {"zc-dk", true, true, true, 1028},    // all three
        {"generic", false, false, false, 0},  // no sensitivity setting
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        ConnectAndShow(c.profile);
        EXPECT_EQ(Button(1027)->isEnabled(), c.normal);
        EXPECT_EQ(Button(1028)->isEnabled(), c.low);
        EXPECT_EQ(Button(1032)->isEnabled(), c.high);
        if (c.checked) {
            EXPECT_TRUE(Button(c.checked)->isChecked());
        }
    }
    // High is "3" even where Low is left out.
    ConnectAndShow("kt-pm");
    Button(1027)->click();
    Collect();
    EXPECT_EQ(Item("SS").GetValue(), "1");
    Button(1032)->click();
    Collect();
    EXPECT_EQ(Item("SS").GetValue(), "3");
    EXPECT_EQ(Text(1024), "高感度");  // the list text of the value read, as the family lists it
}

TEST_F(BasicPageTest, ChoosingAUnitBringsItsEditIntoRangeAndEnablesOnlyIt) {
    ConnectAndShow("generic");  // backup time ":120", seconds
    EXPECT_EQ(Text(1026), "120 sec.");
    EXPECT_TRUE(Button(1034)->isChecked());
    EXPECT_EQ(Text(1037), "120");
    // Four-character times take 1 to 999 seconds and 1 to 9999 minutes, in steps of one.
    const struct {
        int radio;
        const char* seconds;
        const char* minutes;
        const char* secondsAfter;
        const char* minutesAfter;
    } cases[] = {
        {1034, "55", "0", "55", "1"},    {1034, "0", "30", "1", "30"},
        {1035, "1000", "0", "999", "1"}, {1035, "", "10000", "1", "9999"},
        {1033, "abc", "45", "1", "45"},
    };
    for (const auto& c : cases) {
        Edit(1037)->setText(c.seconds);
        Edit(1038)->setText(c.minutes);
        Button(c.radio)->click();
        EXPECT_EQ(Text(1037), c.secondsAfter) << c.radio << " " << c.seconds;
        EXPECT_EQ(Text(1038), c.minutesAfter) << c.radio << " " << c.minutes;
        const bool seconds = c.radio == 1034, minutes = c.radio == 1035;
        EXPECT_EQ(Edit(1037)->isEnabled(), seconds) << c.radio;
        EXPECT_EQ(page.DlgItem(1063)->isEnabled(), seconds) << c.radio;
        EXPECT_EQ(Edit(1038)->isEnabled(), minutes) << c.radio;
        EXPECT_EQ(page.DlgItem(1040)->isEnabled(), minutes) << c.radio;
    }
    Button(1035)->click();
    Edit(1038)->setText("45");
    Collect();
    EXPECT_EQ(Item("BUT").GetValue(), "0045");
    // The minutes spin stops at 120, although more may be typed.
    auto* spin = page.DlgItem<SpinButton>(1040);
    spin->Step(500);
    EXPECT_EQ(Text(1038), "120");
}

TEST_F(BasicPageTest, TheAlarmRowJoinsItsTwoSettings) {
    ConnectAndShow("generic", {{"BsBa", "0"}, {"BfBn", "1"}});
    EXPECT_EQ(Text(1022), "OFF on Backup");
    EXPECT_TRUE(Button(1036)->isChecked());
    Button(1039)->click();  // OFF at Anytime
    Collect();
    EXPECT_EQ(Item("BsBa").GetValue(), "1");
    EXPECT_EQ(Item("BfBn").GetValue(), "1");
}

TEST_F(BasicPageTest, ReadStatusShowsTheAnswerOrFailed) {
    ConnectAndShow("kt-pm");
    page.ShowReadStatus(true);
    Sent();
    tick.Advance(1);
    Button(1212)->click();
    EXPECT_EQ(Sent(), std::vector<std::string>{"TRS"});
    EXPECT_TRUE(MultiLineText(1122).startsWith("NORMAL IN:")) << MultiLineText(1122).toStdString();
    // The answer is new: a later read asks the UPS again instead of its cache.
    Item("RBD").Read();
    EXPECT_FALSE(Sent().empty());

    theConnection.reset();
    Button(1212)->click();
    EXPECT_EQ(MultiLineText(1122), "Failed");
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(BootPageTest, NumbersShowInTheirFormatAndGoBackWithThreeDigits) {
    ConnectAndShow("zc-dk");  // RBD "030", RBV "050"
    EXPECT_EQ(Text(1042), "30 sec.");
    EXPECT_EQ(Text(1059), "30");
    EXPECT_EQ(Text(1043), "50 %");
    EXPECT_EQ(Text(1060), "50");
    Edit(1059)->setText("45");
    Edit(1060)->setText("7");
    Collect();
    EXPECT_EQ(Item("RBD").GetValue(), "045");
    EXPECT_EQ(Item("RBV").GetValue(), "007");
    // Spins keep to their ranges: 0 to 999 seconds, 0 to 100 %.
    page.DlgItem<SpinButton>(1066)->Step(200);
    EXPECT_EQ(Text(1060), "100");
    page.DlgItem<SpinButton>(1065)->Step(-100);
    EXPECT_EQ(Text(1059), "0");
}

TEST_F(BootPageTest, CheckBoxesAndTheModeShowTheirSettings) {
    ConnectAndShow("zc-dk", {{"DCStart", "0"}, {"AMaAMb", "1"}});
    EXPECT_FALSE(Button(1061)->isChecked());
    EXPECT_TRUE(Button(1120)->isChecked());
    EXPECT_FALSE(Text(1121).isEmpty());
    Button(1061)->click();
    Button(1119)->click();
    Collect();
    EXPECT_EQ(Item("DCStart").GetValue(), "1");
    EXPECT_EQ(Item("AMaAMb").GetValue(), "0");
}

TEST_F(BootPageTest, AWholeNumberIsRequiredInTheNumberEdits) {
    ConnectAndShow("zc-dk");
    Edit(1059)->setText("4x");
    EXPECT_FALSE(page.UpdateData(true));
    ASSERT_EQ(notifier.ErrorTexts().size(), 1u);
    EXPECT_NE(notifier.ErrorTexts()[0].find("Reboot Delay Time"), std::string::npos)
        << notifier.ErrorTexts()[0];
}

}  // namespace
}  // namespace varnel
