// Checks of the three string tables as data: the same ids everywhere, and translations that keep
// every part of a text that the program reads back (format placeholders, list values, codes).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

struct NamedLanguage {
    Language language;
    const char* name;
};
constexpr NamedLanguage kLanguages[] = {
    {Language::English, "English"},
    {Language::Japanese, "Japanese"},
    {Language::Chinese, "Chinese"},
};

// Cuts text at every separator and keeps empty pieces, so "a;;b;" gives "a", "", "b" and "" and an
// empty text gives one empty part; callers that want no empty entries drop them themselves.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        // When no separator is left, end is npos and substr takes everything from start to the end
        // of the text.
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The printf and time-span conversions of a text, in order ("%d", "%s", "%%", "%H", ...).
std::vector<std::string> Placeholders(const std::string& text) {
    // Matches a percent sign, optional flags, width, precision and length modifiers, then one
    // letter or a second percent, so "%%", "%-5.2ld" and "%H" each count as one conversion.
    static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?[hlLjzt]*[A-Za-z%]");
    std::vector<std::string> found;
    // Matches are kept in text order, so a translation that only reorders its placeholders still
    // differs from the English list.
    for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it)
        found.push_back(it->str());
    return found;
}

// The key before the first comma of every non-empty ";"-separated entry.
std::vector<std::string> EntryKeys(std::string_view entries) {
    std::vector<std::string> keys;
    // A trailing ";" leaves an empty last entry, which is skipped; an entry with no comma is kept
    // whole, because find returns npos and substr then takes it all.
    for (const auto& entry : Split(entries, ';'))
        if (!entry.empty()) keys.push_back(entry.substr(0, entry.find(',')));
    return keys;
}

// The parts of a text that the program parses and that a translation must leave as they are:
// the keyword and values of a type text ("LIST;0,Normal;1,Wide"), the codes of the code tables,
// the capability expression and value of a frequency range, the pattern of the file filter.
std::vector<std::string> MachineReadParts(int id, std::string_view text) {
    // For "00,ON;01,OFF on Backup;..." this yields "00", "01" and so on; the descriptions after
    // the commas are free to translate.
    if (id == kIdsAlarmCodeTable || id == kIdsContactLogicTable) return EntryKeys(text);
    // Relies on the frequency ids being consecutive numbers from kIdsFrequencyNormal to
    // kIdsFrequency60Hz.
    if (id >= kIdsFrequencyNormal && id <= kIdsFrequency60Hz) {
        auto parts = Split(text, '|');
        // The marker differs from any real split, so a translation that breaks the three-part form
        // fails against the English.
        if (parts.size() != 3) return {"not three parts"};
        // "BOOLBIT;FSRangeInfo,1,2|60Hz|3,60Hz" splits into three parts and yields
        // "BOOLBIT;FSRangeInfo,1,2" and "3"; the middle label and the text after the last comma
        // may change.
        return {parts[0], parts[2].substr(0, parts[2].find(','))};
    }
    // "Setting file (*.dat)|*.dat||" yields "|*.dat||": the description before the first bar may
    // change, the pattern after it may not.
    if (id == kIdsSettingFileFilter) return {std::string(text.substr(text.find('|')))};
    if (text.starts_with("LIST;")) {
        // Skips the five characters of "LIST;" and puts the keyword back in front, so "LIST;0,Mode
        // A;1, Mode B" yields "LIST", "0", "1".
        auto parts = EntryKeys(text.substr(5));
        parts.insert(parts.begin(), "LIST");
        return parts;
    }
    // A "SECTIME;" argument is the unit shown to the user; only the keyword is read.
    if (text.starts_with("SECTIME;")) return {"SECTIME"};
    // Any other text is free to translate, apart from the placeholders checked separately.
    return {};
}

