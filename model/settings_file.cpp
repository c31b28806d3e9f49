/*
 * Splits settings text into lines with key, value and rest, classifies lines against a model's
 * items, and produces the text written back. Reading goes ReadWholeFile then ParseSettingsText.
 * Saving writes the model's lines into a stream and counts the savable items that were not left
 * out.
 */
#include "model/settings_file.h"

#include <cerrno>
#include <sstream>

#include "items/function_set.h"
#include "link/connection.h"
#include "model/ups_model.h"

namespace varnel {
namespace {

// The token at pos: leading commas skipped, up to the next comma or the end. pos moves to the
// comma that ends it (or the end).
std::string NextToken(std::string_view line, size_t& pos) {
    // For "BsBa,,1": the first call returns "BsBa" and stops pos at the comma at index 4. The
    // second call skips the commas at 4 and 5 and returns "1". A line of only commas returns "".
    size_t begin = line.find_first_not_of(',', pos);
    if (begin == std::string_view::npos) {
        pos = line.size();
        return {};
    }
    size_t end = line.find(',', begin);
    if (end == std::string_view::npos) end = line.size();
    pos = end;
    return std::string(line.substr(begin, end - begin));
}

}  // namespace

bool ParseSettingsText(std::string_view text, std::vector<SettingsLine>& lines, size_t maxLines) {
    lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        // Checked before each line is added, so exactly maxLines lines pass and one more fails;
        // the vector is cleared so that a refusal leaves no partial lines.
        if (lines.size() == maxLines) {
            lines.clear();
            return false;
        }
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        // Only one trailing CR is removed, so a CR LF line end gives the same text as LF.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        SettingsLine line;
        line.number = lines.size() + 1;
        line.text = std::string(raw);
        size_t pos = 0;
        line.key = NextToken(raw, pos);
        // For "Memo,Rack 4, row 2" pos stops at index 4 and rest becomes "Rack 4, row 2". rest
        // stays empty when the key runs to the line end.
        if (pos < raw.size()) line.rest = std::string(raw.substr(pos + 1));
        line.value = NextToken(raw, pos);
        lines.push_back(std::move(line));
        // A text ending in "\n" yields no empty last line, because start then equals the size and
        // the loop ends.
        start = end + 1;
    }
    return true;
}

FileResult ReadSettingsFile(const std::string& path, std::vector<SettingsLine>& lines,
                            const FileReadLimits& limits) {
    lines.clear();
    std::string text;
    FileResult result = ReadWholeFile(path, limits, text);
    // Parsing fails only on the line count, which is reported as kTooLarge with EFBIG.
    if (result.Ok() && !ParseSettingsText(text, lines))
        result = FileResult{FileProblem::kTooLarge, EFBIG};
    return result;
}

std::string SettingsLineValue(const SettingsLine& line, const CFunctionSet& item) {
    return item.IsFreeText() ? line.rest : line.value;
}

std::vector<SettingsLineIssue> UnusableSettingsLines(CUPSModel& model,
                                                     const std::vector<SettingsLine>& lines) {
    std::vector<SettingsLineIssue> issues;
    for (const auto& line : lines) {
        // A line of only commas has text but an empty key, so it is reported as an unknown key.
        if (line.text.empty()) continue;
        CFunctionSet* item = line.key.empty() ? nullptr : model.GetFunctionSet(line.key);
        const std::string value = item ? SettingsLineValue(line, *item) : line.value;
        SettingsLineProblem problem;
        // The first failing check decides the problem, so a value with invalid text is never
        // tested against the item's rule.
        if (!item)
            problem = SettingsLineProblem::kUnknownKey;
        else if (!item->IsSavable())
            problem = SettingsLineProblem::kNotSettable;
        else if (CheckCommandText(value) != kLinkOk)
            problem = SettingsLineProblem::kInvalidText;
        else if (!item->IsValid(value))
            problem = SettingsLineProblem::kRejectedValue;
        else
            continue;
        issues.push_back({&line, item, value, problem});
    }
    return issues;
}

std::string SettingName(const CFunctionSet& item) {
    return item.GetLabel() + " (" + item.GetKey() + ")";
}

std::string SettingNames(const std::vector<CFunctionSet*>& items) {
    std::string names;
    for (const CFunctionSet* item : items)
        names += (names.empty() ? "" : ", ") + SettingName(*item);
    return names;
}

SettingsSave SettingsFileText(CUPSModel& model, std::string& text) {
    SettingsSave save;
    std::ostringstream out;
    save.leftOut = model.SaveToFile(out);
    // Example: 30 savable items with 2 left out gives lines = 28.
    model.ForEachItem([&](CFunctionSet& item) { save.lines += item.IsSavable() ? 1 : 0; });
    save.lines -= save.leftOut.size();
    text = out.str();
    return save;
}

SettingsSave SaveSettingsFile(CUPSModel& model, const std::string& path) {
    std::string text;
    SettingsSave save = SettingsFileText(model, text);
    // With nothing to save, no file is touched and save.file keeps its default value.
    if (save.NothingToSave()) return save;
    save.file = ReplaceFile(path, text);
    return save;
}

}  // namespace varnel
