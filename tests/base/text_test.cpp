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