TEST(StringsTableTest, EveryLanguageHoldsExactlyTheKnownIdsOnce) {
    // The table numbers its texts 101 to 270; these ids were never assigned. The program's own
    // texts follow from 301 on.
    const std::set<int> unassigned = {108, 109, 176, 177, 188, 190, 207, 254};
    std::set<int> expected;
    for (int id = 101; id <= 270; ++id)
        if (!unassigned.contains(id)) expected.insert(id);
    for (int id = 301; id <= 305; ++id) expected.insert(id);
    // Turning the id list into a set drops duplicates, so a size that differs from the list's
    // length means an id is listed twice.
    const std::set<int> known(kAllStringIds.begin(), kAllStringIds.end());
    EXPECT_EQ(known.size(), kAllStringIds.size()) << "an id is listed twice";
    EXPECT_EQ(known, expected);
    // Sortedness is checked on its own, since the set comparison does not see order.
    EXPECT_TRUE(std::is_sorted(kAllStringIds.begin(), kAllStringIds.end()));

    for (const auto& [language, name] : kLanguages) {
        std::map<int, int> count;
        // Counts every occurrence of an id so that a duplicate row in one language's table is
        // reported rather than hidden by the set below.
        for (const auto& entry : StringTable(language)) {
            ++count[entry.id];
            EXPECT_TRUE(entry.text != nullptr && *entry.text != '\0')
                << name << " text of " << entry.id << " is empty";
        }
        std::set<int> present;
        for (const auto& [id, n] : count) {
            present.insert(id);
            EXPECT_EQ(n, 1) << name << " table holds " << id << " " << n << " times";
        }
        // Each language must hold exactly the known ids, no more and no fewer.
        EXPECT_EQ(present, known) << name;
    }
}

TEST(StringsTableTest, TranslationsKeepPlaceholdersAndMachineReadParts) {
    // English is the reference: every other language is compared with it, id by id.
    for (int id : kAllStringIds) {
        const std::string english = LoadString(id, Language::English);
        for (const auto& [language, name] : kLanguages) {
            if (language == Language::English) continue;
            const std::string text = LoadString(id, language);
            EXPECT_EQ(Placeholders(text), Placeholders(english)) << name << " text of " << id;
            EXPECT_EQ(MachineReadParts(id, text), MachineReadParts(id, english))
                << name << " text of " << id;
        }
    }
}

