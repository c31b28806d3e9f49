#pragma once
// The three user-interface languages, for tests and tools that go through all of them, and the
// system fonts the program meets in each.

#include <QApplication>
#include <QFont>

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

// A language with a system font: the test platform's Latin font, which draws Japanese and
// Chinese from the CJK face only as a fallback, or, as on Japanese and Chinese desktops, the CJK
// face itself, whose lines are much taller.
struct UiFont {
    Language language;
    const char* family;  // null: the test platform's own font
    const char* name;    // for messages
};

inline constexpr UiFont kUiFonts[] = {
    {Language::English, nullptr, "English"},
    {Language::Japanese, nullptr, "Japanese, Latin system font"},
    {Language::Chinese, nullptr, "Chinese, Latin system font"},
    {Language::Japanese, "Noto Sans CJK JP", "Japanese, CJK system font"},
    {Language::Chinese, "Noto Sans CJK SC", "Chinese, CJK system font"},
};

// The application font of a UiFont: the given font with the UiFont's family, if it names one.
inline QFont SystemFont(const UiFont& font, QFont platform) {
    if (font.family) platform.setFamilies({font.family});
    return platform;
}

// The language and the application font of a UiFont for the life of a scope.
class ScopedUiFont {
public:
    explicit ScopedUiFont(const UiFont& font)
        : language_(font.language), saved_(QApplication::font()) {
        QApplication::setFont(SystemFont(font, saved_));
    }
    ~ScopedUiFont() { QApplication::setFont(saved_); }
    ScopedUiFont(const ScopedUiFont&) = delete;
    ScopedUiFont& operator=(const ScopedUiFont&) = delete;

private:
    ScopedLanguage language_;
    QFont saved_;
};

}  // namespace varnel::test
