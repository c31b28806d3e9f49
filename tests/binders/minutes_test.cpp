// The Disable / Seconds / Minutes rows in both code lengths.

#include <gtest/gtest.h>

#include "binders/hfs_builders.h"
#include "items/function_set.h"
#include "tests/binders/binder_fixture.h"

namespace varnel {
namespace {

// Builds a Disable/Seconds/Minutes time row through CHFSMinutesBuilder over seven fake controls
// and checks it against the fixture's mode, seconds and minutes variables, which the binder both
// reads and writes. Row makes a fresh binder for a key and code length and keeps a typed pointer
// to it for Normalize. The tests cover turning the variables into a setting code and back,
// bringing typed edits into range, which controls each chosen unit enables, showing and clearing
// an item's value, and where focus lands.
class MinutesTest : public test::BinderTest {
protected:
    // The row of a key over this fixture's variables and controls (Disable, Seconds, Minutes,
    // seconds edit and spin, minutes edit and spin).
    std::unique_ptr<CHFSBase> Row(const char* key, bool fourDigits) {
        // The builder takes the fixture's variables themselves, so a later Set changes what the
        // binder reads, and the binder's reads land back in these fields.
        CHFSMinutesBuilder builder(
            key, std::make_unique<CThruMinutesString>(&shown, "Invalid", "Unkown"), row.List(),
            mode, seconds, minutes, fourDigits);
        auto binder = builder.Create();
        // minutesRow does not own the row: it points into the binder Row returns and is only good
        // while that binder lives, which is why each test calls Row again after every Connect.
        minutesRow = dynamic_cast<CHFSMinutes*>(binder.get());
        return binder;
    }
    // The comma operator assigns all three in order, the same as three statements.
    void Set(int m, int s, int n) { mode = m, seconds = s, minutes = n; }

    FakeRow<7> row;
    CString shown;
    // These starting values, mode 0 with 1 second and 1 minute, are also what ClearView puts back,
    // as ShowingAndClearing checks.
    int mode = 0, seconds = 1, minutes = 1;
    CHFSMinutes* minutesRow = nullptr;
};

struct Code {
    int mode, seconds, minutes;
    const char* code;
};

TEST_F(MinutesTest, CodesBothWays) {
    Connect("zc-4dk");  // "OBD" takes two-character codes, "BUT" four-character ones
    struct Form {
        const char* key;
        bool fourDigits;
        std::vector<Code> made;  // the variables -> the code
        // Each read starts from mode 2, 33 s and 44 min, so a code the row does not accept, such
        // as "123" for the two-character form, leaves all three as they were.
        std::vector<Code> read;  // the code -> the variables, from mode 2, 33 s, 44 min
    } forms[] = {
        {"OBD",
         false,
         {{1, 7, 1, ":7"},
          {1, 9, 1, ":9"},
          {1, 10, 1, ".2"},
          {1, 12, 1, ".2"},
          {1, 54, 1, ".9"},
          {2, 1, 5, "05"},
          {0, 7, 5, "00"}},
         {{0, 33, 44, ".0"},
          {0, 33, 44, ":0"},
          {0, 33, 44, "00"},
          {1, 30, 44, ".5"},
          {1, 7, 44, ":7"},
          {2, 33, 5, "05"},
          {2, 33, 44, "123"} /* kept */,
          {2, 33, 44, ""} /* kept */}},
        {"BUT",
         true,
         {{1, 12, 1, ":012"}, {2, 1, 120, "0120"}, {0, 12, 120, "0000"}},
         {{1, 60, 44, ".010"},
          {1, 120, 44, ":120"},
          {0, 33, 44, ":000"},
          {0, 33, 44, "0000"},
          {2, 33, 120, "0120"},
          {2, 33, 44, "120"} /* kept */,
          {2, 33, 44, "00"} /* kept */}},
    };
    // Each form builds its own row, so the code length is fixed per binder and never switched on a
    // live one.
    for (const auto& form : forms) {
        auto binder = Row(form.key, form.fourDigits);
        for (const auto& c : form.made) {
            Set(c.mode, c.seconds, c.minutes);
            EXPECT_EQ(binder->GetUIValue(), c.code)
                << c.mode << " " << c.seconds << " " << c.minutes;
        }
        // The variables are reset before every read; otherwise a kept case would only repeat the
        // previous case's result and prove nothing.
        for (const auto& c : form.read) {
            Set(2, 33, 44);
            binder->SetUIValue(c.code);
            EXPECT_EQ(mode, c.mode) << c.code;
            EXPECT_EQ(seconds, c.seconds) << c.code;
            EXPECT_EQ(minutes, c.minutes) << c.code;
        }
    }

    // FSfromUI stores the made code in the item itself: 10 seconds, like 12 in the table above, is
    // stored as ".2".
    auto binder = Row("OBD", false);
    Set(1, 10, 1);
    binder->FSfromUI();
    EXPECT_EQ(Item("OBD").GetValue(), ".2");
}

TEST_F(MinutesTest, NormalizingBringsTheEditsIntoRange) {
    Connect("zc-4dk");
    struct Case {
        bool fourDigits;
        const char *secondsEdit, *minutesEdit, *seconds, *minutes;
    } cases[] = {
        {false, "55", "45", "54", "30"},  {false, "10", "0", "12", "1"},
        {false, "0", "", "1", "1"},       {false, "", "abc", "1", "1"},
        {false, "9", " 5 ", "9", "5"},    {false, "13", "30", "18", "30"},
        {false, "-4", "3x", "1", "1"},    {true, "1000", "10000", "999", "9999"},
        {true, "10", "120", "10", "120"}, {true, "0", "0", "1", "1"},
    };
    // Each case traced from the table: "55" seconds becomes "54", "13" becomes "18", "1000" in the
    // four-digit form becomes "999", and an empty, negative or non-numeric edit becomes "1".
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.secondsEdit) + " / " + c.minutesEdit);
        auto binder = Row(c.fourDigits ? "BUT" : "OBD", c.fourDigits);
        row[CHFSMinutes::kSecondsEdit].text = c.secondsEdit;
        row[CHFSMinutes::kMinutesEdit].text = c.minutesEdit;
        minutesRow->Normalize();
        EXPECT_EQ(row[CHFSMinutes::kSecondsEdit].text, c.seconds);
        EXPECT_EQ(row[CHFSMinutes::kMinutesEdit].text, c.minutes);
    }

    // The result is the item's judgement of the input.
    auto binder = Row("OBD", false);
    // Normalize's result is whether the item accepts the code the variables make: 7 seconds is
    // accepted, while 60 seconds makes ".10", which this item refuses.
    Set(1, 7, 1);
    EXPECT_TRUE(minutesRow->Normalize());
    Set(1, 60, 1);  // ".10"
    EXPECT_FALSE(minutesRow->Normalize());

    // On this profile "OBD" is not supported, as the enable table below also shows, so Normalize
    // leaves "55" as typed and returns true.
    Connect("gd-jp");  // no outlet B
    binder = Row("OBD", false);
    row[CHFSMinutes::kSecondsEdit].text = "55";
    EXPECT_TRUE(minutesRow->Normalize());
    EXPECT_EQ(row[CHFSMinutes::kSecondsEdit].text, "55");
}

