// The Battery page against a ZC-DK UPS: the counters, the warning level, the installation dates
// and the battery life counter's "Reset".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "gui/pages/ups_battery_setting_dlg.h"
#include "items/function_set.h"
#include "resources/strings/string_ids.h"
#include "tests/gui/pages/page_fixture.h"

namespace varnel {
namespace {

using test::Commands;

class BatteryPageTest : public test::PageTest<CUpsBatterySettingDlg> {
protected:
    // The day a page made in a test learns.
    FixedWallClock wall{LocalTime{2025, 6, 15, 9, 30, 0, 0, 0}};
    ScopedWallClock scopedWall{&wall};
};

TEST_F(BatteryPageTest, TheWarningLevelAndTheCountersShowTheirValues) {
    Open("zc-dk", {{"BLD", "030"}, {"BLC", "0"}, {"ULC", "1"}});
    EXPECT_EQ(Edit(1091)->text(), "30%");
    EXPECT_EQ(Edit(1092)->text(), "30");
    // The counters' boxes are checked when the counter is enabled ("0").
    EXPECT_TRUE(Button(1077)->isChecked());
    EXPECT_EQ(Edit(1074)->text(), "Enabled");
    EXPECT_FALSE(Button(1078)->isChecked());
    EXPECT_EQ(Edit(1084)->text(), "Disabled");

    Edit(1092)->setText("5");
    Button(1077)->setChecked(false);
    EXPECT_EQ(Save(), (Commands{"BLC1", "BLD005"}));
}

TEST_F(BatteryPageTest, DatesShowAsYearMonthDayAndANoDateIsNeitherCheckedNorWritten) {
    // Made on the day of the wall clock: before any UPS, both pickers stand at that day.
    CUpsBatterySettingDlg made;
    made.Build();
    auto* upsDate = made.DlgItem<QDateEdit>(1081);
    auto* batteryDate = made.DlgItem<QDateEdit>(1086);
    EXPECT_EQ(upsDate->date(), QDate(2025, 6, 15));
    EXPECT_EQ(batteryDate->date(), QDate(2025, 6, 15));

    Open(ProfileWith("zc-dk", {{"UIRUIW", "20240131"}, {"BRRBRW", "20231345"}}), made);
    EXPECT_EQ(made.DlgItem<QLineEdit>(1044)->text(), "2024-01-31");
    EXPECT_EQ(upsDate->date(), QDate(2024, 1, 31));
    // Month 13 is no date: the picker shows none.
    EXPECT_EQ(made.DlgItem<QLineEdit>(1045)->text(), "2023-13-45");
    EXPECT_EQ(batteryDate->date(), batteryDate->minimumDate());
    EXPECT_EQ(batteryDate->text().trimmed(), "");

    EXPECT_EQ(Save(made), Commands{});
    upsDate->setDate(QDate(2025, 2, 28));
    EXPECT_EQ(Save(made), Commands{"UIW20250228"});
}

TEST_F(BatteryPageTest, ResetIsEnabledOnlyWithAWritableBatteryLifeCounter) {
    Open("zc-dk");
    auto* reset = Button(1117);
    EXPECT_TRUE(reset->isEnabled());

    Install("BLC", true, false, "0");
    Show();
    EXPECT_FALSE(Button(1077)->isEnabled());
    EXPECT_FALSE(reset->isEnabled());

    Open("generic");  // no battery life counter at all
    EXPECT_FALSE(reset->isEnabled());
}

TEST_F(BatteryPageTest, ResetAsksFirstThenZeroesTheCounterAndReadsItBack) {
    Open("zc-dk");  // the counter stands at 512
    auto* reset = Button(1117);

    notifier.QueueAnswer(Answer::Cancel);
    Sent();
    reset->click();
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].kind, RecordingNotifier::Message::OkCancel);
    EXPECT_EQ(notifier.messages[0].text, LoadString(kIdsConfirmBatteryCounterReset));
    EXPECT_EQ(Sent(), Commands{});
    EXPECT_EQ(ups->Value("BLACRBLACW"), "000512");

    // The page's input follows what the UPS holds again after the reset.
    Edit(1092)->setText("77");
    PassTime();
    notifier.QueueAnswer(Answer::Ok);
    reset->click();
    // The write first, then the read (after the capability words its condition asks afresh).
    const Commands sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "YBW000000");
    EXPECT_EQ(sent.back(), "YBR");
    EXPECT_EQ(ups->Value("BLACRBLACW"), "000000");
    EXPECT_EQ(Item("BLACRBLACW").GetValue(), "000000");
    EXPECT_EQ(Edit(1092)->text(), "30");
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{});
}

TEST_F(BatteryPageTest, AFailedResetEndsWithoutAMessage) {
    Open("zc-dk");
    ups->SetNakCommands({"YBW*"});
    notifier.QueueAnswer(Answer::Ok);
    Sent();
    Button(1117)->click();
    EXPECT_EQ(Sent(), Commands{"YBW000000"});  // refused: nothing is read back
    EXPECT_EQ(notifier.ErrorTexts(), std::vector<std::string>{});
    EXPECT_EQ(ups->Value("BLACRBLACW"), "000512");
}

}  // namespace
}  // namespace varnel
