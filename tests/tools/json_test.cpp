// varnelctl's JSON strings: always valid UTF-8 and valid JSON, whatever the UPS or a file holds.
#include "tools/varnelctl/json.h"

#include <gtest/gtest.h>

namespace varnel::ctl {
namespace {

TEST(JsonStringTest, InvalidUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::string json;
    } cases[] = {
        {"plain and Japanese", "Rack 4 メモ", "\"Rack 4 メモ\""},
        {"quotes and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"control characters", "\x1b[2J\r\n\t\x01", "\"\\u001b[2J\\r\\n\\t\\u0001\""},
        {"overlong slash", "\xC0\xAF", "\"\\ufffd\\ufffd\""},
        {"surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"lead byte F5", "\xF5\x80\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"lead byte F7", "\xF7\xBF\xBF\xBF", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"cut short", "A\xE7\xA7", "\"A\\ufffd\\ufffd\""},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.what;
}

}  // namespace
}  // namespace varnel::ctl
