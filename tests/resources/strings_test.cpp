/*
 * Checks how the program's language is chosen from the locale variables and how strings load in
 * it. The first non-empty variable decides, so a "C" in LC_ALL gives English even with a Japanese
 * LANG. An unknown or empty locale falls back to English.
 */
#include "resources/strings/strings.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(StringsTest, LanguageFromTheFirstLocaleVariableSet) {
    struct Case {
        std::vector<std::string> names;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        Language expected;
    } cases[] = {
        {{"", "", "", "ja_JP.UTF-8"}, Language::Japanese},
        {{"", "", "", "zh_CN.UTF-8"}, Language::Chinese},
        {{"", "C", "", "ja_JP.UTF-8"}, Language::English},  // LC_ALL wins over LANG
        {{"zh_CN:en", "", "", "en_US.UTF-8"}, Language::Chinese},
        {{"", "", "ja_JP", "en_US.UTF-8"}, Language::Japanese},
        {{"", "", "", "de_DE.UTF-8"}, Language::English},
        {{"", "", "", ""}, Language::English},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageFromLocaleNames(c.names), c.expected);
}

TEST(StringsTest, LoadsInTheCurrentLanguage) {
    ScopedLanguage ja(Language::Japanese);
    std::string text;
    EXPECT_TRUE(TryLoadString(138, text));
    EXPECT_EQ(text, "接続されたUPSが存在しません");
    // Passing a language loads the string in that language, whatever the current one is.
    EXPECT_EQ(LoadString(138, Language::English), "The connected UPS did not exist");
    EXPECT_FALSE(TryLoadString(99, text));
    // An id with no string fails TryLoadString, and LoadString then gives an empty string.
    EXPECT_EQ(LoadString(99), "");
}

}  // namespace
}  // namespace varnel