TEST_F(MinutesTest, OnlyTheChosenUnitIsEnabled) {
    using Enabled = std::vector<bool>;
    struct Case {
        const char* profile;
        const char* key;
        int mode;
        bool flag;
        Enabled enabled;
    } cases[] = {
        {"zc-4dk", "OBD", 0, true, {1, 1, 1, 0, 0, 0, 0}},
        {"zc-4dk", "OBD", 1, true, {1, 1, 1, 1, 1, 0, 0}},
        {"zc-4dk", "OBD", 2, true, {1, 1, 1, 0, 0, 1, 1}},
        {"zc-4dk", "OBD", 2, false, {0, 0, 0, 0, 0, 0, 0}},
        {"zc-4dk", "OAD", 1, true, {0, 0, 0, 0, 0, 0, 0}},  // readable only
        // This model's backup time has no seconds unit ("NoSupport").
        {"gd-jp", "BUT", 2, true, {1, 0, 1, 0, 0, 1, 1}},
        {"gd-jp", "BUT", 1, true, {1, 0, 1, 1, 1, 0, 0}},
        {"gd-jp", "OBD", 2, true, {0, 0, 0, 0, 0, 0, 0}},  // not supported
    };
    // The expected flags follow the controls' order: Disable, Seconds and Minutes radios, then
    // seconds edit and spin, then minutes edit and spin.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.key + " mode " + std::to_string(c.mode));
        Connect(c.profile);
        auto binder = Row(c.key, std::string(c.key) == "BUT");
        // The mode is set before Enable because enabling decides per unit from the mode the
        // variable already holds.
        mode = c.mode;
        binder->Enable(c.flag);
        EXPECT_EQ(row.Enabled(), c.enabled);
    }
}

TEST_F(MinutesTest, ShowingAndClearing) {
    Connect("zc-4dk");  // "OBD" is "00"
    auto binder = Row("OBD", false);
    Set(2, 33, 44);
    // The item's value here is "00", which reads back as mode 0 and is shown as "Invalid", leaving
    // only the three radios enabled.
    binder->UIfromFS(true);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(shown, "Invalid");
    EXPECT_EQ(row.Enabled(), (std::vector<bool>{1, 1, 1, 0, 0, 0, 0}));

    CFunctionSet& item = Item("OBD");
    item.SetValue(":7");
    binder->UIfromFS(true);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(seconds, 7);
    EXPECT_EQ(shown, "7 sec.");
    item.SetValue("05");
    // A refresh with false updates only the value box: the mode stays at seconds even though the
    // item now holds a minutes code.
    binder->UIfromFS(false);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(shown, "5 min.");
    item.SetValue("");  // a supported item's empty value is still shown
    binder->UIfromFS(true);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(shown, "Unkown");

    Set(2, 33, 44);
    // ClearView resets the variables to mode 0, 1 s and 1 min but does not touch the value box's
    // text.
    binder->ClearView();
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(seconds, 1);
    EXPECT_EQ(minutes, 1);
    EXPECT_EQ(shown, "Unkown");  // the box keeps its text
    EXPECT_EQ(row.Enabled(), (std::vector<bool>{1, 1, 1, 0, 0, 0, 0}));

    // With the key unsupported on this profile, the box is left empty rather than showing
    // "Unkown".
    Connect("gd-jp");
    Row("OBD", false)->UIfromFS(true);
    EXPECT_EQ(shown, "");
}

TEST_F(MinutesTest, FocusGoesToTheChosenUnit) {
    Connect("zc-4dk");
    auto binder = Row("OBD", false);
    const size_t focused[] = {CHFSMinutes::kDisableRadio, CHFSMinutes::kSecondsEdit,
                              CHFSMinutes::kMinutesEdit};
    // Focus counts are zeroed before each mode so that one call of SetFocus must land exactly once
    // on that mode's control.
    for (int m = 0; m < 3; ++m) {
        for (auto& control : row.controls) control.focusCount = 0;
        mode = m;
        binder->SetFocus();
        EXPECT_EQ(row[focused[m]].focusCount, 1) << m;
    }
}

}  // namespace
}  // namespace varnel
