#pragma once
// The string table: every user-visible text by id (101 to 270, and the program's own from 301)
// in English, Japanese and Simplified Chinese, compiled into the program. The language comes
// from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first one set): "ja*" Japanese,
// "zh*" Simplified Chinese, anything else English.

#include <string>
#include <vector>

namespace varnel {

enum class Language { English, Japanese, Chinese };

struct StringEntry {
    int id;
    const char* text;
};

// The language of the user interface (decided from the environment on first use).
Language CurrentLanguage();
void SetLanguage(Language language);
// The language that the given environment values select; empty values are skipped.
Language LanguageFromLocaleNames(const std::vector<std::string>& names);
Language LanguageFromEnvironment();

// The text of an id in the current language; false when the table has no such id.
bool TryLoadString(int id, std::string& text);
// The text of an id in the current language, the English text when that language lacks it,
// "" when the id does not exist.
std::string LoadString(int id);
std::string LoadString(int id, Language language);

// The raw tables, for checks over every id.
const std::vector<StringEntry>& StringTable(Language language);

// The one message that is not in the string table.
inline constexpr const char* kUnknownFailureText = "Unkown failed!";

class ScopedLanguage {
public:
    explicit ScopedLanguage(Language language) : previous_(CurrentLanguage()) {
        SetLanguage(language);
    }
    ~ScopedLanguage() { SetLanguage(previous_); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    Language previous_;
};

}  // namespace varnel
