// The binder kinds against the items of a virtual UPS's model, with fake controls.

#include <gtest/gtest.h>

#include "binders/hfs_builders.h"
#include "items/function_set.h"
#include "link/link_result.h"
#include "tests/binders/binder_fixture.h"

namespace varnel {
namespace {

using test::BinderTest;

// Gives a test the binder's concrete kind, so it can call methods only that kind has. It throws
// rather than returning null, so a builder of the wrong kind fails the test with a clear message
// instead of crashing on a null pointer.
template <typename Kind>
Kind* As(const std::unique_ptr<CHFSBase>& binder) {
    auto* kind = dynamic_cast<Kind*>(binder.get());
    if (!kind) throw std::logic_error("binder of another kind");
    return kind;
}

TEST_F(BinderTest, CheckBoxFollowsTheValueAndTheInvertFlag) {
    Connect("zc-4dk");  // "CSfCSn" is "1", "Enabled"
    struct Case {
        bool invert;
        const char* text;
        bool checked;
    } cases[] = {{false, "1", true}, {false, "0", false}, {true, "1", false}, {true, "0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.invert ? " inverted" : ""));
        FakeRow<1> row;
        // Starts each box in the opposite state, so the check below proves that SetUIValue moved
        // it.
        row[0].checked = !c.checked;
        CString shown;
        CHFSCheckBuilder builder("CSfCSn", std::make_unique<CThruString>(&shown), row.List(),
                                 c.invert);
        auto binder = builder.Create();
        binder->SetUIValue(c.text);
        EXPECT_EQ(row[0].checked, c.checked);
        // Reading back goes through the same invert flag, so the text that was set comes back
        // unchanged.
        EXPECT_EQ(binder->GetUIValue(), c.text);
    }

    FakeRow<1> row;
    CString shown;
    CHFSCheckBuilder builder("CSfCSn", std::make_unique<CThruString>(&shown), row.List(), false);
    auto binder = builder.Create();
    // With false the box is left unchecked even though the value is "1", but the display text is
    // still filled in; only true also sets the input control.
    binder->UIfromFS(false);
    EXPECT_FALSE(row[0].checked);
    EXPECT_EQ(shown, "Enabled");  // the list text of the value
    binder->UIfromFS(true);
    EXPECT_TRUE(row[0].checked);
    // Unchecking the box and handing it to the item writes "0" and marks the item as changed,
    // ready to be sent.
    row[0].checked = false;
    binder->FSfromUI();
    EXPECT_EQ(Item("CSfCSn").GetValue(), "0");
    EXPECT_TRUE(Item("CSfCSn").IsChanged());
}

TEST_F(BinderTest, ListRowMovesTheRadioIndexAndShowsTheListText) {
    Connect("zc-4dk");  // "SS" is "1", "Normal"
    FakeRow<3> radios;
    CString shown;
    int index = -1;
    // The bias of 1 turns value "1" into index 0 and index 2 into value "3", as the checks below
    // trace.
    CHFSBuilderDDXTemplate<CHFSNumList<int>> builder(
        "SS", std::make_unique<CThruString>(&shown), radios.List(),
        std::make_unique<CThruBiasInt>(&index, "%d", 1));
    auto binder = builder.Create();
    binder->UIfromFS(true);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(shown, "Normal");

    index = 2;
    EXPECT_TRUE(binder->IsValid());
    binder->FSfromUI();
    EXPECT_EQ(Item("SS").GetValue(), "3");
    EXPECT_TRUE(Item("SS").IsChanged());
    index = 5;
    // Index 5 becomes "6" through the bias, which the item's rule refuses, so IsValid fails
    // without writing anything.
    EXPECT_FALSE(binder->IsValid());  // "6" is no sensitivity

    // A value outside the converter's list reaches the caller as the code 1.
    CHFSBuilderDDXTemplate<CHFSNumList<int>> narrow(
        "BST", std::make_unique<CThruString>(&shown), radios.List(),
        std::make_unique<CThruListInt>(&index, "01;05"));
    auto failing = narrow.Create();
    try {
        failing->UIfromFS(true);
        // Without this line, a missing throw would let the test pass silently.
        ADD_FAILURE() << "no error";
    } catch (ErrorCode code) {
        EXPECT_EQ(code, kValueNotInList);
    }

    // A list row bound to an item without a list shows nothing.
    shown = "old";
    index = 7;
    CHFSBuilderDDXTemplate<CHFSNumList<int>> plain(
        "RBD", std::make_unique<CThruString>(&shown), radios.List(),
        std::make_unique<CThruBiasInt>(&index, "%03d", 0));
    plain.Create()->UIfromFS(true);
    EXPECT_EQ(shown, "");
    // Neither the display text nor the input is taken from such an item, so the index keeps its
    // sentinel 7.
    EXPECT_EQ(index, 7);
}

TEST_F(BinderTest, NumericRowShowsTheValueInItsFormat) {
    Connect("zc-4dk");  // "BLD" is "030"
    FakeRow<2> edit;
    CString shown;
    int level = 0;
    CHFSBuilderDDXTemplate<CHFSNumeric<int>> builder(
        "BLD", std::make_unique<CThruNumericFormatString>(&shown, "%d%%"), edit.List(),
        std::make_unique<CThruBiasInt>(&level, "%03d", 0));
    auto binder = builder.Create();
    binder->UIfromFS(true);
    EXPECT_EQ(level, 30);
    EXPECT_EQ(shown, "30%");
    level = 45;
    binder->FSfromUI();
    EXPECT_EQ(Item("BLD").GetValue(), "045");
}

TEST_F(BinderTest, MemoDropsTheFillingBlanksAndTakesValidFileValues) {
    Connect("zc-4dk");  // "MemRMemW" is "Server room A" padded to 20
    FakeRow<1> edit;
    CString shown, memo;
    CHFSMemoBuilder builder("MemRMemW", std::make_unique<CThruString>(&shown), edit.List(), memo);
    auto binder = builder.Create();
    binder->UIfromFS(true);
    EXPECT_EQ(memo, "Server room A");
    // Only the input loses the filling blanks; the current-value box keeps the raw 20-character
    // value.
    EXPECT_EQ(shown, "Server room A       ");

    memo = "Rack 1";
    EXPECT_TRUE(binder->IsValid());
    binder->FSfromUI();
    EXPECT_EQ(Item("MemRMemW").GetValue(), "Rack 1              ");  // as the UPS will hold it
    memo = "Rack~1";
    // The item's rule refuses the "~", so this input is reported invalid.
    EXPECT_FALSE(binder->IsValid());

    shown = "kept";
    Item("MemRMemW").SetFileValue("Spare");
    binder->UIfromFile();
    EXPECT_EQ(memo, "Spare");
    EXPECT_EQ(shown, "kept");  // the current-value box is not touched
    Item("MemRMemW").SetFileValue("Sp~re");
    binder->UIfromFile();
    // A file value the item refuses is skipped, and the memo keeps the value it took before.
    EXPECT_EQ(memo, "Spare");
}

TEST_F(BinderTest, DateRowAtNoDateIsNeitherValidatedNorWritten) {
    Connect("zc-4dk");  // "UIRUIW" is "20240115"
    FakeRow<1> picker;
    CString shown;
    COleDateTime date;
    CHFSDateBuilder builder("UIRUIW", std::make_unique<CThruDateString>(&shown), picker.List(),
                            date);
    auto binder = builder.Create();
    binder->UIfromFS(true);
    EXPECT_EQ(date, COleDateTime(2024, 1, 15));
    EXPECT_EQ(shown, "2024-01-15");

    CFunctionSet& item = Item("UIRUIW");
    // These are a cleared date, 29 February of the non-leap year 2023, and a year before 1900.
    // Each must leave the item's value and changed flag as they were.
    for (const COleDateTime& none :
         {COleDateTime::Cleared(), COleDateTime(2023, 2, 29), COleDateTime(1899, 1, 1)}) {
        date = none;
        EXPECT_TRUE(binder->IsValid());  // the item's rule rejects "00000000"
        binder->FSfromUI();
        EXPECT_EQ(item.GetValue(), "20240115");
        EXPECT_FALSE(item.IsChanged());
    }
    // 2024 is a leap year, so this date is written as "20240229".
    date = COleDateTime(2024, 2, 29);
    EXPECT_TRUE(binder->IsValid());
    binder->FSfromUI();
    EXPECT_EQ(item.GetValue(), "20240229");
    EXPECT_TRUE(item.IsChanged());
}

TEST_F(BinderTest, FourCheckBoxesFollowTheirCharacters) {
    Connect("zc-4dk");  // "LDC" is supported
    FakeRow<4> boxes;
    CString shown;
    CHFS4CheckBuilder builder("LDC", std::make_unique<CThruString>(&shown), boxes.List());
    auto binder = builder.Create();
    binder->SetUIValue("0101");
    // Each character sets one box in order.
    EXPECT_EQ(boxes.Checked(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(binder->GetUIValue(), "0101");
    binder->SetUIValue("1");
    // A shorter value sets the boxes it covers and clears the rest.
    EXPECT_EQ(boxes.Checked(), (std::vector<bool>{true, false, false, false}));

    // The same boxes are kept across the reconnect, so their earlier state shows that the
    // unsupported row leaves them alone.
    Connect("gd-jp");  // no contact logic
    CHFS4CheckBuilder unsupported("LDC", std::make_unique<CThruString>(&shown), boxes.List());
    unsupported.Create()->SetUIValue("0000");
    EXPECT_EQ(boxes.Checked(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(BinderTest, BuDelayEditsWithoutThePadding) {
    Connect("zc-4dk");
    FakeRow<2> edit;
    CString shown, text;
    CHFSDBUBuilder builder("DBU", std::make_unique<CThruTenfoldString>(&shown, "%s sec."),
                           edit.List(), text);
    auto binder = builder.Create();
    struct Shown {
        const char* value;
        const char* edit;
    } shownCases[] = {{"005", "5"},   {"050", "50"}, {"123", "123"},
                      {"0.5", "0.5"}, {"000", "0"},  {"0", ""}};
    for (const auto& c : shownCases) {
        binder->SetUIValue(c.value);
        EXPECT_EQ(text, c.edit) << c.value;
    }
    struct Typed {
        const char* edit;
        const char* value;
    } typedCases[] = {{"7", "007"}, {"12", "012"}, {"", "000"}, {"1234", "234"}, {"0.5", "0.5"}};
    for (const auto& c : typedCases) {
        text = c.edit;
        EXPECT_EQ(binder->GetUIValue(), c.value) << c.edit;
    }
}

TEST_F(BinderTest, RowsOfItemsThatCannotBeWrittenStayDisabled) {
    Connect("zc-4dk");
    struct Case {
        const char* key;
        bool enabled;
    } cases[] = {{"CSfCSn", true}, {"OAD", false} /* readable only */, {"NOPE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        FakeRow<2> row;
        CString shown;
        CHFSBuilder builder(c.key, std::make_unique<CThruString>(&shown), row.List());
        auto binder = builder.Create();
        binder->Enable(true);
        // A row is enabled only for an item that can be written. A read-only item ("OAD") and a
        // key with no item both stay disabled.
        EXPECT_EQ(row.Enabled(), (std::vector<bool>{c.enabled, c.enabled}));
        binder->Enable(false);
        // Disabling turns off every control whatever the item allows.
        EXPECT_EQ(row.Enabled(), (std::vector<bool>{false, false}));
    }
    CString shown;
    FakeRow<1> row;
    CHFSBuilder readOnly("OAD", std::make_unique<CThruString>(&shown), row.List());
    // Handing input to a read-only item leaves its value and its changed flag untouched.
    readOnly.Create()->FSfromUI();
    EXPECT_EQ(Item("OAD").GetValue(), "00");
    EXPECT_FALSE(Item("OAD").IsChanged());

    CHFSBuilder unbound("NOPE", std::make_unique<CThruString>(&shown), row.List());
    // A row with no item has nothing to check, so it counts as valid.
    EXPECT_TRUE(unbound.Create()->IsValid());

    Connect("gd-jp");  // no cold start
    shown = "old";
    CHFSCheckBuilder unsupported("CSfCSn", std::make_unique<CThruString>(&shown), row.List(),
                                 false);
    auto binder = unsupported.Create();
    binder->Enable(true);
    binder->UIfromFS(true);
    // On a model without the item, the row stays disabled despite Enable(true), its display is
    // cleared, and it still validates.
    EXPECT_FALSE(row[0].enabled);
    EXPECT_EQ(shown, "");
    EXPECT_TRUE(binder->IsValid());
}

TEST_F(BinderTest, FileValueReachesTheInputOnlyWhenSavableAndValid) {
    Connect("zc-4dk");
    struct Case {
        const char* key;
        const char* fileValue;
        int expected;
    } cases[] = {
        {"RBD", "045", 45},
        {"RBD", "4500", -1},           // the item rejects it
        {"BLACRBLACW", "000100", -1},  // never savable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.fileValue);
        FakeRow<2> edit;
        CString shown = "kept";
        int number = -1;
        CHFSBuilderDDXTemplate<CHFSNumeric<int>> builder(
            c.key, std::make_unique<CThruString>(&shown), edit.List(),
            std::make_unique<CThruBiasInt>(&number, "%03d", 0));
        auto binder = builder.Create();
        Item(c.key).SetFileValue(c.fileValue);
        binder->UIfromFile();
        EXPECT_EQ(number, c.expected);
        EXPECT_EQ(shown, "kept");
    }
}

TEST_F(BinderTest, ClockButtonWritesThePcTimeNow) {
    Connect("zc-4dk");
    // A fixed wall clock makes the command text below independent of the real PC time.
    FixedWallClock wall({2013, 10, 6, 13, 51, 40, 0, 0});  // a Sunday
    ScopedWallClock scopedWall(&wall);
    FakeRow<1> button;
    CString shown;
    CHFSBuilderTemplate<CHFSRTCCmd> builder("RRTCWR", std::make_unique<CThruRTCString>(&shown),
                                            button.List());
    auto binder = builder.Create();
    binder->Enable(true);
    EXPECT_TRUE(button[0].enabled);
    EXPECT_EQ(binder->GetUIValue(), "");
    // This cast is sound because Connect installed a VirtualUpsConnection as the current
    // connection; its "sent" field records every command.
    auto& link = static_cast<vups::VirtualUpsConnection&>(*theConnection);
    // Clearing the log drops the reads made by Connect, so only SetClock's command is compared.
    link.sent.clear();
    As<CHFSRTCCmd>(binder)->SetClock();
    EXPECT_EQ(link.sent, std::vector<std::string>{"WR1371006135140"});

    // With its write commands refused, SetClock must throw kRefused instead of passing the refusal
    // over.
    ups->SetNakCommands({"WR*"});
    try {
        As<CHFSRTCCmd>(binder)->SetClock();
        ADD_FAILURE() << "no error";
    } catch (ErrorCode code) {
        EXPECT_EQ(code, kRefused);
    }

    // The log button row has no input either; it is usable when the log can be deleted.
    CHFSBuilderTemplate<CHFSCmd> log("DLOG", std::make_unique<CThruString>(&shown), button.List());
    auto logBinder = log.Create();
    logBinder->Enable(true);
    EXPECT_TRUE(button[0].enabled);
    logBinder->UIfromFS(true);
    EXPECT_EQ(shown, "3 items");
}

TEST_F(BinderTest, FocusGoesToTheFirstControl) {
    Connect("zc-4dk");
    FakeRow<3> radios;
    CString shown;
    CHFSBuilder builder("SS", std::make_unique<CThruString>(&shown), radios.List());
    // Focus goes only to the first control of the row.
    builder.Create()->SetFocus();
    EXPECT_EQ(radios[0].focusCount, 1);
    EXPECT_EQ(radios[1].focusCount + radios[2].focusCount, 0);
}

TEST_F(BinderTest, ControlListEndsAtTheFirstNullAndKindsCheckTheirControls) {
    Connect("zc-4dk");
    FakeRow<3> row;
    CString shown;
    CHFSBuilder builder("SS", std::make_unique<CThruString>(&shown), {&row[0], nullptr, &row[2]});
    auto binder = builder.Create();
    // The list is cut at the null, so row[2] never joins the binder, and Enable(false) does not
    // reach it.
    EXPECT_EQ(binder->GetControls().size(), 1u);
    binder->Enable(false);
    EXPECT_TRUE(row[2].enabled);

    CHFS4CheckBuilder shortRow("LDC", std::make_unique<CThruString>(&shown), row.List());
    // Create checks the control count: the four-box kind refuses a row of three, and the check
    // kind refuses an empty list.
    EXPECT_THROW(shortRow.Create(), std::invalid_argument);
    CHFSCheckBuilder noBox("CSfCSn", std::make_unique<CThruString>(&shown), {}, false);
    EXPECT_THROW(noBox.Create(), std::invalid_argument);
}

}  // namespace
}  // namespace varnel
