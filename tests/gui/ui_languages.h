#pragma once
// The three user-interface languages, for tests and tools that go through all of them.

#include "resources/strings/strings.h"

namespace varnel::test {

struct UiLanguage {
    Language language;
    const char* name;    // for messages: "English"
    const char* suffix;  // for file names: "en"
};

inline constexpr UiLanguage kUiLanguages[] = {{Language::English, "English", "en"},
                                              {Language::Japanese, "Japanese", "ja"},
                                              {Language::Chinese, "Chinese", "zh"}};

}  // namespace varnel::test
