#include "base/text.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(TextTest, Cp932RoundTripOfJapaneseText) {
    std::string utf8 = "標準 ABC ｶﾅ";
    std::string cp932 = Utf8ToCp932(utf8);
    // Kanji take two bytes in Shift-JIS, half-width katakana one byte each.
    EXPECT_EQ(cp932.size(), 4u + 1 + 3 + 1 + 2);
    EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
}

TEST(TextTest, UnrepresentableAndInvalidTextIsReplacedNotDropped) {
    // U+1F600 has no CP932 code: it becomes "?" and the rest survives.
    EXPECT_EQ(Utf8ToCp932("A\xF0\x9F\x98\x80"
                          "B"),
              "A?B");
    // 0x81 alone at the end is half a double-byte character.
    EXPECT_EQ(Cp932ToUtf8("OK\x81"), "OK\xEF\xBF\xBD");
}

TEST(TextTest, ExactConversionRefusesWhatCodePage932Lacks) {
    struct Case {
        const char* what;
        std::string utf8;
        bool exact;
    } cases[] = {
        {"ASCII and kanji", "MemW1メモ", true},
        {"half-width katakana", "ｶﾅ", true},
        {"no code in CP932", "caf\xC3\xA9", false},
        {"emoji", "\xF0\x9F\x98\x80", false},
        {"no valid UTF-8", "A\xFF", false},
        // Mapped to a look-alike: they would come back as "\\" and the full-width signs.
        {"yen sign", "Rack \xC2\xA5", false},
        {"cent sign", "\xC2\xA2", false},
        {"not sign", "\xC2\xAC", false},
        {"wave dash", "\xE3\x80\x9C", false},
        {"full-width yen", "\xEF\xBF\xA5", true},
        {"backslash", "\\", true},
    };
    for (const auto& c : cases) {
        std::string cp932;
        EXPECT_EQ(Utf8ToCp932Exactly(c.utf8, cp932), c.exact) << c.what;
        if (c.exact) {
            EXPECT_EQ(cp932, Utf8ToCp932(c.utf8)) << c.what;
        }
    }
}

TEST(TextTest, ValidUtf8IsTheShortestFormOfAScalarValue) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t length;  // of the sequence at the start; 0: none starts there
    } cases[] = {
        {"ASCII", "A", 1},
        {"two bytes", "\xC3\xA9", 2},
        {"three bytes", "\xE7\xA7\x92", 3},
        {"four bytes", "\xF0\x9F\x98\x80", 4},
        {"highest code point", "\xF4\x8F\xBF\xBF", 4},
        {"overlong two bytes", "\xC0\xAF", 0},
        {"overlong C1", "\xC1\xBF", 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0},
        {"overlong four bytes", "\xF0\x80\x80\xAF", 0},
        {"surrogate", "\xED\xA0\x80", 0},
        {"last before the surrogates", "\xED\x9F\xBF", 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"lead byte F5", "\xF5\x80\x80\x80", 0},
        {"lead byte F7", "\xF7\xBF\xBF\xBF", 0},
        {"lone continuation", "\x80", 0},
        {"cut short", "\xE7\xA7", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidUtf8Sequence(c.bytes, 0), c.length) << c.what;
}

TEST(TextTest, VisibleTextShowsControlsAndInvalidBytesAsEscapes) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Rack 4, row 2 メモ", "Rack 4, row 2 メモ"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"\x1b[2J", "\\x1b[2J"},
        {std::string("cut\0here", 8), "cut\\x00here"},
        {"A\rB\nC\tD\x7f", "A\\x0dB\\x0aC\\x09D\\x7f"},
        {"\xC2\x9B"
         "31m",
         "\\u009b31m"},
        {"\xC2\xA0", "\xC2\xA0"},  // no-break space is no control
        {"\xFF\xC0\xAF", "\\xff\\xc0\\xaf"},
    };
    for (const auto& c : cases) EXPECT_EQ(VisibleText(c.text), c.shown) << c.shown;
    // A message keeps its own lines.
    EXPECT_EQ(VisibleLines("Tried:\n  \x1b[2J\n"), "Tried:\n  \\x1b[2J\n");
}

TEST(TextTest, CodePointsCountCharactersNotBytes) {
    EXPECT_EQ(CodePointCount("Si ?"), 4u);
    EXPECT_EQ(CodePointCount("秒秒"), 2u);
    EXPECT_EQ(FirstCodePoints("秒ab秒", 3), "秒ab");
    EXPECT_EQ(LastCodePoints("秒ab秒", 3), "ab秒");
    EXPECT_EQ(LastCodePoints("ab", 3), "ab");
}

TEST(TextTest, FormatMessageNeverInterpretsItsArguments) {
    EXPECT_EQ(FormatMessage("UPS read error : %s", {"%s%n"}), "UPS read error : %s%n");
    EXPECT_EQ(FormatMessage("%d items", {4}), "4 items");
    EXPECT_EQ(FormatMessage("%d %% %x %s", {5}), "5 % %x %s");
}

TEST(TextTest, FormatMessageAppliesFieldsAndConvertsWhatDoesNotFit) {
    struct Case {
        const char* format;
        FormatArg arg;
        const char* expected;
    } cases[] = {
        {"%03d", 30, "030"},
        {"%04d", 5, "0005"},
        {"%d%%", 50, "50%"},
        {"%.1fV", 24.0, "24.0V"},
        {"%.1fV", 240, "240.0V"},        // an integer for a real field
        {"%dV", 24.5, "24V"},            // a real number for an integer field is cut
        {"%d sec.", "abc", "abc sec."},  // a text for a number is inserted as it stands
        {"%s sec.", 7, "7 sec."},
        {"%-4s|", "ab", "ab  |"},
        {"%.2s", "abcd", "ab"},
        {"%u", -1, "18446744073709551615"},
        {"%#x %n", 5, "%#x %n"},          // unsupported sequences are copied
        {"%99999999d", 5, "%99999999d"},  // no unbounded field
        {"%.65f", 1.0, "%.65f"},
        {"%", 5, "%"},
        {"%5", 5, "%5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMessage(c.format, {c.arg}), c.expected) << c.format;
}

TEST(TextTest, IntegerRule) {
    struct Case {
        const char* text;
        long long value;
    } cases[] = {{"12", 12}, {"-3", -3}, {"7abc", 7}, {"abc", 0}, {"", 0}, {"~5", 0}, {" 4", 0}};
    for (const auto& c : cases) EXPECT_EQ(ReadInteger(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace varnel
