// The audible-alarm row over its two items.

#include <gtest/gtest.h>

#include "binders/hfs_builders.h"
#include "items/function_set.h"
#include "tests/binders/binder_fixture.h"

namespace varnel {
namespace {

const char* kAlarmTable = "00,ON;01,OFF on Backup;10,Always OFF;11,Always OFF";

class BuzzerTest : public test::BinderTest {
protected:
    // The row made as the Basic page makes it, after the model's items are in place.
    std::unique_ptr<CHFSBase> Row() {
        CHFSBuzzerBuilder builder("BsBa", std::make_unique<CThruTableString>(&shown, kAlarmTable),
                                  radios.List(), "BfBn", index);
        auto binder = builder.Create();
        buzzer = dynamic_cast<CHFSBuzzer*>(binder.get());
        return binder;
    }

    FakeRow<3> radios;
    CString shown;
    int index = -1;
    CHFSBuzzer* buzzer = nullptr;
};

TEST_F(BuzzerTest, CodeToRadioAndBack) {
    Connect("zc-4dk");
    auto binder = Row();
    EXPECT_EQ(buzzer->GetSecondFS(), &Item("BfBn"));
    struct Case {
        const char* code;
        int index;
    } cases[] = {{"00", 0}, {"01", 1}, {"10", 2}, {"11", 2}};
    for (const auto& c : cases) {
        binder->SetUIValue(c.code);
        EXPECT_EQ(index, c.index) << c.code;
    }

    struct Made {
        int index;
        const char* bfbn;
        const char* code;
    } made[] = {{0, "1", "00"}, {1, "0", "01"}, {2, "1", "11"}, {2, "0", "10"}};
    for (const auto& c : made) {
        Item("BfBn").SetValue(c.bfbn);
        index = c.index;
        EXPECT_EQ(binder->GetUIValue(), c.code) << c.index << " " << c.bfbn;
    }

    // OFF at Anytime keeps the alarm-on-backup setting as it is.
    Item("BsBa").SetValue("0");
    Item("BfBn").SetValue("1");
    index = 2;
    binder->FSfromUI();
    EXPECT_EQ(Item("BsBa").GetValue(), "1");
    EXPECT_EQ(Item("BfBn").GetValue(), "1");
    index = 0;
    binder->FSfromUI();
    EXPECT_EQ(Item("BsBa").GetValue(), "0");
    EXPECT_EQ(Item("BfBn").GetValue(), "0");
}

TEST_F(BuzzerTest, ShowsTheJoinedCodeOfBothItems) {
    Connect("zc-4dk");
    Item("BsBa").SetValue("0");
    Item("BfBn").SetValue("1");
    auto binder = Row();
    binder->UIfromFS(true);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(shown, "OFF on Backup");
    EXPECT_EQ(buzzer->GetCurrentCode(), "01");

    Item("BsBa").SetValue("1");
    binder->UIfromFS(false);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(shown, "Always OFF");

    // The file code takes the file values of the savable items.
    Item("BsBa").SetFileValue("0");
    Item("BfBn").SetFileValue("0");
    EXPECT_EQ(buzzer->GetFileCode(), "00");
    binder->UIfromFile();
    EXPECT_EQ(index, 0);
    EXPECT_EQ(shown, "Always OFF");

    // Without the alarm stop item the row shows nothing.
    Install("BsBa", false, false, "");
    auto without = Row();
    without->UIfromFS(true);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(buzzer->GetCurrentCode(), "01");  // "0" for the missing one
}

TEST_F(BuzzerTest, RadiosEnabledByWhatTheTwoItemsAllow) {
    Connect("zc-4dk");
    using Enabled = std::vector<bool>;
    struct Case {
        bool a;  // the alarm stop item is supported and writable
        bool b;  // the alarm-on-backup item is supported and writable
        const char* bfbn;
        Enabled enabled;  // ON, OFF at Battery Mode, OFF at Anytime
    } cases[] = {
        {true, true, "0", {1, 1, 1}},  {true, true, "1", {1, 1, 1}},
        {true, false, "0", {1, 0, 1}}, {true, false, "1", {0, 1, 1}},
        {false, true, "0", {1, 1, 0}}, {false, false, "1", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a ? "A " : "") + (c.b ? "B " : "") + "V=" + c.bfbn);
        Install("BsBa", true, c.a, "0");
        Install("BfBn", true, c.b, c.bfbn);  // readable either way, so its value counts
        auto binder = Row();
        binder->Enable(true);
        EXPECT_EQ(radios.Enabled(), c.enabled);
        binder->Enable(false);
        EXPECT_EQ(radios.Enabled(), (Enabled{0, 0, 0}));
    }
}

TEST_F(BuzzerTest, ValidatesWithTheFirstSupportedItem) {
    Connect("zc-4dk");
    Install("BsBa", true, true, "0", "0");  // accepts only "0"
    Install("BfBn", true, true, "0", "1");  // accepts only "1"
    auto binder = Row();
    index = 0;  // "00"
    EXPECT_TRUE(binder->IsValid());
    index = 2;  // "10"
    EXPECT_FALSE(binder->IsValid());

    Install("BsBa", false, false, "");
    binder = Row();
    index = 1;  // "01"
    EXPECT_TRUE(binder->IsValid());
    index = 0;
    EXPECT_FALSE(binder->IsValid());

    Install("BfBn", false, false, "");
    binder = Row();
    EXPECT_TRUE(binder->IsValid());
}

}  // namespace
}  // namespace varnel
