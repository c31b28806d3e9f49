/*
 * Looks up user-visible texts by id in three per-language tables of id and text pairs, which are
 * defined in other files. The language is decided from the environment on the first call to
 * CurrentLanguage and kept in a cached value, which SetLanguage overrides. LoadString falls back
 * from the chosen table to English and then to an empty string, while TryLoadString searches only
 * the current language.
 */
#include "resources/strings/strings.h"

#include <cstdlib>
#include <optional>

namespace varnel {

extern const std::vector<StringEntry> kStringsEnglish;
extern const std::vector<StringEntry> kStringsJapanese;
extern const std::vector<StringEntry> kStringsChinese;

namespace {

// This stays empty until CurrentLanguage or SetLanguage fills it, so environment changes made
// later are not seen.
std::optional<Language> current;

// The search is linear, the first entry with a duplicate id wins, and a missing id yields nullptr.
const char* Find(const std::vector<StringEntry>& table, int id) {
    for (const auto& e : table)
        if (e.id == id) return e.text;
    return nullptr;
}

}  // namespace

Language LanguageFromLocaleNames(const std::vector<std::string>& names) {
    for (const auto& value : names) {
        if (value.empty()) continue;
        // LANGUAGE may hold a priority list such as "ja:en"; the first entry decides.
        std::string first = value.substr(0, value.find(':'));
        // rfind with position 0 is a prefix test. For example, {"", "ja_JP.UTF-8"} skips the empty
        // value and gives Japanese, while {"en_US", "ja"} gives English because the first
        // non-empty value decides.
        if (first.rfind("ja", 0) == 0) return Language::Japanese;
        if (first.rfind("zh", 0) == 0) return Language::Chinese;
        return Language::English;
    }
    return Language::English;
}

Language LanguageFromEnvironment() {
    std::vector<std::string> names;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // Unset variables become empty strings, so the lookup falls through to the next variable
        // in this order.
        names.emplace_back(v ? v : "");
    }
    return LanguageFromLocaleNames(names);
}

Language CurrentLanguage() {
    if (!current) current = LanguageFromEnvironment();
    return *current;
}

void SetLanguage(Language language) { current = language; }

const std::vector<StringEntry>& StringTable(Language language) {
    switch (language) {
        case Language::Japanese: return kStringsJapanese;
        case Language::Chinese: return kStringsChinese;
        case Language::English: break;
    }
    return kStringsEnglish;
}

bool TryLoadString(int id, std::string& text) {
    const char* found = Find(StringTable(CurrentLanguage()), id);
    if (!found) return false;
    text = found;
    return true;
}

std::string LoadString(int id, Language language) {
    if (const char* found = Find(StringTable(language), id)) return found;
    if (const char* english = Find(kStringsEnglish, id)) return english;
    return {};
}

std::string LoadString(int id) { return LoadString(id, CurrentLanguage()); }

}  // namespace varnel
