// The In/Out page: the output voltages and frequency ranges it offers for a model, what it writes
// for them, and the decimal output-voltage mode.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include "base/text.h"
#include "gui/pages/ups_io_setting_dlg.h"
#include "resources/strings/string_ids.h"
#include "tests/gui/pages/page_fixture.h"

namespace varnel {
namespace {

using test::Commands;

QStringList Entries(QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    return entries;
}

class InOutPageTest : public test::PageTest<CUpsIOSettingDlg> {
protected:
    // A model no family row knows, with the words of a KT-PM UPS and the output voltages of its
    // "CFD" byte 3 (bit 5: 220 V, bit 4: 230 V).
    static vups::VupsProfile VoltageProfile(const std::string& cfdByte3, const std::string& out) {
        vups::VupsProfile profile = Profile("kt-pm");
        profile.model = "VX2300";
        profile.words["CFD"] = "00000000 00000000 " + cfdByte3 + " 00010000 *02";
        profile.values["OUT"] = out;
        profile.allowed["OUT"] = "220|230|240";
        return profile;
    }

    // Another UPS, with nothing reported yet.
    void Reopen(const vups::VupsProfile& profile) {
        notifier.messages.clear();
        Open(profile);
    }
};

TEST_F(InOutPageTest, OffersTheModelsOutputVoltagesAndWritesTheChosenOne) {
    Open(VoltageProfile("00110000", "220"));
    auto* combo = Combo(1029);
    EXPECT_EQ(Entries(combo), (QStringList{"220V", "230V"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(Edit(1023)->text(), "220V");

    combo->setCurrentIndex(1);
    EXPECT_EQ(Save(), Commands{"OUT230"});
    EXPECT_EQ(Edit(1023)->text(), "230V");
    EXPECT_EQ(combo->currentIndex(), 1);
}

// Rows the operator cannot set for this model never hold back the others, and nothing is written
// for them that the operator did not choose.
TEST_F(InOutPageTest, AnOutputVoltageThePageCannotOfferIsNeitherCheckedNorWritten) {
    const struct {
        const char* what;
        const char* cfdByte3;
        const char* out;
        QStringList entries;
        bool reported;  // "Setting value is invalid" for the voltage
    } cases[] = {
        {"no output voltage", "00000000", "230", {}, false},
        {"a voltage outside the list", "00110000", "240", {"220V", "230V"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reopen(VoltageProfile(c.cfdByte3, c.out));
        auto* combo = Combo(1029);
        EXPECT_EQ(Entries(combo), c.entries);
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(combo->isEnabled(), !c.entries.isEmpty());
        EXPECT_EQ(Edit(1023)->text().toStdString(), std::string(c.out) + "V");
        const std::vector<std::string> reports =
            c.reported ? std::vector<std::string>{FormatMessage(LoadString(kIdsSettingValueInvalid),
                                                                {Item("OUT").GetLabel()})}
                       : std::vector<std::string>{};
        EXPECT_EQ(notifier.ErrorTexts(), reports);

        Edit(1101)->setText("3");
        EXPECT_EQ(Save(), Commands{"MLT03"});
        EXPECT_EQ(ups->Value("OUT"), c.out);
    }
    // Once the operator chooses a voltage, it is written.
    Combo(1029)->setCurrentIndex(1);
    EXPECT_EQ(Save(), Commands{"OUT230"});
}

TEST_F(InOutPageTest, InTenthsOfAVoltTheVoltageIsShownAndNeverCollected) {
    Open("t3qe");  // "OUT" 245, decimal output-voltage mode
    auto* combo = Combo(1029);
    EXPECT_EQ(Edit(1023)->text(), "24.5V");
    EXPECT_EQ(Entries(combo), QStringList{"024V"});
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(notifier.messages.empty()) << Errors();

    Edit(1101)->setText("5");
    EXPECT_EQ(Save(), Commands{"MLT05"});
    EXPECT_FALSE(Item("OUT").IsChanged());
    EXPECT_EQ(ups->Value("OUT"), "245");

    // A page's variables leave the mode with the page.
    {
        CUpsIOSettingDlg made;
        Show(made);
        EXPECT_EQ(made.DlgItem<QLineEdit>(1023)->text(), "24.5V");
        EXPECT_NE(tenthsTarget, nullptr);
    }
    EXPECT_EQ(tenthsTarget, nullptr);
    EXPECT_EQ(skippedListTarget, nullptr);
}

TEST_F(InOutPageTest, EachFrequencyEntryStandsForTheValueItsTableEntryShows) {
    const struct {
        const char* ranges;  // "FSRangeInfo" byte 1: normal, wide, narrow, super-narrow, 50, 60 Hz
        const char* fs;
        QStringList entries;
        int selected;
        const char* shown;
        int chosen;
        const char* sent;
    } cases[] = {
        {"11000000", "1", {"Normal Range", "Wide Range"}, 1, "Wide", 0, "FS0"},
        {"00001100", "2", {"50Hz", "60Hz"}, 0, "50Hz", 1, "FS3"},
        {"11001100", "3", {"Normal Range", "Wide Range", "50Hz", "60Hz"}, 3, "60Hz", 2, "FS2"},
        {"10100000", "2", {"Normal Range", "Narrow Range"}, 1, "Narrow", 0, "FS0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ranges);
        Connect(ProfileWith("kt-pm", {{"FS", c.fs}}));
        model->AddCache("FSRangeInfo", std::string(c.ranges) + " 00000000 00000000 00000000 *02",
                        CACHE_FIXED);
        Show();
        auto* combo = Combo(1096);
        EXPECT_EQ(Entries(combo), c.entries);
        EXPECT_EQ(combo->currentIndex(), c.selected);
        EXPECT_EQ(Edit(1085)->text().toStdString(), c.shown);
        EXPECT_TRUE(notifier.messages.empty()) << Errors();

        combo->setCurrentIndex(c.chosen);
        EXPECT_EQ(Save(), Commands{c.sent});
    }
}

// A model no family row knows offers only "Normal Range"; its UPS holds "1" (wide). The read
// goes through without a message box: the value box shows what the model's table makes of the
// value (nothing), its tooltip names the UPS's value, the combobox chooses nothing and the row
// is written only once the operator chooses.
TEST_F(InOutPageTest, AFrequencyRangeTheModelDoesNotOfferReadsWithoutABoxAndShowsInTheTooltip) {
    vups::VupsProfile profile = Profile("zc-dk");
    profile.model = "VX1500";
    profile.values["FS"] = "1";
    Open(profile);
    auto* combo = Combo(1096);
    EXPECT_EQ(Entries(combo), QStringList{"Normal Range"});
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(Edit(1085)->text(), "");
    const QString note = "The UPS holds 1, which this model's list does not offer";
    EXPECT_EQ(Edit(1085)->toolTip(), note);
    EXPECT_TRUE(notifier.messages.empty()) << Errors();

    // Nothing chosen: nothing written, and the read after the save is as quiet.
    EXPECT_EQ(Save(), Commands{});
    EXPECT_TRUE(notifier.messages.empty()) << Errors();
    EXPECT_EQ(Edit(1085)->toolTip(), note);

    combo->setCurrentIndex(0);
    EXPECT_EQ(Save(), Commands{"FS0"});
    EXPECT_EQ(Edit(1085)->text(), "Normal");
    EXPECT_EQ(Edit(1085)->toolTip(), "");
    EXPECT_TRUE(notifier.messages.empty()) << Errors();
}

TEST_F(InOutPageTest, AModelWithoutFrequencyRangesGetsAnEmptyComboboxAndWritesTheOtherRows) {
    Connect(Profile("kt-pm"));
    model->AddCache("FSRangeInfo", "00000000 00000000 00000000 00000000 *00", CACHE_FIXED);
    Show();
    auto* combo = Combo(1096);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(Edit(1085)->text(), "");
    EXPECT_TRUE(notifier.messages.empty()) << Errors();

    Edit(1101)->setText("4");
    EXPECT_EQ(Save(), Commands{"MLT04"});
}

TEST_F(InOutPageTest, ThePlugStartsAt20AAndTheOtherRowsFollowTheUps) {
    EXPECT_EQ(Combo(1030)->currentText(), "20A");
    EXPECT_EQ(Combo(1031)->currentText(), "UPS Shutdown");

    Open("kt-pm");  // PLG 15, MLT 01
    EXPECT_EQ(Combo(1030)->currentText(), "15A");
    EXPECT_EQ(Edit(1094)->text(), "15A");
    EXPECT_EQ(Edit(1100)->text(), "1 sec.");
    EXPECT_EQ(Edit(1101)->text(), "1");

    Combo(1030)->setCurrentIndex(3);
    EXPECT_EQ(Save(), Commands{"PLG99"});
}

}  // namespace
}  // namespace varnel