// Each expected list is taken from the English text of that id, so a helper that silently returns
// nothing for a form fails here.
TEST(StringsTableTest, MachineReadPartsSeeTheValuesOfEachForm) {
    // Guards the helper above: a check that extracts nothing would pass any translation.
    struct Case {
        int id;
        std::vector<std::string> parts;
    } cases[] = {
        {kIdsTypeAMaAMb, {"LIST", "0", "1"}},
        {kIdsTypeBST, {"LIST", "00", "01", "05", "10", "15", "20", "25", "30"}},
        {kIdsTypeMLT, {"SECTIME"}},
        {kIdsAlarmCodeTable, {"00", "01", "10", "11"}},
        {kIdsFrequencySuperNarrow, {"BOOLBIT;FSRangeInfo,1,4", "3"}},
        {kIdsSettingFileFilter, {"|*.dat||"}},
        {kIdsLabelBsBa, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MachineReadParts(c.id, LoadString(c.id, Language::English)), c.parts) << c.id;
    // The table's sixteen codes all come out, and its trailing separator adds no empty key.
    EXPECT_EQ(MachineReadParts(kIdsContactLogicTable,
                               LoadString(kIdsContactLogicTable, Language::English))
                  .size(),
              16u);
}

// Exact texts as stored, including the "\r\n" breaks inside the contact logic entries and the
// spelling of each label as it stands.
TEST(StringsTableTest, TextsAsTheUserMustSeeThem) {
    struct Case {
        int id;
        Language language;
        const char* text;
    } cases[] = {
        {kIdsAboutMenu, Language::English, "&About..."},
        {kIdsUnknown, Language::English, "Unkown"},
        {kIdsUnknown, Language::Japanese, "不明"},
        {kIdsUnknown, Language::Chinese, "未知"},
        {kIdsClockDaysFormat, Language::English, "%dDays "},
        {kIdsClockDaysFormat, Language::Japanese, "%d日 "},
        {kIdsClockDaysFormat, Language::Chinese, "%d天"},
        {kIdsClockTimeSpanFormat, Language::English, "%H:%M:%S "},
        {kIdsClockTimeSpanFormat, Language::Chinese, "%H:%M:%S "},
        {kIdsLogItemsFormat, Language::Japanese, "%d件"},
        {kIdsLogItemsFormat, Language::Chinese, "%d件"},
        {kIdsUpsReadError, Language::English, "UPS read error : %s"},
        {kIdsFileValueError, Language::English, "File read error: %s"},
        {kIdsSettingFileFilter, Language::English, "Setting file (*.dat)|*.dat||"},
        {kIdsConfirmWrite, Language::English,
         "All the settings will be written to the UPS. Are you sure?\n\n(Note: * can be written "
         "only when the UPS's power switch is turned off [except certain models])"},
        {kIdsConfirmWriteOnly, Language::English,
         "The write-only items(%s) will be not written.\n If you want to write it, please choose "
         "[No]."},
        {kIdsRedMark, Language::English, "*"},
        {kIdsRedMark, Language::Japanese, "*"},
        {kIdsRedMark, Language::Chinese, "*"},
        {kIdsTabLcdOther, Language::English, "LCD, Other"},
        {kIdsAlarmCodeTable, Language::English,
         "00,ON;01,OFF on Backup;10,Always OFF;11,Always OFF"},
        {kIdsContactLogicTable, Language::English,
         "0000,All normal logic;1111,All inverted;0001,WB only inverted;0010,TR only inverted;"
         "0100,BL only inverted;1000,BU only inverted;0011,BU & BL normal\r\nTR & WB inverted;"
         "0110,BU & WB normal\r\nBL & TR inverted;1100,TR & WB normal\r\nBU & BL inverted;"
         "0101,BU & TR normal\r\nBL & WB inverted;1001,BL & TR normal\r\nBU & WB inverted;"
         "1010,BL & WB normal\r\nBU & TR inverted;0111,BU only normal;1011,BL only normal;"
         "1101,TR only normal;1110,WB only normal;"},
        {kIdsFrequency60Hz, Language::English, "BOOLBIT;FSRangeInfo,1,2|60Hz|3,60Hz"},
        {kIdsLabelTSS, Language::English, "Transfar Sensitibity"},
        {kIdsLabelBLD, Language::Chinese, "“电池余量低” 检出水准"},
        {kIdsLabelACAR, Language::Japanese, "４週間毎の自己診断テスト"},
        {kIdsLabelBatteryUnit2, Language::Japanese, "増設バッテリ数"},
        {kIdsLabelBMS, Language::Japanese, "BMS設定"},
        {kIdsLabelBMS, Language::English, "BMS setting"},
        {kIdsTypeAMaAMb, Language::English, "LIST;0,Mode A;1, Mode B"},
        {kIdsTypeAMaAMb, Language::Chinese, "LIST;0,模式A;1, 模式B"},
        {kIdsTypeFS, Language::Chinese, "LIST;0,標準;1,宽;2,窄;3,超窄"},
        {kIdsTypeBST, Language::Japanese,
         "LIST;00,10ms;01,1秒;05,5秒;10,10秒;15,15秒;20,20秒;25,25秒;30,30秒"},
        {kIdsTypeRMTS, Language::Japanese, "LIST;10,ショート時オフ;11,オープン時オフ;00,無効"},
        {kIdsTypeMLT, Language::English, "SECTIME;sec."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadString(c.id, c.language), c.text)
            << c.id << " in language " << static_cast<int>(c.language);
}

}  // namespace
}  // namespace varnel
