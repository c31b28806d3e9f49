// The Load Segments page against a ZC-DK UPS: each delay row shows its time code in the right
// mode, and the mode radios bring the row's edits into the range the UPS takes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>

#include "gui/pages/ups_output_concent_setting_dlg.h"
#include "gui/widgets/spin_button.h"
#include "tests/gui/pages/page_fixture.h"

namespace varnel {
namespace {

using test::Commands;

// The fixture's page is the Load Segments page; each test opens the ZC-DK profile first.
class LoadSegmentsPageTest : public test::PageTest<CUpsOutputConcentSettingDlg> {};

TEST_F(LoadSegmentsPageTest, EachDelayShowsItsModeAndEnablesOnlyTheEditOfThatMode) {
    // ZC-DK: OAD "00", OBD "05", OCD "10", OFA ":5", OFB ".3", OFC "02".
    Open("zc-dk");
    // Each row gives its key, the ids of its value box, its checked mode radio, and the seconds
    // and minutes edits with their spins, plus the texts expected.
    const struct {
        const char* key;
        int valueBox, radio, secondsEdit, secondsSpin, minutesEdit, minutesSpin;
        const char* shown;
        const char* seconds;
        const char* minutes;
    } cases[] = {
        {"OAD", 1043, 1045, 1021, 1064, 1053, 1039, "Not set", "1", "1"},
        {"OBD", 1047, 1060, 1023, 1066, 1061, 1041, "5 min.", "1", "5"},
        {"OFA", 1044, 1055, 1022, 1065, 1057, 1040, "5 sec.", "5", "1"},
        {"OFB", 1070, 1063, 1024, 1067, 1069, 1042, "18 sec.", "18", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(page.DlgItem<QLineEdit>(c.valueBox)->text(), c.shown);
        EXPECT_TRUE(page.DlgItem<QRadioButton>(c.radio)->isChecked());
        auto* seconds = page.DlgItem<QLineEdit>(c.secondsEdit);
        auto* minutes = page.DlgItem<QLineEdit>(c.minutesEdit);
        EXPECT_EQ(seconds->text(), c.seconds);
        EXPECT_EQ(minutes->text(), c.minutes);
        // The mode comes from the shown text: "sec." means seconds, "min." means minutes, and "Not
        // set" means neither edit is enabled.
        const bool secondsMode = std::string(c.shown).find("sec.") != std::string::npos;
        const bool minutesMode = std::string(c.shown).find("min.") != std::string::npos;
        EXPECT_EQ(seconds->isEnabled(), secondsMode);
        EXPECT_EQ(minutes->isEnabled(), minutesMode);
        // A spin goes with its edit.
        EXPECT_EQ(page.DlgItem<SpinButton>(c.secondsSpin)->isEnabled(), secondsMode);
        EXPECT_EQ(page.DlgItem<SpinButton>(c.minutesSpin)->isEnabled(), minutesMode);
    }
    // Nothing was touched, so a save writes no command.
    EXPECT_EQ(Save(), Commands{});
}

TEST_F(LoadSegmentsPageTest, ChoosingAModeBringsItsEditIntoTheRangeTheUpsTakes) {
    Open("zc-dk");  // OAD "00": disabled
    auto* seconds = Edit(1021);
    auto* minutes = Edit(1053);
    // In seconds mode, 20 becomes 24 (0.4 min, sent as "OAD.4"), so values round up to the next
    // tenth, and 99 stops at 54 ("OAD.9"). Under 10 seconds, 7 stays 7 and goes out as ":7". In
    // minutes mode, an empty edit becomes 1.
    const struct {
        int radio;
        const char* secondsTyped;
        const char* minutesTyped;
        const char* secondsAfter;
        const char* minutesAfter;
        const char* sent;
    } cases[] = {
        {1046, "20", "1", "24", "1", "OAD.4"},  // above 9 seconds: whole tenths of a minute
        {1046, "7", "1", "7", "1", "OAD:7"},     {1046, "99", "1", "54", "1", "OAD.9"},
        {1051, "24", "45", "24", "30", "OAD30"},  // at most 30 minutes
        {1051, "24", "", "24", "1", "OAD01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        seconds->setText(c.secondsTyped);
        minutes->setText(c.minutesTyped);
        page.DlgItem<QRadioButton>(c.radio)->click();
        EXPECT_EQ(seconds->text(), c.secondsAfter);
        EXPECT_EQ(minutes->text(), c.minutesAfter);
        EXPECT_EQ(seconds->isEnabled(), c.radio == 1046);
        EXPECT_EQ(minutes->isEnabled(), c.radio == 1051);
        // Each save sends only this row's new code, because the other rows are unchanged.
        EXPECT_EQ(Save(), Commands{c.sent});
    }
    // Going back to the disabled radio turns both edits off and writes "OAD00".
    Button(1045)->click();
    EXPECT_FALSE(seconds->isEnabled());
    EXPECT_FALSE(minutes->isEnabled());
    EXPECT_EQ(Save(), Commands{"OAD00"});
}

}  // namespace
}  // namespace varnel
