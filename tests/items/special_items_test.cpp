/*
 * Tests the item types with behaviour of their own, each built from a definition through
 * MakeBuilder. It covers the list type's display text, and the memo's padding to 20 characters,
 * its two-part write and its comparison. It also covers the clock's status text against a fixed
 * wall clock. The ModelTest fixture's scripted connection answers each command text and records
 * what was sent. The clock cases also install a FixedWallClock through ScopedWallClock and set the
 * language with ScopedLanguage, so the status is worked out against a known time and worded in a
 * known language.
 */
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/notifier.h"
#include "definitions/fs_builder.h"
#include "items/fs_clock.h"
#include "items/fs_list_state.h"
#include "items/fs_memo.h"
#include "model/ups_model.h"
#include "resources/strings/strings.h"
#include "tests/support/core_fixture.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/scripted_connection.h"

namespace varnel {
namespace {

std::unique_ptr<CFunctionSet> Build(CUPSModel* model, const char* key, const char* type,
                                    const char* read, const char* write) {
    _FS_DEF d;
    d.key = key;
    d.typeText = type;
    d.readDefinition = read;
    d.writeDefinition = write;
    return MakeBuilder(d)->CreateItem(model);
}

using SpecialItemsTest = test::ModelTest;

// The type text lists value,text pairs after LIST. The display text is the text of the last pair
// whose value equals the item's value, and it is empty when nothing matches or no value has been
// set.
TEST_F(SpecialItemsTest, ListStateDisplayTexts) {
    struct Case {
        const char* type;
        const char* value;
        const char* text;
    } cases[] = {
        {"LIST;0,ON;1,OFF", "1", "OFF"},
        {"LIST;0,ON;1,OFF", "2", ""},
        {"LIST;0,ON;1,OFF", "", ""},
        {"LIST;1,BU;2,BL;1,TR", "1", "TR"},       // a later pair of the same value wins
        {"LIST;00,10ms;01,1秒;05,5秒", "0", ""},  // values compare as texts
        {"LIST;00,10ms;01,1秒;05,5秒", "01", "1秒"},
    };
    for (const auto& c : cases) {
        auto item = Build(&model, "K", c.type, "", "");
        auto* list = dynamic_cast<CFSListState*>(item.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetValueText(), "") << "before any value";
        list->SetValue(c.value);
        EXPECT_EQ(list->GetValueText(), c.text) << c.type << " / " << c.value;
    }
}

TEST_F(SpecialItemsTest, MemoIsPaddedToTwentyAndWrittenInTwoHalves) {
    // The memo is padded with blanks to 20 characters and sent as two halves of ten, the first
    // after MemW1 and the second after MemW2. The padded text also becomes the value.
    conn->Answer("MemW1HELLO     ", "OK").Answer("MemW2          ", "OK");
    auto memo = Build(&model, "MemRMemW", "MEMO", "", "CONST;1|MEMOWRITER");
    memo->SetValue("HELLO");
    memo->Write();
    EXPECT_EQ(conn->sent, (std::vector<std::string>{"MemW1HELLO     ", "MemW2          "}));
    EXPECT_EQ(memo->GetValue(), "HELLO" + std::string(15, ' '));

    conn->sent.clear();
    conn->Answer("MemW1ABCDEFGHIJ", "OK").Answer("MemW2KLMNOPQRST", "OK");
    memo->SetValue("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters: only 20 are kept
    memo->Write();
    // Characters past the twentieth are dropped before splitting, so UVWXY is never sent.
    EXPECT_EQ(conn->sent, (std::vector<std::string>{"MemW1ABCDEFGHIJ", "MemW2KLMNOPQRST"}));
    EXPECT_EQ(memo->GetValue(), "ABCDEFGHIJKLMNOPQRST");
}

// A refused first half throws and the second half is never sent. The value had already been padded
// before the write began.
TEST_F(SpecialItemsTest, MemoFirstHalfRefusedStopsTheSecond) {
    conn->Answer("MemW1HELLO     ", "NAK");
    auto memo = Build(&model, "MemRMemW", "MEMO", "", "CONST;1|MEMOWRITER");
    memo->SetValue("HELLO");
    EXPECT_THROW(memo->Write(), ErrorCode);
    EXPECT_EQ(conn->sent.size(), 1u);
    EXPECT_EQ(memo->GetValue().size(), 20u);  // padded before the failure
}

// Only a read timeout is swallowed: the value becomes empty and unknown, while the changed flag
// raised by SetValue stays. A USB failure instead throws, and it too leaves the value unknown.
TEST_F(SpecialItemsTest, MemoReadTimeoutGivesEmptyOtherFailuresPropagate) {
    auto memo = Build(&model, "MemRMemW", "MEMO", "CONST;1|CMD;MemR", "");
    memo->SetValue("old");
    conn->FailOnce("MemR", kLinkTimeout);
    EXPECT_NO_THROW(memo->Read());
    EXPECT_EQ(memo->GetValue(), "");
    EXPECT_TRUE(memo->IsChanged());  // the timeout path leaves the flag alone
    EXPECT_FALSE(memo->IsValueKnown());  // so a settings file leaves the empty memo out

    // A successful read keeps the answer as it is, blanks included, clears the flag and marks the
    // value known.
    conn->Answer("MemR", "NOTE                ");
    memo->Read();
    EXPECT_EQ(memo->GetValue(), "NOTE                ");
    EXPECT_FALSE(memo->IsChanged());
    EXPECT_TRUE(memo->IsValueKnown());

    conn->Fail("MemR", kLinkUsbFailed);
    tick.Advance(1);
    model.InvalidateCache();
    EXPECT_THROW(memo->Read(), ErrorCode);
    EXPECT_FALSE(memo->IsValueKnown());
}

// IsSameValue compares as if the text were padded or cut to 20 characters. So trailing blanks
// never matter, but a leading blank or an empty text makes it differ.
TEST_F(SpecialItemsTest, MemoComparesAsTheUpsStoresIt) {
    auto memo = Build(&model, "MemRMemW", "MEMO", "CONST;1|CMD;MemR", "");
    conn->Answer("MemR", "Rack 4" + std::string(14, ' '));
    memo->Read();
    struct Case {
        std::string text;
        bool same;
    } cases[] = {
        {"Rack 4", true},                            // without its filling blanks
        {"Rack 4" + std::string(14, ' '), true},     // as the UPS answers it
        {"Rack 4" + std::string(30, ' '), true},     // cut to 20 as it would be stored
        {"Rack 4 ", true},
        {" Rack 4", false},
        {"Rack 5", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(memo->IsSameValue(c.text), c.same) << '"' << c.text << '"';

    // SetValue uses the same comparison: an equal memo raises no flag and keeps the stored form,
    // while a new one is stored padded.
    memo->SetValue("Rack 4");
    EXPECT_FALSE(memo->IsChanged()) << "the same memo is not written again";
    EXPECT_EQ(memo->GetValue(), "Rack 4" + std::string(14, ' ')) << "kept as the UPS holds it";
    memo->SetValue("Rack 5");
    EXPECT_TRUE(memo->IsChanged());
    EXPECT_EQ(memo->GetValue(), "Rack 5" + std::string(14, ' ')) << "as the UPS will hold it";
}

// Read with the ClockCommandTime layout, the answer 1351004135140 is 13:51:40 on 4 October 2013,
// weekday 5, matching the first PC time. A difference of up to one second, after rounding half a
// second up, reads Synchronized. A later PC gives hh:mm:ss Behind, and an earlier PC gives whole
// days Ahead: 2 October 10:51:40 is 2 days 3 hours back, yet the status shows only 2Days. Month 13
// with day 32, an empty answer or a garbled one give the unknown text.
TEST_F(SpecialItemsTest, ClockStatusAgainstTheWallClock) {
    struct Case {
        const char* answer;
        LocalTime pc;
        Language language;
        const char* status;
    } cases[] = {
        {"1351004135140", {2013, 10, 4, 13, 51, 40, 400, 5}, Language::English, "Synchronized"},
        {"1351004135140", {2013, 10, 4, 13, 51, 41, 0, 5}, Language::English, "Synchronized"},
        {"1351004135140", {2013, 10, 4, 13, 51, 42, 0, 5}, Language::English, "00:00:02 Behind"},
        {"1351004135140",
         {2013, 10, 4, 13, 51, 41, 500, 5},
         Language::English,
         "00:00:02 Behind"},  // half a second rounds up
        {"1351004135140", {2013, 10, 4, 13, 56, 52, 0, 5}, Language::English, "00:05:12 Behind"},
        {"1351004135140", {2013, 10, 3, 13, 51, 40, 0, 4}, Language::English, "1Days Ahead"},
        {"1351004135140", {2013, 10, 2, 10, 51, 40, 0, 3}, Language::English, "2Days Ahead"},
        {"1351004135140", {2013, 10, 4, 13, 51, 42, 0, 5}, Language::Japanese, "00:00:02 遅れ"},
        {"1351004135140", {2013, 10, 3, 13, 51, 40, 0, 4}, Language::Chinese, "1天超前"},
        {"1351004135140", {2013, 10, 3, 13, 51, 40, 0, 4}, Language::Japanese, "1日 進み"},
        {"1371332135140", {2013, 10, 4, 13, 51, 40, 0, 5}, Language::English, "Unkown"},
        {"", {2013, 10, 4, 13, 51, 40, 0, 5}, Language::English, "Unkown"},
        {"garbage!", {2013, 10, 4, 13, 51, 40, 0, 5}, Language::English, "Unkown"},
    };
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        FixedWallClock wall(c.pc);
        ScopedWallClock scoped(&wall);
        conn->Answer("RRTC", c.answer);
        auto clock = Build(&model, "RRTCWR", "CLOCK", "CONST;1|CMD;RRTC", "CONST;1|FORMAT;WR%s");
        // SetValue raises the flag first, so the check afterwards shows that Read does not clear
        // it.
        clock->SetValue("x");
        clock->Read();
        EXPECT_EQ(clock->GetValue(), c.status) << c.answer;
        EXPECT_TRUE(clock->IsChanged());  // the clock read leaves the flag alone
    }
}

// The two cases show the layout: a two-digit year, one weekday digit in which Sunday, given as 0,
// is written as 7, then month, day, hours, minutes and seconds in two digits each. The
// milliseconds are dropped.
TEST(ClockCommandTimeTest, SundayIsSeven) {
    EXPECT_EQ(ClockCommandTime({2013, 10, 6, 13, 51, 40, 0, 0}), "1371006135140");
    EXPECT_EQ(ClockCommandTime({2024, 1, 15, 9, 5, 7, 999, 1}), "2410115090507");
}

// Every clock Read sends RRTC again, so two reads make two sends.
TEST_F(SpecialItemsTest, ClockAsksTheUpsAfreshEveryRead) {
    conn->Answer("RRTC", "1351004135140");
    auto clock = Build(&model, "RRTCWR", "CLOCK", "CONST;1|CMD;RRTC", "");
    clock->Read();
    clock->Read();
    EXPECT_EQ(conn->Count("RRTC"), 2u);
}

TEST_F(SpecialItemsTest, ClockWithoutConnectionOrReadability) {
    auto clock = Build(&model, "RRTCWR", "CLOCK", "CONST;1|CMD;RRTC", "");
    auto unreadable = Build(&model, "RRTCWR", "CLOCK", "CONST;0|CMD;RRTC", "");
    unreadable->SetValue("kept");
    // An unreadable clock keeps whatever value it had on Read. A readable one with no connection
    // shows the unknown text instead of throwing.
    unreadable->Read();
    EXPECT_EQ(unreadable->GetValue(), "kept");
    theConnection.reset();
    clock->Read();
    EXPECT_EQ(clock->GetValue(), "Unkown");
}

// A refusal is not turned into the unknown text: Read throws.
TEST_F(SpecialItemsTest, ClockRefusalPropagates) {
    conn->Answer("RRTC", "NAK");
    auto clock = Build(&model, "RRTCWR", "CLOCK", "CONST;1|CMD;RRTC", "");
    EXPECT_THROW(clock->Read(), ErrorCode);
}

}  // namespace
}  // namespace varnel
