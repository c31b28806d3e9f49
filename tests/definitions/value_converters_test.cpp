/*
 * Tests converters bound to a target variable through a pointer given at construction.
 * SetSettingText parses text from the UPS into the target, Evaluate formats the target back into
 * setting text, and Clear resets the target. Text converters reshape a CString for display, while
 * CThruBiasInt, CThruListInt and CThruDate handle integers, list indexes and dates. Two global
 * hooks, tenthsTarget and skippedListTarget, change behaviour for one specific target. Each test
 * sets a hook and sets it back to nullptr so later tests see default behaviour. The file also pins
 * down COleDateTime validity, its cleared value and its ordering.
 */
#include "definitions/value_converters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "link/link_result.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"
#include "tests/support/log_capture.h"

namespace varnel {
namespace {

using MakeText = std::function<std::unique_ptr<IStringConverter<CString>>(CString*)>;

// Captures the constructor arguments by value and defers construction until a case supplies the
// target pointer.
template <typename C, typename... Args>
MakeText Text(Args... args) {
    return [=](CString* target) { return std::make_unique<C>(target, args...); };
}

// Pairs are "key,text", separated by ';'. Keys "10" and "11" share one text.
const char* kAlarmTable = "00,ON;01,OFF on Backup;10,Always OFF;11,Always OFF";

// Setting text -> the target a page shows; Evaluate gives the target back (the table converter
// looks the target up as a key); Clear empties it.
TEST(ValueConvertersTest, TextConverters) {
    // Pinning English makes the loaded texts and the sec./min. units match the expected strings.
    ScopedLanguage english(Language::English);
    const CString invalid = LoadString(kIdsTimeInvalid), unknown = LoadString(kIdsUnknown),
                  notSet = LoadString(kIdsNotSet);
    // Minutes traces. ":120" is read as seconds. ".5" is tenths of a minute: 0.5 × 60 = 30 sec.
    // Four digits such as "0120" are minutes. A zero value shows the first constructor text, so it
    // reads "Invalid", or "Not set" for a load segment. An empty answer shows the second text. The
    // tenfold converter strips leading zeros but keeps one digit before a point or when the value
    // is all zeros. The numeric converter parses digits to an integer, and no digits give 0.
    struct Case {
        const char* what;
        MakeText make;
        CString text;
        CString shown;
    } cases[] = {
        {"plain", Text<CThruString>(), "030", "030"},
        {"clock status", Text<CThruRTCString>(), "00:05:12 Behind", "00:05:12 Behind"},
        {"memo of 20 characters", Text<CThruTrimString>(), "ABC                 ", "ABC"},
        {"memo keeps inner and leading blanks", Text<CThruTrimString>(), " A B \t ", " A B"},
        {"memo of blanks", Text<CThruTrimString>(), "    ", ""},
        {"table key", Text<CThruTableString>(kAlarmTable), "01", "OFF on Backup"},
        {"table: no key", Text<CThruTableString>(kAlarmTable), "02", ""},
        {"table: last of a key, third field ignored", Text<CThruTableString>(";a,1;;a,2,x;"), "a",
         "2"},
        {"minutes: seconds", Text<CThruMinutesString>(invalid, unknown), ":120", "120 sec."},
        {"minutes: tenths of a minute", Text<CThruMinutesString>(invalid, unknown), ".5",
         "30 sec."},
        {"minutes: four digits", Text<CThruMinutesString>(invalid, unknown), "0120", "120 min."},
        {"minutes: zero", Text<CThruMinutesString>(invalid, unknown), "00", "Invalid"},
        {"minutes: zero seconds", Text<CThruMinutesString>(invalid, unknown), ":000", "Invalid"},
        {"minutes: empty", Text<CThruMinutesString>(invalid, unknown), "", "Unkown"},
        {"minutes: one character", Text<CThruMinutesString>(invalid, unknown), "5", "Invalid"},
        {"minutes: load segment zero", Text<CThruMinutesString>(notSet, unknown), "00", "Not set"},
        {"minutes: load segment tenth", Text<CThruMinutesString>(notSet, unknown), ".1", "6 sec."},
        {"minutes: load segment minutes", Text<CThruMinutesString>(notSet, unknown), "05",
         "5 min."},
        {"tenfold: leading zeros", Text<CThruTenfoldString>("%s sec."), "005", "5 sec."},
        {"tenfold: zero keeps one digit", Text<CThruTenfoldString>("%s sec."), "000", "0 sec."},
        {"tenfold: zero before point", Text<CThruTenfoldString>("%s sec."), "0.5", "0.5 sec."},
        {"tenfold: one character", Text<CThruTenfoldString>("%s sec."), "0", "0 sec."},
        {"tenfold: no zeros", Text<CThruTenfoldString>("%s sec."), "180", "180 sec."},
        {"numeric", Text<CThruNumericFormatString>("%d sec."), "030", "30 sec."},
        {"numeric percent", Text<CThruNumericFormatString>("%d %%"), "050", "50 %"},
        {"numeric volts", Text<CThruNumericFormatString>("%dV"), "240", "240V"},
        {"numeric of no digits", Text<CThruNumericFormatString>("%d sec."), "abc", "0 sec."},
        {"numeric format that takes a text", Text<CThruNumericFormatString>("%s"), "07", "7"},
        {"date text", Text<CThruDateString>(), "20240115", "2024-01-15"},
        {"date text short", Text<CThruDateString>(), "2024", "2024--"},
        {"date text empty", Text<CThruDateString>(), "", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CString target = "old";
        auto converter = c.make(&target);
        converter->SetSettingText(c.text);
        EXPECT_EQ(target, c.shown);
        // The table converter is skipped here because its displayed text is not a key, so Evaluate
        // on it would not return that text.
        if (!dynamic_cast<CThruTableString*>(converter.get())) {
            EXPECT_EQ(converter->Evaluate(), c.shown);
            EXPECT_EQ(converter->GetSettingText(), c.shown);
        }
        // Clear empties the target for every text converter, whatever it held before.
        converter->Clear();
        EXPECT_EQ(target, "");
    }
}

TEST(ValueConvertersTest, TableTakesTheTargetAsAKey) {
    CString target;
    // The target is a key on input. Its displayed text, "Always OFF", is not a key and maps to
    // nothing. Unlike the interpreter, this converter rejects a pair without a comma at
    // construction.
    CThruTableString table(&target, kAlarmTable);
    target = "10";
    EXPECT_EQ(table.Evaluate(), "Always OFF");
    target = "Always OFF";
    EXPECT_EQ(table.Evaluate(), "");
    EXPECT_THROW(CThruTableString(&target, "00,ON;01"), std::invalid_argument);
}

TEST(ValueConvertersTest, TenthsOnlyOnTheDeclaredTarget) {
    CString voltage, other;
    // Only the target named by tenthsTarget is divided by ten: "240" becomes 24.0 for the "%.1fV"
    // format. The other target keeps 240.
    tenthsTarget = &voltage;
    CThruNumericFormatString decimal(&voltage, "%.1fV");
    CThruNumericFormatString whole(&other, "%dV");
    decimal.SetSettingText("240");
    whole.SetSettingText("240");
    tenthsTarget = nullptr;
    EXPECT_EQ(voltage, "24.0V");
    EXPECT_EQ(other, "240V");
}

// On input the target is the parsed number minus the bias. Evaluate formats the target plus the
// bias. For example, "3" with bias 1 stores 2, and target 0 shows "1". No digits parse as 0, a
// leading blank is tolerated, and "99999999999" clamps to 2147483647. Clear leaves an integer
// target unchanged.
TEST(ValueConvertersTest, BiasInt) {
    struct Case {
        const char* format;
        int bias;
        CString text;  // read into the target
        int target;
        int shown;  // target for Evaluate
        CString evaluated;
    } cases[] = {
        {"%d", 1, "3", 2, 0, "1"},        {"%d", 0, "1", 1, 1, "1"},
        {"%03d", 0, "abc", 0, 30, "030"}, {"%04d", 0, " 0120", 120, 5, "0005"},
        {"%d", 1, "", -1, 2, "3"},        {"%02d", 0, "99999999999", 2147483647, 9, "09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format + std::string(" ") + c.text);
        int target = 77;
        CThruBiasInt converter(&target, c.format, c.bias);
        converter.SetSettingText(c.text);
        EXPECT_EQ(target, c.target);
        converter.Clear();
        EXPECT_EQ(target, c.target);
        target = c.shown;
        EXPECT_EQ(converter.Evaluate(), c.evaluated);
    }
}

TEST(ValueConvertersTest, ListInt) {
    int target = 0;
    // The target holds the position of the text in the ';' list, so "05" stores 2. Evaluate
    // indexes the list the same way, so target 7 shows "30".
    CThruListInt list(&target, "00;01;05;10;15;20;25;30");
    list.SetSettingText("05");
    EXPECT_EQ(target, 2);
    target = 7;
    EXPECT_EQ(list.Evaluate(), "30");

    struct Failure {
        const char* what;
        std::function<void()> call;
    } failures[] = {
        {"text outside the list", [&] { list.SetSettingText("07"); }},
        {"empty text", [&] { list.SetSettingText(""); }},
        {"index past the end", [&] { target = 8, list.Evaluate(); }},
        {"negative index", [&] { target = -1, list.Evaluate(); }},
    };
    for (const auto& f : failures) {
        try {
            // The target is reset before each failure so that an earlier case cannot decide this
            // one. Unknown text, empty text and indexes outside 0–7 all throw kValueNotInList.
            target = 3;
            f.call();
            ADD_FAILURE() << f.what << ": no error";
        } catch (ErrorCode code) {
            EXPECT_EQ(code, kValueNotInList) << f.what;
        }
    }

    // Empty tokens are skipped, leaving "a", "b", "a". A duplicate text takes its last position,
    // 2, while index 0 still shows "a".
    CThruListInt twice(&target, ";a;b;;a;");
    twice.SetSettingText("a");
    EXPECT_EQ(target, 2);
    target = 0;
    EXPECT_EQ(twice.Evaluate(), "a");
}

TEST(ValueConvertersTest, ListIntLeavesTheSkippedTargetAlone) {
    int index = 4;
    // For the target named by skippedListTarget, SetSettingText neither stores nor throws, even
    // for text outside the list. The index keeps 4, which shows "244".
    skippedListTarget = &index;
    CThruListInt list(&index, "240;241;242;243;244;245");
    EXPECT_NO_THROW(list.SetSettingText("245"));
    EXPECT_NO_THROW(list.SetSettingText("999"));
    skippedListTarget = nullptr;
    EXPECT_EQ(index, 4);
    EXPECT_EQ(list.Evaluate(), "244");
}

// Input is YYYYMMDD. Each call logs "DateTime <text>". Any text that is not a real date stores the
// cleared value, so the target is never left invalid. Evaluate returns "00000000" for dates before
// 1900, so 1899-12-30 is stored but shown as zeros.
TEST(ValueConvertersTest, Dates) {
    const COleDateTime cleared = COleDateTime::Cleared();
    struct Case {
        CString text;
        COleDateTime target;  // after SetSettingText
        CString evaluated;
    } cases[] = {
        {"20240229", COleDateTime(2024, 2, 29), "20240229"},
        {"20230229", cleared, "00000000"},
        {"00000000", cleared, "00000000"},
        {"20241301", cleared, "00000000"},
        {"20240132", cleared, "00000000"},
        {"18991230", COleDateTime(1899, 12, 30), "00000000"},  // valid, but before 1900
        {"19000101", COleDateTime(1900, 1, 1), "19000101"},
        {"2024", cleared, "00000000"},
        {"", cleared, "00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::LogCapture log;
        COleDateTime target(2000, 1, 1);
        CThruDate converter(&target);
        converter.SetSettingText(c.text);
        EXPECT_EQ(log.Text(), "DateTime " + c.text);
        EXPECT_TRUE(target.IsValid());
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(converter.Evaluate(), c.evaluated);
    }

    // An invalid target also evaluates to zeros. Evaluate drops the time of day, and Clear stores
    // the cleared value.
    COleDateTime target(2023, 2, 29);
    CThruDate converter(&target);
    EXPECT_EQ(converter.Evaluate(), "00000000");
    target = COleDateTime(2024, 1, 15, 23, 59, 59);
    EXPECT_EQ(converter.Evaluate(), "20240115");
    converter.Clear();
    EXPECT_EQ(target, cleared);
}

TEST(OleDateTimeTest, ValidityClearedValueAndOrder) {
    // The cleared value is 1899-12-31 at midnight, the same as a default-constructed date, and it
    // counts as valid.
    const COleDateTime cleared = COleDateTime::Cleared();
    EXPECT_TRUE(cleared.IsValid());
    EXPECT_EQ(cleared, COleDateTime(1899, 12, 31, 0, 0, 0));
    EXPECT_EQ(cleared, COleDateTime());

    // Validity follows the leap-year rules: 1900 is not a leap year and 2000 is. Years run from
    // 100 to 9999, hours up to 23 and minutes up to 59, and negative seconds are invalid.
    struct Case {
        int y, m, d, h, mi, s;
        bool valid;
    } cases[] = {
        {2024, 2, 29, 0, 0, 0, true},     {2023, 2, 29, 0, 0, 0, false},
        {1900, 2, 29, 0, 0, 0, false},    {2000, 2, 29, 0, 0, 0, true},
        {2024, 4, 31, 0, 0, 0, false},    {2024, 0, 1, 0, 0, 0, false},
        {2024, 1, 0, 0, 0, 0, false},     {0, 1, 1, 0, 0, 0, false},
        {99, 12, 31, 0, 0, 0, false},     {100, 1, 1, 0, 0, 0, true},
        {9999, 12, 31, 23, 59, 59, true}, {10000, 1, 1, 0, 0, 0, false},
        {2024, 1, 1, 24, 0, 0, false},    {2024, 1, 1, 0, 60, 0, false},
        {2024, 1, 1, 0, 0, -1, false},
    };
    for (const auto& c : cases) {
        COleDateTime t;
        EXPECT_EQ(t.SetDateTime(c.y, c.m, c.d, c.h, c.mi, c.s), c.valid)
            << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(t.IsValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(t.GetDay(), c.d);
        }
    }

    COleDateTime date;
    // A failed SetDate leaves the value invalid. A successful SetDate sets the hour to 0. Invalid
    // values sort before the cleared value, which sorts before 1900-01-01.
    EXPECT_FALSE(date.SetDate(2023, 2, 29));
    EXPECT_EQ(date, COleDateTime(2024, 13, 1));  // every invalid value is equal
    EXPECT_TRUE(date.SetDate(2023, 2, 28));
    EXPECT_EQ(date.GetHour(), 0);
    EXPECT_LT(COleDateTime(2023, 2, 29), cleared);
    EXPECT_LT(cleared, COleDateTime(1900, 1, 1));
    EXPECT_LT(COleDateTime(2024, 1, 1, 10, 0, 0), COleDateTime(2024, 1, 1, 10, 0, 1));
}

}  // namespace
}  // namespace varnel
